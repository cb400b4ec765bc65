#include "app/project/ApplicationSignals.h"

ApplicationSignals& ApplicationSignals::Instance() {
  static ApplicationSignals hub;
  return hub;
}
