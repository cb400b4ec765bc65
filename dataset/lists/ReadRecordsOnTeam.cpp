#include "dataset/lists/ReadRecordsOnTeam.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <string>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "streams/persist/BytesAtOffset.h"
#include "streams/persist/BytesLeft.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/UStreamBase.h"

namespace {

// Records in one stretch of a window, from start on while they begin
// before stop; end is where the last one read ends (relative to the
// window), failed whether one did not read.
struct ParsedStretch {
  std::size_t start = 0;
  std::size_t stop = 0;
  std::size_t end = 0;
  bool failed = false;
  std::exception_ptr raised;  // what a failed read raised, if it did
  std::vector<std::unique_ptr<UStreamBase>> records;
  std::vector<std::size_t> ends;  // of each record
};

void ParseStretch(const std::string& window, std::streamoff base, std::size_t most, QuickRecordReader quick,
                  ParsedStretch& stretch) {
  BytesAtOffset bytes(window.data(), window.size(), base, stretch.start);
  std::istream in(&bytes);
  stretch.end = stretch.start;
  bool moved = false;  // whether the reader's stream stands elsewhere than end
  while (stretch.end < stretch.stop && stretch.records.size() < most) {
    std::unique_ptr<UStreamBase> record;
    if (quick != nullptr) {
      std::size_t used = 0;
      record = quick(window.data() + stretch.end, window.size() - stretch.end,
                     static_cast<std::uint64_t>(base) + stretch.end, used);
      if (record) {
        stretch.end += used;
        stretch.records.push_back(std::move(record));
        stretch.ends.push_back(stretch.end);
        moved = true;
        continue;
      }
    }
    if (moved && !in.seekg(base + static_cast<std::streamoff>(stretch.end))) {
      stretch.failed = true;
      return;
    }
    moved = false;
    // A piece that begins where no record does may raise on its bytes: it
    // counts only where the one by one read would have read them too.
    try {
      record.reset(ReadObjectFromStream(in));
    } catch (...) {
      stretch.raised = std::current_exception();
    }
    if (!record || !in.good()) {
      stretch.failed = true;
      return;
    }
    stretch.records.push_back(std::move(record));
    stretch.end = static_cast<std::size_t>(static_cast<std::streamoff>(in.tellg()) - base);
    stretch.ends.push_back(stretch.end);
  }
}

bool ReadOneByOne(std::istream& is, std::uint32_t count,
                  const std::function<bool(std::unique_ptr<UStreamBase>)>& take) {
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<UStreamBase> record(ReadObjectFromStream(is));
    if (!record || !is.good() || !take(std::move(record))) return false;
  }
  return true;
}

constexpr std::uint32_t kLeastRecords = 4096;  // fewer are read one by one
constexpr std::size_t kWindowBytes = std::size_t{4} << 20;

}  // namespace

bool ReadRecordsOnTeam(std::istream& is, std::uint32_t count,
                       const std::function<bool(std::unique_ptr<UStreamBase>)>& take, QuickRecordReader quick) {
  const int team = NCMultiThreading::ThreadingControl::TeamSize();
  const std::streampos here = is.tellg();
  if ((team <= 1 && quick == nullptr) || count < kLeastRecords || here == std::streampos(-1))
    return ReadOneByOne(is, count, take);
  const std::int64_t bytes = BytesLeft(is);
  if (!is.good()) return false;
  if (bytes <= 0) return ReadOneByOne(is, count, take);
  const std::streamoff streamEnd = static_cast<std::streamoff>(here) + static_cast<std::streamoff>(bytes);

  std::uint32_t taken = 0;
  std::streamoff base = static_cast<std::streamoff>(here);
  std::size_t windowBytes = kWindowBytes;
  std::string window;
  std::string mark;  // how the first record begins: its class's stream name
  const int pieces = 4 * std::max(team, 1);
  while (taken < count) {
    const std::size_t left = static_cast<std::size_t>(streamEnd - base);
    if (left == 0) return false;  // fewer records than the count claims
    const bool last = windowBytes >= left;
    window.resize(std::min(windowBytes, left));
    if (!is.seekg(base) || !is.read(window.data(), static_cast<std::streamsize>(window.size()))) return false;
    if (mark.empty() && window.size() >= 2) {
      const std::size_t length = static_cast<unsigned char>(window[0]) | static_cast<std::size_t>(
                                                                             static_cast<unsigned char>(window[1]))
                                                                             << 8;
      mark = window.substr(0, std::min(window.size(), 2 + length));
    }
    // Where records seem to begin, split into pieces of about one size.
    std::vector<ParsedStretch> stretches(static_cast<std::size_t>(pieces));
    for (int p = 1; p < pieces; ++p) {
      const std::size_t from = window.size() * static_cast<std::size_t>(p) / static_cast<std::size_t>(pieces);
      const std::size_t found = mark.empty() ? std::string::npos : window.find(mark, std::max(from, stretches[p - 1].start));
      stretches[static_cast<std::size_t>(p)].start = found == std::string::npos ? window.size() : found;
    }
    for (int p = 0; p < pieces; ++p)
      stretches[static_cast<std::size_t>(p)].stop =
          p + 1 < pieces ? stretches[static_cast<std::size_t>(p) + 1].start : window.size();
    const std::size_t most = count - taken;
    NCMultiThreading::RunTasks(pieces, [&](int p) {
      ParsedStretch& stretch = stretches[static_cast<std::size_t>(p)];
      if (stretch.start < stretch.stop) ParseStretch(window, base, most, quick, stretch);
    });
    // The pieces in order from where the records really begin.
    std::size_t expected = 0;
    bool incomplete = false;
    for (int p = 0; p < pieces && taken < count && !incomplete; ++p) {
      ParsedStretch& stretch = stretches[static_cast<std::size_t>(p)];
      if (stretch.stop <= expected) continue;
      if (stretch.start != expected) {
        ParsedStretch again;
        again.start = expected;
        again.stop = stretch.stop;
        ParseStretch(window, base, count - taken, quick, again);
        stretch = std::move(again);
      }
      for (std::size_t r = 0; r < stretch.records.size() && taken < count; ++r) {
        if (!take(std::move(stretch.records[r]))) return false;
        ++taken;
        expected = stretch.ends[r];
      }
      incomplete = stretch.failed && taken < count;
      // The window holds the rest of the stream: the one by one read raises
      // here too.
      if (incomplete && last && stretch.raised) std::rethrow_exception(stretch.raised);
    }
    if (taken == count) return static_cast<bool>(is.seekg(base + static_cast<std::streamoff>(expected)));
    // A record that runs past the window is read again from the next one,
    // which grows where no record at all fitted; at the stream's end the
    // record is damaged.
    if (incomplete && last) return false;
    if (expected == 0) windowBytes *= 2;
    base += static_cast<std::streamoff>(expected);
  }
  return true;
}
