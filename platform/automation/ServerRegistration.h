#pragma once
// Registering the program as the automation server of the user's session:
// a D-Bus service file that lets the bus start the program (with
// "-Embedding") when a client first calls "org.ozmira.Automation".
#include <string>

#include "platform/win/Guid.h"

namespace AutomationRegistration {

// "$XDG_DATA_HOME/dbus-1/services/org.ozmira.Automation.service"
// (XDG_DATA_HOME defaults to ~/.local/share).
std::string ServiceFilePath();
// Writes the service file (atomically) naming executable, and each class of
// AutomationClasses under the registry's classes root, as programs that look
// a class up expect: "<ProgID>\CLSID" = "{clsid}", "CLSID\{clsid}\ProgID" =
// ProgID and "CLSID\{clsid}\LocalServer32" = the command. False with the
// reason.
bool RegisterServer(const std::string& executable, std::string* error = nullptr);
// Removes the service file and those keys, and nothing else.
bool UnregisterServer(std::string* error = nullptr);
// "{6A0B3C12-2F4E-4D51-9A10-3E55217C8802}"
std::string ClassIdText(const GUID& clsid);

}  // namespace AutomationRegistration
