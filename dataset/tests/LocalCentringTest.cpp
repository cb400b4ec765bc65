// Local centring: the full table of centres, its default table of phase
// averages, the settings form and both records.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

using namespace recordtest;

struct Variables {
  std::vector<std::unique_ptr<QuantitativeVariableInfo>> owned;
  std::vector<VariableInfo*> list;
  unsigned long Add(const char* name) {
    owned.emplace_back(new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary));
    list.push_back(owned.back().get());
    return owned.back()->GetUniqueID();
  }
};

TEST(LocalCentring, LookupsByBatchPhaseAndVariable) {
  LocalCenteringInfo phased(-1, true);
  phased.AddData("B1", "P1", "X", 1.0f);
  phased.AddData("B1", "P2", "X", 2.0f);
  EXPECT_EQ(phased.GetData("B1", "P2", "X"), 2.0f);
  EXPECT_EQ(phased.GetData("b1", "P2", "X"), -99.0f) << "the full table matches texts exactly";
  EXPECT_EQ(phased.GetData("B1", "P3", "X"), -99.0f);
  phased.AddData("B1", "P2", "X", 5.0f);
  EXPECT_EQ(phased.SizeTrippel(), 2u);
  EXPECT_EQ(phased.GetData("B1", "P2", "X"), 5.0f);

  LocalCenteringInfo flat(3, false);
  flat.AddData("B1", "", "X", 7.0f);
  flat.AddData("B1", "P2", "X", 8.0f);
  EXPECT_EQ(flat.GetData("B1", "P2", "X"), 7.0f) << "without phases the phase text is not asked";
  EXPECT_EQ(flat.GetCenterID(), 3);
  EXPECT_FALSE(flat.HasPhases());

  // Iteration runs by phase, then variable, then batch.
  LocalCenteringInfo order(-1, true);
  order.AddData("B2", "P1", "Y", 1);
  order.AddData("B1", "P2", "X", 2);
  order.AddData("B1", "P1", "Y", 3);
  order.AddData("B3", "P1", "X", 4);
  std::vector<std::string> keys;
  for (auto it = order.BeginTrippel(); it != order.EndTrippel(); ++it)
    keys.push_back(it->first.phase + "/" + it->first.variable + "/" + it->first.batch);
  EXPECT_EQ(keys, (std::vector<std::string>{"P1/X/B3", "P1/Y/B1", "P1/Y/B2", "P2/X/B1"}));

  LocalCenteringInfo copy(order);
  order.ClearTrippel();
  EXPECT_EQ(copy.SizeTrippel(), 4u);
  order = copy;
  EXPECT_EQ(order.GetData("B3", "P1", "X"), 4.0f);
}

TEST(LocalCentring, DefaultCentresAreMeansOverTheBatches) {
  Variables vars;
  const unsigned long x = vars.Add("X");
  const unsigned long y = vars.Add("Y");
  vars.Add("X");  // a second variable of that name: the first one given wins

  LocalCenteringInfo full(-1, true);
  full.AddData("B1", "Phase1", "X", 1.0f);
  full.AddData("B2", "Phase1", "X", 3.0f);
  full.AddData("B3", "Phase1", "X", -99.0f);
  full.AddData("B1", "Phase1", "Y", -99.0f);
  full.AddData("B2", "Phase1", "Y", -99.0f);
  full.AddData("B1", "Phase2", "X", 0.1f);
  full.AddData("B2", "Phase2", "X", 0.2f);
  full.AddData("B3", "Phase2", "X", 0.3f);
  std::unique_ptr<AVGLocalCenteringInfo> avg(full.BuildDefLocalCenteringInfo(&vars.list));
  ASSERT_TRUE(avg);
  EXPECT_TRUE(avg->HasPhases());
  EXPECT_EQ(avg->GetData("Phase1", x), 2.0f);
  EXPECT_EQ(avg->GetData("Phase1", y), -99.0f);
  EXPECT_EQ(avg->GetData("phase1", x), 2.0f) << "phase texts of the default table ignore case";
  // Summed and divided in single precision.
  EXPECT_EQ(avg->GetData("Phase2", x), (0.1f + 0.2f + 0.3f) / 3.0f);
  EXPECT_EQ(avg->GetData("Phase3", x), -99.0f);
  EXPECT_EQ(avg->GetData("Phase1", 4711), -99.0f);

  LocalCenteringInfo unknown(-1, false);
  unknown.AddData("B1", "", "Z", 1.0f);
  try {
    delete unknown.BuildDefLocalCenteringInfo(&vars.list);
    FAIL() << "an unknown variable must be reported";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(),
              "Local centering information was found for an unknown variable.\n"
              "Re-importing the local centering information might solve the problem.");
  }
  LocalCenteringInfo empty(-1, false);
  std::unique_ptr<AVGLocalCenteringInfo> none(empty.BuildDefLocalCenteringInfo(nullptr));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Size(), 0u);

  AVGLocalCenteringInfo flat(false);
  flat.AddData("", 9, 4.0f);
  EXPECT_EQ(flat.GetData("any phase", 9), 4.0f);
  flat.AddData("", 9, 5.0f);
  EXPECT_EQ(flat.Size(), 1u);
  EXPECT_EQ(flat.GetData(nullptr, 9), 5.0f);
}

TEST(LocalCentring, SettingsFormRoundTrip) {
  LocalCenteringInfo full(2, true);
  full.AddData("B1", "P1", "X", 1.5f);
  full.AddData("B2", "", "Y", -2.25f);
  XMLSection document;
  std::unique_ptr<ConfigurationSection> settings(document.CreateSubSection("Settings"));
  ASSERT_TRUE(settings);
  full.Save(settings.get());
  std::unique_ptr<ConfigurationSection> root(
      static_cast<const ConfigurationSection*>(settings.get())->CopyAndChangeSubSection("LocalCentering"));
  ASSERT_TRUE(root);
  std::unique_ptr<ConfigurationSection> firstEntry(root->CopyAndChangeSubSection("LCData", 1));
  ASSERT_TRUE(firstEntry);
  CString text;
  EXPECT_TRUE(firstEntry->ReadKey("Variable", text));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->NumSubSections("LCData"), 2);

  LocalCenteringInfo back(-1, false);
  back.AddData("stale", "", "X", 1);
  back.Load(settings.get());
  EXPECT_EQ(back.SizeTrippel(), 2u);
  EXPECT_EQ(back.GetCenterID(), -1) << "the centre ID is no part of the settings";
  EXPECT_EQ(back.GetData("stale", "", "X"), -99.0f);
  LocalCenteringInfo phased(-1, true);
  phased.Load(settings.get());
  EXPECT_EQ(phased.GetData("B1", "P1", "X"), 1.5f);
  EXPECT_EQ(phased.GetData("B2", "", "Y"), -2.25f);

  // Saving a smaller table leaves no entries of the earlier one behind.
  LocalCenteringInfo smaller(-1, true);
  smaller.AddData("B9", "P", "Z", 3.0f);
  smaller.Save(settings.get());
  LocalCenteringInfo reread(-1, true);
  reread.Load(settings.get());
  EXPECT_EQ(reread.SizeTrippel(), 1u);

  // Entries that lack a key are skipped; a section without the table
  // leaves an empty one.
  std::unique_ptr<XMLSection> partialDocument(XMLSection::CreateXMLSectionFromString(
      "<S><LocalCentering><LCData Center=\"1\" Batch=\"B\" Phase=\"\" Variable=\"V\"/>"
      "<LCData Center=\"2\" Batch=\"C\"/></LocalCentering></S>"));
  ASSERT_TRUE(partialDocument);
  std::unique_ptr<ConfigurationSection> partial(partialDocument->CreateSubSection("S"));
  LocalCenteringInfo some(-1, false);
  some.Load(partial.get());
  EXPECT_EQ(some.SizeTrippel(), 1u);
  XMLSection bareDocument;
  std::unique_ptr<ConfigurationSection> bare(bareDocument.CreateSubSection("S"));
  some.Load(bare.get());
  EXPECT_EQ(some.SizeTrippel(), 0u);
}

TEST(LocalCentringRecord, BothTablesRoundTrip) {
  LocalCenteringInfo full(4, false);
  full.AddData("B1", "", "X", 1.5f);
  full.AddData("B2", "", "X", -99.0f);
  full.AddData("B1", "", "Long variable name with spaces", 3.0f);
  LocalCenteringInfo back(-1, true);
  ASSERT_TRUE(ReadFrom(Written(full), back));
  EXPECT_EQ(back.GetCenterID(), 4);
  EXPECT_FALSE(back.HasPhases());
  EXPECT_EQ(back.SizeTrippel(), 3u);
  EXPECT_EQ(back.GetData("B2", "", "X"), -99.0f);
  EXPECT_EQ(back.GetData("B1", "", "Long variable name with spaces"), 3.0f);

  AVGLocalCenteringInfo avg(true);
  avg.AddData("P1", 10, 1.0f);
  avg.AddData("p2", 11, 2.0f);
  AVGLocalCenteringInfo avgBack(false);
  ASSERT_TRUE(ReadFrom(Written(avg), avgBack));
  EXPECT_TRUE(avgBack.HasPhases());
  EXPECT_EQ(avgBack.Size(), 2u);
  EXPECT_EQ(avgBack.GetData("P2", 11), 2.0f);
}

TEST(LocalCentringRecord, OlderFormsAbsentEntriesAndRefusals) {
  // A full table without entries 1 and 2: centre ID -1, phases on.
  std::ostringstream os(std::ios::binary);
  Tag(os, "FULL_LCI", 1);
  Base(os);
  {
    OutputStreamDirectory dir(os, 3);
    std::ostream& e = dir.GetOutput(0);
    U32(e, 1);
    UStreamLight::WriteMagicStringAndVersionNumber(e, 1, "IndexTrippel");
    OutputStreamDirectory key(e, 3);
    Str(key.GetOutput(0), "B");
    Str(key.GetOutput(1), "P");
    Str(key.GetOutput(2), "V");
    key.Close();
    F32(e, 6.5f);
    dir.Close();
  }
  LocalCenteringInfo full(7, false);
  ASSERT_TRUE(ReadFrom(os.str(), full));
  EXPECT_EQ(full.GetCenterID(), -1);
  EXPECT_TRUE(full.HasPhases());
  EXPECT_EQ(full.GetData("B", "P", "V"), 6.5f);

  // A default table of version 1 keeps the phases flag it was made with.
  std::ostringstream v1(std::ios::binary);
  Tag(v1, "LCI", 1);
  Base(v1);
  U32(v1, 2);
  Str(v1, "P");
  U32(v1, 5);
  F32(v1, 1.25f);
  Str(v1, "p");  // the same key ignoring case: the first centre stays
  U32(v1, 5);
  F32(v1, 9.0f);
  AVGLocalCenteringInfo avg(false);
  ASSERT_TRUE(ReadFrom(v1.str(), avg));
  EXPECT_FALSE(avg.HasPhases());
  EXPECT_EQ(avg.Size(), 1u);
  AVGLocalCenteringInfo phased(true);
  ASSERT_TRUE(ReadFrom(v1.str(), phased));
  EXPECT_EQ(phased.GetData("P", 5), 1.25f);

  // A phase text holding a zero byte ends there, as it would be written
  // again: the two keys below are one, and the table keeps its size when it
  // is saved and read back.
  std::ostringstream zero(std::ios::binary);
  Tag(zero, "LCI", 1);
  Base(zero);
  U32(zero, 2);
  for (const char* tail : {"a", "b"}) {
    const std::string phase = std::string("Q", 1) + '\0' + tail;
    I16(zero, static_cast<std::int16_t>(phase.size()));
    zero.write(phase.data(), static_cast<std::streamsize>(phase.size()));
    U32(zero, 7);
    F32(zero, 2.0f);
  }
  AVGLocalCenteringInfo zeroes(true);
  ASSERT_TRUE(ReadFrom(zero.str(), zeroes));
  EXPECT_EQ(zeroes.Size(), 1u);
  EXPECT_EQ(zeroes.GetData("Q", 7), 2.0f);
  AVGLocalCenteringInfo again(true);
  ASSERT_TRUE(ReadFrom(Written(zeroes), again));
  EXPECT_EQ(again.Size(), zeroes.Size());

  LocalCenteringInfo model(-1, true);
  model.AddData("B", "P", "V", 1);
  AVGLocalCenteringInfo avgModel(true);
  avgModel.AddData("P", 1, 1);
  std::string newerFull = Written(model);
  newerFull[10] = 2;  // "FULL_LCI" version 2
  std::string newerAvg = Written(avgModel);
  newerAvg[5] = 3;  // "LCI" version 3
  std::string badKey = Written(model);
  const std::size_t tagAt = badKey.find("IndexTrippel");
  ASSERT_NE(tagAt, std::string::npos);
  badKey[tagAt + 12] = 2;  // the key's version
  LocalCenteringInfo f(-1, true);
  EXPECT_FALSE(ReadFrom(newerFull, f));
  EXPECT_FALSE(ReadFrom(badKey, f));
  AVGLocalCenteringInfo a(true);
  EXPECT_FALSE(ReadFrom(newerAvg, a));

  std::ostringstream claim(std::ios::binary);
  Tag(claim, "LCI", 1);
  Base(claim);
  U32(claim, 0xFFFFFFFF);
  EXPECT_FALSE(ReadFrom(claim.str(), a));

  const std::string good = Written(model);
  for (std::size_t n = 0; n < good.size(); n += 5) {
    LocalCenteringInfo cut(-1, true);
    EXPECT_FALSE(ReadFrom(good.substr(0, n), cut)) << n;
  }
}

}  // namespace
