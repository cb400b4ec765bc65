#pragma once
// The observation-level model of a batch project: a PLS model of the
// process variables against the batch Y variable (the maturity of every
// observation within its batch). Beside the PLS model it judges components
// by the explained X variation alone, counts batches rather than
// observations in its T2 limit, and brings per-observation results (scores,
// DModX, fitted maturity) of every batch onto one common maturity grid with
// their average and spread over the batches: the trajectories of the batch
// control charts. Stored as the record "BATCHMODEL" around the "PLS" one.
#include <map>
#include <memory>

#include "dataset/batch/BatchAlignment.h"
#include "model/pls/NCPLSModel.h"
#include "utilities/OvPointer.h"

class BatchYVarTreatment;

class NCBatchModel : public NCPLSModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCBatchModel(int modelNumber, ModelProject* project, const NCModelOptions* options);
  ~NCBatchModel() override;
  NCBatchModel(const NCBatchModel&) = delete;
  NCBatchModel& operator=(const NCBatchModel&) = delete;

  using NCPLSModel::NextComponent;
  bool NextComponent(NCProgress* progress, bool quiet, bool skipQuestion) override;
  virtual bool NextComponent(NCProgress* progress);

  void Clear() override;
  void ClearCache() override;
  // alpha: the tail probability, as for every model.
  float GetT2Crit(int a, float alpha) const override;
  const BatchAligner* GetBatchAligner() const override { return &aligner; }
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const override;
  // The batch Y variable after the workset's batch pre-processing, in model
  // order.
  NCDataVector<float> GetBatchYVarTreatedValues() const;
  NCDataVector<float> GetBatchYVarTreated() const override { return GetBatchYVarTreatedValues(); }
  // The batch Y variable as the primary dataset holds it, in model order.
  NCDataVector<float> GetBatchYVarDS() const;
  const BatchYVarTreatment& GetYVarTreatment() const;
  // One column of values run through the workset's batch pre-processing.
  void ApplyPreAlignmentSegment(NCDataVector<float>& values, const NCIntegralVector<unsigned long, 0>* ids) const;

  // Per model batch, in batch order: the position (from 1) of its name in
  // the project's batch names.
  NCIntegralVector<int, -99> GetBatchIndexes() const;
  // The position among the model's batches of the named batch (any letter
  // case); -1 when there is none.
  int GetBatchIndex(const char* name) const;
  // The project's name of the model's batch at position (from 1); empty
  // outside the batches.
  CString GetBatchName(int position) const;

  // Trajectories: one row per batch, one column per grid point, and the
  // average and standard deviation over the batches at every point.
  const NCDataMatrix<float>* GetAlignedT(int a) const;
  const NCDataVector<float>* GetAlignedTAverage(int a) const;
  const NCDataVector<float>* GetAlignedTStdDev(int a) const;
  const NCDataMatrix<float>* GetAlignedDModX(int a, TriState::State normalized, TriState::State weighted) const;
  const NCDataVector<float>* GetAlignedDModXAverage(int a, TriState::State normalized, TriState::State weighted) const;
  const NCDataVector<float>* GetAlignedDModXStdDev(int a, TriState::State normalized, TriState::State weighted) const;
  const NCDataMatrix<float>* GetAlignedYPred(int a, TriState::State first, TriState::State second) const;
  const NCDataVector<float>* GetAlignedYPredAverage(int a, TriState::State first, TriState::State second) const;
  const NCDataVector<float>* GetAlignedYPredStdDev(int a, TriState::State first, TriState::State second) const;

  // The significance of component A by the explained X variation:
  // r2xCum1 = R2XCum(A-1), r2xCum2 = R2XCum(A-2), r2x = R2X(A).
  static SignificanceE::Significance BatchSignificance(int A, int K, int N, float r2xCum1, float r2xCum2, float r2x);
  // F(A, B-A; alpha) A(B-1) / (B-A) for B batches; -99 unless B > A + 1.
  static float BatchT2Crit(int A, int B, float alpha);
  // One row per batch (beginnings ascending, from 1) aligned on the grid.
  static NCDataMatrix<float> AlignBatches(const BatchAligner& aligner, const NCDataVector<float>& values,
                                          const NCDataVector<float>& maturity,
                                          const NCIntegralVector<int, -99>& beginnings);
  // Mean and sample standard deviation of the present values of every
  // column; -99 without values (fewer than two for the deviation).
  static void AlignedColumnStatistics(const NCDataMatrix<float>& aligned, NCDataVector<float>& average,
                                      NCDataVector<float>& stdDev);

protected:
  SignificanceE::Significance GetSignificance() const override;
  void LoadData(const PSData& data) override;

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  struct AlignedEntry {
    bool flag1 = false;
    bool flag2 = false;
    NCDataVector<float> average;
    NCDataVector<float> stdDev;
    NCDataMatrix<float> aligned;
  };
  using AlignedMap = std::map<int, std::unique_ptr<AlignedEntry>>;

  void InternalClear() const;
  std::unique_ptr<NCIntegralVector<int, -99>> BatchBeginnings() const;
  NCDataMatrix<float> Align(const NCDataVector<float>& values) const;
  const AlignedEntry& AlignedEntryFor(AlignedMap& map, int a, bool flag1, bool flag2, bool checkFlags,
                                      const NCDataVector<float>& values) const;
  const AlignedEntry& DModXEntry(int a, TriState::State normalized, TriState::State weighted) const;
  const AlignedEntry& YPredEntry(int a, TriState::State first, TriState::State second) const;
  bool ReadBatchDirectory(std::istream& s);

  mutable OvPointer<BatchYVarTreatment> treatment;
  BatchAligner aligner;
  mutable AlignedMap alignedScores;
  mutable AlignedMap alignedDModX;
  mutable AlignedMap alignedYPred;
  bool batchStreamStarted = false;
};
