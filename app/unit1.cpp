/*
 * Holds the greeting window's shared state and its event handlers. FormCreate sets ProgramDir
 * first, because the paths for picture, text and music are built from it, and turns the timer on
 * last, once GreetingText is filled. From then on each tick moves the text on by one place, while
 * key presses branch to the commands.
 */
#include "app/unit1.h"

#include "app/greeting.h"
#include "components/image.h"
#include "components/message_box.h"
#include "components/status_bar.h"
#include "components/timer.h"
#include "runtime/file_ops.h"
#include "runtime/halt.h"

TFormVimelo* FormVimelo = nullptr;

std::string ProgramDir;
std::string GreetingText;
std::string TickerLine;
TextFile GreetingFile;
// Index in GreetingText of the next byte to bring in. It goes back to 0 before the timer restarts
// with a new text, or it could point past the end of a shorter one.
std::int32_t TickerPos = 0;
TProcess* PlayerProcess = nullptr;

const char* const KeyHelpLine =
    "B|b-->Auswahl jpg-Bild   T|t-->Eingabe Text   M|m-->Auswahl mp3-Musik   "
    "H|h-->Hilfe/Lizenz   Esc-->Ende";

void Unit1Initialization() {
  AddExitProc([] {
    ProgramDir.clear();
    GreetingText.clear();
    TickerLine.clear();
  });
}

void TFormVimelo::FormCreate(TObject*) {
  // The folder keeps its real name: a path with spaces is as good as any other.
  ProgramDir = ExtractFilePath(ExecutablePath());
  Image->Picture().LoadFromFile(GreetingPicturePath());
  try {
    GreetingFile.Assign(GreetingTextPath());
    GreetingFile.Reset();
  } catch (...) {
    ShowMessage(MsgGreetingTextNotLoaded);
    // Without the text neither music nor ticker starts; the timer stays off, as LoadDescription
    // left it.
    return;
  }
  GreetingFile.ReadLn(GreetingText);
  GreetingFile.Close();
  StartPlayCommand();
  TickerPos = 0;
  Timer->SetEnabled(true);
}

void TFormVimelo::TimerTimer(TObject*) {
  // An empty greeting has nothing to bring in: the panel stands still.
  if (GreetingText.empty()) return;
  TStatusPanel* panel = StatusBar->Panels()[0];
  ++TickerPos;
  TickerLine = panel->Text();
  // One byte leaves on the left and one enters on the right, so the length stays the same. With
  // the panel at "wxyz" and the greeting "Hi", the ticks give "xyzH", then "yzHi"; TickerPos has
  // then reached 2 and returns to 0, so "H" comes next.
  if (!TickerLine.empty()) {
    TickerLine.erase(0, 1);
    TickerLine.push_back(GreetingText[TickerPos - 1]);
  }
  panel->SetText(TickerLine);
  if (TickerPos == static_cast<std::int32_t>(GreetingText.size())) TickerPos = 0;
}

void TFormVimelo::FormKeyPress(TObject*, char& Key) {
  switch (Key) {
    case 27:
      Quit();
      break;
    case 'B':
    case 'b':
      ChoosePicture();
      break;
    case 'T':
    case 't':
      EnterGreetingText();
      break;
    case 'M':
    case 'm':
      ChooseMusic();
      break;
    case 'H':
    case 'h':
      ResetAndHelp();
      break;
    default:
      break;
  }
}
