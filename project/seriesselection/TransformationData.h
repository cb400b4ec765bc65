#pragma once
// The transformation a series selection applies to its series before they
// are shown (correlations over lags, power spectrum, wavelet coefficients or
// energies, subtraction of and division by reference series, EWMA,
// histogram), with all its settings and their stored form.
// The values themselves are computed by the series-table builder.
#include "numeric/containers/BoolVector.h"
#include "numeric/signal/FFT.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "spectral/WaveletOptions.h"

class ConfigurationSection;
class NCProject;

class TransformationData {
public:
  enum TransformationType : int {
    NoTransformation = 0,
    AutoCorrelation = 1,
    CrossCorrelation = 2,
    PowerSpectrum = 3,
    WaveletCoefficients = 4,
    WaveletStructure = 5,
    SubtractVector = 6,
    SubtractAndDivideVector = 7,
    EWMA = 8,
    Histogram = 9
  };

  TransformationData() = default;
  TransformationData(const TransformationData& other) = default;
  TransformationData& operator=(const TransformationData& other) = default;
  ~TransformationData() = default;

  TransformationType GetTransformationType() const { return type; }
  // A cross-correlation always starts from mean detrending.
  void SetTransformationType(TransformationType newType);
  FFT::DetrendMode GetDetrendMode() const { return detrendMode; }
  void SetDetrendMode(FFT::DetrendMode mode) { detrendMode = mode; }
  int GetNumLags() const { return numLags; }
  void SetNumLags(int lags) {
    numLags = lags;
    lagsInitialised = true;
  }
  bool IsNumLagsInitialised() const { return lagsInitialised; }
  int GetMaxLags() const { return maxLags; }
  void SetMaxLags(int lags) { maxLags = lags; }
  int GetSegmentSize() const { return segmentSize; }
  void SetSegmentSize(int size) { segmentSize = size; }
  FFT::ScalingMode GetScalingMode() const { return scalingMode; }
  void SetScalingMode(FFT::ScalingMode mode) { scalingMode = mode; }
  FFT::DataWindowMode GetWindowType() const { return windowType; }
  void SetWindowType(FFT::DataWindowMode window) { windowType = window; }
  bool IsOverlap() const { return overlap; }
  void SetOverlap(bool value) { overlap = value; }
  bool HasAmplitudeInDecibel() const { return decibel; }
  void SetAmplitudeInDecibel(bool value) { decibel = value; }
  int GetSamplingFrequency() const { return samplingFrequency; }
  void SetSamplingFrequency(int frequency) { samplingFrequency = frequency; }
  // One reference series under two names: the other series of a
  // cross-correlation and the series subtracted by types 6 and 7.
  const ProjectVectorData& GetCrossVector() const { return crossVector; }
  ProjectVectorData& GetCrossVector() { return crossVector; }
  const ProjectVectorData& GetSubtractVector() const { return crossVector; }
  ProjectVectorData& GetSubtractVector() { return crossVector; }
  void SetCrossVector(const ProjectVectorData& vector) { crossVector = vector; }
  // The series type 7 divides by.
  const ProjectVectorData& GetDivideVector() const { return divideVector; }
  ProjectVectorData& GetDivideVector() { return divideVector; }
  const WaveletOptions& GetWaveletOptions() const { return waveletOptions; }
  void SetWaveletOptions(const WaveletOptions& options) { waveletOptions = options; }
  const BoolVector& GetWCEnergySelection() const { return energySelection; }
  void SetWCEnergySelection(const BoolVector& selection) {
    energySelection = selection;
    energyInitialised = true;
  }
  bool IsWCEnergyInitialized() const { return energyInitialised; }
  double GetTarget() const { return target; }
  void SetTarget(double value) { target = value; }
  double GetStdDev() const { return stdDev; }
  void SetStdDev(double value) { stdDev = value; }
  double GetLambda() const { return lambda; }
  void SetLambda(double value) { lambda = value; }
  int GetSampleSize() const { return sampleSize; }
  void SetSampleSize(int size) { sampleSize = size; }

  // False for the types that keep the series' own items (none, subtraction).
  bool IsTransformItems() const;
  // Compares only what the chosen type uses.
  bool operator==(const TransformationData& other) const;
  bool operator!=(const TransformationData& other) const { return !(*this == other); }

  // Names of the types and modes. A value without a name gives null; an
  // unknown name (compared exactly) gives the fallback of its table.
  static const char* GetTransformationType(int type);
  static TransformationType GetTransformationType(const char* name);
  static const char* ToDetrendString(FFT::DetrendMode mode);
  static FFT::DetrendMode ToDetrendMode(const char* name);
  static const char* ToScalingString(FFT::ScalingMode mode);
  static FFT::ScalingMode ToScalingMode(const char* name);
  static const char* ToDataWindowString(FFT::DataWindowMode mode);
  static FFT::DataWindowMode ToDataWindowMode(const char* name);

  void WriteSection(ConfigurationSection* section) const;
  // False when a required key is missing or a stored number is out of range,
  // and for the types with reference series when there is no project to
  // read them against; what was read before it is kept. A reference series
  // that does not fit the project throws as ProjectVectorData::ReadSection
  // does. useCurrentModel applies to the cross (subtracted) series only.
  bool ReadSection(const NCProject* project, const ConfigurationSection* section, bool useCurrentModel);

private:
  void WriteWaveletOptionsSection(ConfigurationSection* section) const;
  bool ReadWaveletOptionsSection(const ConfigurationSection* section);

  TransformationType type = NoTransformation;
  FFT::DetrendMode detrendMode = FFT::DetrendMean;
  bool lagsInitialised = false;
  int numLags = 0;
  int maxLags = 0;
  int segmentSize = 16;
  FFT::ScalingMode scalingMode = FFT::ScalingUnbiased;
  FFT::DataWindowMode windowType = FFT::WindowHann;
  bool overlap = false;
  bool decibel = true;
  int samplingFrequency = 1;
  ProjectVectorData crossVector;
  ProjectVectorData divideVector;
  WaveletOptions waveletOptions;
  BoolVector energySelection;
  bool energyInitialised = false;
  double target = -99.0;
  double stdDev = -99.0;
  double lambda = -99.0;
  int sampleSize = 1;
};
