#include <algorithm>
#include <set>

#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

namespace {

using Names = std::set<std::string>;

// The names in the dialog's list of the folder's contents: the tree view whose model holds the
// files.
void CollectListed(GtkWidget* widget, gpointer data) {
  auto* names = static_cast<Names*>(data);
  if (GTK_IS_TREE_VIEW(widget)) {
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
    for (int c = 0; model && c < gtk_tree_model_get_n_columns(model); ++c) {
      if (gtk_tree_model_get_column_type(model, c) != G_TYPE_FILE) continue;
      GtkTreeIter iter;
      for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
           ok = gtk_tree_model_iter_next(model, &iter)) {
        GFile* file = nullptr;
        gtk_tree_model_get(model, &iter, c, &file, -1);
        if (!file) continue;
        gchar* base = g_file_get_basename(file);
        names->insert(base);
        g_free(base);
        g_object_unref(file);
      }
      return;
    }
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectListed, data);
}

Names Listed(GtkWindow* dialog) {
  Names names;
  CollectListed(GTK_WIDGET(dialog), &names);
  return names;
}

struct DialogCase {
  char key;
  Names listed;
};

// Test listings show the case by its key.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.key;
}

class DialogFilter : public GreetingWindowTest, public ::testing::WithParamInterface<DialogCase> {};

}  // namespace

// In a folder that holds a picture of each extension, a piece of music and a text, each of B's
// and M's dialogs lists what its own file type allows.
TEST_P(DialogFilter, ListsWhatItsFileTypeAllows) {
  WriteGoodGreeting();
  CreateWindows();
  ShowMainWindow();
  TempDir folder;
  for (const char* name : {"Foto.jpg", "Bild.jpeg", "Lied.mp3", "Brief.txt"})
    WriteFileBytes(folder / name, "x");
  Names listed;
  AnswerWhenShown("Open existing file", [&](GtkWindow* dialog) {
    SettleFileChooser(dialog);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.Path().c_str());
    const Names& wanted = GetParam().listed;
    RunUntil([&] {
      const Names now = Listed(dialog);
      return std::includes(now.begin(), now.end(), wanted.begin(), wanted.end());
    });
    RunFor(std::chrono::milliseconds(300));  // for any that must not come
    listed = Listed(dialog);
    PressButton(dialog, "Cancel");
  });
  SendKey(FormVimelo->Handle(), KeyvalOf(GetParam().key));
  EXPECT_EQ(listed, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogFilter,
                         ::testing::Values(DialogCase{'B', {"Foto.jpg", "Bild.jpeg"}},
                                           DialogCase{'M', {"Lied.mp3"}}),
                         [](const auto& info) { return std::string(1, info.param.key); });
