#pragma once
// A resizable dialog shown as one control item of a task-panel group, so
// that a whole form (combo boxes, edits, buttons) sits inside the panel. It
// paints its background in the back colour of the item that hosts it and
// lets its static texts and buttons show that colour through, so the form
// blends with the panel in every theme. It names no dialog resource of its
// own: the derived form does when it creates the window.
#include "platform/toolkit/ResizeDialog.h"
#include "platform/window/GdiObjects.h"

class CDC;
class CXTPTaskPanelGroupItem;

// Kinds of control-colour requests.
constexpr UINT kCtlColorButton = 3;  // CTLCOLOR_BTN
constexpr UINT kCtlColorStatic = 6;  // CTLCOLOR_STATIC

class OvXtpTaskPanelDialogItem : public CXTPResizeDialog {
public:
  OvXtpTaskPanelDialogItem();
  // The form of that dialog template, made by CreateInPanel.
  explicit OvXtpTaskPanelDialogItem(UINT templateId);
  ~OvXtpTaskPanelDialogItem() override;

  // Makes the form a child window of the task panel (hidden until the
  // panel places it as an item) and initialises it; false without its
  // template.
  BOOL CreateInPanel(CWnd* panel);

  // Set by the creator once it has added the window to a task-panel group
  // as a control item; borrowed.
  CXTPTaskPanelGroupItem* hostItem = nullptr;

  // Fills the client area with the host item's colour (nothing before the
  // host is known); the default erase never runs.
  BOOL OnEraseBkgnd(CDC* dc);
  // Buttons and static texts draw transparently on the background brush;
  // other controls get the default colours (a null brush).
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  COLORREF GetBrushColour() const { return m_brushColour; }

protected:
  DECLARE_MESSAGE_MAP()

private:
  // The brush follows the item's colour: a theme change of the panel shows
  // on the next paint, and an unchanged colour keeps the brush.
  void UpdateBackgroundBrush();

  CBrush m_background;
  COLORREF m_brushColour = 0;
};
