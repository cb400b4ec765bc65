/*
 * Makes the classes of the type table creatable in the process, puts their interfaces on the bus
 * when the program runs for automation, and writes or removes their registry entries and the
 * Python client module. RegisterClassObjects must succeed with a bus before Serve does anything;
 * Serve then blocks until the last release quits the bus. Registration and removal walk the same
 * class table, so a change there reaches both. RevokeClassObjects, also run by the destructor,
 * stops the bus before the classes go.
 */
#include "app/automation/AutomationServer.h"

#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "app/automation/AutomationTypes.h"
#include "app/automation/ImportObjects.h"
#include "app/automation/OzmiraObject.h"
#include "app/automation/ProjectObject.h"
#include "app/automation/ResultObjects.h"
#include "app/automation/Vectors.h"
#include "app/core/CurrentObjects.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/ServerRegistration.h"
#include "platform/automation/TypeExport.h"
#include "platform/win/Registry.h"
#include "streams/source/CompoundFileStreamSource.h"

namespace OzCOM {

namespace {

// The names are those of the class table in AutomationTypes.cpp. A class added there needs a
// branch here too, or its creation yields null.
IDispatch* CreateServerObject(const char* name) {
  const std::string kind = name;
  if (kind == "Ozmira") return new Ozmira();
  if (kind == "TemplateSettings") return new TemplateSettings();
  if (kind == "StringVector") return new StringVector();
  if (kind == "FloatVector") return new FloatVector();
  if (kind == "IntVector") return new IntVector();
  if (kind == "StringMatrix") return new StringMatrix();
  if (kind == "Project") return new Project();
  if (kind == "Import") return new Import();
  if (kind == "ResultData") return new ResultData();
  // A request of no result vector, bound to no model: it answers as a
  // request of another model would.
  if (kind == "ProjectData") return new ProjectData(nullptr);
  return nullptr;
}

std::string ServerExecutablePath() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminator, so the length it returns bounds the text. A failed or empty
  // read falls back to the bare program name.
  return length > 0 ? std::string(buffer, std::size_t(length)) : std::string("ozmira");
}

bool SetClassKeyText(const std::string& key, const std::string& value, std::string* error) {
  // Sets the key's unnamed default value; the size counts the terminating null, as REG_SZ data
  // does.
  const LSTATUS status =
      RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
  if (status == ERROR_SUCCESS) return true;
  if (error) *error = "cannot write the registry key " + key;
  return false;
}

// A named value of a key of the classes root (the key is made when missing).
bool SetClassKeyValue(const std::string& key, const char* name, const std::string& value, std::string* error) {
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKey(HKEY_CLASSES_ROOT, key.c_str(), &handle);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueEx(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
    // Closed whether or not the value was written; status still carries the outcome to the test
    // below.
    RegCloseKey(handle);
  }
  if (status == ERROR_SUCCESS) return true;
  if (error) *error = "cannot write the registry value " + key + "\\" + name;
  return false;
}

}  // namespace

// Stops at the first failed write and leaves the keys already written. For StringVector,
// "Ozmira.StringVector\\CurVer" gets "Ozmira.StringVector.1", which leads from the plain ProgID to
// the versioned one.
bool WriteClassKeys(std::string* error) {
  for (const ClassInfo& info : Classes()) {
    const std::string id = AutomationRegistration::ClassIdText(info.clsid);
    const std::string versioned = info.progId, plain = info.progIdNoVersion, clsidKey = "CLSID\\" + id;
    const std::pair<std::string, std::string> keys[] = {
        {versioned, info.friendlyName},
        {versioned + "\\CLSID", id},
        {plain, info.friendlyName},
        {plain + "\\CLSID", id},
        {plain + "\\CurVer", versioned},
        {clsidKey, info.friendlyName},
        {clsidKey + "\\ProgID", versioned},
        {clsidKey + "\\VersionIndependentProgID", plain},
        {clsidKey + "\\Programmable", ""},
        {clsidKey + "\\TypeLib", kTypeLibraryId},
    };
    for (const auto& [key, value] : keys)
      if (!SetClassKeyText(key, value, error)) return false;
    // Each object lives on the program's user-interface thread, and the
    // class names the module it belongs to.
    if (!SetClassKeyValue(clsidKey + "\\LocalServer32", "ThreadingModel", "apartment", error) ||
        !SetClassKeyValue(clsidKey, "AppID", kApplicationId, error))
      return false;
  }
  return true;
}

void RemoveClassKeys() {
  for (const ClassInfo& info : Classes()) RegDeleteTree(HKEY_CLASSES_ROOT, info.progId);
}

void RegisterAutomationClasses() {
  for (const ClassInfo& info : Classes()) {
    const char* name = info.name;
    // The lambda copies the name pointer, not info. It stays valid after the loop because it
    // points to a string literal of the class table.
    AutomationClasses::Register(info.clsid, info.progIdNoVersion, [name] { return CreateServerObject(name); });
    AutomationClasses::AddProgId(info.clsid, info.progId);
  }
}

void UnregisterAutomationClasses() {
  for (const ClassInfo& info : Classes()) AutomationClasses::Unregister(info.clsid);
}

std::string AutomationPythonClient() { return AutomationTypes::PythonClient(AllInterfaces(), kTypeLibraryHelp); }

AutomationServer::AutomationServer() = default;
AutomationServer::~AutomationServer() { RevokeClassObjects(); }

bool AutomationServer::RegisterClassObjects() {
  RegisterAutomationClasses();
  OzmiraApp* app = GetOzmiraApp();
  const bool forAutomation =
      app != nullptr && (app->GetCommandLine().m_bRunEmbedded || app->GetCommandLine().m_bRunAutomated);
  if (!forAutomation) return true;
  // Creations and saves killed inside an earlier server left their work
  // files beside projects no client may name again; a record whose writer
  // still runs is locked and stays.
  CompoundFileStreamSource::RemoveAllSaveLeftovers(GetProjectTempFolder());
  m_bus = std::make_unique<DbusAutomationServer>();
  // The interfaces are added before Start, so the bus knows them when it begins to take calls.
  for (const AutomationInterface* type : AllInterfaces()) m_bus->AddInterface(*type);
  std::string error;
  if (!m_bus->Start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    // Dropping the bus makes IsServing false and Serve a no-op. The in-process classes stay
    // registered until RevokeClassObjects.
    m_bus.reset();
    return false;
  }
  return true;
}

void AutomationServer::RevokeClassObjects() {
  if (m_bus) m_bus->Stop();
  m_bus.reset();
  UnregisterAutomationClasses();
}

bool AutomationServer::RegisterServer(std::string& error) {
  RegisterAutomationClasses();
  // The class keys are written only after the transport's registration has succeeded.
  if (!AutomationRegistration::RegisterServer(ServerExecutablePath(), &error) || !WriteClassKeys(&error)) return false;
  // The client module beside the service file, for programs that script
  // the server from Python.
  const std::string service = AutomationRegistration::ServiceFilePath();
  // Keeps the folder with its slash: "/a/b/x.service" gives "/a/b/". Without a slash, npos + 1
  // wraps to 0 and the folder is empty. UnregisterServer builds the same path, so the file name
  // must change in both.
  const std::string module = service.substr(0, service.rfind('/') + 1) + "ozmira_automation.py";
  std::ofstream(module) << AutomationPythonClient();
  return true;
}

bool AutomationServer::UnregisterServer(std::string& error) {
  RegisterAutomationClasses();
  const std::string service = AutomationRegistration::ServiceFilePath();
  // The result is ignored, so a module that is already gone does not fail the removal.
  std::remove((service.substr(0, service.rfind('/') + 1) + "ozmira_automation.py").c_str());
  RemoveClassKeys();
  return AutomationRegistration::UnregisterServer(&error);
}

void AutomationServer::Serve() {
  if (!m_bus) return;
  // The callback captures this, so it is cleared once Run returns; otherwise a later release could
  // call into a destroyed server.
  AutomationModule::SetOnLastRelease([this] {
    if (m_bus) m_bus->Quit();
  });
  m_bus->Run();
  AutomationModule::SetOnLastRelease(nullptr);
}

}  // namespace OzCOM
