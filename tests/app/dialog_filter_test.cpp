#include <set>

#include "tests/app/greeting_window.h"
#include "tests/support/file_chooser_list.h"
#include "tests/support/gui_test.h"

namespace {

using Names = std::set<std::string>;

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
    listed = ListingOnceLoaded(dialog, GetParam().listed);
    PressButton(dialog, "Cancel");
  });
  SendKey(FormVimelo->Handle(), KeyvalOf(GetParam().key));
  EXPECT_EQ(listed, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogFilter,
                         ::testing::Values(DialogCase{'B', {"Foto.jpg", "Bild.jpeg"}},
                                           DialogCase{'M', {"Lied.mp3"}}),
                         [](const auto& info) { return std::string(1, info.param.key); });
