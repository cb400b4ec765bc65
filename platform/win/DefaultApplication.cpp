/*
 * Hands a path or an address to a launcher and reports why when nothing starts. A path is first
 * checked for existence and turned into a file address; from there both entry points share one
 * helper, which picks the replaceable launcher or GIO. The caller's error string is optional and
 * is written only on failure.
 */
#include "platform/win/DefaultApplication.h"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// Guards g_launcher, which may be swapped while another thread is opening something.
std::mutex g_launcherMutex;
OvDefaultApplicationLauncher g_launcher;

// GIO's default application for the address's content type, started with
// the address as its one argument (no command line is built from it).
bool LaunchThroughDesktop(const std::string& uri, std::string& error) {
  GError* failure = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure)) return true;
  // Copied before g_error_free below, which releases the message.
  error = failure != nullptr && failure->message != nullptr ? failure->message : "No application could be started.";
  if (failure != nullptr) g_error_free(failure);
  return false;
}

// Through the launcher the tests put in place, else through the desktop.
bool LaunchDefaultApplication(const std::string& address, std::string& why) {
  OvDefaultApplicationLauncher launcher;
  {
    std::lock_guard<std::mutex> lock(g_launcherMutex);
    // Copied under the lock and called after its release, so a slow launcher holds up nobody and
    // one that calls OvSetDefaultApplicationLauncher does not deadlock.
    launcher = g_launcher;
  }
  const bool started = launcher ? launcher(address, why) : LaunchThroughDesktop(address, why);
  // Guarantees a reason on failure even if a launcher returns false without giving one.
  if (!started && why.empty()) why = "No application could be started.";
  return started;
}

}  // namespace

bool OvOpenAddressWithDefaultApplication(const char* address, std::string* error) {
  std::string why;
  // A null or empty address skips the launch and falls through to the same reporting as a failed
  // one.
  if (address == nullptr || *address == '\0') why = "The address is empty.";
  else if (LaunchDefaultApplication(address, why)) return true;
  if (error != nullptr) *error = why;
  return false;
}

bool OvOpenWithDefaultApplication(const char* path, std::string* error) {
  std::string why;
  const auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  if (path == nullptr || *path == '\0') return fail(std::strerror(ENOENT));
  std::error_code ec;
  // g_filename_to_uri accepts only absolute paths, so a relative one is resolved against the
  // current directory first.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return fail(ec.message());
  // A failed query, such as one without permission, gives its own text; a plain absence leaves ec
  // clear and gives the ENOENT text.
  if (!std::filesystem::exists(absolute, ec)) return fail(ec ? ec.message() : std::string(std::strerror(ENOENT)));
  GError* failure = nullptr;
  gchar* uri = g_filename_to_uri(absolute.lexically_normal().c_str(), nullptr, &failure);
  if (uri == nullptr) {
    why = failure != nullptr && failure->message != nullptr ? failure->message : "The path has no address.";
    if (failure != nullptr) g_error_free(failure);
    return fail(why);
  }
  // Copied so that the GLib buffer can be freed at once, ahead of both ways out below.
  const std::string address(uri);
  g_free(uri);
  if (!LaunchDefaultApplication(address, why)) return fail(why);
  return true;
}

OvDefaultApplicationLauncher OvSetDefaultApplicationLauncher(OvDefaultApplicationLauncher launcher) {
  std::lock_guard<std::mutex> lock(g_launcherMutex);
  // The old launcher is handed back so that a caller can restore it later by passing it in again.
  OvDefaultApplicationLauncher before = std::move(g_launcher);
  g_launcher = std::move(launcher);
  return before;
}
