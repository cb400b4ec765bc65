#pragma once
// A per-user message bus of a test's own: its dbus-daemon listens in the
// test's folder and finds services in the folder given, and the address
// goes into DBUS_SESSION_BUS_ADDRESS, so that automation tests neither
// reach nor depend on the session of whoever runs them.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace automationtest {

class PrivateBus {
public:
  PrivateBus() = default;
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus() {
    if (m_daemon > 0) {
      ::kill(m_daemon, SIGTERM);
      ::waitpid(m_daemon, nullptr, 0);
    }
  }

  // Empty on success, the reason otherwise.
  std::string Start(const std::string& folder, const std::string& servicesFolder) {
    std::ofstream(folder + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << folder << "</listen><servicedir>" << servicesFolder
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    m_daemon = ::fork();
    if (m_daemon < 0) return "no fork";
    if (m_daemon == 0) {
      ::close(pipeFds[0]);
      const std::string config = "--config-file=" + folder + "/bus.conf";
      const std::string print = "--print-address=" + std::to_string(pipeFds[1]);
      ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string address;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(pipeFds[0]);
    if (address.empty()) return "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return "";
  }

  // The daemon's process, for a test that ends the bus under its clients.
  pid_t Pid() const { return m_daemon; }

private:
  pid_t m_daemon = -1;
};

}  // namespace automationtest
