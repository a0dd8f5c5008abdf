/*
 * Drives the real GTK file chooser behind TOpenDialog and TOpenPictureDialog. A test arms
 * AnswerWhenShown with a callback, then calls Execute, which blocks while the callback finds rows,
 * highlights them and presses a button in the chooser. The chooser loads folders in the
 * background, so the helpers poll with RunUntil instead of reading the list once. What the
 * callback saw is copied into locals of the test and compared after Execute has returned.
 */
#include "components/open_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "components/timer.h"
#include "tests/support/file_chooser_list.h"
#include "tests/support/file_chooser_settings.h"
#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;

const char* const DialogTitle = "Open existing file";
// The text before the bar is the type's name, the rest its patterns. The second pattern has no
// dot, so it also takes a name such as CMP3.
const char* const AudioFilter = "MP3-Datei|*.mp3; *MP3";
const char* const PictureFilter = "jpg-Bild|*.jpg; *.jpeg; *.JPG; *.JPEG";

std::string WithoutSlash(const std::string& folder) {
  // Cuts the last character unchecked, so the folder must end in a slash: "/tmp/x/" becomes
  // "/tmp/x", the form in which the chooser reports its current folder.
  return folder.substr(0, folder.size() - 1);
}

// Puts the cursor on a listed name, as a click on its row does, once the folder has loaded.
bool Highlight(GtkWindow* chooser, const std::string& name) {
  // The list may still be empty or partly filled, so the search is repeated until the row turns
  // up. A false result means that the name did not appear in time.
  return RunUntil([&] {
    return ForEachRow(chooser, [&](GtkTreeIter* iter, const std::string& row) {
      if (row != name) return false;
      FileList list = FileListOf(chooser);
      // The path is a fresh allocation that belongs to this code. Setting the cursor also selects
      // the row, which is what SelectedName reads back.
      GtkTreePath* path = gtk_tree_model_get_path(gtk_tree_view_get_model(list.view), iter);
      gtk_tree_view_set_cursor(list.view, path, nullptr, FALSE);
      gtk_tree_path_free(path);
      return true;
    });
  });
}

std::string SelectedName(GtkWindow* chooser) {
  FileList list = FileListOf(chooser);
  // With no list view or no selected row the result is "", so callers can poll this before the
  // folder has loaded.
  if (list.view == nullptr) return "";
  GtkTreeModel* model = nullptr;
  GList* rows =
      gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(list.view), &model);
  std::string name;
  GtkTreeIter iter;
  if (rows && gtk_tree_model_get_iter(model, &iter, static_cast<GtkTreePath*>(rows->data)))
    name = RowName(model, &iter, list.column);
  // Both the list and the paths in it belong to the caller. With nothing selected the list is
  // null, which g_list_free_full accepts.
  g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
  return name;
}

std::string CurrentFolder(GtkWindow* chooser) {
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
  // GTK may return null here, and a std::string must not be built from that.
  std::string result = folder ? folder : "";
  g_free(folder);
  return result;
}

void OpenFolder(GtkWindow* chooser, const std::string& folder) {
  // Settling comes before the change of folder. The new folder then loads in the background, so
  // callers must wait for its rows.
  SettleFileChooser(chooser);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
}

void MakeFolder(const std::string& path) {
  // A failed ASSERT leaves just this helper, not the test that called it; it also requires the
  // helper to return void.
  ASSERT_EQ(g_mkdir(path.c_str(), 0700), 0) << path;
}

void WritePicture(const std::string& path, int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  // The colour is given as RGBA; its last byte has no effect because the pixbuf has no alpha
  // channel.
  gdk_pixbuf_fill(pixbuf, 0x336699ff);
  ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, nullptr));
  g_object_unref(pixbuf);
}

struct ListingCase {
  const char* filter;
  // Counts from 1: with "Musik|*.mp3|Klang|*.wav", index 2 selects Klang and so lists e.wav but
  // not a.mp3.
  int filter_index;
  std::vector<std::string> files;
  const char* type_name;
  // Includes "sub" in each case, since the type filter hides files but not folders.
  std::set<std::string> listed;
};

// Matching respects case: d.Mp3 fits neither *.mp3 nor *MP3 and is left out, as is x.Jpg among the
// four picture patterns. The blank after a semicolon is not part of the next pattern.
const ListingCase ListingCases[] = {
    {AudioFilter,
     1,
     {"a.mp3", "B.MP3", "CMP3", "d.Mp3", "e.wav"},
     "MP3-Datei",
     {"a.mp3", "B.MP3", "CMP3", "sub"}},
    {PictureFilter,
     1,
     {"x.jpg", "x.jpeg", "X.JPG", "X.JPEG", "x.Jpg", "x.png"},
     "jpg-Bild",
     {"x.jpg", "x.jpeg", "X.JPG", "X.JPEG", "sub"}},
    {"Musik|*.mp3|Klang|*.wav", 2, {"a.mp3", "e.wav"}, "Klang", {"e.wav", "sub"}},
    // Shows that the list read here holds every name when nothing filters it.
    {"", 1, {"a.mp3", "x.Jpg"}, "", {"a.mp3", "x.Jpg", "sub"}},
};

TEST(OpenDialogTest, ListsFoldersAndTheNamesThatMatchTheChosenType) {
  for (const ListingCase& c : ListingCases) {
    // A new folder for each case keeps the files of one from showing up in the listing of the
    // next.
    TempDir dir;
    for (const std::string& name : c.files) WriteFileBytes(dir / name, "x");
    MakeFolder(dir / "sub");
    TOpenDialog dialog(nullptr);
    dialog.Filter = c.filter;
    dialog.FilterIndex = c.filter_index;
    std::set<std::string> listed;
    std::string type_name;
    AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
      OpenFolder(chooser, dir.Path());
      listed = ListingOnceLoaded(chooser, c.listed);
      GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
      // Without a filter there is no name to read, and type_name stays "", as the case with the
      // empty filter expects.
      if (filter) type_name = gtk_file_filter_get_name(filter);
      PressButton(chooser, "Cancel");
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(listed, c.listed) << "Filter: " << c.filter;
    EXPECT_EQ(type_name, c.type_name) << "Filter: " << c.filter;
  }
}

// What the user confirms or leaves behind must not depend on how the dialog shows its place.
class OpenDialogInEitherMode : public ::testing::TestWithParam<LocationMode> {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test passes in the wrong
  // mode.
  void SetUp() override { ASSERT_TRUE(settings_.Use(GetParam())); }
  FileChooserSettings settings_;
};

INSTANTIATE_TEST_SUITE_P(LocationModes, OpenDialogInEitherMode,
                         ::testing::Values(LocationMode::PathBar, LocationMode::FilenameEntry),
                         LocationModeName);

TEST_P(OpenDialogInEitherMode, OpenGivesThePathAndTheNextRunStartsAtThatFile) {
  TempDir dir;
  WriteFileBytes(dir / "a.mp3", "a");
  WriteFileBytes(dir / "B.MP3", "b");
  TOpenDialog dialog(nullptr);
  dialog.Filter = AudioFilter;
  EXPECT_EQ(dialog.Title, DialogTitle);
  EXPECT_EQ(dialog.FileName, "");

  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    OpenFolder(chooser, dir.Path());
    // EXPECT, not ASSERT: a failed ASSERT would return from the callback before the button press
    // that ends the dialog, and Execute would go on waiting.
    EXPECT_TRUE(Highlight(chooser, "B.MP3"));
    PressButton(chooser, "Open");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "B.MP3");

  std::string folder, selected;
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    // The result is not checked here; if the wait runs out, selected holds some other name and the
    // comparison below fails.
    RunUntil([&] { return SelectedName(chooser) == "B.MP3"; });
    folder = CurrentFolder(chooser);
    selected = SelectedName(chooser);
    // Nothing was highlighted by the test in this run, so Open confirms the file that the dialog
    // selected by itself from FileName.
    PressButton(chooser, "Open");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(folder, WithoutSlash(dir.Path()));
  EXPECT_EQ(selected, "B.MP3");
  EXPECT_EQ(dialog.FileName, dir / "B.MP3");
}

TEST_P(OpenDialogInEitherMode, LeavingWithoutOpenGivesFalseAndKeepsTheHighlightedFile) {
  TempDir dir, empty;
  WriteFileBytes(dir / "a.mp3", "a");
  WriteFileBytes(dir / "B.MP3", "b");
  TOpenDialog dialog(nullptr);
  dialog.Filter = AudioFilter;
  dialog.FileName = dir / "a.mp3";

  // Nothing highlighted: FileName stays.
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    OpenFolder(chooser, empty.Path());
    RunUntil([&] { return CurrentFolder(chooser) == WithoutSlash(empty.Path()); });
    // The folder can be reported before its rows are loaded; the extra time lets a late selection
    // show up before Cancel.
    RunFor(300ms);
    PressButton(chooser, "Cancel");
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "a.mp3");

  // Another file highlighted, then cancelled: that file is kept.
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    // No OpenFolder here: the row can be found because the dialog starts in the folder of
    // FileName.
    EXPECT_TRUE(Highlight(chooser, "B.MP3"));
    PressButton(chooser, "Cancel");
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "B.MP3");

  // Escape is no confirmation either.
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    EXPECT_TRUE(Highlight(chooser, "a.mp3"));
    SendKey(GTK_WIDGET(chooser), GDK_Escape);
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "a.mp3");
}

TEST_P(OpenDialogInEitherMode, AFileGoneWhileTheDialogAnswersIsStillTheConfirmedOne) {
  TempDir dir;
  WriteFileBytes(dir / "weg.mp3", "w");
  TOpenDialog dialog(nullptr);
  dialog.Filter = AudioFilter;
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    OpenFolder(chooser, dir.Path());
    EXPECT_TRUE(Highlight(chooser, "weg.mp3"));
    SettleFileChooser(chooser);
    // Gone between the press and the answer: the dialog learns of it only once it runs again.
    g_remove((dir / "weg.mp3").c_str());
    PressButton(chooser, "Open");
  });
  // The press counts as the confirmation, so the result is true although the file no longer
  // exists.
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "weg.mp3");
}

TEST_P(OpenDialogInEitherMode, OpenOnAFolderGoesIntoItAndConfirmsNothing) {
  TempDir dir;
  MakeFolder(dir / "sub");
  TOpenDialog dialog(nullptr);
  dialog.Filter = AudioFilter;
  bool went_in = false;
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    OpenFolder(chooser, dir.Path());
    EXPECT_TRUE(Highlight(chooser, "sub"));
    PressButton(chooser, "Open");
    // The path built here has no slash at its end, so it compares directly with the folder the
    // chooser reports.
    went_in = RunUntil([&] { return CurrentFolder(chooser) == dir / "sub"; });
    RunFor(300ms);
    PressButton(chooser, "Cancel");
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(went_in);
  EXPECT_EQ(dialog.FileName, "");
}

// The pointers refer to locals of the test, which outlive the request because Execute does not
// return before the dialog closes. The request itself is on the heap and is deleted by CloseWhen.
struct CloseRequest {
  GtkWindow* chooser;
  std::function<bool()>* enough;
  int* ticks;
  int* ticks_at_close;
};

gboolean CloseWhen(gpointer data) {
  auto* request = static_cast<CloseRequest*>(data);
  // TRUE keeps the GLib timeout running for another poll. FALSE at the end removes it, so the
  // request deleted there is not used again.
  if (!(*request->enough)()) return TRUE;
  *request->ticks_at_close = *request->ticks;
  PressButton(request->chooser, "Cancel");
  delete request;
  return FALSE;
}

TEST(OpenDialogTest, TimersGoOnTickingWhileTheDialogIsShown) {
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(20);
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetEnabled(true);
  // Equal start values give a difference of 0, which fails the last check if the callback did not
  // run.
  int ticks_at_show = -1, ticks_at_close = -1;
  TOpenDialog dialog(nullptr);
  int polls = 0;
  // The poll count is the way out if timers stand still: 500 polls of 20 ms make ten seconds,
  // after which the dialog closes and the tick check fails instead of the test hanging.
  std::function<bool()> enough = [&] { return ticks - ticks_at_show >= 5 || ++polls > 500; };
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    // Ticks that came before the dialog was shown must not count, so the starting point is taken
    // here.
    ticks_at_show = ticks;
    // Only the dialog's own loop runs from here on; the dialog closes once five ticks came
    // (or after ten seconds without them).
    g_timeout_add(20, CloseWhen, new CloseRequest{chooser, &enough, &ticks, &ticks_at_close});
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_GE(ticks_at_close - ticks_at_show, 5);
}

bool PreviewShown(GtkWindow* chooser) {
  return gtk_file_chooser_get_preview_widget_active(GTK_FILE_CHOOSER(chooser));
}

GdkPixbuf* PreviewPixbuf(GtkWindow* chooser) {
  GtkWidget* preview = gtk_file_chooser_get_preview_widget(GTK_FILE_CHOOSER(chooser));
  // gtk_image_get_pixbuf may be asked only of an image that holds a pixbuf or nothing, hence the
  // check of the storage type. The pixbuf returned still belongs to the image.
  if (!GTK_IS_IMAGE(preview) || gtk_image_get_storage_type(GTK_IMAGE(preview)) != GTK_IMAGE_PIXBUF)
    return nullptr;
  return gtk_image_get_pixbuf(GTK_IMAGE(preview));
}

TEST(OpenDialogTest, PictureDialogPreviewsTheHighlightedPictureOnly) {
  TempDir dir;
  WritePicture(dir / "x.jpg", 400, 300);
  // Passes the filter by its name but cannot be decoded, so the preview has to judge the content.
  WriteFileBytes(dir / "text.jpg", "no picture in here");
  MakeFolder(dir / "sub");
  TOpenPictureDialog dialog(nullptr);
  dialog.Filter = PictureFilter;
  dialog.FileName = dir / "x.jpg";
  int width = 0, height = 0;
  std::vector<std::string> wrongly_shown, not_shown;
  AnswerWhenShown(DialogTitle, [&](GtkWindow* chooser) {
    // The preset file is highlighted and previewed from the start.
    if (RunUntil([&] { return PreviewShown(chooser) && PreviewPixbuf(chooser); })) {
      width = gdk_pixbuf_get_width(PreviewPixbuf(chooser));
      height = gdk_pixbuf_get_height(PreviewPixbuf(chooser));
    }
    for (const char* other : {"text.jpg", "sub"}) {
      EXPECT_TRUE(Highlight(chooser, other));
      if (!RunUntil([&] { return !PreviewShown(chooser); })) wrongly_shown.push_back(other);
      // Going back to the picture makes the next entry start from a visible preview and shows that
      // the preview returns after having been hidden.
      EXPECT_TRUE(Highlight(chooser, "x.jpg"));
      if (!RunUntil([&] { return PreviewShown(chooser) && PreviewPixbuf(chooser); }))
        not_shown.push_back(std::string("x.jpg after ") + other);
    }
    PressButton(chooser, "Cancel");
  });
  EXPECT_FALSE(dialog.Execute());
  // The preview is scaled down with its proportions kept: 400 x 300 becomes 200 x 150.
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 150);
  EXPECT_EQ(wrongly_shown, std::vector<std::string>{});
  EXPECT_EQ(not_shown, std::vector<std::string>{});
}

}  // namespace
