/*
 * Runs a window's message handler and turns an exception that escapes it into a text for the
 * internal-error screen. Each catch clause tests the mask bit of its own kind first and rethrows
 * when the bit is clear, so the caller gets the original exception. A reported exception ends as
 * message result 0.
 */
#include "winframework/errors/ExceptionNet.h"

#include <atomic>
#include <exception>

#include "platform/classlib/CException.h"
#include "platform/classlib/CString.h"
#include "utilities/Exception.h"
#include "winframework/errors/InternalErrorDialog.h"

namespace {

// 15 is 1 + 2 + 4 + 8, so all four kinds are caught until another mask is set.
std::atomic<int> g_defaultMask{15};

// One text shared by every window's net, kept for the whole process.
CString& NetMessage() {
  static CString* message = new CString;
  return *message;
}

LRESULT ReportOnInternalErrorScreen(const CString& text) {
  NetMessage() = text;
  ShowInternalErrorDialog(NetMessage());
  return 0;
}

}  // namespace

void SetDefaultExceptionsHandled(int mask) { g_defaultMask = mask; }
int GetDefaultExceptionsHandled() { return g_defaultMask; }

LRESULT OvRunWithExceptionNet(int mask, const std::function<LRESULT()>& handler) {
  try {
    return handler();
  } catch (const Exception& e) {
    if (!(mask & OvExceptionSystem)) throw;
    return ReportOnInternalErrorScreen(e.Why());
  } catch (const std::exception& e) {
    if (!(mask & OvExceptionStandard)) throw;
    return ReportOnInternalErrorScreen(CString(e.what()));
  } catch (std::exception* e) {
    if (!(mask & OvExceptionStandard)) throw;
    return ReportOnInternalErrorScreen(CString(e ? e->what() : ""));
  } catch (const CException& e) {
    if (!(mask & OvExceptionFramework)) throw;
    return ReportOnInternalErrorScreen(e.GetErrorMessage().Left(kOvFrameworkMessageLimit));
  } catch (CException* e) {
    if (!(mask & OvExceptionFramework)) throw;
    // The text is taken before the delete below, because the message comes from the exception
    // object. A rethrown pointer is left undeleted for the next handler.
    const CString text = e ? e->GetErrorMessage().Left(kOvFrameworkMessageLimit) : CString();
    delete e;
    return ReportOnInternalErrorScreen(text);
  } catch (...) {
    if (!(mask & OvExceptionOther)) throw;
    return ReportOnInternalErrorScreen(CString("An unknown exception was caught in WindowProc()."));
  }
}
