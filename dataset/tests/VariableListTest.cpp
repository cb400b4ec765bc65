// The variable list: the constant variable, adding through an index with
// unique primary IDs, identifier columns and their numeric flags, the
// identifier indexes, the default time variable, included Y classes, and the
// list's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/SelectedLabel.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/StreamDirectory.h"

namespace {

using namespace recordtest;
typedef VariableInfo VI;

// A list whose protected operations the tests reach.
class TestVariables : public NCVariables {
public:
  using VarObs::Add;
  using VarObs::AddUserID;
};

// Returns a new descriptor. Tests hand it to a list and don't delete it themselves; the record
// tests that only write a descriptor hold it in a unique_ptr.
QuantitativeVariableInfo* Quant(const char* id) {
  return new QuantitativeVariableInfo(CString(id), CString(), -1, -1, VI::Ordinary);
}

// Several identifiers for one variable: the first is the primary one, and the others fill
// identifier columns 2, 3 and so on.
QuantitativeVariableInfo* Quant(std::vector<const char*> ids) {
  std::vector<CString> v;
  for (const char* id : ids) v.emplace_back(id);
  return new QuantitativeVariableInfo(v, VI::Ordinary, CString(), -1, -1, -99);
}

DateTimeVariableInfo* Time(const char* id) {
  return new DateTimeVariableInfo(CString(id), DateTimeVariableInfo::ParseCustom, CString("yyyy"), CString("yyyy"),
                                  OvTimeUtl::SimpDateTime(), DateTimeVariableInfo::Day);
}

// The names come in the list's own order, which follows the unique IDs and not the order of
// adding.
std::vector<std::string> PrimaryIDs(const VarObs& list) {
  std::vector<std::string> ids;
  for (const auto& entry : list) ids.emplace_back(entry.second->GetUserID(1));
  return ids;
}

TEST(VariableList, ANewListHoldsTheConstantVariable) {
  NCVariables list;
  // The constant variable is counted as well, so the counts in these tests are one higher than the
  // number of descriptors added.
  EXPECT_EQ(list.GetNumberOfVarObs(), 1u);
  const VariableInfo* constant = list[NCConstantUniqueID];
  ASSERT_NE(constant, nullptr);
  EXPECT_STREQ(constant->GetUserID(1), "$constant");
  EXPECT_TRUE(dynamic_cast<const QuantitativeVariableInfo*>(constant));
  EXPECT_EQ(list.GetConstantInfoID(), NCConstantUniqueID);
  EXPECT_TRUE(list.IsDirty());
  EXPECT_EQ(list.GetNumVarObsIDs(), 1);
  EXPECT_EQ(list.GetIDLabel(1, false), "Primary ID");
  EXPECT_FALSE(list.IsIDNumeral(1));
  // -1 stands for no batch or phase identifier chosen. Lookups by an unknown unique ID don't fail
  // either: they give a null descriptor or an empty text.
  EXPECT_EQ(list.GetBatchID(), -1);
  EXPECT_EQ(list.GetPhaseID(), -1);
  EXPECT_EQ(list.GetDefaultTimeID(), NCNoUniqueID);
  EXPECT_EQ(list[12345], nullptr);
  EXPECT_STREQ(list.GetUserID(12345, 1), "");
}

TEST(VariableList, NamesAddedThroughAnIndexBecomeUnique) {
  TestVariables list;
  boost::shared_ptr<InfosByUserID> index = list.GetInfosByUserID(1);
  const std::vector<const char*> added = {"A", "A", "A", "a", "A_1", "B"};
  std::vector<std::string> got;
  // Add also enters each new name in the index, which is how the second "A" meets the first.
  // Comparison ignores case, so "a" finds a_1 and a_2 taken by A_1 and A_2 and becomes a_3. The
  // given "A_1" is itself taken by then and gets a suffix of its own, "A_1_1".
  for (const char* id : added) got.emplace_back(list.Add(Quant(id), index.get())->GetUserID(1));
  EXPECT_EQ(got, (std::vector<std::string>{"A", "A_1", "A_2", "a_3", "A_1_1", "B"}));
  EXPECT_TRUE(index->IsIDUnique());

  // Suffixes are numbers however many there are, and long imported names
  // keep every character.
  const std::string longName(300, 'L');
  std::vector<std::string> longOnes;
  // The first copy keeps the plain name, so copy i carries the suffix _i, and the step from _9 to
  // _10 shows that suffixes aren't limited to one digit.
  for (int i = 0; i < 12; ++i) longOnes.emplace_back(list.Add(Quant(longName.c_str()), index.get())->GetUserID(1));
  EXPECT_EQ(longOnes[0], longName);
  EXPECT_EQ(longOnes[9], longName + "_9");
  EXPECT_EQ(longOnes[10], longName + "_10");
  EXPECT_EQ(longOnes[11], longName + "_11");

  // Without an index, names are taken as they are.
  EXPECT_STREQ(list.Add(Quant("A"), nullptr)->GetUserID(1), "A");
  // The index is fetched anew, because the one held above was not told about the second "A".
  EXPECT_FALSE(list.GetInfosByUserID(1)->IsIDUnique());

  // Only works out a name and adds nothing. "b" clashes with "B" and becomes b_1, and without an
  // index there is nothing to clash with.
  EXPECT_EQ(VarObs::GetUniquePrimaryID("fresh", index.get()), "fresh");
  EXPECT_EQ(VarObs::GetUniquePrimaryID("b", index.get()), "b_1");
  EXPECT_EQ(VarObs::GetUniquePrimaryID("x", nullptr), "x");
}

TEST(VariableList, ADescriptorWhoseUniqueIDIsTakenIsKept) {
  TestVariables list;
  QuantitativeVariableInfo* first = Quant("first");
  list.Add(first, nullptr);
  QuantitativeVariableInfo* copy = Quant("copy");
  // Forces a clash of unique IDs. The descriptor already held keeps its ID, and the incoming one
  // is given a new ID and still added, so pointers and IDs handed out earlier stay valid.
  copy->SetUniqueID(first->GetUniqueID());
  const VarObsInfo* added = list.Add(copy, nullptr);
  EXPECT_EQ(added, copy);
  EXPECT_EQ(list.GetNumberOfVarObs(), 3u);
  EXPECT_EQ(list[first->GetUniqueID()], first);
  EXPECT_NE(copy->GetUniqueID(), first->GetUniqueID());
  EXPECT_EQ(list[copy->GetUniqueID()], copy);
  // Adding the same descriptor again changes nothing.
  list.Add(copy, nullptr);
  EXPECT_EQ(list.GetNumberOfVarObs(), 3u);
}

TEST(VariableList, NumericIdentifierColumns) {
  TestVariables list;
  list.Add(Quant("1"), nullptr);
  // The constant variable has a text in this column, so the flag doesn't mean that all identifiers
  // are numbers; one number is enough to set it.
  EXPECT_TRUE(list.IsIDNumeral(1));
  list.Add(Quant("x"), nullptr);
  EXPECT_TRUE(list.IsIDNumeral(1)) << "a later text does not clear the flag";

  TestVariables other;
  other.Add(Quant({"name", ""}), nullptr);
  EXPECT_FALSE(other.IsIDNumeral(2)) << "an empty identifier never sets a flag when added";
  // A decimal comma is accepted as well as a point, so "2,5" sets the flag.
  other.Add(Quant({"name2", "2,5"}), nullptr);
  EXPECT_TRUE(other.IsIDNumeral(2));
  EXPECT_TRUE(other.HasNumeralIDs());
  // Columns count from 1. Columns 0 and 3 are outside this list and report false.
  EXPECT_FALSE(other.IsIDNumeral(0));
  EXPECT_FALSE(other.IsIDNumeral(3));

  // Recomputing counts an empty identifier as a number.
  TestVariables third;
  third.Add(Quant({"n", ""}), nullptr);
  // Adding and recomputing judge an empty identifier differently, so the flag that Add left unset
  // is set by this call.
  third.UpdateIDNumericalState(2);
  EXPECT_TRUE(third.IsIDNumeral(2));
  third.UpdateIDNumericalState(7);  // outside: ignored

  // Setting an identifier through its owning list tells the list.
  VarObsInfo* info = third.First();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(third.IsIDNumeral(1));
  // The list is passed along so that it can update its flag for the column. As with Add, a number
  // sets the flag and a later text leaves it set.
  info->SetUserID(CString("42"), 1, &third);
  EXPECT_TRUE(third.IsIDNumeral(1));
  info->SetUserID(CString("text"), 1, &third);
  EXPECT_TRUE(third.IsIDNumeral(1));

  NCIntegralVector<unsigned long, 0> wanted;
  wanted.push_back(info->GetUniqueID());
  wanted.push_back(999);
  info->SetUserID(CString("7.5"), 1, &third);
  // The result has one value per wanted ID, in the same order. The unknown ID 999 gives the
  // missing value -99 and is not left out, so positions still match.
  const NCDataVector<float> values = third.GetNumeralValues(1, &wanted);
  ASSERT_EQ(values.Size(), 2);
  EXPECT_EQ(values[1], 7.5f);
  EXPECT_EQ(values[2], -99.0f);
}

TEST(VariableList, IdentifierColumnsGrowAndShrink) {
  TestVariables list;
  // A descriptor with three identifiers widens the whole list to three columns, and the new
  // columns get labels made from their numbers.
  list.Add(Quant({"a", "b", "c"}), nullptr);
  ASSERT_EQ(list.GetNumVarObsIDs(), 3);
  EXPECT_EQ(list.GetIDLabel(1, false), "Primary ID");
  EXPECT_EQ(list.GetIDLabel(2, false), "Sec. ID:2");
  EXPECT_EQ(list.GetIDLabel(3, false), "Sec. ID:3");
  EXPECT_FALSE(list.IsIDNumeral(2));
  EXPECT_FALSE(list.IsIDNumeral(3));
  // Asking for the label of a column outside 1 to 3 gives an empty text, and setting one, as for
  // column 9 below, does nothing.
  EXPECT_EQ(list.GetIDLabel(0, false), "");
  EXPECT_EQ(list.GetIDLabel(4, false), "");
  EXPECT_EQ(list.GetIDLabel(1, true), "Var ID (Primary)");
  EXPECT_EQ(list.GetIDLabel(2, true), "Var ID (Sec. ID:2)");

  list.SetIDLabel(2, "Unit");
  list.SetIDLabel(9, "ignored");
  EXPECT_EQ(list.GetIDLabel(2, false), "Unit");

  // The column is added for all descriptors at once, and those already held get an empty
  // identifier in it.
  list.AddSecondaryID("Extra");
  EXPECT_EQ(list.GetNumVarObsIDs(), 4);
  EXPECT_EQ(list.GetIDLabel(4, false), "Extra");
  // The list also holds the constant variable, so the descriptor is looked up by name and not
  // assumed to come first.
  const VarObsInfo* info = list.First();
  while (info != nullptr && std::string(info->GetUserID(1)) != "a") info = list.Next(info);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->GetUserID(4), "");

  // Column 3 numeric only; removing column 2 moves it down with its flag.
  TestVariables three;
  three.Add(Quant({"p", "s", "3"}), nullptr);
  ASSERT_TRUE(three.IsIDNumeral(3));
  // Columns are removed by label. The labels of later columns move down unchanged, so column 2 is
  // now called "Sec. ID:3".
  three.RemoveSecondaryID("Sec. ID:2");
  EXPECT_EQ(three.GetNumVarObsIDs(), 2);
  EXPECT_TRUE(three.IsIDNumeral(2));
  EXPECT_EQ(three.GetIDLabel(2, false), "Sec. ID:3");
  const VarObsInfo* p = three.First();
  while (p != nullptr && std::string(p->GetUserID(1)) != "p") p = three.Next(p);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->GetUserID(2), "3");
  // Cleared to show that even a removal that finds no such label marks the list as changed.
  three.SetIsDirty(false);
  three.RemoveSecondaryID("no such label");
  EXPECT_EQ(three.GetNumVarObsIDs(), 2);
  EXPECT_TRUE(three.IsDirty());

  // Gives one descriptor a further identifier, which adds a column to the list with a label made
  // from its number. An unknown unique ID is refused with false.
  ASSERT_TRUE(three.AddUserID("fourth", p->GetUniqueID()));
  EXPECT_EQ(three.GetNumVarObsIDs(), 3);
  EXPECT_EQ(three.GetIDLabel(3, false), "Sec. ID:3");
  EXPECT_FALSE(three.AddUserID("x", 4711));
}

TEST(IdentifierIndex, KeyHashesMatchTheReference) {
  // Values from reference/identifier_hash.py.
  const struct {
    const char* text;
    std::uint32_t hash;
  } cases[] = {
      {"", 0x811C9DC5u},
      {"A", 0x050C5D5Eu},
      {"a", 0x050C5D5Eu},
      {"Obs 1", 0x091DBD3Cu},
      {"obs 1", 0x091DBD3Cu},
      {"\xC3\xA9t\xC3\xA9", 0xBE6BCAB7u},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0x4641734Du},
  };
  // Texts that differ only in case must share a hash, or lookups that ignore case would miss them;
  // the pairs "A", "a" and "Obs 1", "obs 1" check this. The other rows cover an empty text, bytes
  // outside ASCII and a long text.
  for (const auto& c : cases) EXPECT_EQ(InfosByUserID::HashKey(c.text), c.hash) << c.text;
}

TEST(IdentifierIndex, FindsTextsIgnoringCase) {
  TestVariables list;
  const VarObsInfo* temp = list.Add(Quant({"Temp", "T1"}), nullptr);
  const VarObsInfo* pres = list.Add(Quant({"Pres"}), nullptr);
  const VarObsInfo* flow = list.Add(Quant({"Flow"}), nullptr);
  boost::shared_ptr<InfosByUserID> byPrimary = list.GetInfosByUserID(1);
  EXPECT_EQ(byPrimary->GetInfo("TEMP"), temp);
  EXPECT_EQ(byPrimary->GetInfo("pres"), pres);
  EXPECT_EQ(byPrimary->GetUniqueID("flow"), flow->GetUniqueID());
  EXPECT_EQ(byPrimary->GetInfo("Tem"), nullptr);
  EXPECT_EQ(byPrimary->GetUniqueID("none"), NCNoUniqueID);
  EXPECT_TRUE(byPrimary->IsIDUnique());
  // Three descriptors and the constant variable.
  EXPECT_EQ(byPrimary->Size(), 4);
  EXPECT_EQ(list.GetInfosByUserID(1), byPrimary) << "the primary index is cached";

  // Two descriptors without a second identifier share the empty key.
  boost::shared_ptr<InfosByUserID> bySecond = list.GetInfosByUserID(2);
  EXPECT_FALSE(bySecond->IsIDUnique());
  EXPECT_EQ(bySecond->GetInfo("t1"), temp);
  EXPECT_NE(list.GetInfosByUserID(2), bySecond) << "other columns are built anew";

  // Changing an identifier through the list drops the cache; an index a
  // caller holds keeps its own keys.
  const_cast<VarObsInfo*>(temp)->SetUserID(CString("Heat"), 1, &list);
  boost::shared_ptr<InfosByUserID> rebuilt = list.GetInfosByUserID(1);
  EXPECT_NE(rebuilt, byPrimary);
  EXPECT_EQ(rebuilt->GetInfo("heat"), temp);
  EXPECT_EQ(byPrimary->GetInfo("temp"), temp);

  InfosByUserID own;
  own.AddInfo(temp, 1);
  // Entering the same descriptor twice already makes the index count as not unique, although it
  // still holds one key.
  own.AddInfo(temp, 1);
  EXPECT_FALSE(own.IsIDUnique());
  EXPECT_EQ(own.Size(), 1);
}

TEST(VariableList, DefaultTimeVariable) {
  TestVariables list;
  EXPECT_EQ(list.GetDefaultTimeVariable(), nullptr);
  const VarObsInfo* t1 = list.Add(Time("t1"), nullptr);
  const VarObsInfo* t2 = list.Add(Time("t2"), nullptr);
  list.Add(Quant("q"), nullptr);
  // Without a chosen ID the date/time variable with the smallest unique ID is the default. The
  // test works out which one that is and doesn't rely on the order in which IDs are given out.
  const VarObsInfo* smaller = t1->GetUniqueID() < t2->GetUniqueID() ? t1 : t2;
  const VarObsInfo* larger = smaller == t1 ? t2 : t1;
  EXPECT_EQ(list.GetDefaultTimeVariable(), smaller);
  list.SetDefaultTimeID(larger->GetUniqueID());
  EXPECT_EQ(list.GetDefaultTimeVariable(), larger);
  list.SetDefaultTimeID(4711);
  EXPECT_EQ(list.GetDefaultTimeVariable(), smaller) << "an ID of no date/time variable gives the first";
  // Two different settings: NCNoDefaultTimeID means that there is to be no default, so the result
  // is null, while NCNoUniqueID means that none was chosen and falls back to the first date/time
  // variable.
  list.SetDefaultTimeID(NCNoDefaultTimeID);
  EXPECT_EQ(list.GetDefaultTimeVariable(), nullptr);
  list.SetDefaultTimeID(NCNoUniqueID);
  EXPECT_EQ(list.GetDefaultTimeVariable(), smaller);
  // The check just above made this variable the current answer. The list must drop it on deletion,
  // or the next call would return a descriptor that no longer exists.
  list.Delete(smaller->GetUniqueID());
  EXPECT_EQ(list.GetDefaultTimeVariable(), larger) << "deleting the cached variable forgets it";
}

TEST(VariableList, ClassesOfIncludedYVariables) {
  TestVariables list;
  // Starts with a class in it to show that the call empties the set before filling it, even when
  // it finds nothing.
  std::set<int> classes{9};
  EXPECT_FALSE(list.IncludedYExsists(classes));
  EXPECT_TRUE(classes.empty());

  QuantitativeVariableInfo* condition = Quant("cond");
  // A batch condition doesn't count as a Y variable even when its block is YIncluded, and neither
  // does an excluded Y, so the answer stays false.
  condition->SetVariableBlock(VI::YIncluded);
  condition->SetVariableType(VI::BatchCondition);
  list.Add(condition, nullptr);
  QuantitativeVariableInfo* excluded = Quant("excluded");
  excluded->SetVariableBlock(VI::YExcluded);
  list.Add(excluded, nullptr);
  EXPECT_FALSE(list.IncludedYExsists(classes));

  QuantitativeVariableInfo* y1 = Quant("y1");
  y1->SetVariableBlock(VI::YIncluded);
  y1->SetClasses({2, 3});
  list.Add(y1, nullptr);
  EXPECT_TRUE(list.IncludedYExsists(classes));
  EXPECT_EQ(classes, (std::set<int>{2, 3}));

  QuantitativeVariableInfo* y2 = Quant("y2");
  y2->SetVariableBlock(VI::YIncluded);
  // y2 has no classes of its own and is reported as class 0, which is how callers notice a Y
  // variable that belongs to no class.
  list.Add(y2, nullptr);
  EXPECT_TRUE(list.IncludedYExsists(classes));
  EXPECT_EQ(classes.count(0), 1u);
}

TEST(VariableList, DeletingAndWalking) {
  TestVariables list;
  std::vector<unsigned long> ids;
  for (const char* id : {"a", "b", "c", "d"}) ids.push_back(list.Add(Quant(id), nullptr)->GetUniqueID());
  EXPECT_EQ(list.GetNumberOfVarObs(), 5u);

  int walked = 0;
  for (const VarObsInfo* info = list.First(); info != nullptr; info = list.Next(info)) ++walked;
  EXPECT_EQ(walked, 5);
  // Not in the list, so there is no position to go on from and Next gives null, as it does for a
  // null argument.
  QuantitativeVariableInfo stranger(CString("s"), CString(), -1, -1, VI::Ordinary);
  EXPECT_EQ(list.Next(&stranger), nullptr);
  EXPECT_EQ(list.Next(nullptr), nullptr);

  list.SetIsDirty(false);
  // Deleting an unknown ID removes nothing but still marks the list as changed.
  list.Delete(4711);
  EXPECT_TRUE(list.IsDirty());
  EXPECT_EQ(list.GetNumberOfVarObs(), 5u);
  list.Delete(ids[0]);
  EXPECT_EQ(list[ids[0]], nullptr);

  NCIntegralVector<unsigned long, 0> gone;
  gone.push_back(ids[1]);
  gone.push_back(4711);
  // Unknown IDs in the vector are passed over: five descriptors less "a" and "b" leave three.
  list.DeleteObsInfos(gone);
  EXPECT_EQ(list.GetNumberOfVarObs(), 3u);

  // Keeps the listed IDs and deletes the rest. The constant variable is listed too, so "d" and the
  // constant remain and "c" goes.
  list.DeleteComplement({ids[3], NCConstantUniqueID});
  EXPECT_EQ(PrimaryIDs(list).size(), 2u);
  EXPECT_NE(list[ids[3]], nullptr);
  EXPECT_EQ(list[ids[2]], nullptr);
}

// Descriptors that arrive with smaller unique IDs than those held (copies
// from other lists, records) still walk, are found and are deleted by
// their unique ID.
TEST(VariableList, DescriptorsOutOfOrderKeepUniqueIDOrder) {
  TestVariables list;
  // First() has the smallest unique ID in the list, so the chosen IDs all lie well above it and
  // can't clash with the constant variable.
  const unsigned long base = list.First()->GetUniqueID() + 100000;
  // After the first one, each ID is smaller than one already held, so simply appending would break
  // the order that walking and lookups use.
  const std::vector<unsigned long> given = {base + 50, base + 10, base + 40, base + 20, base + 30};
  for (unsigned long id : given) {
    QuantitativeVariableInfo* info = Quant(std::to_string(id - base).c_str());
    info->SetUniqueID(id);
    list.Add(info, nullptr);
  }
  std::vector<unsigned long> walked;
  for (const VarObsInfo* info = list.First(); info != nullptr; info = list.Next(info))
    walked.push_back(info->GetUniqueID());
  ASSERT_EQ(walked.size(), given.size() + 1);
  EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
  for (unsigned long id : given) {
    ASSERT_NE(list[id], nullptr) << id;
    EXPECT_EQ(list[id]->GetUserID(1), std::to_string(id - base));
  }
  NCIntegralVector<unsigned long, 0> gone;
  // Given in falling order on purpose: the IDs to delete need not be sorted.
  gone.push_back(base + 40);
  gone.push_back(base + 10);
  list.DeleteObsInfos(gone);
  EXPECT_EQ(list[base + 40], nullptr);
  EXPECT_EQ(list[base + 10], nullptr);
  EXPECT_STREQ(list[base + 20]->GetUserID(1), "20");
  EXPECT_STREQ(list[base + 50]->GetUserID(1), "50");

  // The record keeps them, and a list read back finds them the same way.
  TestVariables read;
  ASSERT_TRUE(ReadFrom(Written(list), read));
  ASSERT_EQ(read.GetNumberOfVarObs(), list.GetNumberOfVarObs());
  for (unsigned long id : {base + 20, base + 30, base + 50}) {
    ASSERT_NE(read[id], nullptr) << id;
    EXPECT_STREQ(read[id]->GetUserID(1), list[id]->GetUserID(1));
  }
}

// ---------------------------------------------------------------------------
// Record

TEST(VariableListRecord, RoundTripKeepsDescriptorsColumnsAndSettings) {
  TestVariables list;
  // Three identifiers give three columns. "1.5" makes column 2 numeric and "deg" leaves column 3
  // as text, so both states of the flag go through the record.
  list.Add(Quant({"Temp", "1.5", "deg"}), nullptr);
  const NCStringVector levels(std::vector<CString>{CString("lo"), CString("hi")});
  list.Add(new QualitativeVariableInfo(CString("Grade"), &levels, CString()), nullptr);
  const VarObsInfo* time = list.Add(Time("When"), nullptr);
  list.SetIDLabel(2, "Number");
  list.SetBatchID(2);
  list.SetPhaseID(3);
  list.SetDefaultTimeID(time->GetUniqueID());
  list.GetSelectedLabel()->SetSelected(2, true);

  const std::string bytes = Written(list);
  EXPECT_FALSE(list.IsDirty()) << "a written list is unchanged";
  // A new list already holds its constant variable, and reading must not leave it there twice; the
  // comparison of names below would show that.
  NCVariables back;
  ASSERT_TRUE(ReadFrom(bytes, back));
  EXPECT_FALSE(back.IsDirty());
  EXPECT_EQ(PrimaryIDs(back), PrimaryIDs(list));
  EXPECT_EQ(back.GetNumVarObsIDs(), 3);
  EXPECT_EQ(back.GetIDLabel(2, false), "Number");
  EXPECT_TRUE(back.IsIDNumeral(2));
  EXPECT_FALSE(back.IsIDNumeral(3));
  EXPECT_EQ(back.GetBatchID(), 2);
  EXPECT_EQ(back.GetPhaseID(), 3);
  EXPECT_EQ(back.GetDefaultTimeID(), time->GetUniqueID());
  ASSERT_NE(back.GetDefaultTimeVariable(), nullptr);
  EXPECT_STREQ(back.GetDefaultTimeVariable()->GetUserID(1), "When");
  EXPECT_EQ(back.GetSelectedLabel()->GetSelectedShortLabel()->Size(), 2);
  for (const auto& entry : list) {
    const VariableInfo* b = back[entry.first];
    ASSERT_NE(b, nullptr);
    // Compares the dynamic types, so a qualitative or date/time descriptor read back as another
    // kind is caught.
    EXPECT_EQ(typeid(*b), typeid(*entry.second));
  }
  // Writing the copy again must give the same bytes, which also covers stored content that none of
  // the getters above looks at.
  EXPECT_EQ(Written(back), bytes);
}

// A version-2 "VO" body written by hand.
struct ListRecord {
  // Borrowed pointers: the descriptors must live until the record has been written.
  std::vector<const VarObsInfo*> infos;
  std::int32_t columns = 1;
  std::vector<std::uint8_t> flags{0};
  bool withLabels = true, withBatch = true, withPhase = true, withSelected = true;
  std::int32_t batchID = 2;
  std::uint32_t claimedCount = 0xFFFFFFFF;  // else the number of infos

  // Writes each part into its own numbered entry of the directory. A part that is switched off
  // never has its entry written, which is how the tests produce records with optional entries left
  // out.
  void Body(std::ostream& os) const {
    OutputStreamDirectory dir(os, 8);
    U32(dir.GetOutput(0), claimedCount != 0xFFFFFFFF ? claimedCount : static_cast<std::uint32_t>(infos.size()));
    I32(dir.GetOutput(1), columns);
    std::ostream& f = dir.GetOutput(2);
    for (std::uint8_t b : flags) U8(f, b);
    if (withLabels) {
      // The loop writes one label per column, so a record that claims a huge number of columns has
      // to switch the labels off.
      std::ostream& l = dir.GetOutput(3);
      U32(l, static_cast<std::uint32_t>(columns));
      for (int k = 0; k < columns; ++k) Str(l, k == 0 ? "Primary ID" : "Other");
    }
    if (!infos.empty()) {
      std::ostream& e = dir.GetOutput(4);
      for (const VarObsInfo* info : infos) WriteObjectToStream(info, e);
    }
    if (withSelected) {
      SelectedLabel label;
      dir.GetOutput(5) << label;
    }
    if (withBatch) I32(dir.GetOutput(6), batchID);
    if (withPhase) I32(dir.GetOutput(7), 1);
    dir.Close();
  }
};

// The layers are nested: the NCV tag comes first, then the whole VO layer, and the NCV layer's own
// directory comes last. Its entry 1 holds the default time ID, 77.
std::string OldList(const ListRecord& r, bool withNCV) {
  std::ostringstream os(std::ios::binary);
  if (withNCV) Tag(os, "NCV", 1);
  Tag(os, "VO", 2);
  Base(os);
  r.Body(os);
  if (withNCV) {
    OutputStreamDirectory dir(os, 2);
    U32(dir.GetOutput(1), 77);
    dir.Close();
  }
  return os.str();
}

TEST(VariableListRecord, OptionalEntriesOlderListsAndRefusals) {
  // Kept alive for the whole test, since the record and all its variants point to it.
  std::unique_ptr<QuantitativeVariableInfo> a(Quant({"a", "1"}));
  ListRecord r;
  r.infos = {a.get()};
  r.columns = 2;
  r.flags = {0, 1};
  r.withBatch = false;
  r.withPhase = false;
  {
    NCVariables back;
    ASSERT_TRUE(ReadFrom(OldList(r, true), back));
    // Entries left out give the value for none, -1, and the batchID of 2 in ListRecord is not
    // written at all.
    EXPECT_EQ(back.GetBatchID(), -1);
    EXPECT_EQ(back.GetPhaseID(), -1);
    EXPECT_EQ(back.GetDefaultTimeID(), 77u);
    EXPECT_NE(back[a->GetUniqueID()], nullptr);
    EXPECT_NE(back[NCConstantUniqueID], nullptr) << "the constant variable is always there";
    EXPECT_EQ(back.GetIDLabel(2, false), "Other");
  }
  {
    // Lists of older files have no "NCV" layer.
    NCVariables back;
    // Set beforehand to show that reading resets the default time ID when the record has none, and
    // doesn't keep the old one.
    back.SetDefaultTimeID(5);
    ASSERT_TRUE(ReadFrom(OldList(r, false), back));
    EXPECT_EQ(back.GetDefaultTimeID(), NCNoUniqueID);
    EXPECT_EQ(back.GetNumberOfVarObs(), 2u);
  }
  {
    ListRecord noLabels = r;
    noLabels.withLabels = false;
    NCVariables back;
    ASSERT_TRUE(ReadFrom(OldList(noLabels, true), back));
    // Without stored labels the columns still exist, but their labels are empty and not made up
    // from the column numbers.
    EXPECT_EQ(back.GetIDLabel(1, false), "");
    EXPECT_EQ(back.GetNumVarObsIDs(), 2);
  }
  // Each record starts as a copy of the readable one above and has one thing changed, so a refusal
  // can be put down to that change. A repeated unique ID is refused on reading, whereas Add would
  // give the second descriptor a new ID.
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"no selected label", [&] { ListRecord x = r; x.withSelected = false; return OldList(x, true); }()},
      {"more descriptors claimed than stored", [&] { ListRecord x = r; x.claimedCount = 2; return OldList(x, true); }()},
      {"negative column count", [&] { ListRecord x = r; x.columns = -1; x.flags = {}; return OldList(x, true); }()},
      {"same unique ID twice", [&] { ListRecord x = r; x.infos = {a.get(), a.get()}; return OldList(x, true); }()},
      {"a huge column count", [&] { ListRecord x = r; x.columns = 0x7FFFFFFF; x.withLabels = false; return OldList(x, true); }()},
      {"VO version 3", [&] { std::string b = OldList(r, true); b[7 + 5] = 3; return b; }()},
      {"NCV version 2", [&] { std::string b = OldList(r, true); b[5] = 2; return b; }()},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    NCVariables back;
    EXPECT_FALSE(ReadFrom(c.bytes, back));
  }
}

TEST(VariableListRecord, Version1ListsRecomputeNumericFlags) {
  std::unique_ptr<QuantitativeVariableInfo> a(Quant({"a", "12"}));
  std::ostringstream os(std::ios::binary);
  Tag(os, "VO", 1);
  Base(os);
  // Version 1 has no directory: the number of descriptors, the number of columns, one flag per
  // column, the labels, the descriptors and the selected label simply follow one another.
  U32(os, 1);
  I32(os, 2);
  // Both flags are stored as 0, yet column 2 holds "12". The flag found set after reading must
  // therefore come from the identifiers and not from the record.
  U8(os, 0);
  U8(os, 0);
  Str(os, "Primary ID");
  Str(os, "Code");
  WriteObjectToStream(a.get(), os);
  SelectedLabel label;
  os << label;
  NCVariables back;
  ASSERT_TRUE(ReadFrom(os.str(), back));
  // Qualified because the VO layer has a version number of its own, and that is the one to check.
  EXPECT_EQ(back.VarObs::GetUStreamVersionNumber(), 1);
  EXPECT_EQ(back.GetIDLabel(2, false), "Code");
  EXPECT_TRUE(back.IsIDNumeral(2));
  EXPECT_FALSE(back.IsIDNumeral(1));
}

}  // namespace

// An identifier read as a number: only a whole number (white space around it
// allowed) counts; an empty text, a text with more after the number, a number
// no float holds and an identifier column the item lacks are all missing.
TEST(VariableList, NumeralValuesAreMissingWhereTheIdentifierIsNoNumber) {
  struct Case {
    const char* text;
    float expected;
  };
  // "1e50" is a valid number but beyond the largest float, about 3.4e38, so it is missing and
  // doesn't become infinity. The same holds for the negative one.
  const Case cases[] = {{"12", 12.0f},  {"3 ", 3.0f},     {" -2.5", -2.5f}, {"", -99.0f},
                        {"12abc", -99.0f}, {"abc", -99.0f}, {"1e50", -99.0f}, {"-1e50", -99.0f}};
  TestVariables list;
  NCIntegralVector<unsigned long, 0> ids;
  // The IDs are collected in the order of the cases, so value i of the result belongs to cases[i -
  // 1]. All the descriptors share the primary name "name", which is accepted because no index is
  // passed.
  for (const Case& c : cases) ids.push_back(list.Add(Quant({"name", c.text}), nullptr)->GetUniqueID());
  const NCDataVector<float> values = list.GetNumeralValues(2, &ids);
  ASSERT_EQ(values.Size(), static_cast<int>(std::size(cases)));
  for (int i = 1; i <= values.Size(); ++i) EXPECT_EQ(values[i], cases[i - 1].expected) << cases[i - 1].text;
  // The descriptors have two identifiers, so column 3 is one they lack.
  const NCDataVector<float> beyond = list.GetNumeralValues(3, &ids);
  for (int i = 1; i <= beyond.Size(); ++i) EXPECT_EQ(beyond[i], -99.0f);
}
