#pragma once

#include "components/form.h"

class TMemo;

// The help and licence window: a fixed text, closed through its frame.
class TFormHilfeLizenz : public TForm {
 public:
  explicit TFormHilfeLizenz(TComponent* owner);
  TMemo* Memo = nullptr;

 private:
  void LoadDescription();
};

extern TFormHilfeLizenz* FormHilfeLizenz;
