#pragma once

#include <string>

#include "components/object.h"

struct _GtkWidget;

// A dialog for opening one existing file. It shows only while Execute() runs; between runs it
// keeps FileName, so the next run opens where the last one ended.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  // Shows the dialog modally, handling events meanwhile, until the user leaves it. True when
  // the user confirmed a file: its full path is then in FileName, even when that file is gone
  // by the time the dialog returns. False on any other way out; a file that was highlighted
  // when the user cancelled is kept in FileName all the same.
  bool Execute();

  // "name|masks|name|masks...", masks separated by ';'; empty lists every file.
  std::string Filter;
  // The file type chosen when the dialog opens, counted from 1.
  int FilterIndex = 1;
  // Opens the dialog in this file's folder with the file selected, when it holds a path.
  std::string FileName;
  std::string Title = "Open existing file";

 protected:
  // Adds to the file chooser once it is built and before it is shown.
  virtual void Prepare(_GtkWidget* chooser);
};

// An open dialog that also shows a preview of the highlighted picture.
class TOpenPictureDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  void Prepare(_GtkWidget* chooser) override;
};
