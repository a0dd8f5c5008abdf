#pragma once

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Helpers for tests that drive real GTK windows in this process. The test main initialises
// GTK and the application object before any test runs.

// Runs the main loop until pred() holds or the timeout passes; gives pred()'s last value.
bool RunUntil(const std::function<bool()>& pred,
              std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the main loop for a while, handling whatever comes.
void RunFor(std::chrono::milliseconds duration);

// The visible toplevel windows whose title is the given one.
std::vector<GtkWindow*> VisibleWindowsTitled(const std::string& title);

// Schedules an answer to a modal window that is about to be shown: once a visible toplevel
// with that title exists, answer(window) runs on the main loop. The answer runs once.
void AnswerWhenShown(const std::string& title, std::function<void(GtkWindow*)> answer);
// Drops the answers that were never given; runs after every test.
void ForgetPendingAnswers();

// All texts of the labels inside a widget, in widget order.
std::vector<std::string> LabelTexts(GtkWidget* widget);

// The whole text that a text view shows.
std::string TextViewText(GtkWidget* view);

// The first widget inside a widget (the widget itself included), in widget order, that match
// accepts; nullptr when none does.
GtkWidget* FindWidget(GtkWidget* widget, const std::function<bool(GtkWidget*)>& match);
GtkWidget* FindWidgetOfType(GtkWidget* widget, GType type);

// The first button inside a widget whose label (mnemonic marks removed) is the given text.
GtkWidget* FindButton(GtkWidget* widget, const std::string& label);

// Waits until a file dialog's path bar shows the folder the dialog is in. GTK 2's path bar
// builds its buttons one folder at a time in the background and loses the ones it has built
// (they are never freed) when a change of folder or the dialog's end cuts that short; a person
// never acts within those milliseconds, and a test acts as one does.
void SettleFileChooser(GtkWindow* chooser);

// Presses a button of a dialog (of a file dialog once it has settled); a missing one fails the
// test and cancels the dialog.
void PressButton(GtkWindow* dialog, const std::string& label);

// Sends a key press and release to a window as the X server would deliver them.
void SendKey(GtkWidget* window, guint keyval, GdkModifierType state = GdkModifierType(0));

// Asks the window manager to close a window, as its close button or shortcut would.
void RequestClose(GtkWindow* window);

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // ends in '/'
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
