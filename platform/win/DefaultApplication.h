#pragma once
// Opening a local folder or file with the desktop's default application
// for it (the file manager for a folder), told back when nothing could be
// started, with the desktop's own reason.
#include <functional>
#include <string>

// False when the path does not exist or no application could be started
// for it; error then holds why (the system's or the desktop's text).
bool OvOpenWithDefaultApplication(const char* path, std::string* error);

// How a file's address reaches the desktop: the launcher returns false with
// the reason in error. Tests put one of their own in place; an empty
// function brings back the desktop's. Returns the one before.
using OvDefaultApplicationLauncher = std::function<bool(const std::string& uri, std::string& error)>;
OvDefaultApplicationLauncher OvSetDefaultApplicationLauncher(OvDefaultApplicationLauncher launcher);
