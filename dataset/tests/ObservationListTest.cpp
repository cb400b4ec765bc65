// The observation list: placeholders for unknown IDs, labels of identifier
// columns, unique names, and the list's record, the same bytes whether its
// descriptors' records are formed on one thread or by runs on a team.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/SelectedLabel.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/ThreadingControl.h"

namespace {

using namespace recordtest;

class TestObservations : public NCObservations {
public:
  using VarObs::Add;
};

TEST(ObservationList, ANewListIsEmptyWithOnePrimaryColumn) {
  NCObservations list;
  EXPECT_EQ(list.GetNumberOfVarObs(), 0u);
  EXPECT_EQ(list.GetNumVarObsIDs(), 1);
  EXPECT_EQ(list.GetIDLabel(1, false), "Primary ID");
  EXPECT_FALSE(list.IsIDNumeral(1));
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.GetIDLabel(1, true), "Obs ID (Primary)");
}

TEST(ObservationList, UnknownIDsGivePlaceholdersThatAreNeitherCountedNorStored) {
  NCObservations list;
  list.Add(new ObservationInfo(CString("real")), nullptr);
  const ObservationInfo* first = list[1001];
  const ObservationInfo* second = list[1002];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(first->GetUserID(1), "Unknown obs. 1");
  EXPECT_STREQ(second->GetUserID(1), "Unknown obs. 2");
  EXPECT_EQ(first->GetUniqueID(), 1001u);
  EXPECT_EQ(list[1001], first);
  const NCObservations& constList = list;
  EXPECT_EQ(constList[1002], second);
  EXPECT_EQ(list.GetNumberOfVarObs(), 1u);
  int walked = 0;
  for (const auto& entry : list) walked += entry.second != first && entry.second != second;
  EXPECT_EQ(walked, 1);

  NCObservations back;
  ASSERT_TRUE(ReadFrom(Written(list), back));
  EXPECT_EQ(back.GetNumberOfVarObs(), 1u);
  EXPECT_STREQ(back[1001]->GetUserID(1), "Unknown obs. 1");
}

// The first identifier the list does not hold, whatever the order of the
// identifiers asked for.
TEST(ObservationList, FirstNotHeldFindsTheFirstMissingIdentifier) {
  TestObservations list;
  for (unsigned long id : {10ul, 20ul, 30ul, 40ul, 50ul}) {
    auto* info = new ObservationInfo(CString(std::to_string(id).c_str()));
    info->SetUniqueID(id);
    list.Add(info, nullptr);
  }
  (void)list[77];  // a placeholder is not held
  struct Case {
    const char* name;
    std::vector<unsigned long> ids;
    int first;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"all ascending", {10, 20, 30, 40, 50}, 0},
      {"every other ascending", {10, 30, 50}, 0},
      {"a gap in the middle", {10, 20, 25, 30}, 3},
      {"behind the last", {10, 50, 60}, 3},
      {"before the first", {5, 10}, 1},
      {"descending", {50, 40, 30, 20, 10}, 0},
      {"descending with a gap", {50, 40, 35, 10}, 3},
      {"twice the same", {20, 20, 30, 30}, 0},
      {"back and forth", {40, 10, 50, 20, 45}, 5},
      {"a placeholder", {10, 77}, 2},
  };
  for (const Case& c : cases) {
    NCIntegralVector<unsigned long, 0> ids(static_cast<int>(c.ids.size()), 0);
    for (std::size_t k = 0; k < c.ids.size(); ++k) ids(static_cast<int>(k) + 1) = c.ids[k];
    EXPECT_EQ(list.FirstNotHeld(ids), c.first) << c.name;
  }
  EXPECT_EQ(NCObservations().FirstNotHeld(NCIntegralVector<unsigned long, 0>(1, 10)), 1);
}

TEST(ObservationList, UniqueNamesAndLabels) {
  TestObservations list;
  boost::shared_ptr<InfosByUserID> index = list.GetInfosByUserID(1);
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.emplace_back(list.Add(new ObservationInfo(CString("A")), index.get())->GetUserID(1));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A_1", "A_2"}));
  EXPECT_STREQ(list.Add(new ObservationInfo(CString("a")), index.get())->GetUserID(1), "a_3");

  list.AddSecondaryID("Batch");
  list.SetBatchID(2);
  EXPECT_EQ(list.GetIDLabel(2, true), "Obs ID (Batch)");
  EXPECT_EQ(list.GetBatchID(), 2);

  NCObservations back;
  ASSERT_TRUE(ReadFrom(Written(list), back));
  EXPECT_EQ(back.GetNumberOfVarObs(), 4u);
  EXPECT_EQ(back.GetBatchID(), 2);
  EXPECT_EQ(back.GetIDLabel(2, false), "Batch");
  boost::shared_ptr<InfosByUserID> byName = back.GetInfosByUserID(1);
  EXPECT_NE(byName->GetInfo("a_2"), nullptr);
  EXPECT_TRUE(byName->IsIDUnique());
}

TEST(ObservationList, ObservationsOfOlderFilesReadInsideAList) {
  // A list whose descriptor was stored without the "OI" layer.
  std::ostringstream os(std::ios::binary);
  Tag(os, "VO", 1);
  Base(os);
  U32(os, 1);
  I32(os, 1);
  U8(os, 0);
  Str(os, "Primary ID");
  Str(os, "ObservationInfo");
  Tag(os, "VOI", 2);
  Base(os);
  U32(os, 1);
  Str(os, "old");
  U32(os, 55);
  SelectedLabel label;
  os << label;
  NCObservations back;
  ASSERT_TRUE(ReadFrom(os.str(), back));
  ASSERT_EQ(back.GetNumberOfVarObs(), 1u);
  const ObservationInfo* old = back[55];
  EXPECT_STREQ(old->GetUserID(1), "old");
  EXPECT_EQ(old->GetDefaultClass(), 0);
  EXPECT_EQ(old->GetBatch(), NCNoUniqueID);
}

TEST(ObservationList, AListWithoutIdentifierColumnsReadsBack) {
  // Removing the primary column leaves no column: the record then has no
  // numeric flag bytes, and the directory no entry for them.
  NCObservations list;
  list.Add(new ObservationInfo(CString("O1")), nullptr);
  list.RemoveSecondaryID("Primary ID");
  ASSERT_EQ(list.GetNumVarObsIDs(), 0);
  const std::string bytes = Written(list);
  NCObservations back;
  ASSERT_TRUE(ReadFrom(bytes, back)) << ToHex(bytes);
  EXPECT_EQ(back.GetNumVarObsIDs(), 0);
  EXPECT_EQ(back.GetNumberOfVarObs(), 1u);
  EXPECT_FALSE(back.IsIDNumeral(1));
}

// The bytes of list written after prefix bytes, on threads threads.
std::string WrittenOnThreads(const NCObservations& list, int threads, std::size_t prefix) {
  using NCMultiThreading::ThreadingControl;
  ThreadingControl::SetNumberOfProcessors(threads);
  ThreadingControl::SetThreadingIsOn(threads > 1);
  std::ostringstream out(std::ios::binary);
  out << std::string(prefix, 'x') << list;
  ThreadingControl::Reset();
  return out.good() ? out.str() : std::string("<write failed>");
}

TEST(ObservationList, ManyDescriptorsGiveTheSameRecordOnATeam) {
  // Names of one to five digits, so that the runs of records differ in size.
  NCObservations list;
  const int count = 3001;
  for (int i = 1; i <= count; ++i) list.Add(new ObservationInfo(CString(std::to_string(i * 37 % 99991).c_str())), nullptr);
  for (std::size_t prefix : {0u, 37u}) {
    const std::string serial = WrittenOnThreads(list, 1, prefix);
    ASSERT_EQ(WrittenOnThreads(list, 4, prefix), serial) << prefix;
    // The record's directories hold positions in the stream.
    std::istringstream in(serial, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(prefix));
    NCObservations back;
    in >> back;
    ASSERT_TRUE(in.good()) << prefix;
    ASSERT_EQ(back.GetNumberOfVarObs(), static_cast<unsigned>(count));
  }
}


// The descriptors' records read on a team give the list read one by one:
// names of many lengths, some of them spelling the records' class name as
// it begins every record (where a piece of the stream may seem to begin),
// behind other bytes or not; a record cut or spoilt far from the first
// fails the read on a team as on one thread.
std::vector<std::pair<unsigned long, std::string>> Listed(const NCObservations& list) {
  std::vector<std::pair<unsigned long, std::string>> out;
  for (const VarObsInfo* info = list.First(); info != nullptr; info = list.Next(info))
    out.emplace_back(info->GetUniqueID(), info->GetUserID(1));
  return out;
}

bool ReadOnThreads(const std::string& bytes, std::size_t prefix, int threads, NCObservations& back) {
  using NCMultiThreading::ThreadingControl;
  ThreadingControl::SetNumberOfProcessors(threads);
  ThreadingControl::SetThreadingIsOn(threads > 1);
  std::istringstream in(bytes, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(prefix));
  in >> back;
  ThreadingControl::Reset();
  return in.good();
}

TEST(ObservationList, ManyDescriptorsReadOnATeamAsOneByOne) {
  NCObservations list;
  const int count = 40001;
  for (int i = 1; i <= count; ++i) {
    const std::string name = i % 3 == 0 ? std::string("ObservationInfo") : std::string(static_cast<std::size_t>(i % 23), 'n') + std::to_string(i);
    list.Add(new ObservationInfo(CString(name.c_str())), nullptr);
  }
  const auto want = Listed(list);
  for (std::size_t prefix : {0u, 37u}) {
    const std::string bytes = WrittenOnThreads(list, 1, prefix);
    const std::size_t far = bytes.find(std::string(39001 % 23, 'n') + "39001");
    ASSERT_NE(far, std::string::npos);
    struct Case {
      const char* name;
      std::string bytes;
      bool reads;
    };
    // The directory behind that name's is no directory.
    std::string spoilt = bytes;
    const std::size_t directory = bytes.find("xA", far);
    ASSERT_NE(directory, std::string::npos);
    spoilt[directory] = 'y';
    const Case cases[] = {
        {"as written", bytes, true},
        {"cut far from the first record", bytes.substr(0, far), false},
        {"cut in the entries behind the records", bytes.substr(0, bytes.rfind("xA")), false},
        {"a directory spoilt far on", spoilt, false},
    };
    for (const Case& c : cases) {
      for (int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads, " << prefix << " bytes before");
        NCObservations back;
        ASSERT_EQ(ReadOnThreads(c.bytes, prefix, threads, back), c.reads);
        if (c.reads) {
          EXPECT_EQ(Listed(back), want);
        }
      }
    }
  }
}

// A list read on a team holds descriptors made on the team's threads: one
// removed, a run of them removed, one copied and the list itself let go on
// another thread leave the others and the copy as they were.
TEST(ObservationList, AListReadOnATeamLetsGoOfItsDescriptorsAnywhere) {
  NCObservations list;
  const int count = 20001;
  for (int i = 1; i <= count; ++i) list.Add(new ObservationInfo(CString(("o" + std::to_string(i)).c_str())), nullptr);
  const std::string bytes = WrittenOnThreads(list, 1, 0);
  auto back = std::make_unique<NCObservations>();
  ASSERT_TRUE(ReadOnThreads(bytes, 0, 4, *back));
  auto want = Listed(*back);
  ASSERT_EQ(want.size(), static_cast<std::size_t>(count));
  back->Delete(want[10].first);
  NCIntegralVector<unsigned long, 0> run(500, 0);
  for (int k = 1; k <= 500; ++k) run(k) = want[static_cast<std::size_t>(1000 + k)].first;
  back->DeleteObsInfos(run);
  const ObservationInfo copy(*static_cast<const ObservationInfo*>((*back)[want[20000].first]));
  want.erase(want.begin() + 1001, want.begin() + 1501);
  want.erase(want.begin() + 10);
  EXPECT_EQ(Listed(*back), want);
  std::thread([&back] { back.reset(); }).join();
  EXPECT_STREQ(copy.GetUserID(1), "o20001");
}

}  // namespace
