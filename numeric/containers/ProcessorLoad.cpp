#include "numeric/containers/ProcessorLoad.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

namespace NCMultiThreading {

bool ReadProcessorTimes(std::istream& procStat, const std::vector<int>& processors, ProcessorTimes& out) {
  out = ProcessorTimes();
  if (processors.empty()) return false;
  std::vector<char> seen(static_cast<std::size_t>(*std::max_element(processors.begin(), processors.end())) + 1, 0);
  for (int p : processors)
    if (p >= 0) seen[static_cast<std::size_t>(p)] = 1;
  std::string line;
  int found = 0;
  while (std::getline(procStat, line)) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    char* end = nullptr;
    const long cpu = std::strtol(line.c_str() + 3, &end, 10);
    if (cpu < 0 || static_cast<std::size_t>(cpu) >= seen.size() || seen[static_cast<std::size_t>(cpu)] == 0) continue;
    // user nice system idle iowait irq softirq steal (guest time is in user already)
    long long field[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const char* at = end;
    int read = 0;
    for (; read < 8; ++read) {
      char* next = nullptr;
      errno = 0;
      const long long value = std::strtoll(at, &next, 10);
      if (next == at || errno != 0 || value < 0) break;
      field[read] = value;
      at = next;
    }
    if (read < 4) return false;
    long long total = 0;
    for (long long value : field) total += value;
    out.total += total;
    out.idle += field[3] + field[4];
    out.niced += field[1];
    seen[static_cast<std::size_t>(cpu)] = 0;
    ++found;
  }
  out.processors = found;
  return found == static_cast<int>(processors.size());
}

bool ReadOwnTimes(const std::string& procSelfStat, long long& ticks) {
  // The command name is in parentheses and may hold spaces: fields count
  // from the last closing one. utime and stime are fields 14 and 15.
  const std::size_t close = procSelfStat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream in(procSelfStat.substr(close + 1));
  std::string field;
  long long utime = -1, stime = -1;
  for (int number = 3; number <= 15 && in >> field; ++number) {
    if (number == 14) utime = std::atoll(field.c_str());
    if (number == 15) stime = std::atoll(field.c_str());
  }
  if (utime < 0 || stime < 0) return false;
  ticks = utime + stime;
  return true;
}

int ProcessorsBusyWithOthers(const ProcessorTimes& before, const ProcessorTimes& after, int ownNice) {
  const int n = after.processors;
  if (n < 1 || before.processors != n) return -1;
  const long long total = after.total - before.total;
  if (total < 2LL * n) return -1;
  const long long idle = std::max(0LL, after.idle - before.idle);
  const long long own = std::max(0LL, after.own - before.own);
  // A niced process's own time is in the niced column too: it is taken off
  // with the rest of its own time below.
  const long long yielding = ownNice > 0 ? 0 : std::max(0LL, after.niced - before.niced);
  const long long others = std::max(0LL, total - idle - yielding - own);
  // others / (total / n), to the nearest whole processor.
  const long long busy = (2 * others * n + total) / (2 * total);
  return static_cast<int>(std::min<long long>(busy, n));
}

int OwnNiceValue() {
  // -1 is a nice value as well as the failure: errno tells them apart.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  return nice == -1 && errno != 0 ? 0 : nice;
}

std::vector<int> AffinityProcessorList() {
  std::vector<cpu_set_t> sets(1);
  for (int tries = 0; tries < 8; ++tries) {
    const std::size_t bytes = sets.size() * sizeof(cpu_set_t);
    if (sched_getaffinity(0, bytes, sets.data()) == 0) {
      std::vector<int> list;
      for (int cpu = 0; cpu < static_cast<int>(bytes * 8); ++cpu)
        if (CPU_ISSET_S(cpu, bytes, sets.data())) list.push_back(cpu);
      return list;
    }
    if (errno != EINVAL) return {};
    sets.resize(sets.size() * 2);  // more processors than one set holds
  }
  return {};
}

}  // namespace NCMultiThreading
