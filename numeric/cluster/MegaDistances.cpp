/*
 * Keeps more distance records than memory holds in temporary files and hands them back nearest
 * first. The calls must come in order: Add for each distance, Split once, then Back and PopBack.
 * Split spreads the first file over range files, ordered so that the last entry of files holds the
 * smallest distances. When the segment is used up, LoadNextSegment brings in that last file,
 * dividing it further while it is larger than the segment. The vector memory is both the sorted
 * segment and the work buffer of Distribute, so files are distributed or loaded only when it holds
 * no record still wanted.
 */
#include "numeric/cluster/MegaDistances.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <string>

#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/files/OvPath.h"
#include "utilities/usercomm/UserComm.h"

namespace DendroGram {

namespace {

constexpr std::size_t kRecordSize = sizeof(DistanceAndIndex);
// Records gathered before one write to a file.
constexpr std::size_t kWriteBatch = 8192;
// Records read at a time while a range is loaded in parts.
constexpr std::size_t kReadBatch = 4096;

CString Formatted(const char* format, const char* text) {
  CString s;
  s.Format(format, text);
  return s;
}

}  // namespace

// ---- Distance file ---------------------------------------------------------

DistanceFile::DistanceFile(const CString& folder) {
  // The 4 passed to mkostemps below is the length of the suffix ".clu", which stays as it is while
  // the six X before it are replaced.
  std::string name = OvPathAppend(folder, "tarvo-XXXXXX.clu").str();
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600: the name is new
  // and the file the user's alone.
  descriptor = ::mkostemps(name.data(), 4, O_CLOEXEC);
  if (descriptor < 0) throw NCError(Formatted("The temporary file %s could not be opened", name.c_str()));
  // mkostemps has written the final name into the string in place, so the path can be taken only
  // after the call.
  path = CString(name);
}

DistanceFile::~DistanceFile() {
  if (descriptor >= 0) ::close(descriptor);
  ::unlink(path.GetString());
}

// Gathers records in pending and writes them in full batches. Flush empties pending as soon as it
// is full, so the room computed here is at least one record and the loop advances on each turn.
// With 8000 records pending and 500 to add, 192 go in, the batch is written, and the other 308
// start the next one.
void DistanceFile::Append(const DistanceAndIndex* records, std::size_t n) {
  while (n > 0) {
    const std::size_t take = std::min(n, kWriteBatch - pending.size());
    pending.insert(pending.end(), records, records + take);
    records += take;
    n -= take;
    if (pending.size() >= kWriteBatch) Flush();
  }
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped; a call
// interrupted by a signal is simply repeated. The batch is dropped only after its last byte is
// accepted.
void DistanceFile::Flush() {
  const char* bytes = reinterpret_cast<const char*>(pending.data());
  std::size_t left = pending.size() * kRecordSize;
  while (left > 0) {
    const ssize_t written = ::write(descriptor, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    // A full disk must stop the clustering, not lose distances.
    if (written <= 0) throw NCError(Formatted("Error when writing to temporary file %s.", path.GetString()));
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  pending.clear();
}

void DistanceFile::Complete() {
  if (!pending.empty()) Flush();
  // Swapping with an empty vector gives the storage back, which clear() would not do. Many
  // finished range files can wait at the same time, and each would otherwise hold on to a whole
  // batch.
  std::vector<DistanceAndIndex>().swap(pending);
}

// Records still pending must reach the file first, or the reader would miss the end. Reading and
// writing share one file position, so nothing may be appended between Rewind and the last Read.
void DistanceFile::Rewind() {
  if (!pending.empty()) Flush();
  ::lseek(descriptor, 0, SEEK_SET);
}

bool DistanceFile::Read(DistanceAndIndex* records, std::size_t n) {
  char* bytes = reinterpret_cast<char*>(records);
  std::size_t left = n * kRecordSize;
  while (left > 0) {
    const ssize_t got = ::read(descriptor, bytes, left);
    if (got < 0 && errno == EINTR) continue;
    // End of file and a read error both end here, so the caller learns that the n records are
    // incomplete but not why; the array may be partly filled by then.
    if (got <= 0) return false;
    bytes += got;
    left -= static_cast<std::size_t>(got);
  }
  return true;
}

// ---- Store -----------------------------------------------------------------

CString MegaDistances::GetDistanceFileFolder() {
  const CString folder = OvPathAppend(OvGetTempFolder(), ("ozmira-" + std::to_string(::geteuid())).c_str());
  const char* p = folder.GetString();
  // A folder just created belongs to the user and needs no further check.
  if (::mkdir(p, 0700) == 0) return folder;
  struct stat info;
  // errno is tested first because lstat may change it. lstat does not follow a symbolic link, so a
  // link under this name fails S_ISDIR and is refused. A folder of the user's own that is open to
  // others is narrowed: mode 0755 leaves 055 under the mask 077, so chmod sets it to 0700.
  const bool usable = errno == EEXIST && ::lstat(p, &info) == 0 && S_ISDIR(info.st_mode) &&
                      info.st_uid == ::geteuid() && ((info.st_mode & 077) == 0 || ::chmod(p, 0700) == 0);
  if (!usable) throw NCError(Formatted("The temporary folder %s cannot be used for cluster analysis.", p));
  return folder;
}

MegaDistances::MegaDistances(std::vector<DistanceAndIndex>& buffer, NCProgress* progress_, std::uint32_t total_)
    : capacity(static_cast<std::uint32_t>(std::min<std::size_t>(buffer.size(), UINT32_MAX))),
      progress(progress_),
      total(total_) {
  if (capacity == 0) throw NCError(CString("Internal error in MegaDistances: no memory for a segment."));
  memory.swap(buffer);
  // clear() keeps the allocation, so later resizes up to capacity need no new memory. That matters
  // because this segment was the largest block that could be had.
  memory.clear();
  std::vector<DistanceAndIndex>().swap(buffer);
  folder = GetDistanceFileFolder();
  files.push_back(FileHolder(new DistanceFile(folder)));
  if (progress != nullptr) {
    progress->SetRange(0, 1);
    CString text;
    text.Format("Calculating and saving %u distances", total);
    progress->SetText(text.GetString());
  }
}

MegaDistances::~MegaDistances() = default;

// Besides storing the record, keeps the three figures Split plans with: the largest distance, the
// number of records and the sum of squares. The record goes to the front file, which is the
// collecting file only until Split has run.
void MegaDistances::Add(const DistanceAndIndex& record) {
  DistanceFile& file = *files.front();
  file.Append(&record, 1);
  if (record.distance > file.upper) file.upper = record.distance;
  ++file.count;
  sumSq += static_cast<double>(record.distance) * record.distance;
  if (progress != nullptr) {
    if (file.count % 10000 == 0 && total != 0)
      progress->SetValue(static_cast<float>(static_cast<double>(file.count) / total));
    if (progress->IsBreakPressed()) throw NCError(CString("Cluster analysis aborted"));
  }
}

void MegaDistances::Split() {
  if (files.size() != 1) throw NCError(CString("Internal error in MegaDistances::Split."));
  DistanceFile& source = *files.front();
  const std::uint32_t count = source.count;
  // Aims at ranges of about half the capacity, leaving room for an uneven spread: 1000 records and
  // a capacity of 100 give k = 21, about 48 records each. A range that still comes out too large
  // is divided again when it is loaded.
  const int k = static_cast<int>(2.0 * count / capacity + 1.0);
  const float rms = count > 0 ? static_cast<float>(std::sqrt(sumSq / count)) : 0.0f;
  if (progress != nullptr) {
    progress->SetText("Splitting distances");
    progress->SetRange(0, 1);
  }
  // Quantiles of a half-normal distribution with that root mean square, so
  // that each range gets about count / k records when the distances are
  // spread that way.
  std::vector<float> thresholds;
  for (int step = 1; step < k; ++step) {
    // With 10000 degrees of freedom Student's distribution is practically the normal one.
    // Quantiles at or beyond the largest distance would only make empty ranges, so the loop stops
    // there and that distance closes the last range.
    const float p = static_cast<float>(step) / static_cast<float>(k);
    const float t = Sta::GetStudentsT(p, 10000.0f, false) * rms;
    if (source.upper <= t) break;
    thresholds.push_back(t);
  }
  thresholds.push_back(source.upper);
  std::vector<FileHolder> ranges = Distribute(source, thresholds, total);
  files.swap(ranges);  // the first file goes with ranges
}

// Turns progress inside one chunk into a share of the whole: fraction 0.3 of a chunk of 100 after
// 200 finished records, out of 1000, gives 230 / 1000 = 0.23. With all = 0 the bar stays where it
// is, but a break by the user still ends the work.
void MegaDistances::ReportProgress(double fraction, std::size_t chunk, std::uint64_t done, std::uint32_t all) {
  if (progress == nullptr) return;
  if (progress->IsBreakPressed()) throw NCError(CString("Cluster analysis aborted."));
  if (all != 0) progress->SetValue(static_cast<float>((fraction * static_cast<double>(chunk) + done) / all));
}

std::vector<MegaDistances::FileHolder> MegaDistances::Distribute(DistanceFile& source, std::vector<float> thresholds,
                                                                 std::uint32_t all) {
  // Descending order puts the farthest range first and the nearest last, where LoadNextSegment
  // takes it. Upper bounds 2, 5 and 10 with a source starting at 0 give the files 5 to 10, 2 to 5
  // and 0 to 2.
  std::sort(thresholds.begin(), thresholds.end(), std::greater<float>());
  const std::size_t ranges = thresholds.size();
  std::vector<FileHolder> result;
  result.reserve(ranges);
  for (std::size_t k = 0; k < ranges; ++k) {
    result.push_back(FileHolder(new DistanceFile(folder)));
    result.back()->upper = thresholds[k];
    result.back()->lower = k + 1 < ranges ? thresholds[k + 1] : source.lower;
  }

  source.Rewind();
  std::uint64_t left = source.count;
  std::uint64_t done = 0;
  while (left > 0) {
    // The source is worked through in chunks as large as the segment, using the segment's own
    // memory, so whatever memory held before is overwritten.
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left));
    memory.resize(chunk);
    const bool read = source.Read(memory.data(), chunk);
    ReportProgress(0.3, chunk, done, all);
    if (!read) throw NCError(CString("Error when reading from temporary file."));
    auto begin = memory.begin();
    for (std::size_t k = 0; k + 1 < ranges; ++k) {
      const float lower = result[k]->lower;
      // Splits off the records of range k at the front and leaves the nearer ones for the next
      // turns. A distance equal to a bound goes to the farther file: with bounds 10, 5 and 2, a 5
      // lands in the file 5 to 10. The order within a file does not matter, since the segment is
      // sorted after loading.
      const auto middle = std::partition(begin, memory.end(), [lower](const DistanceAndIndex& r) { return r.distance >= lower; });
      const std::size_t moved = static_cast<std::size_t>(middle - begin);
      result[k]->Append(&*begin, moved);
      result[k]->count += static_cast<std::uint32_t>(moved);
      ReportProgress(0.3 + 0.7 * static_cast<double>(k + 1) / static_cast<double>(ranges), chunk, done, all);
      begin = middle;
    }
    // What is left lies below the other ranges' lower bounds and belongs to the last file, without
    // a further comparison.
    const std::size_t moved = static_cast<std::size_t>(memory.end() - begin);
    if (moved > 0) result.back()->Append(&*begin, moved);
    result.back()->count += static_cast<std::uint32_t>(moved);
    ReportProgress(1.0, chunk, done, all);
    done += chunk;
    left -= chunk;
  }
  // Empty ranges are dropped here, so a file that is loaded later holds at least one record and
  // Back finds something to return.
  result.erase(std::remove_if(result.begin(), result.end(), [](const FileHolder& f) { return f->count == 0; }),
               result.end());
  // Writes the remaining batches while the source file still exists, so a full disk shows up here
  // rather than during a later load.
  for (const FileHolder& f : result) f->Complete();
  memory.clear();
  return result;
}

// Replaces the contents of memory with the nearest range still on disk. Back and PopBack call it
// only when memory is empty.
void MegaDistances::LoadNextSegment() {
  const CString failure("Internal error in MegaDistances::LoadNextSegment.");
  if (files.empty()) throw NCError(failure);
  while (files.back()->count > capacity) {
    if (progress != nullptr) progress->SetText("Re-partitioning");
    DistanceFile& last = *files.back();
    // Equal steps between the file's bounds, at least three of them here. With 250 records, a
    // capacity of 100 and bounds 2 and 6, g is 4 and the width 1, so the ranges end at 3, 4, 5 and
    // 6. The nearest one becomes the new last file and is tested again by the loop.
    const std::uint32_t g = last.count / capacity + 2;
    std::vector<float> thresholds;
    const float width = (last.upper - last.lower) / static_cast<float>(g);
    for (std::uint32_t k = 1; k < g; ++k) thresholds.push_back(last.lower + static_cast<float>(k) * width);
    thresholds.push_back(last.upper);
    // Copied because last refers to a file that pop_back releases.
    const std::uint32_t before = last.count;
    std::vector<FileHolder> ranges = Distribute(last, thresholds, 0);
    files.pop_back();
    const bool divided = ranges.size() > 1 || (!ranges.empty() && ranges.front()->count < before);
    files.insert(files.end(), ranges.begin(), ranges.end());
    // Records of one distance cannot be told apart by equal-width steps:
    // such a range is loaded in parts instead of being split for ever.
    if (!divided) {
      LoadInParts();
      return;
    }
  }

  if (progress != nullptr) progress->SetText("Loading distances");
  DistanceFile& last = *files.back();
  memory.resize(last.count);
  last.Rewind();
  if (!last.Read(memory.data(), memory.size())) throw NCError(failure);
  files.pop_back();
  if (progress != nullptr) progress->SetText("Sorting");
  // Farthest first, so that the smallest distance is at the back, where removing it moves no other
  // record.
  std::sort(memory.begin(), memory.end(), FartherFirst);
  if (progress != nullptr) progress->SetText("Merging clusters");
}

void MegaDistances::LoadInParts() {
  if (progress != nullptr) progress->SetText("Loading distances");
  DistanceFile& source = *files.back();
  FileHolder rest(new DistanceFile(folder));
  rest->upper = source.upper;
  // The segment is a heap of the smallest records met so far, the largest
  // of them on top; whatever it pushes out or never takes goes to rest.
  const auto nearerFirst = [](const DistanceAndIndex& a, const DistanceAndIndex& b) { return a.distance < b.distance; };
  memory.clear();
  std::vector<DistanceAndIndex> batch(kReadBatch);
  source.Rewind();
  std::uint64_t left = source.count;
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kReadBatch, left));
    if (!source.Read(batch.data(), n)) throw NCError(CString("Internal error in MegaDistances::LoadNextSegment."));
    for (std::size_t k = 0; k < n; ++k) {
      const DistanceAndIndex& r = batch[k];
      // The first capacity records are taken whatever their distance; from then on each record
      // read sends exactly one to rest, so rest ends up with the source's count less capacity.
      if (memory.size() < capacity) {
        memory.push_back(r);
        std::push_heap(memory.begin(), memory.end(), nearerFirst);
        continue;
      }
      // With a capacity of 2 and the distances 5, 3, 4, the 4 is below the top 5: 5 goes to rest
      // and the heap becomes 4, 3. A record equal to the top goes straight to rest, which keeps
      // the order right because equal distances may come out in either order.
      if (r.distance < memory.front().distance) {
        rest->Append(&memory.front(), 1);
        std::pop_heap(memory.begin(), memory.end(), nearerFirst);
        memory.back() = r;
        std::push_heap(memory.begin(), memory.end(), nearerFirst);
      } else {
        rest->Append(&r, 1);
      }
      ++rest->count;
    }
    left -= n;
  }
  // No record in rest is nearer than the top of the heap, so the top is a valid lower bound. Each
  // pass uses up a full segment, so even a file of equal distances comes to an end.
  rest->lower = memory.empty() ? source.lower : memory.front().distance;
  rest->Complete();
  files.back() = rest;  // deletes the source file
  if (progress != nullptr) progress->SetText("Sorting");
  std::sort(memory.begin(), memory.end(), FartherFirst);
  if (progress != nullptr) progress->SetText("Merging clusters");
}

// The reference points into memory and holds until the next PopBack or load, so a caller that
// removes the record must copy it first.
const DistanceAndIndex& MegaDistances::Back() {
  if (memory.empty()) LoadNextSegment();
  return memory.back();
}

void MegaDistances::PopBack() {
  if (memory.empty()) LoadNextSegment();
  memory.pop_back();
}

std::uint64_t MegaDistances::Size() const {
  std::uint64_t size = memory.size();
  for (const FileHolder& f : files) size += f->count;
  return size;
}

// ---- Disk space ------------------------------------------------------------

CString DiskSpaceMessage(unsigned n, std::uint64_t freeBytes, const char* folder) {
  static const char* const units[] = {"", "Kilo", "Mega", "Giga", "Tera"};
  const std::uint64_t m = static_cast<std::uint64_t>(n) * (n > 0 ? n - 1 : 0) / 2;
  // Twelve bytes per record, counted twice, because the first file and the range files made from
  // it exist together until the split is done.
  float required = static_cast<float>(m * 12 * 2);
  float available = static_cast<float>(freeBytes);
  int unit = 0;
  // Both figures are divided together so that they share a unit and can be compared: 3000000
  // needed and 2000000 free become 2.861 and 1.907 Mega. The loop stops once either is at most
  // 1024, and the bound on unit keeps it inside the table.
  while (required > 1024 && available > 1024 && unit < 4) {
    required /= 1024;
    available /= 1024;
    ++unit;
  }
  CString message;
  message.Format(
      "When doing cluster analysis, a total of N*(N-1)/2 initial distances are calculated. In this case, enough "
      "RAM to hold these distances could not be allocated (N=%u). The program can use your disk to store these numbers "
      "but it needs %.3f %sbytes of free space on the disk where it stores temporary files ('%s'). The free "
      "space on the disk is currently %.3f %sbytes. Please make sure that there is enough free space on the disk.",
      n, static_cast<double>(required), units[unit], folder != nullptr ? folder : "", static_cast<double>(available),
      units[unit]);
  return message;
}

void CheckDiskSpaceForDistances(unsigned n, std::uint64_t freeBytes, const char* folder) {
  const std::uint64_t m = static_cast<std::uint64_t>(n) * (n > 0 ? n - 1 : 0) / 2;
  if (freeBytes >= 24 * m) return;
  const CString information = DiskSpaceMessage(n, freeBytes, folder);
  const int answer = UserComm::GetUserComm()->AskUserYesCancel("Do you wish to continue?", information.GetString(),
                                                               "Cluster Analysis", UserComm::AnswerCancel);
  if (answer != UserComm::AnswerYes) throw NCError(CString("Cluster analysis aborted."));
}

}  // namespace DendroGram
