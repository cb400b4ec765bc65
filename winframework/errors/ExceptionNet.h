#pragma once
// The safety net of the window procedures of dialogs, property sheets and
// pages: an exception that escapes a message handler is reported on the
// internal-error screen instead of ending the program, filtered by a mask
// of four kinds.
#include <functional>

#include "platform/window/WinDefs.h"

// Bits of the exceptions-handled mask.
enum OvExceptionKind {
  OvExceptionSystem = 1,     // the system's Exception and its family
  OvExceptionStandard = 2,   // std::exception, as an object or a pointer
  OvExceptionFramework = 4,  // CException, as an object or a pointer
  OvExceptionOther = 8,      // anything else
};

// The process-wide mask that dialogs, sheets and pages take when they are
// constructed (15 at first); windows that exist keep theirs.
void SetDefaultExceptionsHandled(int mask);
int GetDefaultExceptionsHandled();

// Runs handler. An exception of a kind whose bit is set in mask is shown
// with ShowInternalErrorDialog and 0 is returned; any other goes on to the
// caller unchanged.
LRESULT OvRunWithExceptionNet(int mask, const std::function<LRESULT()>& handler);

// The text the net reports for a framework exception: its message, at most
// 255 characters.
constexpr int kOvFrameworkMessageLimit = 255;
