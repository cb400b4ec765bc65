#include "winframework/errors/MiniDumper.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/classlib/CString.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/errors/OvSystemException.h"

extern char** environ;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// The si_codes the texts are prepared for, per signal, plus one for "other".
struct PreparedText {
  int signal;
  int code;  // -1: any other code of the signal
  char text[256];
};

bool g_initialized = false;
MiniDumper::PathProvider g_provider;
MiniDumper::WrittenCallback g_written;
MiniDumper::FailureCallback g_failure;
char g_reportPath[4096] = {};
char g_executable[4096] = {};
std::atomic<bool> g_restart{false};
std::atomic<bool> g_inFault{false};
std::vector<PreparedText>* g_texts = nullptr;
std::vector<char>* g_altStack = nullptr;

void Copy(char* target, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(target, text, n);
  target[n] = '\0';
}

void Prepare(int signal, int code) {
  PreparedText entry{signal, code, {}};
  const unsigned int status = OvSystemCodeOfSignal(signal, code < 0 ? 0 : code);
  Copy(entry.text, sizeof entry.text, OvSystemExceptionMessage(status));
  g_texts->push_back(entry);
}

void PrepareTexts() {
  g_texts = new std::vector<PreparedText>;
  for (int code : {FPE_INTDIV, FPE_INTOVF, FPE_FLTDIV, FPE_FLTOVF, FPE_FLTUND, FPE_FLTRES, FPE_FLTSUB, FPE_FLTINV})
    Prepare(SIGFPE, code);
  Prepare(SIGFPE, -1);
  Prepare(SIGSEGV, -1);
  Prepare(SIGBUS, BUS_ADRALN);
  Prepare(SIGBUS, -1);
  Prepare(SIGILL, ILL_PRVOPC);
  Prepare(SIGILL, ILL_PRVREG);
  Prepare(SIGILL, -1);
}

const char* TextOf(int signal, int code) {
  const char* fallback = "Unknown exception.";
  for (const PreparedText& entry : *g_texts) {
    if (entry.signal != signal) continue;
    if (entry.code == code) return entry.text;
    if (entry.code == -1) fallback = entry.text;
  }
  return fallback;
}

// Async-signal-safe writing helpers.
void Put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void PutNumber(int fd, long value) {
  char digits[24];
  int at = sizeof digits - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  unsigned long rest = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 && at > 1);
  if (negative) digits[--at] = '-';
  Put(fd, digits + at);
}

void CopyFileInto(int fd, const char* path) {
  const int source = ::open(path, O_RDONLY | O_CLOEXEC);
  if (source < 0) return;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(source, buffer, sizeof buffer)) > 0) {
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
  }
  ::close(source);
}

void OnFault(int signal, siginfo_t* info, void*) {
  // A fault inside the handler ends the process at once.
  if (g_inFault.exchange(true)) ::_exit(1);
  const int code = info ? info->si_code : 0;
  if (g_reportPath[0] != '\0') {
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      Put(fd, TextOf(signal, code));
      Put(fd, "\nSignal: ");
      PutNumber(fd, signal);
      Put(fd, " code ");
      PutNumber(fd, code);
      Put(fd, "\nProcess: ");
      PutNumber(fd, static_cast<long>(::getpid()));
      Put(fd, "\n\nBacktrace:\n");
      void* frames[64];
      const int count = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, count, fd);
      Put(fd, "\nMemory map:\n");
      CopyFileInto(fd, "/proc/self/maps");
      ::close(fd);
    }
  }
  if (g_restart && g_executable[0] != '\0') {
    const pid_t child = ::fork();
    if (child == 0) {
      char* const argv[] = {g_executable, nullptr};
      ::execve(g_executable, argv, environ);
      ::_exit(127);
    }
  }
  ::_exit(1);
}

}  // namespace

void MiniDumper::Initialize(PathProvider pathProvider, WrittenCallback written, FailureCallback failure) {
  if (g_initialized) return;
  g_initialized = true;
  g_provider = std::move(pathProvider);
  g_written = std::move(written);
  g_failure = std::move(failure);
  const std::string path = g_provider ? g_provider() : std::string();
  Copy(g_reportPath, sizeof g_reportPath, path.c_str());
  Copy(g_executable, sizeof g_executable, OvGetExecutablePath());
  if (g_reportPath[0] == '\0') return;  // the system's handling stays in charge
  const std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 && g_failure) g_failure(g_reportPath, errno);
  PrepareTexts();
  // The first backtrace loads the unwinder; the handler must not.
  void* warm[2];
  ::backtrace(warm, 2);
  // Its own stack, so that a used-up stack can still be reported.
  g_altStack = new std::vector<char>(static_cast<std::size_t>(SIGSTKSZ) * 4);
  stack_t stack{};
  stack.ss_sp = g_altStack->data();
  stack.ss_size = g_altStack->size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) ::sigaction(signal, &action, nullptr);
}

bool MiniDumper::IsInitialized() { return g_initialized; }
std::string MiniDumper::ReportPath() { return g_reportPath; }
void MiniDumper::SetRestartAfterFault(bool restart) { g_restart = restart; }

bool MiniDumper::ReportEarlierCrash() {
  struct stat st {};
  if (g_reportPath[0] == '\0' || ::stat(g_reportPath, &st) != 0) return false;
  if (g_written) g_written(g_reportPath);
  return true;
}
