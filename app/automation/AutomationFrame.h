#pragma once
// What every automation method shares: the process-wide last-error record
// and silent flag, the frame a method runs in (clears the record, turns an
// escaping exception into E_INTERNAL_UNKNOWN), and the server's table of
// its own live objects, through which an object argument is looked up
// before it is used, so a foreign or dead object is refused instead of
// being cast. User-interface thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/classlib/CString.h"

class Exception;

namespace OzCOM {

// The message of the last exception a method caught; "" when none.
CString LastErrorMessage();
void ClearLastError();
bool IsSilent();
void SetSilent(bool silent);

// Keeps the exception's message as the last error; out of silent mode it
// is also shown in the program's message box (without a program, one line
// on standard error); in silent mode it goes to the log (standard error)
// so that no call ever waits on a box.
void RecordAutomationError(const Exception& error);

// Clears the record, runs work and returns its code (in silent mode every
// message box of the work is answered by its default and logged instead); an Exception that
// escapes is recorded and gives E_INTERNAL_UNKNOWN, anything else gives
// E_INTERNAL_UNKNOWN with the record left alone.
HRESULT RunFramed(const std::function<HRESULT()>& work);
// The same without clearing the record first (GetLastError and friends).
HRESULT RunGuarded(const std::function<HRESULT()>& work);

// The kinds of object of this server.
enum class ObjectKind { Ozmira, StringVector, FloatVector, IntVector, StringMatrix, Import, TemplateSettings, Project, ProjectData, ResultData };

// The base of every automation object: it is entered into the server's
// object table while it lives.
class AutomationObject : public DispatchObject {
public:
  AutomationObject(const AutomationInterface& type, ObjectKind kind);
  ObjectKind Kind() const { return m_kind; }

protected:
  ~AutomationObject() override;
  // Replaces a stored string by text (null: ""), weighed against the
  // object's bounds first: E_OUTOFMEMORY, with the cell as it was, when the
  // object may not grow so.
  HRESULT StoreText(std::string& cell, const char* text);

private:
  ObjectKind m_kind;
};

// The live object of this server of that kind behind object, or null.
AutomationObject* LookupObject(IDispatch* object, ObjectKind kind);
template <class T> T* Lookup(IDispatch* object) { return static_cast<T*>(LookupObject(object, T::kKind)); }

// What a stored string costs in bytes: the string itself, and the heap
// block of a text too long to stay inside it (a copy or a fresh string
// allocates exactly its length).
std::size_t TextBytes(std::size_t length);
std::size_t TextBytes(const std::string& text);
// A list of strings, with the list itself.
std::size_t StringListBytes(const std::vector<std::string>& list);

// A string argument: a null BSTR is the empty string.
inline CString ArgText(BSTR text) { return CString(text ? text : ""); }

}  // namespace OzCOM
