#include "numeric/containers/ThreadingControl.h"

#include <omp.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "numeric/containers/ProcessorLoad.h"

namespace NCMultiThreading {

constinit std::atomic<int> ThreadingControl::numberOfProcessors{1};
constinit std::atomic<bool> ThreadingControl::threadingOn{false};
constinit std::atomic<int> ThreadingControl::teamSize{1};
constinit std::atomic<int> ThreadingControl::availableProcessors{INT_MAX};

namespace {
// A count below one is no team; it is taken as one thread.
int AtLeastOne(int n) { return n > 1 ? n : 1; }

thread_local int serialDepth = 0;

// The processors of the calling thread's affinity mask, or 0 where that is
// not known.
int AffinityProcessors() { return static_cast<int>(AffinityProcessorList().size()); }

bool ReadQuotaFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::getline(in, text);
  return true;
}

// Whole processors for quota over period (rounded up), or 0 for none.
int QuotaToProcessors(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long n = (quota + period - 1) / period;
  return static_cast<int>(std::min<long long>(std::max<long long>(n, 1), INT_MAX));
}

// The quota of one group directory: v2 "cpu.max" ("max 100000" or
// "300000 100000"), v1 "cpu.cfs_quota_us" (-1: none) and "cpu.cfs_period_us".
int QuotaOfGroup(const std::string& folder) {
  std::string text;
  if (ReadQuotaFile(folder + "/cpu.max", text)) {
    std::istringstream fields(text);
    std::string quota;
    long long period = 0;
    fields >> quota >> period;
    if (quota == "max" || quota.empty()) return 0;
    return QuotaToProcessors(std::atoll(quota.c_str()), period);
  }
  std::string periodText;
  if (ReadQuotaFile(folder + "/cpu.cfs_quota_us", text) && ReadQuotaFile(folder + "/cpu.cfs_period_us", periodText))
    return QuotaToProcessors(std::atoll(text.c_str()), std::atoll(periodText.c_str()));
  return 0;
}

// The smallest quota of the group at path under mount and of the groups
// above it, down to mount itself; 0 for none.
int QuotaAlong(const std::string& mount, std::string path) {
  int least = 0;
  for (;;) {
    const int quota = QuotaOfGroup(path.empty() || path == "/" ? mount : mount + path);
    if (quota > 0 && (least == 0 || quota < least)) least = quota;
    if (path.empty() || path == "/") break;
    const std::size_t slash = path.find_last_of('/');
    path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
  }
  return least;
}
}  // namespace

int ThreadingControl::CgroupQuotaProcessors(const std::string& procCgroup, const std::string& root) {
  int least = 0;
  const auto take = [&least](int quota) {
    if (quota > 0 && (least == 0 || quota < least)) least = quota;
  };
  std::istringstream lines(procCgroup);
  std::string line;
  while (std::getline(lines, line)) {
    // "hierarchy:controllers:path"; v2 has hierarchy 0 and no controllers.
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      take(QuotaAlong(root, path));
      continue;
    }
    std::istringstream names(controllers);
    std::string name;
    bool cpu = false;
    while (std::getline(names, name, ',')) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // v1 mounts the controller on its own folder, named after it or after
    // the controllers mounted together.
    for (const std::string& folder : {root + "/cpu", root + "/" + controllers, root + "/cpu,cpuacct"})
      take(QuotaAlong(folder, path));
  }
  return least;
}

int ThreadingControl::ProcessorsAtReset() {
  const int n = availableProcessors.load();
  return n == INT_MAX ? AvailableProcessors() : n;
}

int ThreadingControl::AvailableProcessors() {
  int n = AffinityProcessors();
  if (n <= 0) n = omp_get_num_procs();
  std::ifstream cgroup("/proc/self/cgroup");
  if (cgroup) {
    std::ostringstream text;
    text << cgroup.rdbuf();
    const int quota = CgroupQuotaProcessors(text.str(), "/sys/fs/cgroup");
    if (quota > 0 && quota < n) n = quota;
  }
  return AtLeastOne(n);
}

ThreadingControl::SerialScope::SerialScope() { ++serialDepth; }

ThreadingControl::SerialScope::~SerialScope() { --serialDepth; }

bool ThreadingControl::IsSerialScope() { return serialDepth > 0; }

int ThreadingControl::GetNumberOfProcessors() { return numberOfProcessors.load(); }

void ThreadingControl::SetNumberOfProcessors(int n) { numberOfProcessors.store(n); }

bool ThreadingControl::IsThreadingOn() { return threadingOn.load(); }

int ThreadingControl::TeamSize() { return serialDepth > 0 ? 1 : teamSize.load(); }

void ThreadingControl::SetThreadingIsOn(bool on) {
  const int team = on ? AtLeastOne(numberOfProcessors.load()) : 1;
  threadingOn.store(on);
  teamSize.store(team);
  // The calling thread's own OpenMP default follows too, for parallel code
  // outside the core that relies on it.
  omp_set_num_threads(team);
}

void ThreadingControl::Reset() {
  omp_set_dynamic(1);
  const int n = AvailableProcessors();
  availableProcessors.store(n);
  numberOfProcessors.store(n);
  threadingOn.store(n > 1);
  teamSize.store(AtLeastOne(n));
  omp_set_num_threads(AtLeastOne(n));
}

}  // namespace NCMultiThreading
