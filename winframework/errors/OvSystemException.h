#pragma once
// Processor faults as the system's own exception. The code table names the
// fault kinds by their system status codes; on this platform a fault
// arrives as a signal, which MiniDumper turns into a crash report (a signal
// handler cannot throw), so the translator is used where a code is known.
#include "utilities/Exception.h"

class OvSystemException : public Exception {
public:
  explicit OvSystemException(const CString& message);
  explicit OvSystemException(const Exception& other);
  OvSystemException(const OvSystemException& other);
  OvSystemException& operator=(const OvSystemException& other);
  ~OvSystemException() override;
  OvSystemException* Clone() const override;
};

// "A system exception occurred: " and the code's description, or
// "Unknown exception." for a code the table does not have.
CString OvSystemExceptionMessage(unsigned int code);
// The description alone (empty for an unknown code).
CString OvSystemExceptionDescription(unsigned int code);

// The translator of structured exceptions: throws OvSystemException.
[[noreturn]] void OvSETranslator(unsigned int code, void* exceptionPointers);

// The status code that stands for a fault signal with its si_code, or 0.
unsigned int OvSystemCodeOfSignal(int signal, int signalCode);

// The text of a class-library exception (trailing white space removed;
// "Unknown error" when it has none) and of a system error code.
class CException;
namespace CExceptionHelper {
CString GetErrorMessage(const CException* e);
CString GetErrorText(unsigned long code);
}  // namespace CExceptionHelper
