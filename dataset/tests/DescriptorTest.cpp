// Variable and observation descriptors: identifiers, conversion of cell
// texts, equality, and their records (golden bytes, round trips, older
// versions, refusals, damage).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DefaultVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/StreamDirectory.h"

namespace {

using namespace recordtest;
typedef VariableInfo VI;

NCStringVector Levels(std::vector<CString> names) { return NCStringVector(names); }

std::vector<CString> Ids(std::initializer_list<const char*> ids) {
  std::vector<CString> out;
  for (const char* id : ids) out.emplace_back(id);
  return out;
}

// ASSERT_EQ leaves just this helper, not the calling test. It keeps the loop from running when the
// two lists differ in length.
void ExpectSameIdentity(const VarObsInfo& a, const VarObsInfo& b) {
  EXPECT_EQ(a.GetUniqueID(), b.GetUniqueID());
  ASSERT_EQ(a.GetNumIDs(), b.GetNumIDs());
  for (int k = 1; k <= a.GetNumIDs(); ++k) EXPECT_STREQ(a.GetUserID(k), b.GetUserID(k)) << "identifier " << k;
}

// Compares through the getters, so a component or class that the variable's type hides is not seen
// here. The class of the two objects and the fields of derived classes, such as level names, need
// checks of their own.
void ExpectSameVariable(const VariableInfo& a, const VariableInfo& b) {
  ExpectSameIdentity(a, b);
  EXPECT_EQ(a.GetVariableBlock(), b.GetVariableBlock());
  EXPECT_EQ(a.GetVariableType(), b.GetVariableType());
  EXPECT_EQ(a.GetUnit(), b.GetUnit());
  EXPECT_EQ(a.GetRecipe(), b.GetRecipe());
  EXPECT_EQ(a.GetSourceModel(), b.GetSourceModel());
  EXPECT_EQ(a.GetComponent(), b.GetComponent());
  EXPECT_EQ(a.GetDAClass(), b.GetDAClass());
  EXPECT_EQ(a.GetTreatment(), b.GetTreatment());
  EXPECT_EQ(a.GetClasses(), b.GetClasses());
  EXPECT_EQ(a.GetMaturity(), b.GetMaturity());
}

// ---------------------------------------------------------------------------
// Golden bytes

TEST(DescriptorRecord, GoldenBytesOfAOneIdentifierVariable) {
  QuantitativeVariableInfo v(CString("A"), CString(), -1, -1, VI::Ordinary);
  // A new descriptor draws its own unique ID, which would change the bytes from run to run. Four
  // different bytes also show the order in which they are stored: 44 33 22 11.
  v.SetUniqueID(0x11223344);
  // Directory offsets count from the start of the record. Three tags of 7 bytes and a header of 22
  // put the first entry at 43 = 0x2B; the identifier list takes 7 bytes, up to 0x32, and the
  // unique ID 4, up to 0x36. There the second directory starts, and its header of 6 + 9 * 2 + 9 *
  // 4 + 4 = 64 bytes puts the unit at 118 = 0x76.
  const std::string expected = FromHex(
      "03 00 56 49 4F 04 00"                                   // "VIO" 4
      "03 00 56 4F 49 03 00"                                   // "VOI" 3
      "03 00 55 53 42 01 00"                                   // "USB" 1
      "78 41 02 00 02 00 00 00 01 00 2B 00 00 00 32 00 00 00 36 00 00 00"  // directory of 2
      "01 00 00 00 01 00 41"                                   // one identifier "A"
      "44 33 22 11"                                            // unique ID
      "78 41 09 00 09 00 01 00 02 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00"
      "76 00 00 00 78 00 00 00 7A 00 00 00 7C 00 00 00 80 00 00 00"
      "82 00 00 00 86 00 00 00 8A 00 00 00 8E 00 00 00 92 00 00 00"  // directory of 9
      "00 00"                                                  // 1 unit ""
      "00 00"                                                  // 2 block X included
      "00 00"                                                  // 5 recipe ""
      "FF FF FF FF"                                            // 6 source model -1
      "00 00"                                                  // 7 type 0
      "FF FF FF FF"                                            // 8 component -1
      "00 00 00 00"                                            // 9 no classes
      "08 00 00 00"                                            // 10 treatment 8
      "00 00 C6 C2");                                          // 11 maturity -99
  // Both sides are compared as hex text, so a failure prints bytes that can be read and counted.
  EXPECT_EQ(ToHex(Written(v)), ToHex(expected));
}

TEST(DescriptorRecord, GoldenBytesOfAnObservation) {
  ObservationInfo o(CString("B"));
  o.SetUniqueID(0x01020304);
  o.SetDefaultClass(2);
  // The "OI" tag has one letter less, so the first entry is at 6 + 7 + 7 + 22 = 42 = 0x2A. The
  // second directory starts at 0x35 = 53, and its 22 header bytes lead to 75 = 0x4B.
  const std::string expected = FromHex(
      "02 00 4F 49 01 00"                                      // "OI" 1
      "03 00 56 4F 49 03 00"                                   // "VOI" 3
      "03 00 55 53 42 01 00"                                   // "USB" 1
      "78 41 02 00 02 00 00 00 01 00 2A 00 00 00 31 00 00 00 35 00 00 00"
      "01 00 00 00 01 00 42"                                   // identifier "B"
      "04 03 02 01"                                            // unique ID
      "78 41 02 00 02 00 00 00 01 00 4B 00 00 00 4F 00 00 00 53 00 00 00"
      "02 00 00 00"                                            // class 2
      "01 D5 71 C2");                                          // no batch
  EXPECT_EQ(ToHex(Written(o)), ToHex(expected));
}

// ---------------------------------------------------------------------------
// Round trips

TEST(DescriptorRecord, EveryKindRoundTripsByClassName) {
  // An empty identifier in the middle must come back as one of four, or "sensor 1" would move to
  // third place.
  QuantitativeVariableInfo plain(Ids({"Temp", "T", "", "sensor 1"}), VI::PhaseAverage, CString("v1+v2"), 3, 2, 0.25f);
  plain.SetUnit(CString("degC"));
  plain.SetVariableBlock(VI::YExcluded);
  plain.SetTreatment(VI::TreatSmoothed | VI::TreatPLSY);
  plain.SetClasses({3, 1, 2});

  const NCStringVector levels = Levels({"Low", "High"});
  QualitativeVariableInfo qualitative(CString("Grade"), &levels, CString());

  QuantitativeVariableInfo hierarchical(CString("$M2.t1"), CString(), 2, 1, VI::HierarchicalScore);
  // GetUserID(1) answers an empty text here, so the trace in the loop works without an identifier.
  QuantitativeVariableInfo bare;  // no identifiers, unique ID 0

  const std::vector<const VariableInfo*> cases = {&plain, &qualitative, &hierarchical, &bare};
  for (const VariableInfo* original : cases) {
    SCOPED_TRACE(original->GetUserID(1));
    std::unique_ptr<VariableInfo> back(ReadByName<VariableInfo>(WrittenByName(*original)));
    ASSERT_TRUE(back);
    // ReadByName<VariableInfo> accepts whatever derives from VariableInfo; this line makes sure
    // that the class name in the record brought back the exact class.
    EXPECT_EQ(typeid(*back), typeid(*original));
    ExpectSameVariable(*original, *back);
  }
  // The level names cannot be reached through VariableInfo, so the qualitative variable is read
  // once more under its own type.
  std::unique_ptr<QualitativeVariableInfo> q(ReadByName<QualitativeVariableInfo>(WrittenByName(qualitative)));
  ASSERT_TRUE(q);
  ASSERT_EQ(q->SizeSettings(), 2);
  EXPECT_STREQ(q->GetSettingName(1), "Low");
  EXPECT_STREQ(q->GetSettingName(2), "High");

  ObservationInfo obs(Ids({"Obs 1", "batch A"}));
  obs.SetDefaultClass(4);
  obs.SetBatch(77);
  // An observation is no VariableInfo, so it goes through the identity helper, with class and
  // batch compared by hand.
  std::unique_ptr<ObservationInfo> o(ReadByName<ObservationInfo>(WrittenByName(obs)));
  ASSERT_TRUE(o);
  ExpectSameIdentity(obs, *o);
  EXPECT_EQ(o->GetDefaultClass(), 4);
  EXPECT_EQ(o->GetBatch(), 77u);
}

TEST(DescriptorRecord, LongAndUnusualIdentifiersSurvive) {
  // 5000 characters need both bytes of the stored length.
  const std::string longName(5000, 'n');
  // The last identifier holds UTF-8 bytes above 0x7F, which must pass through unchanged. The
  // letter t is no hex digit, so it ends the escape before it.
  QuantitativeVariableInfo v(Ids({longName.c_str(), "", "\xC3\xA9t\xC3\xA9"}), VI::Ordinary, CString(), -1, -1, -99);
  QuantitativeVariableInfo back;
  ASSERT_TRUE(ReadFrom(Written(v), back));
  ExpectSameVariable(v, back);
}

// A file may hold an identifier with a NUL inside: the identifier is what
// comes before it, and the identifiers after it keep their places.
TEST(DescriptorRecord, AStoredIdentifierEndsAtItsFirstNul) {
  ObservationInfo o(Ids({"x", "abXcd", "", "last"}));
  std::string bytes = Written(o);
  // The X is a placeholder that gets overwritten in the finished bytes, since a C string could not
  // carry the NUL to the writer.
  const std::string::size_type at = bytes.find("abXcd");
  ASSERT_NE(at, std::string::npos);
  // The stored length stays 5. The reader has to take all five bytes although the identifier ends
  // after "ab"; stopping at the NUL would shift everything that follows.
  bytes[at + 2] = '\0';
  ObservationInfo back;
  ASSERT_TRUE(ReadFrom(bytes, back));
  ASSERT_EQ(back.GetNumIDs(), 4);
  EXPECT_STREQ(back.GetUserID(1), "x");
  EXPECT_STREQ(back.GetUserID(2), "ab");
  EXPECT_STREQ(back.GetUserID(3), "");
  EXPECT_STREQ(back.GetUserID(4), "last");
  EXPECT_EQ(back.GetUniqueID(), o.GetUniqueID());
}

// ---------------------------------------------------------------------------
// Older versions

// "VOI" of version 1 or 2 without a directory: count, identifiers, unique
// ID, and for version 1 a word that is skipped.
void OldVarObsInfo(std::ostream& os, int version, const std::vector<const char*>& ids, std::uint32_t uid) {
  // The count comes first and nothing marks the end of the list, so a reader finds the unique ID
  // just by reading as many strings as the count says.
  U32(os, static_cast<std::uint32_t>(ids.size()));
  for (const char* id : ids) Str(os, id);
  U32(os, uid);
  if (version == 1) U32(os, 0xDEADBEEF);
}

TEST(DescriptorRecord, OldObservationRecordsRead) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    std::ostringstream os(std::ios::binary);
    // These records start with the "VOI" tag, without an "OI" tag before it. They hold no class or
    // batch, which is why the defaults 0 and NCNoUniqueID are expected below.
    Tag(os, "VOI", static_cast<std::int16_t>(version));
    Base(os);
    OldVarObsInfo(os, version, {"P", "S"}, 42);
    U32(os, 0x5A5A5A5A);  // whatever follows the record stays unread
    ObservationInfo o;
    // The stream is kept here instead of calling ReadFrom, because the next word is read from it
    // afterwards.
    std::istringstream in(os.str(), std::ios::binary);
    in >> o;
    ASSERT_TRUE(in.good());
    EXPECT_EQ(o.GetUniqueID(), 42u);
    EXPECT_STREQ(o.GetUserID(2), "S");
    EXPECT_EQ(o.GetDefaultClass(), 0);
    EXPECT_EQ(o.GetBatch(), NCNoUniqueID);
    std::uint32_t next = 0;
    ReadFourBytes(&next, 1, in);
    // Finding the marker proves that the reader took exactly the record: a word left unread or one
    // too many would give another value.
    EXPECT_EQ(next, 0x5A5A5A5Au);
  }
}

// One old record and what it must turn into. The first members feed OldVariableBytes; those from
// block on are the expected answers.
struct OldVariable {
  const char* name;
  int version;                 // of "VIO"
  std::vector<const char*> ids;
  int includedFlag;            // version 3
  int blockCode;               // versions 2 and 3
  const char* recipe;          // null: no recipe flag set
  VI::EVariableBlock block;
  VI::EVariableType type;
  int component;               // as GetComponent answers
  const char* recipeAfter;
  const char* fourthAfter;
};

// Writes the record as its version laid it out: version 1 goes from the identifiers straight to
// the recipe flag, version 2 adds the unit and a block code, and version 3 puts an included byte
// before them. The "VOI" part stays at version 2 and the unique ID at 9 throughout.
std::string OldVariableBytes(const OldVariable& c, std::int32_t sourceModel) {
  std::ostringstream os(std::ios::binary);
  Tag(os, "VIO", static_cast<std::int16_t>(c.version));
  Tag(os, "VOI", 2);
  Base(os);
  OldVarObsInfo(os, 2, c.ids, 9);
  if (c.version == 3) U8(os, static_cast<std::uint8_t>(c.includedFlag));
  if (c.version >= 2) {
    Str(os, "kg");
    U8(os, static_cast<std::uint8_t>(c.blockCode));
    // Two more words follow these block codes. The reader must skip them, or 111 would be taken
    // for the recipe flag and what comes after it.
    if (c.blockCode == 5 || c.blockCode == 6) {
      I32(os, 111);
      I32(os, 222);
    }
  }
  // One byte tells whether a recipe follows; when it is 0 there is no string at all, not an empty
  // one.
  U8(os, c.recipe ? 1 : 0);
  if (c.recipe) Str(os, c.recipe);
  I32(os, sourceModel);
  U32(os, 0x5A5A5A5A);
  return os.str();
}

TEST(DescriptorRecord, OldVariableRecordsReadWithTheLegacyNameRules) {
  // Where the type is not stored, it comes from the identifiers. "TempAVG" is the fourth
  // identifier "Temp" followed by the third, "AVG", hence a phase average; "Pres" is no beginning
  // of "Temp", and a fourth identifier equal to the primary leaves nothing for the suffix, so both
  // stay ordinary. A fourth identifier "$t[3]" makes a score of component 3. A block code of 1, 5
  // or 6 means Y, and others mean X.
  const OldVariable cases[] = {
      {"v2 block code 6 is an included Y", 2, {"y"}, 1, 6, nullptr, VI::YIncluded, VI::Ordinary, -1, "", ""},
      {"v2 block code 5 is an included Y", 2, {"y"}, 1, 5, nullptr, VI::YIncluded, VI::Ordinary, -1, "", ""},
      {"v2 block code 1 is Y", 2, {"y"}, 1, 1, nullptr, VI::YIncluded, VI::Ordinary, -1, "", ""},
      {"v2 other codes are X", 2, {"x"}, 1, 3, nullptr, VI::XIncluded, VI::Ordinary, -1, "", ""},
      {"v3 excluded Y", 3, {"y"}, 0, 1, nullptr, VI::YExcluded, VI::Ordinary, -1, "", ""},
      {"v3 excluded X", 3, {"x"}, 0, 0, nullptr, VI::XExcluded, VI::Ordinary, -1, "", ""},
      {"v1 has no block", 1, {"x"}, 1, 0, "v1*2", VI::XIncluded, VI::Ordinary, -1, "v1*2", ""},
      {"$Time gets its recipe", 2, {"$Time"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1, "IndexByPhase(0)", ""},
      {"$TimeB gets its recipe", 2, {"$TimeB"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1, "IndexByPhase(0)", ""},
      {"$Time keeps a recipe", 2, {"$Time"}, 1, 0, "r", VI::XIncluded, VI::Ordinary, -1, "r", ""},
      {"initial condition", 2, {"c", "", "", "$Initial Condition"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1,
       "", "$Batch Condition"},
      {"user defined condition", 2, {"c", "", "", "$UserDefined"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1, "",
       "$Batch Condition"},
      {"score", 2, {"t3[50]", "", "", "$t[3]"}, 1, 0, nullptr, VI::XIncluded, VI::BatchEvolutionScore, 3, "", "$t[3]"},
      {"duration", 2, {"d", "", "", "$Duration"}, 1, 0, nullptr, VI::XIncluded, VI::BatchDuration, -1, "",
       "$Duration"},
      {"end point", 2, {"e", "", "", "$EndPoint"}, 1, 0, nullptr, VI::XIncluded, VI::BatchEndPoint, -1, "",
       "$EndPoint"},
      {"phase average", 2, {"TempAVG", "", "AVG", "Temp"}, 1, 0, nullptr, VI::XIncluded, VI::PhaseAverage, -1, "",
       "Temp"},
      {"phase deviation", 2, {"TempSD", "", "SD", "Temp"}, 1, 0, nullptr, VI::XIncluded, VI::PhaseStdDev, -1, "",
       "Temp"},
      {"value at a maturity", 2, {"Temp12", "", "12", "Temp"}, 1, 0, nullptr, VI::XIncluded, VI::ValueAtMaturity, -1,
       "", "Temp"},
      {"fourth not a prefix", 2, {"Temp", "", "AVG", "Pres"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1, "",
       "Pres"},
      {"fourth as long as the primary", 2, {"Temp", "", "AVG", "Temp"}, 1, 0, nullptr, VI::XIncluded, VI::Ordinary, -1,
       "", "Temp"},
  };
  for (const OldVariable& c : cases) {
    SCOPED_TRACE(c.name);
    // The source model is 0, with which names of the "$M2.t3" kind are not interpreted either.
    const std::string bytes = OldVariableBytes(c, 0);
    std::istringstream in(bytes, std::ios::binary);
    QuantitativeVariableInfo v;
    in >> v;
    ASSERT_TRUE(in.good());
    EXPECT_EQ(v.GetVariableBlock(), c.block);
    EXPECT_EQ(v.GetVariableType(), c.type);
    EXPECT_EQ(v.GetComponent(), c.component);
    EXPECT_STREQ(v.GetRecipe().GetString(), c.recipeAfter);
    EXPECT_STREQ(v.GetUserID(4), c.fourthAfter);
    // Holds for "Temp12" too: the name gives the type ValueAtMaturity, but the 12 is not taken
    // over as the maturity.
    EXPECT_EQ(v.GetMaturity(), -99.0f);
    EXPECT_EQ(v.GetUniqueID(), 9u);
    // Version 1 stores no unit, so there is nothing to compare.
    if (c.version >= 2) {
      EXPECT_EQ(v.GetUnit(), "kg");
    }
    std::uint32_t next = 0;
    ReadFourBytes(&next, 1, in);
    EXPECT_EQ(next, 0x5A5A5A5Au) << "the record was not read to its end";
  }
}

TEST(DescriptorRecord, HierarchicalNamesGiveTypeAndComponent) {
  // The rule needs a leading "$M", a source model other than 0 and a component still at -1. It
  // then takes the type from the middle of the name and the component from the number at its end,
  // so "$M2.XVarRes4" gives 4.
  const struct {
    const char* id;
    int sourceModel, component;
    VI::EVariableType typeAfter;
    int componentAfter;
  } cases[] = {
      {"$M2.t3", 2, -1, VI::HierarchicalScore, 3},
      {"$M2.XVarRes4", 2, -1, VI::HierarchicalXResidual, 4},
      {"$M2.t3", 0, -1, VI::Ordinary, -1},        // no source model
      {"$M2.t3", 2, 5, VI::Ordinary, -1},         // a component is kept as it is
      {"M2.t3", 2, -1, VI::Ordinary, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Written as Ordinary in the current format, so a hierarchical type after the read can come
    // just from the name. With component 5 the rule does not apply, and GetComponent still answers
    // -1, because an ordinary variable reports no component.
    QuantitativeVariableInfo v(CString(c.id), CString(), c.sourceModel, c.component, VI::Ordinary);
    QuantitativeVariableInfo back;
    ASSERT_TRUE(ReadFrom(Written(v), back));
    EXPECT_EQ(back.GetVariableType(), c.typeAfter);
    EXPECT_EQ(back.GetComponent(), c.componentAfter);
  }
}

TEST(DescriptorRecord, OptionalVariableEntriesTakeTheirDefaults) {
  std::ostringstream os(std::ios::binary);
  Tag(os, "VIO", 4);
  Tag(os, "VOI", 3);
  Base(os);
  {
    // This directory is closed before the next one is opened, as both write to the same stream and
    // must lie one behind the other.
    OutputStreamDirectory dir(os, 2);
    std::ostream& e0 = dir.GetOutput(0);
    U32(e0, 1);
    Str(e0, "v");
    U32(dir.GetOutput(1), 5);
    dir.Close();
  }
  {
    // The number 9 is the room for entries, not the highest id. Ids 9, 10 and 11, which hold
    // classes, treatment and maturity, are left out.
    OutputStreamDirectory dir(os, 9);
    Str(dir.GetOutput(1), "u");
    I16(dir.GetOutput(2), 1);
    Str(dir.GetOutput(5), "");
    I32(dir.GetOutput(6), -1);
    I16(dir.GetOutput(7), 0);
    I32(dir.GetOutput(8), -1);
    dir.Close();
  }
  // The target starts with a treatment and a class of its own, so the read has to set the defaults
  // actively; leaving missing entries alone would keep 1 and {5}.
  QuantitativeVariableInfo v(CString("x"), CString(), -1, -1, VI::Ordinary);
  v.SetTreatment(1);
  v.SetClasses({5});
  ASSERT_TRUE(ReadFrom(os.str(), v));
  // 8 is also the treatment that a new variable writes, as the golden bytes show.
  EXPECT_EQ(v.GetTreatment(), 8);
  EXPECT_TRUE(v.GetClasses().empty());
  EXPECT_EQ(v.GetMaturity(), -99.0f);
  EXPECT_EQ(v.GetVariableBlock(), VI::YIncluded);
  EXPECT_EQ(v.GetUnit(), "u");
}

TEST(DescriptorRecord, OldQualitativeAndDefaultRecordsRead) {
  const NCStringVector levels = Levels({"a", "b", "c"});
  // Version 1: the level names follow the "VIO" body directly, without a
  // directory. Built from a current record: its "VIO" chain, then the
  // settings object written at the position where the directory stood.
  {
    QualitativeVariableInfo model(CString("q"), &levels, CString());
    std::string head = Written(model);
    // The levels are the last thing in the record, so their size on their own tells where the
    // directory in front of them starts.
    const std::size_t settingsSize = Written(levels).size();
    const std::size_t dirHeader = 16;  // "xA", capacity, count, one id, one offset, end
    ASSERT_GT(head.size(), dirHeader + settingsSize);
    // Cuts off the directory header and the levels. What remains lies before the cut, so the
    // offsets of the earlier directories stay right.
    head.resize(head.size() - dirHeader - settingsSize);
    // Two length bytes and the three letters of "QVI" put the low byte of the version at 5.
    head[5] = 1;  // "QVI" version 1
    std::ostringstream os(std::ios::binary);
    os.write(head.data(), static_cast<std::streamsize>(head.size()));
    os << levels;
    QualitativeVariableInfo back;
    ASSERT_TRUE(ReadFrom(os.str(), back));
    EXPECT_EQ(back.SizeSettings(), 3);
    EXPECT_STREQ(back.GetSettingName(3), "c");
    EXPECT_STREQ(back.GetUserID(1), "q");
  }

  // The values of the old record are not compared; the marker behind them shows that the reader
  // went over exactly the fields written here.
  std::ostringstream dv(std::ios::binary);
  Tag(dv, "DVINFO", 1);
  Base(dv);
  Str(dv, "old");
  I32(dv, 7);
  I32(dv, 1);
  U8(dv, 1);
  I32(dv, 2);
  I32(dv, 3);
  U32(dv, 0x5A5A5A5A);
  std::istringstream in(dv.str(), std::ios::binary);
  DefaultVariableInfo d;
  in >> d;
  ASSERT_TRUE(in.good());
  std::uint32_t next = 0;
  ReadFourBytes(&next, 1, in);
  EXPECT_EQ(next, 0x5A5A5A5Au);
}

// ---------------------------------------------------------------------------
// Refusals and damage

// The record with the version of the tag at byte offset `at` replaced.
std::string WithVersion(std::string bytes, std::size_t at, std::int16_t version) {
  // The version is stored low byte first, so 3 becomes 03 00. The string is a copy, which lets one
  // record serve several cases; at + 1 must lie inside it.
  bytes[at] = static_cast<char>(version & 0xFF);
  bytes[at + 1] = static_cast<char>((version >> 8) & 0xFF);
  return bytes;
}

TEST(DescriptorRecord, NewerAndUnknownVersionsAreRefused) {
  const NCStringVector levels = Levels({"a"});
  QualitativeVariableInfo q(CString("q"), &levels, CString());
  ObservationInfo o(CString("o"));
  QuantitativeVariableInfo v(CString("v"), CString(), -1, -1, VI::Ordinary);
  DefaultVariableInfo d;
  // The version follows a tag's length and name: for "VOI" at 7 it is at 7 + 2 + 3 = 12, for "OI"
  // at 0 it is at 4, and for "DVINFO" at 8.
  const std::string qBytes = Written(q);   // "QVI" at 0, "VIO" at 7, "VOI" at 14
  const std::string vBytes = Written(v);   // "VIO" at 0, "VOI" at 7
  const std::string oBytes = Written(o);   // "OI" at 0, "VOI" at 6
  // The targets are created with the table and held as bare pointers. The loop below takes over
  // and deletes each one, so it must run through the whole table once.
  const struct {
    const char* name;
    std::string bytes;
    UStreamBase* target;
  } cases[] = {
      {"QVI 3", WithVersion(qBytes, 5, 3), new QualitativeVariableInfo},
      {"QVI 0", WithVersion(qBytes, 5, 0), new QualitativeVariableInfo},
      {"VIO 5", WithVersion(vBytes, 5, 5), new QuantitativeVariableInfo},
      {"VIO 0", WithVersion(vBytes, 5, 0), new QuantitativeVariableInfo},
      {"VOI 4", WithVersion(vBytes, 12, 4), new QuantitativeVariableInfo},
      {"OI 2", WithVersion(oBytes, 4, 2), new ObservationInfo},
      {"DVINFO 2", WithVersion(Written(d), 8, 2), new DefaultVariableInfo},
  };
  // Versions 0 and below are as wrong as those above the newest. A wrong version in an inner tag
  // such as "VOI" must also fail the read of the outer object.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<UStreamBase> target(c.target);
    EXPECT_FALSE(ReadFrom(c.bytes, *target));
  }
}

// Two identifiers, two levels and a recipe give cuts inside tags, directory headers, strings and
// numbers. Length 0 is an empty stream, and the longest cut lacks a single byte.
TEST(DescriptorRecord, TruncatedRecordsFailAtEveryLength) {
  const NCStringVector levels = Levels({"Low", "High"});
  QualitativeVariableInfo q(Ids({"Grade", "g"}), &levels, VI::Ordinary, CString("r"));
  const std::string bytes = Written(q);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    QualitativeVariableInfo back;
    EXPECT_FALSE(ReadFrom(bytes.substr(0, n), back)) << "cut at " << n;
  }
  ObservationInfo o(CString("o"));
  const std::string ob = Written(o);
  for (std::size_t n = 0; n < ob.size(); ++n) {
    ObservationInfo back;
    EXPECT_FALSE(ReadFrom(ob.substr(0, n), back)) << "cut at " << n;
  }
}

TEST(DescriptorRecord, AClaimOfManyIdentifiersEndsWithTheStream) {
  std::ostringstream os(std::ios::binary);
  Tag(os, "VOI", 2);
  Base(os);
  // The count is 4294967280. A reader that reserved room or looped by this number alone would run
  // out of memory or time, so it has to notice the failed read after the one string.
  U32(os, 0xFFFFFFF0u);  // far more identifiers than the stream holds
  Str(os, "only one");
  ObservationInfo o;
  EXPECT_FALSE(ReadFrom(os.str(), o));
}

// ---------------------------------------------------------------------------
// Identifiers and equality

TEST(Descriptor, IdentifierAccessStaysInRange) {
  // Identifiers are numbered from 1, so 0, -3 and 4 are all outside a list of three and answer an
  // empty text.
  ObservationInfo o(Ids({"12.5", "x", ""}));
  EXPECT_STREQ(o.GetUserID(0), "");
  EXPECT_STREQ(o.GetUserID(4), "");
  EXPECT_STREQ(o.GetUserID(-3), "");
  EXPECT_EQ(o.GetUserFloatID(1), 12.5f);
  // Text that is no number, an empty identifier and a number outside the list all give the missing
  // value -99.
  EXPECT_EQ(o.GetUserFloatID(2), -99.0f);
  EXPECT_EQ(o.GetUserFloatID(3), -99.0f);
  EXPECT_EQ(o.GetUserFloatID(9), -99.0f);

  ObservationInfo big(CString("1e300"));
  EXPECT_EQ(big.GetUserFloatID(1), -99.0f) << "a number beyond float's range is no value";

  ObservationInfo one(CString("first"));
  // Setting the third identifier of a list of one fills the gap with an empty second one.
  one.SetUserID(CString("third"), 3, nullptr);
  ASSERT_EQ(one.GetNumIDs(), 3);
  EXPECT_STREQ(one.GetUserID(1), "first");
  EXPECT_STREQ(one.GetUserID(2), "");
  EXPECT_STREQ(one.GetUserID(3), "third");
  // Numbering starts at 1, so a set at 0 is ignored and does not grow the list.
  one.SetUserID(CString("ignored"), 0, nullptr);
  EXPECT_EQ(one.GetNumIDs(), 3);
  // The identifiers behind a removed one move up, so "third" becomes number 2. Removing a number
  // past the end changes nothing.
  one.RemoveID(2);
  ASSERT_EQ(one.GetNumIDs(), 2);
  EXPECT_STREQ(one.GetUserID(2), "third");
  one.RemoveID(5);
  EXPECT_EQ(one.GetNumIDs(), 2);
  // AddID answers the number of the new identifier, counted from 1.
  EXPECT_EQ(one.AddID(CString("x")), 3);
}

// The identifiers lie one after the other in one text: every edit at the
// front, the middle and the end, with empty and long neighbours, must
// leave the others as a plain list of texts would.
TEST(Descriptor, IdentifierEditsKeepTheirNeighbours) {
  // For an add, n has no meaning and is left at 0.
  struct Step {
    char op;  // 'a' add, 's' set, 'r' remove
    int n;
    const char* text;
  };
  // Declared before the steps because one of them keeps a pointer into it.
  const std::string longText(40, 'L');
  // The first step removes from an empty list. Later, setting number 5 in a list of two makes it
  // {mid, long, "", "", fifth}, the three removes near the end empty the list, and the last add
  // starts it again.
  const std::vector<Step> steps = {
      {'r', 1, ""},         {'a', 0, ""},      {'a', 0, "b"},           {'s', 1, "first"}, {'r', 2, ""},
      {'a', 0, ""},         {'a', 0, ""},      {'s', 3, longText.c_str()}, {'s', 2, "mid"},  {'r', 1, ""},
      {'s', 5, "fifth"},    {'s', 4, ""},      {'r', 5, ""},            {'r', 2, ""},      {'s', 1, ""},
      {'a', 0, "tail"},     {'r', 3, ""},      {'r', 1, ""},            {'r', 1, ""},      {'r', 1, ""},
      {'a', 0, "again"},
  };
  ObservationInfo info;
  // The reference is a plain vector of strings, to which the loop applies the same edits.
  std::vector<std::string> model;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (step.op == 'a') {
      info.AddID(CString(step.text));
      model.emplace_back(step.text);
    } else if (step.op == 's') {
      info.SetUserID(CString(step.text), step.n, nullptr);
      // Grows with empty texts when the number lies past the end, as SetUserID does.
      if (model.size() < static_cast<std::size_t>(step.n)) model.resize(static_cast<std::size_t>(step.n));
      model[static_cast<std::size_t>(step.n - 1)] = step.text;
    } else {
      info.RemoveID(step.n);
      // A number outside the list is left out, as RemoveID does; erase itself would be undefined
      // there.
      if (step.n >= 1 && static_cast<std::size_t>(step.n) <= model.size()) model.erase(model.begin() + (step.n - 1));
    }
    ASSERT_EQ(info.GetNumIDs(), static_cast<int>(model.size())) << "after step " << i;
    for (std::size_t k = 0; k < model.size(); ++k)
      EXPECT_EQ(info.GetUserID(static_cast<int>(k) + 1), model[k]) << "identifier " << k + 1 << " after step " << i;
    // The copy is made anew after every step, so it is taken from lists of many shapes, the empty
    // one among them.
    const ObservationInfo copy(info);
    ASSERT_EQ(copy.GetNumIDs(), info.GetNumIDs());
    std::vector<CString> expected(model.begin(), model.end());
    EXPECT_EQ(copy.GetUserIDs(), expected) << "after step " << i;
  }
  // The record holds the same list; an empty identifier at the end is kept.
  ObservationInfo ends(Ids({"", "x", ""}));
  ObservationInfo read;
  // Empty texts at both ends leave no characters to find them by, so the count in the record has
  // to keep them.
  ASSERT_TRUE(ReadFrom(Written(ends), read));
  EXPECT_EQ(read.GetUserIDs(), Ids({"", "x", ""}));
}

TEST(Descriptor, NewDescriptorsDrawDistinctUniqueIDs) {
  ObservationInfo a(CString("a")), b(CString("b"));
  QuantitativeVariableInfo c(CString("c"), CString(), -1, -1, VI::Ordinary);
  EXPECT_NE(a.GetUniqueID(), b.GetUniqueID());
  EXPECT_NE(b.GetUniqueID(), c.GetUniqueID());
  // A default descriptor draws no ID: it stays at 0 until a record or SetUniqueID gives it one.
  EXPECT_EQ(ObservationInfo().GetUniqueID(), 0u);
  EXPECT_EQ(ObservationInfo().GetBatch(), NCNoUniqueID);
}

TEST(Descriptor, EqualityComparesClassAndPrimaryIDIgnoringCase) {
  const NCStringVector levels = Levels({"a"});
  // These two differ in second identifier, type, recipe, source model, component and maturity, and
  // still count as equal because "Temp" and "TEMP" match without case.
  QuantitativeVariableInfo upper(Ids({"Temp", "x"}), VI::Ordinary, CString(), -1, -1, -99);
  QuantitativeVariableInfo lower(Ids({"TEMP", "y"}), VI::BatchDuration, CString("r"), 2, 3, 1);
  QualitativeVariableInfo qualitative(CString("Temp"), &levels, CString());
  QuantitativeVariableInfo other(CString("Pres"), CString(), -1, -1, VI::Ordinary);
  QuantitativeVariableInfo none1, none2;
  ObservationInfo obs(CString("Temp"));
  EXPECT_TRUE(upper == lower);
  // The same primary identifier in another class is a different descriptor, and so is the
  // observation named "Temp" further down.
  EXPECT_FALSE(upper == qualitative);
  EXPECT_FALSE(upper == other);
  // Two variables without identifiers are equal, as both primary identifiers are empty.
  EXPECT_TRUE(none1 == none2);
  EXPECT_FALSE(none1 == upper);
  EXPECT_FALSE(upper == obs);
  EXPECT_TRUE(upper != other);
}

TEST(Descriptor, BlocksAndInclusion) {
  QuantitativeVariableInfo v(CString("y"), CString(), -1, -1, VI::Ordinary);
  v.SetVariableBlock(VI::YIncluded);
  // SetIncluded changes inclusion but keeps the side: YIncluded becomes YExcluded and returns as
  // YIncluded, and the same holds for X.
  v.SetIncluded(false);
  EXPECT_EQ(v.GetVariableBlock(), VI::YExcluded);
  EXPECT_TRUE(v.IsY());
  v.SetIncluded(true);
  EXPECT_EQ(v.GetVariableBlock(), VI::YIncluded);
  v.SetVariableBlock(VI::XExcluded);
  EXPECT_TRUE(v.IsX());
  EXPECT_FALSE(v.IsIncluded());
  v.SetIncluded(true);
  EXPECT_EQ(v.GetVariableBlock(), VI::XIncluded);
  EXPECT_FALSE(v.IsGenerated());
  // Having a recipe is what makes a variable generated; before this call the recipe is empty.
  v.SetRecipe(CString("v1"));
  EXPECT_TRUE(v.IsGenerated());
}

TEST(Descriptor, ComponentAndClassFollowTheType) {
  const struct {
    VI::EVariableType type;
    int component, daClass;
    bool hierarchical;
  } cases[] = {
      {VI::Ordinary, -1, -1, false},           {VI::BatchEvolutionScore, 7, -1, false},
      {VI::ValueAtMaturity, -1, -1, false},    {VI::HierarchicalScore, 7, -1, true},
      {VI::HierarchicalXResidual, 7, -1, true}, {VI::ClassIndicator, -1, 7, false},
      {VI::HierarchicalYOrthResidual, 7, -1, true}, {VI::HierarchicalOrthScore, 7, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The constructor gets one number, 7, and the type decides what it means: a component for
    // scores and residuals, the class for ClassIndicator, and nothing for Ordinary and
    // ValueAtMaturity. The getter that does not apply answers -1.
    QuantitativeVariableInfo v(CString("v"), CString(), 1, 7, c.type);
    EXPECT_EQ(v.GetComponent(), c.component);
    EXPECT_EQ(v.GetDAClass(), c.daClass);
    EXPECT_EQ(v.IsHierarchical(), c.hierarchical);
  }
}

TEST(Descriptor, ClonesAreIndependentCopiesOfTheSameDescriptor) {
  const NCStringVector levels = Levels({"a", "b"});
  QualitativeVariableInfo q(CString("q"), &levels, CString());
  q.SetUnit(CString("u"));
  q.SetClasses({2});
  // Clone hands over a new object that the caller must delete, hence the unique_ptr. The helper
  // also compares unique IDs, so a clone keeps the ID of its source and draws no new one.
  std::unique_ptr<VariableInfo> copy(q.Clone());
  ASSERT_TRUE(dynamic_cast<QualitativeVariableInfo*>(copy.get()));
  ExpectSameVariable(q, *copy);
  // Changing the source after cloning shows that the levels are not shared: the clone still has
  // two.
  q.AppendSetting("c");
  EXPECT_EQ(static_cast<QualitativeVariableInfo*>(copy.get())->SizeSettings(), 2);

  OvTimeUtl::SimpDateTime offset(2008, 1, 1, -2, 0, 0, 0, 0);
  DateTimeVariableInfo d(CString("t"), DateTimeVariableInfo::ParseCustom, CString("yyyy-MM-dd"),
                         CString("dd.MM.yyyy"), offset, DateTimeVariableInfo::Day);
  // Clone gives back a DateTimeVariableInfo here, so its own getters can be called without a cast.
  std::unique_ptr<DateTimeVariableInfo> dc(d.Clone());
  ExpectSameVariable(d, *dc);
  EXPECT_EQ(dc->GetParseFormatString(), "yyyy-MM-dd");
  EXPECT_EQ(dc->GetDatasetFormat(), "dd.MM.yyyy");
  EXPECT_TRUE(dc->GetDateTimeOffset() == offset);

  QuantitativeVariableInfo plain(CString("p"), CString("v1"), 2, -1, VI::Ordinary);
  std::unique_ptr<VariableInfo> pc(plain.Clone());
  EXPECT_TRUE(dynamic_cast<QuantitativeVariableInfo*>(pc.get()));
  ExpectSameVariable(plain, *pc);
}

// ---------------------------------------------------------------------------
// Conversion of cell texts

TEST(DescriptorConversion, QuantitativeTexts) {
  QuantitativeVariableInfo v(CString("v"), CString(), -1, -1, VI::Ordinary);
  // A comma works as the decimal sign, so "2,25" is 2.25. Blank texts and texts that are no number
  // give the missing value -99, while a number too large for a float gives NCNotAValue.
  const struct {
    const char* text;
    float value;
  } encode[] = {
      {"1.5", 1.5f}, {"2,25", 2.25f}, {"-3", -3.0f}, {"", -99.0f}, {"  ", -99.0f},
      {"abc", -99.0f}, {"1e300", NCNotAValue}, {"-99", -99.0f},
  };
  for (const auto& c : encode) EXPECT_EQ(v.Encode(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(v.Decode(-99.0f), "");
  EXPECT_EQ(v.Decode(1.5f), "1.5");
  // A large value is written with an exponent, not with its eleven digits.
  EXPECT_EQ(v.Decode(1e10f), "1e+10");
}

TEST(DescriptorConversion, QualitativeLevels) {
  const NCStringVector levels = Levels({"Low", "High"});
  QualitativeVariableInfo q(CString("q"), &levels, CString());
  EXPECT_TRUE(q.IsQualitative());
  // Levels are numbered from 1 in the order given, and case is ignored. A blank text is missing,
  // but an unknown one such as "Mid" gives NCNotAValue, unlike the -99 that a quantitative
  // variable gives for "abc".
  const struct {
    const char* text;
    float value;
  } encode[] = {{"high", 2.0f}, {"LOW", 1.0f}, {"  ", -99.0f}, {"", -99.0f}, {"Mid", NCNotAValue}};
  for (const auto& c : encode) EXPECT_EQ(q.Encode(c.text), c.value) << "'" << c.text << "'";

  const struct {
    float value;
    const char* text;
  } decode[] = {{2.0f, "High"}, {1.99999f, "High"}, {1.0f, "Low"}, {3.0f, "???"}, {0.0f, "???"},
                {-99.0f, ""},   {-0.5f, "???"},     {3e38f, "???"}};
  for (const auto& c : decode) EXPECT_EQ(q.Decode(c.value), c.text) << c.value;
}

TEST(DescriptorConversion, ExpandAndCollapse) {
  typedef QualitativeVariableInfo Q;
  // Expand answers 1 when the value is the given level, otherwise 0, with a small tolerance:
  // 1.99995 still counts as 2. The missing value passes through as -99.
  EXPECT_EQ(Q::Expand(2.0f, 2), 1.0f);
  EXPECT_EQ(Q::Expand(1.99995f, 2), 1.0f);
  EXPECT_EQ(Q::Expand(1.0f, 2), 0.0f);
  EXPECT_EQ(Q::Expand(-99.0f, 2), -99.0f);
  EXPECT_EQ(Q::Expand(1e30f, 2), 0.0f);

  // Collapse goes the other way: {0, 1, 0} has its single 1 in second place and gives level 2. No
  // 1 at all, or an empty list, gives 0. Two ones, or an entry that is neither 0 nor 1 such as 2
  // or -99, give the missing value.
  const struct {
    std::vector<float> indicators;
    float level;
  } collapse[] = {
      {{0, 1, 0}, 2.0f}, {{0, 0}, 0.0f},     {{1, 1}, -99.0f},   {{0, -99}, -99.0f},
      {{}, 0.0f},        {{0.99995f, 0}, 1.0f}, {{0, 2}, -99.0f}, {{0, 0, 0, 1}, 4.0f},
  };
  for (const auto& c : collapse) EXPECT_EQ(Q::Collapse(c.indicators), c.level);
}

TEST(DescriptorConversion, BlankLevelsAreLeftOut) {
  // An empty text, spaces and a tab all count as blank. They are dropped before numbering, so "b"
  // becomes level 2, not 4.
  const NCStringVector settings = Levels({"a", "", "  ", "b", "\t"});
  QualitativeVariableInfo q(Ids({"q", "2nd"}), &settings, VI::BatchCondition, CString());
  ASSERT_EQ(q.SizeSettings(), 2);
  EXPECT_STREQ(q.GetSettingName(1), "a");
  EXPECT_STREQ(q.GetSettingName(2), "b");
  EXPECT_STREQ(q.GetSettingName(3), "");
  EXPECT_EQ(q.GetVariableType(), VI::BatchCondition);
  EXPECT_EQ(q.GetMaturity(), -99.0f);
  // The blank one is ignored and the second "a" is kept, which makes three levels.
  q.AppendSetting(" ");
  q.AppendSetting("a");  // duplicates are not looked for
  EXPECT_EQ(q.SizeSettings(), 3);
  // With "a" present as levels 1 and 3, the first match wins.
  EXPECT_EQ(q.Encode("A"), 1.0f);
  EXPECT_EQ(settings.Size(), 5) << "the given settings are copied, not changed";
}

}  // namespace
