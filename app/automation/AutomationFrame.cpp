#include "app/automation/AutomationFrame.h"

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

AutomationObject::AutomationObject(const AutomationInterface& type, ObjectKind kind)
    : DispatchObject(type), m_kind(kind) {
  FrameStateOf().objects[this] = this;
}

AutomationObject::~AutomationObject() { FrameStateOf().objects.erase(this); }

AutomationObject* LookupObject(IDispatch* object, ObjectKind kind) {
  if (object == nullptr) return nullptr;
  const auto& objects = FrameStateOf().objects;
  const auto found = objects.find(object);
  if (found == objects.end() || found->second->Kind() != kind) return nullptr;
  return found->second;
}

}  // namespace OzCOM
