/*
 * Builds the text of an error box and runs the box as a modal GTK dialog. ErrorBoxText makes sure
 * the message is UTF-8 before adding the explanation of the buttons. ShowErrorBox takes finished
 * text, attaches the box to the main window if that is visible, and blocks until the user answers.
 */
#include "components/error_box.h"

#include <gtk/gtk.h>

#include "components/application.h"

namespace {

std::string MakeUtf8(const std::string& message) {
  if (g_utf8_validate(message.data(), static_cast<gssize>(message.size()), nullptr)) return message;
  gsize written = 0;
  gchar* converted = g_locale_to_utf8(message.data(), static_cast<gssize>(message.size()), nullptr,
                                      &written, nullptr);
  // g_locale_to_utf8 gives null when the bytes don't fit the locale either; this fallback can't
  // fail that way, as it swaps each bad byte for a replacement character.
  if (!converted)
    converted = g_utf8_make_valid(message.data(), static_cast<gssize>(message.size()));
  std::string result(converted);
  g_free(converted);
  return result;
}

GtkWindow* VisibleMainWindow() {
  TForm* main = Application->MainForm();
  if (!main || !main->Visible()) return nullptr;
  return GTK_WINDOW(main->Handle());
}

}  // namespace

std::string ErrorBoxText(const std::string& message) {
  std::string text = MakeUtf8(message);
  if (!text.empty() && text.back() != '.') text += '.';
  return text +
         "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";
}

bool ShowErrorBox(const std::string& title, const std::string& text) {
  // The text goes in through "%s", so a percent sign in a message is not taken for a format
  // directive.
  GtkWidget* box = gtk_message_dialog_new(VisibleMainWindow(), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(box), "_OK", GTK_RESPONSE_OK);
  gtk_dialog_add_button(GTK_DIALOG(box), "Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  gtk_widget_grab_focus(ok);
  gint response = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  return response == GTK_RESPONSE_OK;
}
