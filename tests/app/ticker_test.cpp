/*
 * Drives the running text by calling the timer handler directly, and twice by letting the real
 * timer run. Each step drops the panel's first byte and appends the greeting's byte at TickerPos,
 * which then moves on and returns to 0 at the end. The panel thus keeps its length, and everything
 * counts in bytes, not characters.
 */
#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

struct TickerCase {
  const char* name;
  std::string panel;
  std::string greeting;
  int steps;
  std::string panel_after;
  int pos_after;
};

// Test listings show the case by its name.
void PrintTo(const TickerCase& c, std::ostream* os) {
  *os << c.name;
}

class TickerStep : public GreetingWindowTest, public ::testing::WithParamInterface<TickerCase> {};

TEST_P(TickerStep, MovesThePanelOneByteAndBringsInTheNext) {
  WriteGoodGreeting();
  CreateWindows();
  // Stops the real timer, so that only the loop below moves the panel.
  FormVimelo->Timer->SetEnabled(false);
  const TickerCase& c = GetParam();
  FormVimelo->StatusBar->Panels()[0]->SetText(c.panel);
  GreetingText = c.greeting;
  TickerPos = 0;
  for (int i = 0; i < c.steps; ++i) FormVimelo->TimerTimer(FormVimelo->Timer);
  EXPECT_EQ(PanelText(), c.panel_after);
  EXPECT_EQ(TickerPos, c.pos_after);
}

// Repeats s and cuts it to exactly n bytes. s must not be empty, or the loop would never end.
std::string Repeat(const std::string& s, std::size_t n) {
  std::string r;
  while (r.size() < n) r += s;
  return r.substr(0, n);
}

const std::string kHelp = KeyHelpLine;
const std::string k500 = Repeat("0123456789abcdefghijklmnopqrstuvwxyz", 500);

// With "pqrs" and "xy", step one gives "qrsx" at position 1, step two "rsxy" back at 0. The help
// line has 103 bytes, so after 203 steps of the long greeting the panel holds its bytes 100 to
// 202. The case names become test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickerStep,
    ::testing::Values(
        TickerCase{"OneStep", "pqrs", "xy", 1, "qrsx", 1},
        TickerCase{"WrapsAtTheEnd", "pqrs", "xy", 2, "rsxy", 0},
        TickerCase{"StartsAgain", "pqrs", "xy", 3, "sxyx", 1},
        TickerCase{"SingleByte", "pqrs", "z", 3, "szzz", 0},
        TickerCase{"LeadingSpaceOfAGreeting", kHelp, "   abc", 1, kHelp.substr(1) + " ", 1},
        TickerCase{"LongGreetingShowsAMovingWindow", kHelp, k500, 203, k500.substr(100, 103), 203},
        TickerCase{"LongGreetingPassLasts500Steps", kHelp, k500, 500, k500.substr(397), 0},
        TickerCase{"TwoByteCharacterComesInOneByteAStep", "pqrs", "\xC3\xA4", 1, "qrs\xC3", 1},
        TickerCase{"KeyHelpPassOf106Steps", kHelp, "   " + kHelp, 106, kHelp, 0},
        TickerCase{"OnlySpacesStaySpaces", "    ", "   ", 7, "    ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GreetingWindowTest, SameBytesCauseNoRedraw) {
  WriteGoodGreeting();
  CreateWindows();
  FormVimelo->Timer->SetEnabled(false);
  TStatusPanel* panel = FormVimelo->StatusBar->Panels()[0];
  panel->SetText("    ");
  GreetingText = "   ";
  // Taken after SetText, whose own redraw must not count. Dropping a blank and appending one
  // leaves the same four.
  const unsigned before = panel->RedrawCount();
  for (int i = 0; i < 5; ++i) FormVimelo->TimerTimer(FormVimelo->Timer);
  EXPECT_EQ(panel->RedrawCount(), before);
}

TEST_F(GreetingWindowTest, EmptyGreetingLeavesThePanelStandingStill) {
  // Only the first line of the file is the greeting, and here it is empty.
  WriteGoodGreeting("\nsecond line\n");
  CreateWindows();
  EXPECT_TRUE(TickerOn());
  EXPECT_EQ(GreetingText, "");
  // Long enough for two ticks of the 300 ms timer.
  RunFor(std::chrono::milliseconds(700));
  EXPECT_EQ(PanelText(), KeyHelpLine);
  EXPECT_EQ(TickerPos, 0);
}

TEST_F(GreetingWindowTest, RunningTickerBringsInTheGreetingFromTheRight) {
  WriteGoodGreeting("   abc\n");
  CreateWindows();
  // Four steps in: three blanks and the "a", with four bytes gone on the left.
  ASSERT_TRUE(RunUntil([&] { return PanelText().ends_with("   a"); }));
  EXPECT_EQ(PanelText(), kHelp.substr(4) + "   a");
  EXPECT_EQ(FormVimelo->Timer->Interval(), 300u);
}
