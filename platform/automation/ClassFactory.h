#pragma once
// The classes other programs may create, by class id and ProgID, and the
// module lock: every live object holds it, and its last release tells the
// program that it may exit (a server started for automation only).
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/ComTypes.h"

class IDispatch;

namespace AutomationClasses {

// create returns a new object with one reference, or null.
void Register(const GUID& clsid, const char* progId, std::function<IDispatch*()> create);
// Another ProgID the class is created by (a versioned one beside its
// version-independent ProgID); List keeps the first.
void AddProgId(const GUID& clsid, const char* progId);
void Unregister(const GUID& clsid);
HRESULT CreateInstance(const GUID& clsid, IDispatch** object);
HRESULT CreateInstance(const char* progId, IDispatch** object);

struct ClassName {
  GUID clsid;
  std::string progId;
};
// The classes registered, in the order they were registered.
std::vector<ClassName> List();

}  // namespace AutomationClasses

namespace AutomationModule {

void Lock();
void Unlock();
long LockCount();
// Called (on the thread of the last Unlock) when the count returns to 0.
void SetOnLastRelease(std::function<void()> callback);

}  // namespace AutomationModule
