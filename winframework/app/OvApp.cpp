/*
 * Provides the services shared by the programs' application objects: folders, settings, message
 * boxes, toolbar ids and the About command. SetRegistryLocation derives the settings paths from
 * the application name and version and opens the user's document in m_appSettings. GetAppSettings
 * needs that document and hands out sections of it, filled with defaults on first use. The
 * destructor flushes and closes it before the XML layer is shut down.
 */
#include "winframework/app/OvApp.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/classlib/AppModule.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWnd.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

constexpr const char* kMakerName = "Nordveil";
constexpr const char* kAppSettingsSection = "AppSettings";

// One pointer for the whole process; a later SetAboutBoxHandler replaces the earlier handler.
OvApp::AboutBoxHandler g_aboutBoxHandler = nullptr;

// A relative or empty value of the variable is ignored and the folder under HOME is used. Without
// HOME the result is empty, which AppFolderPath passes on.
CString XdgFolderOrHome(const char* variable, const char* homeDefault) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value == '/') return CString(value);
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return CString();
  return CString(home) + homeDefault;
}

CString FirstSharedDataFolder() {
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  std::size_t start = 0;
  // Takes the first absolute entry: ":data:/opt/share:/usr/share" skips the empty and the relative
  // part and gives "/opt/share". A trailing colon leaves start equal to the size, where substr
  // still gives an empty part and the loop ends.
  while (start <= dirs.size()) {
    const std::size_t colon = dirs.find(':', start);
    const std::string part = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!part.empty() && part[0] == '/') return CString(part.c_str());
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return CString("/usr/local/share");
}

CString AppVersionText() { return OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionMajorMinor); }

// Asking for a folder also tries to create it, so the Get...Directory methods built on this can
// change the disk. An empty base stays empty, so no path relative to the working directory arises.
CString AppFolderPath(const CString& base, std::initializer_list<CString> parts) {
  if (base.IsEmpty()) return CString();
  CString path = base;
  for (const CString& part : parts) path = OvPathAppend(path, part);
  if (FileExist(path) != 1) CreateFolder(path);  // returned even when it cannot be made
  return path;
}

bool IsReadableFile(const CString& path) {
  // FileExist answers 2 for a file and 1 for a folder, as its uses here show.
  if (path.IsEmpty() || FileExist(path) != 2) return false;
  std::ifstream file(static_cast<const char*>(path));
  return file.good();
}

}  // namespace

BEGIN_MESSAGE_MAP(OvApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &OvApp::OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, &OvApp::OnUpdateAppAbout)
END_MESSAGE_MAP()

OvApp::OvApp(const char* applicationName) : CWinApp(applicationName) {
  if (applicationName != nullptr && *applicationName != '\0') OvSetAppName(applicationName);
  XMLSection::Initialize();
}

OvApp::~OvApp() {
  delete[] m_toolbarIds;
  // The exit writes the user's settings; a file that cannot be written must
  // not end the program from a destructor.
  try {
    if (m_appSettings.Get() != nullptr) m_appSettings->Flush();
  } catch (const Exception&) {
  }
  // Released by hand because members are destroyed only after this body, which would be after
  // Terminate.
  m_appSettings.Reset();
  XMLSection::Terminate();
}

CString OvApp::GetProjectPath() const { return CString(); }

void OvApp::SetRegistryLocation() {
  const CString version = AppVersionText();
  SetRegistryKey(kMakerName);
  m_pszProfileName = OvSystemInfo::GetApplicationName() + "\\" + version;
  const CString fileName = OvSystemInfo::GetApplicationName() + "." + XMLSection::NordveilXMLExtension();
  // The folder contains the major.minor version, so another minor version has its own settings
  // file.
  m_userSettingsPath = OvPathAppend(GetAppDataDirectory(), fileName);
  m_commonSettingsPath = OvPathAppend(GetCommonAppDataDirectory(), fileName);

  std::unique_ptr<XMLSection> document(new XMLSection(m_userSettingsPath));
  // When the section is found, the document object itself moves to it and becomes m_appSettings.
  // Otherwise the new section is kept and the document object is deleted on return. Only a new
  // section gets the name and version, so existing ones are left as they were.
  if (document->ChangeSubSection(kAppSettingsSection)) {
    m_appSettings.Reset(document.release());
    return;
  }
  ConfigurationSection* created = document->CreateSubSection(kAppSettingsSection);
  m_appSettings.Reset(created);
  WriteAppInfo(created);
}

ConfigurationSection* OvApp::GetAppSettings(const char* clientName, unsigned int defaultsId) const {
  // SetRegistryLocation must have run first; a null client name ends in the same exception.
  if (m_appSettings.Get() == nullptr || clientName == nullptr)
    throw InvalidOperationException(CString("The application settings are not open."));
  std::unique_ptr<ConfigurationSection> common;
  if (IsReadableFile(m_commonSettingsPath)) {
    try {
      common.reset(new XMLSection(m_commonSettingsPath));
    } catch (const Exception&) {
      common.reset();  // no all-users defaults
    }
  }
  std::unique_ptr<ConfigurationSection> builtIn;
  if (defaultsId != 0) {
    try {
      builtIn.reset(new XMLSection(defaultsId));
    } catch (const Exception&) {
      builtIn.reset();  // no built-in defaults
    }
  }

  // Works on a copy, so that changing to the client's section does not move m_appSettings away
  // from "AppSettings".
  std::unique_ptr<ConfigurationSection> user(m_appSettings->Copy());
  if (user->ChangeSubSection(clientName)) return user.release();

  std::unique_ptr<ConfigurationSection> created(user->CreateSubSection(clientName));
  // The first source that has the client's section supplies all the defaults; the two are not
  // merged. If the all-users file has one key and the built-in resource five, only the one is
  // copied. Later calls find the section and return above, so changed defaults no longer reach
  // this user.
  for (ConfigurationSection* source : {common.get(), builtIn.get()}) {
    if (source == nullptr) continue;
    std::unique_ptr<ConfigurationSection> defaults(source->CopyAndChangeSubSection(kAppSettingsSection));
    if (!defaults) continue;
    std::unique_ptr<ConfigurationSection> client(defaults->CopyAndChangeSubSection(clientName));
    if (!client) continue;
    client->WriteToSection(created.get());
    break;
  }
  return created.release();
}

CString OvApp::GetAppDataDirectory() const {
  return AppFolderPath(XdgFolderOrHome("XDG_DATA_HOME", "/.local/share"),
                    {CString(kMakerName), OvSystemInfo::GetApplicationName(), AppVersionText()});
}

CString OvApp::GetCommonAppDataDirectory() const {
  return AppFolderPath(FirstSharedDataFolder(), {CString(kMakerName), OvSystemInfo::GetApplicationName(), AppVersionText()});
}

CString OvApp::GetNordveilCommonAppDataDirectory() const {
  return AppFolderPath(FirstSharedDataFolder(), {CString(kMakerName)});
}

CString OvApp::GetFilePathInExeFolder(const char* fileName) const {
  return OvPathAppend(OvGetExecutableDirectory(), fileName);
}

CString OvApp::GetPluginDirectory() const {
  // A folder that was set but does not exist falls through to the installation's path, which is
  // returned without such a test.
  if (!m_pluginDirectory.IsEmpty() && FileExist(m_pluginDirectory) == 1) return m_pluginDirectory;
  const CString installKey = GetRegistryBaseKeyName() + "\\Install";
  const CString installed = OvGetRegKey(HKEY_LOCAL_MACHINE, installKey, "Path", "");
  if (!installed.IsEmpty()) return OvPathAppend(installed, "Plugins");
  return OvPathAppend(OvGetExecutableDirectory(), "Plugins");
}

void OvApp::SetToolbarIDs(const unsigned int* ids, unsigned int count) {
  delete[] m_toolbarIds;
  // Cleared before the allocation, so that a failing new leaves an empty list and no pointer to
  // freed memory.
  m_toolbarIds = nullptr;
  m_toolbarIdCount = 0;
  if (ids == nullptr || count == 0) return;
  m_toolbarIds = new unsigned int[count];
  for (unsigned int i = 0; i < count; ++i) m_toolbarIds[i] = ids[i];
  m_toolbarIdCount = count;
}

void OvApp::GetToolbarIDs(const unsigned int*& ids, unsigned int& count) const {
  // The array stays owned by this object and is valid until the next SetToolbarIDs.
  ids = m_toolbarIds;
  count = m_toolbarIdCount;
}

int OvApp::DoMessageBox(const char* prompt, UINT type, UINT) {
  // The low four bits hold the button set and MB_OK is 0. The icon is not looked at: MB_OK with
  // MB_ICONERROR (0x10) is muted too, while MB_YESNO (0x04) is still shown and gets a real answer.
  if (m_infoMessagesMuted && (type & 0x0F) == MB_OK) return IDOK;
  return OvMessageBox(m_pMainWnd, prompt, OvSystemInfo::GetApplicationName(), type);
}

void OvApp::WriteAppInfo(ConfigurationSection* section) {
  if (section == nullptr) return;
  section->WriteKey("AppName", OvSystemInfo::GetApplicationName());
  section->WriteKey("Version", AppVersionText());
}

void OvApp::OnAppAbout() {
  if (g_aboutBoxHandler != nullptr)
    g_aboutBoxHandler(m_pMainWnd, OvSystemInfo::GetApplicationName(), m_aboutBitmap);
}

void OvApp::OnUpdateAppAbout(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  CString text(LanguageString::Get(OvFrameworkIds::kAboutMenuText));
  const int at = text.Find("%1!s!");
  // The marker "%1!s!" is five characters long, hence at + 5: "About %1!s!..." has it at 6, and
  // Mid(11) keeps the dots. A text without the marker is used unchanged.
  if (at >= 0) text = text.Left(at) + OvSystemInfo::GetApplicationName() + text.Mid(at + 5);
  cmdUI->SetText(text);
}

void OvApp::SetAboutBoxHandler(AboutBoxHandler handler) { g_aboutBoxHandler = handler; }

OvApp* OvGetApp() { return dynamic_cast<OvApp*>(AfxGetApp()); }

CWnd* OvGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

// The old handle is saved in the initializer, before the switch. Nested objects are destroyed in
// reverse order, so each puts back what it found.
SetResourceInstance::SetResourceInstance(HINSTANCE module) : m_saved(AfxGetResourceHandle()) {
  AfxSetResourceHandle(module);
}

SetResourceInstance::~SetResourceInstance() { AfxSetResourceHandle(m_saved); }
