// The picture preview of TOpenPictureDialog.
#include <gtk/gtk.h>

#include "components/application.h"
#include "components/open_dialog.h"

namespace {

constexpr int PreviewSize = 200;

// Folders, devices and pipes are not opened: reading a pipe would block the dialog.
GdkPixbuf* LoadPreview(const gchar* path) {
  if (path == nullptr || !g_file_test(path, G_FILE_TEST_IS_REGULAR)) return nullptr;
  return gdk_pixbuf_new_from_file_at_size(path, PreviewSize, PreviewSize, nullptr);
}

void ShowPreview(GtkFileChooser* chooser, GtkImage* image, const gchar* path) {
  GdkPixbuf* pixbuf = LoadPreview(path);
  const bool shown = pixbuf != nullptr;
  if (shown) {
    gtk_image_set_from_pixbuf(image, pixbuf);
    g_object_unref(pixbuf);
  } else {
    gtk_image_clear(image);
  }
  gtk_file_chooser_set_preview_widget_active(chooser, shown);
}

void OnUpdatePreview(GtkFileChooser* chooser, gpointer image) {
  Guarded([&] {
    gchar* path = gtk_file_chooser_get_preview_filename(chooser);
    ShowPreview(chooser, GTK_IMAGE(image), path);
    g_free(path);
  });
}

}  // namespace

void TOpenPictureDialog::Prepare(GtkWidget* chooser) {
  GtkWidget* image = gtk_image_new();
  gtk_file_chooser_set_preview_widget(GTK_FILE_CHOOSER(chooser), image);
  // The chooser selects the preset file without asking for its preview: show it from the start.
  ShowPreview(GTK_FILE_CHOOSER(chooser), GTK_IMAGE(image),
              FileName.empty() ? nullptr : FileName.c_str());
  g_signal_connect(chooser, "update-preview", G_CALLBACK(OnUpdatePreview), image);
}
