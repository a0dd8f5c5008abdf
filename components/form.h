#pragma once

#include <string>

#include "components/control.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

struct _GtkWidget;

// A toplevel window with a client area in which child controls sit at fixed positions.
// Created hidden; Show() or ShowModal() make it visible.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  void SetCaption(const std::string& caption);
  void SetBorderStyle(TFormBorderStyle style);
  void SetBorderIcons(TBorderIcons icons);
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  void SetPosition(TPosition position);
  // The icon as the form description stores it: a 4-byte little-endian length, then an ICO file.
  void SetIconData(const unsigned char* data, std::size_t size);
  void SetKeyPreview(bool on) { key_preview_ = on; }
  void SetActiveControl(TControl* control) { active_control_ = control; }

  const std::string& Caption() const { return caption_; }
  TFormBorderStyle BorderStyle() const { return border_style_; }
  TPosition Position() const { return position_; }
  bool KeyPreview() const { return key_preview_; }
  bool Visible() const;

  void Show();
  void Hide();
  // Shows the form modally and runs the event loop until it is closed; the form is then hidden.
  int ShowModal();
  // Closes the form as the window manager's close request does.
  void Close();

  TNotifyEvent OnCreate;
  TKeyPressEvent OnKeyPress;

  // Runs OnCreate; called by the application once the description is loaded.
  void DoCreate();

  _GtkWidget* Handle() const override;
  void PlaceChild(TControl* child) override;

  // Where poDesktopCenter puts a window of this size on a desktop of that size.
  static TRect DesktopCenter(int desktop_width, int desktop_height, int width, int height);

 protected:
  void BoundsChanged() override;
  void ColorChanged() override;

 private:
  static int OnDelete(_GtkWidget* widget, void* event, void* self);
  static int OnKey(_GtkWidget* widget, void* event, void* self);
  static void OnRealize(_GtkWidget* widget, void* self);
  static void OnClientRequest(_GtkWidget* widget, void* requisition, void* self);
  void ApplyWindowFunctions();
  void PlaceOnShowing();
  void EndModal(int result);
  struct Impl;
  Impl* impl_;
  std::string caption_;
  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  bool key_preview_ = false;
  TControl* active_control_ = nullptr;
};
