#pragma once
// Shared helpers of the clustering and distance store tests: reference
// fixtures, a private temporary folder that TMPDIR points at while a test
// runs, a stream source kept in memory, and a progress observer that
// records what the clustering reports.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/files/OvPath.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace clustertest {

// Data and reference merge heights written by reference/clustering.py.
struct Fixture {
  NCDataMatrix<float> data;
  std::vector<double> heights;
};

inline Fixture LoadFixture(const std::string& name) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/clustering/" + name);
  Fixture f;
  int rows = 0, columns = 0;
  in >> rows >> columns;
  f.data = NCDataMatrix<float>(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      float v = 0;
      in >> v;
      f.data(i, j, v);
    }
  std::string word;
  int count = 0;
  in >> word >> count;
  f.heights.resize(static_cast<std::size_t>(count));
  for (double& h : f.heights) in >> h;
  EXPECT_TRUE(in.good()) << name;
  return f;
}

inline NCDataMatrix<float> Matrix(std::initializer_list<std::initializer_list<float>> table) {
  const int rows = static_cast<int>(table.size());
  const int columns = rows > 0 ? static_cast<int>(table.begin()->size()) : 0;
  NCDataMatrix<float> m(rows, columns, 0.0f);
  int i = 0;
  for (const auto& row : table) {
    ++i;
    int j = 0;
    for (float x : row) m(i, ++j, x);
  }
  return m;
}

// The text of the NCError that action raises, or "no error".
inline std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const NCError& e) {
    return e.Why().str();
  }
  return "no error";
}

// The names in a folder, "." and ".." left out.
inline std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// A fresh folder that TMPDIR names for the test's lifetime; removed with
// everything in it afterwards.
class TempDir {
public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string templ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/h12clusterXXXXXX";
    path = mkdtemp(templ.data()) != nullptr ? templ : std::string();
    if (base != nullptr) saved = base, hadSaved = true;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TempDir() {
    if (hadSaved)
      setenv("TMPDIR", saved.c_str(), 1);
    else
      unsetenv("TMPDIR");
    if (!path.empty()) OvRemoveDirectory(path.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path;

  // Every file below the folder, one level of sub-folders deep.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const std::string& name : FolderEntries(path)) {
      const std::string full = path + "/" + name;
      const std::vector<std::string> inner = FolderEntries(full);
      if (FileExist(full.c_str()) == 1) {
        for (const std::string& f : inner) files.push_back(name + "/" + f);
      } else {
        files.push_back(name);
      }
    }
    return files;
  }

private:
  std::string saved;
  bool hadSaved = false;
};

// Named streams kept in memory.
class MemoryStreamSource : public OvStreamSource {
public:
  std::map<std::string, std::string> streams;
  mutable int reads = 0;
  mutable int writes = 0;

  void DeleteSource(const char* name) const override { const_cast<MemoryStreamSource*>(this)->streams.erase(name); }
  bool StreamExists(const char* name) const override { return streams.count(name) != 0; }
  std::istream* GetIStream(const char* name) const override {
    ++reads;
    auto found = streams.find(name);
    return found == streams.end() ? nullptr : new std::istringstream(found->second);
  }
  std::iostream* GetIOStream(const char*) const override { return nullptr; }
  bool CleanUp() override { return false; }
  OvStreamSource* GetStreamSource(const char*) const override { return nullptr; }
  std::iostream* GetTempIOStream(const char*) const override { return nullptr; }
  std::ostream* GetTempOStream(const char*) const override { return nullptr; }
  std::ostream* GetOStream(const char* name) const override {
    ++writes;
    return new Saving(const_cast<MemoryStreamSource*>(this)->streams[name]);
  }
  const char* GetFirstStreamName() const override { return nullptr; }
  const char* GetNextStreamName() const override { return nullptr; }
  const char* GetStreamFileName() const override { return ""; }
  CString GetSourceFileName() const override { return CString(); }
  bool IsReadOnly() const override { return false; }

private:
  // Completes the stream into its slot when deleted.
  class Saving : public std::ostringstream {
  public:
    explicit Saving(std::string& slot) : slot(slot) {}
    ~Saving() override { slot = str(); }

  private:
    std::string& slot;
  };
};

// Records texts and, while the text is "Merging clusters", the values
// reported; may request a break when a given text appears.
class ProgressRecorder : public NCProgressObserver {
public:
  ProgressRecorder() { previous = NCProgress::SetObserver(this); }
  ~ProgressRecorder() override {
    NCProgress::SetObserver(previous);
    NCProgress::ClearBreak();
  }
  void TextChanged(const NCProgress&, const char* text) override {
    texts.push_back(text);
    if (!breakAt.empty() && breakAt == text) NCProgress::RequestBreak();
  }
  void ValueChanged(const NCProgress&, float value, float) override {
    if (!texts.empty() && texts.back() == "Merging clusters") mergingValues.push_back(value);
  }

  std::vector<std::string> texts;
  std::vector<float> mergingValues;
  std::string breakAt;

private:
  NCProgressObserver* previous = nullptr;
};

}  // namespace clustertest
