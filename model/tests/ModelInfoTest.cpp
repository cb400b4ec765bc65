// The model information record: its stored layouts (the stream directory of
// versions 5 to 7 and the sequential layout of versions 1 to 4), its
// queries, and the record built from a workset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/tests/RecordTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using InfoWriter = std::function<void(std::ostream&)>;
using InfoEntries = std::map<int, InfoWriter>;

// Copies the value's bytes as they lie in memory, so the stored width is sizeof(T) and the byte
// order is the host's. The lambda holds its own copy of the value, so the writer still works after
// the argument has gone.
template <class T>
InfoWriter InfoRaw(T value) {
  return [value](std::ostream& os) { os.write(reinterpret_cast<const char*>(&value), sizeof(T)); };
}
// The parameter type fixes the stored width. A member handed to InfoI4 is converted to four bytes
// however it is declared, whereas InfoRaw called directly would follow the member's own type.
InfoWriter InfoI4(std::int32_t v) { return InfoRaw(v); }
InfoWriter InfoI2(std::int16_t v) { return InfoRaw(v); }
// Takes an int so that flags and small numbers both fit. Only the low eight bits are stored, so -1
// becomes 0xFF.
InfoWriter InfoB1(int v) { return InfoRaw(static_cast<std::uint8_t>(v)); }
InfoWriter InfoF4(float v) { return InfoRaw(v); }
InfoWriter InfoText(const CString& text) {
  return [text](std::ostream& os) { WriteBinaryString(text.GetString(), os); };
}
// Objects are written in place: their own directories hold positions in
// the stream.
InfoWriter InfoObject(const UStreamBase& object) {
  // Captures a reference, not a copy, so the object must still be alive when the writer runs.
  // Entries made from a temporary record must not outlive it.
  return [&object](std::ostream& os) { os << object; };
}

// The entries of a record as the version-7 layout stores them.
InfoEntries EntriesOf(const ModelInfo& i) {
  // The keys are the directory's entry ids. From 0 to 64 the ids 4, 8, 18, 19 and 44 are left out,
  // which leaves 60 of 65. The tests of older records put 8 and 44 back by hand.
  InfoEntries e;
  e[0] = InfoI4(i.classMother);
  e[1] = InfoObject(i.batchLevelProjectIDs);
  e[2] = InfoObject(i.batchLevelProjectPaths);
  // Stored as a four-byte count followed by the elements back to back. Like InfoObject, the lambda
  // refers to the record, and reads it when the entry is written, not when the map is built.
  e[3] = [&i](std::ostream& os) {
    const std::uint32_t n = static_cast<std::uint32_t>(i.batchLevelCreationInfos.size());
    WriteFourBytes(&n, 1, os);
    for (const CreateBatchLevelInfo& c : i.batchLevelCreationInfos) c.WriteObject(os);
  };
  e[5] = InfoB1(i.reservedFlag);
  e[6] = InfoB1(i.finalModel);
  e[7] = InfoB1(i.batchModel);
  e[9] = InfoText(i.name);
  e[10] = InfoText(i.description);
  e[11] = InfoI4(i.modelNumber);
  e[12] = InfoI4(i.numXColumns);
  e[13] = InfoI4(i.numYColumns);
  e[14] = InfoI4(i.numObservations);
  e[15] = InfoI4(i.dataSetNumber);
  e[16] = InfoI4(i.classOrPhase);
  e[17] = InfoI4(i.predictiveComponents);
  e[20] = InfoI4(i.laggedSimpleTerms);
  e[21] = InfoI4(i.expandedSize);
  e[22] = InfoI4(i.expandedTerms);
  e[23] = InfoI4(i.expandedTermColumns);
  e[24] = InfoI4(i.cvRounds);
  // Two bytes, as versions 6 and 7 have it. A version 5 record needs this entry replaced by a
  // one-byte code.
  e[25] = InfoI2(static_cast<std::int16_t>(i.modelType));
  e[26] = InfoB1(i.xHasLags);
  e[27] = InfoObject(i.ssX);
  e[28] = InfoObject(i.ssY);
  e[29] = InfoObject(i.q2);
  e[30] = InfoObject(i.q2Cum);
  e[31] = InfoObject(i.q2Limit);
  e[32] = InfoObject(i.eigenValues);
  e[33] = InfoObject(i.iterations);
  e[34] = InfoObject(i.usedClassNumbers);
  e[35] = InfoObject(i.observationClasses);
  e[36] = InfoObject(i.significance);
  e[37] = InfoI4(static_cast<std::int32_t>(i.creationTime));
  e[38] = InfoB1(i.adjustedR2);
  e[39] = InfoB1(i.xCentered);
  e[40] = InfoB1(i.yCentered);
  e[41] = InfoB1(i.hierarchicalBaseType);
  e[42] = InfoObject(i.sourceModels);
  e[43] = InfoI4(i.worksetID);
  e[45] = InfoF4(i.predictiveSSYOfOPLS);
  e[46] = InfoObject(i.predictiveSSXOnly);
  e[47] = InfoObject(i.predictiveSSYOnly);
  e[48] = InfoI4(i.worksetYCount);
  e[49] = InfoI4(i.xSideOrthogonalComponents);
  e[50] = InfoI4(i.ySideOrthogonalComponents);
  e[51] = InfoObject(i.ssYXSideOrthogonal);
  e[52] = InfoObject(i.ssXXSideOrthogonal);
  e[53] = InfoObject(i.ssYYSideOrthogonal);
  e[54] = InfoObject(i.xSideOrthoEigenValues);
  e[55] = InfoObject(i.ySideOrthoEigenValues);
  e[56] = InfoObject(i.xSideCompSignificance);
  e[57] = InfoObject(i.ySideCompSignificance);
  // The same shape as entry 3: a four-byte count, then the strings one after another.
  e[58] = [&i](std::ostream& os) {
    const std::uint32_t n = static_cast<std::uint32_t>(i.classNames.size());
    WriteFourBytes(&n, 1, os);
    for (const CString& c : i.classNames) WriteBinaryString(c.GetString(), os);
  };
  e[59] = [&i](std::ostream& os) { i.plsTreeProperties.WriteObject(os); };
  e[60] = InfoI4(i.batchYTreatment);
  e[61] = InfoI2(static_cast<std::int16_t>(i.hasVariableLimits));
  e[62] = InfoI2(static_cast<std::int16_t>(i.hasClassSpecificVariables));
  e[63] = InfoF4(i.yAverage);
  e[64] = InfoObject(i.yResStdDev);
  return e;
}

// A directory record of the given version holding the entries.
std::string InfoRecord(const InfoEntries& entries, std::uint16_t version) {
  // Binary mode keeps the bytes from being translated as text, which would shift the positions the
  // directory holds.
  std::ostringstream out(std::ios::binary);
  modelrecordtest::WriteTag(out, "ModelInfo", version);
  modelrecordtest::WriteTag(out, "USB", 1);
  // The capacity is the number of entries given, so capacity and count agree. Removing an entry
  // from the map makes the directory smaller instead of leaving a gap in it.
  OutputStreamDirectory dir(out, static_cast<unsigned short>(entries.size()));
  // The map runs in ascending id order, so the entries land in that order whatever the order of
  // insertion. The byte comparisons with ModelInfo's own output depend on it.
  for (const auto& [id, write] : entries) write(dir.GetOutput(static_cast<unsigned short>(id)));
  // The string is taken only after Close, so that it includes whatever the directory still writes
  // when it is closed.
  dir.Close();
  return out.str();
}

// V stands first so that a caller can name the container and leave T to be deduced from the list.
// An empty list gives an empty vector. The containers count from 1, so the first value of the list
// is element 1.
template <class V, class T>
V InfoVector(std::initializer_list<T> values) {
  V v;
  for (T x : values) v.push_back(x);
  return v;
}
// Whole-number literals such as {80, 20, 10} are accepted here because constants that a float can
// hold exactly do not count as narrowing.
NCDataVector<float> InfoFloats(std::initializer_list<float> v) { return InfoVector<NCDataVector<float>>(v); }
NCIntegralVector<int, -99> InfoInts(std::initializer_list<int> v) { return InfoVector<NCIntegralVector<int, -99>>(v); }

// A record with every member away from its default.
ModelInfo FilledInfo() {
  // Serves in two roles: as a record to write, where a lost member shows up in the comparison, and
  // as a used target to read into, where a member the reader does not set would keep its old
  // value.
  ModelInfo i;
  i.name = "PLS tree node";
  i.modelNumber = 12;
  i.numXColumns = 30;
  i.numYColumns = 2;
  i.numObservations = 40;
  i.dataSetNumber = 3;
  i.modelType = ModelTypeE::OPLS_Class;
  i.classOrPhase = 2;
  i.xHasLags = true;
  i.ssY = InfoFloats({80, 20, 10});
  i.predictiveSSYOfOPLS = 6.5f;
  i.ssX = InfoFloats({1200, 600, 300});
  i.q2 = InfoFloats({0.5f, 0.25f});
  i.q2Cum = InfoFloats({0.5f, 0.625f});
  // Values such as 0.05f have no exact binary form, but the four bytes are stored unchanged, so
  // the tests can compare them without a tolerance.
  i.q2Limit = InfoFloats({0.05f, 0.05f});
  i.eigenValues = InfoFloats({12.0f, 6.0f});
  i.iterations = InfoInts({8, 11});
  i.usedClassNumbers = InfoInts({1, 2});
  i.observationClasses = InfoInts({1, 1, 2, 0});
  i.significance = InfoInts({0, 3});
  i.sourceModels = InfoInts({4});
  i.creationTime = 1765990000;
  i.batchLevelProjectIDs.push_back(77);
  i.batchLevelProjectPaths.push_back(CString("/data/batch level.otp"));
  CreateBatchLevelInfo creation;
  creation.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
  creation.push_back(BatchLevelComponent(BatchLevelComponent::Summary, 20));
  i.batchLevelCreationInfos.push_back(creation);
  i.cvRounds = 7;
  i.adjustedR2 = true;
  i.xCentered = true;
  i.yCentered = true;
  i.hierarchicalBaseType = 2;
  i.worksetID = 991;
  i.laggedSimpleTerms = 3;
  i.expandedSize = 4;
  i.expandedTerms = 1;
  i.expandedTermColumns = 3;
  i.worksetYCount = 2;
  i.batchModel = true;
  i.finalModel = true;
  i.plsTreeProperties = PLSTreeProperties(0.4f, 0.2f, 9, 6);
  i.plsTreeProperties.SetDepth(2);
  i.plsTreeProperties.SetTSplit(-1.25f);
  i.reservedFlag = true;
  i.predictiveSSXOnly = InfoFloats({500});
  i.predictiveSSYOnly = InfoFloats({15});
  i.ssYXSideOrthogonal = InfoFloats({1});
  i.ssYYSideOrthogonal = InfoFloats({2});
  i.ssXXSideOrthogonal = InfoFloats({3});
  i.xSideOrthoEigenValues = InfoFloats({4});
  i.ySideOrthoEigenValues = InfoFloats({5});
  i.xSideCompSignificance = InfoInts({6});
  i.ySideCompSignificance = InfoInts({7});
  i.batchYTreatment = 5;
  i.yAverage = 3.5f;
  i.yResStdDev = InfoFloats({1.5f, 0.5f});
  i.description = "A description";
  i.classMother = -4;
  i.predictiveComponents = 1;
  i.xSideOrthogonalComponents = 1;
  i.ySideOrthogonalComponents = 0;
  i.classNames = {CString("Class 1"), CString("Class 2")};
  // The flag has three states: 0 for no, 1 for yes and 2 for not known. As 2 is the default, 0 is
  // a real answer here.
  i.hasVariableLimits = 0;
  i.hasClassSpecificVariables = 1;
  return i;
}

// Capacity and count of the record's directory: behind the tag record
// ("ModelInfo", 13 bytes), the base record ("USB", 7 bytes) and the
// directory's magic "xA".
std::pair<int, int> InfoDirectorySize(const std::string& bytes) {
  // The two leading records are 2 + 9 + 2 = 13 and 2 + 3 + 2 = 7 bytes: a length, the name and a
  // version. The magic therefore stands at offset 20, the capacity at 22 and the count at 24. The
  // string must hold at least 26 bytes, as nothing here checks it; memcpy avoids reading a number
  // from an unaligned address.
  std::uint16_t capacity = 0, count = 0;
  std::memcpy(&capacity, bytes.data() + 13 + 7 + 2, 2);
  std::memcpy(&count, bytes.data() + 13 + 7 + 4, 2);
  return {capacity, count};
}

// A refused record is reported as false; the tests below expect no exception from it.
bool ReadInfo(const std::string& bytes, ModelInfo& info) { return modelrecordtest::Read(bytes, info); }

}  // namespace

TEST(ModelInfoTest, DefaultRecordRoundTripsWithSixtyEntries) {
  // The defaults are pinned because they are also what a reader falls back on when an older record
  // lacks an optional entry.
  const ModelInfo defaults;
  EXPECT_EQ(defaults.modelType, 255);
  EXPECT_EQ(defaults.dataSetNumber, -1);
  EXPECT_EQ(defaults.predictiveSSYOfOPLS, -99.0f);
  EXPECT_EQ(defaults.hasVariableLimits, 2);
  EXPECT_EQ(defaults.plsTreeProperties.GetDepth(), 4);

  const std::string bytes = modelrecordtest::Bytes(defaults);
  ASSERT_FALSE(bytes.empty());
  // The length 13 is needed because the literal holds zero bytes. Without it the string would end
  // at the first zero, after a single character.
  EXPECT_EQ(bytes.substr(0, 13), std::string("\x09\x00ModelInfo\x07\x00", 13));
  EXPECT_EQ(bytes.substr(20, 2), "xA");
  EXPECT_EQ(InfoDirectorySize(bytes), std::make_pair(60, 60));
  // The layout of the stored entries, spelled out independently.
  EXPECT_EQ(bytes, InfoRecord(EntriesOf(defaults), 7));

  // Reading into a filled record shows that the read replaces old contents; an empty target would
  // hide a member the reader forgets.
  ModelInfo read = FilledInfo();
  ASSERT_TRUE(ReadInfo(bytes, read));
  EXPECT_EQ(read, defaults);
  EXPECT_EQ(ModelInfo::GetUStreamVersionNumber(), 7);
}

TEST(ModelInfoTest, FilledRecordRoundTrips) {
  const ModelInfo filled = FilledInfo();
  const std::string bytes = modelrecordtest::Bytes(filled);
  // The bytes are checked as well as the round trip, since a writer and a reader that share the
  // same mistake would still agree with each other.
  EXPECT_EQ(bytes, InfoRecord(EntriesOf(filled), 7));
  ModelInfo read;
  ASSERT_TRUE(ReadInfo(bytes, read));
  EXPECT_EQ(read, filled);
  EXPECT_EQ(read.batchLevelCreationInfos.size(), 1u);
  EXPECT_EQ(read.plsTreeProperties.GetTSplit(), -1.25f);
  // The depth of the source was put in with SetDepth; the copy read from the stream must not
  // report a pending change.
  EXPECT_FALSE(read.plsTreeProperties.IsDepthDirty());

  // The creation time keeps its low 32 bits.
  ModelInfo late;
  // The value is 4294967301, whose low half is 5. The 1 is made 64 bits wide before the shift, as
  // shifting a 32-bit int by 32 is undefined.
  late.creationTime = (std::int64_t(1) << 32) + 5;
  ASSERT_TRUE(ReadInfo(modelrecordtest::Bytes(late), read));
  EXPECT_EQ(read.creationTime, 5);
}

TEST(ModelInfoTest, OlderDirectoryRecords) {
  const ModelInfo base;
  // Version 5 keeps the type as a one-byte code of the old type list.
  for (const auto& [code, type] : std::vector<std::pair<int, int>>{{5, 2}, {7, 255}, {0, 17}, {9, 68}}) {
    // Entry 25 alone is replaced; the others keep their version 7 form. Code 5 must give type 2,
    // which is PLS, and code 0 type 17, PCA-X. Code 7 gives 255, the type of an empty record, and
    // the read still succeeds, unlike in the sequential layout further down.
    InfoEntries e = EntriesOf(base);
    e[25] = InfoB1(code);
    ModelInfo read;
    ASSERT_TRUE(ReadInfo(InfoRecord(e, 5), read)) << code;
    EXPECT_EQ(read.modelType, type) << code;
  }
  // Version 6 stores two bytes, as version 7.
  {
    InfoEntries e = EntriesOf(base);
    // 82 is the type shown as PLS-DA. It goes straight into the member, without the translation
    // that version 5 codes need.
    e[25] = InfoI2(82);
    ModelInfo read;
    ASSERT_TRUE(ReadInfo(InfoRecord(e, 6), read));
    EXPECT_EQ(read.modelType, 82);
  }
  // Entry 44 held the orthogonal components of a record whose entry 17
  // held them all.
  {
    InfoEntries e = EntriesOf(base);
    // Five components in all, of which two are orthogonal: the reader must split them into 5 - 2 =
    // 3 predictive and 2 on the X side. Entry 49 is removed so that the 2 can come from entry 44
    // alone.
    e[17] = InfoI4(5);
    e[44] = InfoI4(2);
    e.erase(49);
    ModelInfo read;
    ASSERT_TRUE(ReadInfo(InfoRecord(e, 7), read));
    EXPECT_EQ(read.predictiveComponents, 3);
    EXPECT_EQ(read.xSideOrthogonalComponents, 2);
  }
  // The workset's Y count was a flag in entry 8.
  {
    InfoEntries e = EntriesOf(base);
    // With entry 48 gone, the count has to come from the flag, so a set flag reads as one Y
    // column.
    e.erase(48);
    e[8] = InfoB1(1);
    ModelInfo read;
    ASSERT_TRUE(ReadInfo(InfoRecord(e, 6), read));
    EXPECT_EQ(read.worksetYCount, 1);
    // With neither entry 48 nor entry 8 the record is refused: one of the two has to be there.
    e.erase(8);
    EXPECT_FALSE(ReadInfo(InfoRecord(e, 6), read));
  }
  // A record without the optional entries reads their defaults.
  {
    ModelInfo filled = FilledInfo();
    InfoEntries e = EntriesOf(filled);
    // Entry 48 goes with the others, which is why entry 8 is added below; without it the read
    // would fail instead of falling back on defaults.
    for (int id = 45; id <= 64; ++id) e.erase(id);
    e[8] = InfoB1(0);
    // Starting from a filled record makes the reader set the defaults itself. A plain ModelInfo
    // would already hold them and prove nothing.
    ModelInfo read = FilledInfo();
    ASSERT_TRUE(ReadInfo(InfoRecord(e, 5), read));
    EXPECT_EQ(read.name, filled.name);
    EXPECT_EQ(read.predictiveSSYOfOPLS, -99.0f);
    EXPECT_EQ(read.worksetYCount, 0);
    EXPECT_EQ(read.xSideOrthogonalComponents, 0);
    EXPECT_TRUE(read.classNames.empty());
    EXPECT_EQ(read.plsTreeProperties, PLSTreeProperties());
    EXPECT_EQ(read.hasVariableLimits, 2);
    EXPECT_EQ(read.yAverage, -99.0f);
    EXPECT_EQ(read.yResStdDev.Size(), 0);
  }
}

TEST(ModelInfoTest, RecordsThatDoNotRead) {
  const ModelInfo filled = FilledInfo();
  struct Case {
    const char* what;
    int remove;  // a required entry to leave out, -1 none
    std::uint16_t version;
  };
  const Case cases[] = {
      {"model number missing", 11, 7},
      {"name missing", 9, 7},
      {"SSX missing", 27, 6},
      {"workset ID missing", 43, 5},
      {"version 8", -1, 8},
      {"version 0", -1, 0},
  };
  // Each case starts from a full set of entries, so an entry removed for one case is back for the
  // next, and the two version cases fail on the version alone.
  for (const Case& c : cases) {
    InfoEntries e = EntriesOf(filled);
    if (c.remove >= 0) e.erase(c.remove);
    ModelInfo read;
    // Starts as true so that a call that throws before assigning also fails the second check.
    bool ok = true;
    EXPECT_NO_THROW(ok = ReadInfo(InfoRecord(e, c.version), read)) << c.what;
    EXPECT_FALSE(ok) << c.what;
  }
  // Another tag, and a record cut short.
  ModelInfo read;
  // A well-formed record of another class: the stream is readable, but its tag is not that of
  // ModelInfo.
  EXPECT_FALSE(ReadInfo(modelrecordtest::Bytes(NCDataVector<float>()), read));
  std::string cut = modelrecordtest::Bytes(filled);
  // Half the bytes still hold both leading tags whole, so the failure has to be found later, in
  // the directory or its entries.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(ReadInfo(cut, read));
}

namespace {

// The sequential layout of versions 1 to 4.
struct SequentialInfoRecord {
  // Nothing in this layout carries an id: a value is known by its position alone, so the order of
  // the writes in Bytes is the format. One value too many or too few shifts all that follows.
  std::uint16_t version = 4;
  std::int32_t classMother = 0;
  NCIntegralVector<unsigned long, 0> ids;
  NCStringVector paths;
  // A numeric code for the kind of batch-level project, with the numbers excluded from it.
  std::vector<std::pair<std::int32_t, NCIntegralVector<int, -99>>> creations;
  std::uint8_t flags[4] = {0, 0, 0, 0};  // reserved, final, batch model, workset Y count
  std::int32_t classOrPhase = 0;
  // The same old type codes as in directory records of version 5; 5 is PLS.
  std::uint8_t oldType = 5;

  std::string Bytes() const {
    std::ostringstream out(std::ios::binary);
    modelrecordtest::WriteTag(out, "ModelInfo", version);
    modelrecordtest::WriteTag(out, "USB", 1);
    // Later versions add their fields in front of the common part, not behind it. Version 4 adds
    // the class mother, version 3 the creation pairs, and version 2 the ids, paths and flags.
    if (version == 4) WriteFourBytes(&classMother, 1, out);
    if (version >= 2) {
      out << ids << paths;
      // No count is written ahead of the pairs. The test keeps one pair for each project path, so
      // the number of pairs matches the lists before them.
      if (version >= 3)
        for (const auto& [code, excluded] : creations) {
          WriteFourBytes(&code, 1, out);
          out << excluded;
        }
      WriteBytes(flags, 4, out);
    }
    WriteBinaryString("M6", out);
    WriteBinaryString("Old model", out);
    // In the order of directory entries 11 to 17: model 6, 10 X columns, 1 Y column, 25
    // observations, dataset 2, the class or phase, and 3 components.
    const std::int32_t counts[7] = {6, 10, 1, 25, 2, classOrPhase, 3};
    // Two numbers that reach no member. A reader that did not step over these eight bytes would
    // take 111 for the lagged terms, where the test expects 1.
    const std::int32_t skipped[2] = {111, 222};
    // In the order of directory entries 20 to 24; the last one, 7, is the number of
    // cross-validation rounds.
    const std::int32_t terms[5] = {1, 2, 3, 4, 7};
    WriteFourBytes(counts, 7, out);
    WriteFourBytes(skipped, 2, out);
    WriteFourBytes(terms, 5, out);
    const std::uint8_t lags = 1;
    WriteBytes(&oldType, 1, out);
    WriteBytes(&lags, 1, out);
    // Ten vectors in the order of directory entries 27 to 36. With three components the sums of
    // squares have four elements, the first being the total before any component, while the
    // vectors with one value per component have three.
    out << InfoFloats({100, 50, 25, 20}) << InfoFloats({10, 5, 4, 3}) << InfoFloats({0.4f, 0.2f, 0.1f})
        << InfoFloats({0.4f, 0.52f, 0.57f}) << InfoFloats({0.05f, 0.05f, 0.05f}) << InfoFloats({3, 2, 1}) << InfoInts({5, 6, 7})
        << InfoInts({1}) << InfoInts({1, 1, 0}) << InfoInts({0, 1, 3});
    // A negative time shows whether the four bytes are read with their sign; read as unsigned they
    // would give 4294967294.
    const std::int32_t created = -2;
    WriteFourBytes(&created, 1, out);
    // The R2 type, X centred, Y centred, and the hierarchical base type. The last is a signed
    // byte, so 0xFF must read as -1 and not as 255.
    const std::uint8_t bytes[4] = {1, 1, 0, 0xFF};
    WriteBytes(bytes, 4, out);
    out << InfoInts({2});
    const std::int32_t wsid = 4242;
    WriteFourBytes(&wsid, 1, out);
    return out.str();
  }
};

}  // namespace

TEST(ModelInfoTest, SequentialRecordsOfVersionsOneToFour) {
  SequentialInfoRecord v4;
  v4.ids.push_back(501);
  v4.ids.push_back(502);
  v4.paths.push_back(CString("a.otp"));
  v4.paths.push_back(CString("b.otp"));
  // Code 1 with one excluded number and code 3 with none, so that both the kind and the exclusions
  // are seen in the rebuilt lists.
  v4.creations.push_back({1, InfoInts({4})});
  v4.creations.push_back({3, InfoInts({})});
  v4.flags[1] = 1;
  // Together with classOrPhase 2 and a class mother left at 0, this flag sets up the mother rule
  // checked near the end of the test.
  v4.flags[2] = 1;
  v4.flags[3] = 1;
  v4.classOrPhase = 2;
  ModelInfo read;
  ASSERT_TRUE(ReadInfo(v4.Bytes(), read));
  EXPECT_EQ(read.name, CString("M6"));
  EXPECT_EQ(read.description, CString("Old model"));
  EXPECT_EQ(read.modelNumber, 6);
  EXPECT_EQ(read.numXColumns, 10);
  EXPECT_EQ(read.numObservations, 25);
  EXPECT_EQ(read.predictiveComponents, 3);
  EXPECT_EQ(read.laggedSimpleTerms, 1);
  EXPECT_EQ(read.cvRounds, 7);
  EXPECT_EQ(read.modelType, ModelTypeE::PLSModel);
  EXPECT_TRUE(read.xHasLags);
  EXPECT_EQ(read.ssX, InfoFloats({100, 50, 25, 20}));
  EXPECT_EQ(read.significance, InfoInts({0, 1, 3}));
  EXPECT_EQ(read.creationTime, -2);
  EXPECT_TRUE(read.adjustedR2);
  EXPECT_FALSE(read.yCentered);
  EXPECT_EQ(read.hierarchicalBaseType, -1);
  EXPECT_EQ(read.sourceModels, InfoInts({2}));
  EXPECT_EQ(read.worksetID, 4242);
  EXPECT_TRUE(read.finalModel);
  EXPECT_TRUE(read.batchModel);
  EXPECT_EQ(read.worksetYCount, 1);
  ASSERT_EQ(read.batchLevelProjectIDs.Size(), 2);
  EXPECT_EQ(read.batchLevelProjectPaths[2], CString("b.otp"));
  // The creation records rebuilt from their codes.
  ASSERT_EQ(read.batchLevelCreationInfos.size(), 2u);
  // Code 1 stands for duration, end point and scores. The excluded number 4 follows as a component
  // of its own, behind those that the code gives.
  CreateBatchLevelInfo scores;
  scores.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
  scores.push_back(BatchLevelComponent(BatchLevelComponent::EndPoint, -1));
  scores.push_back(BatchLevelComponent(BatchLevelComponent::Scores, -1));
  scores.push_back(BatchLevelComponent(BatchLevelComponent::RawDataExcluded, 4));
  EXPECT_EQ(read.batchLevelCreationInfos[0], scores);
  // Code 3 ends in a summary with the value 20 that the code itself implies, as the record stores
  // no such number. Its empty exclusion list adds no component.
  CreateBatchLevelInfo summary;
  summary.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
  summary.push_back(BatchLevelComponent(BatchLevelComponent::EndPoint, -1));
  summary.push_back(BatchLevelComponent(BatchLevelComponent::Summary, 20));
  EXPECT_EQ(read.batchLevelCreationInfos[1], summary);
  // A batch model of a class without a mother is its own mother.
  EXPECT_EQ(read.classMother, 6);
  // The extra fields of the versions after it keep their defaults.
  EXPECT_EQ(read.predictiveSSYOfOPLS, -99.0f);
  EXPECT_EQ(read.hasVariableLimits, 2);

  // Version 1: the common part alone.
  SequentialInfoRecord v1;
  // The target still holds the version 4 record, so the zeros and empty lists expected below show
  // that its contents were replaced.
  v1.version = 1;
  v1.oldType = 0;
  ASSERT_TRUE(ReadInfo(v1.Bytes(), read));
  EXPECT_EQ(read.modelType, ModelTypeE::PCA_X);
  EXPECT_EQ(read.batchLevelProjectIDs.Size(), 0);
  EXPECT_EQ(read.batchLevelCreationInfos.size(), 0u);
  EXPECT_EQ(read.worksetYCount, 0);
  EXPECT_EQ(read.classMother, 0);

  // The retired old type makes the read fail.
  v1.oldType = 7;
  EXPECT_FALSE(ReadInfo(v1.Bytes(), read));
}

TEST(ModelInfoTest, NamesTypesAndCounts) {
  ModelInfo i;
  // A negative model number stands for a group, and the name uses its absolute value: -3 becomes
  // CM3, or BM3 once the record is a batch model.
  i.modelNumber = -3;
  EXPECT_EQ(i.FormatMotherName(), CString("CM3"));
  i.batchModel = true;
  EXPECT_EQ(i.FormatMotherName(), CString("BM3"));
  i.batchModel = false;
  i.modelNumber = 7;
  // With a positive model number the name comes from the class mother instead, so model 7 answers
  // CM2.
  i.classMother = -2;
  EXPECT_EQ(i.FormatMotherName(), CString("CM2"));
  EXPECT_TRUE(i.HasClassMother());
  // The sign does not matter in the comparison, but 0 means no mother and therefore does not match
  // even a query for 0.
  EXPECT_TRUE(i.IsMyClassMother(2));
  EXPECT_TRUE(i.IsMyClassMother(-2));
  EXPECT_FALSE(i.IsMyClassMother(3));
  i.classMother = 0;
  EXPECT_FALSE(i.IsMyClassMother(0));

  // Class 0 gives a dash and the names count from 1. Where no name is stored, as for 3 or -1, the
  // number itself becomes the text.
  EXPECT_EQ(i.GetClassPhaseName(0), CString("-"));
  i.SetClassNames({CString("Class 1"), CString("Class 2")});
  EXPECT_EQ(i.GetClassPhaseName(2), CString("Class 2"));
  EXPECT_EQ(i.GetClassPhaseName(3), CString("3"));
  EXPECT_EQ(i.GetClassPhaseName(-1), CString("-1"));

  struct TypeCase {
    int type;
    int classOrPhase;
    const char* text;
  };
  // The class types add the class in brackets, by name where one is stored: class 1 has a name,
  // while class 5 lies beyond the two names and shows its number. 255 and 3 give an empty text.
  const TypeCase types[] = {{2, 0, "PLS"},         {4, 0, "OPLS"},   {17, 0, "PCA-X"},
                            {49, 0, "PCA-X&Y"},    {82, 0, "PLS-DA"}, {66, 1, "PLS-Class(Class 1)"},
                            {65, 5, "PCA-Class(5)"}, {255, 0, ""},     {3, 0, ""}};
  for (const TypeCase& c : types) {
    i.modelType = c.type;
    i.classOrPhase = c.classOrPhase;
    EXPECT_EQ(i.GetModelType(), CString(c.text)) << c.type;
  }
  // A group has no type text, even though type 2 gave PLS above for a model with a positive
  // number.
  i.modelNumber = -1;
  i.modelType = 2;
  EXPECT_EQ(i.GetModelType(), CString(""));

  // For OPLS the X-side orthogonal components count as well, 1 + 2 = 3. For O2PLS the same record
  // gives the predictive one alone.
  i.predictiveComponents = 1;
  i.xSideOrthogonalComponents = 2;
  i.modelType = ModelTypeE::OPLSModel;
  EXPECT_EQ(i.SizeComponents(), 3);
  i.modelType = ModelTypeE::O2PLSModel;
  EXPECT_EQ(i.SizeComponents(), 1);

  // Element 1 is the total before any component, so component 1 explains 1 - 40/100 = 0.6 and
  // component 2 explains 1 - 10/100 = 0.9. Component 0 is the total itself and gives 0.
  i.ssX = InfoFloats({100, 40, 10});
  EXPECT_EQ(i.GetR2XCum(0), 0.0f);
  EXPECT_FLOAT_EQ(i.GetR2XCum(1), 0.6f);
  EXPECT_FLOAT_EQ(i.GetR2XCum(2), 0.9f);
  EXPECT_EQ(i.GetR2XCum(3), -99.0f);  // beyond the stored components
  i.ssY = InfoFloats({0, 0});
  EXPECT_EQ(i.GetR2YCum(1), -99.0f);  // no total: no number
  // Without a total, component 0 gives -99 as well, not the 0 that X gave above.
  EXPECT_EQ(i.GetR2YCum(0), -99.0f);
  // 1 - 2/8 = 0.75.
  i.ssY = InfoFloats({8, 2});
  EXPECT_FLOAT_EQ(i.GetR2YCum(1), 0.75f);
}

TEST(ModelInfoTest, WhetherYMayBeTakenFromTheDataset) {
  // The starting record meets all the conditions, and each case below breaks one of them, so a
  // refusal can be put down to that single change.
  ModelInfo i;
  i.modelType = ModelTypeE::PLSModel;
  i.numYColumns = 1;
  i.worksetYCount = 1;
  i.hasVariableLimits = 0;
  EXPECT_TRUE(i.CanWeOptimizeYVariables(nullptr));

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(ModelInfo&);
  };
  const Case cases[] = {
      {"discriminant analysis", [](ModelInfo& x) { x.modelType = ModelTypeE::PLS_DA; }},
      {"a source model", [](ModelInfo& x) { x.sourceModels.push_back(3); }},
      {"hierarchical base", [](ModelInfo& x) { x.hierarchicalBaseType = 1; }},
      {"batch model", [](ModelInfo& x) { x.batchModel = true; }},
      {"variable limits", [](ModelInfo& x) { x.hasVariableLimits = 1; }},
      {"limits not known without a project", [](ModelInfo& x) { x.hasVariableLimits = 2; }},
      {"Y columns differ from the workset", [](ModelInfo& x) { x.numYColumns = 2; }},
  };
  for (const Case& c : cases) {
    // A copy for each case, so that the changes do not add up.
    ModelInfo x = i;
    c.change(x);
    EXPECT_FALSE(x.CanWeOptimizeYVariables(nullptr)) << c.what;
  }
  // The known answer of the record.
  i.hasClassSpecificVariables = 1;
  EXPECT_TRUE(i.HasClassSpecificVariables(nullptr));
  i.hasClassSpecificVariables = 0;
  EXPECT_FALSE(i.HasClassSpecificVariables(nullptr));

  // Component 0 reads element 1, the value before any component. With one predictive component the
  // valid numbers are 0 and 1; 2 and -1 both give -99 instead of reading outside the vector.
  i.yResStdDev = InfoFloats({2.0f, 1.0f});
  i.yAverage = 4.0f;
  i.predictiveComponents = 1;
  EXPECT_EQ(i.GetYAverage(nullptr), 4.0f);
  EXPECT_EQ(i.GetYResStdDev(0, nullptr), 2.0f);
  EXPECT_EQ(i.GetYResStdDev(1, nullptr), 1.0f);
  EXPECT_EQ(i.GetYResStdDev(2, nullptr), -99.0f);
  EXPECT_EQ(i.GetYResStdDev(-1, nullptr), -99.0f);
}

TEST(ModelInfoTest, CopyAssignSwapAndClear) {
  const ModelInfo filled = FilledInfo();
  ModelInfo copy(filled);
  EXPECT_EQ(copy, filled);

  ModelInfo other;
  other.name = "other";
  // Longer than the list assigned below, so leftover elements would show up in the size.
  other.batchLevelCreationInfos.resize(3);
  other = filled;
  EXPECT_EQ(other, filled);
  EXPECT_EQ(other.batchLevelCreationInfos.size(), 1u);

  ModelInfo small;
  small.name = "small";
  // Both sides are checked afterwards: the filled record must arrive whole, and the lists of the
  // other one must be empty, like those that small had.
  small.swap(other);
  EXPECT_EQ(small, filled);
  EXPECT_EQ(other.name, CString("small"));
  EXPECT_EQ(other.batchLevelCreationInfos.size(), 0u);
  EXPECT_EQ(other.batchLevelProjectPaths.Size(), 0);
  // Swapping a record with itself must leave its contents in place.
  small.swap(small);
  EXPECT_EQ(small, filled);

  small.clear();
  EXPECT_EQ(small, ModelInfo());
  EXPECT_TRUE(small.batchLevelCreationInfos.empty());
  EXPECT_EQ(small.batchLevelProjectPaths.Size(), 0);
}

namespace {

// Twelve observations of three X variables and one Y variable.
struct InfoProject {
  // Declared first and so destroyed last: the dataset holds a pointer to the project and has to go
  // before it.
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;
  NCDataMatrix<float> values{12, 4, 0.0f};

  InfoProject() {
    for (int c = 1; c <= 4; ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    // The variable ids count from 1, so this is the last column, V4. As the only response it gives
    // the worksets below three X columns and one Y column.
    project.variables[variables[4]]->SetVariableBlock(VariableInfo::YIncluded);
    for (int r = 1; r <= 12; ++r) {
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
      // No column is constant, so each has a spread to be scaled by. V2 starts 2, 4, 1 and V4
      // starts 5, 8, 4.
      values(r, 1, static_cast<float>(r));
      values(r, 2, static_cast<float>((r * 7) % 5));
      values(r, 3, static_cast<float>(r * r) / 10.0f);
      values(r, 4, 2.0f + static_cast<float>((r * 3) % 7));
    }
    // The dataset number 2 comes back as dataSetNumber in the record built below.
    dataSet.reset(new NCDataSet(&project, "Data", 2, &values, &observations, &variables, "", nullptr, nullptr, false));
  }
};

// Worksets are counted objects: giving back the use takes the place of delete.
struct ReleaseInfoWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
struct ReleaseInfoPipe {
  void operator()(PSPipe* p) const {
    if (p != nullptr) p->DecrementUseCount();
  }
};

}  // namespace

TEST(ModelInfoTest, RecordOfANewModelFromItsWorkset) {
  // Declared before the workset and the pipe, so it is destroyed after them.
  InfoProject p;
  std::unique_ptr<WorksetSpec, ReleaseInfoWorkset> workset(new WorksetSpec(p.dataSet.get(), nullptr));
  workset->MakeDefaultWorkset(true);
  workset->SetModelNumber(3);
  datasettest::UserCommScope scope(new ScriptedUserComm());

  OvPointer<PSData> data;
  std::unique_ptr<PSPipe, ReleaseInfoPipe> pipe(workset->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false));
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(data.Get(), nullptr);

  // The two null texts ask for the defaults: the name is built from the model number, M3, and the
  // description is Untitled.
  const ModelInfo info(workset.get(), pipe.get(), data.Get(), nullptr, nullptr, ModelTypeE::InvalidType, false);
  EXPECT_EQ(info.modelType, ModelTypeE::PLSModel);  // derived from the pipe
  EXPECT_EQ(info.GetModelType(), CString("PLS"));
  EXPECT_EQ(info.name, CString("M3"));
  EXPECT_EQ(info.description, CString("Untitled"));
  EXPECT_EQ(info.modelNumber, 3);
  EXPECT_EQ(info.dataSetNumber, 2);
  EXPECT_EQ(info.numXColumns, 3);
  EXPECT_EQ(info.numYColumns, 1);
  EXPECT_EQ(info.numObservations, 12);
  EXPECT_EQ(info.worksetYCount, 1);
  EXPECT_EQ(info.predictiveComponents, 0);
  EXPECT_TRUE(info.xCentered);
  EXPECT_TRUE(info.yCentered);
  EXPECT_FALSE(info.xHasLags);
  EXPECT_FALSE(info.batchModel);
  EXPECT_EQ(info.hasVariableLimits, 0);
  EXPECT_EQ(info.hasClassSpecificVariables, 0);
  EXPECT_EQ(info.worksetID, static_cast<std::int32_t>(workset->GetWSID()));
  // A lower bound in seconds is all that can be checked of a time taken from the clock.
  EXPECT_GT(info.creationTime, 1700000000);
  // No component has been calculated, so the vector holds the starting total alone.
  ASSERT_EQ(info.ssX.Size(), 1);
  EXPECT_NEAR(info.ssX[1], data->GetXData()->values.GetSS(), 1e-3);
  // Unit-variance scaling: each of the three centred columns holds n - 1.
  EXPECT_NEAR(info.ssX[1], 33.0, 1e-3);
  ASSERT_EQ(info.ssY.Size(), 1);
  EXPECT_NEAR(info.ssY[1], 11.0, 1e-3);

  // Y in the dataset's units: its mean and standard deviation.
  double sum = 0, ss = 0;
  for (int r = 1; r <= 12; ++r) sum += p.values[r][4];
  const double mean = sum / 12;
  for (int r = 1; r <= 12; ++r) ss += (p.values[r][4] - mean) * (p.values[r][4] - mean);
  EXPECT_NEAR(info.yAverage, mean, 1e-4);
  ASSERT_EQ(info.yResStdDev.Size(), 1);
  // Divided by 11, not 12: the sample standard deviation, matching the scaling above.
  EXPECT_NEAR(info.yResStdDev[1], std::sqrt(ss / 11), 1e-4);
  EXPECT_NEAR(info.GetYResStdDev(0, nullptr), std::sqrt(ss / 11), 1e-4);

  // Named, and a PCA of X: no Y statistics.
  OvPointer<PSData> xData;
  // The same workset still holds V4, but a pipe for a PCA of X leaves it out, so the Y count is 0
  // and the Y statistics stay at their defaults.
  std::unique_ptr<PSPipe, ReleaseInfoPipe> xPipe(workset->GetPipe(&xData, 0, ModelTypeE::PCA_X, true, true, false));
  ASSERT_NE(xPipe, nullptr);
  const ModelInfo pca(workset.get(), xPipe.get(), xData.Get(), "Overview", "first look", ModelTypeE::InvalidType,
                      false);
  EXPECT_EQ(pca.modelType, ModelTypeE::PCA_X);
  EXPECT_EQ(pca.name, CString("Overview"));
  EXPECT_EQ(pca.description, CString("first look"));
  EXPECT_EQ(pca.numYColumns, 0);
  EXPECT_EQ(pca.yAverage, -99.0f);
  EXPECT_EQ(pca.yResStdDev.Size(), 0);
  EXPECT_FALSE(pca.yCentered);

  // Without pipe and data the sizes come from the workset; a mother
  // workset's record is named after its group.
  workset->SetModelNumber(-4);
  // The type has to be given here, as there is no pipe to derive it from. What needs the data
  // stays unknown: the variable limits are 2, and the sum of squares has its one element but holds
  // -99.
  const ModelInfo bare(workset.get(), nullptr, nullptr, nullptr, nullptr, ModelTypeE::PLSModel, false);
  EXPECT_EQ(bare.name, CString("CM4"));
  EXPECT_EQ(bare.numXColumns, 3);
  EXPECT_EQ(bare.numYColumns, 1);
  EXPECT_EQ(bare.numObservations, 12);
  EXPECT_EQ(bare.hasVariableLimits, 2);
  EXPECT_EQ(bare.ssX.Size(), 1);
  EXPECT_EQ(bare.ssX[1], -99.0f);

  // The record of a new model reads back as it was written.
  ModelInfo read;
  ASSERT_TRUE(ReadInfo(modelrecordtest::Bytes(info), read));
  EXPECT_EQ(read, info);
}

TEST(ModelInfoTest, LaggedAndExpandedTermsOfTheWorkset) {
  InfoProject p;
  std::unique_ptr<WorksetSpec, ReleaseInfoWorkset> workset(new WorksetSpec(p.dataSet.get(), nullptr));
  workset->MakeDefaultWorkset(true);
  workset->SetModelNumber(1);
  // Two terms for the X block: V1 with a lag of 1, and the cross term of V1 and V2.
  NCIntegralVector<unsigned long, 0> one, two;
  one.push_back(p.variables[1]);
  two.push_back(p.variables[1]);
  two.push_back(p.variables[2]);
  NCIntegralVector<int, -99> lag;
  lag.push_back(1);
  // The new terms are passed on as bare pointers, and this test does not release them.
  workset->AddTerm(new ModelTerm(&one, &lag, p.project.GetVariables()), BlockE::XBlock);
  workset->AddTerm(new ModelTerm(&two, nullptr, p.project.GetVariables()), BlockE::XBlock);
  datasettest::UserCommScope scope(new ScriptedUserComm());
  OvPointer<PSData> data;
  std::unique_ptr<PSPipe, ReleaseInfoPipe> pipe(workset->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false));
  ASSERT_NE(pipe, nullptr);
  const ModelInfo info(workset.get(), pipe.get(), data.Get(), nullptr, nullptr, ModelTypeE::InvalidType, false);
  EXPECT_TRUE(info.xHasLags);
  EXPECT_EQ(info.laggedSimpleTerms, 1);
  EXPECT_EQ(info.expandedSize, 1);
  // Three plain variables, one lagged and one cross term: 3 + 1 + 1 = 5. The lag counts as a
  // lagged simple term and the cross term as the expanded one.
  EXPECT_EQ(info.numXColumns, 5);
  // A quantitative cross term is one column: no term expands to several.
  EXPECT_EQ(info.expandedTerms, 0);
  EXPECT_EQ(info.expandedTermColumns, 0);
}
