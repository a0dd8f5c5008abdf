// The key commands of the greeting window.
#include "app/greeting.h"
#include "app/unit1.h"
#include "app/unit2.h"
#include "components/image.h"
#include "components/input_box.h"
#include "components/jpeg_image.h"
#include "components/message_box.h"
#include "components/open_dialog.h"
#include "components/status_bar.h"
#include "components/timer.h"
#include "runtime/exceptions.h"
#include "runtime/file_ops.h"
#include "runtime/halt.h"

namespace {

// Writes GreetingText as the greeting text file's only line. Only the create is answered
// here; a later failure goes on to the error box. Gives false when the file could not be
// created.
bool WriteGreetingText() {
  try {
    GreetingFile.Assign(GreetingTextPath());
    GreetingFile.Rewrite();
  } catch (...) {
    ShowMessage(MsgGreetingTextNotCreated);
    return false;
  }
  GreetingFile.Write(GreetingText);
  GreetingFile.WriteLn();
  GreetingFile.Close();
  return true;
}

// A chosen file that cannot be decoded must not take the greeting picture's place. A file
// that cannot be opened is left to the copy, which keeps the greeting picture as it is. The
// file is decoded as the window will decode it, at the size shown, so that the two agree on
// every file and the check costs no more than the load.
void CheckPictureDecodes(const std::string& path, const TPicture& shown_as) {
  try {
    TJpegImage probe;
    probe.SetDisplaySize(shown_as.DisplaySize());
    probe.LoadFromFile(path);
  } catch (const EFOpenError&) {
  }
}

}  // namespace

void TFormVimelo::Quit() {
  StartStopCommand();
  Halt(0);
}

void TFormVimelo::ChoosePicture() {
  if (!OpenPictureDialog->Execute()) return;
  const std::string chosen = OpenPictureDialog->FileName;
  if (!FileExists(chosen)) {
    ShowMessage(MsgNoValidPicture);
    return;
  }
  CheckPictureDecodes(chosen, Image->Picture());
  CopyFile(chosen, GreetingPicturePath());
  Image->Picture().LoadFromFile(GreetingPicturePath());
}

void TFormVimelo::EnterGreetingText() {
  const bool ticker_was_on = Timer->Enabled();
  Timer->SetEnabled(false);
  std::string entered;
  // Only OK replaces the greeting: whoever just looked into the box keeps the one they made.
  if (!InputQuery("Gruss-Text", "Texteingabe:", entered)) {
    Timer->SetEnabled(ticker_was_on);
    return;
  }
  GreetingText = "   " + entered;
  if (!WriteGreetingText()) return;
  TickerPos = 0;
  Timer->SetEnabled(true);
}

void TFormVimelo::ChooseMusic() {
  if (!OpenDialogAudio->Execute()) return;
  const std::string chosen = OpenDialogAudio->FileName;
  if (!FileExists(chosen)) {
    ShowMessage(MsgNoValidMusic);
    return;
  }
  CopyFile(chosen, GreetingMusicPath());
  StartPlayCommand();
}

void TFormVimelo::ResetAndHelp() {
  Timer->SetEnabled(false);
  TStatusPanel* panel = StatusBar->Panels()[0];
  panel->SetText(KeyHelpLine);
  GreetingText = "   " + panel->Text();
  if (!WriteGreetingText()) return;
  Image->Picture().LoadFromFile(GreetingPicturePath());
  StartStopCommand();
  FormHilfeLizenz->ShowModal();
  TickerPos = 0;
  Timer->SetEnabled(true);
}
