#pragma once
// A per-user message bus of the test's own, so that automation tests
// neither reach nor depend on the session of whoever runs them.
#include <sys/types.h>

#include <string>

namespace automationtest {

class PrivateBus {
public:
  // Starts dbus-daemon listening in folder, whose services come from
  // servicesFolder, and points DBUS_SESSION_BUS_ADDRESS at it. Empty on
  // success, the reason otherwise.
  std::string Start(const std::string& folder, const std::string& servicesFolder);
  ~PrivateBus();

private:
  pid_t m_daemon = -1;
};

}  // namespace automationtest
