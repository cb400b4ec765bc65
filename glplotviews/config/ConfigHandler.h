#pragma once
// The per-user file of the OpenGL plot settings, "glplotconfig.xml" in
// $XDG_CONFIG_HOME/ozmira/ (default ~/.config/ozmira/), and the settings
// document read from it. The user's file is made from the program's
// default file the first time a handler is created; it is read only when
// a view asks (Load) and written only when the user saves the settings as
// defaults (Save, through a temporary file renamed over the old one, so a
// failed save leaves the previous file). Copies share the document.
#include <string>

#include <boost/shared_ptr.hpp>

namespace OvPlot {

class ConfigNode;
class ConfigObj;

class ConfigHandler {
public:
  // Seeds the user's file from the default file when it is missing. File
  // system errors while checking or copying propagate.
  ConfigHandler();

  std::string GetFile() const { return m_file; }
  void SetFile(const std::string& file) { m_file = file; }
  boost::shared_ptr<ConfigObj> GetConfig() { return m_config; }
  bool Load();
  bool Save() const;
  // The root element "PlotSettings"; empty when the document's root has
  // another name. A document without root gets one in memory.
  boost::shared_ptr<ConfigNode> GetRootNode();
  // Puts the default file back over the user's; false when there is no
  // default file or the copy failed. Never throws. The document in memory
  // is not reloaded.
  bool RestoreDefaultSettings();

  static constexpr const char* kFileName = "glplotconfig.xml";
  // The user's file: $XDG_CONFIG_HOME/ozmira/glplotconfig.xml.
  static std::string UserFile();
  // The program's default file: the one set here, else "glplotconfig.xml"
  // in the program's folder, else the one in the program's data folder
  // (share/ozmira beside the program's bin folder).
  static std::string DefaultFile();
  static void SetDefaultFile(const std::string& path);

private:
  boost::shared_ptr<ConfigObj> m_config;
  std::string m_file;
};

}  // namespace OvPlot
