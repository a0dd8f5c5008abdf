#include "components/open_dialog.h"

#include <gtk/gtk.h>

#include <memory>

#include "components/application.h"
#include "components/file_filter.h"
#include "components/text_utf8.h"

namespace {

// Holds the chooser alive until we are done with it, even should something destroy it meanwhile.
struct ChooserRelease {
  void operator()(GtkWidget* chooser) const {
    gtk_widget_destroy(chooser);
    g_object_unref(chooser);
  }
};
using ChooserHandle = std::unique_ptr<GtkWidget, ChooserRelease>;

GtkWindow* MainWindow() {
  if (Application == nullptr || Application->MainForm() == nullptr) return nullptr;
  GtkWidget* handle = Application->MainForm()->Handle();
  if (handle == nullptr) return nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(handle);
  return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

ChooserHandle CreateChooser(const std::string& title) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      DrawableCopy(title).c_str(), MainWindow(), GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_CANCEL,
      GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  g_object_ref(chooser);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), FALSE);
  return ChooserHandle(chooser);
}

// GTK 2 matches these patterns against the whole name with case counting and always lists
// folders, whatever the chosen filter.
GtkFileFilter* CreateGtkFilter(const TFileType& type) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, DrawableCopy(type.Name).c_str());
  for (const std::string& mask : type.Masks) {
    gtk_file_filter_add_pattern(filter, DrawableCopy(mask).c_str());
  }
  return filter;
}

void AddFileTypes(GtkFileChooser* chooser, const std::string& filter, int index) {
  const std::vector<TFileType> types = ParseFilter(filter);
  for (std::size_t i = 0; i < types.size(); ++i) {
    GtkFileFilter* gtk_filter = CreateGtkFilter(types[i]);
    gtk_file_chooser_add_filter(chooser, gtk_filter);
    if (static_cast<std::size_t>(index) == i + 1) gtk_file_chooser_set_filter(chooser, gtk_filter);
  }
}

// Opens the chooser in the file's folder with the file selected.
void PresetFile(GtkFileChooser* chooser, const std::string& path) {
  if (path.empty()) return;
  GFile* file = g_file_new_for_path(path.c_str());
  gtk_file_chooser_set_file(chooser, file, nullptr);
  g_object_unref(file);
}

// Puts the highlighted file into path and gives true; a folder or no highlight leaves path alone.
bool HighlightedFile(GtkFileChooser* chooser, std::string& path) {
  gchar* name = gtk_file_chooser_get_filename(chooser);
  if (name == nullptr) return false;
  const bool is_file = !g_file_test(name, G_FILE_TEST_IS_DIR);
  if (is_file) path = name;
  g_free(name);
  return is_file;
}

// Where the chooser shows a name entry (after the user typed a path, GTK keeps that mode), Open
// does not answer at once: GTK first looks the name up in the background and then presses Open
// again itself. A file that vanished meanwhile is taken out of the entry, and the second press
// finds no name. So the name is taken at every press, and a press that finds none keeps the
// name of the press before it.
void OnOpenClicked(GtkButton* button, gpointer confirmed) {
  Guarded([&] {
    GtkWidget* chooser = gtk_widget_get_toplevel(GTK_WIDGET(button));
    if (!GTK_IS_FILE_CHOOSER(chooser)) return;
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name != nullptr) *static_cast<std::string*>(confirmed) = name;
    g_free(name);
  });
}

void TakeNameOnOpen(GtkWidget* chooser, std::string& confirmed) {
  GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  g_signal_connect(open, "clicked", G_CALLBACK(OnOpenClicked), &confirmed);
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
  std::string confirmed;  // outlives the chooser, whose Open button writes it
  ChooserHandle chooser = CreateChooser(Title);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser.get());
  AddFileTypes(file_chooser, Filter, FilterIndex);
  PresetFile(file_chooser, FileName);
  Prepare(chooser.get());
  TakeNameOnOpen(chooser.get(), confirmed);
  const gint response = gtk_dialog_run(GTK_DIALOG(chooser.get()));
  if (response == GTK_RESPONSE_NONE) return false;  // destroyed under us: nothing to read
  if (response != GTK_RESPONSE_ACCEPT) {
    HighlightedFile(file_chooser, FileName);
    return false;
  }
  // A confirmed name that no longer exists is still the user's choice: the caller reports it.
  if (confirmed.empty() || g_file_test(confirmed.c_str(), G_FILE_TEST_IS_DIR)) return false;
  FileName = confirmed;
  return true;
}

void TOpenDialog::Prepare(GtkWidget*) {}
