// The help and licence window's description.
#include "app/help_text.h"
#include "app/icon_data.h"
#include "app/unit2.h"
#include "components/memo.h"

TFormHilfeLizenz* FormHilfeLizenz = nullptr;

TFormHilfeLizenz::TFormHilfeLizenz(TComponent* owner) : TForm(owner) {
  LoadDescription();
}

void TFormHilfeLizenz::LoadDescription() {
  SetLeft(569);
  SetHeight(344);
  SetTop(276);
  SetWidth(583);
  SetCaption("Hilfe / Lizenz Vimelo");
  SetClientHeight(344);
  SetClientWidth(583);
  SetIconData(IconData, sizeof IconData);
  SetPosition(poDesktopCenter);
  // Not in the description: a form's default there, which our forms do not take by themselves.
  SetColor(clBtnFace);

  Memo = new TMemo(this);
  Memo->SetParent(this);
  Memo->SetBounds(8, 8, 568, 328);
  Memo->SetColor(clCream);
  Memo->SetLines(HelpLines);
  Memo->SetReadOnly(true);
  SetActiveControl(Memo);
}
