/*
 * Turns fault codes into readable texts and into an exception that can be thrown. A signal with
 * its si_code becomes a status code in OvSystemCodeOfSignal, the table leads from that code to a
 * string resource, and OvSystemExceptionMessage puts the common prefix before it. MiniDumper uses
 * this path for its reports, and OvSETranslator throws the same text. The helpers at the end
 * prepare the messages of class-library exceptions and of errno values.
 */
#include "winframework/errors/OvSystemException.h"

#include <signal.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/classlib/CException.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/resources/FrameworkResources.h"

OvSystemException::OvSystemException(const CString& message) : Exception(message) {}
OvSystemException::OvSystemException(const Exception& other) : Exception(other) {}
OvSystemException::OvSystemException(const OvSystemException& other) : Exception(other) {}
OvSystemException& OvSystemException::operator=(const OvSystemException& other) {
  Exception::operator=(other);
  return *this;
}
OvSystemException::~OvSystemException() = default;
// Returns a new object of the same class, which the caller has to delete.
OvSystemException* OvSystemException::Clone() const { return new OvSystemException(*this); }

namespace {

struct CodeText {
  unsigned int code;
  unsigned int textId;
};

// The table is searched from the front and each code appears once, so new entries can go anywhere.
constexpr CodeText kCodeTexts[] = {
    {0x80000001u, 13314}, {0x80000002u, 13295}, {0x80000003u, 13296}, {0x80000004u, 13297},
    {0xC0000005u, 13294}, {0xC0000006u, 13309}, {0xC0000008u, 13315}, {0xC000001Du, 13310},
    {0xC0000025u, 13311}, {0xC0000026u, 13313}, {0xC000008Cu, 13298}, {0xC000008Du, 13299},
    {0xC000008Eu, 13300}, {0xC000008Fu, 13301}, {0xC0000090u, 13302}, {0xC0000091u, 13303},
    {0xC0000092u, 13304}, {0xC0000093u, 13305}, {0xC0000094u, 13306}, {0xC0000095u, 13307},
    {0xC0000096u, 13308}, {0xC00000FDu, 13312},
};

constexpr unsigned int kUnknownExceptionText = 13316;

}  // namespace

CString OvSystemExceptionDescription(unsigned int code) {
  for (const CodeText& entry : kCodeTexts)
    if (entry.code == code) return CString(LanguageString::Get(entry.textId));
  return CString();
}

CString OvSystemExceptionMessage(unsigned int code) {
  const CString description = OvSystemExceptionDescription(code);
  // This is also the way for code 0, which OvSystemCodeOfSignal gives for a signal it does not
  // know: the table has no 0, so the general text comes back without the prefix.
  if (description.IsEmpty()) return CString(LanguageString::Get(kUnknownExceptionText));
  return CString(LanguageString::Get(OvFrameworkIds::kSystemExceptionPrefix)) + description;
}

// Thrown by value, so a handler for const Exception& catches it as well.
void OvSETranslator(unsigned int code, void*) { throw OvSystemException(OvSystemExceptionMessage(code)); }

unsigned int OvSystemCodeOfSignal(int signal, int signalCode) {
  switch (signal) {
    case SIGFPE:
      // The si_code numbers are reused from signal to signal, so they mean something only after
      // the signal is known.
      switch (signalCode) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTSUB: return 0xC000008Cu;
        // FPE_FLTINV and the 0 of the catch-all entry both end here.
        default: return 0xC0000090u;
      }
    case SIGSEGV: return 0xC0000005u;
    case SIGBUS: return signalCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL: return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGTRAP: return 0x80000003u;
    default: return 0;
  }
}

namespace CExceptionHelper {

CString GetErrorMessage(const CException* e) {
  if (e == nullptr) return CString("Unknown error");
  std::string text(static_cast<const char*>(e->GetErrorMessage()));
  // Cut first and trimmed afterwards, so that white space left at the end by the cut goes too.
  // "Disk full.\r\n" becomes "Disk full.".
  if (text.size() > 255) text.resize(255);
  std::size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  text.resize(end);
  // The fixed text is for an exception with no message at all; one that holds only white space
  // comes back empty.
  if (text.empty() && e->GetErrorMessage().IsEmpty()) return CString("Unknown error");
  return CString(text.c_str());
}

CString GetErrorText(unsigned long code) {
  // The system's own text for an errno value; strerror answers "Unknown
  // error N" for codes it does not know.
  char buffer[256] = {};
  // This is the GNU form of strerror_r, which may return a constant string and leave the buffer
  // untouched. Only the returned pointer is to be used.
  const char* message = ::strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  std::string text = message ? message : "";
  // rfind from position 0 tests for the prefix. The system's text already contains the number,
  // which is added below anyway: 99999 gives "Unknown error. (99999)".
  if (text.empty() || text.rfind("Unknown error", 0) == 0) text = "Unknown error.";
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  text = text.substr(first, last - first);
  return CString(text.c_str()) + " (" + CString(std::to_string(code).c_str()) + ")";
}

}  // namespace CExceptionHelper
