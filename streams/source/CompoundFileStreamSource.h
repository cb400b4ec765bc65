#pragma once
// The stream source of an open project: a compound file whose streams are
// copied, on first use, into a temporary folder of plain files. Readers and
// writers work on those files; saving brings the changed files back into
// the compound file and drops the streams that were deleted.
//
// Saving, saving under a new name and compaction write a complete new file
// beside its target, sync it to disk and rename it over the target, so that
// at every moment either the old or the new file is there in one piece.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win/ShareLock.h"
#include "streams/compound/BackgroundWriteOut.h"
#include "streams/source/CompundFileBase.h"

class CompoundFileStreamSource : public CompundFileBase {
public:
  enum OpenMode {
    NewFolder = 0,      // the temporary folder must not exist yet; Open creates it
    ExistingFolder = 1  // the temporary folder must exist; its files are used as they are
  };

  enum Error {
    NoError = 0,
    TempFolderExists = 1,
    TempFolderNotCreated = 2,
    CompoundFileUnavailable = 3,
    CompoundFileWriteFailed = 4,
    TempFolderMissing = 5,
    TempFolderNotDeleted = 6,
    FileSystemError = 7
  };

  enum CloseMode {
    KeepChanges = 0,    // copy the changes back when the source is dirty
    DiscardChanges = 1  // close without copying back
  };

  // Nothing is opened or created.
  CompoundFileStreamSource(const char* compoundFileName, const char* directoryName);
  // Neither copies back nor deletes the folder: use Close first.
  ~CompoundFileStreamSource() override;
  CompoundFileStreamSource(const CompoundFileStreamSource&) = delete;
  CompoundFileStreamSource& operator=(const CompoundFileStreamSource&) = delete;

  // baseFolder joined with "_SP_" and the MD5 digest of the project path
  // exactly as given.
  static CString GetTempFolderName(const char* baseFolder, const char* compoundFileName);
  // True when a deletion of the folder failed earlier and left its marker.
  static bool PreviousDeleteOfTempDirUnsuccessfull(const char* folder);
  // The per-user folder under the temporary folder (TMPDIR, else /tmp) in
  // which the temporary folders of open projects are made: created with
  // access for the user alone, and refused (empty result) when it is not a
  // real folder owned by the user.
  static CString GetUserTempBaseFolder();
  // Removes what every interrupted save, Save As, compaction or creation
  // whose process is gone left (SaveTemporary::RemoveAllLeftovers), with
  // the unpack folders under unpackBase that were made for those files.
  static void RemoveAllSaveLeftovers(const char* unpackBase);
  // For tests: called with the target's path after a save renamed its new
  // file into place and before the source opens it again, the moment at
  // which another process may open the new file.
  static std::function<void(const std::string&)>& AfterRenameHook();

  void SetCompoundFileName(const char* path);
  void SetDirectoryName(const char* path);
  const char* GetCompoundFileName() const override;
  const char* GetDirectoryName() const;
  int GetOpenMode() const { return m_openMode; }

  bool IsDirty() const { return m_dirty; }
  void SetIsDirty(bool dirty) { m_dirty = dirty; }
  // While set, a stream written from scratch (GetOStream) goes straight into
  // the compound file instead of into the folder, to be copied there later:
  // for a file that is being made and that nothing else reads until it is
  // complete, so that its streams are written once, not twice. Streams
  // changed in place, scratch streams and deletions go as always.
  void SetWritesToFile(bool toFile) { m_writesToFile = toFile; }
  // While set, a stream read (GetIStream) that has no file in the folder is
  // read straight from the compound file instead of being copied into the
  // folder first: the compound file holds it unchanged, the file is the
  // process's alone while it is open, and a copy would only be written to be
  // read once. Writers still copy a stream out before they change it.
  void SetReadsFromFile(bool fromFile) { m_readsFromFile = fromFile; }
  // Lets the file system start writing out to the disk what was written
  // into the compound file so far, on a thread of its own, so that making
  // the file durable later (a new file is, before it takes the project's
  // place) waits for little. Changes nothing in the file. Streams written
  // straight into the file start it too, for those written before them.
  void StartWritingOut() const;
  bool IsReadOnly() const override { return m_readOnly; }
  void SetIsReadOnly(bool readOnly) { m_readOnly = readOnly; }

  // Hands the password of an enciphered project to its compound file. The
  // source keeps it so that files it writes (saving, Save As, compaction)
  // are enciphered with the same password. False for a wrong password.
  bool SetPassword(const char* password);

  Error Open(OpenMode mode, bool readOnly);
  // Removes the temporary folder with everything in it (true when it is not
  // there); symbolic links are removed, never followed. On failure leaves the
  // marker file "CouldNotDelete" in the folder and gives false.
  bool DeleteDirectory();
  bool ExtractAllFiles();
  std::uint32_t GetStreamSize(const char* name) const;

  // Brings the compound file up to date with the folder.
  Error CopyToBlockFile(bool allFiles);
  Error Close(CloseMode mode, bool allFiles);
  // Writes every stream into a new compound file at path (replacing a file
  // that is there). The source stays on its own file and folder. Refused
  // when path names the open project file.
  Error SaveAs(const char* path);
  // Rewrites the project file without its unused blocks; throws Exception.
  void CompactCompoundFile();
  std::uint32_t GetUnUsedFileSpace() const;

  // The reason of the last failed open, save, Save As or copy-back, for the
  // user; a successful Open clears it.
  const CString& GetLastErrorText() const { return m_lastErrorText; }
  // True when the last Open failed because another program holds the
  // compound file with a share that excludes this one.
  bool IsShareRefused() const { return m_shareRefused; }
  // The system's error number of the first write the open project file
  // refused (a full disk, a bound on file sizes); 0 when none was. A new
  // project's records go straight into its file, and a refused write shows
  // only as a record that could not be stored: this tells why.
  int GetFileWriteError() const { return m_compoundFile.GetWriteError(); }

  // OvStreamSource
  void DeleteSource(const char* name) const override;
  bool StreamExists(const char* name) const override;
  std::istream* GetIStream(const char* name) const override;
  std::iostream* GetIOStream(const char* name) const override;
  bool CleanUp() override;
  OvStreamSource* GetStreamSource(const char* name) const override;
  std::iostream* GetTempIOStream(const char* name) const override;
  std::ostream* GetTempOStream(const char* name) const override;
  std::ostream* GetOStream(const char* name) const override;
  const char* GetFirstStreamName() const override;
  const char* GetNextStreamName() const override;
  const char* GetStreamFileName() const override;

private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using NameSet = std::set<std::string, NoCaseLess>;

  // One stream of a file about to be written: from a folder file (path not
  // empty) or from the open compound file.
  struct PlannedStream {
    std::string name;
    std::string folderFile;
  };

  static Error CopyToBlockFile(const CompoundFile& file, std::istream& in, const char* name);
  static Error CopyStream(const CompoundFile& file, std::istream& in, const char* name,
                          std::uint64_t* copied);

  bool IsMappableName(const char* name) const;
  std::string FolderPath() const;  // the folder without its trailing "/"
  // The folder file of a stream: the existing file whose name matches
  // without regard to case, else the path the stream would get.
  std::string PathOf(const char* name) const;
  bool FileExistsAt(const std::string& path) const;
  std::vector<std::string> FolderFileNames() const;
  bool ExtractFile(const char* name) const;
  void BuildCurrentFileSet() const;

  bool CanReplaceFile() const;
  std::vector<PlannedStream> PlanStreams(bool applyDeleted, bool skipUnchangedAndScratch) const;
  Error WriteNewFile(const std::string& target, const std::vector<PlannedStream>& plan);
  // SaveAs after the name was given.
  Error SaveAsChecked(const std::string& target);
  Error CopyToBlockFileInPlace(bool allFiles);
  // GetOStream, into the compound file at once with toFile (as SetWritesToFile says).
  std::ostream* OpenOStream(const char* name, bool toFile) const;
  Error Fail(Error error, const std::string& text);

  std::string m_compoundFileName;
  std::string m_directoryName;
  mutable bool m_dirty = false;
  bool m_readOnly = false;
  bool m_writesToFile = false;
  bool m_readsFromFile = false;
  mutable NameSet m_deleted;
  mutable NameSet m_unchanged;
  mutable NameSet m_scratch;
  mutable std::unique_ptr<NameSet> m_enumeration;
  mutable NameSet::const_iterator m_enumerationPos;
  int m_openMode = 3;
  bool m_passwordKnown = false;
  std::string m_password;
  CString m_lastErrorText;
  bool m_shareRefused = false;
  // The file the last save or Save As renamed into place.
  std::uint64_t m_lastWrittenDevice = 0;
  std::uint64_t m_lastWrittenInode = 0;
  // The file the last Save As renamed into place, held against other
  // processes until the next Open.
  OvShareLock m_newFileHeld;
  mutable BackgroundWriteOut m_writeOut;
};
