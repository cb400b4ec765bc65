#pragma once
// Bounds every file this test process writes to a few blocks while the
// object lives, with the signal such a write would raise ignored (as the
// program does), so that the write fails with EFBIG: a full disk for one
// test, whoever runs it.
#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes = 8192) {
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    m_handler = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{bytes, m_before.rlim_max};
    m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    ::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool IsSet() const { return m_set; }

private:
  rlimit m_before{};
  sighandler_t m_handler = SIG_DFL;
  bool m_set = false;
};
