/*
 * Asks for a text, a text together with a choice from a list, or a choice alone; m_mode is 0, 1 or
 * 2 for these. The constructor fixes the mode and the template. OnInitDialog first has Layout fit
 * the controls to the message, then fills them, and in mode 2 puts a drop-down list in place of
 * the edit field. OnOK reads the controls back, checks number range and validator in that order,
 * and closes the dialog only when both accept the text.
 */
#include "winframework/dialogs/OvInputDialog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/validation/NordveFilterValidator.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

// The text read as a decimal integer: a character that is not a digit ends
// it; an empty text is 0. Too many digits saturate instead of overflowing.
long long LeadingNumber(const CString& text) {
  // "12a" gives 12, and "-" alone gives 0.
  const char* p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  long long value = 0;
  // The cap of 2^40 is applied after every digit, so value * 10 + 9 always fits into 64 bits. It
  // also lies beyond any int, so a number that was cut off still fails a range check as too large
  // or too small.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = std::min<long long>(value * 10 + (*p - '0'), 1LL << 40);
  return negative ? -value : value;
}

// The library's text of id with each "%d" replaced by the next number.
CString FormattedInputText(unsigned id, int first, int second = 0) {
  const std::string format = LanguageString::Get(id);
  std::string text;
  const int numbers[] = {first, second};
  std::size_t used = 0, from = 0;
  // The search goes on in the format, not in the text built so far, so inserted numbers are not
  // scanned again. "%d to %d" with 1 and 5 gives "1 to 5"; a third "%d" would stay as it is.
  for (std::size_t at = format.find("%d"); at != std::string::npos; at = format.find("%d", from)) {
    text += format.substr(from, at - from) + (used < 2 ? std::to_string(numbers[used++]) : std::string("%d"));
    from = at + 2;
  }
  return CString((text + format.substr(from)).c_str());
}

}  // namespace

// The template is chosen from the parameter because the base is constructed before any member. The
// mode is read from m_options, so m_options must be declared before m_mode in the class. A null
// and an empty list of options both give mode 0.
OvInputDialog::OvInputDialog(CWnd* parent, const char* title, const char* message, const char* label, CString& text,
                             int maxLength, NordveFilterValidator* validator, const std::vector<CString>* options)
    : OvDialog((options && !options->empty()) ? OvFrameworkIds::kInputDialogOptions : OvFrameworkIds::kInputDialog,
               OvSafeOwner(parent), 0xFFFFFFFFu),
      m_title(title ? title : ""),
      m_message(message ? message : ""),
      m_label(label ? label : ""),
      m_result(text),
      m_maxLength(maxLength),
      m_options(options ? *options : std::vector<CString>()),
      m_validator(validator),
      m_mode(m_options.empty() ? 0 : 1) {}

OvInputDialog::OvInputDialog(const char* title, const char* message, const char* label, CString& text, int maxLength,
                             NordveFilterValidator* validator, const std::vector<CString>* options)
    : OvInputDialog(nullptr, title, message, label, text, maxLength, validator, options) {}

// The list takes over the edit field's place in OnInitDialog, so the plain template is enough
// here. The length of -1 means no limit.
OvInputDialog::OvInputDialog(const char* title, const char* message, const char* label,
                             const std::vector<CString>& options, int selected, CWnd* parent)
    : OvDialog(OvFrameworkIds::kInputDialog, OvSafeOwner(parent), 0xFFFFFFFFu),
      m_title(title ? title : ""),
      m_message(message ? message : ""),
      m_label(label ? label : ""),
      m_result(m_ownResult),
      m_maxLength(-1),
      m_options(options),
      m_validator(nullptr),
      m_mode(2),
      m_selected(selected) {}

// INT_MIN and INT_MAX stand for no bound on that side. Call it before DoModal, since OnInitDialog
// gives the edit field its digits-only style.
void OvInputDialog::SetNumberOnly(int minimum, int maximum) {
  m_numbersOnly = true;
  m_minimum = minimum;
  m_maximum = maximum;
}

// Moves everything by the difference between the measured message and its control in the template.
// With a control of 200 x 16 and a text of 260 x 48, dx is 60 and dy is 32: the fields move down
// 32 and their right edge moves out 60, and the window grows by both.
void OvInputDialog::Layout() {
  auto rectOf = [&](UINT id) {
    CRect r;
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
      w->GetWindowRect(&r);
      ScreenToClient(&r);
    }
    return r;
  };
  auto place = [&](UINT id, const CRect& r) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->MoveWindow(&r);
  };
  CWnd* messageControl = GetDlgItem(kMessageId);
  CFont* font = GetFont();
  std::string wrapped(static_cast<const char*>(m_message));
  // The line breaks are written into the buffer itself, so this works on a copy and m_message
  // keeps its text.
  LimitLineLength::ByCharacters(wrapped.data(), 70);
  m_wrapped = wrapped.c_str();
  const CRect measured = LimitLineLength::GetBoundsRect(wrapped.c_str(), font);
  CRect messageClient;
  if (messageControl) messageControl->GetClientRect(&messageClient);
  // The width only grows, but dy may be negative, so a message shorter than its control pulls the
  // rest up and makes the window lower.
  const int dx = std::max(0, static_cast<int>(measured.Width() - messageClient.Width()));
  int dy = static_cast<int>(measured.Height() - messageClient.Height());
  const CRect messageRect = rectOf(kMessageId);
  if (m_message.IsEmpty()) {
    if (messageControl) messageControl->ShowWindow(SW_HIDE);
    // Without a message the gap of 4 dialog units below it goes as well.
    dy -= FromDlgY(4);
  } else {
    place(kMessageId, CRect(messageRect.left, messageRect.top, messageRect.right + dx, messageRect.bottom + dy));
  }
  std::vector<UINT> fields = {kEditId};
  if (m_mode == 1) fields.push_back(kOptionsId);
  // Without a label the fields take the message's left and right edges; with one they start 6
  // dialog units after the measured label text.
  if (m_label.IsEmpty()) {
    if (CWnd* label = GetDlgItem(kLabelId)) label->ShowWindow(SW_HIDE);
    for (UINT id : fields) {
      const CRect r = rectOf(id);
      place(id, CRect(messageRect.left, r.top + dy, messageRect.right + dx, r.bottom + dy));
    }
  } else {
    const CRect labelRect = rectOf(kLabelId);
    const int labelWidth = LimitLineLength::GetBoundsRect(m_label, font).Width();
    place(kLabelId, CRect(labelRect.left, labelRect.top + dy, labelRect.left + labelWidth, labelRect.bottom + dy));
    for (UINT id : fields) {
      const CRect r = rectOf(id);
      place(id, CRect(labelRect.left + labelWidth + FromDlgX(6), r.top + dy, r.right + dx, r.bottom + dy));
    }
  }
  if (m_mode == 1) {
    const CRect r = rectOf(kOptionsLabelId);
    place(kOptionsLabelId, CRect(r.left, r.top + dy, r.right, r.bottom + dy));
  }
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    const CRect r = rectOf(id);
    place(id, CRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy));
  }
  CRect window;
  GetWindowRect(&window);
  const CSize size(window.Width() + dx, window.Height() + dy);
  // The fitted size becomes the smallest one the user can drag to, so the controls cannot be
  // pushed into each other.
  SetMinTrackSize(size);
  MoveWindow(window.left, window.top, size.cx, size.cy);
}

BOOL OvInputDialog::OnInitDialog() {
  // Has to come before the anchors below, which hold each control relative to where it stands when
  // it is anchored. It also sets m_wrapped, shown further down.
  Layout();
  OvDialog::OnInitDialog();
  SetWindowText(m_title.IsEmpty() ? OvSystemInfo::GetApplicationName() : m_title);
  SetDlgItemText(kMessageId, m_wrapped);
  SetDlgItemText(kLabelId, m_label);
  CComboBox* list = nullptr;
  if (m_mode == 2) {
    CWnd* edit = GetDlgItem(kEditId);
    CRect r;
    if (edit) {
      edit->GetWindowRect(&r);
      ScreenToClient(&r);
      // The edit field goes first because the list takes over its id, under which the anchors and
      // OnOK then find it.
      edit->DestroyWindow();
    }
    // A drop-down list's height includes its opened part; without the extra 200 pixels there would
    // be hardly any room for the entries.
    r.bottom += 200;
    if (!m_choiceList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r, this, kEditId)) return TRUE;
    list = &m_choiceList;
  } else {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kEditId));
    if (edit) {
      edit->SetWindowText(m_result);
      if (m_maxLength > 0) edit->SetLimitText(static_cast<UINT>(m_maxLength));
      if (m_numbersOnly) edit->ModifyStyle(0, ES_NUMBER);
      edit->SetSel(0, -1);
      edit->SetFocus();
    }
    if (m_mode == 1) list = dynamic_cast<CComboBox*>(GetDlgItem(kOptionsId));
  }
  if (list != nullptr && !m_options.empty()) {
    for (const CString& option : m_options) list->AddString(option);
    list->SetCurSel(m_selected);
    // Comes after the edit field's SetFocus, so with options the list ends up with the focus.
    list->SetFocus();
  }
  AddAnchor(kMessageId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kLabelId, BOTTOM_LEFT);
  AddAnchor(kOptionsLabelId, BOTTOM_LEFT);
  AddAnchor(kEditId, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(kOptionsId, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  // FALSE keeps the focus set above; TRUE would let the system move it to the first control.
  return FALSE;
}

void OvInputDialog::OnOK() {
  const UINT listId = m_mode == 2 ? kEditId : kOptionsId;
  // Taken before the checks, so m_selected follows the list even when a rejected text keeps the
  // dialog open.
  if (!m_options.empty())
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(listId)))) m_selected = list->GetCurSel();
  CString text;
  auto* edit = m_mode == 2 ? nullptr : dynamic_cast<CEdit*>(GetDlgItem(kEditId));
  if (edit) edit->GetWindowText(text);
  // Selects the whole text, so that typing replaces the rejected entry.
  const auto refocus = [&] {
    if (edit == nullptr) return;
    edit->SetSel(0, -1);
    edit->SetFocus();
  };
  const bool hasMin = m_minimum != INT_MIN, hasMax = m_maximum != INT_MAX;
  // An empty text counts as 0, so it fails a minimum of 1. With bounds 1 and 10, "15" reads as 15
  // and brings up the message naming both; the other two messages serve a range open on one side.
  if (m_mode != 2 && m_numbersOnly && (hasMin || hasMax)) {
    const long long value = LeadingNumber(text);
    CString complaint;
    if (hasMin && hasMax && (value < m_minimum || value > m_maximum))
      complaint = FormattedInputText(OvFrameworkIds::kNumberBetween, m_minimum, m_maximum);
    else if (hasMax && value > m_maximum)
      complaint = FormattedInputText(OvFrameworkIds::kNumberLess, m_maximum);
    else if (hasMin && value < m_minimum)
      complaint = FormattedInputText(OvFrameworkIds::kNumberGreater, m_minimum);
    if (!complaint.IsEmpty()) {
      OvMessageBox(this, complaint, OvSystemInfo::GetApplicationName(), MB_OK);
      refocus();
      return;
    }
  }
  // The validator sees only texts that passed the range check, and shows its own message through
  // Error.
  if (m_mode != 2 && m_validator != nullptr && !m_validator->IsValid(text)) {
    m_validator->Error(this);
    refocus();
    return;
  }
  // Written only after all checks, so a cancelled or rejected entry leaves m_result as it was.
  // Mode 2 has no text; its answer is m_selected.
  if (m_mode != 2) m_result = text;
  EndDialog(IDOK);
}
