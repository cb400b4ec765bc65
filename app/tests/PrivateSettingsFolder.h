#pragma once
// The app tests create the program's application, document and frames in
// their own process, and those read and write the per-user settings: the
// test program gives itself private settings, data and state folders before any
// test runs (PrivateSettingsFolder.cpp), so a test run never changes the
// user's own files.
#include <string>

namespace apptests {

// The settings folder the user's own programs use ($XDG_CONFIG_HOME as the
// test program found it, else ~/.config), which the tests must leave alone.
const std::string& UsersConfigHome();

// The private folder XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME lie in.
const std::string& PrivateSettingsRoot();

}  // namespace apptests
