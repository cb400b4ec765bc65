#pragma once
// The options that decide in which form predictions of new observations are
// reported, and how many iterations the projection kernels may use. Every
// model carries one set inside its model options; every prediction object
// keeps its own copy. Stored as record "PO" version 1, the same tag as the
// project options of the project library: the two never share a place in
// a stream.
#include <cstdint>
#include <iosfwd>

#include "workset/spec/NCWSOptions.h"

class NCPredictionOptions : public NCWSOptions {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCPredictionOptions();
  NCPredictionOptions(const NCPredictionOptions& other);
  NCPredictionOptions& operator=(const NCPredictionOptions& other);
  ~NCPredictionOptions() override;

  bool operator==(const NCPredictionOptions& other) const;
  bool operator!=(const NCPredictionOptions& other) const { return !(*this == other); }

  // Predictions in the units of the raw data, the workset's transformations
  // undone.
  bool untransformed = true;
  // Predictions scaled as in the workset.
  bool scaled = false;
  // Handed to the fitting and prediction kernels.
  std::int32_t iterationLimit = 200;
  // Prediction data trimmed like the workset.
  bool trimmedAsWorkset = false;

  bool IsUntransformed() const { return untransformed; }
  bool IsScaled() const { return scaled; }
  int GetIterationLimit() const { return iterationLimit; }
  bool IsTrimmedAsWorkset() const { return trimmedAsWorkset; }

  // The flat layout of records written before stream directories: the
  // stream's state tells the caller whether it was read.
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
  bool streamStarted = false;
};
