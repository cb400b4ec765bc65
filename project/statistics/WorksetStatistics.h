#pragma once
// Per-column summary statistics of a model's workset data as the model sees
// it (the workset run through its pipe): columns 1 .. the number of X terms
// are the X block's, the following ones the Y block's. Results are -99 when
// they cannot be computed and for columns outside the blocks.
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

template <typename T>
class NCDataMatrix;
class NCProject;
class PSData;

class WorksetStatistics {
public:
  WorksetStatistics() = default;
  WorksetStatistics(const NCProject* project, int model, bool noClass);

  void Initialize(const NCProject* project, int model, bool noClass);

  int GetModelNumber() const { return modelNumber; }
  int GetNumObservations() const { return numObservations; }
  int GetNumXColumnTerms() const { return numXTerms; }
  int GetNumColumnTerms() const { return numXTerms + numYTerms; }

  CString GetName(int c) const;
  int GetNumValues(int c) const;
  int GetNumMisVal(int c) const;
  void GetMinMax(int c, float& min, float& max) const;
  float GetMin(int c) const;
  float GetMax(int c) const;
  float GetMean(int c) const;
  float GetMedian(int c) const;
  float GetStdDev(int c) const;
  float GetSkewness(int c) const;
  float GetSkewnessTest(int c) const;
  float GetKurtosis(int c) const;

private:
  // The block holding column c and its column there; null outside both.
  const NCDataMatrix<float>* GetData(int c, int& column) const;

  const NCProject* project = nullptr;
  int modelNumber = 0;
  OvPointer<PSData> data;
  int numObservations = 0;
  int numXTerms = 0;
  int numYTerms = 0;
};
