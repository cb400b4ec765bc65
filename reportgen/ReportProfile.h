#pragma once
// The application profile values the report generator reads (section
// "ReportGenerator": plot size, picture type, sub-plots) and the names its
// folders are made from (the application's settings key and profile name).
// The program installs its profile store here at start-up; without one the
// values are their defaults and the names the application's name.
#include <functional>

#include "platform/classlib/CString.h"

struct ReportProfile {
  // (section, key, default) -> value
  std::function<int(const char*, const char*, int)> readInt;
  std::function<CString(const char*, const char*, const char*)> readString;
  CString registryKey;  // empty: the application's name
  CString profileName;  // empty: the application's name

  static const ReportProfile& Get();
  // Installs profile and returns the one it replaces.
  static ReportProfile Set(const ReportProfile& profile);

  int ReadInt(const char* section, const char* key, int defaultValue) const;
  CString ReadString(const char* section, const char* key, const char* defaultValue) const;
  CString RegistryKey() const;
  CString ProfileName() const;
};
