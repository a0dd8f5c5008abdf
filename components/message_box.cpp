/*
 * Builds a GTK message dialog, runs it in a nested main loop until it is answered, then destroys
 * it.
 */
#include "components/message_box.h"

#include <gtk/gtk.h>

#include "components/application.h"
#include "components/text_utf8.h"

void ShowMessage(const std::string& text) {
  TForm* main = Application->MainForm();
  GtkWindow* parent = main && main->Visible() ? GTK_WINDOW(main->Handle()) : nullptr;
  // Passed through "%s", a percent sign in the text stays literal.
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                          GTK_BUTTONS_OK, "%s", DrawableCopy(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), DrawableCopy(Application->EffectiveTitle()).c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}
