/*
 * Provides the shared signal hub and user settings, each created on first use.
 */
#include "app/project/ApplicationSignals.h"

ApplicationSignals& ApplicationSignals::Instance() {
  static ApplicationSignals hub;
  return hub;
}

UserSettings& UserSettings::Instance() {
  static UserSettings settings;
  return settings;
}
