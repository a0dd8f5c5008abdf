/*
 * Checks what creating the windows does before they are shown: it loads the picture, reads the
 * first line of the text, starts the player through konsole and turns the ticker on, in that
 * order. Each test prepares the program folder first and then calls CreateWindows. A step that
 * fails shows a box and ends the start there, so the later steps must leave no trace.
 */
#include <sys/stat.h>

#include "app/greeting.h"
#include "components/image.h"
#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

namespace pf = program_folder;

TEST_F(GreetingWindowTest, CompleteStartShowsPictureReadsTextPlaysAndStartsTicker) {
  WriteGoodGreeting("   abc\nsecond line\n");
  BoxSeen box;
  AnswerBox("OK", &box);
  CreateWindows();

  EXPECT_FALSE(box.shown);
  EXPECT_EQ(ProgramDir, pf::Dir());  // the space in the folder's name stays a space
  EXPECT_EQ(FormVimelo->Image->Picture().Graphic()->Width(), 800);
  EXPECT_EQ(GreetingText, "   abc");
  // The ticker is on but has not taken a step yet, so the panel still holds the key help.
  EXPECT_EQ(TickerPos, 0);
  EXPECT_TRUE(TickerOn());
  EXPECT_EQ(PanelText(), KeyHelpLine);
  EXPECT_FALSE(FormVimelo->Visible());
  EXPECT_FALSE(FormHilfeLizenz->Visible());
  // The call is made by another process and may be recorded a little later.
  ASSERT_TRUE(pf::WaitForKonsoleCalls(1));
  const std::vector<std::string> play = {"--background-mode", "-e", "/usr/bin/play",
                                         pf::Path("VimeloMusik.mp3")};
  EXPECT_EQ(pf::KonsoleCalls(), std::vector<std::vector<std::string>>{play});
}

// The first line may end with the file, with CR LF or with a lone CR. A byte order mark is kept as
// part of the text.
TEST_F(GreetingWindowTest, GreetingTextWithoutLineEndOrWithCrLfGivesItsFirstLine) {
  for (const auto& [bytes, text] :
       std::vector<std::pair<std::string, std::string>>{{"   Hallo", "   Hallo"},
                                                        {"eins\r\nzwei", "eins"},
                                                        {"\xEF\xBB\xBFx\r", "\xEF\xBB\xBFx"}}) {
    WriteGoodGreeting(bytes);
    CreateWindows();
    EXPECT_EQ(GreetingText, text);
    // Called by hand so that each round creates its windows anew. The framework calls it once more
    // after the last round, so it has to bear being run twice.
    TearDown();
  }
}

// One way for the start to fail. The prepare function spoils a single thing in a complete
// greeting, and the two flags tell how far the start came before it.
struct EarlyEnd {
  const char* name;
  void (*prepare)();
  const char* button_box_text;  // a part of what the box says
  bool picture_shown;
  bool greeting_read;
};

// Test listings show the case by its name.
void PrintTo(const EarlyEnd& c, std::ostream* os) {
  *os << c.name;
}

class FormCreateEarlyEnd : public GreetingWindowTest,
                           public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(FormCreateEarlyEnd, ShowsItsBoxAndLeavesMusicAndTickerOff) {
  WriteGoodGreeting("   abc\n");
  GetParam().prepare();
  BoxSeen box;
  AnswerBox("OK", &box);
  CreateWindows();

  EXPECT_TRUE(box.shown);
  EXPECT_NE(box.texts.find(GetParam().button_box_text), std::string::npos) << box.texts;
  EXPECT_EQ(!(FormVimelo->Image->Picture().Width() == 0), GetParam().picture_shown);
  EXPECT_EQ(GreetingText, GetParam().greeting_read ? "   abc" : "");
  EXPECT_FALSE(TickerOn());
  EXPECT_EQ(PanelText(), KeyHelpLine);
  // Gives a ticker started by mistake time to move the panel, and a late player time to be
  // recorded.
  RunFor(std::chrono::milliseconds(400));
  EXPECT_EQ(PanelText(), KeyHelpLine);
  EXPECT_TRUE(pf::KonsoleCalls().empty());
  // Reached even when a check above has failed, as EXPECT does not leave the test.
  pf::RestoreKonsole();
}

// Ordered by the step that fails: first the picture, then the text, then the player, so the flags
// go from both false to both true.
INSTANTIATE_TEST_SUITE_P(
    Starts, FormCreateEarlyEnd,
    ::testing::Values(
        EarlyEnd{"NoPictureFile", [] { std::remove(pf::Path("VimeloBild.jpg").c_str()); },
                 "Unable to open file \"", false, false},
        EarlyEnd{"PngDataAsPicture",
                 [] { WriteFileBytes(pf::Path("VimeloBild.jpg"), "\x89PNG\r\n\x1a\n0000"); },
                 "JPEG error", false, false},
        EarlyEnd{"NoTextFile", [] { std::remove(pf::Path("VimeloText.txt").c_str()); },
                 "GrussText kann nicht geladen werden!", true, false},
        EarlyEnd{"FolderAsTextFile",
                 [] {
                   // A folder can be opened for reading and fails only at the first read, so its
                   // message differs from that of a missing file.
                   std::remove(pf::Path("VimeloText.txt").c_str());
                   mkdir(pf::Path("VimeloText.txt").c_str(), 0755);
                 },
                 "Access denied", true, false},
        EarlyEnd{"NoKonsole", [] { pf::HideKonsole(); }, "Executable not found: \"konsole\"", true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GreetingWindowTest, MessageBoxAboutTheTextIsTheWholeTwoSentenceMessage) {
  // The length reveals a message that was cut or changed, where the other tests look for a part of
  // it only.
  EXPECT_EQ(std::string(MsgGreetingTextNotLoaded).size(), 99u);
  EXPECT_EQ(std::string(MsgGreetingTextNotCreated).size(), 99u);
}
