#pragma once
// The out-of-core store of the pairwise distances of a single-linkage
// clustering whose distance list does not fit into memory. The distances
// are written to a temporary file, split into files of disjoint distance
// ranges, and brought into one memory segment of fixed capacity a range at
// a time, the smallest range first; the segment is consumed from its back.
//
// Temporary files hold 12-byte records back to back (distance, i, j, all
// little-endian), no header. They live in a folder of the user's own
// (mode 0700) in the temporary folder, are created exclusively with mode
// 0600, and are deleted as soon as their records are in memory or passed
// on, and in any case when the store goes: no file outlives the store,
// whichever way the clustering ends.
#include <cstdint>
#include <vector>

#include "numeric/cluster/ClusterDistanceCalculator.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class NCProgress;

namespace DendroGram {

// One temporary file of distance records.
class DistanceFile {
public:
  // Creates a new file in folder; NCError "The temporary file %s could not
  // be opened" when that fails.
  explicit DistanceFile(const CString& folder);
  ~DistanceFile();
  DistanceFile(const DistanceFile&) = delete;
  DistanceFile& operator=(const DistanceFile&) = delete;

  // Appends records (buffered); NCError when the disk refuses them.
  void Append(const DistanceAndIndex* records, std::size_t n);
  // Writes what is buffered and lets the buffer go: the file is complete.
  void Complete();
  // Back to the first record, for reading.
  void Rewind();
  // Reads up to n records at the read position; false when fewer than n
  // could be read.
  bool Read(DistanceAndIndex* records, std::size_t n);

  const CString& GetPath() const { return path; }

  float upper = 0.0f;  // the largest distance written, or the range's upper bound
  float lower = 0.0f;  // the range's lower bound
  std::uint32_t count = 0;

private:
  void Flush();

  CString path;
  int descriptor = -1;
  std::vector<DistanceAndIndex> pending;
};

class MegaDistances {
public:
  // Takes over buffer's memory as the segment (capacity: the buffer's
  // record count; buffer is left empty) and creates the first file. total:
  // the number of distances to come, for progress fractions. NCError when
  // the buffer is empty or no file can be made.
  MegaDistances(std::vector<DistanceAndIndex>& buffer, NCProgress* progress, std::uint32_t total);
  ~MegaDistances();
  MegaDistances(const MegaDistances&) = delete;
  MegaDistances& operator=(const MegaDistances&) = delete;

  // Appends a record to the first file.
  void Add(const DistanceAndIndex& record);
  // Turns the first file into range files.
  void Split();
  // The smallest remaining record, and its removal; both load the next range
  // when the segment is empty.
  const DistanceAndIndex& Back();
  void PopBack();
  void LoadNextSegment();
  // Records in memory and in files.
  std::uint64_t Size() const;

  std::uint32_t GetCapacity() const { return capacity; }
  std::size_t GetFileCount() const { return files.size(); }
  // The folder the files are made in.
  const CString& GetFolder() const { return folder; }

  // The folder of the user's own for distance files in the temporary
  // folder, made when missing; NCError when it cannot be made or is not a
  // folder of the user's alone.
  static CString GetDistanceFileFolder();

private:
  using FileHolder = OvPointer<DistanceFile>;
  std::vector<FileHolder> Distribute(DistanceFile& source, std::vector<float> thresholds, std::uint32_t total);
  // Loads the capacity smallest records of the last file and leaves the
  // rest in a file of its own: for a range that equal-width steps cannot
  // divide (records of one distance).
  void LoadInParts();
  void ReportProgress(double fraction, std::size_t chunk, std::uint64_t done, std::uint32_t total);

  std::uint32_t capacity;
  double sumSq = 0.0;
  std::vector<FileHolder> files;
  std::vector<DistanceAndIndex> memory;
  NCProgress* progress;
  std::uint32_t total;
  CString folder;
};

// Disk-space question before the distances go to disk: asks the calling
// thread's user whether to continue when freeBytes is below the 24 bytes
// per distance the split needs at its peak, and raises NCError "Cluster
// analysis aborted." unless the answer is Yes.
void CheckDiskSpaceForDistances(unsigned n, std::uint64_t freeBytes, const char* folder);
// The text of that question's information.
CString DiskSpaceMessage(unsigned n, std::uint64_t freeBytes, const char* folder);

}  // namespace DendroGram
