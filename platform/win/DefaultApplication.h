#pragma once
// Opening a local folder or file, or an address, with the desktop's default
// application for it (through GIO: the file manager for a folder, the
// browser for a web address), told back when nothing could be started,
// with the desktop's own reason. ShellExecute opens through here too.
#include <functional>
#include <string>

// False when the path does not exist or no application could be started
// for it; error then holds why (the system's or the desktop's text).
bool OvOpenWithDefaultApplication(const char* path, std::string* error);

// The same for an address (http, https, mailto or file): the application
// the desktop has for its scheme. The caller decides which addresses may
// be opened at all.
bool OvOpenAddressWithDefaultApplication(const char* address, std::string* error);

// How a file's address reaches the desktop: the launcher returns false with
// the reason in error. Tests put one of their own in place; an empty
// function brings back the desktop's. Returns the one before.
using OvDefaultApplicationLauncher = std::function<bool(const std::string& uri, std::string& error)>;
OvDefaultApplicationLauncher OvSetDefaultApplicationLauncher(OvDefaultApplicationLauncher launcher);
