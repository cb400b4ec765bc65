#pragma once
// Watches the total processor load (from /proc/stat, once a second) on a
// thread of its own and calls back when the load has stayed at or above the
// value limit for the hit limit (a sample below the limit takes one hit
// back). The callback runs on the monitor's thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ProcessorMonitor {
public:
  typedef void (*Callback)(const ProcessorMonitor* monitor, void* param);
  // The text of /proc/stat; false when it cannot be read.
  typedef std::function<bool(std::string& text)> StatReader;

  ProcessorMonitor();
  ProcessorMonitor& operator=(const ProcessorMonitor& other);
  ProcessorMonitor(const ProcessorMonitor&) = delete;
  // Stops the thread (it ends within one sampling round).
  ~ProcessorMonitor();

  // Starts the thread; nothing happens when it runs already.
  void Init(int valueLimit, int hitLimit, Callback callback, void* param);
  // Where the samples come from (default: /proc/stat); before Init.
  void SetStatReader(StatReader reader) { m_reader = std::move(reader); }

  void* GetParam() const { return m_param; }
  int GetValueLimit() const { return m_valueLimit; }
  int GetHitLimit() const { return m_hitLimit; }
  int GetLastValue() const { return m_lastValue; }

  // One sample: the load since the previous /proc/stat text (per cent),
  // counted against the limits; true when the callback was due (it has
  // then been called and the count starts again). The first text only
  // sets the reference.
  bool Sample(const std::string& procStat);
  // The load in per cent between two /proc/stat texts; -1 when either does
  // not hold a "cpu" line or no time passed.
  static int LoadBetween(const std::string& before, const std::string& after);

private:
  void Run();

  Callback m_callback = nullptr;
  std::thread m_thread;
  std::atomic<int> m_run{1};
  void* m_param = nullptr;
  int m_valueLimit = -1;
  int m_hitLimit = -1;
  std::atomic<int> m_lastValue{0};
  int m_hits = 0;
  std::string m_previous;
  StatReader m_reader;
  std::mutex m_waitLock;
  std::condition_variable m_wake;
};
