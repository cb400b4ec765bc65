// Observations formed and read straight as bytes: the quick form writes the
// bytes the class registry's stream writer writes at every position, or
// declines where that writer would write others; where the quick reader
// takes a record it gives what the stream reader gives (the same
// identifiers, unique ID, class and batch, and the same bytes taken), it
// takes every record as written now, and it leaves every other layout
// (older versions, entries moved or apart, cut records) to the stream
// reader. A list of such records mixed with older ones reads the same with
// and without it, on one thread and on a team.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/ReadRecordsOnTeam.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/ThreadingControl.h"

namespace {

using namespace recordtest;

struct SeenObservation {
  bool read = false;
  std::vector<std::string> ids;
  unsigned long uniqueID = 0;
  int defaultClass = 0;
  unsigned long batch = 0;
  std::size_t used = 0;
};

SeenObservation DescribeObservation(const UStreamBase* object, std::size_t used) {
  SeenObservation seen;
  const auto* info = dynamic_cast<const ObservationInfo*>(object);
  if (info == nullptr) return seen;
  seen.read = true;
  for (int k = 1; k <= info->GetNumIDs(); ++k) seen.ids.emplace_back(info->GetUserID(k));
  seen.uniqueID = info->GetUniqueID();
  seen.defaultClass = info->GetDefaultClass();
  seen.batch = info->GetBatch();
  seen.used = used;
  return seen;
}

void ExpectSameObservation(const SeenObservation& a, const SeenObservation& b) {
  EXPECT_EQ(a.ids, b.ids);
  EXPECT_EQ(a.uniqueID, b.uniqueID);
  EXPECT_EQ(a.defaultClass, b.defaultClass);
  EXPECT_EQ(a.batch, b.batch);
  EXPECT_EQ(a.used, b.used);
}

// The record at offset prefix of bytes, as the registry's reader reads it.
SeenObservation ReadByRegistry(const std::string& bytes, std::size_t prefix) {
  std::istringstream in(bytes, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(prefix));
  std::unique_ptr<UStreamBase> object(ReadObjectFromStream(in));
  if (!object || !in.good()) return SeenObservation{};
  return DescribeObservation(object.get(), static_cast<std::size_t>(in.tellg()) - prefix);
}

SeenObservation ReadQuickly(const std::string& bytes, std::size_t prefix) {
  std::size_t used = 0;
  std::unique_ptr<ObservationInfo> info =
      ObservationInfo::FromStoredBytes(bytes.data() + prefix, bytes.size() - prefix, prefix, used);
  return DescribeObservation(info.get(), used);
}

// An observation record laid out by hand, so that its directories' entries
// may stand elsewhere than where they are written now.
struct HandLayout {
  std::int16_t observationVersion = 1;
  std::int16_t baseVersion = 1;
  std::size_t gap = 0;         // bytes between the identifiers and the unique ID
  bool idFirst = false;        // the unique ID's entry before the identifiers'
  bool olderLayout = false;    // a plain descriptor without the "OI" layer
};

void PatchU32At(std::ostringstream& os, std::streampos at, std::uint32_t value) {
  const std::streampos back = os.tellp();
  os.seekp(at);
  U32(os, value);
  os.seekp(back);
}

// A directory of two entries; the caller writes them and then calls Patch.
struct TwoEntryDirectory {
  std::streampos slots;
  explicit TwoEntryDirectory(std::ostringstream& os) {
    os.write("xA", 2);
    I16(os, 2);
    I16(os, 2);
    I16(os, 0);
    I16(os, 1);
    slots = os.tellp();
    for (int i = 0; i < 3; ++i) U32(os, 0);
  }
  void Patch(std::ostringstream& os, std::uint32_t first, std::uint32_t second) {
    PatchU32At(os, slots, first);
    PatchU32At(os, slots + std::streamoff(4), second);
    PatchU32At(os, slots + std::streamoff(8), static_cast<std::uint32_t>(os.tellp()));
  }
};

std::string ObservationByHand(const HandLayout& layout, std::size_t prefix) {
  std::ostringstream os(std::ios::binary);
  os << std::string(prefix, 'p');
  Str(os, "ObservationInfo");
  if (!layout.olderLayout) Tag(os, "OI", layout.observationVersion);
  Tag(os, "VOI", 3);
  Tag(os, "USB", layout.baseVersion);
  TwoEntryDirectory descriptor(os);
  auto pos = [&os] { return static_cast<std::uint32_t>(os.tellp()); };
  std::uint32_t idsAt = 0, uniqueAt = 0;
  auto writeIDs = [&] {
    idsAt = pos();
    U32(os, 2);
    Str(os, "first");
    Str(os, "second");
  };
  auto writeUnique = [&] {
    uniqueAt = pos();
    U32(os, 4711);
  };
  if (layout.idFirst) {
    writeUnique();
    writeIDs();
  } else {
    writeIDs();
    os << std::string(layout.gap, 'g');
    writeUnique();
  }
  descriptor.Patch(os, idsAt, uniqueAt);
  if (!layout.olderLayout) {
    TwoEntryDirectory observation(os);
    const std::uint32_t classAt = pos();
    I32(os, 3);
    const std::uint32_t batchAt = pos();
    U32(os, 99);
    observation.Patch(os, classAt, batchAt);
  }
  U32(os, 0x5A5A5A5A);  // whatever follows stays unread
  return os.str();
}

std::string WrittenAt(const ObservationInfo& info, std::size_t prefix) {
  std::ostringstream os(std::ios::binary);
  os << std::string(prefix, 'p');
  WriteObjectToStream(&info, os);
  U32(os, 0x5A5A5A5A);
  return os.str();
}

ObservationInfo MadeObservation(const std::vector<const char*>& ids, int defaultClass, unsigned long batch) {
  std::vector<CString> texts;
  for (const char* id : ids) texts.emplace_back(id);
  ObservationInfo info(texts);
  info.SetDefaultClass(defaultClass);
  info.SetBatch(batch);
  return info;
}

TEST(QuickObservationRecord, FormsWhatTheStreamWriterWritesOrDeclines) {
  const std::string longID(70000, 'L');  // shortened by the stream writer
  struct Case {
    const char* name;
    ObservationInfo info;
    std::uint64_t position;
    bool formed;
  };
  const Case cases[] = {
      {"one identifier at the start", MadeObservation({"B"}, 0, NCNoUniqueID), 0, true},
      {"no identifier further on", MadeObservation({}, 5, 17), 12345, true},
      {"several with an empty one", MadeObservation({"a", "", "an identifier longer than fits in place"}, -7, 3), 99, true},
      {"an identifier too long for its record", MadeObservation({"x", longID.c_str()}, 0, 1), 40, false},
      {"positions beyond what a directory stores", MadeObservation({"B"}, 0, 1), 0xFFFFFFF0u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string formed = "before";
    EXPECT_EQ(c.info.AppendStoredBytes(formed, c.position), c.formed);
    if (!c.formed) {
      EXPECT_EQ(formed, "before");
      continue;
    }
    std::ostringstream os(std::ios::binary);
    os << std::string(static_cast<std::size_t>(c.position), 'p');
    WriteObjectToStream(&c.info, os);
    ASSERT_TRUE(os.good());
    EXPECT_EQ(ToHex(formed.substr(6)), ToHex(os.str().substr(static_cast<std::size_t>(c.position))));
  }
}

// A list's observations, one of them declined by the quick form, are
// stored as the stream writer stores them one after the other, and read
// back as written (the long identifier shortened as that writer does).
TEST(QuickObservationRecord, AListStoresItsObservationsAsTheStreamWriterDoes) {
  NCObservations list;
  const std::string longID(70000, 'L');
  for (int i = 0; i < 3000; ++i) {
    const std::string name = i == 1234 ? longID : "o" + std::to_string(i * 7919 % 10007);
    list.Add(new ObservationInfo(MadeObservation({name.c_str(), "s"}, i % 4, static_cast<unsigned long>(i))), nullptr);
  }
  const std::string bytes = recordtest::Written(list);
  const std::size_t first = bytes.find(std::string("\x0f\x00ObservationInfo", 17));
  ASSERT_NE(first, std::string::npos);
  std::ostringstream os(std::ios::binary);
  os << bytes.substr(0, first);
  for (const VarObsInfo* info = list.First(); info != nullptr; info = list.Next(info)) WriteObjectToStream(info, os);
  ASSERT_TRUE(os.good());
  ASSERT_LE(os.str().size(), bytes.size());
  EXPECT_TRUE(bytes.compare(0, os.str().size(), os.str()) == 0);

  NCObservations back;
  ASSERT_TRUE(ReadFrom(bytes, back));
  ASSERT_EQ(back.GetNumberOfVarObs(), list.GetNumberOfVarObs());
  for (const VarObsInfo* info = list.First(); info != nullptr; info = list.Next(info)) {
    const auto* read = dynamic_cast<const ObservationInfo*>(back[info->GetUniqueID()]);
    ASSERT_NE(read, nullptr);
    const std::string name = info->GetUserID(1);
    EXPECT_EQ(std::string(read->GetUserID(1)), name.size() > 0xFFFF ? name.substr(0, 0xFFFF) : name);
    EXPECT_EQ(read->GetDefaultClass(), static_cast<const ObservationInfo*>(info)->GetDefaultClass());
  }
}

TEST(QuickObservationRecord, TakesWhatTheStreamReaderReadsOrLeavesIt) {
  struct Case {
    const char* name;
    std::string bytes;  // the record stands behind 13 bytes
    bool quick;         // the quick reader takes it
    bool streamed;      // the stream reader reads it
  };
  const std::size_t p = 13;
  std::string withNul = WrittenAt(MadeObservation({"ab-cd", "x"}, 0, NCNoUniqueID), p);
  withNul[withNul.find("ab-cd") + 2] = '\0';
  HandLayout older, observationV2, baseV2, gap, idFirst;
  older.olderLayout = true;
  observationV2.observationVersion = 2;
  baseV2.baseVersion = 2;
  gap.gap = 3;
  idFirst.idFirst = true;
  const Case cases[] = {
      {"one identifier", WrittenAt(MadeObservation({"B"}, 0, NCNoUniqueID), p), true, true},
      {"no identifier", WrittenAt(MadeObservation({}, 0, NCNoUniqueID), p), true, true},
      {"several with an empty one, class and batch",
       WrittenAt(MadeObservation({"a", "", "a much longer identifier than fits in place"}, -7, 0x12345678), p), true, true},
      {"an identifier with a NUL inside", withNul, true, true},
      {"as laid out by hand", ObservationByHand(HandLayout{}, p), true, true},
      {"a plain descriptor of older files", ObservationByHand(older, p), false, true},
      {"a newer observation layer", ObservationByHand(observationV2, p), false, false},
      {"a base record of another version", ObservationByHand(baseV2, p), false, true},
      {"bytes between two entries", ObservationByHand(gap, p), false, true},
      {"the entries in another order", ObservationByHand(idFirst, p), false, true},
      {"another class", std::string(p, 'p') + WrittenByName(ObservationInfo()).replace(2, 11, "Observatory"), false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SeenObservation quick = ReadQuickly(c.bytes, p);
    const SeenObservation streamed = ReadByRegistry(c.bytes, p);
    EXPECT_EQ(quick.read, c.quick);
    EXPECT_EQ(streamed.read, c.streamed);
    if (quick.read) ExpectSameObservation(quick, streamed);
    // Cut anywhere inside, the record is never taken quickly.
    if (c.quick) {
      const std::size_t end = p + quick.used;
      for (std::size_t cut = p; cut < end; ++cut)
        ASSERT_FALSE(ReadQuickly(c.bytes.substr(0, cut), p).read) << "cut at " << cut;
    }
  }
}

// Records as a list stores them, most as written now and every seventh of
// older files, read with and without the quick reader.
std::vector<SeenObservation> ReadObservationList(const std::string& bytes, std::uint32_t count, int threads, bool quick) {
  using NCMultiThreading::ThreadingControl;
  ThreadingControl::SetNumberOfProcessors(threads);
  ThreadingControl::SetThreadingIsOn(threads > 1);
  std::istringstream in(bytes, std::ios::binary);
  in.seekg(5);
  std::vector<SeenObservation> out;
  const bool read = ReadRecordsOnTeam(
      in, count,
      [&out](std::unique_ptr<UStreamBase> object) {
        out.push_back(DescribeObservation(object.get(), 0));
        return out.back().read;
      },
      quick ? +[](const char* data, std::size_t size, std::uint64_t position, std::size_t& used) {
        return std::unique_ptr<UStreamBase>(ObservationInfo::FromStoredBytes(data, size, position, used));
      } : QuickRecordReader{});
  ThreadingControl::Reset();
  if (!read) out.clear();
  if (read && in.tellg() != static_cast<std::streamoff>(bytes.size() - 4)) out.clear();
  return out;
}

TEST(QuickObservationRecord, AListMixedWithOlderRecordsReadsAsOneByOne) {
  const std::uint32_t count = 9001;
  std::ostringstream os(std::ios::binary);
  os << "ppppp";
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i % 7 == 3) {
      Str(os, "ObservationInfo");
      Tag(os, "VOI", 2);
      Base(os);
      U32(os, 1);
      Str(os, ("old" + std::to_string(i)).c_str());
      U32(os, 100000 + i);
      continue;
    }
    ObservationInfo info = MadeObservation({std::string(i % 19, 'n').c_str(), "s"}, static_cast<int>(i % 3), i);
    info.SetUniqueID(100000 + i);
    WriteObjectToStream(&info, os);
  }
  U32(os, 0x5A5A5A5A);
  const std::string bytes = os.str();
  const std::vector<SeenObservation> want = ReadObservationList(bytes, count, 1, false);
  ASSERT_EQ(want.size(), count);
  EXPECT_EQ(want[3].ids, std::vector<std::string>{"old3"});
  EXPECT_EQ(want[3].batch, NCNoUniqueID);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const std::vector<SeenObservation> got = ReadObservationList(bytes, count, threads, true);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectSameObservation(got[i], want[i]);
    }
    // Fewer records than claimed fail as they do one by one.
    EXPECT_TRUE(ReadObservationList(bytes.substr(0, bytes.size() - 30), count, threads, true).empty());
  }
}

}  // namespace
