#pragma once
// The peers of the wxWidgets backend: each window's model gets a native
// widget that shows it. Frames are wxFrames, MDI children pages of the
// frame's AUI notebook, dialogs wxDialogs, list controls virtual
// wxListCtrls that read their model; every other window is a widget drawn
// through CDC on the paint event's Cairo context, so it looks as it does
// headless. Native input becomes the model's messages. Private to the
// backend.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/Peer.h"
#include "platform/window/WinDefs.h"

class CString;
class CWnd;
class CXTPPropertyGridItem;
class CXTPTaskPanelGroup;
class CXTPTaskPanelGroupItem;
class wxAuiNotebook;
class wxCollapsiblePane;
class wxHyperlinkCtrl;
class wxPGProperty;

struct HICON__;
typedef HICON__* HICON;

namespace ui::wx {

// The toolkit's colour of a COLORREF, and back.
inline wxColour ToWx(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromWx(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }

// The toolkit's icon of an icon handle, transparent where the icon is;
// an empty icon for a bad handle.
wxIcon ToWxIcon(HICON icon);

class WxPeer : public Peer {
public:
  explicit WxPeer(HWND handle);
  ~WxPeer() override;
  void OnChange(CWnd& window, Change change) override;
  // The outermost widget, and the one children's widgets go into.
  wxWindow* Widget() const { return m_widget; }
  virtual wxWindow* ChildParent() const { return m_widget; }
  // The peer of a window made while this backend was installed.
  static WxPeer* Of(const CWnd* window);
  // What the native widget shows, in words (for the screen tests).
  virtual std::string Describe() const;
  // A widget another peer holds in a layout of its own (a task panel's
  // control item): the model's size reaches it as its smallest size, its
  // place is the holder's.
  void SetPlacedByHolder(bool placed) { m_placedByHolder = placed; }

protected:
  virtual void Create(CWnd& window) = 0;
  virtual void Apply(CWnd& window, Change change);
  virtual void DestroyWidget();
  // The widget goes later than its peer (the toolkit deletes it once the
  // loop is idle, and its destructor may still send events: a grid commits
  // its open editor): from now on w and what it holds handle no event, so
  // that nothing bound to this peer, or to the model, runs after it.
  void SilenceWidgets(wxWindow* w);
  // The widget the parent's peer offers for children (null: top level).
  static wxWindow* ParentWidgetOf(CWnd& window);
  // Sends native mouse, keyboard and focus input of w to the model.
  void RouteInput(wxWindow* w);
  void ApplyRect(CWnd& window);

  HWND m_handle;
  wxWeakRef<wxWindow> m_widget;
  // Set while the peer changes its widget, so the widget's own events do
  // not come back to the model.
  bool m_applying = false;
  // The widget that holds the mouse for the model's capture.
  wxWeakRef<wxWindow> m_capturedOn;
  bool m_placedByHolder = false;
};

std::unique_ptr<Peer> MakeWxPeer(CWnd& window, WidgetKind kind);
// The windows that have a peer of this backend now, in the order their
// peers were made (the test channel lists the top-level ones).
std::vector<HWND> PeeredWindows();

// Whether a change of the model changes the picture of a widget that shows
// the model's drawing (its text, style, items, selection, check, overlay).
bool ChangesModelPicture(Change change);

// A widget whose whole look is its model's drawing (through CDC), with the
// window's shown picture when a client context drew on it.
wxWindow* MakeCdcPaintedWindow(wxWindow* parent, HWND handle, const wxRect& rect);
wxRect ModelRectToWx(const CRect& r);
UINT WxMouseKeyFlags(const wxMouseEvent& e);
// Sends w's native mouse (buttons, moves, wheel, leaving) and key input to
// the model of handle as the system's message loop hands it on (capture,
// windows the mouse passes through, tool tips, PreTranslateMessage): for
// widgets that lie over their model's own (a GL canvas) as for the peers'.
void RouteInputToModel(wxWindow* w, HWND handle);
// The virtual key of a toolkit key code; 0 for keys the models take none of.
UINT WxKeyToVirtualKey(int code);

// A borderless popup at the model's screen rectangle whose picture is the
// model's drawing (tool tips, the toolkit's popup control).
class ModelPopupPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override;

protected:
  void Create(CWnd& window) override;
  void Apply(CWnd& window, Change change) override;
  void Place(CWnd& window);
  wxWeakRef<wxWindow> m_inner;
};

// Closing top with its close box or the window manager is the model's
// decision (WM_CLOSE); the widget goes when the model destroys the window.
void SendCloseToModel(wxTopLevelWindow* top, HWND handle);

// top, the window of model handle, is one of its own beside the program's
// main window (the help window): a modal dialog shown meanwhile leaves it
// usable, as a window the dialog's owner does not own stays usable.
void KeepUsableBesideModalDialogs(wxTopLevelWindow* top, HWND handle);
// After the windows behind the modal dialog were disabled: those kept
// usable whose models are still enabled take input again.
void EnableWindowsKeptUsable(const wxWindow* modal);

// Escape and Return in the dialog of model handle do what they do in the
// toolkit's own dialogs (Cancel; the focused or default push button).
void OfferDialogKeys(wxTopLevelWindow* top, HWND handle);

// The peers of the controls with native counterparts// The peers of the controls with native counterparts of their own (tool
// tips, rich edit, date and time pickers, tool bars); null for other kinds.
std::unique_ptr<Peer> MakeControlPeer(CWnd& window, WidgetKind kind);

// The peer of a combo box: the model's drawing at the closed height, its
// list in a popup.
std::unique_ptr<Peer> MakeComboPeer(CWnd& window);

// The peers of the ribbon and docking toolkit's docking panes, MDI tab
// client and status bar (wxAuiManager panes, the frame's AUI notebook,
// wxStatusBar); null for other windows.
std::unique_ptr<Peer> MakeDockingPeer(CWnd& window, WidgetKind kind);
// The MDI frame's notebook shows the tab client's groups: groups[i] the
// pages of group i in order, one above the other (horizontal) or side by
// side. Rearranges the notebook's tab controls only when they differ.
void ShowMdiTabGroups(wxAuiNotebook& book, const std::vector<std::vector<wxWindow*>>& groups, bool horizontal);
// The peers of the toolkit's command bars (the ribbon, tool bars); null
// for any other window.
std::unique_ptr<Peer> MakeCommandBarPeer(CWnd& window);

// The peers of the toolkit's property grid (wxPropertyGridManager), report
// control (wxDataViewListCtrl), task panel (wxCollapsiblePanes), syntax
// editor (wxStyledTextCtrl), popup control (wxPopupWindow) and task dialog
// (a wxDialog showing the model's drawing); null for any other window.
std::unique_ptr<Peer> MakeToolkitPeer(CWnd& window);
std::unique_ptr<Peer> MakeToolkitWindowPeer(CWnd& window);
// What those widgets hold, for the screen tests that act on them as a
// user would: the property of a grid item, a task group's pane, its
// remove sign's button and a link item's link (null when the widget has
// none), the lexer's style of
// each byte of a syntax editor's text.
// Whether Return or Escape that came to target is the in-place editor's
// of a property grid, before the dialog's keys: Return then ends the edit
// in the editor (the value kept); Escape has dropped the edit already.
bool ToolkitGridEditorHasKey(wxWindow* target, bool escape);
wxPGProperty* ToolkitGridPropertyOf(const CWnd& grid, const CXTPPropertyGridItem* item);
wxCollapsiblePane* ToolkitTaskPaneOf(const CWnd& panel, const CXTPTaskPanelGroup* group);
wxWindow* ToolkitTaskRemoveButtonOf(const CWnd& panel, const CXTPTaskPanelGroup* group);
wxHyperlinkCtrl* ToolkitTaskLinkOf(const CWnd& panel, const CXTPTaskPanelGroupItem* item);
std::vector<unsigned char> ToolkitSyntaxStylesOf(const CWnd& edit);
// A property grid as its widget shows it, for the test channel: a "grid"
// line (the screen rectangle of its rows' area, whether the focus is in
// the grid, the class of the widget that has the focus), a "row" line per
// row not folded away (its label, whether it is the selected one, its
// screen rectangle, where its value column starts on the screen, the value
// it shows) and an
// "editor" line per in-place editor control the widget has made (its
// class, whether it is shown, its screen rectangle, whether it has the
// focus); fields separated by tabs. Empty for a
// window that is not a property grid shown by this backend.
std::string ToolkitGridOnScreen(const CWnd& grid);

// A toolkit markup label's page drawn through CDC on background; a click on
// one of its hyperlinks calls onLinkClick with the point.
wxWindow* MakeMarkupLabelWindow(wxWindow* parent, const CString& markup, const wxColour& background,
                                std::function<void(CPoint)> onLinkClick);

// Popup menus (CMenu::TrackPopupMenu) as native menus.
void InstallPopupMenus();
void UninstallPopupMenus();

// The drag image of image lists as a shaped popup above every window.
void InstallDragImageView();
void UninstallDragImageView();

}  // namespace ui::wx
