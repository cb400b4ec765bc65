/*
 * Shows a message box whose text sits in a read-only edit control, so that long messages can be
 * scrolled. The constructor converts the text and derives the icon from the type; OnInitDialog
 * then arranges the template's buttons to suit the type. UpdateScrollBar works out the range and
 * whether a bar is needed, at the start and after resizing, and UpdateMoreHint uses that state to
 * show or hide the hint, at the start and on idle.
 */
#include "guicomponents/dialogs/ScrollMessageBox.h"

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {

// The type is laid out like that of the system's MessageBox: 0x34 splits into buttons 0x04 (Yes
// and No) and icon 0x30 (exclamation).
constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kYesNoCancel = 0x03;
constexpr unsigned kYesNo = 0x04;
constexpr unsigned kIconHand = 0x10;
constexpr unsigned kIconExclamation = 0x30;
constexpr unsigned kIconAsterisk = 0x40;

ScrollMessageBox::Icon IconOf(unsigned type) {
  const unsigned icon = type & kIconMask;
  const unsigned buttons = type & kButtonMask;
  // Without icon bits, the button sets known here get the exclamation icon. So 0x04 gives
  // Exclamation, while 0x24 has an unlisted icon value and gives NoIcon.
  if (icon == 0 && (buttons == 0 || buttons == kOkCancel || buttons == kYesNoCancel || buttons == kYesNo))
    return ScrollMessageBox::Exclamation;
  switch (icon) {
    case kIconHand: return ScrollMessageBox::Hand;
    case kIconExclamation: return ScrollMessageBox::Exclamation;
    case kIconAsterisk: return ScrollMessageBox::Asterisk;
    default: return ScrollMessageBox::NoIcon;
  }
}

}  // namespace

int OvScrollMessageBox(const char* text, unsigned type, const char* caption) {
  ScrollMessageBox box(text, type, OvSafeOwner(nullptr), caption);
  return static_cast<int>(box.DoModal());
}

int OvScrollMessageBox(unsigned textId, unsigned type, const char* caption) {
  CString text;
  text.LoadString(textId);
  return OvScrollMessageBox(text.GetString(), type, caption);
}

BEGIN_MESSAGE_MAP(ScrollMessageBox, CResizableDialog)
ON_COMMAND(IDYES, &ScrollMessageBox::OnYes)
ON_COMMAND(IDNO, &ScrollMessageBox::OnNo)
ON_WM_SIZE()
ON_MESSAGE(WM_KICKIDLE, &ScrollMessageBox::OnKickIdle)
END_MESSAGE_MAP()

ScrollMessageBox::ScrollMessageBox(const char* text, unsigned type, CWnd* parent, const char* caption)
    : CResizableDialog(GuiDialogIds::kScrollMessageBox, parent),
      m_text(OvWithCrLf(text)),
      m_type(type),
      m_caption(caption ? std::make_unique<CString>(caption) : nullptr),
      m_icon(IconOf(type)) {
  OvRegisterGuiDialogTemplates();
}

ScrollMessageBox::~ScrollMessageBox() = default;

void ScrollMessageBox::DoDataExchange(CDataExchange* dx) {
  CResizableDialog::DoDataExchange(dx);
  DDX_Control(dx, GuiDialogIds::kScrollIcon, m_iconStatic);
  DDX_Text(dx, GuiDialogIds::kScrollText, m_text);
}

BOOL ScrollMessageBox::OnInitDialog() {
  using namespace GuiDialogIds;
  // The base call runs the data exchange that attaches m_iconStatic and fills the edit control, so
  // it has to come before the code that uses them.
  CResizableDialog::OnInitDialog();
  // The caption is held by pointer to tell "none given" from an empty one: only the former falls
  // back to the application name.
  SetWindowText(m_caption ? *m_caption : CString(OvSystemInfo::GetApplicationName()));
  auto rectOf = [&](UINT id) {
    CRect r;
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
      w->GetWindowRect(&r);
      ScreenToClient(&r);
    }
    return r;
  };
  auto show = [&](UINT id, bool visible) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  auto moveTo = [&](UINT id, const CRect& r) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->MoveWindow(&r);
  };
  switch (m_type & kButtonMask) {
    case kOkCancel:
      // OK and Cancel take the places of the hidden Yes and No, which makes the pair centred. OK
      // remains the default button from the template.
      moveTo(IDOK, rectOf(IDYES));
      moveTo(IDCANCEL, rectOf(IDNO));
      show(IDOK, true);
      show(IDCANCEL, true);
      break;
    case kYesNo:
      show(IDOK, false);
      show(IDCANCEL, false);
      show(IDYES, true);
      show(IDNO, true);
      SetDefID(IDYES);
      break;
    case kYesNoCancel: {
      show(IDOK, false);
      const CRect marker = rectOf(kScrollMarker);
      const CRect yes = rectOf(IDYES);
      // Taken before the loop, because the loop moves Yes itself. In template units the shift is
      // 44 - 72 = -28, so Yes goes to 44, No from 127 to 99 and Cancel from 182 to 154.
      const int dx = marker.left - yes.left;
      for (UINT id : {static_cast<UINT>(IDYES), static_cast<UINT>(IDNO), static_cast<UINT>(IDCANCEL)}) {
        CRect r = rectOf(id);
        r.OffsetRect(dx, 0);
        moveTo(id, r);
        show(id, true);
      }
      SetDefID(IDYES);
      break;
    }
    default:
      break;
  }
  AddAnchor(kScrollText, TOP_LEFT, BOTTOM_RIGHT);
  // Anchored only after the moves above, so that the final positions are the ones kept on
  // resizing.
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDYES),
                  static_cast<UINT>(IDNO)})
    AddAnchor(id, BOTTOM_CENTER);
  AddAnchor(kScrollMore, BOTTOM_LEFT);
  m_iconStatic.ShowWindow(m_icon == NoIcon ? SW_HIDE : SW_SHOW);
  // The scroll bar comes first, since the hint depends on m_scrollBarShown and the range set here.
  UpdateScrollBar();
  UpdateMoreHint();
  return TRUE;
}

void ScrollMessageBox::UpdateScrollBar() {
  auto* edit = dynamic_cast<CEdit*>(GetDlgItem(GuiDialogIds::kScrollText));
  if (edit == nullptr) return;
  CRect client;
  edit->GetClientRect(&client);
  // "Xg" has both a tall letter and a descender, so its height stands for a full line. The lower
  // limit of 1 prevents a division by zero.
  const int lineHeight = std::max(1, static_cast<int>(LimitLineLength::GetBoundsRect("Xg", edit->GetFont()).Height()));
  const int visible = std::max(1, static_cast<int>(client.Height()) / lineHeight);
  const int lines = edit->GetLineCount();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  edit->GetScrollInfo(SB_VERT, &info);
  // Keeps the position within the range after a resize. With 20 lines of which 7 are visible, nMax
  // is 19, nPage is 7 and the last position is 13.
  const int position = std::clamp(info.nPos, 0, std::max(lines - visible, 0));
  info.nMin = 0;
  info.nMax = std::max(lines - 1, 0);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = position;
  edit->SetScrollInfo(SB_VERT, &info, FALSE);
  // The bar stays while there is something to scroll to, or the text is
  // already scrolled.
  m_scrollBarShown = lines > visible || position > 0;
  edit->ShowScrollBar(SB_VERT, m_scrollBarShown);
  edit->Invalidate();
}

bool ScrollMessageBox::IsMoreHintShown() const {
  CWnd* hint = GetDlgItem(GuiDialogIds::kScrollMore);
  // Reads the hint's own style bit, so the answer does not depend on whether the dialog itself is
  // visible.
  return hint != nullptr && (hint->GetStyle() & WS_VISIBLE) != 0;
}

void ScrollMessageBox::UpdateMoreHint() {
  CWnd* hint = GetDlgItem(GuiDialogIds::kScrollMore);
  auto* edit = GetDlgItem(GuiDialogIds::kScrollText);
  if (hint == nullptr || edit == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  edit->GetScrollInfo(SB_VERT, &info);
  // The last reachable position is nMax - nPage + 1: for 19 and 7 that is 13, so the hint still
  // shows at 12 and disappears at 13.
  const bool atEnd = info.nPos >= info.nMax - static_cast<int>(info.nPage) + 1;
  hint->ShowWindow(!m_scrollBarShown || atEnd ? SW_HIDE : SW_SHOW);
}

void ScrollMessageBox::OnSize(UINT type, int cx, int cy) {
  CResizableDialog::OnSize(type, cx, cy);
  // A size message can arrive before the controls exist. The base class has already run, so the
  // edit control is measured at its new size.
  if (GetDlgItem(GuiDialogIds::kScrollText) != nullptr) UpdateScrollBar();
}

LRESULT ScrollMessageBox::OnKickIdle(WPARAM wParam, LPARAM lParam) {
  // The message map has no entry for scrolling in the edit control, so the hint catches up with
  // the position when the dialog is idle.
  UpdateMoreHint();
  return OnKickIdleMessage(wParam, lParam);
}
