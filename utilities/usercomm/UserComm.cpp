#include "utilities/usercomm/UserComm.h"

#include <memory>
#include <mutex>

namespace {

// Each thread's current object; deleted when the thread ends.
thread_local std::unique_ptr<UserComm> tCurrent;

std::recursive_mutex& FactoryMutex() {
  // Never destroyed: threads may still ask for their object while the
  // process shuts down.
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

std::function<UserComm*()>& DefaultFactory() {
  static auto* factory = new std::function<UserComm*()>;
  return *factory;
}

}  // namespace

UserComm::~UserComm() = default;

UserComm* UserComm::GetUserComm() {
  if (UserComm* current = tCurrent.get()) return current;
  std::lock_guard<std::recursive_mutex> guard(FactoryMutex());
  if (!DefaultFactory()) {
    // Gives this thread its first object as a side effect; it had none, so
    // nothing comes back.
    PrivateSetDefaultUserCommType(std::function<UserComm*()>(GenericUserCommFactory<MuteUserComm>()));
    if (UserComm* current = tCurrent.get()) return current;
  }
  tCurrent.reset(DefaultFactory()());
  return tCurrent.get();
}

UserComm* UserComm::SetUserComm(UserComm* object) {
  UserComm* previous = tCurrent.release();
  tCurrent.reset(object);
  return previous;
}

UserComm* UserComm::PrivateSetDefaultUserCommType(std::function<UserComm*()> factory) {
  std::lock_guard<std::recursive_mutex> guard(FactoryMutex());
  UserComm* previous = tCurrent.release();
  DefaultFactory() = std::move(factory);
  tCurrent.reset(DefaultFactory()());
  return previous;
}

int MuteUserComm::AskUserYesNo(const char*, const char*, const char*, int defaultAnswer) {
  return defaultAnswer;
}

int MuteUserComm::AskUserYesNo(const char*, const char*, int defaultAnswer) { return defaultAnswer; }

int MuteUserComm::AskUserYesYesToAllNoNoToAllCancel(const char*, const char*, const char*,
                                                    int defaultAnswer) {
  return defaultAnswer;
}

int MuteUserComm::AskUserYesYesToAllCancel(const char*, const char*, const char*, int defaultAnswer) {
  return defaultAnswer;
}

int MuteUserComm::AskUserYesCancel(const char*, const char*, const char*, int defaultAnswer) {
  return defaultAnswer;
}

void MuteUserComm::FatalError(const char*, const char*) {}

void MuteUserComm::InformUser(const char*, const char*, ULONG) {}

MuteUserCommScope::MuteUserCommScope() : previous(UserComm::SetUserComm(&mute)) {}

MuteUserCommScope::~MuteUserCommScope() { Restore(); }

UserComm* MuteUserCommScope::Restore() {
  if (!restored) {
    UserComm::SetUserComm(previous);
    restored = true;
  }
  return previous;
}
