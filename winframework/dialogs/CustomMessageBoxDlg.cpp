/*
 * Builds the layout of a message box at run time from its text, style and options. The low four
 * bits of the style choose the buttons and the next four the icon. DoModal may answer at once;
 * otherwise OnInitDialog measures text and buttons, sizes the window, places the children and
 * lastly anchors them for resizing. It reads the members once, so texts, caption and check box
 * have to be set before DoModal.
 */
#include "winframework/dialogs/CustomMessageBoxDlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CWinApp.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/resources/FrameworkResources.h"

// OK and Cancel need no entry: the dialog base class routes them to OnOK and to the virtual
// OnCancel.
BEGIN_MESSAGE_MAP(CustomMessageBoxDlg, OvDialog)
  ON_BN_CLICKED(IDYES, &CustomMessageBoxDlg::OnYes)
  ON_BN_CLICKED(IDNO, &CustomMessageBoxDlg::OnNo)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CustomMessageBoxDlg::CustomMessageBoxDlg(unsigned int type, unsigned int helpTopicId, CWnd* parent)
    : OvDialog(OvFrameworkIds::kCustomMessageBox, OvSafeOwner(parent), helpTopicId),
      m_caption(OvSystemInfo::GetApplicationName()),
      m_checkBoxText(LanguageString::Get(OvFrameworkIds::kDontShowAgain)),
      m_style(type),
      m_helpTopic(helpTopicId) {}

void CustomMessageBoxDlg::SetButtonText(int id, const char* text) {
  // An id given twice is stored twice; OnInitDialog applies the entries in order, so the last text
  // stands.
  if (text != nullptr) m_buttonTexts.emplace_back(id, CString(text));
}

unsigned int CustomMessageBoxDlg::GetIconKind() const {
  // A style of 0x24 gives 0x20 here and button type 4. A style of 0x04 has no icon bits and ends
  // up as 0x30.
  const unsigned int icon = m_style & 0xF0;
  return icon == 0x10 || icon == 0x20 || icon == 0x40 ? icon : 0x30u;
}

INT_PTR CustomMessageBoxDlg::DoModal() {
  OvApp* app = OvGetApp();
  // Only button type 0 can be answered unseen, since the other types ask for a choice. The check
  // state stays as the caller set it.
  if (app != nullptr && app->MuteInfoMessages() && ButtonType() == 0) return IDOK;
  return OvDialog::DoModal();
}

void CustomMessageBoxDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kMessageId, m_message);
  DDX_Check(dx, kCheckBoxId, m_checkState);
}

BOOL CustomMessageBoxDlg::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetWindowText(m_caption);
  CWnd* message = GetDlgItem(kMessageId);
  CFont* font = message ? message->GetFont() : nullptr;
  // The texts go in before the button row is measured further down, so that the row is laid out
  // with the widened buttons.
  for (const auto& [id, text] : m_buttonTexts) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    const CRect textRect = LimitLineLength::GetBoundsRect(text, font);
    CRect r;
    button->GetWindowRect(&r);
    ScreenToClient(&r);
    // Buttons only grow: with a button 80 wide and a text of 100, the new width is 100 plus
    // FromDlgX(8), while a shorter text leaves the button as it is.
    if (r.Width() < textRect.Width()) {
      r.right = r.left + textRect.Width() + FromDlgX(8);
      button->MoveWindow(&r);
    }
    button->SetWindowText(text);
  }
  CWnd* checkBox = GetDlgItem(kCheckBoxId);
  if (checkBox) checkBox->ShowWindow(m_showCheckBox ? SW_SHOW : SW_HIDE);
  if (m_icon.SubclassDlgItem(kIconId, this)) m_icon.SetKind(GetIconKind());
  m_gap = FromDlgX(4);
  m_marginX = FromDlgX(6);
  m_marginY = FromDlgY(6);
  if (checkBox) checkBox->SetWindowText(m_checkBoxText);

  // The line breaks are written into the buffer passed in, so a copy is used and m_message stays
  // unbroken.
  std::string broken(static_cast<const char*>(m_message));
  LimitLineLength::ByCharacters(broken.data(), 140);
  const CRect textRect = LimitLineLength::GetBoundsRect(broken.c_str(), font);
  const int tw = textRect.Width(), th = textRect.Height();
  // Window rectangles are in screen coordinates, but MoveWindow on a child expects the parent's
  // client coordinates. A control that does not exist yields an empty rectangle and so counts as
  // zero in the sums.
  auto clientRectOf = [&](UINT id) {
    CRect r;
    if (CWnd* w = GetDlgItem(id)) {
      w->GetWindowRect(&r);
      ScreenToClient(&r);
    }
    return r;
  };
  const int bh = clientRectOf(IDOK).Height();
  const CRect iconRect = clientRectOf(kIconId);
  const int iw = iconRect.Width(), ih = iconRect.Height();

  std::vector<UINT> chain;
  switch (ButtonType()) {
    case 0: chain = {IDOK}; break;
    case 1: chain = {IDOK, IDCANCEL}; break;
    case 3: chain = {IDYES, IDNO, IDCANCEL}; break;
    case 4: chain = {IDYES, IDNO}; break;
    default: break;
  }
  if (m_helpTopic != 0) chain.push_back(IDHELP);
  int buttonsWidth = 0;
  for (UINT id : chain) buttonsWidth += clientRectOf(id).Width();
  // Three buttons of 80 with a gap of 6 make 240 + 12 = 252. The test for an empty chain matters
  // because size() - 1 is unsigned and would wrap around.
  if (!chain.empty()) buttonsWidth += m_gap * static_cast<int>(chain.size() - 1);

  if (message) {
    const CRect r = clientRectOf(kMessageId);
    message->MoveWindow(r.left, r.top, tw, th);
  }
  // The wider of two rows wins: text 300, icon 32, FromDlgX(10) = 20 and margins of 12 give 376,
  // against 252 + 24 = 276 for the buttons.
  int clientWidth = std::max(tw + iw + FromDlgX(10) + 2 * m_marginX, buttonsWidth + 2 * m_marginX);
  int clientHeight = std::max(th, ih) + 2 * m_marginY + (m_showCheckBox ? FromDlgY(6) : FromDlgY(8)) + bh;
  if (m_showCheckBox && checkBox) {
    const CRect r = clientRectOf(kCheckBoxId);
    // The check box lines up with the text column, to the right of the icon, and below the taller
    // of icon and text.
    const int x = FromDlgX(10) + m_marginX + iw;
    const int y = std::max(ih, th + FromDlgY(4)) + 2 * m_marginY;
    checkBox->MoveWindow(x, y, r.Width(), r.Height());
    clientHeight += FromDlgY(4) + bh;
  }
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  // The layout is worked out in client size, but MoveWindow takes the outer size, so the caption
  // and borders are added: a 400 wide window with a 384 wide client area adds 16.
  const int frameX = window.Width() - client.Width(), frameY = window.Height() - client.Height();
  const CSize size(clientWidth + frameX, clientHeight + frameY);
  SetMinTrackSize(size);
  MoveWindow(window.left, window.top, size.cx, size.cy);
  CenterWindow(m_pParentWnd);

  // Starts left of centre because the anchor's width and one gap are added before the first
  // button. With a width of 392, buttons of 252 and a gap of 6 it starts at 70 - 12 = 58.
  int x = std::max(1, (size.cx - buttonsWidth) / 2 - 2 * m_gap);
  const int y = clientHeight - bh - m_marginY;
  if (CWnd* anchor = GetDlgItem(kAnchorId)) {
    const CRect r = clientRectOf(kAnchorId);
    anchor->MoveWindow(x, y, r.Width(), r.Height());
    x += r.Width();
  }
  for (UINT id : chain) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    const CRect r = clientRectOf(id);
    x += m_gap;
    button->MoveWindow(x, y, r.Width(), r.Height());
    button->ShowWindow(SW_SHOW);
    x += r.Width();
  }
  if (ButtonType() == 3 || ButtonType() == 4) SetDefID(IDYES);
  // A Yes/No question has no close box: only its two answers end it.
  if (ButtonType() == 4) ModifyStyle(WS_SYSMENU, 0);

  // An anchor records the control's position relative to the current window size, so these calls
  // must follow all the moves above.
  AddAnchor(kMessageId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kCheckBoxId, BOTTOM_LEFT);
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDYES),
                  static_cast<UINT>(IDNO), static_cast<UINT>(IDHELP)})
    AddAnchor(id, BOTTOM_CENTER);
  return TRUE;
}

void CustomMessageBoxDlg::OnCancel() {
  // A Yes/No box has no way out but its two answers.
  if (ButtonType() == 4) return;
  OvDialog::OnCancel();
}

bool CustomMessageBoxDlg::HandleCancelKey(UINT key) {
  constexpr UINT kCancelKey = 0x03;
  if (key != VK_ESCAPE && key != kCancelKey) return false;
  if (ButtonType() != 4) EndDialog(IDCANCEL);
  // Also true for a Yes/No box, where nothing was closed; otherwise the base class would go on to
  // treat Escape as Cancel.
  return true;
}

BOOL CustomMessageBoxDlg::PreTranslateMessage(void* msg) {
  const auto* message = static_cast<const MSG*>(msg);
  // Key messages go to the focused child, usually a button, so the dialog's own OnKeyDown would
  // not see them; here they are caught before dispatch.
  if (message != nullptr && message->message == WM_KEYDOWN && HandleCancelKey(static_cast<UINT>(message->wParam)))
    return TRUE;
  return OvDialog::PreTranslateMessage(msg);
}

void CustomMessageBoxDlg::OnKeyDown(UINT key, UINT, UINT) { HandleCancelKey(key); }

void CustomMessageBoxDlg::OnYes() {
  // The check box has to be read while its window exists. The base class does this for OK by
  // itself, but not for Yes and No.
  UpdateData(TRUE);
  EndDialog(IDYES);
}

void CustomMessageBoxDlg::OnNo() {
  UpdateData(TRUE);
  EndDialog(IDNO);
}
