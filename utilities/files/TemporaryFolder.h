#pragma once
// A folder of one run's own, made with a unique name under a given base and
// removed with all it holds when the object goes, whatever the run's end.
#include <sys/types.h>

#include <string>

class TemporaryFolder {
public:
  // Plain: "<base>/<prefix>" and six letters. Owned: "<base>/<prefix><process
  // id>-" and six letters, with a file inside kept locked while the object
  // lives, so that a later run can tell a folder whose maker was killed
  // (RemoveAbandoned) from one in use.
  enum Ownership { Plain, Owned };

  // An empty base stands for the current folder. Whether it was made, and
  // the system's reason when not, are asked afterwards.
  TemporaryFolder(const std::string& base, const std::string& prefix, Ownership ownership = Plain);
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

  // Removes the Owned folders of prefix under base whose maker is gone
  // (killed before it could remove them): its lock is free, or, where it
  // had not taken it yet, its process has ended. Folders of running makers,
  // links, other users' folders and names of another form stay.
  static void RemoveAbandoned(const std::string& base, const std::string& prefix);

  // The base for temporary files: TMPDIR when set, else /tmp.
  static std::string SystemBase();

private:
  std::string m_path;
  int m_error = 0;
  int m_ownerFd = -1;
  pid_t m_maker = 0;
};
