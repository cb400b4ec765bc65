#include "utilities/identifiers/GetUniqueID.h"

#include <ctime>
#include <mutex>

namespace {

std::mutex& UniqueIDMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

bool g_seeded = false;
DWORD g_next = 0;

// Hundredths of a second from 1 January 00:00:00 of this year to now, both
// as local calendar times.
DWORD HundredthsSinceNewYear() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_yday) * 86400u +
                                static_cast<std::uint64_t>(local.tm_hour) * 3600u +
                                static_cast<std::uint64_t>(local.tm_min) * 60u +
                                static_cast<std::uint64_t>(local.tm_sec);
  return static_cast<DWORD>(seconds * 100u + static_cast<std::uint64_t>(now.tv_nsec) / 10000000u);
}

}  // namespace

DWORD GetUniqueID() {
  std::lock_guard<std::mutex> lock(UniqueIDMutex());
  if (!g_seeded) {
    g_next = HundredthsSinceNewYear();
    g_seeded = true;
  }
  const DWORD candidate = g_next;
  if (candidate >= kMaxUniqueID) {
    g_next = 0;
    return kMaxUniqueID;
  }
  g_next = candidate + 1;
  return candidate;
}

void ReserveUniqueIDsThrough(DWORD highest) {
  if (highest > kMaxUniqueID) return;
  std::lock_guard<std::mutex> lock(UniqueIDMutex());
  if (!g_seeded) {
    g_next = HundredthsSinceNewYear();
    g_seeded = true;
  }
  // Past the largest identifier the count starts again at 0, as it does
  // when it is handed out.
  if (g_next <= highest) g_next = highest == kMaxUniqueID ? 0 : highest + 1;
}

void SetNextUniqueID(DWORD next) {
  std::lock_guard<std::mutex> lock(UniqueIDMutex());
  g_next = next;
  g_seeded = true;
}
