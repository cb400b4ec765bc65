/*
 * Checks how stream names are built, searched and parsed, and how the names in a source decide
 * whether it is an online project. The name tests call ProjectStreamNames and compare the text,
 * and one of them holds the in-memory test project to the same names. Where existing streams
 * matter, they are put into a MemoryStreamSource with the content "x", so the names alone decide
 * the result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "project/streams/ProjectFileChecks.h"
#include "project/streams/ProjectStreamNames.h"

namespace {

NCProjectBase::StreamTypes StreamKind(int t) { return static_cast<NCProjectBase::StreamTypes>(t); }

// One kind number can give different names by version: 20 is ncWDSModel in version 4 but
// ncDerivate in version 5. The number is appended only for some kinds, so 2 with number 7 gives
// ncdataset7 while 4 with number 7 stays ncproject.
TEST(ProjectStreamNames, NamesOfKindsNumbersAndVersions) {
  const struct {
    int type;
    int number;
    int version;
    const char* name;
  } cases[] = {
      {2, 7, 5, "ncdataset7"},      {4, 7, 5, "ncproject"},        {20, 0, 4, "ncWDSModel"},
      {20, 0, 5, "ncDerivate"},     {10, 0, 5, "ncpredset0"},      {0, 3, 5, "ncvariables"},
      {19, 0, 4, "ncChainedModel"}, {21, 0, 4, "ncDerivate"},      {22, 0, 4, "ncWCTSModel"},
      {23, 0, 4, "ncWDTSModel"},    {23, 0, 5, "ncChainedModel"},  {19, 0, 0, "ncWDSModel"},
      {18, 0, 4, "ncOSCWModel"},    {24, 2, 4, "ncLocalCenteringInfo2"}, {30, 9, 5, "ncROTPData"},
      {29, 12, 5, "ncCVgroups12"},  {11, 4, 5, "ncpredsetdata"},   {31, 1, 5, ""},
      {-1, 1, 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(ProjectStreamNames::GetStreamName(StreamKind(c.type), c.number, c.version), c.name)
        << "type " << c.type << " version " << c.version;
}

TEST(ProjectStreamNames, TheTestProjectNamesEveryKindAsProjectFilesDo) {
  MemoryProject project;
  const NCProjectBase& base = project;
  for (int t = 0; t <= NCProjectBase::AnySpectralModelStream; ++t)
    for (int number : {0, 3}) {
      EXPECT_STREQ(base.GetStreamName(StreamKind(t), number),
                   ProjectStreamNames::GetStreamName(StreamKind(t), number, 0))
          << "type " << t;
      EXPECT_STREQ(base.GetStreamName(StreamKind(t), number),
                   ProjectStreamNames::GetStreamName(StreamKind(t), number, 5))
          << "type " << t;
    }
}

TEST(ProjectStreamNames, FirstFreeDataSetNameLooksAtStreamsAndTemporaries) {
  MemoryStreamSource source;
  EXPECT_STREQ(ProjectStreamNames::GetFirstFreeDataSetStreamName(source, {}), "ncdataset1");
  for (const char* name : {"ncdataset1", "ncdataset3", "ncdsinfo4", "ncdataset", "ncdatasetx9", "ncauxiliarydata8"})
    source.Streams()[name] = "x";
  // The highest dataset number in use is 3, so the result is 4: the gap at 2 is not filled. The
  // temporary number 5 raises the result to 6, while 2 lies below 3 and changes nothing.
  EXPECT_STREQ(ProjectStreamNames::GetFirstFreeDataSetStreamName(source, {}), "ncdataset4");
  EXPECT_STREQ(ProjectStreamNames::GetFirstFreeDataSetStreamName(source, {5}), "ncdataset6");
  EXPECT_STREQ(ProjectStreamNames::GetFirstFreeDataSetStreamName(source, {2}), "ncdataset4");
  // No successor at the top of the range: no name rather than a used one.
  source.Streams()["ncdataset" + std::to_string(INT_MAX)] = "x";
  EXPECT_STREQ(ProjectStreamNames::GetFirstFreeDataSetStreamName(source, {}), "");
}

// The result -1 means no number, because 0 is a valid one. Reading stops at the first character
// that is not a digit, and digits too large for an int give -1.
TEST(ProjectStreamNames, NumberAfterPrefix) {
  const struct {
    const char* name;
    int number;
  } cases[] = {{"ncdataset12", 12}, {"ncdataset12b", 12}, {"ncdataset", -1}, {"ncdatasetx", -1},
               {"ncdsinfo3", -1},   {"ncdataset0", 0},    {"ncdataset99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(ProjectStreamNames::NumberAfterPrefix(c.name, "ncdataset"), c.number) << c.name;
  EXPECT_EQ(ProjectStreamNames::NumberAfterPrefix(nullptr, "ncdataset"), -1);
}

}  // namespace

namespace {

// Two bits are combined: 1 when there are streams but no ncdataset1, and 2 when a model has no
// ncwsdata of its number. The streams ncdataset2, ncmodel3 and ncmodelinfo3 set both and give 3.
TEST(ProjectFileChecks, OnlineProjectFlags) {
  const struct {
    std::vector<const char*> streams;
    int flags;
  } cases[] = {
      {{}, 0},
      {{"ncdataset1", "ncmodel1", "ncmodelinfo1", "ncwsdata1"}, 0},
      {{"ncdataset1", "ncmodel1", "ncmodelinfo1"}, 2},
      {{"ncmodel1", "ncmodelinfo1", "ncwsdata1"}, 1},
      {{"ncdataset2", "ncmodel3", "ncmodelinfo3"}, 3},
      {{"ncdataset1", "ncmodelinfo2", "ncmodel2x"}, 0},  // only whole numbers name models
      {{"ncvariables"}, 1},
  };
  for (const auto& c : cases) {
    MemoryStreamSource source;
    for (const char* name : c.streams) source.Streams()[name] = "x";
    EXPECT_EQ(ProjectFileChecks::IsOnlineProject(source), c.flags) << c.streams.size();
  }
}

}  // namespace
