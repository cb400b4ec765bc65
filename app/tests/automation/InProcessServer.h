#pragma once
// The program's automation server in the test's own process, on a private
// bus of the test's, for the tests whose client runs in another process;
// the session bus address comes back as it was once the bus goes.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/automation/AutomationServer.h"
#include "app/automation/AutomationTypes.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/TypeExport.h"
#include "platform/automation/tests/PrivateBus.h"

namespace automationtest {

class InProcessServer {
public:
  // Starts the bus with its files in folder: empty, or why it did not start.
  std::string StartBus(const std::string& folder) {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) m_savedAddress = address;
    return bus->Start(folder, folder);
  }
  // Registers the program's classes and serves all their interfaces.
  bool StartServer(std::string* error) {
    OzCOM::RegisterAutomationClasses();
    for (const AutomationInterface* type : OzCOM::AllInterfaces()) server->AddInterface(*type);
    return server->Start(error);
  }
  // Kills a client that still runs (pid above 0), then stops the server and
  // forgets the classes.
  void StopServer(pid_t client) {
    if (client > 0) {
      ::kill(client, SIGKILL);
      ::waitpid(client, nullptr, 0);
    }
    server.reset();
    OzCOM::UnregisterAutomationClasses();
  }
  // Stops the bus and puts the session bus address back.
  void StopBus() {
    bus.reset();
    if (m_savedAddress)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", m_savedAddress->c_str(), 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  std::optional<PrivateBus> bus{std::in_place};
  std::optional<DbusAutomationServer> server{std::in_place};

private:
  std::optional<std::string> m_savedAddress;
};

}  // namespace automationtest
