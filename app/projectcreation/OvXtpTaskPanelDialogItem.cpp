/*
 * Hosts a dialog form inside a task panel and paints it in the colour of its host item. Both
 * message handlers go through UpdateBackgroundBrush, so whichever runs first after a colour change
 * renews the brush for the other.
 */
#include "app/projectcreation/OvXtpTaskPanelDialogItem.h"

#include "platform/toolkit/TaskPanel.h"
#include "platform/window/CDC.h"

BEGIN_MESSAGE_MAP(OvXtpTaskPanelDialogItem, CXTPResizeDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

OvXtpTaskPanelDialogItem::OvXtpTaskPanelDialogItem() = default;

OvXtpTaskPanelDialogItem::OvXtpTaskPanelDialogItem(UINT templateId) : CXTPResizeDialog(templateId) {}

BOOL OvXtpTaskPanelDialogItem::CreateInPanel(CWnd* panel) {
  m_pParentWnd = panel;
  if (!CreateFromTemplate(panel, true)) return FALSE;
  // Sent by hand and handled before the call returns, so the form is initialised when the caller
  // gets TRUE.
  SendMessage(WM_INITDIALOG, 0, 0);
  return TRUE;
}

OvXtpTaskPanelDialogItem::~OvXtpTaskPanelDialogItem() { m_background.DeleteObject(); }

void OvXtpTaskPanelDialogItem::UpdateBackgroundBrush() {
  if (hostItem == nullptr) return;
  const COLORREF colour = hostItem->GetBackColor();
  // The handle is tested as well as the colour: m_brushColour starts at 0, which is also black, so
  // a black host would otherwise never get a brush.
  if (m_background.GetSafeHandle() != nullptr && colour == m_brushColour) return;
  m_background.DeleteObject();
  m_background.CreateSolidBrush(colour);
  m_brushColour = colour;
}

BOOL OvXtpTaskPanelDialogItem::OnEraseBkgnd(CDC* dc) {
  if (hostItem != nullptr && dc != nullptr) {
    UpdateBackgroundBrush();
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_brushColour);
  }
  return TRUE;
}

HBRUSH OvXtpTaskPanelDialogItem::OnCtlColor(CDC* dc, CWnd*, UINT kind) {
  if (kind != kCtlColorButton && kind != kCtlColorStatic) return nullptr;
  UpdateBackgroundBrush();
  if (dc != nullptr) dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(m_background);
}
