#pragma once

#include <cstdint>
#include <string>

#include "components/form.h"
#include "runtime/process.h"
#include "runtime/text_file.h"

class TImage;
class TOpenDialog;
class TOpenPictureDialog;
class TStatusBar;
class TTimer;

// The greeting window: the picture, the ticker in the status bar and the key commands.
class TFormVimelo : public TForm {
 public:
  explicit TFormVimelo(TComponent* owner);

  TImage* Image = nullptr;
  TOpenDialog* OpenDialogAudio = nullptr;
  TOpenPictureDialog* OpenPictureDialog = nullptr;
  TStatusBar* StatusBar = nullptr;
  TTimer* Timer = nullptr;

  void FormCreate(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  void TimerTimer(TObject* Sender);

 private:
  void LoadDescription();
  void Quit();
  void ChoosePicture();
  void EnterGreetingText();
  void ChooseMusic();
  void ResetAndHelp();
};

extern TFormVimelo* FormVimelo;

// State that outlives a handler.
extern std::string ProgramDir;
extern std::string GreetingText;
extern std::string TickerLine;
extern TextFile GreetingFile;
extern std::int32_t TickerPos;
extern TProcess* PlayerProcess;

extern const char* const KeyHelpLine;

// Registers the unit's finalisation with the program exit; main() calls it first.
void Unit1Initialization();
