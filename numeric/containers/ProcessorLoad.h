#pragma once
// How many of the processors this process may run on other programs keep
// busy, from the kernel's time accounts: each processor's busy and idle
// time (/proc/stat) less this process's own time (/proc/self/stat). A
// program confined to other processors takes nothing from these, however
// many threads it runs; the system's runnable-thread count, which the task
// team used alone, counted them all.
#include <istream>
#include <string>
#include <vector>

namespace NCMultiThreading {

// Time accounts in clock ticks at one moment.
struct ProcessorTimes {
  long long total = 0;  // every state of the processors looked at
  long long idle = 0;   // idle and waiting for input/output
  long long niced = 0;  // user time of processes of lowered priority (nice above 0)
  long long own = 0;    // this process's user and system time
  int processors = 0;   // how many were looked at
};

// The "cpuN" lines of /proc/stat for the processors listed; false when one
// is missing or unreadable.
bool ReadProcessorTimes(std::istream& procStat, const std::vector<int>& processors, ProcessorTimes& out);

// This process's user and system ticks from the text of /proc/self/stat;
// false when it does not parse.
bool ReadOwnTimes(const std::string& procSelfStat, long long& ticks);

// The processors others kept busy between two samples with work that
// competes with a process of nice value ownNice, rounded to the nearest
// whole one and at most the processors looked at; -1 when the window is too
// short to tell (under two ticks a processor) or the samples do not belong
// together.
//
// The scheduler gives a process of nice 0 about 98 % of a processor shared
// with one of nice 19 (and more than half against any niced one), so at
// nice 0 or below the time of niced processes is not counted: an indexer
// or a niced build keeps no processor from the team. The accounts sum all
// niced time in one column, whatever the nice value, so a process that is
// niced itself counts all of it, its own niceness and lower alike, as
// competing; and one of raised priority (below 0) still counts the time of
// processes at nice 0, which the accounts do not tell from its equals.
int ProcessorsBusyWithOthers(const ProcessorTimes& before, const ProcessorTimes& after, int ownNice);

// This process's nice value (getpriority), 0 where it cannot be read.
int OwnNiceValue();

// The processors of this thread's affinity mask, in increasing order.
std::vector<int> AffinityProcessorList();

}  // namespace NCMultiThreading
