// The floor of the start-up benchmark: the least a GTK 2 program does to show a window
// like Vimelo's, one empty undecorated 679x451 toplevel, and then wait in the main loop. With
// --status-bar it also shows the key-help line in a status bar, which brings in the cost of
// setting up fonts that any window showing text pays.
#include <gtk/gtk.h>

#include <cstring>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare GTK window (bench)");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 679, 451);
  if (argc > 1 && std::strcmp(argv[1], "--status-bar") == 0) {
    GtkWidget* box = gtk_vbox_new(FALSE, 0);
    GtkWidget* bar = gtk_statusbar_new();
    gtk_statusbar_push(GTK_STATUSBAR(bar), 1,
                       "B|b-->Auswahl jpg-Bild   T|t-->Eingabe Text   M|m-->Auswahl mp3-Musik   "
                       "H|h-->Hilfe/Lizenz   Esc-->Ende");
    gtk_box_pack_end(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(box);
  }
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
