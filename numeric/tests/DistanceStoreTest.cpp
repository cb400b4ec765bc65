// The out-of-core distance store: records come back smallest first whatever
// their spread, ranges are split and re-split, ranges of one distance are
// loaded in parts, files are private and never outlive the store; the disk
// space question; and a single-linkage clustering forced onto disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "numeric/cluster/GetDendroGram.h"
#include "numeric/cluster/MegaDistances.h"
#include "numeric/cluster/SingleLinkageDistanceCalculator.h"
#include "numeric/tests/ClusteringTestSupport.h"
#include "numeric/tests/DendroGramTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

using clustertest::Fixture;
using clustertest::FolderEntries;
using clustertest::LoadFixture;
using clustertest::Message;
using clustertest::ProgressRecorder;
using clustertest::TempDir;
using dendrotest::DendroGramNode;
using dendrotest::Tree;
using DendroGram::DistanceAndIndex;
using DendroGram::MegaDistances;

namespace {

// Installs a scripted user communication on this thread for the test.
class ScriptedUser {
public:
  explicit ScriptedUser(std::initializer_list<int> answers = {}) : comm(answers) {
    previous = UserComm::SetUserComm(&comm);
  }
  ~ScriptedUser() { UserComm::SetUserComm(previous); }
  ScriptedUserComm comm;

private:
  UserComm* previous = nullptr;
};

std::vector<DistanceAndIndex> Records(const char* spread, int count) {
  std::mt19937 random(7);
  std::vector<DistanceAndIndex> records;
  for (int k = 0; k < count; ++k) {
    float d = 0;
    const std::string s = spread;
    if (s == "uniform") d = std::uniform_real_distribution<float>(0.0f, 50.0f)(random);
    if (s == "half-normal") d = std::fabs(std::normal_distribution<float>(0.0f, 3.0f)(random));
    if (s == "all equal") d = 2.5f;
    if (s == "few values") d = static_cast<float>(k % 3);
    if (s == "one far outlier") d = k == 0 ? 1e30f : std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    records.push_back({d, k + 1, k + 2});
  }
  return records;
}

std::unique_ptr<MegaDistances> Store(std::size_t capacity, NCProgress* progress, std::uint32_t total) {
  std::vector<DistanceAndIndex> buffer(capacity);
  auto store = std::make_unique<MegaDistances>(buffer, progress, total);
  EXPECT_TRUE(buffer.empty());
  return store;
}

}  // namespace

TEST(DistanceStore, RecordsComeBackSmallestFirst) {
  struct Case {
    const char* spread;
    int count;
    std::size_t capacity;
  };
  const Case cases[] = {
      {"uniform", 5000, 300},      {"half-normal", 5000, 300}, {"all equal", 3000, 100},
      {"few values", 3000, 100},   {"one far outlier", 2000, 150}, {"uniform", 50, 1000},
      {"uniform", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spread << " " << c.count << " / " << c.capacity);
    TempDir temp;
    const std::vector<DistanceAndIndex> records = Records(c.spread, c.count);
    {
      auto store = Store(c.capacity, nullptr, static_cast<std::uint32_t>(c.count));
      EXPECT_EQ(store->GetCapacity(), c.capacity);
      for (const DistanceAndIndex& r : records) store->Add(r);
      store->Split();
      EXPECT_EQ(store->Size(), static_cast<std::uint64_t>(c.count));
      std::vector<DistanceAndIndex> out;
      while (store->Size() > 0) {
        out.push_back(store->Back());
        store->PopBack();
      }
      ASSERT_EQ(out.size(), records.size());
      for (std::size_t k = 1; k < out.size(); ++k) ASSERT_LE(out[k - 1].distance, out[k].distance) << k;
      // Every record once, none changed.
      std::vector<int> seen;
      for (const DistanceAndIndex& r : out) {
        ASSERT_EQ(records[static_cast<std::size_t>(r.i - 1)].distance, r.distance);
        ASSERT_EQ(r.j, r.i + 1);
        seen.push_back(r.i);
      }
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
      EXPECT_THROW(store->PopBack(), NCError);
    }
    EXPECT_TRUE(temp.Files().empty());
  }
}

TEST(DistanceStore, FilesArePrivateAndGoWithTheStore) {
  TempDir temp;
  std::string folder;
  {
    auto store = Store(64, nullptr, 1000);
    folder = store->GetFolder().str();
    EXPECT_EQ(folder, temp.path + "/ozmira-" + std::to_string(geteuid()));
    for (const DistanceAndIndex& r : Records("uniform", 1000)) store->Add(r);
    store->Split();
    EXPECT_GT(store->GetFileCount(), 1u);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::vector<std::string> files = FolderEntries(folder);
    EXPECT_EQ(files.size(), store->GetFileCount());
    for (const std::string& name : files) {
      EXPECT_EQ(name.rfind("tarvo-", 0), 0u) << name;
      EXPECT_EQ(name.substr(name.size() - 4), ".clu");
      ASSERT_EQ(stat((folder + "/" + name).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
    // Each file holds 12-byte records only.
    std::uint64_t bytes = 0;
    for (const std::string& name : files) {
      stat((folder + "/" + name).c_str(), &info);
      bytes += static_cast<std::uint64_t>(info.st_size);
    }
    EXPECT_EQ(bytes, 1000u * 12u);
    // Consuming deletes each range as it is loaded.
    store->PopBack();
    EXPECT_EQ(FolderEntries(folder).size(), store->GetFileCount());
  }
  EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST(DistanceStore, EmptyRangesAreRemovedAndLargeRangesSplitAgain) {
  TempDir temp;
  ProgressRecorder recorder;
  NCProgress progress("Distances", 0, 1);
  // One distance only: every range but one stays empty and is removed.
  {
    auto store = Store(100, &progress, 1000);
    for (const DistanceAndIndex& r : Records("all equal", 1000)) store->Add(r);
    store->Split();
    EXPECT_EQ(store->GetFileCount(), 1u);
    EXPECT_EQ(store->Back().distance, 2.5f);
  }
  // Most records in a narrow band near 0, one far away: the lowest range
  // holds far more than a segment and is split again by equal steps.
  recorder.texts.clear();
  {
    auto store = Store(150, &progress, 2000);
    for (const DistanceAndIndex& r : Records("one far outlier", 2000)) store->Add(r);
    store->Split();
    store->PopBack();
    EXPECT_NE(std::find(recorder.texts.begin(), recorder.texts.end(), "Re-partitioning"), recorder.texts.end());
    EXPECT_EQ(store->Size(), 1999u);
  }
  EXPECT_TRUE(temp.Files().empty());
}

TEST(DistanceStore, FailuresAndBreaks) {
  TempDir temp;
  std::vector<DistanceAndIndex> none;
  EXPECT_THROW(MegaDistances(none, nullptr, 10), NCError);

  {
    ProgressRecorder recorder;
    NCProgress progress("Distances", 0, 1);
    auto store = Store(10, &progress, 100);
    store->Add({1.0f, 1, 2});
    NCProgress::RequestBreak();
    EXPECT_EQ(Message([&] { store->Add({2.0f, 1, 3}); }), "Cluster analysis aborted");
    NCProgress::ClearBreak();
    for (const DistanceAndIndex& r : Records("uniform", 50)) store->Add(r);
    NCProgress::RequestBreak();
    EXPECT_EQ(Message([&] { store->Split(); }), "Cluster analysis aborted.");
  }
  EXPECT_TRUE(temp.Files().empty());

  // The folder of the user's own: a folder with loose permissions is
  // tightened; something else in its place is refused.
  const std::string folder = temp.path + "/ozmira-" + std::to_string(geteuid());
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(MegaDistances::GetDistanceFileFolder().str(), folder);
  struct stat info;
  stat(folder.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  ASSERT_EQ(symlink(temp.path.c_str(), folder.c_str()), 0);
  EXPECT_NE(Message([] { MegaDistances::GetDistanceFileFolder(); }).find("cannot be used"), std::string::npos);
  unlink(folder.c_str());
}

TEST(DistanceStore, DiskSpaceQuestion) {
  const unsigned n = 14143;  // 100,005,153 distances
  const std::uint64_t m = 100005153u;
  const std::string text = DendroGram::DiskSpaceMessage(n, 1000000000u, "/tmp/x").str();
  EXPECT_NE(text.find("(N=14143)"), std::string::npos);
  EXPECT_NE(text.find("it needs 2288.936 Megabytes of free space"), std::string::npos) << text;
  EXPECT_NE(text.find("('/tmp/x')"), std::string::npos);
  EXPECT_NE(text.find("is currently 953.674 Megabytes."), std::string::npos) << text;

  struct Case {
    const char* name;
    std::uint64_t freeBytes;
    std::initializer_list<int> answers;
    std::size_t questions;
    std::string outcome;
  };
  const Case cases[] = {
      {"exactly enough", 24 * m, {}, 0, "no error"},
      {"one byte short, default answer", 24 * m - 1, {}, 1, "Cluster analysis aborted."},
      {"one byte short, answered Yes", 24 * m - 1, {UserComm::AnswerYes}, 1, "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUser user(c.answers);
    EXPECT_EQ(Message([&] { DendroGram::CheckDiskSpaceForDistances(n, c.freeBytes, "/tmp/x"); }), c.outcome);
    ASSERT_EQ(user.comm.QuestionsAsked(), c.questions);
    if (c.questions > 0) {
      const ScriptedUserComm::Entry& e = user.comm.GetEntries().front();
      EXPECT_EQ(e.kind, ScriptedUserComm::Entry::YesCancel);
      EXPECT_STREQ(e.text.GetString(), "Do you wish to continue?");
      EXPECT_STREQ(e.caption.GetString(), "Cluster Analysis");
      EXPECT_EQ(e.defaultAnswer, UserComm::AnswerCancel);
      EXPECT_EQ(e.details.str(), DendroGram::DiskSpaceMessage(n, c.freeBytes, "/tmp/x").str());
    }
  }
}

TEST(DistanceStore, ClusteringForcedOntoDiskGivesTheSameTree) {
  const Fixture f = LoadFixture("single_random.txt");
  DendroGram::SingleLinkageDistanceCalculator inMemory;
  Tree expected(DendroGram::GetDendroGram(f.data, inMemory, nullptr, nullptr));
  EXPECT_FALSE(inMemory.IsOutOfCore());

  for (bool withProgress : {false, true}) {
    SCOPED_TRACE(withProgress);
    TempDir temp;
    ScriptedUser user;
    ProgressRecorder recorder;
    NCProgress progress("Clustering", 0, 10);
    {
      DendroGram::SingleLinkageDistanceCalculator onDisk;
      onDisk.SetMemoryLimit(100);  // of 780 distances
      Tree tree(DendroGram::GetDendroGram(f.data, onDisk, withProgress ? &progress : nullptr, nullptr));
      EXPECT_TRUE(onDisk.IsOutOfCore());
      EXPECT_EQ(*tree, *expected);
      // No copy of a calculator that owns files.
      EXPECT_THROW(DendroGram::SingleLinkageDistanceCalculator copy(onDisk), NCError);
    }
    EXPECT_TRUE(temp.Files().empty());
    ASSERT_EQ(user.comm.GetEntries().size(), 1u);
    const ScriptedUserComm::Entry& told = user.comm.GetEntries().front();
    EXPECT_EQ(told.kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(told.messageId, 854226u);
    EXPECT_STREQ(told.caption.GetString(), "Cluster Analysis");
    EXPECT_NE(told.text.str().find("(N=40)"), std::string::npos);
    EXPECT_NE(told.text.str().find(temp.path), std::string::npos);
    if (withProgress) {
      EXPECT_NE(std::find(recorder.texts.begin(), recorder.texts.end(), "Calculating and saving 780 distances"),
                recorder.texts.end());
      EXPECT_EQ(progress.GetSubRangeDepth(), 0);
    }
  }
}

TEST(DistanceStore, ClusteringOnDiskWithManyEqualDistances) {
  // A 12 x 12 grid: 132 neighbour pairs at distance 1, far more than the
  // 40 records of the memory segment, so the lowest range cannot be split
  // by value and is loaded in parts.
  NCDataMatrix<float> grid(144, 2, 0.0f);
  for (int k = 0; k < 144; ++k) {
    grid(k + 1, 1, static_cast<float>(k % 12));
    grid(k + 1, 2, static_cast<float>(k / 12));
  }
  TempDir temp;
  ScriptedUser user;
  {
    DendroGram::SingleLinkageDistanceCalculator onDisk;
    onDisk.SetMemoryLimit(40);
    Tree tree(DendroGram::GetDendroGram(grid, onDisk, nullptr, nullptr));
    EXPECT_TRUE(onDisk.IsOutOfCore());
    EXPECT_EQ(tree->SizeLeafs(), 144);
    std::vector<const DendroGramNode*> pending{tree.get()};
    while (!pending.empty()) {
      const DendroGramNode* node = pending.back();
      pending.pop_back();
      if (node->IsLeaf()) continue;
      EXPECT_EQ(node->Height(), 1.0f);
      pending.push_back(node->GetLeft());
      pending.push_back(node->GetRight());
    }
  }
  EXPECT_TRUE(temp.Files().empty());
}

TEST(DistanceStore, BrokenOffClusteringLeavesNoFile) {
  const Fixture f = LoadFixture("single_random.txt");
  for (const char* at : {"Calculating and saving 780 distances", "Splitting distances", "Merging clusters"}) {
    SCOPED_TRACE(at);
    TempDir temp;
    ScriptedUser user;
    ProgressRecorder recorder;
    recorder.breakAt = at;
    NCProgress progress("Clustering", 0, 10);
    {
      DendroGram::SingleLinkageDistanceCalculator onDisk;
      onDisk.SetMemoryLimit(100);
      EXPECT_NE(Message([&] { Tree(DendroGram::GetDendroGram(f.data, onDisk, &progress, nullptr)); })
                    .find("Cluster analysis aborted"),
                std::string::npos);
    }
    EXPECT_TRUE(temp.Files().empty());
  }
}
