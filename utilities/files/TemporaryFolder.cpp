#include "utilities/files/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

TemporaryFolder::TemporaryFolder(const std::string& base, const std::string& prefix) {
  std::string pattern = (std::filesystem::path(base.empty() ? "." : base) / (prefix + "XXXXXX")).string();
  errno = 0;
  if (::mkdtemp(pattern.data()) != nullptr)
    m_path = pattern;
  else
    m_error = errno != 0 ? errno : EINVAL;
}

TemporaryFolder::~TemporaryFolder() {
  if (m_path.empty()) return;
  // Nothing to tell on the way out: what is left lies in a temporary place.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::Reason() const { return m_error == 0 ? std::string() : std::strerror(m_error); }

std::string TemporaryFolder::SystemBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}
