// The yardstick for Vimelo's start-up: the same start-up work done straight in GTK 2, with
// nothing of our own components in between. Started in a program folder, it shows an
// undecorated 679x451 window with the folder's picture, loaded at the size at which Vimelo
// shows it, in a GtkImage at -12, 0, and the key-help line in a GtkStatusbar; it reads the
// greeting text file's first line, builds a hidden second window with the 71-line help text in
// a text view and starts `konsole` once without waiting. Vimelo should take little more than
// this to show its window.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "app/help_text.h"

namespace {

constexpr char kKeyHelpLine[] =
    "B|b-->Auswahl jpg-Bild   T|t-->Eingabe Text   M|m-->Auswahl mp3-Musik   "
    "H|h-->Hilfe/Lizenz   Esc-->Ende";

std::string FirstLine(const char* path) {
  std::string line;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return line;
  for (int c; (c = std::getc(file)) != EOF && c != '\n' && c != '\r';) line += static_cast<char>(c);
  std::fclose(file);
  return line;
}

// The picture fitted into the 693x432 picture area with its ratio kept, as Vimelo draws it.
GtkWidget* Picture() {
  GdkPixbuf* pixels = gdk_pixbuf_new_from_file_at_scale("VimeloBild.jpg", 693, 432, TRUE, nullptr);
  GtkWidget* image = pixels != nullptr ? gtk_image_new_from_pixbuf(pixels) : gtk_image_new();
  if (pixels != nullptr) g_object_unref(pixels);
  gtk_widget_set_size_request(image, 693, 432);
  return image;
}

GtkWidget* MainWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Vimelo yardstick (bench)");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 679, 451);
  GtkWidget* area = gtk_fixed_new();
  gtk_widget_set_size_request(area, 679, 451);
  gtk_fixed_put(GTK_FIXED(area), Picture(), -12, 0);
  GtkWidget* bar = gtk_statusbar_new();
  gtk_statusbar_set_has_resize_grip(GTK_STATUSBAR(bar), FALSE);
  gtk_statusbar_push(GTK_STATUSBAR(bar), 1, kKeyHelpLine);
  gtk_widget_set_size_request(bar, 679, 21);
  gtk_fixed_put(GTK_FIXED(area), bar, 0, 430);
  gtk_container_add(GTK_CONTAINER(window), area);
  gtk_widget_show_all(area);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

GtkWidget* HelpWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Hilfe / Lizenz Vimelo");
  gtk_window_set_default_size(GTK_WINDOW(window), 583, 344);
  GtkWidget* area = gtk_fixed_new();
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD);
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  std::string text;
  for (const std::string& line : HelpLines) text += (text.empty() ? "" : "\n") + line;
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.data(),
                           static_cast<gint>(text.size()));
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_set_size_request(scroller, 568, 328);
  gtk_fixed_put(GTK_FIXED(area), scroller, 8, 8);
  gtk_container_add(GTK_CONTAINER(window), area);
  gtk_widget_show_all(area);
  return window;
}

void StartPlayer() {
  char konsole[] = "konsole", background[] = "--background-mode", run[] = "-e",
       play[] = "/usr/bin/play", music[] = "VimeloMusik.mp3";
  char* argv[] = {konsole, background, run, play, music, nullptr};
  g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = MainWindow();
  std::string greeting = FirstLine("VimeloText.txt");
  StartPlayer();
  HelpWindow();
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
