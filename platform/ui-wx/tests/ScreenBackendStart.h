#pragma once
// The toolkit backend for screen tests that run in the test process: started
// once per process (the toolkit starts once), and only with an X display (CI
// runs these tests under xvfb-run; without one they skip).
#include <cstdlib>
#include <string>

#include "platform/ui-wx/WxBackend.h"

inline bool OzScreenBackendStarted(std::string& why) {
  static std::string failure;
  static const bool started = [] {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      failure = "no X display (CI runs these under xvfb-run)";
      return false;
    }
    return ui::wx::InstallBackend(failure);
  }();
  why = failure;
  return started;
}
