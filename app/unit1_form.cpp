// The greeting window's description: its properties and components in the designer's order.
#include "app/icon_data.h"
#include "app/unit1.h"
#include "components/image.h"
#include "components/open_dialog.h"
#include "components/status_bar.h"
#include "components/timer.h"

TFormVimelo::TFormVimelo(TComponent* owner) : TForm(owner) {
  LoadDescription();
}

// Runs inside the constructor and only hooks the handlers up; FormCreate is not called from here.
// The handlers capture this, so they must not be called after the form is gone.
void TFormVimelo::LoadDescription() {
  SetLeft(469);
  SetHeight(451);
  SetTop(329);
  SetWidth(679);
  SetBorderIcons(0);
  SetBorderStyle(bsNone);
  SetCaption("Vimelorand (Vimelo)");
  SetClientHeight(451);
  SetClientWidth(679);
  SetColor(clInfoBk);
  SetIconData(IconData, sizeof IconData);
  SetKeyPreview(true);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnKeyPress = [this](TObject* sender, char& key) { FormKeyPress(sender, key); };
  SetPosition(poDesktopCenter);

  Image = new TImage(this);
  Image->SetParent(this);
  // Reaches past the window's edges: from -12 to 681 across a client width of 679, and down to
  // 432, two pixels below the top of the status bar.
  Image->SetBounds(-12, 0, 693, 432);
  Image->SetCenter(true);
  Image->SetProportional(true);
  Image->SetStretch(true);

  StatusBar = new TStatusBar(this);
  StatusBar->SetParent(this);
  // 430 + 21 = 451, the client height, so the bar ends flush with the bottom edge.
  StatusBar->SetBounds(0, 430, 679, 21);
  StatusBar->SetColor(clCream);
  TStatusPanel* panel = StatusBar->Panels().Add();
  // TimerTimer works on this first panel and keeps its text length, so the help line also sets how
  // many bytes of ticker are shown.
  panel->SetText(KeyHelpLine);
  panel->SetWidth(100);
  StatusBar->SetSimplePanel(false);

  OpenDialogAudio = new TOpenDialog(this);
  OpenDialogAudio->Filter = "MP3-Datei|*.mp3; *MP3";

  Timer = new TTimer(this);
  // Stays off until FormCreate has read the greeting.
  Timer->SetEnabled(false);
  Timer->SetInterval(300);
  Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };

  OpenPictureDialog = new TOpenPictureDialog(this);
  OpenPictureDialog->Filter = "jpg-Bild|*.jpg; *.jpeg; *.JPG; *.JPEG";
}
