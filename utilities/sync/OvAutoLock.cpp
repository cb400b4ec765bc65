#include "utilities/sync/OvAutoLock.h"

#include <unistd.h>

#include <memory>
#include <mutex>

#include "platform/classlib/CString.h"
#include "utilities/log/Log.h"

namespace {

struct NamedResource {
  std::string name;
  std::uint32_t index;
  std::recursive_mutex mutex;
};

struct HeldLock {
  NamedResource* resource;
  std::unique_lock<std::recursive_mutex> lock;
};

// The records live until the process ends; locks may still be released
// during static destruction.
std::vector<NamedResource*>& Resources() {
  static auto* table = new std::vector<NamedResource*>;
  return *table;
}

// Each thread's locks in the order taken; gone when the thread ends.
thread_local std::vector<HeldLock> tHeld;

}  // namespace

void OvAutoLock::Initialize(const std::vector<std::string>& names) {
  std::vector<NamedResource*>& table = Resources();
  for (const std::string& name : names) {
    auto* resource = new NamedResource;
    resource->name = name;
    // Its place in the table, so that a second call keeps rank and
    // position equal.
    resource->index = static_cast<std::uint32_t>(table.size());
    table.push_back(resource);
  }
}

unsigned OvAutoLock::GetResourceCount() { return static_cast<unsigned>(Resources().size()); }

OvAutoLock::OvAutoLock(unsigned resourceIndex) : index(resourceIndex) {
  std::vector<NamedResource*>& table = Resources();
  if (resourceIndex >= table.size()) {
    CString message;
    message.Format("OvAutoLock: no resource %u; %u resources are known.", resourceIndex,
                   static_cast<unsigned>(table.size()));
    throw InvalidArgument(message);
  }
  NamedResource* wanted = table[resourceIndex];

  bool reentry = false;
  bool outOfOrder = false;
  for (const HeldLock& held : tHeld) {
    if (held.resource == wanted) reentry = true;
    if (held.resource->index > wanted->index) outOfOrder = true;
  }
  if (!reentry && outOfOrder) {
    CString message;
    message.Format("Deadlock detected for thread %ld while trying to lock %s. The following resources were locked:",
                   static_cast<long>(::gettid()), wanted->name.c_str());
    for (const HeldLock& held : tHeld) message.AppendFormat("\n%s", held.resource->name.c_str());
    Log::WriteMessage("Resource", "Lock", message.GetString(), Log::Critical);
    throw DeadlockException(message);
  }

  std::unique_lock<std::recursive_mutex> lock(wanted->mutex);
  tHeld.push_back(HeldLock{wanted, std::move(lock)});
}

OvAutoLock::~OvAutoLock() {
  // Nothing held is the caller's error; there is nothing to release then.
  if (tHeld.empty()) return;
  tHeld.pop_back();
}
