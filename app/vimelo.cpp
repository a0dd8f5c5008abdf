// Vimelo: presents a greeting of picture, running text and music from the program's folder.
#include "app/unit1.h"
#include "app/unit2.h"
#include "components/application.h"
#include "runtime/halt.h"

int main() {
  Unit1Initialization();
  Application->Initialize();
  Application->CreateForm(FormVimelo);
  Application->CreateForm(FormHilfeLizenz);
  Application->Run();
  Halt(0);
}
