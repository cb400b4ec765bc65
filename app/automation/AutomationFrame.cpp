/*
 * Keeps one process-wide record of the last error, the silent flag and the live automation
 * objects, and runs method bodies inside a guard that turns exceptions into result codes.
 * RunFramed clears the record and hands the work to RunGuarded, which in silent mode replaces the
 * message box handler for the length of the call. The shared state has no lock, so calls must stay
 * on one thread.
 */
#include "app/automation/AutomationFrame.h"

#include <cstring>

#include <cstdio>
#include <map>
#include <optional>

#include "app/automation/AutomationTypes.h"
#include "app/shell/OzmiraApp.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"

namespace OzCOM {

namespace {

struct FrameState {
  std::optional<CString> lastError;
  bool silent = false;
  std::map<const IDispatch*, AutomationObject*> objects;
};

FrameState& FrameStateOf() {
  static FrameState state;
  return state;
}

// In silent mode a box asked for during a call is answered as it would be
// without a screen, and its text goes to the log and the last-error record,
// so that no call of an unattended client waits on a box.
int SilentCallMessageBox(CWnd*, const char* text, const char* caption, UINT type) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  FrameStateOf().lastError = CString(text ? text : "");
  // The low four bits hold the button set, the others icons and options: MB_YESNO |
  // MB_ICONQUESTION is 0x24, and 0x24 & 0x0F is 4, MB_YESNO.
  switch (type & 0x0Fu) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
  }
}

// Reads the silent flag once, so work that changes the flag midway still has the old handler put
// back exactly when one was replaced. Restoring the previous handler, whatever it was, lets
// guarded calls nest.
class SilentBoxScope {
public:
  SilentBoxScope() : m_active(IsSilent()) {
    if (m_active) m_previous = OvSetMessageBoxHandler(&SilentCallMessageBox);
  }
  ~SilentBoxScope() {
    if (m_active) OvSetMessageBoxHandler(m_previous);
  }
  SilentBoxScope(const SilentBoxScope&) = delete;
  SilentBoxScope& operator=(const SilentBoxScope&) = delete;

private:
  bool m_active;
  OvMessageBoxHandler m_previous = nullptr;
};

}  // namespace

CString LastErrorMessage() {
  const FrameState& state = FrameStateOf();
  return state.lastError ? *state.lastError : CString();
}

void ClearLastError() { FrameStateOf().lastError.reset(); }
bool IsSilent() { return FrameStateOf().silent; }
void SetSilent(bool silent) { FrameStateOf().silent = silent; }

void RecordAutomationError(const Exception& error) {
  FrameStateOf().lastError = error.Why();
  if (IsSilent()) {
    std::fprintf(stderr, "ozmira automation: %s\n", static_cast<const char*>(error.Why()));
    return;
  }
  if (OzmiraApp* app = GetOzmiraApp()) {
    app->DoMessageBox(error.Why(), MB_OK, 0);
  } else {
    std::fprintf(stderr, "%s\n", static_cast<const char*>(error.Why()));
  }
}

HRESULT RunGuarded(const std::function<HRESULT()>& work) {
  SilentBoxScope boxes;
  try {
    return work();
  } catch (const Exception& error) {
    RecordAutomationError(error);
    return E_INTERNAL_UNKNOWN;
  } catch (...) {
    return E_INTERNAL_UNKNOWN;
  }
}

HRESULT RunFramed(const std::function<HRESULT()>& work) {
  ClearLastError();
  return RunGuarded(work);
}

// An empty string's capacity is what fits inside the object. If that is 15, a text of 15 adds
// nothing to sizeof(std::string), and one of 16 adds 17 bytes, terminator included.
std::size_t TextBytes(std::size_t length) {
  static const std::size_t inside = std::string().capacity();
  return sizeof(std::string) + (length > inside ? length + 1 : 0);
}

std::size_t TextBytes(const std::string& text) { return TextBytes(text.size()); }

std::size_t StringListBytes(const std::vector<std::string>& list) {
  std::size_t bytes = sizeof(list);
  for (const std::string& text : list) bytes += TextBytes(text);
  return bytes;
}

AutomationObject::AutomationObject(const AutomationInterface& type, ObjectKind kind)
    : DispatchObject(type), m_kind(kind) {
  FrameStateOf().objects[this] = this;
}

AutomationObject::~AutomationObject() { FrameStateOf().objects.erase(this); }

HRESULT AutomationObject::StoreText(std::string& cell, const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  // The held count must already include the cell's old cost, which is taken out before the new one
  // is added: from 20 to 40 characters, both on the heap, is 20 bytes more.
  if (!HoldBytes(HeldByteCount() - TextBytes(cell) + TextBytes(length))) return E_OUTOFMEMORY;
  // A fresh string takes exactly the length, as the weighing counted.
  std::string(text != nullptr ? text : "", length).swap(cell);
  return S_OK;
}

AutomationObject* LookupObject(IDispatch* object, ObjectKind kind) {
  if (object == nullptr) return nullptr;
  const auto& objects = FrameStateOf().objects;
  // Compares addresses without reading through object, which may be dead. The kind test is what
  // makes the static_cast in Lookup valid.
  const auto found = objects.find(object);
  if (found == objects.end() || found->second->Kind() != kind) return nullptr;
  return found->second;
}

}  // namespace OzCOM
