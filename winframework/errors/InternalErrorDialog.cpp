/*
 * Shows a one-page wizard about an internal error and carries out what the user chose there.
 * ShowInternalErrorDialog fills the page with the details, runs the sheet and reads the page's
 * m_restart afterwards. If the wizard was finished, it starts the executable again when wanted,
 * calls the crash hook and ends the process; otherwise it returns and the program goes on. The
 * page takes its texts from the resources and puts the application's name into them.
 */
#include "winframework/errors/InternalErrorDialog.h"

#include <spawn.h>
#include <unistd.h>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/resources/FrameworkResources.h"

extern char** environ;

namespace {

constexpr UINT kRestartBox = 13040;
constexpr UINT kMessageText = 13068;
constexpr UINT kReportLink = 13083;
constexpr UINT kDetailsButton = 13026;

OvCrashHook g_crashHook = nullptr;

// The application's name in place of each "%s" of a template text; the
// name is never read as a format.
CString WithAppName(const CString& text) {
  CString result;
  const CString name = OvSystemInfo::GetApplicationName();
  int from = 0;
  // The search goes on behind the placeholder just replaced, so a "%s" inside the name itself is
  // not replaced again. With the name "App", "Close %s now" gives "Close " + "App" at position 6,
  // then from is 8 and " now" is added after the loop.
  for (int at = text.Find("%s"); at >= 0; at = text.Find("%s", from)) {
    result += text.Mid(from, at - from) + name;
    from = at + 2;
  }
  return result + text.Mid(from);
}

}  // namespace

BEGIN_MESSAGE_MAP(HandleExceptionPage, CPropertyPage)
  ON_BN_CLICKED(kDetailsButton, &HandleExceptionPage::OnErrorDetails)
  ON_BN_CLICKED(kRestartBox, &HandleExceptionPage::OnRestartClicked)
END_MESSAGE_MAP()

HandleExceptionPage::HandleExceptionPage() : CPropertyPage(OvFrameworkIds::kHandleExceptionPage, 0xE000) {
  OvRegisterFrameworkTemplates();
  m_headerTitle = LanguageString::Get(OvFrameworkIds::kUnknownErrorTitle);
  m_headerSubtitle = WithAppName(CString(LanguageString::Get(OvFrameworkIds::kProblemSubtitle)) +
                                 LanguageString::Get(OvFrameworkIds::kSorrySubtitle));
}

const char* HandleExceptionPage::SupportAddress() { return "https://www.nordveil.com/support"; }

BOOL HandleExceptionPage::OnInitDialog() {
  if (CWnd* box = GetDlgItem(kRestartBox)) {
    CString text;
    box->GetWindowText(text);
    box->SetWindowText(WithAppName(text));
  }
  if (CWnd* message = GetDlgItem(kMessageText)) {
    CString text;
    message->GetWindowText(text);
    // The template's own text is the source of m_message. It must be read before a data exchange
    // writes the still empty member into the control.
    m_message = WithAppName(text);
  }
  m_restart = TRUE;
  if (GetDlgItem(kReportLink) != nullptr && m_reportLink.SubclassDlgItem(kReportLink, this))
    m_reportLink.SetURL(SupportAddress());
  CPropertyPage::OnInitDialog();
  return TRUE;
}

void HandleExceptionPage::DoDataExchange(CDataExchange* dx) {
  // The same two lines serve both directions: they fill the controls from the members, and on
  // UpdateData(TRUE) the members from the controls.
  DDX_Check(dx, kRestartBox, m_restart);
  DDX_Text(dx, kMessageText, m_message);
}

BOOL HandleExceptionPage::OnSetActive() {
  CPropertySheet* sheet = GetSheet();
  if (sheet != nullptr) {
    sheet->SetWizardButtons(PSWIZB_FINISH);
    if (CWnd* back = sheet->GetDlgItem(ID_WIZBACK)) back->DestroyWindow();
    if (CWnd* finish = sheet->GetDlgItem(ID_WIZFINISH)) {
      CRect r;
      finish->GetWindowRect(&r);
      sheet->ScreenToClient(&r);
      // Only the left edge moves, so the button grows to make room for its longer caption: one
      // from 300 to 375 then reaches from 220 to 375. The rectangle has to be in the sheet's
      // client coordinates by now, as MoveWindow expects for a child.
      r.left -= 80;
      finish->MoveWindow(&r);
      finish->SetWindowText(LanguageString::Get(OvFrameworkIds::kRestartCaption));
    }
    if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL))
      cancel->SetWindowText(CString("&") + LanguageString::Get(OvFrameworkIds::kIgnoreCaption));
  }
  return CPropertyPage::OnSetActive();
}

void HandleExceptionPage::OnRestartClicked() {
  CPropertySheet* sheet = GetSheet();
  if (sheet == nullptr) return;
  // The finish button does what the box says, so its caption changes with the box between restart
  // and exit.
  if (CWnd* finish = sheet->GetDlgItem(ID_WIZFINISH))
    finish->SetWindowText(LanguageString::Get(IsDlgButtonChecked(kRestartBox) ? OvFrameworkIds::kRestartCaption
                                                                            : OvFrameworkIds::kExitCaption));
}

void HandleExceptionPage::OnErrorDetails() {
  CString text;
  if (m_details.IsEmpty()) {
    text = LanguageString::Get(OvFrameworkIds::kNoMoreInformation);
  } else {
    const CString format(LanguageString::Get(OvFrameworkIds::kReportedByHandler));
    const int at = format.Find("%s");
    // The details are spliced in instead of being formatted, so a percent sign in an exception's
    // text does no harm. A template without "%s" gets them appended.
    text = at < 0 ? format + m_details : format.Left(at) + m_details + format.Mid(at + 2);
  }
  OvMessageBox(this, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
}

BOOL HandleExceptionPage::OnWizardFinish() {
  // Brings the box's state into m_restart while the controls still exist; ShowInternalErrorDialog
  // reads the member after the sheet has closed.
  UpdateData(TRUE);
  return CPropertyPage::OnWizardFinish();
}

void SetInternalErrorCrashHook(OvCrashHook hook) { g_crashHook = hook; }

bool OvRestartExecutable() {
  const char* path = OvGetExecutablePath();
  if (path == nullptr || *path == '\0') return false;
  char* const argv[] = {const_cast<char*>(path), nullptr};
  pid_t child = 0;
  // posix_spawn returns 0 on success and an error number otherwise. The child gets this process's
  // environment and is not waited for.
  return ::posix_spawn(&child, path, nullptr, nullptr, argv, environ) == 0;
}

void ShowInternalErrorDialog(const char* details) {
  // Both flags start as false and are set only after DoModal has returned. A screen that fails to
  // open therefore counts as an ignored error, and the program goes on.
  bool finished = false;
  bool restart = false;
  try {
    CPropertySheet sheet(OvSystemInfo::GetApplicationName(), OvGetMainWnd());
    sheet.SetWizardMode();
    HandleExceptionPage page;
    page.m_details = details ? details : "";
    sheet.AddPage(&page);
    finished = sheet.DoModal() == ID_WIZFINISH;
    restart = finished && page.m_restart != FALSE;
  } catch (...) {
    // Nothing raised while the screen is up may escape it.
  }
  if (!finished) return;
  if (restart) OvRestartExecutable();
  // A hook that throws must not keep the process from ending. _exit runs no destructors and no
  // atexit functions, so whatever is to be saved has to be saved in the hook.
  if (g_crashHook != nullptr) {
    try {
      g_crashHook();
    } catch (...) {
    }
  }
  ::_exit(1);
}
