#pragma once
// Registering the program as the automation server of the user's session:
// a D-Bus service file that lets the bus start the program (with
// "-Embedding") when a client first calls "org.ozmira.Automation".
#include <string>

namespace AutomationRegistration {

// "$XDG_DATA_HOME/dbus-1/services/org.ozmira.Automation.service"
// (XDG_DATA_HOME defaults to ~/.local/share).
std::string ServiceFilePath();
// Writes the service file (atomically) naming executable; false with the reason.
bool RegisterServer(const std::string& executable, std::string* error = nullptr);
// Removes the service file, and only it.
bool UnregisterServer(std::string* error = nullptr);

}  // namespace AutomationRegistration
