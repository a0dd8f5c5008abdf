/*
 * Asks for one line of text in a modal GTK dialog. InputQuery does the work: CreateBox makes the
 * dialog with its buttons, AddField adds the prompt and the entry, and the answer is copied out
 * before the dialog is destroyed. InputBox wraps it for callers that don't need to know whether
 * the user confirmed.
 */
#include "components/input_box.h"

#include <gtk/gtk.h>

#include "components/text_utf8.h"

namespace {

GtkWidget* CreateBox(const std::string& caption) {
  GtkWidget* box = gtk_dialog_new_with_buttons(DrawableCopy(caption).c_str(), nullptr,
                                               GTK_DIALOG_MODAL, GTK_STOCK_OK, GTK_RESPONSE_OK,
                                               GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, nullptr);
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  // A height of -1 leaves it to the contents.
  gtk_window_set_default_size(GTK_WINDOW(box), 320, -1);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  gtk_container_set_border_width(GTK_CONTAINER(box), 6);
  return box;
}

GtkWidget* AddField(GtkWidget* box, const std::string& prompt, const std::string& text) {
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(box));
  gtk_box_set_spacing(GTK_BOX(area), 6);
  GtkWidget* label = gtk_label_new(DrawableCopy(prompt).c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  GtkWidget* field = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(field), DrawableCopy(text).c_str());
  gtk_entry_set_visibility(GTK_ENTRY(field), TRUE);
  // Enter in the field triggers the default response, which CreateBox set to OK.
  gtk_entry_set_activates_default(GTK_ENTRY(field), TRUE);
  // Tells screen readers which field the prompt belongs to.
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), field);
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area), field, FALSE, FALSE, 0);
  gtk_widget_show_all(area);
  gtk_widget_grab_focus(field);
  return field;
}

}  // namespace

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  GtkWidget* box = CreateBox(caption);
  // Keeps the object valid until the unref below, even if the box gets destroyed while it runs.
  g_object_ref(box);
  GtkWidget* field = AddField(box, prompt, value);
  const bool confirmed = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_OK;
  // The entry owns this string, so it must be copied before the destroy.
  if (confirmed) value = gtk_entry_get_text(GTK_ENTRY(field));
  gtk_widget_destroy(box);
  g_object_unref(box);
  return confirmed;
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_value) {
  std::string value = default_value;
  // The result can be ignored: on cancel, value still holds the default.
  InputQuery(caption, prompt, value);
  return value;
}
