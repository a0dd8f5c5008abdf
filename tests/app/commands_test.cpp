/*
 * Drives the greeting window by its keys and checks what each command leaves behind: the files in
 * the program folder, the ticker, the panel, the message boxes and the konsole calls. Each test
 * starts from a complete greeting with one play call already made, so a call count of 1 means that
 * the command started nothing. Answers to dialogs and boxes are set up before the key is pressed,
 * because the command runs to its end, boxes included, before Press returns. Files to choose lie
 * in a temporary folder apart from the program's own.
 */
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/greeting.h"
#include "components/image.h"
#include "components/jpeg_image.h"
#include "runtime/exceptions.h"
#include "tests/app/greeting_window.h"
#include "tests/support/file_chooser_settings.h"
#include "tests/support/gui_test.h"
#include "tests/support/jpeg_fixture.h"

namespace pf = program_folder;
using Calls = std::vector<std::vector<std::string>>;

namespace {

const std::vector<std::string> kStop = {"--background-mode", "-e", "killall", "play"};
std::vector<std::string> PlayWords() {
  return {"--background-mode", "-e", "/usr/bin/play", pf::Path("VimeloMusik.mp3")};
}

// Brings the program to its running state. The greeting files have to be written before
// CreateWindows, which reads them, and the wait for the first konsole call keeps the start's
// player from being counted as a command's.
class CommandTest : public GreetingWindowTest {
 protected:
  void SetUp() override {
    GreetingWindowTest::SetUp();
    WriteGoodGreeting("   abc\n");
    CreateWindows();
    ShowMainWindow();
    ASSERT_TRUE(pf::WaitForKonsoleCalls(1));
  }
  // Typed as a user types it: the key reaches the window and travels the program's own way.
  void Press(char key) { SendKey(FormVimelo->Handle(), KeyvalOf(key)); }
  std::string Greeting(const char* name) { return ReadFileBytes(pf::Path(name)); }
  // Holds the files to be chosen, so that a copy into the program folder can be told from its
  // source.
  TempDir elsewhere_;
};

}  // namespace

TEST_F(CommandTest, OtherCharactersDoNothing) {
  const std::string picture = Greeting("VimeloBild.jpg");
  BoxSeen box;
  AnswerBox("OK", &box);
  for (char key : {'x', 'q', '5', ' ', '\r', '\b', '\t', '?'}) Press(key);
  RunFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(box.shown);
  EXPECT_TRUE(TickerOn());
  EXPECT_EQ(Greeting("VimeloText.txt"), "   abc\n");
  // Compared inside EXPECT_TRUE, so that a failure does not print the picture's bytes.
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == picture);
  EXPECT_EQ(pf::KonsoleCalls().size(), 1u);
}

TEST_F(CommandTest, EscStopsThePlayersAndEndsWithExitCodeZero) {
  // In this style the child process runs the test again from its beginning, SetUp included, up to
  // the EXPECT_EXIT, instead of going on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 27 is the character code of Esc. The key is pressed in the child only, so the checks below can
  // see no more than what outlives that process, such as files.
  EXPECT_EXIT(Press(27), ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(pf::WaitForKonsoleCalls(2));
  EXPECT_EQ(pf::KonsoleCalls().back(), kStop);
  EXPECT_EQ(Greeting("VimeloText.txt"), "   abc\n");
}

// Esc ends the program only when the players could be stopped. Without konsole it shows the error,
// and both the window and the ticker go on.
TEST_F(CommandTest, EscWithoutKonsoleReportsAndGoesOn) {
  pf::HideKonsole();
  BoxSeen box;
  AnswerBox("OK", &box);
  Press(27);
  EXPECT_NE(box.texts.find("Executable not found: \"konsole\""), std::string::npos);
  EXPECT_TRUE(TickerOn());
}

class PictureChoice : public CommandTest, public ::testing::WithParamInterface<char> {};

TEST_P(PictureChoice, CopiesTheChosenPictureAndShowsIt) {
  const std::string chosen = elsewhere_ / "Foto.jpg";
  // The greeting's own picture is 800 wide, so a width of 100 in the window can only come from the
  // chosen file.
  pf::WriteJpeg(chosen, 100, 50);
  ChooseInFileDialog(chosen);
  Press(GetParam());
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == ReadFileBytes(chosen));
  EXPECT_EQ(FormVimelo->Image->Picture().Graphic()->Width(), 100);
  EXPECT_TRUE(TickerOn());
}

INSTANTIATE_TEST_SUITE_P(Keys, PictureChoice, ::testing::Values('B', 'b'));

namespace {

// A baseline JPEG of one grey, of any size and made at once: libjpeg writes two rows of blocks,
// each its own restart interval, and the file repeats that row's data as often as the height
// asks, with the restart markers numbered on.
std::string FlatJpeg(int width, int height) {
  // Sixteen rows are two rows of 8x8 blocks. With one restart interval per block row, a restart
  // marker separates them and shows where the first row's data ends.
  JpegShape shape{width, 16, 1, JCS_GRAYSCALE};
  shape.restart_rows = 1;
  const std::string two_rows =
      EncodeJpeg(shape, [&](int, JSAMPLE* row) { std::fill(row, row + width, JSAMPLE(128)); });
  const std::size_t sos = two_rows.find("\xFF\xDA");
  // Skips the two marker bytes and the segment, whose big-endian length counts itself but not the
  // marker. With one component that length is 8, so the scan data starts 10 bytes after the
  // marker.
  const std::size_t scan =
      sos + 2 + (std::uint8_t(two_rows[sos + 2]) << 8 | std::uint8_t(two_rows[sos + 3]));
  // A data byte of 0xFF is followed by a stuffed zero in the scan, so this finds the marker and
  // never picture data.
  const std::size_t restart = two_rows.find("\xFF\xD0", scan);
  std::string jpeg = two_rows.substr(0, scan);
  const std::size_t frame = jpeg.find("\xFF\xC0");
  // The height lies behind the frame marker (2 bytes), the length (2) and the precision (1), high
  // byte first. 15000 is 0x3A98 and is stored as 0x3A, 0x98. Two bytes hold at most 65535.
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  const std::string block_row = two_rows.substr(scan, restart - scan);
  // Rounds up, as a last row of blocks may be only partly used: 15000 gives 1875, and 15001 would
  // give 1876.
  const int block_rows = (height + 7) / 8;
  // The same data can follow itself because each restart resets the decoder's prediction. The
  // markers run from 0xD0 to 0xD7 and begin again, so row 8 ends with 0xD0 like row 0. The last
  // row ends with the end-of-image marker 0xD9 instead.
  for (int i = 0; i < block_rows; ++i) {
    jpeg += block_row;
    jpeg += '\xFF';
    jpeg += i + 1 < block_rows ? static_cast<char>(0xD0 + i % 8) : '\xD9';
  }
  return jpeg;
}

}  // namespace

// The window shows a picture whose pixels at full size would pass the decoder's memory limit,
// as it decodes no more than it shows; B's check decodes it the same way and takes it.
TEST_F(CommandTest, PictureTooLargeForAFullSizeDecodeIsTakenAsTheWindowShowsIt) {
  const std::string chosen = elsewhere_ / "Riesig.jpg";
  WriteFileBytes(chosen, FlatJpeg(24000, 15000));
  TJpegImage full_size;
  // Proves that the picture really is beyond a full-size decode. Without this the test would also
  // pass with a picture that fits, and show nothing.
  EXPECT_THROW(full_size.LoadFromFile(chosen), EInvalidGraphic);
  ChooseInFileDialog(chosen);
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('B');
  EXPECT_FALSE(box.shown) << box.texts;
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == ReadFileBytes(chosen));
  // The picture reports the file's own size, however much smaller it was decoded.
  EXPECT_EQ(FormVimelo->Image->Picture().Width(), 24000);
  EXPECT_EQ(FormVimelo->Image->Picture().Height(), 15000);
}

TEST_F(CommandTest, PictureChoiceCancelledChangesNothing) {
  const std::string picture = Greeting("VimeloBild.jpg");
  CancelFileDialog();
  Press('B');
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == picture);
  EXPECT_EQ(FormVimelo->Image->Picture().Graphic()->Width(), 800);
}

// A choice that may not become the greeting picture, and what the user sees of it. The make
// function runs inside the test body, when the program folder and the temporary folder both exist.
struct BadPicture {
  // Also the last part of the test's name, so only letters, digits and underscores will do.
  const char* name;
  std::string (*make)(const TempDir& dir);  // gives the path to choose
  const char* box_text;                     // nullptr: no box at all
  bool greeting_kept;
};

// Test listings show the case by its name.
void PrintTo(const BadPicture& c, std::ostream* os) {
  *os << c.name;
}

namespace {

// The descriptor that a case holds open while its test runs.
int held_fd = -1;
// The make functions are plain pointers and cannot capture the fixture, so the descriptor travels
// through this variable to TearDown.
void HoldUntilTheTestEnds(int fd) {
  held_fd = fd;
}

}  // namespace

class BadPictureChoice : public CommandTest, public ::testing::WithParamInterface<BadPicture> {
 protected:
  void TearDown() override {
    if (held_fd >= 0) close(held_fd);
    // Otherwise the next case would close a number that may by then belong to another file.
    held_fd = -1;
    CommandTest::TearDown();
  }
};

TEST_P(BadPictureChoice, KeepsOrReplacesTheGreetingPictureAsItShould) {
  const std::string before = Greeting("VimeloBild.jpg");
  const std::string chosen = GetParam().make(elsewhere_);
  ChooseInFileDialog(chosen);
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('B');
  // A box must appear exactly when the case names a text: an unexpected box fails as well as a
  // missing one.
  EXPECT_EQ(box.shown, GetParam().box_text != nullptr);
  if (GetParam().box_text) {
    EXPECT_NE(box.texts.find(GetParam().box_text), std::string::npos);
  }
  if (GetParam().greeting_kept) {
    EXPECT_TRUE(Greeting("VimeloBild.jpg") == before);
    EXPECT_EQ(FormVimelo->Image->Picture().Graphic()->Width(), 800);
  }
  EXPECT_TRUE(TickerOn());
}

// Two cases choose the greeting picture itself, where a copy onto itself could empty it. The one
// with "./" spells the path differently, so comparing the two strings would not reveal that they
// are the same file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictureChoice,
    ::testing::Values(BadPicture{"TextNamedJpg",
                                 [](const TempDir& d) {
                                   WriteFileBytes(d / "brief.jpg", "Hallo, kein Bild");
                                   return d / "brief.jpg";
                                 },
                                 "JPEG error", true},
                      BadPicture{"GreetingPictureItself",
                                 [](const TempDir&) { return pf::Path("VimeloBild.jpg"); }, nullptr,
                                 true},
                      BadPicture{"GreetingPictureThroughDotSlash",
                                 [](const TempDir&) { return pf::Dir() + "./VimeloBild.jpg"; },
                                 nullptr, true},
                      BadPicture{"UnderAnExclusiveLock",
                                 [](const TempDir& d) {
                                   // A valid picture, so that nothing but the lock can be the
                                   // cause of a refusal.
                                   pf::WriteJpeg(d / "gesperrt.jpg", 10, 10);
                                   // A lock of another open file meets the picture load's own
                                   // open as another program's would; it goes with the folder.
                                   int fd = open((d / "gesperrt.jpg").c_str(), O_RDONLY);
                                   // Such a lock is advisory: it stops only code that asks for a
                                   // lock too, while a plain read goes through.
                                   flock(fd, LOCK_EX);
                                   HoldUntilTheTestEnds(fd);
                                   return d / "gesperrt.jpg";
                                 },
                                 nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty file is not treated like one with wrong content: it is copied, and the window then has
// no picture.
TEST_F(CommandTest, EmptyPictureFileLeavesTheWindowWithoutPicture) {
  WriteFileBytes(elsewhere_ / "leer.jpg", "");
  ChooseInFileDialog(elsewhere_ / "leer.jpg");
  Press('b');
  EXPECT_EQ(Greeting("VimeloBild.jpg"), "");
  EXPECT_TRUE((FormVimelo->Image->Picture().Width() == 0));
}

// A chosen file that is gone by the time the dialog answers, in either way the dialog can show
// its place.
class GoneChoice : public CommandTest, public ::testing::WithParamInterface<LocationMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no dialog is opened in the wrong mode.
    ASSERT_TRUE(settings_.Use(GetParam()));
  }
  FileChooserSettings settings_;
};

// Covers the music test further down too, which shares the fixture: two tests in two modes each.
INSTANTIATE_TEST_SUITE_P(LocationModes, GoneChoice,
                         ::testing::Values(LocationMode::PathBar, LocationMode::FilenameEntry),
                         LocationModeName);

TEST_P(GoneChoice, ChosenPictureGoneBeforeTheDialogReturnsIsRefused) {
  const std::string before = Greeting("VimeloBild.jpg");
  pf::WriteJpeg(elsewhere_ / "weg.jpg", 10, 10);
  // The file has to exist while the dialog selects it and is removed just before the choice is
  // confirmed.
  ChooseInFileDialog(elsewhere_ / "weg.jpg", /*remove_before_confirming=*/true);
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('B');
  EXPECT_NE(box.texts.find(MsgNoValidPicture), std::string::npos);
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == before);
}

class MusicChoice : public CommandTest, public ::testing::WithParamInterface<char> {};

TEST_P(MusicChoice, CopiesTheChosenMusicAndStartsOneMorePlayer) {
  WriteFileBytes(elsewhere_ / "Lied.mp3", "ID3 some music");
  ChooseInFileDialog(elsewhere_ / "Lied.mp3");
  Press(GetParam());
  EXPECT_EQ(Greeting("VimeloMusik.mp3"), "ID3 some music");
  ASSERT_TRUE(pf::WaitForKonsoleCalls(2));
  // Two play calls with no stop between them: the former player is left running. Both name the
  // program's own copy, not the chosen file.
  EXPECT_EQ(pf::KonsoleCalls(), (Calls{PlayWords(), PlayWords()}));
}

INSTANTIATE_TEST_SUITE_P(Keys, MusicChoice, ::testing::Values('M', 'm'));

TEST_P(GoneChoice, MusicThatIsGoneIsRefused) {
  WriteFileBytes(elsewhere_ / "weg.mp3", "x");
  ChooseInFileDialog(elsewhere_ / "weg.mp3", /*remove_before_confirming=*/true);
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('M');
  EXPECT_NE(box.texts.find(MsgNoValidMusic), std::string::npos);
  EXPECT_EQ(Greeting("VimeloMusik.mp3"), "not really music");
  // A call may arrive late, so a count taken at once would prove little.
  RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(pf::KonsoleCalls().size(), 1u);
}

class TextCommand : public CommandTest, public ::testing::WithParamInterface<char> {};

TEST_P(TextCommand, StoresThreeSpacesAndTheTextAndRestartsTheTicker) {
  std::string panel_while_asked;
  // The function runs while the input box is open, the only moment at which a ticker still moving
  // behind it could be noticed.
  AnswerInputBox("Hallo", "OK", [&] { panel_while_asked = PanelText(); });
  const std::string panel_before = PanelText();
  Press(GetParam());
  EXPECT_EQ(panel_while_asked, panel_before);  // the ticker stood still behind the box
  EXPECT_EQ(GreetingText, "   Hallo");
  EXPECT_EQ(Greeting("VimeloText.txt"), "   Hallo\n");
  EXPECT_EQ(TickerPos, 0);
  EXPECT_TRUE(TickerOn());
  ASSERT_TRUE(RunUntil([&] { return PanelText() != panel_before; }));
  // One step drops the panel's first character and adds one at the end, here a space, as "abcd"
  // would become "bcd ".
  EXPECT_EQ(PanelText(), panel_before.substr(1) + " ");
}

INSTANTIATE_TEST_SUITE_P(Keys, TextCommand, ::testing::Values('T', 't'));

// Leaving the box without OK must not cost the greeting that was made before.
TEST_F(CommandTest, TextLeftWithoutOkKeepsTheGreetingAndTheTickerAsTheyWere) {
  // Each way of leaving is tried with the ticker on and then off, six rounds in one test, so the
  // context string has to tell which round failed.
  const std::pair<const char*, void (*)(GtkWindow*)> ways[] = {
      {"Cancel", [](GtkWindow* box) { PressButton(box, "Cancel"); }},
      {"Escape", [](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_Escape); }},
      {"close", RequestClose},
  };
  for (bool ticker_on : {true, false}) {
    for (const auto& [name, leave] : ways) {
      const std::string context = std::string(name) + (ticker_on ? ", ticker on" : ", ticker off");
      FormVimelo->Timer->SetEnabled(ticker_on);
      if (ticker_on) {
        // A position other than 0 is needed, or a wrong reset to 0 would go unnoticed. The rounds
        // with the ticker off follow and keep the position that the last one left.
        ASSERT_TRUE(RunUntil([] { return TickerPos != 0; })) << context;
      }
      const std::int32_t pos_before = TickerPos;
      // Differs from the expected empty field, so the check also fails when the box never
      // appeared.
      std::string field_at_start = "?";
      AnswerWhenShown("Gruss-Text", [&](GtkWindow* box) {
        GtkWidget* entry = FindWidgetOfType(GTK_WIDGET(box), GTK_TYPE_ENTRY);
        field_at_start = gtk_entry_get_text(GTK_ENTRY(entry));
        // Typed so that a box left without OK has something that could wrongly be stored.
        gtk_entry_set_text(GTK_ENTRY(entry), "verworfen");
        leave(box);
      });
      Press('T');
      EXPECT_EQ(field_at_start, "") << context;
      EXPECT_EQ(GreetingText, "   abc") << context;
      EXPECT_EQ(Greeting("VimeloText.txt"), "   abc\n") << context;
      EXPECT_EQ(TickerPos, pos_before) << context;
      EXPECT_EQ(TickerOn(), ticker_on) << context;
    }
  }
}

// An empty text confirmed with OK counts as a new greeting, unlike a box that was left: the three
// leading spaces are stored alone.
TEST_F(CommandTest, TextConfirmedEmptyStoresThreeSpaces) {
  AnswerInputBox("", "OK");
  Press('T');
  EXPECT_EQ(GreetingText, "   ");
  EXPECT_EQ(Greeting("VimeloText.txt"), "   \n");
  EXPECT_TRUE(TickerOn());
}

TEST_F(CommandTest, TextThatCannotBeStoredKeepsTheFileAndTheTickerOff) {
  std::remove(pf::Path("VimeloText.txt").c_str());
  // A folder under the file's name cannot be opened for writing, whoever runs the test, whereas
  // file permissions would not stop root.
  mkdir(pf::Path("VimeloText.txt").c_str(), 0755);
  AnswerInputBox("Hallo", "OK");
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('T');
  EXPECT_NE(box.texts.find("GrussText kann nicht anlegen werden!"), std::string::npos);
  EXPECT_FALSE(TickerOn());
  // The text in memory is already the new one although the file could not be stored.
  EXPECT_EQ(GreetingText, "   Hallo");
  // A later command that runs to its end starts the ticker again.
  rmdir(pf::Path("VimeloText.txt").c_str());
  AnswerInputBox("Neu", "OK");
  Press('t');
  EXPECT_TRUE(TickerOn());
}

class HelpCommand : public CommandTest, public ::testing::WithParamInterface<char> {};

TEST_P(HelpCommand, ResetsTheTextStopsTheMusicShowsHelpAndRestarts) {
  const std::string picture = Greeting("VimeloBild.jpg");
  const std::string music = Greeting("VimeloMusik.mp3");
  bool help_was_shown = false;
  std::string panel_in_help;
  CloseHelpWindowWhenShown([&] {
    help_was_shown = FormHilfeLizenz->Visible();
    // Long enough for a running ticker to move the panel, so that the unchanged help line shows it
    // was stopped.
    RunFor(std::chrono::milliseconds(400));
    panel_in_help = PanelText();
  });
  Press(GetParam());
  EXPECT_TRUE(help_was_shown);
  EXPECT_EQ(panel_in_help, KeyHelpLine);
  EXPECT_FALSE(FormHilfeLizenz->Visible());
  EXPECT_EQ(Greeting("VimeloText.txt"), std::string("   ") + KeyHelpLine + "\n");
  // Three spaces, the 103 bytes of the help line and the line end make 107; the text in memory has
  // no line end and so 106.
  EXPECT_EQ(Greeting("VimeloText.txt").size(), 107u);
  EXPECT_TRUE(Greeting("VimeloBild.jpg") == picture);
  EXPECT_EQ(Greeting("VimeloMusik.mp3"), music);
  EXPECT_EQ(GreetingText.size(), 106u);
  EXPECT_TRUE(TickerOn());
  ASSERT_TRUE(pf::WaitForKonsoleCalls(2));
  // The last call is the stop, so the help brings the ticker back but not the music.
  EXPECT_EQ(pf::KonsoleCalls().back(), kStop);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpCommand, ::testing::Values('H', 'h'));

TEST_F(CommandTest, HelpWithABrokenPictureReportsAndShowsNoHelp) {
  WriteFileBytes(pf::Path("VimeloBild.jpg"), "kaputt");
  bool help_shown = false;
  // Set up although no help is expected, so that a window shown by mistake is noted and closed.
  CloseHelpWindowWhenShown([&] { help_shown = true; });
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('H');
  EXPECT_NE(box.texts.find("JPEG error"), std::string::npos);
  EXPECT_FALSE(help_shown);
  EXPECT_FALSE(TickerOn());
  EXPECT_EQ(PanelText(), KeyHelpLine);
  // The help text is already stored when the picture fails, yet no stop call follows: the error
  // ends the command between these two steps.
  EXPECT_EQ(Greeting("VimeloText.txt").size(), 107u);
  RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(pf::KonsoleCalls().size(), 1u);  // the players go on
}

TEST_F(CommandTest, HelpThatCannotStoreTheTextShowsOnlyItsMessage) {
  std::remove(pf::Path("VimeloText.txt").c_str());
  mkdir(pf::Path("VimeloText.txt").c_str(), 0755);
  bool help_shown = false;
  CloseHelpWindowWhenShown([&] { help_shown = true; });
  BoxSeen box;
  AnswerBox("OK", &box);
  Press('h');
  EXPECT_NE(box.texts.find("GrussText kann nicht anlegen werden!"), std::string::npos);
  // A failure to store the text ends the command before the help window, and the ticker stays off.
  EXPECT_FALSE(help_shown);
  EXPECT_FALSE(TickerOn());
}

TEST_F(CommandTest, KeysTypedWhileAProgramWindowIsModalDoNotReachTheHandler) {
  // Starts as true, so the test fails if the dialog never appears and the function does not run.
  bool input_box_in_dialog = true;
  AnswerWhenShown("Open existing file", [&](GtkWindow* dialog) {
    // Pressed while the file dialog is open: the key goes to the main window, which must not act
    // on it. The short run gives a wrongly opened box time to appear.
    Press('t');
    RunFor(std::chrono::milliseconds(100));
    input_box_in_dialog = !VisibleWindowsTitled("Gruss-Text").empty();
    PressButton(dialog, "Cancel");
  });
  Press('B');
  EXPECT_FALSE(input_box_in_dialog);
  EXPECT_EQ(GreetingText, "   abc");

  // The same check for the help window, with M, whose file dialog would be the sign that the key
  // got through.
  bool dialog_in_help = true;
  CloseHelpWindowWhenShown([&] {
    Press('m');
    RunFor(std::chrono::milliseconds(100));
    dialog_in_help = !VisibleWindowsTitled("Open existing file").empty();
  });
  Press('H');
  EXPECT_FALSE(dialog_in_help);
  EXPECT_TRUE(TickerOn());
}
