#include "utilities/registry/ConstructDestructMessage.h"

#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/Exception.h"
#include "utilities/log/Log.h"
#include "utilities/registry/SyncClass.h"

namespace {

struct ListenerEntry {
  ConstructDestructMessage* listener;
  std::uint32_t mask;
  // Tells a registration apart from a later one of a new object that
  // happens to live at the same address.
  std::uint64_t serial;
};

struct CDRegistry {
  // Per class, the listeners in the order of their first registration.
  std::map<const ClassID*, std::vector<ListenerEntry>> listenersByClass;
  // Per listener, the classes it has entries under.
  std::unordered_map<ConstructDestructMessage*, std::vector<const ClassID*>> registrationsByListener;
  std::set<ConstructDestructMessage*> liveObjects;
  std::uint64_t nextSerial = 1;

  bool StillRegistered(const ClassID* senderClass, ConstructDestructMessage* listener,
                       std::uint64_t serial) const {
    auto found = listenersByClass.find(senderClass);
    if (found == listenersByClass.end()) return false;
    for (const ListenerEntry& entry : found->second)
      if (entry.listener == listener && entry.serial == serial) return true;
    return false;
  }

  void RemoveListener(ConstructDestructMessage* listener) {
    auto found = registrationsByListener.find(listener);
    if (found == registrationsByListener.end()) return;
    for (const ClassID* senderClass : found->second) {
      auto entries = listenersByClass.find(senderClass);
      if (entries == listenersByClass.end()) continue;
      std::vector<ListenerEntry>& list = entries->second;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->listener == listener) {
          list.erase(it);
          break;
        }
      if (list.empty()) listenersByClass.erase(entries);
    }
    registrationsByListener.erase(found);
  }
};

// Both live from first use to the end of the process: objects may be
// destroyed during static destruction and still have to leave the registry.
CDRegistry& Registry() {
  static CDRegistry* registry = new CDRegistry;
  return *registry;
}

std::recursive_mutex& RegistryMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// A class chain longer than this is taken to be broken rather than walked
// for ever.
const int kMaxClassLevels = 256;

bool IsOfClass(const ConstructDestructMessage* object, const ClassID* wanted) {
  const ClassID* root = ConstructDestructMessage::GetClassID();
  for (int level = 0; level < kMaxClassLevels; ++level) {
    const ClassID* id = object->IsClass(level);
    if (id == wanted) return true;
    if (id == root || id == nullptr) return false;
  }
  return false;
}

ConstructDestructMessage* FindFrom(std::set<ConstructDestructMessage*>::const_iterator it,
                                   std::set<ConstructDestructMessage*>::const_iterator end,
                                   const ClassID* wanted) {
  for (; it != end; ++it)
    if (IsOfClass(*it, wanted)) return *it;
  return nullptr;
}

}  // namespace

ConstructDestructMessage::ConstructDestructMessage() : classID(nullptr), cachedIAm(0) {}

ConstructDestructMessage::ConstructDestructMessage(const ConstructDestructMessage& other)
    : classID(other.classID), cachedIAm(other.cachedIAm) {}

ConstructDestructMessage& ConstructDestructMessage::operator=(const ConstructDestructMessage& other) {
  classID = other.classID;
  cachedIAm = other.cachedIAm;
  return *this;
}

ConstructDestructMessage::~ConstructDestructMessage() {
  Guard guard(RegistryMutex());
  ClassID* wasClass = classID;
  std::uint32_t wasIAm = cachedIAm;
  LeaveRegistry();
  classID = wasClass;
  cachedIAm = wasIAm;
  if (!classID) return;
  // A destructor cannot pass a listener's exception on to anyone: it would
  // end the process. Report it instead.
  try {
    CheckForWaiting(classID, MessageDestroyed, 0, nullptr);
  } catch (const Exception& e) {
    Log::WriteMessage("ConstructDestructMessage", "~ConstructDestructMessage", e.RecursiveWhy().GetString(),
                      Log::Error);
  } catch (...) {
    Log::WriteMessage("ConstructDestructMessage", "~ConstructDestructMessage",
                      "A listener failed while an object was being destroyed.", Log::Error);
  }
}

void ConstructDestructMessage::IAmCreated() {
  Guard guard(RegistryMutex());
  classID = IsClass(0);
  cachedIAm = IAm();
  Registry().liveObjects.insert(this);
  CheckForWaiting(classID, MessageCreated, 0, nullptr);
}

void ConstructDestructMessage::IAmAnonymous() {
  Guard guard(RegistryMutex());
  LeaveRegistry();
}

void ConstructDestructMessage::LeaveRegistry() {
  CDRegistry& registry = Registry();
  registry.RemoveListener(this);
  registry.liveObjects.erase(this);
  classID = nullptr;
  cachedIAm = 0;
}

ClassID* ConstructDestructMessage::IsClass(int) const { return GetClassID(); }

void ConstructDestructMessage::CDMessage(int, ClassID*, ConstructDestructMessageWrapper*) {}

std::uint32_t ConstructDestructMessage::IAm() { return cachedIAm; }

void ConstructDestructMessage::IWantToKnow(ClassID* senderClass, ConstructDestructMessage* listener,
                                           std::uint32_t mask) {
  if (!senderClass || !listener) return;
  Guard guard(RegistryMutex());
  CDRegistry& registry = Registry();
  std::vector<ListenerEntry>& entries = registry.listenersByClass[senderClass];
  for (ListenerEntry& entry : entries)
    if (entry.listener == listener) {
      entry.mask |= mask;
      return;
    }
  entries.push_back(ListenerEntry{listener, mask, registry.nextSerial++});
  registry.registrationsByListener[listener].push_back(senderClass);
}

ClassID* ConstructDestructMessage::GetClassID() {
  static ClassID id("ConstructDestructMessage");
  return &id;
}

void ConstructDestructMessage::BroadCast(std::uint32_t message, std::int32_t value, SyncClass* sync) {
  Guard guard(RegistryMutex());
  if (!classID) classID = IsClass(0);
  CheckForWaiting(classID, message, value, sync);
}

void ConstructDestructMessage::CheckForWaiting(ClassID* senderClass, std::uint32_t message, std::int32_t value,
                                               SyncClass* sync) {
  Guard guard(RegistryMutex());
  CDRegistry& registry = Registry();
  auto found = registry.listenersByClass.find(senderClass);
  if (found == registry.listenersByClass.end()) return;

  // Listeners registered while the message is delivered do not get it.
  std::vector<std::pair<ConstructDestructMessage*, std::uint64_t>> targets;
  for (const ListenerEntry& entry : found->second)
    if (entry.mask & message) targets.emplace_back(entry.listener, entry.serial);

  for (const auto& [listener, serial] : targets) {
    // An earlier handler may have destroyed or unregistered it.
    if (!registry.StillRegistered(senderClass, listener, serial)) continue;
    ConstructDestructMessageWrapper wrapper{this, value, sync};
    listener->CDMessage(static_cast<int>(message), senderClass, &wrapper);
    if (sync && sync->IsAborted()) break;
  }
}

ConstructDestructMessage* ConstructDestructMessage::GetFirstCD(ClassID* wanted) {
  Guard guard(RegistryMutex());
  const auto& live = Registry().liveObjects;
  return FindFrom(live.begin(), live.end(), wanted);
}

ConstructDestructMessage* ConstructDestructMessage::GetNextCD(ClassID* wanted, ConstructDestructMessage* current) {
  Guard guard(RegistryMutex());
  const auto& live = Registry().liveObjects;
  auto it = live.find(current);
  if (it == live.end()) return nullptr;
  return FindFrom(++it, live.end(), wanted);
}

int ConstructDestructMessage::GetNumberOfCD(ClassID* wanted) {
  Guard guard(RegistryMutex());
  int count = 0;
  for (ConstructDestructMessage* object = GetFirstCD(wanted); object; object = GetNextCD(wanted, object)) ++count;
  return count;
}

ConstructDestructMessage* FindFirstObject(ClassID* wanted) { return ConstructDestructMessage::GetFirstCD(wanted); }

ConstructDestructMessage* FindNextObject(ClassID* wanted, ConstructDestructMessage* current) {
  return ConstructDestructMessage::GetNextCD(wanted, current);
}

int GetNumberOfObjects(ClassID* wanted) { return ConstructDestructMessage::GetNumberOfCD(wanted); }
