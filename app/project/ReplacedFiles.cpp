/*
 * Keeps a small record file beside a project so that files made obsolete by its replacement are
 * removed even if the process dies in between. RecordFilesReplacedWith has to run before work is
 * renamed onto target, and RemoveFilesReplacedBy after it. The identity written by the first and
 * compared by the second tells whether that rename took place.
 */
#include "app/project/ReplacedFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "streams/compound/FileSync.h"
#include "streams/compound/SaveTemporary.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {
constexpr const char* kRecordHeader = "replaced-files 1";
}  // namespace

// For "/data/run.x" the record is "/data/.run.x.replaced"; a target without a folder gets a record
// name without one.
CString ReplacedFilesRecordOf(const CString& target) {
  const CString folder = OvGetDirectory(target);
  const CString name = CString(".") + OvGetFileName(target) + ".replaced";
  return folder.IsEmpty() ? name : OvPathAppend(folder, name);
}

bool RecordFilesReplacedWith(const CString& work, const CString& target, const std::vector<CString>& files) {
  SaveTemporary::Identity identity;
  if (!SaveTemporary::IdentityOf(-1, work, identity)) return false;
  std::ostringstream text;
  text << kRecordHeader << '\n'
       << identity.device << ' ' << identity.inode << ' ' << (identity.born ? 1 : 0) << ' ' << identity.bornSeconds
       << ' ' << identity.bornNanoseconds << '\n';
  for (const CString& file : files) text << file.GetString() << '\n';
  // The end line tells a whole record from one cut short by a kill.
  text << ".\n";
  const std::string record = ReplacedFilesRecordOf(target).GetString();
  bool written = false;
  {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closing writes out what is still buffered, so the stream's state is meaningful only
    // afterwards.
    out.close();
    written = !out.fail();
  }
  // The file's content is synced first, then its directory, since a new entry may otherwise be
  // lost in a crash. If either fails, the record is withdrawn.
  if (!written || !filesync::SyncPath(record, false) || !filesync::SyncPath(filesync::DirectoryOf(record), true)) {
    std::remove(record.c_str());
    return false;
  }
  return true;
}

void RemoveFilesReplacedBy(const CString& target, const std::function<void(const CString&)>& onError) {
  const std::string record = ReplacedFilesRecordOf(target).GetString();
  std::ifstream in(record);
  if (!in) return;
  std::string header, line;
  SaveTemporary::Identity recorded;
  int born = 0;
  std::vector<std::string> files;
  bool whole = false;
  if (std::getline(in, header) && header == kRecordHeader && std::getline(in, line)) {
    std::istringstream words(line);
    // Reads the fields in the order RecordFilesReplacedWith writes them; change both together.
    if (words >> recorded.device >> recorded.inode >> born >> recorded.bornSeconds >> recorded.bornNanoseconds) {
      recorded.born = born != 0;
      while (std::getline(in, line)) {
        if (line == ".") {
          whole = true;
          break;
        }
        files.push_back(line);
      }
    }
  }
  in.close();
  SaveTemporary::Identity now;
  // A record cut short was being written when the process died: before the
  // rename, so the old project and its files stand.
  if (whole && SaveTemporary::IdentityOf(-1, target, now) && now.Matches(recorded)) {
    for (const std::string& file : files) {
      // A file already gone is no error, so onError hears only of real failures.
      if (!OvFile::FileExists(file.c_str())) continue;
      CString error;
      if (!OvFile::Remove(file.c_str(), &error) && onError) onError(error);
    }
  }
  std::remove(record.c_str());
}
