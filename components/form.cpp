/*
 * Implements a form as a GTK toplevel window holding one GtkFixed, in which the child controls are
 * placed. Setters record their value and pass it to GTK, but the window manager functions need a
 * realised window and so are applied again from the "realize" signal. GTK signals come in through
 * static handlers that receive the form as their last argument. A modal showing runs a nested main
 * loop, which Hide ends through EndModal; closing a form other than the main one takes that same
 * path.
 */
#include "components/form.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "components/application.h"
#include "components/colors.h"
#include "components/icon.h"
#include "components/text_utf8.h"

struct TForm::Impl {
  GtkWidget* window = nullptr;
  GtkWidget* client = nullptr;  // GtkFixed: children at fixed positions
  // A reference owned by the form, null while no icon is loaded.
  GdkPixbuf* icon = nullptr;
  // Set only while ShowModal runs its loop; EndModal takes null to mean that the form is not
  // modal.
  GMainLoop* modal_loop = nullptr;
  int modal_result = mrNone;
};

namespace {

bool IsControlLetter(guint keyval) {
  return (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) ||
         (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z);
}

// The one-byte character that a key press types, as the key handler gets it; false for keys
// that type no character or none in ASCII.
bool TypedCharacter(const GdkEventKey* event, char* key) {
  switch (event->keyval) {
    case GDK_KEY_Escape:
      *key = 27;
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      *key = 13;
      return true;
    case GDK_KEY_BackSpace:
      *key = 8;
      return true;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
      *key = 9;
      return true;
    default:
      break;
  }
  // Must come before the Unicode lookup, which knows nothing of modifiers and would give the plain
  // letter. The low five bits give the control code for both cases: 'c' (0x63) and 'C' (0x43) both
  // become 3.
  if ((event->state & GDK_CONTROL_MASK) && IsControlLetter(event->keyval)) {
    *key = static_cast<char>(event->keyval & 0x1F);
    return true;
  }
  gunichar c = gdk_keyval_to_unicode(event->keyval);
  // Keys without a character give 0 and are turned away here too, along with everything outside
  // printable ASCII.
  if (c < 32 || c > 126) return false;
  *key = static_cast<char>(c);
  return true;
}

// Names each permitted function instead of using GDK_FUNC_ALL, with which the other bits would
// mean functions to remove. A bsSizeable form with only biSystemMenu gets move, resize and close.
// bsNone ignores the icons.
GdkWMFunction FunctionsFor(TFormBorderStyle style, TBorderIcons icons) {
  if (style == bsNone) return GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE);
  unsigned f = GDK_FUNC_MOVE;
  if (style == bsSizeable || style == bsSizeToolWin) f |= GDK_FUNC_RESIZE;
  if (icons & biSystemMenu) f |= GDK_FUNC_CLOSE;
  if (icons & biMinimize) f |= GDK_FUNC_MINIMIZE;
  if (icons & biMaximize) f |= GDK_FUNC_MAXIMIZE;
  return GdkWMFunction(f);
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner), impl_(new Impl) {
  impl_->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  impl_->client = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(impl_->window), impl_->client);
  gtk_widget_show(impl_->client);
  g_signal_connect(impl_->window, "delete-event", G_CALLBACK(OnDelete), this);
  // Runs before the window's own key handling, so the form can see a key ahead of the focused
  // control.
  g_signal_connect(impl_->window, "key-press-event", G_CALLBACK(OnKey), this);
  // Connected to run after the default handler, when the GdkWindow that ApplyWindowFunctions needs
  // exists.
  g_signal_connect_after(impl_->window, "realize", G_CALLBACK(OnRealize), this);
  // Runs after GtkFixed has worked out a size from its children, so that OnClientRequest
  // overwrites that result.
  g_signal_connect_after(impl_->client, "size-request", G_CALLBACK(OnClientRequest), this);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  Application->RemoveForm(this);
  EndModal(mrCancel);
  // The controls go first, while the window that holds their widgets still exists.
  while (!Components().empty()) delete Components().back();
  // Disconnected before the window is destroyed, so that no signal sent during destruction reaches
  // a form that is being taken down.
  g_signal_handlers_disconnect_by_data(impl_->window, this);
  g_signal_handlers_disconnect_by_data(impl_->client, this);
  gtk_widget_destroy(impl_->window);
  if (impl_->icon) g_object_unref(impl_->icon);
  delete impl_;
}

_GtkWidget* TForm::Handle() const {
  return impl_->window;
}

void TForm::PlaceChild(TControl* child) {
  GtkWidget* widget = child->Handle();
  GtkFixed* client = GTK_FIXED(impl_->client);
  // Handles both the first placing and later moves: a widget that already has a parent can't be
  // put into a container again, only moved.
  if (gtk_widget_get_parent(widget) == impl_->client)
    gtk_fixed_move(client, widget, child->Left(), child->Top());
  else
    gtk_fixed_put(client, widget, child->Left(), child->Top());
  gtk_widget_set_size_request(widget, child->Width(), child->Height());
  gtk_widget_show(widget);
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_window_set_title(GTK_WINDOW(impl_->window), DrawableCopy(caption).c_str());
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  border_style_ = style;
  GtkWindow* window = GTK_WINDOW(impl_->window);
  gtk_window_set_decorated(window, style != bsNone);
  // OnClientRequest reads this flag back to decide how much space the client area asks for.
  gtk_window_set_resizable(window, style == bsSizeable || style == bsSizeToolWin);
  ApplyWindowFunctions();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  border_icons_ = icons;
  ApplyWindowFunctions();
}

void TForm::ApplyWindowFunctions() {
  GdkWindow* window = gtk_widget_get_window(impl_->window);
  // Nothing is lost by returning: style and icons are already stored, and OnRealize calls this
  // again.
  if (!window) return;  // applied once the window is realised
  if (border_style_ == bsNone) gdk_window_set_decorations(window, GdkWMDecoration(0));
  gdk_window_set_functions(window, FunctionsFor(border_style_, border_icons_));
}

void TForm::OnRealize(_GtkWidget*, void* self) {
  static_cast<TForm*>(self)->ApplyWindowFunctions();
}

// The client size and the form size are the same number here, because BoundsChanged leaves the
// frame out of both.
void TForm::SetClientWidth(int v) {
  SetWidth(v);
}
void TForm::SetClientHeight(int v) {
  SetHeight(v);
}

// The window keeps the frame outside: its inner area is the form's width and height.
void TForm::BoundsChanged() {
  GtkWindow* window = GTK_WINDOW(impl_->window);
  // The default size counts for a window not yet shown, the resize for one already on screen. The
  // queued request then makes OnClientRequest report the new size, which a window of fixed size
  // follows.
  gtk_window_set_default_size(window, Width(), Height());
  gtk_window_resize(window, Width(), Height());
  gtk_widget_queue_resize(impl_->client);
}

// The client area asks for the form's size, not for what its children would like; a window
// that the user may resize may also be made smaller than that and then cuts the area off.
void TForm::OnClientRequest(_GtkWidget*, void* requisition, void* self) {
  auto* form = static_cast<TForm*>(self);
  auto* r = static_cast<GtkRequisition*>(requisition);
  bool resizable = gtk_window_get_resizable(GTK_WINDOW(form->impl_->window));
  // A 320 by 240 form asks for just that when its size is fixed. When resizable it asks for 1 by
  // 1, since the request is also the smallest size the user can shrink the window to.
  r->width = resizable ? 1 : form->Width();
  r->height = resizable ? 1 : form->Height();
}

void TForm::ColorChanged() {
  GdkColor c;
  // Null removes an earlier colour and gives the background back to the theme; it is used when
  // ToGdkColor returns false.
  gtk_widget_modify_bg(impl_->window, GTK_STATE_NORMAL, ToGdkColor(Color(), &c) ? &c : nullptr);
}

void TForm::SetPosition(TPosition position) {
  // Only stored: a visible window stays put until Show next makes it appear.
  position_ = position;
}

TRect TForm::DesktopCenter(int desktop_width, int desktop_height, int width, int height) {
  // A 320 by 240 window on a 1920 by 1080 desktop goes to (800, 420). One larger than the desktop
  // gets negative coordinates and sticks out evenly on both sides.
  return TRect{(desktop_width - width) / 2, (desktop_height - height) / 2, width, height};
}

void TForm::PlaceOnShowing() {
  GtkWindow* window = GTK_WINDOW(impl_->window);
  if (position_ == poDesktopCenter || position_ == poScreenCenter) {
    GdkScreen* screen = gtk_window_get_screen(window);
    int width = Width();
    int height = Height();
    gtk_window_get_size(window, &width, &height);  // as the user may have resized it
    TRect r =
        DesktopCenter(gdk_screen_get_width(screen), gdk_screen_get_height(screen), width, height);
    gtk_window_move(window, r.Left, r.Top);
  } else if (position_ == poDesigned) {
    gtk_window_move(window, Left(), Top());
  }
}

void TForm::SetIconData(const unsigned char* data, std::size_t size) {
  GdkPixbuf* icon = LoadIconData(data, size);
  if (impl_->icon) g_object_unref(impl_->icon);
  // The form keeps the reference that LoadIconData returned, while the window takes its own. Data
  // that can't be loaded gives null, which clears the window's icon.
  impl_->icon = icon;
  gtk_window_set_icon(GTK_WINDOW(impl_->window), icon);
}

bool TForm::Visible() const {
  return gtk_widget_get_visible(impl_->window);
}

void TForm::Show() {
  // Both flags must be read before gtk_widget_show changes them. A form that is already visible is
  // not moved, only brought to the front.
  bool placing = !Visible();
  // A window that has been shown before keeps its old place unless it is moved once mapped.
  bool shown_before = gtk_widget_get_realized(impl_->window);
  if (placing) PlaceOnShowing();
  gtk_widget_show(impl_->window);
  if (placing && shown_before) PlaceOnShowing();
  gtk_window_present(GTK_WINDOW(impl_->window));
  if (active_control_) gtk_widget_grab_focus(active_control_->FocusHandle());
}

void TForm::Hide() {
  gtk_widget_hide(impl_->window);
  // Hiding a modal form must also end its loop, or ShowModal would go on waiting for a window
  // nobody can see.
  EndModal(mrCancel);
}

void TForm::EndModal(int result) {
  if (!impl_->modal_loop) return;
  // Quitting only marks the loop to stop; ShowModal reads this result after the running handler
  // has returned. Without a loop the call has no effect.
  impl_->modal_result = result;
  g_main_loop_quit(impl_->modal_loop);
}

int TForm::ShowModal() {
  GtkWindow* window = GTK_WINDOW(impl_->window);
  TForm* main = Application->MainForm();
  // The main form is excluded because a window can't be transient for itself.
  if (main && main != this) gtk_window_set_transient_for(window, GTK_WINDOW(main->Handle()));
  gtk_window_set_modal(window, TRUE);  // grabs the input while shown
  Show();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Published before the loop runs, so that handlers called from inside it can reach it through
  // EndModal.
  impl_->modal_loop = loop;
  impl_->modal_result = mrNone;
  g_main_loop_run(loop);
  impl_->modal_loop = nullptr;
  g_main_loop_unref(loop);
  gtk_window_set_modal(window, FALSE);
  gtk_widget_hide(impl_->window);
  return impl_->modal_result;
}

// The main form's close ends the application; any other form is only hidden.
void TForm::Close() {
  if (Application->MainForm() == this) {
    gtk_widget_hide(impl_->window);
    Application->Terminate();
  } else {
    // Also ends a modal showing, so ShowModal returns mrCancel.
    Hide();
  }
}

int TForm::OnDelete(_GtkWidget*, void*, void* self) {
  auto* form = static_cast<TForm*>(self);
  Guarded([form] { form->Close(); });
  // TRUE stops GTK's default answer to the request, which would destroy the window; the form stays
  // usable and can be shown again.
  return TRUE;
}

int TForm::OnKey(_GtkWidget*, void* event, void* self) {
  auto* form = static_cast<TForm*>(self);
  char key = 0;
  if (!form->OnKeyPress || !TypedCharacter(static_cast<GdkEventKey*>(event), &key)) return FALSE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(form->impl_->window));
  // Without key preview the form hears keys only while no widget has the focus.
  if (!form->key_preview_ && focus) return FALSE;
  Guarded([form, &key] { form->OnKeyPress(form, key); });
  return FALSE;
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
