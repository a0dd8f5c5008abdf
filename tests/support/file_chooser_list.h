#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <set>
#include <string>

// The file dialog's list of the folder's contents: the tree view whose model holds the files.
struct FileList {
  GtkTreeView* view = nullptr;
  int column = -1;
};

FileList FileListOf(GtkWindow* chooser);

// The base name of the file in a row of the list's model.
std::string RowName(GtkTreeModel* model, GtkTreeIter* iter, int column);

// Walks the rows that the chooser shows; stops when visit gives true.
bool ForEachRow(GtkWindow* chooser,
                const std::function<bool(GtkTreeIter*, const std::string&)>& visit);

std::set<std::string> ListedNames(GtkWindow* chooser);

// What the list shows once the folder has loaded: it waits for the names that must be there,
// then a little longer for any that must not.
std::set<std::string> ListingOnceLoaded(GtkWindow* chooser, const std::set<std::string>& wanted);
