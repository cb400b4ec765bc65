#pragma once
// Pauses of the calling thread in the tests of threads and locks.
#include <chrono>
#include <thread>

namespace threadtest {

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace threadtest
