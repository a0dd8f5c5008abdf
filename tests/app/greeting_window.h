#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "app/unit2.h"
#include "components/status_bar.h"
#include "components/timer.h"
#include "tests/app/program_folder.h"

// What a modal box of the program showed before the test answered it.
struct BoxSeen {
  bool shown = false;
  std::string texts;  // all its labels, joined by '\n'
};

// Answers the next box of the program, titled like the program, by pressing a button.
void AnswerBox(const std::string& button, BoxSeen* seen);

// Answers the next file dialog as a user would: highlights the file and presses Open. With
// remove_before_confirming the file is gone by the time the dialog returns.
void ChooseInFileDialog(const std::string& path, bool remove_before_confirming = false);
void CancelFileDialog();
// Answers the next input box: types the text, then presses the button; `meanwhile` runs
// while the box is shown.
void AnswerInputBox(const std::string& text, const std::string& button,
                    std::function<void()> meanwhile = {});
// Once the help window shows, runs `meanwhile`, then closes the window through its frame.
void CloseHelpWindowWhenShown(std::function<void()> meanwhile);

// The key that types a character: Esc, Enter, Backspace and Tab by their keys, the rest by its
// code point.
guint KeyvalOf(char key);

// A greeting window created as start-up creates it, on the test's program folder.
class GreetingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The two form creations of start-up: the greeting window (its creation handler runs) and
  // the hidden help window.
  void CreateWindows();
  void ShowMainWindow();
  void WriteGoodGreeting(const std::string& text_file_bytes = "   abc\n");

  std::string PanelText() const { return FormVimelo->StatusBar->Panels()[0]->Text(); }
  bool TickerOn() const { return FormVimelo->Timer->Enabled(); }
};
