/*
 * Builds the one shared hub on first use and returns it.
 */
#include "app/core/ApplicationSignals.h"

ApplicationSignals& ApplicationSignals::Instance() {
  static ApplicationSignals hub;
  return hub;
}
