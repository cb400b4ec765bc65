#pragma once
// A project file on disk for tests of everything stored in one: an empty
// compound file in a private temporary folder, and the stream source
// a project is opened on, closed keeping or discarding what was written.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"

class ProjectFileOnDisk {
public:
  ProjectFileOnDisk() = default;
  ProjectFileOnDisk(const ProjectFileOnDisk&) = delete;
  ProjectFileOnDisk& operator=(const ProjectFileOnDisk&) = delete;
  ~ProjectFileOnDisk() { RemoveProjectFile(); }

  // Makes a folder named after prefix under the temporary folder and the
  // empty file fileName in it; false when either cannot be made.
  bool CreateProjectFile(const std::string& prefix, const std::string& fileName) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    folder = pattern;
    path = folder + "/" + fileName;
    base = folder + "/base";
    if (::mkdir(base.c_str(), 0700) != 0) return false;
    CompoundFile file;
    return file.Open(path.c_str(), OvStreamE::ReadWrite) == OvStreamE::Ok && file.Close() == OvStreamE::Ok;
  }

  bool OpenSource() {
    source = std::make_unique<CompoundFileStreamSource>(
        path.c_str(), CompoundFileStreamSource::GetTempFolderName(base.c_str(), path.c_str()));
    return source->Open(CompoundFileStreamSource::NewFolder, false) == CompoundFileStreamSource::NoError;
  }

  // Closes the source keeping what was saved; the source's error text when
  // that fails, else empty.
  std::string CloseSourceKeepingChanges() {
    std::string error;
    if (source->Close(CompoundFileStreamSource::KeepChanges, false) != CompoundFileStreamSource::NoError)
      error = source->GetLastErrorText().GetString();
    source.reset();
    return error;
  }

  // The bytes of a stream of the open source; empty when it has none.
  std::string StreamBytes(const std::string& name) const {
    std::unique_ptr<std::istream> in(source->GetIStream(name.c_str()));
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in->rdbuf();
    return bytes.str();
  }

  void RemoveProjectFile() {
    if (source) source->Close(CompoundFileStreamSource::DiscardChanges, false);
    source.reset();
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
  }

  std::string folder, path, base;
  std::unique_ptr<CompoundFileStreamSource> source;
};
