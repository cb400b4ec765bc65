/*
 * Holds one application name for the whole process behind a mutex; reading it falls back to the
 * running program's file name while none is set.
 */
#include "platform/classlib/AppModule.h"

#include <errno.h>

#include <mutex>
#include <string>

namespace {

struct AppState {
  std::mutex mutex;
  bool set = false;
  std::string name;
};

AppState& State() {
  static auto* state = new AppState;
  return *state;
}

std::string ProgramTitle() {
  std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  std::string::size_type dot = name.rfind('.');
  // Cuts the last extension only, so "a.b.c" gives "a.b"; dot > 0 keeps ".tool" whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

CString OvGetAppName() {
  AppState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  return CString(state.set ? state.name : ProgramTitle());
}

void OvSetAppName(const char* name) {
  AppState& state = State();
  std::lock_guard<std::mutex> guard(state.mutex);
  // Null brings the program's file name back, whereas "" counts as a set name.
  state.set = name != nullptr;
  state.name = name ? name : "";
}
