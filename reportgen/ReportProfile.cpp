/*
 * Keeps one process-wide profile of settings callbacks and names, swapped as a whole by Set, and
 * answers reads with defaults wherever a callback or name is not filled in.
 */
#include "reportgen/ReportProfile.h"

#include <mutex>

#include "platform/classlib/AppModule.h"

namespace {

std::mutex& ReportProfileMutex() {
  static std::mutex mutex;
  return mutex;
}

ReportProfile& InstalledReportProfile() {
  static ReportProfile profile;
  return profile;
}

}  // namespace

const ReportProfile& ReportProfile::Get() {
  std::lock_guard<std::mutex> lock(ReportProfileMutex());
  return InstalledReportProfile();
}

// Copying the old profile and storing the new one happen under one lock, so no other Set can slip
// between them.
ReportProfile ReportProfile::Set(const ReportProfile& profile) {
  std::lock_guard<std::mutex> lock(ReportProfileMutex());
  ReportProfile previous = InstalledReportProfile();
  InstalledReportProfile() = profile;
  return previous;
}

// Calling an empty std::function would throw, so it is tested first.
int ReportProfile::ReadInt(const char* section, const char* key, int defaultValue) const {
  return readInt ? readInt(section, key, defaultValue) : defaultValue;
}

CString ReportProfile::ReadString(const char* section, const char* key, const char* defaultValue) const {
  return readString ? readString(section, key, defaultValue) : CString(defaultValue);
}

CString ReportProfile::RegistryKey() const { return registryKey.IsEmpty() ? OvGetAppName() : registryKey; }

CString ReportProfile::ProfileName() const { return profileName.IsEmpty() ? OvGetAppName() : profileName; }
