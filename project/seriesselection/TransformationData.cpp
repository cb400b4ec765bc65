/*
 * Compares, stores and reads back the settings of a transformation. The name tables serve both
 * directions, so a text written by WriteSection is recognised by ReadSection, and the key texts
 * must stay the same in both. Writing puts down nearly everything whatever the type, while reading
 * asks for most keys just when there is a transformation. Reading assigns the members as it goes
 * along, and the wavelet options have a writer and a reader of their own that the two section
 * methods call.
 */
#include "project/seriesselection/TransformationData.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

struct NamedValue {
  int value;
  const char* name;
};

// Each table ends with the value an unknown name reads as.
constexpr NamedValue kTransformationTypes[] = {
    {TransformationData::NoTransformation, "No Transformation"},
    {TransformationData::AutoCorrelation, "Auto Correlation"},
    {TransformationData::CrossCorrelation, "Cross Correlation"},
    {TransformationData::PowerSpectrum, "Power Spectrum"},
    {TransformationData::WaveletCoefficients, "Wavelet Coefficients"},
    {TransformationData::WaveletStructure, "Wavelet Structure"},
    {TransformationData::SubtractVector, "Subtract Vector"},
    {TransformationData::SubtractAndDivideVector, "Subtract And Divide Vector"},
    {TransformationData::EWMA, "EWMA"},
    {TransformationData::Histogram, "Histogram"},
    {TransformationData::NoTransformation, nullptr},
};
// The fallback in the last row need not be the value a new object starts with: an unknown detrend
// text reads as DetrendNone, while the member starts as DetrendMean. The same holds for the next
// two tables, with ScalingPeaks against ScalingUnbiased and WindowWelch against WindowHann.
constexpr NamedValue kDetrendModes[] = {
    {FFT::DetrendNone, "None"}, {FFT::DetrendMean, "Mean"}, {FFT::DetrendLinear, "Linear"}, {FFT::DetrendNone, nullptr}};
constexpr NamedValue kScalingModes[] = {
    {FFT::ScalingUnbiased, "Unbiased"}, {FFT::ScalingPeaks, "Peaks"}, {FFT::ScalingPeaks, nullptr}};
constexpr NamedValue kDataWindows[] = {
    {FFT::WindowBartlett, "Bartlett"}, {FFT::WindowHann, "Hanning"}, {FFT::WindowWelch, "Welch"}, {FFT::WindowWelch, nullptr}};

// Stops at the row with the null name, so the fallback value is found only through its named row.
const char* NameOf(const NamedValue* table, int value) {
  for (; table->name != nullptr; ++table)
    if (table->value == value) return table->name;
  return nullptr;
}

// The break leaves table on the matching row and a full run leaves it on the last one, so one
// return serves both. "EWMA" gives 8; "ewma" differs in case, runs to the end and gives
// NoTransformation. A null name also runs to the end.
int ValueOf(const NamedValue* table, const char* name) {
  for (; table->name != nullptr; ++table)
    if (name != nullptr && std::strcmp(table->name, name) == 0) break;
  return table->value;
}

const char* DataSetCalcName(WaveletOptions::DataSetCalc calc) {
  switch (calc) {
    case WaveletOptions::Variablewise:
      return "Variables";
    case WaveletOptions::Observationwise:
      return "Observations";
    case WaveletOptions::NotInitialized:
      return "Uninitialized";
  }
  // Reached by a value outside the enumerators; the empty text reads back as NotInitialized.
  return "";
}

WaveletOptions::DataSetCalc DataSetCalcOf(const CString& name) {
  if (name == CString("Variables")) return WaveletOptions::Variablewise;
  if (name == CString("Observations")) return WaveletOptions::Observationwise;
  // "Uninitialized" has no test of its own: it ends here together with unknown texts.
  return WaveletOptions::NotInitialized;
}

// The flag is changed only when the key could be read. Just 1 counts as true, so a stored 2 reads
// as false; the writers put down 1 or 0.
bool ReadFlag(const ConfigurationSection* section, const char* key, bool& flag) {
  int value = 0;
  if (!section->ReadInt(key, value)) return false;
  flag = value == 1;
  return true;
}

}  // namespace

void TransformationData::SetTransformationType(TransformationType newType) {
  type = newType;
  if (type == CrossCorrelation) detrendMode = FFT::DetrendMean;
}

bool TransformationData::IsTransformItems() const {
  // Tested by exclusion: EWMA and Histogram give true, and so would a type added later unless it
  // is listed here.
  return type != NoTransformation && type != SubtractVector && type != SubtractAndDivideVector;
}

bool TransformationData::operator==(const TransformationData& other) const {
  if (type != other.type) return false;
  // The initialised flag takes part, so a lag count of 0 that was set differs from the 0 of a new
  // object.
  const bool sameLags =
      lagsInitialised == other.lagsInitialised && numLags == other.numLags && maxLags == other.maxLags;
  switch (type) {
    case AutoCorrelation:
      return sameLags;
    case CrossCorrelation:
      return sameLags && detrendMode == other.detrendMode && crossVector == other.crossVector;
    case PowerSpectrum:
      return segmentSize == other.segmentSize && scalingMode == other.scalingMode &&
             windowType == other.windowType && overlap == other.overlap && decibel == other.decibel &&
             samplingFrequency == other.samplingFrequency;
    case WaveletCoefficients:
      return waveletOptions == other.waveletOptions;
    case WaveletStructure: {
      if (!(waveletOptions == other.waveletOptions) || energyInitialised != other.energyInitialised) return false;
      // The sizes are compared first, so that the loop can index both selections with the same i.
      if (energySelection.Size() != other.energySelection.Size()) return false;
      for (int i = 1; i <= energySelection.Size(); ++i)
        if (energySelection[i] != other.energySelection[i]) return false;
      return true;
    }
    case SubtractVector:
      // The subtracted series lives in crossVector, the member a cross-correlation uses too.
      return crossVector == other.crossVector;
    case SubtractAndDivideVector:
      return crossVector == other.crossVector && divideVector == other.divideVector;
    case EWMA:
      return target == other.target && stdDev == other.stdDev && lambda == other.lambda;
    // NoTransformation and Histogram have no settings compared here, so an equal type is enough.
    default:
      return true;
  }
}

const char* TransformationData::GetTransformationType(int value) { return NameOf(kTransformationTypes, value); }

TransformationData::TransformationType TransformationData::GetTransformationType(const char* name) {
  // The table holds only enumerators of this type, so the cast from int gives a named one even for
  // unknown text.
  return static_cast<TransformationType>(ValueOf(kTransformationTypes, name));
}

const char* TransformationData::ToDetrendString(FFT::DetrendMode mode) { return NameOf(kDetrendModes, mode); }

FFT::DetrendMode TransformationData::ToDetrendMode(const char* name) {
  return static_cast<FFT::DetrendMode>(ValueOf(kDetrendModes, name));
}

const char* TransformationData::ToScalingString(FFT::ScalingMode mode) { return NameOf(kScalingModes, mode); }

FFT::ScalingMode TransformationData::ToScalingMode(const char* name) {
  return static_cast<FFT::ScalingMode>(ValueOf(kScalingModes, name));
}

const char* TransformationData::ToDataWindowString(FFT::DataWindowMode mode) { return NameOf(kDataWindows, mode); }

FFT::DataWindowMode TransformationData::ToDataWindowMode(const char* name) {
  return static_cast<FFT::DataWindowMode>(ValueOf(kDataWindows, name));
}

namespace {

// A value without a name is written as an empty text, which reads back as
// the table's fallback.
const char* OrEmpty(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

// The settings are written whether or not the current type uses them, with the divisor as the one
// exception. A null section is ignored.
void TransformationData::WriteSection(ConfigurationSection* section) const {
  if (section == nullptr) return;
  section->WriteKey("TransformationType", OrEmpty(GetTransformationType(type)));
  section->WriteKey("DetrendMode", OrEmpty(ToDetrendString(detrendMode)));
  section->WriteInt("NumLags", numLags);
  section->WriteInt("MaxLags", maxLags);
  section->WriteInt("SegmentSize", segmentSize);
  section->WriteKey("ScalingMode", OrEmpty(ToScalingString(scalingMode)));
  section->WriteKey("WindowType", OrEmpty(ToDataWindowString(windowType)));
  section->WriteInt("Overlap", overlap ? 1 : 0);
  section->WriteInt("Decibel", decibel ? 1 : 0);
  section->WriteInt("SamplingFrequency", samplingFrequency);
  {
    // The inner block ends the life of the sub-section object before the next one is created on
    // the same parent. A sub-section that could not be created is skipped.
    std::unique_ptr<ConfigurationSection> reference(section->CreateSubSection("DataVector"));
    if (reference) crossVector.WriteSection(reference.get());
  }
  {
    std::unique_ptr<ConfigurationSection> wavelet(section->CreateSubSection("WaveletOptions"));
    if (wavelet) WriteWaveletOptionsSection(wavelet.get());
  }
  std::vector<int> energy;
  // The selection counts from 1 and the stored vector from 0; the order is kept and each entry
  // becomes 1 or 0.
  for (int i = 1; i <= energySelection.Size(); ++i) energy.push_back(energySelection[i] ? 1 : 0);
  section->WriteIntVector("WCEnergySelection", energy);
  // Written for this type alone, which is also the one type for which ReadSection asks for the
  // sub-section.
  if (type == SubtractAndDivideVector) {
    std::unique_ptr<ConfigurationSection> divisor(section->CreateSubSection("DivideVector"));
    if (divisor) divideVector.WriteSection(divisor.get());
  }
  section->WriteFloat("Target", target);
  section->WriteFloat("StdDev", stdDev);
  section->WriteFloat("Lambda", lambda);
  section->WriteInt("SampleSize", sampleSize);
}

void TransformationData::WriteWaveletOptionsSection(ConfigurationSection* section) const {
  section->WriteKey("DSCalc", DataSetCalcName(waveletOptions.GetDSCalc()));
  section->WriteKey("Detrend", OrEmpty(Wavelet::DetrendStr(waveletOptions.GetDetrend())));
  section->WriteKey("WaveletFunction", OrEmpty(Wavelet::WaveletFunctionStr(waveletOptions.GetWaveletFunction())));
  section->WriteInt("WaveletOrder", waveletOptions.GetWaveletOrder());
  // The key has "Coefficient" in the singular, unlike the setter's name. The reader uses the same
  // spelling, and changing it in one place would make reading fail.
  section->WriteInt("IsCoefficientByDetails", waveletOptions.GetIsCoefficientsByDetails() ? 1 : 0);
  section->WriteInt("IsBestBasis", waveletOptions.GetIsBestBasis() ? 1 : 0);
  section->WriteInt("TargetVariable", waveletOptions.GetTargetVariable());
  section->WriteInt("FastPlot", waveletOptions.GetIsFastPlot() ? 1 : 0);
}

bool TransformationData::ReadSection(const NCProject* project, const ConfigurationSection* section,
                                     bool useCurrentModel) {
  if (section == nullptr) return false;
  CString text;
  if (!section->ReadKey("TransformationType", text)) return false;
  // Assigned directly and not through SetTransformationType, as the detrend mode comes from its
  // own key just below.
  type = GetTransformationType(text);
  // For NoTransformation the keys in this block are not looked at, so their absence is no failure
  // and the members keep what they had.
  if (type != NoTransformation) {
    if (!section->ReadKey("DetrendMode", text)) return false;
    detrendMode = ToDetrendMode(text);
    // Read into a local first, so a negative count is turned down before it reaches numLags.
    // SetNumLags then also marks the lags as initialised.
    int lags = 0;
    if (!section->ReadInt("NumLags", lags)) return false;
    // Stored text from outside: a count of lags cannot be negative.
    if (lags < 0) return false;
    SetNumLags(lags);
    // The stored MaxLags is not read back: the maximum is 0 after a read until SetMaxLags gives it
    // a value.
    maxLags = 0;
    if (!section->ReadInt("SegmentSize", segmentSize)) return false;
    if (!section->ReadKey("ScalingMode", text)) return false;
    scalingMode = ToScalingMode(text);
    if (!section->ReadKey("WindowType", text)) return false;
    windowType = ToDataWindowMode(text);
    if (!ReadFlag(section, "Overlap", overlap)) return false;
    if (!ReadFlag(section, "Decibel", decibel)) return false;
    if (!section->ReadInt("SamplingFrequency", samplingFrequency)) return false;
    if (type == CrossCorrelation || type == SubtractVector || type == SubtractAndDivideVector) {
      // A reference series names a model or dataset of a project; without
      // one it cannot be checked, so it is not taken.
      if (project == nullptr) return false;
      std::unique_ptr<ConfigurationSection> reference(section->CopyAndChangeSubSection("DataVector"));
      if (!reference || !crossVector.ReadSection(*project, reference.get(), useCurrentModel)) return false;
      if (type == SubtractAndDivideVector) {
        // The divisor keeps the model it was stored with.
        std::unique_ptr<ConfigurationSection> divisor(section->CopyAndChangeSubSection("DivideVector"));
        if (!divisor || !divideVector.ReadSection(*project, divisor.get(), false)) return false;
      }
    }
    // Required for all types but NoTransformation, not just the wavelet ones; WriteSection
    // likewise writes it without looking at the type.
    std::unique_ptr<ConfigurationSection> wavelet(section->CopyAndChangeSubSection("WaveletOptions"));
    if (!wavelet || !ReadWaveletOptionsSection(wavelet.get())) return false;
    std::vector<int> energy;
    // Optional, unlike the keys above: without it the present selection stays and the read goes
    // on.
    if (section->HasKey("WCEnergySelection") && section->ReadIntVector("WCEnergySelection", energy)) {
      BoolVector selection(static_cast<int>(energy.size()), false);
      // Moves from the vector's index 0 to the selection's position 1. A stored 1, 0, 1 selects
      // positions 1 and 3.
      for (std::size_t i = 0; i < energy.size(); ++i) selection(static_cast<int>(i) + 1) = energy[i] == 1;
      energySelection = selection;
    }
  }
  // These four are read for every type, NoTransformation included, and cannot fail the read. A
  // missing one gets the value a new object has, so nothing is left over from earlier settings.
  if (!section->ReadDouble("Target", target)) target = -99.0;
  if (!section->ReadDouble("StdDev", stdDev)) stdDev = -99.0;
  if (!section->ReadDouble("Lambda", lambda)) lambda = -99.0;
  if (!section->ReadInt("SampleSize", sampleSize)) sampleSize = 1;
  return true;
}

// Each option is set as soon as its key is read, so a false return leaves the options before the
// missing key already changed. The section must not be null; the caller has tested it.
bool TransformationData::ReadWaveletOptionsSection(const ConfigurationSection* section) {
  CString text;
  if (!section->ReadKey("DSCalc", text)) return false;
  waveletOptions.SetDSCalc(DataSetCalcOf(text));
  if (!section->ReadKey("Detrend", text)) return false;
  waveletOptions.SetDetrend(Wavelet::Detrend(text, Wavelet::DetrendNone));
  if (!section->ReadKey("WaveletFunction", text)) return false;
  waveletOptions.SetWaveletFunction(Wavelet::WaveletFunction(text, Wavelet::Beylkin));
  int value = 0;
  if (!section->ReadInt("WaveletOrder", value)) return false;
  waveletOptions.SetWaveletOrder(value);
  // One local serves the three flags. It cannot carry a value over from one to the next, because a
  // failed ReadFlag returns at once.
  bool flag = false;
  if (!ReadFlag(section, "IsCoefficientByDetails", flag)) return false;
  waveletOptions.SetIsCoefficientsByDetails(flag);
  if (!ReadFlag(section, "IsBestBasis", flag)) return false;
  waveletOptions.SetIsBestBasis(flag);
  if (!section->ReadInt("TargetVariable", value)) return false;
  waveletOptions.SetTargetVariable(value);
  if (!ReadFlag(section, "FastPlot", flag)) return false;
  waveletOptions.SetIsFastPlot(flag);
  return true;
}
