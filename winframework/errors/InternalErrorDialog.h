#pragma once
// The internal-error screen that the exception nets show: it tells the user
// that the program has a problem, offers the error details, and lets the
// user restart the program, exit it, or ignore the error and go on.
#include "platform/classlib/CString.h"
#include "platform/window/CPropertySheet.h"
#include "winframework/controls/CHyperLink.h"

class HandleExceptionPage : public CPropertyPage {
public:
  HandleExceptionPage();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
  void DoDataExchange(CDataExchange* dx) override;

  int m_restart = TRUE;
  CString m_message;
  CString m_details;
  // The wizard header's title and subtitle.
  CString m_headerTitle;
  CString m_headerSubtitle;
  CHyperLink m_reportLink;

  // The maker's support page behind the "report" link.
  static const char* SupportAddress();

protected:
  void OnErrorDetails();
  void OnRestartClicked();
  DECLARE_MESSAGE_MAP()
};

// Shows the screen for an exception a window procedure caught. Returns only
// when the user chose to ignore the error; restart and exit end the process
// at once with status 1 (restart first starts the executable again).
void ShowInternalErrorDialog(const char* details);

// Called before the process ends from the screen (the MDI frame saves what
// it can there); null for none.
using OvCrashHook = void (*)();
void SetInternalErrorCrashHook(OvCrashHook hook);

// Starts the running executable again, without arguments; false when it
// could not be started.
bool OvRestartExecutable();
