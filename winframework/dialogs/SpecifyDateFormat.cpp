/*
 * Runs the dialog that collects a date format, and the loop that reopens it until the format
 * validates. OnInitDialog fills the fields, enlarges the window if the example field is too low
 * for the built-in message, and records the window rectangle with and without the code list.
 * OnBnClickedDetails then switches between those two heights. OnBnClickedOk copies the edit into
 * m_format, from where GetUserFormatString fetches it, checks it and, if it is refused, offers it
 * again in a new dialog.
 */
#include "winframework/dialogs/SpecifyDateFormat.h"

#include <string>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

struct FormatCode {
  const char* code;
  const char* meaning;
};

// Help text for the user, read by FormatCodeList alone; validation goes through
// ValidateFormatString, so a new row here does not make a code acceptable. Case matters: MM is the
// month, mm the minutes.
constexpr FormatCode kFormatCodes[] = {
    {"yyyy", "year using four digits (ex. 2005)"},
    {"yy", "year using two digits (ex. 05)"},
    {"MMM", "month using three letters (ex. Aug)"},
    {"MM", "month using two digits (ex. 08)"},
    {"M", "month without leading 0 (ex. 8)"},
    {"ddd", "day of week using three letters (ex. Mon)"},
    {"dd", "day in month using two digits (ex. 05)"},
    {"d", "day in month without leading 0 (ex. 5)"},
    {"HH", "hour representing 24 hour day"},
    {"H", "hour representing 24 hour day, no leading 0"},
    {"hh", "hour representing 12 hour day"},
    {"h", "hour representing 12 hour day, no leading 0"},
    {"mm", "minutes using 2 digits"},
    {"ss", "seconds using 2 digits"},
    {"fff", "fractional seconds using 3 digits (milliseconds)"},
    {"tt", "AM or PM"},
};

constexpr const char* kCannotParse = "The date could not be parsed automatically. Specify the format to use.";

}  // namespace

BEGIN_MESSAGE_MAP(SpecifyDateFormat, OvDialog)
  ON_BN_CLICKED(IDOK, &SpecifyDateFormat::OnBnClickedOk)
  ON_BN_CLICKED(SpecifyDateFormat::kDetailsButtonId, &SpecifyDateFormat::OnBnClickedDetails)
  ON_UPDATE_COMMAND_UI(IDOK, &SpecifyDateFormat::OnUpdateOkButton)
END_MESSAGE_MAP()

SpecifyDateFormat::SpecifyDateFormat(const std::string& explanation, const std::string& example,
                                     const std::string& format, CWnd* parent)
    : OvDialog(OvFrameworkIds::kSpecifyDateFormat, parent ? parent : OvGetMainWnd(), 0xFFFFFFFFu),
      m_explanation(explanation.c_str()),
      m_example(example.c_str()),
      m_format(format.c_str()) {}

CString SpecifyDateFormat::FormatCodeList() {
  CString list;
  for (const FormatCode& entry : kFormatCodes) list += CString(entry.code) + " - " + entry.meaning + "\n";
  return list;
}

BOOL SpecifyDateFormat::OnInitDialog() {
  if (!m_explanation.IsEmpty()) SetDlgItemText(kExplanationId, m_explanation);
  SetDlgItemText(kExampleId, m_example);
  // The default goes into m_format itself, so GetDateFormat returns it even if the dialog is then
  // cancelled.
  if (m_format.IsEmpty())
    m_format = OvTimeUtl::GetUserLocaleDate(true) + " " + OvTimeUtl::GetUserLocaleTime();
  SetDlgItemText(kFormatId, m_format);
  if (m_example.IsEmpty()) SetDlgItemText(kDateLabelId, "");

  // Gives a control's rectangle in the dialog's client coordinates, which MoveWindow expects for a
  // child window, whereas GetWindowRect reports screen coordinates. A missing control yields an
  // empty rectangle.
  auto rectOf = [&](UINT id) {
    CRect r;
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
      w->GetWindowRect(&r);
      ScreenToClient(&r);
    }
    return r;
  };
  if (CWnd* example = GetDlgItem(kExampleId)) {
    CRect client;
    example->GetClientRect(&client);
    std::string sentence = kCannotParse;
    {
      CClientDC dc(example);
      // ByPixels measures with whatever font the DC holds, and a fresh DC does not hold the
      // control's font, so it is selected first and the old one put back before the DC goes.
      CFont* previous = example->GetFont() ? dc.SelectObject(example->GetFont()) : nullptr;
      LimitLineLength::ByPixels(sentence.data(), dc.GetSafeHdc(), static_cast<unsigned>(client.Width()));
      if (previous) dc.SelectObject(previous);
    }
    const CRect measured = LimitLineLength::GetBoundsRect(sentence.c_str(), example->GetFont());
    // The measured rectangle starts at 0, so its bottom is the text height. A text of 48 pixels in
    // a field of 32 gives d = 16: the window grows by 16 and the code list moves down by 16.
    const int d = measured.bottom - client.Height();
    if (d > 0) {
      const CRect r = rectOf(kExampleId);
      example->MoveWindow(r.left, r.top, r.Width(), measured.Height() + d);
      CRect window;
      GetWindowRect(&window);
      MoveWindow(window.left, window.top, window.Width(), window.Height() + d);
      const CRect details = rectOf(kDetailsId);
      if (CWnd* w = GetDlgItem(kDetailsId)) w->MoveWindow(details.left, details.top + d, details.Width(), details.Height());
    }
  }
  SetDlgItemText(kDetailsId, OvWithCrLf(FormatCodeList()));
  // Taken after any growth above, so both recorded heights include it.
  GetWindowRect(&m_withDetails);
  m_withoutDetails = m_withDetails;
  if (CWnd* details = GetDlgItem(kDetailsId)) {
    CRect r;
    details->GetWindowRect(&r);
    // Both rectangles are in screen coordinates, so the list's top can serve directly: a list
    // starting at 300 gives a short window ending at 298, just above it.
    m_withoutDetails.bottom = r.top - 2;
  }
  OvDialog::OnInitDialog();
  AddAnchor(kExampleId, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kFormatId, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kDetailsButtonId, TOP_RIGHT);
  AddAnchor(IDOK, TOP_RIGHT);
  AddAnchor(IDCANCEL, TOP_RIGHT);
  AddAnchor(kDetailsId, TOP_LEFT, BOTTOM_RIGHT);
  // The handler toggles, so marking the list as shown makes the call below hide it: the dialog
  // opens in its short form.
  m_detailsHidden = false;
  OnBnClickedDetails();
  return TRUE;
}

void SpecifyDateFormat::SetNoDate() {
  SetDlgItemText(kDateLabelId, "");
  SetDlgItemText(kExampleId, "");
}

// Tests for emptiness only. A malformed format can still be confirmed and is refused afterwards,
// in GetUserFormatString.
void SpecifyDateFormat::OnUpdateOkButton(CCmdUI* cmdUI) {
  CString text;
  GetDlgItemText(kFormatId, text);
  cmdUI->Enable(!text.IsEmpty());
}

void SpecifyDateFormat::OnBnClickedOk() {
  // The text must be fetched while the edit still exists, since callers read m_format after the
  // dialog has closed.
  GetDlgItemText(kFormatId, m_format);
  EndDialog(IDOK);
}

// Keeps the window's current position and width, so a width the user has dragged survives, but
// sets the height back to the recorded one. The minimum size changes before the move in both
// branches; when shrinking, the taller minimum would otherwise still apply during the move.
void SpecifyDateFormat::OnBnClickedDetails() {
  CRect window;
  GetWindowRect(&window);
  CWnd* details = GetDlgItem(kDetailsId);
  if (m_detailsHidden) {
    m_detailsHidden = false;
    SetDlgItemText(kDetailsButtonId, "Hide Details <<");
    SetMinTrackSize(CSize(m_withDetails.Width(), m_withDetails.Height()));
    MoveWindow(window.left, window.top, window.Width(), m_withDetails.Height());
    if (details) details->ShowWindow(SW_SHOW);
  } else {
    m_detailsHidden = true;
    SetDlgItemText(kDetailsButtonId, "Show Details >>");
    SetMinTrackSize(CSize(m_withoutDetails.Width(), m_withoutDetails.Height()));
    MoveWindow(window.left, window.top, window.Width(), m_withoutDetails.Height());
    if (details) details->ShowWindow(SW_HIDE);
  }
}

namespace OvTimeUtl {

bool GetUserFormatString(const std::string& first, const std::string& second, const std::string& initialFormat,
                         CString& out) {
  std::string format = initialFormat;
  // The flag is false in the first round only, so an unchanged initial format gets a second
  // showing. If "abc" is invalid and confirmed as it is, the dialog reopens with "abc"; confirming
  // it again returns false. Cancelling in the first round leaves out untouched.
  for (bool refused = false;; refused = true) {
    SpecifyDateFormat dialog(first, second, format);
    if (dialog.DoModal() != IDOK) return false;
    out = dialog.GetDateFormat();
    if (ValidateFormatString(std::string(out))) return true;
    // The refused format given back unchanged would be refused again (a
    // run that answers by default gives it back each time): that ends it.
    if (refused && std::string(out) == format) return false;
    format = std::string(out);
  }
}

}  // namespace OvTimeUtl
