#pragma once
// The application-object base of every program on the framework: the
// per-user, all-users and maker folders, the profile's registry location,
// the application-settings document "AppSettings", the plug-in folder, the
// toolbar ids and the switch that mutes information message boxes.
//
// Folders: the per-user folder is $XDG_DATA_HOME (default ~/.local/share)
// /Nordveil/<application>/<major.minor>; the all-users and maker folders lie
// under the first folder of $XDG_DATA_DIRS (default /usr/local/share), which
// users normally cannot write.
#include "platform/classlib/CString.h"
#include "platform/window/CWinApp.h"
#include "utilities/OvPointer.h"

class CCmdUI;
class ConfigurationSection;


class OvApp : public CWinApp {
public:
  explicit OvApp(const char* applicationName);
  ~OvApp() override;
  OvApp(const OvApp&) = delete;
  OvApp& operator=(const OvApp&) = delete;

  virtual CString GetProjectPath() const;
  // The client's section of the per-user settings; the caller deletes it.
  // The user's own values come first, then the all-users file, then the
  // HTML resource defaultsId, then an empty section; defaults are copied
  // into the user's document once, when the client's section is created.
  virtual ConfigurationSection* GetAppSettings(const char* clientName, unsigned int defaultsId) const;

  // Fixes the profile location and both settings paths and opens the
  // per-user settings; a malformed per-user file throws the parser's
  // Exception.
  void SetRegistryLocation();

  CString GetAppDataDirectory() const;
  CString GetCommonAppDataDirectory() const;
  CString GetNordveilCommonAppDataDirectory() const;
  CString GetFilePathInExeFolder(const char* fileName) const;
  const CString& GetUserSettingsPath() const { return m_userSettingsPath; }
  const CString& GetCommonSettingsPath() const { return m_commonSettingsPath; }

  // The folder set here when it exists; else the installation's "Path"
  // value joined with "Plugins"; else "Plugins" beside the executable.
  CString GetPluginDirectory() const;
  void SetPluginDirectory(const char* path) { m_pluginDirectory = path ? path : ""; }
  void SetAboutBitmap(unsigned int id) { m_aboutBitmap = id; }
  unsigned int GetAboutBitmap() const { return m_aboutBitmap; }

  void SetToolbarIDs(const unsigned int* ids, unsigned int count);
  void GetToolbarIDs(const unsigned int*& ids, unsigned int& count) const;

  void MuteInfoMessages(bool mute) { m_infoMessagesMuted = mute; }
  bool MuteInfoMessages() const { return m_infoMessagesMuted; }

  // A message box of the application: a muted plain OK box answers IDOK
  // without being shown.
  virtual int DoMessageBox(const char* prompt, UINT type, UINT helpId);

  static void WriteAppInfo(ConfigurationSection* section);

  // The about command. The about box itself comes with the program's
  // dialogs: a program installs it with SetAboutBoxHandler.
  virtual void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* cmdUI);
  using AboutBoxHandler = void (*)(CWnd* parent, const char* productText, unsigned int bitmapId);
  static void SetAboutBoxHandler(AboutBoxHandler handler);

protected:
  DECLARE_MESSAGE_MAP()

private:
  using SectionPointer = OvPointer<ConfigurationSection>;
  CString m_pluginDirectory;
  CString m_userSettingsPath;
  CString m_commonSettingsPath;
  SectionPointer m_appSettings;
  unsigned int m_aboutBitmap = 13024;
  unsigned int m_toolbarIdCount = 0;
  unsigned int* m_toolbarIds = nullptr;
  bool m_infoMessagesMuted = false;
};

// The current application object when it is an OvApp, else null.
OvApp* OvGetApp();
// The main window of the application object, or null without one.
CWnd* OvGetMainWnd();

// Switches the current resource module for the life of the object.
class SetResourceInstance {
public:
  explicit SetResourceInstance(HINSTANCE module);
  SetResourceInstance(const SetResourceInstance& other) = default;
  SetResourceInstance& operator=(const SetResourceInstance& other) = default;
  virtual ~SetResourceInstance();

private:
  HINSTANCE m_saved;
};
