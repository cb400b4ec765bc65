/*
 * Redirects the data folders and the registry store into a fresh temporary folder, so that tests
 * neither see nor change the user's settings. SetUp does this before a test calls App(), which
 * creates the application on first use and returns the same one afterwards. TearDown destroys the
 * application first, then resets the store and deletes the folder. The helpers read and write
 * whole files, and the two path methods name the settings files under the redirected folders.
 */
#pragma once
// A private world for one test: the XDG data folders, the registry store
// and an application object of the framework, all in a temporary folder
// that goes with the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/win/Registry.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"

namespace wftest {

namespace fs = std::filesystem;

constexpr const char* kAppName = "WfTestApp";

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class FrameworkWorld : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/ozwinframeworkXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_dataHome = m_root + "/data-home";
    m_dataDirs = m_root + "/data-dirs";
    fs::create_directories(m_dataHome);
    fs::create_directories(m_dataDirs);
    ::setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", m_dataDirs.c_str(), 1);
    OvRegistryStore::SetFolder(m_root + "/registry", true);
  }
  void TearDown() override {
    m_app.reset();
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  // The application object, with its registry location set.
  OvApp& App() {
    if (!m_app) {
      m_app = std::make_unique<OvApp>(kAppName);
      m_app->SetRegistryLocation();
    }
    return *m_app;
  }
  // The next App() call then builds a new application on the same folders, as a restart would.
  void EndApp() { m_app.reset(); }
  std::string UserSettingsFile() const {
    return m_dataHome + "/Nordveil/" + kAppName + "/" + Version() + "/" + kAppName + ".oxl";
  }
  std::string CommonSettingsFile() const {
    return m_dataDirs + "/Nordveil/" + kAppName + "/" + Version() + "/" + kAppName + ".oxl";
  }
  static std::string Version();

  std::string m_root;
  std::string m_dataHome;
  std::string m_dataDirs;
  std::unique_ptr<OvApp> m_app;
};

inline std::string FrameworkWorld::Version() {
  return std::string(static_cast<const char*>(OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionMajorMinor)));
}

}  // namespace wftest
