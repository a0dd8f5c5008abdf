// A long run of the greeting window: thousands of key commands with their dialogs answered,
// and ten thousand ticker steps, in one process. What must hold at the end: nothing crashed,
// memory and open file descriptors did not grow past an early checkpoint, no child is left as
// a zombie, and the greeting files were whole after every command.
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "components/application.h"
#include "components/image.h"
#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

namespace pf = program_folder;

namespace {

constexpr int kCommands = 4000;
constexpr int kTicksPerCommand = 5;    // 20,000 ticker steps in all
constexpr int kEarlyCheckpoint = 400;  // commands before the baseline: GTK's caches fill first

// What the heap holds and what the process keeps resident must stay where the early checkpoint
// found them, but for allocator noise and for GTK 2's own file chooser, which keeps about 180
// bytes of every file dialog that it shows (see tools/sanitizers/lsan.supp).
constexpr long kHeapNoiseBytes = 256 * 1024;
constexpr long kChooserKeepsBytes = 256;
constexpr long kRssToleranceKiB = 4 * 1024;

struct ProcessUse {
  long rss_kib = 0;
  long heap_bytes = 0;
  int open_fds = 0;
};

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int OpenDescriptors() {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return -1;
  while (dirent* entry = readdir(fds)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(fds);
  return count - 1;  // the listing's own
}

ProcessUse Measure() {
  // Freed memory that the allocator merely keeps is not growth.
  malloc_trim(0);
  ProcessUse use;
  use.rss_kib = ResidentKiB();
  const struct mallinfo2 heap = mallinfo2();
  use.heap_bytes = static_cast<long>(heap.uordblks + heap.hblkhd);  // large blocks are mapped
  use.open_fds = OpenDescriptors();
  return use;
}

// Children of this process that have ended and were never waited for.
std::vector<std::string> ZombieChildren() {
  std::vector<std::string> zombies;
  const pid_t self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return {"cannot read /proc"};
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...; the name may hold spaces and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (state == 'Z' && parent == self) zombies.push_back(line.substr(0, close + 1));
  }
  closedir(proc);
  return zombies;
}

// Keys that match no command: characters, control characters, and keys that type none.
const std::array<guint, 12> kOtherKeys = {
    KeyvalOf('x'),  KeyvalOf('q'),  KeyvalOf('5'), KeyvalOf(' '), KeyvalOf('?'), KeyvalOf('\r'),
    KeyvalOf('\b'), KeyvalOf('\t'), KeyvalOf('Z'), GDK_F5,        GDK_Left,      GDK_Shift_L};

const std::array<std::string, 4> kTexts = {"Hallo", "Frohe Ostern!", "",
                                           "Gruesse aus dem Soak-Lauf 1234567890"};

enum class Step {
  PictureChosen,
  PictureCancelled,
  MusicChosen,
  MusicCancelled,
  TextConfirmed,
  TextCancelled,
  Help,
  OtherKey,
};

// Every kind of step, the ones with dialogs more often; the run goes through this in turn.
const std::vector<Step> kRound = {
    Step::PictureChosen,  Step::TextConfirmed,    Step::OtherKey,      Step::MusicChosen,
    Step::Help,           Step::PictureCancelled, Step::OtherKey,      Step::TextConfirmed,
    Step::MusicCancelled, Step::OtherKey,         Step::PictureChosen, Step::Help,
    Step::TextCancelled,  Step::MusicChosen,      Step::OtherKey,      Step::TextConfirmed};

bool ShowsFileDialog(Step step) {
  return step == Step::PictureChosen || step == Step::PictureCancelled ||
         step == Step::MusicChosen || step == Step::MusicCancelled;
}

const char* NameOf(Step step) {
  switch (step) {
    case Step::PictureChosen:
      return "B, picture chosen";
    case Step::PictureCancelled:
      return "B, dialog cancelled";
    case Step::MusicChosen:
      return "M, music chosen";
    case Step::MusicCancelled:
      return "M, dialog cancelled";
    case Step::TextConfirmed:
      return "T, text confirmed";
    case Step::TextCancelled:
      return "T, box cancelled";
    case Step::Help:
      return "H, help closed";
    case Step::OtherKey:
      return "other key";
  }
  return "?";
}

// A box of the program that no step asked for (an error box, a message) is answered with OK
// so that the run goes on, and counted as a fault.
struct UnexpectedBoxes {
  std::vector<std::string> texts;
  guint source = 0;
};

gboolean AnswerUnexpectedBox(gpointer data) {
  auto* seen = static_cast<UnexpectedBoxes*>(data);
  for (GtkWindow* box : VisibleWindowsTitled(Application->EffectiveTitle())) {
    if (!gtk_widget_get_mapped(GTK_WIDGET(box))) continue;
    std::string texts;
    for (const std::string& t : LabelTexts(GTK_WIDGET(box))) texts += t + " | ";
    seen->texts.push_back(texts);
    if (GtkWidget* ok = FindButton(GTK_WIDGET(box), "OK")) gtk_button_clicked(GTK_BUTTON(ok));
  }
  return TRUE;
}

class Soak : public GreetingWindowTest {
 protected:
  void SetUp() override {
    GreetingWindowTest::SetUp();
    WriteGoodGreeting("   abc\n");
    start_picture_ = ReadFileBytes(pf::Path("VimeloBild.jpg"));
    start_music_ = ReadFileBytes(pf::Path("VimeloMusik.mp3"));
    pictures_ = {{elsewhere_ / "erstes.jpg", 120, 90, {}},
                 {elsewhere_ / "zweites.jpeg", 64, 48, {}}};
    for (Picture& p : pictures_) {
      pf::WriteJpeg(p.path, p.width, p.height);
      p.bytes = ReadFileBytes(p.path);
    }
    musics_ = {elsewhere_ / "eins.mp3", elsewhere_ / "zwei.mp3"};
    WriteFileBytes(musics_[0], "ID3 erste Musik");
    WriteFileBytes(musics_[1], std::string(70000, 'M'));  // more than one copy block
    unexpected_.source = g_timeout_add(50, AnswerUnexpectedBox, &unexpected_);
    CreateWindows();
    ShowMainWindow();
  }

  void TearDown() override {
    g_source_remove(unexpected_.source);
    GreetingWindowTest::TearDown();
  }

  void Press(guint keyval) { SendKey(FormVimelo->Handle(), keyval); }

  void Run(Step step, int n) {
    const bool upper = (n / kRound.size()) % 2 == 0;
    switch (step) {
      case Step::PictureChosen: {
        const Picture& p = pictures_[n % pictures_.size()];
        ChooseInFileDialog(p.path);
        Press(upper ? GDK_B : GDK_b);
        EXPECT_TRUE(ReadFileBytes(pf::Path("VimeloBild.jpg")) == p.bytes);
        EXPECT_EQ(FormVimelo->Image->Picture().Width(), p.width);
        break;
      }
      case Step::PictureCancelled:
        CancelFileDialog();
        Press(upper ? GDK_B : GDK_b);
        break;
      case Step::MusicChosen: {
        const std::string& music = musics_[n % musics_.size()];
        ChooseInFileDialog(music);
        Press(upper ? GDK_M : GDK_m);
        EXPECT_TRUE(ReadFileBytes(pf::Path("VimeloMusik.mp3")) == ReadFileBytes(music));
        ++players_.plays;
        break;
      }
      case Step::MusicCancelled:
        CancelFileDialog();
        Press(upper ? GDK_M : GDK_m);
        break;
      case Step::TextConfirmed: {
        const std::string& text = kTexts[n % kTexts.size()];
        AnswerInputBox(text, "OK");
        Press(upper ? GDK_T : GDK_t);
        EXPECT_EQ(GreetingText, "   " + text);
        EXPECT_EQ(ReadFileBytes(pf::Path("VimeloText.txt")), "   " + text + "\n");
        break;
      }
      case Step::TextCancelled: {
        const std::string kept = GreetingText;
        AnswerInputBox("nicht gespeichert", "Cancel");
        Press(upper ? GDK_T : GDK_t);
        EXPECT_EQ(GreetingText, kept);
        EXPECT_EQ(ReadFileBytes(pf::Path("VimeloText.txt")), kept + "\n");
        break;
      }
      case Step::Help:
        CloseHelpWindowWhenShown({});
        Press(upper ? GDK_H : GDK_h);
        EXPECT_EQ(GreetingText, std::string("   ") + KeyHelpLine);
        EXPECT_FALSE(FormHilfeLizenz->Visible());
        ++players_.stops;
        break;
      case Step::OtherKey:
        Press(kOtherKeys[n % kOtherKeys.size()]);
        break;
    }
  }

  // After every command each greeting file holds one of the contents that a command wrote,
  // whole, and no dialog is left over.
  void CheckWhole(Step step, int n) {
    const std::string picture = ReadFileBytes(pf::Path("VimeloBild.jpg"));
    bool picture_whole = picture == start_picture_;
    for (const Picture& p : pictures_) picture_whole = picture_whole || picture == p.bytes;
    const std::string music = ReadFileBytes(pf::Path("VimeloMusik.mp3"));
    bool music_whole = music == start_music_;
    for (const std::string& m : musics_) music_whole = music_whole || music == ReadFileBytes(m);
    const std::string text = ReadFileBytes(pf::Path("VimeloText.txt"));
    bool text_whole =
        text == "   abc\n" || text == "   \n" || text == std::string("   ") + KeyHelpLine + "\n";
    for (const std::string& t : kTexts) text_whole = text_whole || text == "   " + t + "\n";
    const bool dialogs_gone = VisibleWindowsTitled("Open existing file").empty() &&
                              VisibleWindowsTitled("Gruss-Text").empty() &&
                              !FormHilfeLizenz->Visible();
    if (picture_whole && music_whole && text_whole && dialogs_gone && TickerOn()) return;
    ADD_FAILURE() << "after command " << n << " (" << NameOf(step) << "): picture whole "
                  << picture_whole << ", music whole " << music_whole << ", text whole "
                  << text_whole << " (" << text.size() << " bytes), dialogs gone " << dialogs_gone
                  << ", ticker on " << TickerOn();
    ++faults_;
  }

  // The ticker's handler as the timer calls it: the panel keeps its length and ends with the
  // byte of the greeting text that was brought in last.
  void Tick() {
    const std::size_t length = PanelText().size();
    FormVimelo->TimerTimer(FormVimelo->Timer);
    const std::string panel = PanelText();
    const auto size = static_cast<std::int32_t>(GreetingText.size());
    const bool in_range = TickerPos >= 0 && TickerPos < size;
    const char last = GreetingText[TickerPos == 0 ? size - 1 : TickerPos - 1];
    if (panel.size() == length && in_range && panel.back() == last) return;
    ADD_FAILURE() << "tick: panel " << panel.size() << " bytes (was " << length << "), TickerPos "
                  << TickerPos << " of " << size;
    ++faults_;
  }

  struct Picture {
    std::string path;
    int width;
    int height;
    std::string bytes;
  };
  struct PlayerCalls {
    int plays = 1;  // the start's
    int stops = 0;
  };

  TempDir elsewhere_;
  std::string start_picture_;
  std::string start_music_;
  std::vector<Picture> pictures_;
  std::vector<std::string> musics_;
  UnexpectedBoxes unexpected_;
  PlayerCalls players_;
  int faults_ = 0;
};

void Report(const char* when, int commands, const ProcessUse& use) {
  std::cout << "[ soak     ] " << when << " after " << commands << " commands: RSS " << use.rss_kib
            << " KiB, heap in use " << use.heap_bytes / 1024 << " KiB, " << use.open_fds
            << " open file descriptors" << std::endl;
}

TEST_F(Soak, ThousandsOfCommandsAndTickerStepsLeaveNoTrace) {
  ASSERT_TRUE(pf::WaitForKonsoleCalls(1));
  std::map<Step, int> done;
  ProcessUse early;
  int ticks = 0;
  long dialogs_since_early = 0;
  for (int n = 0; n < kCommands && faults_ < 10; ++n) {
    if (n == kEarlyCheckpoint) {
      early = Measure();
      Report("early checkpoint", n, early);
    }
    if (n == kCommands / 2) Report("halfway", n, Measure());
    const Step step = kRound[n % kRound.size()];
    if (n >= kEarlyCheckpoint && ShowsFileDialog(step)) ++dialogs_since_early;
    Run(step, n);
    CheckWhole(step, n);
    ++done[step];
    for (int t = 0; t < kTicksPerCommand; ++t, ++ticks) Tick();
    if (::testing::Test::HasFatalFailure()) return;
  }
  const ProcessUse end = Measure();
  Report("end", kCommands, end);

  std::cout << "[ soak     ] " << kCommands << " commands, " << ticks << " ticker steps:";
  for (const auto& [step, count] : done) std::cout << " " << NameOf(step) << " " << count << ";";
  std::cout << std::endl;
  EXPECT_EQ(faults_, 0);
  EXPECT_EQ(ticks, kCommands * kTicksPerCommand);
  EXPECT_TRUE(unexpected_.texts.empty())
      << unexpected_.texts.size()
      << " unexpected boxes, first: " << (unexpected_.texts.empty() ? "" : unexpected_.texts[0]);

  // Every player start and stop reached the terminal, and each one ended as it should.
  const std::size_t calls = static_cast<std::size_t>(players_.plays + players_.stops);
  EXPECT_TRUE(pf::WaitForKonsoleCalls(calls));
  int plays = 0;
  int stops = 0;
  for (const auto& words : pf::KonsoleCalls()) {
    if (words.size() == 4 && words[2] == "/usr/bin/play") ++plays;
    if (words.size() == 4 && words[2] == "killall") ++stops;
  }
  EXPECT_EQ(plays, players_.plays);
  EXPECT_EQ(stops, players_.stops);
  EXPECT_EQ(ZombieChildren(), std::vector<std::string>{});

  EXPECT_LE(end.open_fds, early.open_fds) << "open file descriptors grew";
  EXPECT_LE(end.heap_bytes - early.heap_bytes,
            kHeapNoiseBytes + kChooserKeepsBytes * dialogs_since_early)
      << "heap in use grew; " << dialogs_since_early << " file dialogs since the early checkpoint";
  EXPECT_LE(end.rss_kib - early.rss_kib, kRssToleranceKiB) << "resident memory grew";
}

}  // namespace
