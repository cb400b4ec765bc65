/*
 * Turns successive /proc/stat texts into load percentages and counts them against a limit. Init
 * stores the settings and starts Run, which hands a fresh text to Sample about once a second;
 * Sample has LoadBetween compare it with the text kept from the round before. m_previous and
 * m_hits have no lock, so only one thread at a time may call Sample, while the atomic m_lastValue
 * can be read from others.
 */
#include "winframework/services/ProcessorMonitor.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Busy and total jiffies of the "cpu" line; false without one.
bool CpuTimes(const std::string& text, unsigned long long& busy, unsigned long long& total) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The blank matters: it picks the line of totals and passes over "cpu0", "cpu1" and so on.
    if (line.compare(0, 4, "cpu ") != 0) continue;
    std::istringstream fields(line.substr(4));
    std::vector<unsigned long long> v;
    unsigned long long x;
    while (fields >> x) v.push_back(x);
    if (v.size() < 4) return false;
    total = 0;
    for (std::size_t i = 0; i < v.size() && i < 8; ++i) total += v[i];  // guest time is already in user
    const unsigned long long idle = v[3] + (v.size() > 4 ? v[4] : 0);    // idle and I/O wait
    busy = total - idle;
    return true;
  }
  return false;
}

bool ReadProcStat(std::string& text) {
  std::ifstream file("/proc/stat");
  if (!file) return false;
  std::ostringstream all;
  all << file.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

ProcessorMonitor::ProcessorMonitor() : m_reader(ReadProcStat) {}

ProcessorMonitor& ProcessorMonitor::operator=(const ProcessorMonitor& other) {
  if (this == &other) return *this;
  m_callback = other.m_callback;
  m_param = other.m_param;
  m_valueLimit = other.m_valueLimit;
  m_hitLimit = other.m_hitLimit;
  m_lastValue = other.m_lastValue.load();
  return *this;
}

ProcessorMonitor::~ProcessorMonitor() {
  if (!m_thread.joinable()) return;
  {
    // Changed under the lock so that the store cannot fall between Run's check and its wait, where
    // the wake-up would be lost.
    std::lock_guard<std::mutex> guard(m_waitLock);
    m_run = 0;
  }
  m_wake.notify_all();
  m_thread.join();
}

void ProcessorMonitor::Init(int valueLimit, int hitLimit, Callback callback, void* param) {
  if (m_thread.joinable()) return;
  // These fields are plain, so they must be set before the thread that reads them starts.
  m_valueLimit = valueLimit;
  m_hitLimit = hitLimit;
  m_callback = callback;
  m_param = param;
  m_thread = std::thread([this] { Run(); });
}

int ProcessorMonitor::LoadBetween(const std::string& before, const std::string& after) {
  unsigned long long busy0, total0, busy1, total1;
  if (!CpuTimes(before, busy0, total0) || !CpuTimes(after, busy1, total1) || total1 <= total0 || busy1 < busy0)
    return -1;
  // Busy 100 to 150 while total goes 1000 to 1200 gives 50 * 100 / 200 = 25; fractions are cut
  // off.
  return static_cast<int>((busy1 - busy0) * 100 / (total1 - total0));
}

bool ProcessorMonitor::Sample(const std::string& procStat) {
  if (m_previous.empty()) {
    m_previous = procStat;
    m_hits = 0;
    return false;
  }
  const int value = LoadBetween(m_previous, procStat);
  m_previous = procStat;
  if (value < 0) return false;
  m_lastValue = value;
  // With limit 80 and hit limit 3, loads of 90, 85, 70, 95, 90 count 1, 2, 1, 2, 3, and the fifth
  // calls back.
  if (value < m_valueLimit) {
    if (m_hits > 0) --m_hits;
  } else {
    ++m_hits;
  }
  if (m_hits < m_hitLimit) return false;
  m_hits = 0;
  if (m_callback) m_callback(this, m_param);
  return true;
}

void ProcessorMonitor::Run() {
  std::string text;
  if (!m_reader || !m_reader(text)) return;
  m_previous.clear();
  Sample(text);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_waitLock);
      // Woken at once by the destructor; otherwise one sample a second.
      if (m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_run.load() == 0; })) break;
    }
    // A failed read skips the round; m_previous stays, so the next load covers the longer span.
    if (m_reader(text)) Sample(text);
  }
  m_run = 1;
}
