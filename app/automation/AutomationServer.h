#pragma once
// The program as automation server: its classes by class id and ProgID,
// the per-user D-Bus exposure ("org.ozmira.Automation") when it was
// started for automation, the registration switches (service file and
// class entries) and the run that ends when the last client lets go.
#include <memory>
#include <string>

#include "app/shell/OzmiraApp.h"

class DbusAutomationServer;

namespace OzCOM {

// Makes the server's classes creatable through AutomationClasses.
void RegisterAutomationClasses();
void UnregisterAutomationClasses();

// The class entries beyond those of the transport's registration, under
// the registry store's classes root: for each class its versioned and
// version-independent ProgIDs with the friendly name, "CLSID" and
// "CurVer", and under "CLSID\\{clsid}" the friendly name, "ProgID" (the
// versioned one), "VersionIndependentProgID", "Programmable" and
// "TypeLib". False with the reason.
bool WriteClassKeys(std::string* error);
// Removes the versioned ProgID keys (the transport removes the others).
void RemoveClassKeys();

// The Python client module made from the type table.
std::string AutomationPythonClient();

class AutomationServer : public AutomationServerHooks {
public:
  AutomationServer();
  ~AutomationServer() override;

  // The classes always; the bus only when the program was started for
  // automation ("-Embedding" or "/Automation"), as a program started by
  // the user is not asked for objects by the bus.
  bool RegisterClassObjects() override;
  void RevokeClassObjects() override;
  bool RegisterServer(std::string& error) override;
  bool UnregisterServer(std::string& error) override;

  bool IsServing() const { return static_cast<bool>(m_bus); }
  // Serves calls until the last object a client held is released.
  void Serve();

private:
  std::unique_ptr<DbusAutomationServer> m_bus;
};

}  // namespace OzCOM
