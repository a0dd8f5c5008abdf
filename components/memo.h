#pragma once

#include <string>
#include <vector>

#include "components/control.h"

struct _GtkTextBuffer;

// A multi-line text in a bordered box that scrolls in each direction while the text needs it.
// Lines wider than the box wrap at word boundaries.
//
// The text view is made only when the memo is first realised or its view is asked for: a text
// view lays out its text and loads its font as soon as it sits in its scrolled window, which a
// memo on a window that waits hidden (the help window at start-up) need not pay for yet. Until
// then the text waits in a buffer of its own, and the settings in the memo.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  void SetLines(const std::vector<std::string>& lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  // The text that the memo shows now: its lines joined with line feeds.
  std::string Text() const;
  void SetReadOnly(bool on);
  bool ReadOnly() const { return read_only_; }

  _GtkWidget* Handle() const override;
  // The text view; made here when it does not exist yet.
  _GtkWidget* FocusHandle() const override;

 protected:
  void ColorChanged() override;

 private:
  static void OnRealize(_GtkWidget* widget, void* self);
  _GtkWidget* scroller_;
  _GtkTextBuffer* buffer_;
  mutable _GtkWidget* view_ = nullptr;
  std::vector<std::string> lines_;
  bool read_only_ = false;
};
