/*
 * Works out where the user's settings file and the program's default file lie, and moves one
 * settings document between disk and memory. The constructor fixes m_file, Load fills the document
 * from it, GetRootNode gives access to the content, and Save writes it back. DefaultFile looks at
 * a process-wide override first, so SetDefaultFile must run before a handler is constructed if it
 * is to affect the seeding.
 */
#include "glplotviews/config/ConfigHandler.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "glplot/settings/ConfigObj.h"
#include "winframework/app/OvApp.h"
#include "winframework/app/SystemHelpers.h"

#ifndef OZ_PROGRAM_DATA_FOLDER
#define OZ_PROGRAM_DATA_FOLDER "../share/ozmira"
#endif

namespace OvPlot {

namespace fs = std::filesystem;

namespace {

// A function-local static exists from its first use, so the override can be set even while other
// statics are being initialised.
std::string& ConfigDefaultFileOverride() {
  static std::string path;
  return path;
}

}  // namespace

std::string ConfigHandler::UserFile() {
  std::string base;
  // An empty variable counts as unset, here and for HOME. With neither, the result is
  // ./.config/ozmira/glplotconfig.xml, relative to the working directory.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return (fs::path(base) / "ozmira" / kFileName).string();
}

std::string ConfigHandler::DefaultFile() {
  if (!ConfigDefaultFileOverride().empty()) return ConfigDefaultFileOverride();
  std::string beside;
  if (auto* app = dynamic_cast<OvApp*>(AfxGetApp())) {
    beside = app->GetFilePathInExeFolder(kFileName).GetString();
  } else {
    const char* folder = OvGetExecutableDirectory();
    beside = (fs::path(folder ? folder : ".") / kFileName).string();
  }
  // A Linux installation keeps its data out of the program's folder: the
  // file then lies in the program's data folder, by the path from the
  // program's folder that the build tree and the installation share.
  std::error_code error;
  // The error_code overload makes a failed check count as "not there" instead of throwing.
  if (fs::exists(beside, error)) return beside;
  const fs::path data = (fs::path(beside).parent_path() / OZ_PROGRAM_DATA_FOLDER / kFileName).lexically_normal();
  if (fs::exists(data, error)) return data.string();
  // The path may name no existing file; the constructor and RestoreDefaultSettings check before
  // they copy.
  return beside;
}

void ConfigHandler::SetDefaultFile(const std::string& path) { ConfigDefaultFileOverride() = path; }

ConfigHandler::ConfigHandler() : m_config(new ConfigObj) {
  const fs::path user = UserFile();
  fs::create_directories(user.parent_path());
  // Without a default file nothing is copied, but m_file is still set, so a later Save has a
  // target.
  if (!fs::exists(user)) {
    const fs::path seed = DefaultFile();
    if (fs::exists(seed)) fs::copy_file(seed, user);
  }
  m_file = user.string();
}

bool ConfigHandler::Load() { return m_config->LoadFile(m_file); }

bool ConfigHandler::Save() const {
  if (m_file.empty()) return m_config->SaveFile();
  // Written beside the file and renamed over it: a save that fails half
  // way leaves the user's previous settings as they were.
  const std::string temporary = m_file + ".tmp" + std::to_string(::getpid());
  // The process id in the name keeps two running programs from writing the same temporary file.
  if (!m_config->SaveFile(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  // The temporary lies in the same folder, so the rename stays within one directory and replaces
  // the old file in one step.
  if (std::rename(temporary.c_str(), m_file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

boost::shared_ptr<ConfigNode> ConfigHandler::GetRootNode() {
  if (!m_config) return boost::shared_ptr<ConfigNode>();
  ConfigNode root = m_config->RootNode();
  if (root.IsValid()) {
    if (root.GetName() != "PlotSettings") return boost::shared_ptr<ConfigNode>();
    return boost::shared_ptr<ConfigNode>(new ConfigNode(root));
  }
  return boost::shared_ptr<ConfigNode>(new ConfigNode(m_config->AddNode("PlotSettings")));
}

bool ConfigHandler::RestoreDefaultSettings() {
  try {
    // Works on UserFile(), not on m_file, so a path given to SetFile plays no part here.
    const fs::path user = UserFile();
    const fs::path seed = DefaultFile();
    std::error_code error;
    if (!fs::exists(seed, error)) return false;
    fs::create_directories(user.parent_path(), error);
    // copy_file without options refuses an existing target, so the old file has to go first.
    if (fs::exists(user, error) && !fs::remove(user, error)) return false;
    return fs::copy_file(seed, user, error) && !error;
  } catch (...) {
    return false;
  }
}

}  // namespace OvPlot
