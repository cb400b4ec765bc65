// The model options and the prediction options: values, text form, stored
// records of the current and the older layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "model/options/NCModelOptions.h"
#include "model/options/NCPredictionOptions.h"
#include "model/tests/RecordTestSupport.h"
#include "streams/persist/StreamDirectory.h"

namespace {

using OptEntries = std::map<int, std::string>;

// Copies the object bytes of the value, so the result has sizeof(T) characters in the byte order
// of the machine. T must be trivially copyable for memcpy to be valid.
template <class T>
std::string OptRaw(T value) {
  std::string s(sizeof(T), '\0');
  std::memcpy(s.data(), &value, sizeof(T));
  return s;
}
std::string OptByte(int v) { return OptRaw(static_cast<std::uint8_t>(v)); }
// Takes four bytes whatever the value: on a little-endian machine OptInt(7) is 07 00 00 00. The
// width matters as much as the value, because the legacy tests lay such strings end to end with
// nothing between them.
std::string OptInt(std::int32_t v) { return OptRaw(v); }
std::string OptFloat(float v) { return OptRaw(v); }

// The directory is told the number of entries before the first is written, and the map hands them
// over in ascending id order. A std::string goes out with its full length, so zero bytes inside an
// entry are kept.
void WriteOptionsDirectory(std::ostream& out, const OptEntries& entries) {
  OutputStreamDirectory dir(out, static_cast<unsigned short>(entries.size()));
  for (const auto& [id, bytes] : entries) dir.GetOutput(static_cast<unsigned short>(id)) << bytes;
  dir.Close();
}

// The "MO" entries of the default options as the current writer stores them.
OptEntries DefaultModelEntries() {
  // Ids 8 and 10 are absent. Entry 14 holds the coefficient type in two bytes, while the older
  // entry 10 holds it in four.
  return {{0, OptByte(0)},         {1, OptByte(0)},  {2, OptInt(7)},    {3, OptFloat(0.95f)}, {4, OptFloat(0.95f)},
          {5, OptByte(1)},         {6, OptByte(0)},  {7, OptByte(1)},   {9, OptInt(-1)},      {11, OptByte(1)},
          {12, OptFloat(0.05f)},   {13, OptFloat(-99.0f)}, {14, OptRaw(std::int16_t(0))}, {15, OptByte(0)}};
}

// An "MO" record of the given version and entries, with default prediction
// options as its base.
std::string ModelOptionsRecord(const OptEntries& entries, std::uint16_t version = 1) {
  // The order is fixed: tag and version, then the complete record of the base options, then the
  // directory with this class's own entries. CopyCompareAndRoundTrip checks the same order of
  // headers in a real write.
  std::ostringstream out(std::ios::binary);
  modelrecordtest::WriteTag(out, "MO", version);
  out << NCPredictionOptions();
  WriteOptionsDirectory(out, entries);
  return out.str();
}

// A "PO" record with the given entries and version, with default workset
// options as its base.
std::string PredictionOptionsRecord(const OptEntries& entries, std::uint16_t version = 1) {
  std::ostringstream out(std::ios::binary);
  modelrecordtest::WriteTag(out, "PO", version);
  out << NCWSOptions();
  WriteOptionsDirectory(out, entries);
  return out.str();
}

// Entry 0 is the untransformed flag and entry 2 the iteration limit of 200. Id 3 is left out here;
// ValuesAndRecord adds it to show that a reader passes over it.
OptEntries DefaultPredictionEntries() { return {{0, OptByte(1)}, {1, OptByte(0)}, {2, OptInt(200)}, {4, OptByte(0)}}; }

// Reaches the protected start of a write, so that a test can write twice in
// one pass.
class PassModelOptions : public NCModelOptions {
public:
  // The result only tells whether the write succeeded. A call that adds nothing, because the
  // object was already written in this pass, returns true as well.
  bool StartWrite(std::ostream& s) { return UStreamableStartWrite(s); }
  void Reset() { UStreamableReset(); }
};

// Compared as a whole, so the order of the lines and the last newline count. The center of -99
// appears as the arithmetic mean line, and the iteration limit and the reserved setting have no
// line at all.
const char* const kDefaultText =
    "Residual type is Standardized\n"
    "R2 type is Explained Variation\n"
    "Number of cross validation rounds is 7\n"
    "Probability level is 95%\n"
    "Confidence level for parameters is 95%\n"
    "Distance to model is Normalized in units of standard deviation\n"
    "Distance to model is not weighted by the modeling power\n"
    "Cross validation is in use when fitting\n"
    "Reconstruct wavelets is true\n"
    "The eigenvalue similarity level is 0.05\n"
    "The arithmetic mean for each component is used as the center of T when calculating T2Range\n"
    "Coefficients type is Scaled and Centered\n"
    "Predictions are not tranformed\n"
    "Predictions are not scaled\n"
    "Predictions are not trimmed as the workset\n"
    "Hierarchical coefficients are not resolved..\n";

NCModelOptions ChangedModelOptions() {
  NCModelOptions o;
  o.rawResiduals = true;
  o.adjustedR2 = true;
  o.cvRounds = 9;
  o.probabilityLevel = 0.99f;
  o.parameterConfidenceLevel = 0.9f;
  o.eigenvalueSimilarityLevel = 0.1f;
  o.normalizedDModX = false;
  o.dmodXWeightedByModelingPower = true;
  o.cvWhenFitting = false;
  o.reservedSetting = 12;
  o.coefficientType = NCModelOptions::Rotated;
  o.reconstructWavelets = false;
  o.t2RangeCenter = 1.5f;
  o.resolveHierarchicalCoefficients = true;
  o.untransformed = false;
  o.scaled = true;
  o.iterationLimit = 150;
  o.trimmedAsWorkset = true;
  o.rowMissingTolerance = 0.25f;
  return o;
}

}  // namespace

TEST(NCModelOptionsTest, DefaultsAndTheirText) {
  const NCModelOptions o;
  EXPECT_FALSE(o.IsRawResiduals());
  EXPECT_EQ(o.GetCVRounds(), 7);
  EXPECT_EQ(o.GetProbabilityLevel(), 0.95f);
  EXPECT_TRUE(o.IsNormalizedDModX());
  EXPECT_TRUE(o.IsCVWhenFitting());
  EXPECT_EQ(o.reservedSetting, -1);
  EXPECT_EQ(o.GetT2RangeCenter(), -99.0f);
  EXPECT_TRUE(o.IsUntransformed());
  EXPECT_EQ(o.GetIterationLimit(), 200);
  EXPECT_STREQ(o.ToString().GetString(), kDefaultText);
}

TEST(NCModelOptionsTest, TextFollowsEveryOption) {
  const NCModelOptions o = ChangedModelOptions();
  EXPECT_STREQ(o.ToString().GetString(),
               "Residual type is Raw\n"
               "R2 type is Adjusted - Variance\n"
               "Number of cross validation rounds is 9\n"
               "Probability level is 99%\n"
               "Confidence level for parameters is 90%\n"
               "Distance to model is Absolute\n"
               "Distance to model is weighted by the modeling power\n"
               "Cross validation is not in use when fitting\n"
               "Reconstruct wavelets is false\n"
               "The eigenvalue similarity level is 0.1\n"
               "The center value of T used when calculating T2Range is 1.5\n"
               "Coefficients type is Rotated\n"
               "Predictions are tranformed\n"
               "Predictions are scaled\n"
               "Predictions are trimmed as the workset\n"
               "Hierarchical coefficients are resolved..\n");

  // Each case changes one option and looks for one text that must be there and one that must not.
  // The second check catches an old line that is still printed beside the new one.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(NCModelOptions&);
    const char* present;  // a line the text holds
    const char* absent;   // a text it does not hold
  };
  const Case cases[] = {
      {"coefficient type 4 adds no coefficient line", [](NCModelOptions& x) { x.coefficientType = 4; }, "",
       "Coefficients type"},
      {"coefficient type MLR", [](NCModelOptions& x) { x.coefficientType = 1; }, "Coefficients type is MLR\n",
       "Scaled and Centered"},
      {"coefficient type unscaled", [](NCModelOptions& x) { x.coefficientType = 2; },
       "Coefficients type is Unscaled\n", "Scaled and Centered"},
      {"confidence level 0 hides the intervals", [](NCModelOptions& x) { x.parameterConfidenceLevel = 0; },
       "Hide the confidence level for parameters\n", "Confidence level for parameters is"},
      {"a centre of 0 is a value", [](NCModelOptions& x) { x.t2RangeCenter = 0; },
       "The center value of T used when calculating T2Range is 0\n", "arithmetic mean"},
  };
  for (const Case& c : cases) {
    // A fresh object for each case keeps the change of one case out of the next.
    NCModelOptions x;
    c.change(x);
    const std::string text = x.ToString().GetString();
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what;
  }
}

TEST(NCModelOptionsTest, CopyCompareAndRoundTrip) {
  const NCModelOptions changed = ChangedModelOptions();
  NCModelOptions copy(changed);
  EXPECT_EQ(copy, changed);
  EXPECT_NE(copy, NCModelOptions());
  copy.t2RangeCenter = 1.25f;
  EXPECT_NE(copy, changed);
  copy = changed;
  EXPECT_EQ(copy, changed);
  // The base parts take part in the comparison.
  copy.iterationLimit = 151;
  EXPECT_NE(copy, changed);
  copy = changed;
  copy.columnMissingTolerance = 0.3f;
  EXPECT_NE(copy, changed);

  // The defaults alone would not prove a round trip, since the object read into starts with the
  // same values. The changed options do, because each value has to come out of the bytes.
  for (const NCModelOptions& original : {NCModelOptions(), changed}) {
    const std::string bytes = modelrecordtest::Bytes(original);
    ASSERT_FALSE(bytes.empty());
    // "MO", then the prediction options' record, then the workset options'.
    ASSERT_GE(bytes.size(), 20u);
    // Six bytes: the tag length 2 as a little-endian 16-bit number, the tag, and version 1 in the
    // same form. The explicit length is needed because a std::string built from the literal alone
    // would end at the first zero byte.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00MO\x01\x00", 6));
    EXPECT_EQ(bytes.substr(6, 6), std::string("\x02\x00PO\x01\x00", 6));
    // This header starts at 6 + 6 = 12 and is seven bytes long, as its tag has three letters. It
    // ends at byte 19, within the 20 that the size check above asks for.
    EXPECT_EQ(bytes.substr(12, 7), std::string("\x03\x00WSO\x01\x00", 7));
    NCModelOptions read;
    ASSERT_TRUE(modelrecordtest::Read(bytes, read));
    EXPECT_EQ(read, original);
    EXPECT_EQ(NCModelOptions::GetUStreamVersionNumber(), 1);
  }
  // A hand-made record with the entries of the current writer reads as the
  // defaults.
  NCModelOptions read = changed;
  // The target starts with the changed values, so equality with the defaults shows that the read
  // replaced them, those of the base parts included.
  ASSERT_TRUE(modelrecordtest::Read(ModelOptionsRecord(DefaultModelEntries()), read));
  EXPECT_EQ(read, NCModelOptions());
}

TEST(NCModelOptionsTest, OlderAndDamagedRecords) {
  // Without entries 13, 14 and 15 but with the old coefficient entry 10.
  OptEntries old = DefaultModelEntries();
  old.erase(13);
  old.erase(14);
  old.erase(15);
  // With entry 14 gone, the coefficient type has to come from here: the four-byte 2 must end up as
  // coefficientType 2.
  old[10] = OptInt(2);
  NCModelOptions read = ChangedModelOptions();
  read.rawResiduals = false;
  ASSERT_TRUE(modelrecordtest::Read(ModelOptionsRecord(old), read));
  // The target held 1.5 and true before the read. Entries that an older record lacks set their
  // options back to the defaults instead of leaving the former values.
  EXPECT_EQ(read.t2RangeCenter, -99.0f);
  EXPECT_EQ(read.coefficientType, 2);
  EXPECT_FALSE(read.resolveHierarchicalCoefficients);

  struct Case {
    const char* what;
    OptEntries entries;
    std::uint16_t version;
    std::size_t cut;  // bytes cut off the end
  };
  OptEntries noCoefficients = old;
  // Either entry 14 or entry 10 is enough to give the coefficient type. Here both are gone, so the
  // read has to fail.
  noCoefficients.erase(10);
  OptEntries noRounds = DefaultModelEntries();
  noRounds.erase(2);
  const Case failures[] = {
      {"neither entry 14 nor entry 10", noCoefficients, 1, 0},
      {"a required entry missing", noRounds, 1, 0},
      {"the record cut short", DefaultModelEntries(), 1, 3},
      {"version 2", DefaultModelEntries(), 2, 0},
  };
  // These values differ from those in the records: raw residuals are true here and 0 in entry 0. A
  // failing read that had already stored part of its values would be noticed.
  const NCModelOptions before = ChangedModelOptions();
  for (const Case& c : failures) {
    NCModelOptions target = before;
    // Starts as true so that a read that throws, and so never assigns it, also fails the check for
    // false below.
    bool ok = true;
    std::string bytes = ModelOptionsRecord(c.entries, c.version);
    bytes.resize(bytes.size() - c.cut);
    EXPECT_NO_THROW(ok = modelrecordtest::Read(bytes, target)) << c.what;
    EXPECT_FALSE(ok) << c.what;
    // The options of this class stay as they were.
    EXPECT_EQ(target.rawResiduals, before.rawResiduals) << c.what;
    EXPECT_EQ(target.coefficientType, before.coefficientType) << c.what;
  }

  // Another tag fails the read.
  NCModelOptions target;
  EXPECT_FALSE(modelrecordtest::Read(PredictionOptionsRecord(DefaultPredictionEntries()), target));
}

TEST(NCModelOptionsTest, WrittenOncePerPass) {
  PassModelOptions options;
  std::ostringstream out(std::ios::binary);
  ASSERT_TRUE(options.StartWrite(out));
  const std::size_t once = out.str().size();
  EXPECT_EQ(once, modelrecordtest::Bytes(NCModelOptions()).size());
  // The second write in the same pass reports success but leaves the stream at its old size.
  ASSERT_TRUE(options.StartWrite(out));
  EXPECT_EQ(out.str().size(), once);
  // The pass flag is no option.
  EXPECT_EQ(static_cast<const NCModelOptions&>(options), NCModelOptions());
  // Ends the pass. The next write puts out a full record again, which makes the total exactly
  // twice the first size.
  options.Reset();
  ASSERT_TRUE(options.StartWrite(out));
  EXPECT_EQ(out.str().size(), 2 * once);
}

TEST(NCModelOptionsTest, LegacyLayout) {
  // The old layout has no tag, version or directory, only values in a fixed order. The prediction
  // part takes 1 + 1 + 4 + 4 + 1 = 11 bytes and the model part 36, followed by four bytes that
  // belong to someone else.
  std::ostringstream out(std::ios::binary);
  // Prediction options: untransformed, scaled, iterations, a skipped value,
  // trimmed.
  out << OptByte(0) << OptByte(1) << OptInt(300) << OptInt(77) << OptByte(1);
  // Model options.
  out << OptByte(1) << OptByte(1) << OptInt(5) << OptFloat(0.9f) << OptFloat(0.0f) << OptByte(0) << OptByte(1) << OptByte(0) << OptInt(99)
      << OptInt(42) << OptInt(2) << OptByte(0) << OptByte(7) << OptFloat(0.2f) << OptByte(7) << "tail";
  std::istringstream in(out.str(), std::ios::binary);
  NCModelOptions o;
  // The old layout carries neither of these two options. They start away from their defaults so
  // that the checks below can see OldRead put them back to -99 and false.
  o.t2RangeCenter = 3;
  o.resolveHierarchicalCoefficients = true;
  o.OldRead(in);
  ASSERT_TRUE(in.good());
  EXPECT_FALSE(o.untransformed);
  EXPECT_TRUE(o.scaled);
  EXPECT_EQ(o.iterationLimit, 300);
  EXPECT_TRUE(o.trimmedAsWorkset);
  EXPECT_TRUE(o.rawResiduals);
  EXPECT_TRUE(o.adjustedR2);
  EXPECT_EQ(o.cvRounds, 5);
  EXPECT_EQ(o.probabilityLevel, 0.9f);
  EXPECT_EQ(o.parameterConfidenceLevel, 0.0f);
  EXPECT_FALSE(o.normalizedDModX);
  EXPECT_TRUE(o.dmodXWeightedByModelingPower);
  EXPECT_FALSE(o.cvWhenFitting);
  // The 42 is kept, while the 99 just before it in the stream is read and dropped. Mixing up the
  // two would show here.
  EXPECT_EQ(o.reservedSetting, 42);
  EXPECT_EQ(o.coefficientType, 2);
  EXPECT_FALSE(o.reconstructWavelets);
  EXPECT_EQ(o.eigenvalueSimilarityLevel, 0.2f);
  EXPECT_EQ(o.t2RangeCenter, -99.0f);
  EXPECT_FALSE(o.resolveHierarchicalCoefficients);
  // Reading exactly these four bytes next proves that OldRead took its 47 bytes and no more. In a
  // longer stream, one byte too many or too few would shift all that follows.
  std::string rest(4, '\0');
  in.read(rest.data(), 4);
  EXPECT_EQ(rest, "tail");

  // A record cut short changes nothing of the model part.
  std::istringstream cut(out.str().substr(0, 20), std::ios::binary);
  // Twenty bytes hold the 11 of the prediction part, both residual and R2 flags, the rounds and
  // three of the four bytes of the probability level. The flag 1 and the 5 rounds were thus
  // available, yet false and 7 remain: model values are taken over only once all are read.
  NCModelOptions untouched;
  untouched.OldRead(cut);
  EXPECT_FALSE(cut.good());
  EXPECT_FALSE(untouched.rawResiduals);
  EXPECT_EQ(untouched.cvRounds, 7);
}

TEST(NCPredictionOptionsTest, ValuesAndRecord) {
  const NCPredictionOptions defaults;
  EXPECT_TRUE(defaults.untransformed);
  EXPECT_FALSE(defaults.scaled);
  EXPECT_EQ(defaults.iterationLimit, 200);
  EXPECT_FALSE(defaults.trimmedAsWorkset);
  NCPredictionOptions copy(defaults);
  EXPECT_EQ(copy, defaults);
  copy.iterationLimit = 199;
  EXPECT_NE(copy, defaults);

  NCPredictionOptions changed;
  changed.untransformed = false;
  changed.scaled = true;
  changed.iterationLimit = 17;
  changed.trimmedAsWorkset = true;
  // This option comes from the workset options, so the round trip also covers the base record
  // inside this one.
  changed.defaultYScale = NCWSOptions::Par;
  NCPredictionOptions read;
  ASSERT_TRUE(modelrecordtest::Read(modelrecordtest::Bytes(changed), read));
  EXPECT_EQ(read, changed);

  // An extra entry 3 is ignored; a missing entry 4 or another version fails.
  OptEntries extra = DefaultPredictionEntries();
  extra[3] = OptInt(5);
  read = changed;
  ASSERT_TRUE(modelrecordtest::Read(PredictionOptionsRecord(extra), read));
  EXPECT_EQ(read, NCPredictionOptions());

  OptEntries noTrim = DefaultPredictionEntries();
  noTrim.erase(4);
  read = changed;
  EXPECT_FALSE(modelrecordtest::Read(PredictionOptionsRecord(noTrim), read));
  // The refused record carries 200, so 17 shows that the iteration limit was not taken over before
  // the failure.
  EXPECT_EQ(read.iterationLimit, 17);
  EXPECT_FALSE(modelrecordtest::Read(PredictionOptionsRecord(DefaultPredictionEntries(), 2), read));
  EXPECT_EQ(read.iterationLimit, 17);
  // The model options' record is not a prediction options' record.
  EXPECT_FALSE(modelrecordtest::Read(modelrecordtest::Bytes(NCModelOptions()), read));
}

TEST(NCPredictionOptionsTest, LegacyLayout) {
  std::ostringstream out(std::ios::binary);
  out << OptByte(0) << OptByte(1) << OptInt(321) << OptInt(-5) << OptByte(1);
  std::istringstream in(out.str(), std::ios::binary);
  NCPredictionOptions o;
  o.OldRead(in);
  ASSERT_TRUE(in.good());
  EXPECT_FALSE(o.untransformed);
  EXPECT_TRUE(o.scaled);
  EXPECT_EQ(o.iterationLimit, 321);
  EXPECT_TRUE(o.trimmedAsWorkset);
  // The -5 was skipped and all 11 bytes are used up. The check of good() has to come before this,
  // since peeking at the end sets the end-of-file bit.
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}
