#pragma once
// The options that govern how a model is fitted and how its statistics are
// presented. The project keeps one project-wide set and hands it to every
// model it creates; each model keeps and stores its own copy. Stored as
// record "MO" version 1 after the prediction options' record "PO".
#include <cstdint>
#include <iosfwd>

#include "model/options/NCPredictionOptions.h"
#include "platform/classlib/CString.h"

class NCModelOptions : public NCPredictionOptions {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum CoefficientType : int { ScaledCentered = 0, MLR = 1, Unscaled = 2, Rotated = 3 };

  NCModelOptions();
  NCModelOptions(const NCModelOptions& other);
  NCModelOptions& operator=(const NCModelOptions& other);
  ~NCModelOptions() override;

  // Floats compare by exact value.
  bool operator==(const NCModelOptions& other) const;
  bool operator!=(const NCModelOptions& other) const { return !(*this == other); }

  // false: residuals are standardized.
  bool rawResiduals = false;
  // false: R2 is the explained variation; true: adjusted for degrees of
  // freedom.
  bool adjustedR2 = false;
  std::int32_t cvRounds = 7;
  // Probability level of limits, as a fraction.
  float probabilityLevel = 0.95f;
  // Confidence level of intervals of parameters; 0 hides the intervals.
  float parameterConfidenceLevel = 0.95f;
  // Below this level two eigenvalues count as similar.
  float eigenvalueSimilarityLevel = 0.05f;
  // DModX in units of standard deviation (true) or absolute.
  bool normalizedDModX = true;
  bool dmodXWeightedByModelingPower = false;
  bool cvWhenFitting = true;
  // Copied, compared and stored; nothing in the models reads it.
  std::int32_t reservedSetting = -1;
  std::int32_t coefficientType = ScaledCentered;
  bool reconstructWavelets = true;
  // Centre of the scores for T2Range; -99 takes each component's mean.
  float t2RangeCenter = -99.0f;
  bool resolveHierarchicalCoefficients = false;

  bool IsRawResiduals() const { return rawResiduals; }
  bool IsAdjustedR2() const { return adjustedR2; }
  int GetCVRounds() const { return cvRounds; }
  float GetProbabilityLevel() const { return probabilityLevel; }
  float GetParameterConfidenceLevel() const { return parameterConfidenceLevel; }
  float GetEigenvalueSimilarityLevel() const { return eigenvalueSimilarityLevel; }
  bool IsNormalizedDModX() const { return normalizedDModX; }
  bool IsDModXWeightedByModelingPower() const { return dmodXWeightedByModelingPower; }
  bool IsCVWhenFitting() const { return cvWhenFitting; }
  int GetCoefficientType() const { return coefficientType; }
  bool IsReconstructWavelets() const { return reconstructWavelets; }
  float GetT2RangeCenter() const { return t2RangeCenter; }
  bool IsResolveHierarchicalCoefficients() const { return resolveHierarchicalCoefficients; }

  // The options as readable lines for reports and logs.
  CString ToString() const;

  // The flat layout of project and model records written before stream
  // directories: the stream's state tells the caller whether it was read.
  std::istream& OldRead(std::istream& s);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  void CopyOptions(const NCModelOptions& other);

  bool streamStarted = false;
};
