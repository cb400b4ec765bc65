#pragma once
// The temporary files a save makes: the new file written beside the file
// it will replace (saving, Save As, a reduced copy), the copy that
// enciphering or deciphering converts, and the file a compaction claims.
//
// A process killed while it saves leaves such a file behind, and it must be
// removed by the next read-write open of the files the save was for, but
// never a user's file that merely has a name like one. So every temporary
// is recorded before it exists: a small record in a folder of the user's
// own (under $XDG_STATE_HOME, which survives a restart, unlike the
// temporary folder) names the temporary and the files it is for, and,
// once the temporary is made, its device and inode. The record is kept
// locked while its writer lives. A temporary is ours when a record whose
// writer is gone names it, the file is a plain file of this user at that
// place with the recorded device and inode (or, when the writer was killed
// before it could note them, still empty), and its name is one a save
// gives. The owner mark thus lives outside the file: the file's bytes are
// the project's, and a completed temporary becomes the project.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SaveTemporary {
public:
  SaveTemporary() = default;
  // Finish.
  ~SaveTemporary();
  SaveTemporary(const SaveTemporary&) = delete;
  SaveTemporary& operator=(const SaveTemporary&) = delete;

  // Makes a new, empty file of the user's alone, "." + name + "." and six
  // random letters or digits, in folder, for the files owners (the file the
  // save reads from and the one it will replace or become). Returns its
  // descriptor, or -1 with errno set.
  int CreateBeside(const std::string& folder, const std::string& name, const std::vector<std::string>& owners);
  // The same for exactly path; -1 with EEXIST when something is there.
  int CreateAt(const std::string& path, const std::vector<std::string>& owners);

  const std::string& Path() const { return m_path; }

  // The permissions a file that takes target's place is given: target's
  // own when it is there, else those a new file of this process gets (0666
  // less the file-creation mask).
  static mode_t ModeReplacing(const std::string& target);

  // The file at replacement is about to be renamed onto path: when path is
  // a temporary under way in this process (a compaction's claimed name, a
  // copy being enciphered), its record learns that file first, so that a
  // kill after the rename still finds it.
  static void NoteReplacement(const std::string& path, const std::string& replacement);

  // What tells one file from another that later takes its name: device and
  // inode, and the time the file was made where the file system keeps it
  // (an inode number is reused as soon as it is free).
  struct Identity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t bornSeconds = 0;
    std::uint32_t bornNanoseconds = 0;
    bool born = false;
    bool Matches(const Identity& other) const;
  };
  static bool IdentityOf(int fd, const char* path, Identity& identity);

  // The save is over: the temporary, when it is still at its path as this
  // object made it, is removed; the record goes. Call after renaming the
  // temporary into place, or to abandon it.
  void Finish();

  // Removes what killed saves for the file at path left: every temporary
  // whose record names path, and those made for such temporaries. Records
  // whose writer still runs are left alone. onRemoved, when given, hears
  // the path of every temporary whose record went (whether or not its file
  // was still there), so that the caller can remove what it kept for it.
  static void RemoveLeftoversOf(const std::string& path,
                                const std::function<void(const std::string&)>& onRemoved = nullptr);
  // The same for every record whose writer is gone, whatever file it was
  // for: what saves killed in a server that no user restarts on the same
  // file left (at the server's start).
  static void RemoveAllLeftovers(const std::function<void(const std::string&)>& onRemoved = nullptr);

  // The canonical form used in records: the folder resolved, the last name
  // kept as it is.
  static std::string CanonicalName(const std::string& path);

private:
  int Create(const std::string& folder, const std::string& fixedName, const std::string& name,
             const std::vector<std::string>& owners);
  // path null: every record of a gone writer.
  static void RemoveLeftovers(const std::string* path, const std::function<void(const std::string&)>& onRemoved);
  bool WriteRecord();
  void AddIdentity(const Identity& identity);
  void DropRecord();

  int m_record = -1;
  std::string m_recordPath;
  std::string m_path;
  std::vector<std::string> m_owners;
  std::vector<Identity> m_identities;
};
