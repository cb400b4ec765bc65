/*
 * Turns menu and toolbar commands into tool changes in the plot factory or the SelectToolSwitcher,
 * and gives derived plot views their printing, focus, menu and file dialog support. The tool state
 * lives outside the view: the update handlers ask the factory for the active tool, and the last
 * zoom direction is one variable shared by the views. For printing, OnPrint scales the device
 * context to the page and hands the resulting device rectangle to the virtual Print. The info tip
 * is made on first use, fed from PreTranslateMessage and deleted with the view.
 */
#include "plot/window/BasePlotView.h"

#include "guicomponents/InfoTipWnd.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/SystemServices.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/SelectToolSwitcher.h"
#include "utilities/strings/LanguageString.h"

IMPLEMENT_DYNCREATE(BasePlotView, CView)

bool BasePlotView::sbHideDialog = false;

namespace {

// One value for the program, not one per view: the direction chosen in one plot window is also
// what the plain zoom command uses in another.
BasePlotView::LatestZoomType gZoomType = BasePlotView::ZoomXY;

// An unknown type gives an empty string rather than null, so callers can test the first character
// without a null check.
const char* ZoomToolName(int type) {
  switch (type) {
    case 0: return "ZoomXYTool";
    case 1: return "ZoomXTool";
    case 2: return "ZoomYTool";
    default: return "";
  }
}

constexpr UINT kPrintCommand = 57607;
constexpr UINT kPrintDirect = 57608;
constexpr UINT kPrintPreview = 57609;
constexpr UINT kSaveAs = 57604;

}  // namespace

// For kPrintCommand and kSaveAs this map has update entries only: it enables the items but does
// not carry out the commands.
BEGIN_MESSAGE_MAP(BasePlotView, CView)
ON_COMMAND(12653, &BasePlotView::OnPlotviewPointer)
ON_COMMAND(12666, &BasePlotView::OnPlotviewZoomin)
ON_COMMAND(12661, &BasePlotView::OnPlotviewScaleXY)
ON_COMMAND(12660, &BasePlotView::OnPlotviewScaleX)
ON_COMMAND(12662, &BasePlotView::OnPlotviewScaleY)
ON_COMMAND(12663, &BasePlotView::OnPlotviewScreenreader)
ON_COMMAND(12659, &BasePlotView::OnPlotviewRotation)
ON_COMMAND(12665, &BasePlotView::OnPlotviewText)
ON_COMMAND(12649, &BasePlotView::OnPlotviewAlarmZone)
ON_COMMAND(12695, &BasePlotView::OnMarkmodeFreemark)
ON_COMMAND(12696, &BasePlotView::OnMarkmodeBlockmark)
ON_COMMAND(12697, &BasePlotView::OnMarkmodeXmark)
ON_COMMAND(12698, &BasePlotView::OnMarkmodeYmark)
ON_COMMAND(12699, &BasePlotView::OnMarkmodeNomark)
ON_COMMAND(12708, &BasePlotView::OnMaximiseCommand)
ON_COMMAND(kPrintDirect, &BasePlotView::OnFilePrintCommand)
ON_COMMAND(kPrintPreview, &BasePlotView::OnFilePrintPreviewCommand)
ON_UPDATE_COMMAND_UI(12649, &BasePlotView::OnUpdateActiveTool)
ON_UPDATE_COMMAND_UI(12653, &BasePlotView::OnUpdateActiveTool)
ON_UPDATE_COMMAND_UI(12663, &BasePlotView::OnUpdateActiveTool)
ON_UPDATE_COMMAND_UI(12665, &BasePlotView::OnUpdateActiveTool)
ON_UPDATE_COMMAND_UI(12666, &BasePlotView::OnUpdateActiveTool)
ON_UPDATE_COMMAND_UI(12661, &BasePlotView::OnUpdatePlotviewScaleXY)
ON_UPDATE_COMMAND_UI(12660, &BasePlotView::OnUpdatePlotviewScaleX)
ON_UPDATE_COMMAND_UI(12662, &BasePlotView::OnUpdatePlotviewScaleY)
ON_UPDATE_COMMAND_UI(kPrintCommand, &BasePlotView::OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(kPrintPreview, &BasePlotView::OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(kSaveAs, &BasePlotView::OnUpdateEnabled)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BasePlotView::BasePlotView() : m_warningIcon(nullptr) {}

// The tip's window is destroyed before its object is deleted; the handle test skips a tip that has
// no window any more.
BasePlotView::~BasePlotView() {
  if (m_tip) {
    if (m_tip->GetSafeHwnd()) m_tip->DestroyWindow();
    delete m_tip;
  }
}

BasePlotView::LatestZoomType BasePlotView::GetActiveZoomTool() { return gZoomType; }

// The type is remembered even when it names no tool; IsZoomToolActive then returns false until a
// known direction is set.
void BasePlotView::SetActiveZoomTool(LatestZoomType type) {
  const char* name = ZoomToolName(type);
  if (*name) GetPlotFactory()->ActivateTool(name);
  gZoomType = type;
}

bool BasePlotView::IsZoomToolActive() {
  const char* name = ZoomToolName(gZoomType);
  return *name && GetPlotFactory()->GetActiveToolName() == name;
}

void BasePlotView::OnPlotviewPointer() { SelectToolSwitcher::Instance()->ActivateDefaultTool(); }
// Brings back the zoom direction used last, so it can be X only or Y only and not just XY.
void BasePlotView::OnPlotviewZoomin() {
  if (gZoomType != 3) SetActiveZoomTool(gZoomType);
}
void BasePlotView::OnPlotviewScaleXY() { SetActiveZoomTool(ZoomXY); }
void BasePlotView::OnPlotviewScaleX() { SetActiveZoomTool(ZoomX); }
void BasePlotView::OnPlotviewScaleY() { SetActiveZoomTool(ZoomY); }
void BasePlotView::OnPlotviewScreenreader() { GetPlotFactory()->ActivateTool("ScreenReader"); }
void BasePlotView::OnPlotviewRotation() { GetPlotFactory()->ActivateTool("RotateTool"); }
void BasePlotView::OnPlotviewText() { GetPlotFactory()->ActivateTool("TextTool"); }
void BasePlotView::OnPlotviewAlarmZone() { GetPlotFactory()->ActivateTool("AlarmZoneTool"); }
void BasePlotView::OnMarkmodeFreemark() { SelectToolSwitcher::Instance()->ActivateFreemark(); }
void BasePlotView::OnMarkmodeBlockmark() { SelectToolSwitcher::Instance()->ActivateBlockMark(); }
void BasePlotView::OnMarkmodeXmark() { SelectToolSwitcher::Instance()->ActivateXMark(); }
void BasePlotView::OnMarkmodeYmark() { SelectToolSwitcher::Instance()->ActivateYMark(); }
void BasePlotView::OnMarkmodeNomark() { SelectToolSwitcher::Instance()->ActivateNomark(); }

// Shared by several commands: the factory decides from the command ID whether that command's tool
// is the active one. The three scale commands compare tool names instead.
void BasePlotView::OnUpdateActiveTool(CCmdUI* cmdUI) {
  cmdUI->SetCheck(GetPlotFactory()->IsActiveCommand(cmdUI->m_nID) ? 1 : 0);
}
void BasePlotView::OnUpdatePlotviewScaleXY(CCmdUI* cmdUI) {
  cmdUI->SetCheck(GetPlotFactory()->GetActiveToolName() == "ZoomXYTool" ? 1 : 0);
}
void BasePlotView::OnUpdatePlotviewScaleX(CCmdUI* cmdUI) {
  cmdUI->SetCheck(GetPlotFactory()->GetActiveToolName() == "ZoomXTool" ? 1 : 0);
}
void BasePlotView::OnUpdatePlotviewScaleY(CCmdUI* cmdUI) {
  cmdUI->SetCheck(GetPlotFactory()->GetActiveToolName() == "ZoomYTool" ? 1 : 0);
}
void BasePlotView::OnUpdateEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

// The base draws nothing. OnPrint has already set the mapping of the device context, but the
// rectangle passed here is in device units.
void BasePlotView::Print(HDC, const CRect&) {}

CMenu* BasePlotView::LoadMenuA() {
  auto* menu = new CMenu;
  if (!menu->LoadMenu(12201)) {
    delete menu;
    return nullptr;
  }
  return menu;
}

void BasePlotView::ShowContextMenu(CWnd*, const CPoint& point) {
  const CPoint at = ui::ContextMenuPoint(*this, point);
  CMenu* menu = LoadMenuA();
  if (!menu) return;
  CWnd* target = this;
  // Climbs from the view through its child windows to the top-level window. If that is a frame it
  // receives the menu's commands; otherwise, as inside a dialog, the view receives them itself.
  CWnd* top = this;
  while (top && (top->GetStyle() & WS_CHILD) && top->GetParent()) top = top->GetParent();
  if (dynamic_cast<CFrameWnd*>(top)) target = top;
  if (CMenu* popup = menu->GetSubMenu(0)) popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, target);
  delete menu;
}

// The tip sees each message before the base class does, because the base may consume it and the
// tip would then miss mouse moves.
BOOL BasePlotView::PreTranslateMessage(void* msg) {
  if (m_tip && m_tip->GetSafeHwnd()) m_tip->RelayEvent(static_cast<const MSG*>(msg));
  return CView::PreTranslateMessage(msg);
}

void BasePlotView::OnKillFocus(CWnd* newWnd) {
  CView::OnKillFocus(newWnd);
  if (m_tip) m_tip->Pop();
}

// Later calls return the same object. It stays owned by the view, so callers must not delete it.
InfoTipWnd* BasePlotView::GetInfoTipWnd() {
  if (!m_tip) {
    m_tip = new InfoTipWnd;
    m_tip->Create(this, true, false);
  }
  return m_tip;
}

// The walk stops at the first dialog: a view embedded in a dialog gets null, even if a frame lies
// further up, and so never activates that outer frame.
CFrameWnd* BasePlotView::GetFrameParent() const {
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
    if (dynamic_cast<CDialog*>(parent)) return nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  }
  return nullptr;
}

void BasePlotView::ActivateView() {
  CFrameWnd* frame = GetFrameParent();
  if (!frame) return;
  CWnd* focus = CWnd::GetFocus();
  // If the frame already counts this view as active but the focus is neither on it nor on one of
  // its children, only the focus has to move. In the other cases the frame is told to make the
  // view active.
  if (frame->GetActiveView() == this && focus != this && !(focus && IsChild(focus)))
    SetFocus();
  else
    frame->SetActiveView(this, TRUE);
}

void BasePlotView::ActivateParent() {
  CFrameWnd* frame = GetFrameParent();
  if (!frame) return;
  // Position and size are left alone, so the call only raises the frame in the window order.
  frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | 0x0001 /* SWP_NOSIZE */);
  frame->SetActiveView(this, TRUE);
}

CString BasePlotView::ShowFileSaveAsDialog() {
  CFrameWnd* frame = GetFrameParent();
  CString title;
  if (frame) frame->GetWindowText(title);
  CString proposed = title;
  // Slashes and colons cannot stand in a file name. Only the proposed name is changed; the
  // untouched title is still needed for the caption below.
  proposed.Replace('/', ' ');
  proposed.Replace(':', ' ');
  CFileDialog dialog(FALSE, "emf", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LanguageString::Get(12223), this);
  CString caption = LanguageString::Get(12225);
  caption.Replace("%s", frame ? title.GetString() : LanguageString::Get(12224));
  // The dialog structure keeps a bare pointer, so caption must stay alive and unchanged until
  // DoModal returns.
  dialog.m_ofn.lpstrTitle = caption;
  if (dialog.DoModal() == IDOK) return dialog.GetPathName();
  // DoModal ends without IDOK both on cancel and on failure; the extended error is zero for a
  // plain cancel, so only a real failure shows a message. Both return an empty path.
  if (const DWORD code = CommDlgExtendedError()) {
    CString text;
    text.Format("Common dialog failed with error: %lu\n", static_cast<unsigned long>(code));
    ::OvMessageBox(this, text, nullptr, MB_OK);
  }
  return CString();
}

BOOL BasePlotView::OnPreparePrinting(CPrintInfo* info) {
  const BOOL result = DoPreparePrinting(info);
  // Set after DoPreparePrinting so that its setup cannot replace it: the preview opens with one
  // page.
  info->m_nNumPreviewPages = 1;
  return result;
}

void BasePlotView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CView::OnPrepareDC(dc, info);
  dc->SetMapMode(MM_LOMETRIC);
}

// For example, a 400x300 client on a 2000x3000 page is limited by the width: height = 300 * 2000 /
// 400 = 1500 and top = (3000 - 1500) / 2 = 750, giving (0, 750, 2000, 2250). A 300x400 client on a
// 3000x2000 page is limited by the height and gives (750, 0, 2250, 2000). An empty client returns
// an empty rectangle before any division.
CRect BasePlotView::FittedPageRect(int w, int h, int horzRes, int vertRes) {
  if (w <= 0 || h <= 0) return CRect();
  // Compares the two aspect ratios by cross-multiplying, which avoids rounding; the 64-bit
  // products cannot overflow at high printer resolutions.
  if (static_cast<long long>(vertRes) * w < static_cast<long long>(horzRes) * h) {
    const int width = static_cast<int>(static_cast<long long>(w) * vertRes / h);
    const int left = (horzRes - width) / 2;
    return CRect(left, 0, left + width, vertRes);
  }
  const int height = static_cast<int>(static_cast<long long>(h) * horzRes / w);
  const int top = (vertRes - height) / 2;
  return CRect(0, top, horzRes, top + height);
}

void BasePlotView::OnPrint(CDC* dc, CPrintInfo*) {
  CRect client;
  GetClientRect(&client);
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  const CRect fitted = FittedPageRect(client.Width(), client.Height(), horz, vert);
  // The extents set below take effect only in a scalable mapping mode, so this must come first; it
  // replaces the metric mode from OnPrepareDC.
  dc->SetMapMode(MM_ANISOTROPIC);
  // Must stay the same test as in FittedPageRect, or scale and origin would disagree. Each branch
  // uses one pair of numbers for both axes, which keeps the aspect ratio: a 300x400 client on a
  // 3000x2000 page is scaled by 2000 / 400 = 5 both ways.
  if (static_cast<long long>(vert) * client.Width() < static_cast<long long>(horz) * client.Height()) {
    dc->SetWindowExt(client.Height(), client.Height());
    dc->SetViewportExt(vert, vert);
  } else {
    dc->SetWindowExt(client.Width(), client.Width());
    dc->SetViewportExt(horz, horz);
  }
  dc->SetViewportOrg(fitted.left, fitted.top);
  CRect device = client;
  // Converted last, once extents and origin are set, since the result depends on both.
  dc->LPtoDP(&device);
  Print(dc->GetSafeHdc(), device);
}
