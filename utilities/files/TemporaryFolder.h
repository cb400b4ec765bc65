#pragma once
// A folder of one run's own, made with a unique name under a given base and
// removed with all it holds when the object goes, whatever the run's end.
#include <string>

class TemporaryFolder {
public:
  // Makes "<base>/<prefix>" followed by six letters; an empty base stands
  // for the current folder. Whether it was made, and the system's reason
  // when not, are asked afterwards.
  TemporaryFolder(const std::string& base, const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool IsMade() const { return !m_path.empty(); }
  // The folder's path; empty when it could not be made.
  const std::string& Path() const { return m_path; }
  // The operating system's error number and its text for a folder not made
  // (0 and an empty text once made).
  int Error() const { return m_error; }
  std::string Reason() const;

  // The base for temporary files: TMPDIR when set, else /tmp.
  static std::string SystemBase();

private:
  std::string m_path;
  int m_error = 0;
};
