/*
 * Copies, compares, prints and stores the options of a model fit on top of the prediction options
 * of the base class. A current record is the tag, the base record and a directory of numbered
 * entries; OldRead takes a flat run of bytes instead. Both readers collect this class's values in
 * locals and store them at the end. A new field has to go into CopyOptions, operator==,
 * UStreamableWrite and UStreamableRead together, or it is lost on the way without an error.
 */
#include "model/options/NCModelOptions.h"

#include <istream>
#include <ostream>

#include "model/tags/ModelStreamTags.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCModelOptions, ModelStreamTags::ModelOptionsTag.version,
                           ModelStreamTags::ModelOptionsTag.magic)

NCModelOptions::NCModelOptions() = default;

// streamStarted is not copied, so a copy made while the source is being streamed can still be
// streamed itself.
NCModelOptions::NCModelOptions(const NCModelOptions& other) : UStreamBase(), NCPredictionOptions() { *this = other; }

NCModelOptions& NCModelOptions::operator=(const NCModelOptions& other) {
  NCPredictionOptions::operator=(other);
  CopyOptions(other);
  return *this;
}

NCModelOptions::~NCModelOptions() = default;

// Leaves the base class's fields alone, which UStreamableRead depends on.
void NCModelOptions::CopyOptions(const NCModelOptions& other) {
  rawResiduals = other.rawResiduals;
  adjustedR2 = other.adjustedR2;
  cvRounds = other.cvRounds;
  probabilityLevel = other.probabilityLevel;
  parameterConfidenceLevel = other.parameterConfidenceLevel;
  eigenvalueSimilarityLevel = other.eigenvalueSimilarityLevel;
  normalizedDModX = other.normalizedDModX;
  dmodXWeightedByModelingPower = other.dmodXWeightedByModelingPower;
  cvWhenFitting = other.cvWhenFitting;
  reservedSetting = other.reservedSetting;
  coefficientType = other.coefficientType;
  reconstructWavelets = other.reconstructWavelets;
  t2RangeCenter = other.t2RangeCenter;
  resolveHierarchicalCoefficients = other.resolveHierarchicalCoefficients;
}

// reservedSetting counts as well, and a NaN in a float field makes a set unequal even to its own
// copy.
bool NCModelOptions::operator==(const NCModelOptions& other) const {
  return NCPredictionOptions::operator==(other) && rawResiduals == other.rawResiduals &&
         adjustedR2 == other.adjustedR2 && cvRounds == other.cvRounds &&
         probabilityLevel == other.probabilityLevel &&
         parameterConfidenceLevel == other.parameterConfidenceLevel &&
         eigenvalueSimilarityLevel == other.eigenvalueSimilarityLevel &&
         normalizedDModX == other.normalizedDModX &&
         dmodXWeightedByModelingPower == other.dmodXWeightedByModelingPower &&
         cvWhenFitting == other.cvWhenFitting && reservedSetting == other.reservedSetting &&
         coefficientType == other.coefficientType && reconstructWavelets == other.reconstructWavelets &&
         t2RangeCenter == other.t2RangeCenter &&
         resolveHierarchicalCoefficients == other.resolveHierarchicalCoefficients;
}

// iterationLimit and reservedSetting do not appear in the text, so equal texts do not prove equal
// options.
CString NCModelOptions::ToString() const {
  // Every value goes in as an argument: no stored text becomes a format.
  CString text;
  text += OvString::Format("Residual type is %s\n", rawResiduals ? "Raw" : "Standardized");
  text += OvString::Format("R2 type is %s\n", adjustedR2 ? "Adjusted - Variance" : "Explained Variation");
  text += OvString::Format("Number of cross validation rounds is %d\n", static_cast<int>(cvRounds));
  // The level is stored as a fraction: 0.95 prints as 95%.
  text += OvString::Format("Probability level is %g%%\n", static_cast<double>(probabilityLevel * 100.0f));
  if (parameterConfidenceLevel != 0.0f)
    text += OvString::Format("Confidence level for parameters is %g%%\n",
                             static_cast<double>(parameterConfidenceLevel * 100.0f));
  else
    text += "Hide the confidence level for parameters\n";
  text += OvString::Format("Distance to model is %s\n",
                           normalizedDModX ? "Normalized in units of standard deviation" : "Absolute");
  text += OvString::Format("Distance to model is%sweighted by the modeling power\n",
                           dmodXWeightedByModelingPower ? " " : " not ");
  text += OvString::Format("Cross validation is%sin use when fitting\n", cvWhenFitting ? " " : " not ");
  text += OvString::Format("Reconstruct wavelets is %s\n", reconstructWavelets ? "true" : "false");
  text += OvString::Format("The eigenvalue similarity level is %g\n", static_cast<double>(eigenvalueSimilarityLevel));
  // -99 has an exact float representation, so the plain comparison finds the marker.
  if (t2RangeCenter != -99.0f)
    text += OvString::Format("The center value of T used when calculating T2Range is %g\n",
                             static_cast<double>(t2RangeCenter));
  else
    text += "The arithmetic mean for each component is used as the center of T when calculating T2Range\n";
  // The readers do not check the range of this value; one outside the enum adds no line.
  switch (coefficientType) {
    case ScaledCentered: text += "Coefficients type is Scaled and Centered\n"; break;
    case MLR: text += "Coefficients type is MLR\n"; break;
    case Unscaled: text += "Coefficients type is Unscaled\n"; break;
    case Rotated: text += "Coefficients type is Rotated\n"; break;
    default: break;
  }
  text += OvString::Format("Predictions are%stranformed\n", untransformed ? " not " : " ");
  text += OvString::Format("Predictions are%sscaled\n", scaled ? " " : " not ");
  text += OvString::Format("Predictions are%strimmed as the workset\n", trimmedAsWorkset ? " " : " not ");
  text += OvString::Format("Hierarchical coefficients are %s.\n",
                           resolveHierarchicalCoefficients ? "resolved." : "not resolved.");
  return text;
}

// The order and widths of these reads are the format. By the counts requested they take 36 bytes
// after the base class's part, and values that are not used are still read so that the next ones
// start at the right byte.
std::istream& NCModelOptions::OldRead(std::istream& s) {
  NCPredictionOptions::OldRead(s);
  if (!s.good()) return s;
  std::uint8_t flags[2] = {0, 0};
  std::int32_t rounds = 7;
  float levels[2] = {0.95f, 0.95f};
  std::uint8_t dmodFlags[3] = {1, 0, 1};
  std::int32_t skipped = 0, reserved = -1, coefficients = 0;
  std::uint8_t reconstruct = 1, skippedByte = 0;
  float similarity = 0.05f;
  ReadBytes(flags, 2, s);
  ReadFourBytes(&rounds, 1, s);
  ReadFourBytes(levels, 2, s);
  ReadBytes(dmodFlags, 3, s);
  ReadFourBytes(&skipped, 1, s);
  ReadFourBytes(&reserved, 1, s);
  ReadFourBytes(&coefficients, 1, s);
  ReadBytes(&reconstruct, 1, s);
  ReadBytes(&skippedByte, 1, s);
  ReadFourBytes(&similarity, 1, s);
  ReadBytes(&skippedByte, 1, s);
  // A short record leaves this class's fields untouched; the base class has already stored its own
  // by then.
  if (!s.good()) return s;
  rawResiduals = flags[0] != 0;
  adjustedR2 = flags[1] != 0;
  cvRounds = rounds;
  probabilityLevel = levels[0];
  parameterConfidenceLevel = levels[1];
  normalizedDModX = dmodFlags[0] != 0;
  dmodXWeightedByModelingPower = dmodFlags[1] != 0;
  cvWhenFitting = dmodFlags[2] != 0;
  reservedSetting = reserved;
  coefficientType = coefficients;
  reconstructWavelets = reconstruct != 0;
  eigenvalueSimilarityLevel = similarity;
  // The flat layout holds no value for these two, so they get their defaults instead of keeping
  // what the object held before.
  t2RangeCenter = -99.0f;
  resolveHierarchicalCoefficients = false;
  return s;
}

// Writes the tag, the base record and the class's own entries in that order, stopping at the first
// failure. The flag is set first, so a further call in the same pass writes nothing and reports
// success.
bool NCModelOptions::UStreamableStartWrite(std::ostream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

// Only the tag is checked here; UStreamableRead fetches the base record, which follows the tag in
// the stream.
bool NCModelOptions::UStreamableStartRead(std::istream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

// Until the flag of each layer is cleared, a new pass would return true without reading or writing
// anything.
void NCModelOptions::UStreamableReset() {
  streamStarted = false;
  NCPredictionOptions::UStreamableReset();
}

bool NCModelOptions::UStreamableWriteBases(std::ostream& s) { return NCPredictionOptions::UStreamableStartWrite(s); }

bool NCModelOptions::UStreamableReadBases(std::istream& s) { return NCPredictionOptions::UStreamableStartRead(s); }

// The ids are the format and must match UStreamableRead. 8 and 10 are not written; the reader
// still takes the coefficient type from 10 when 14 is absent.
bool NCModelOptions::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 15);
  WorksetStream::WriteByte(rawResiduals, dir.GetOutput(0));
  WorksetStream::WriteByte(adjustedR2, dir.GetOutput(1));
  WorksetStream::WriteInt(cvRounds, dir.GetOutput(2));
  WorksetStream::WriteFloat(probabilityLevel, dir.GetOutput(3));
  WorksetStream::WriteFloat(parameterConfidenceLevel, dir.GetOutput(4));
  WorksetStream::WriteByte(normalizedDModX, dir.GetOutput(5));
  WorksetStream::WriteByte(dmodXWeightedByModelingPower, dir.GetOutput(6));
  WorksetStream::WriteByte(cvWhenFitting, dir.GetOutput(7));
  WorksetStream::WriteInt(reservedSetting, dir.GetOutput(9));
  WorksetStream::WriteByte(reconstructWavelets, dir.GetOutput(11));
  WorksetStream::WriteFloat(eigenvalueSimilarityLevel, dir.GetOutput(12));
  WorksetStream::WriteFloat(t2RangeCenter, dir.GetOutput(13));
  WorksetStream::WriteShort(coefficientType, dir.GetOutput(14));
  WorksetStream::WriteByte(resolveHierarchicalCoefficients, dir.GetOutput(15));
  dir.Close();
  // Tested after Close, so a stream failure while closing the directory is reported too.
  return s.good();
}

bool NCModelOptions::UStreamableRead(std::istream& s) {
  // The base record comes first in the stream and stores its values in this object, not in the
  // local set below.
  if (!UStreamableReadBases(s)) return false;
  // The options change only when the whole record reads.
  NCModelOptions read;
  try {
    InputStreamDirectory dir(s);
    if (GetUStreamVersionNumber() != 1) {
      dir.Close();
      return false;
    }
    if (!s.good()) return false;
    // Flags pass through a byte because the fields are bool; a value other than 0 counts as true.
    std::uint8_t byte = 0;
    WorksetStream::ReadByteEntry(byte, dir, 0, true);
    read.rawResiduals = byte != 0;
    WorksetStream::ReadByteEntry(byte, dir, 1, true);
    read.adjustedR2 = byte != 0;
    ReadFromStreamDir(read.cvRounds, dir, 2, true);
    ReadFromStreamDir(read.probabilityLevel, dir, 3, true);
    ReadFromStreamDir(read.parameterConfidenceLevel, dir, 4, true);
    WorksetStream::ReadByteEntry(byte, dir, 5, true);
    read.normalizedDModX = byte != 0;
    WorksetStream::ReadByteEntry(byte, dir, 6, true);
    read.dmodXWeightedByModelingPower = byte != 0;
    WorksetStream::ReadByteEntry(byte, dir, 7, true);
    read.cvWhenFitting = byte != 0;
    ReadFromStreamDir(read.reservedSetting, dir, 9, true);
    WorksetStream::ReadByteEntry(byte, dir, 11, true);
    read.reconstructWavelets = byte != 0;
    ReadFromStreamDir(read.eigenvalueSimilarityLevel, dir, 12, true);
    // An entry read with false as last argument may be absent, and the code then supplies the
    // value itself.
    if (!ReadFromStreamDir(read.t2RangeCenter, dir, 13, false)) read.t2RangeCenter = -99.0f;
    int coefficients = 0;
    if (WorksetStream::ReadShortEntry(coefficients, dir, 14, false))
      read.coefficientType = coefficients;
    else
      ReadFromStreamDir(read.coefficientType, dir, 10, true);
    // byte still holds entry 11; clearing it makes an absent entry 15 mean false.
    byte = 0;
    if (!WorksetStream::ReadByteEntry(byte, dir, 15, false)) byte = 0;
    read.resolveHierarchicalCoefficients = byte != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  if (!s.good()) return false;
  // Assigning the whole of read would overwrite the prediction options just loaded with the
  // defaults in its base part, so only this class's fields are copied.
  CopyOptions(read);
  return true;
}
