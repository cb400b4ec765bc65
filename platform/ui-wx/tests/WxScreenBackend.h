#pragma once
// The screen tests' start of the backend: once per test process (the
// toolkit starts once), and only with an X display to show windows on.
#include <cstdlib>
#include <string>

#include "platform/ui-wx/WxBackend.h"

// False, with the reason in why, when the tests must skip.
inline bool WxScreenBackendStarted(std::string& why) {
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

