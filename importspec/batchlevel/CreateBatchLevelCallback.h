#pragma once
// Lets the caller of a batch-level build switch the values of a column kind
// off for a model: the columns and their descriptors are still made, but
// every cell stays missing. Each question gets the model number of the
// model whose columns are being built; the default answer fills everything.
class CreateBatchLevelCallback {
public:
  virtual ~CreateBatchLevelCallback() = default;
  virtual bool FillDuration(int) { return true; }
  virtual bool FillEndPoint(int) { return true; }
  virtual bool FillScores(int) { return true; }
  virtual bool FillVariables(int) { return true; }
  // Asked once per excluded variable.
  virtual bool FillExcludedVariable(int) { return true; }
  virtual bool FillSummary(int) { return true; }
};
