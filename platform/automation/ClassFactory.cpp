/*
 * Keeps a process-wide table of automation classes and creates objects from it by class id or by
 * name. Registration stores a creator function, and both CreateInstance overloads look it up and
 * hand it to CreateFrom. One mutex guards the table, and creators run after it is released.
 * Separately, a module lock counter runs a callback when it falls back to zero.
 */
#include "platform/automation/ClassFactory.h"

#include <strings.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

struct AutomationClass {
  GUID clsid;
  std::string progId;
  std::function<IDispatch*()> create;
  std::vector<std::string> otherProgIds;

  bool IsNamed(const char* name) const {
    if (!name) return false;
    if (strcasecmp(progId.c_str(), name) == 0) return true;
    for (const std::string& other : otherProgIds)
      if (strcasecmp(other.c_str(), name) == 0) return true;
    return false;
  }
};

// A function-local static is built on first use, so classes can be registered during static
// initialisation in other source files.
std::mutex& ClassesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<AutomationClass>& Classes() {
  static std::vector<AutomationClass> classes;
  return classes;
}

std::atomic<long>& ModuleLocks() {
  static std::atomic<long> locks{0};
  return locks;
}

std::function<void()>& LastRelease() {
  static std::function<void()> callback;
  return callback;
}

HRESULT CreateFrom(const std::function<IDispatch*()>& create, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = create ? create() : nullptr;
  // A creator that returns null is reported as out of memory, whatever its reason.
  return *object ? S_OK : E_OUTOFMEMORY;
}

void EraseAutomationClass(const GUID& clsid) {
  auto& classes = Classes();
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (OvUuidCompare(&it->clsid, &clsid) == 0) {
      classes.erase(it);
      return;
    }
  }
}

}  // namespace

namespace AutomationClasses {

// Registering a class id again replaces its entry, which also drops names added by AddProgId.
void Register(const GUID& clsid, const char* progId, std::function<IDispatch*()> create) {
  std::lock_guard<std::mutex> lock(ClassesMutex());
  EraseAutomationClass(clsid);
  Classes().push_back({clsid, progId ? progId : "", std::move(create), {}});
}

// Has no effect for a class id that is not registered, so Register comes first.
void AddProgId(const GUID& clsid, const char* progId) {
  if (!progId || !*progId) return;
  std::lock_guard<std::mutex> lock(ClassesMutex());
  for (AutomationClass& c : Classes())
    if (OvUuidCompare(&c.clsid, &clsid) == 0) c.otherProgIds.push_back(progId);
}

void Unregister(const GUID& clsid) {
  std::lock_guard<std::mutex> lock(ClassesMutex());
  EraseAutomationClass(clsid);
}

HRESULT CreateInstance(const GUID& clsid, IDispatch** object) {
  // The creator is copied out because the mutex is not recursive: a creator that itself uses this
  // table would otherwise deadlock.
  std::function<IDispatch*()> create;
  {
    std::lock_guard<std::mutex> lock(ClassesMutex());
    for (const AutomationClass& c : Classes())
      if (OvUuidCompare(&c.clsid, &clsid) == 0) create = c.create;
  }
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  return CreateFrom(create, object);
}

HRESULT CreateInstance(const char* progId, IDispatch** object) {
  std::function<IDispatch*()> create;
  {
    std::lock_guard<std::mutex> lock(ClassesMutex());
    // The search runs on after a match, so of several classes sharing a name the last in the table
    // wins.
    for (const AutomationClass& c : Classes())
      if (c.IsNamed(progId)) create = c.create;
  }
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  return CreateFrom(create, object);
}

std::vector<ClassName> List() {
  std::lock_guard<std::mutex> lock(ClassesMutex());
  std::vector<ClassName> names;
  for (const AutomationClass& c : Classes()) names.push_back({c.clsid, c.progId});
  return names;
}

}  // namespace AutomationClasses

namespace AutomationModule {

void Lock() { ++ModuleLocks(); }

void Unlock() {
  if (--ModuleLocks() == 0 && LastRelease()) LastRelease()();
}

long LockCount() { return ModuleLocks().load(); }

void SetOnLastRelease(std::function<void()> callback) { LastRelease() = std::move(callback); }

}  // namespace AutomationModule
