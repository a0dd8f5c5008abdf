/*
 * Finds the file list inside an open GTK file dialog and reads the names in its rows. FileListOf
 * searches the widget tree, ForEachRow walks the model that it finds, and the two listing
 * functions collect names on top of that walk.
 */
#include "tests/support/file_chooser_list.h"

#include <algorithm>

#include "tests/support/gui_test.h"

namespace {

// The list is known by a model column of type GFile. gtk_container_forall also reaches internal
// children, which gtk_container_foreach would leave out; it cannot be stopped early, so once a
// view is found the remaining calls return at once.
void FindFileList(GtkWidget* widget, gpointer data) {
  auto& list = *static_cast<FileList*>(data);
  if (list.view) return;
  if (GTK_IS_TREE_VIEW(widget)) {
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
    for (int c = 0; model && c < gtk_tree_model_get_n_columns(model); ++c) {
      if (gtk_tree_model_get_column_type(model, c) != G_TYPE_FILE) continue;
      list = {GTK_TREE_VIEW(widget), c};
      return;
    }
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindFileList, data);
}

}  // namespace

FileList FileListOf(GtkWindow* chooser) {
  FileList list;
  FindFileList(GTK_WIDGET(chooser), &list);
  return list;
}

std::string RowName(GtkTreeModel* model, GtkTreeIter* iter, int column) {
  GFile* file = nullptr;
  // The model hands out a new reference to the file, so it has to be released below.
  gtk_tree_model_get(model, iter, column, &file, -1);
  if (file == nullptr) return "";
  gchar* base = g_file_get_basename(file);
  std::string name = base;
  g_free(base);
  g_object_unref(file);
  return name;
}

bool ForEachRow(GtkWindow* chooser,
                const std::function<bool(GtkTreeIter*, const std::string&)>& visit) {
  FileList list = FileListOf(chooser);
  if (list.view == nullptr) return false;
  GtkTreeModel* model = gtk_tree_view_get_model(list.view);
  GtkTreeIter iter;
  for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
       ok = gtk_tree_model_iter_next(model, &iter)) {
    if (visit(&iter, RowName(model, &iter, list.column))) return true;
  }
  return false;
}

std::set<std::string> ListedNames(GtkWindow* chooser) {
  std::set<std::string> names;
  ForEachRow(chooser, [&](GtkTreeIter*, const std::string& name) {
    names.insert(name);
    return false;
  });
  return names;
}

std::set<std::string> ListingOnceLoaded(GtkWindow* chooser, const std::set<std::string>& wanted) {
  // std::includes needs sorted ranges, which std::set gives. An empty wanted set is met by any
  // listing, leaving just the pause below.
  RunUntil([&] {
    const std::set<std::string> listed = ListedNames(chooser);
    return std::includes(listed.begin(), listed.end(), wanted.begin(), wanted.end());
  });
  RunFor(std::chrono::milliseconds(300));
  return ListedNames(chooser);
}
