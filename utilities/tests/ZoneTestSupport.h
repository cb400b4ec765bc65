#pragma once
// Tests of local times set the process's time zone themselves.
#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <string>

namespace zonetest {

// Sets TZ for the scope of a test and restores it afterwards.
class ZoneScope {
public:
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

}  // namespace zonetest
