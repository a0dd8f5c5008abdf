#pragma once

#include <exception>
#include <string>

#include "components/object.h"

class TForm;

// The one application object: owns the forms, runs the event loop and reports exceptions
// that leave an event handler in the error box.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Makes the toolkit ready; from now on HandleException shows the error box.
  void Initialize();
  bool Initialized() const { return initialized_; }

  // Creates a form owned by the application, lets it load its description, runs its
  // OnCreate inside the guard and makes the first form created the main form.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main form and handles events until Terminate().
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The error box: "%s\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill
  // the program." OK goes on; anything else, or a second exception while the box is shown,
  // halts with exit code 0.
  void HandleException(const std::exception& e);
  void HandleUnknownException();

  TForm* MainForm() const { return main_form_; }
  // Title, or when it is empty the executable's file name without folder and extension.
  std::string EffectiveTitle() const;
  std::string Title;

  // Destroys the forms that the application owns; part of the program exit.
  void DestroyForms();

 private:
  friend class TForm;
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  bool initialized_ = false;
  bool terminated_ = false;
  bool reporting_ = false;
  TForm* main_form_ = nullptr;
};

extern TApplication* Application;

// Runs a handler so that no exception leaves it: what is thrown goes to HandleException.
// Every callback that GTK calls goes through this.
template <class F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  } catch (...) {
    Application->HandleUnknownException();
  }
}

#include "components/form.h"

template <class T>
void TApplication::CreateForm(T*& reference) {
  reference = new T(this);
  AddForm(reference);
  T* form = reference;
  Guarded([form] { form->DoCreate(); });
}
