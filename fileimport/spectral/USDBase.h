#pragma once
// The point filter of readers of uniformly sampled series (spectra,
// chromatograms): a second base of such a reader that keeps a copy of the
// import's USDConstraints and decides, point by point along the ordinal
// axis, which points are kept, averaging every averageCount kept points.
//
// Every pass over an axis (counting, column labels, the ordinal row, each
// data row) starts with ResetFilter and visits the same ordinals in the same
// order, so every pass keeps the same columns.
#include <vector>

class USDConstraints;
struct OvImportOpenOptions;

class USDBase {
public:
  USDBase() = default;
  USDBase(const USDBase& other);
  USDBase& operator=(const USDBase& other);
  virtual ~USDBase();

  // Copies the settings; the filter state is left as it is.
  void SetConstraints(const USDConstraints& constraints);
  void ResetFilter();
  // One step of an ordinal-only pass; when averaging, x receives the average.
  bool AcceptOrdinal(float& x);
  // One step of a data pass: x decides, y is averaged and replaced.
  bool AcceptPoint(float& x, float& y);
  // Resets the filter and counts the kept points of first + k * step,
  // k = 0 .. n - 1 (computed in double, then rounded to float).
  int CountAcceptedPoints(int n, double first, double step);

  bool IncludesOrdinalValues() const { return includeOrdinalValues; }

protected:
  // Hands the user's choice back to the caller of Open as the bytes of the
  // constraints' record, held in bytes for as long as the caller reads
  // them; false when the record cannot be written.
  static bool StoreConstraintsInOptions(const USDConstraints& constraints, OvImportOpenOptions* options,
                                        std::vector<unsigned char>& bytes);

  bool includeOrdinalValues = true;
  bool useAllPoints = true;
  float* intervalStarts = nullptr;
  float* intervalEnds = nullptr;
  int numIntervals = 0;
  int averageCount = 0;
  float responseGroupSum = 0;
  float ordinalGroupSum = 0;
  int ordinalGroupCount = 0;
  int responseGroupCount = 0;
  int lastInterval = 0;

private:
  bool AcceptValue(float x, float& value, float& groupSum, int& groupCount);
  void CopySettings(const USDBase& other);
};
