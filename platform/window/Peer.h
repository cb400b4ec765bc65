#pragma once
// The native side of a window. The window object's state model is the
// source of truth; a peer is told when that state changes and shows it. The
// headless backend's peers show nothing (NullPeer) or log what they were told
// (RecordingPeer); a toolkit backend maps the kinds onto its widgets.
#include "platform/window/WinDefs.h"

class CWnd;

namespace ui {

// The kinds of native widget a window stands for.
enum class WidgetKind {
  Window,  // a plain child or top-level window that paints itself
  Dialog,
  Frame,
  Static,
  Button,
  Edit,
  ComboBox,
  ListBox,
  ListCtrl,
  TreeCtrl,
  HeaderCtrl,
  ProgressCtrl,
  ScrollBar,
  StatusBar,
  TabCtrl,
  HtmlView,  // a browser control (platform/html/HtmlView.h)
  RichEdit,
  ToolTip,
  DateTimePicker,
  SpinButton,
  Splitter,
  ToolBar,
  MessageOnly,  // receives messages and is never shown: no backend makes a peer for it
};

const char* WidgetKindName(WidgetKind kind);

// What changed in a window's state model.
enum class Change {
  Created,
  Destroyed,
  Text,
  Rect,
  Style,
  Visible,
  Enabled,
  Focus,
  Capture,
  Items,      // rows, columns, strings of a list, tree or combo; the windows a container holds
  Selection,  // selection, check or focus marks of items
  Check,      // a button's check state
  Invalidate, // needs painting again
  Overlay,    // a client context drew on what the window shows (ui::GetShownPicture): show that, unpainted
  Icon,       // the window's icon (CWnd::SetIcon)
  Activate,   // made the active window, in front of the others (SetForegroundWindow)
};

const char* ChangeName(Change change);

class Peer {
public:
  virtual ~Peer();
  // The window's model changed; the peer reads what it needs from it.
  virtual void OnChange(CWnd& window, Change change) = 0;
  // The width in pixels of text (UTF-8) in the font the widget draws the
  // model's texts with, for a widget that draws them itself (a toolkit's
  // list rows); -1 where what is shown is the model's own drawing, whose
  // fonts the model measures.
  virtual int TextWidth(const char* text) const;
  // The height in pixels of one row as the widget draws the model's rows,
  // for a widget that draws them itself (a toolkit's list, whose rows are
  // as tall as its font makes them); -1 where the rows are the model's own
  // drawing, whose height the model sets.
  virtual int RowHeight() const;
  // True where the widget that shows the window's children places them
  // itself (a notebook whose pages are a frame's child frames): the
  // children's rectangles are the places the screen gives them, which the
  // backend puts into their models, and the window's own layout leaves
  // them where they are.
  virtual bool PlacesChildren() const;
};

}  // namespace ui
