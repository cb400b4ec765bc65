#pragma once
// The first segment of the Y block pipe of a batch model: the Y variable is
// made to advance steadily batch by batch, or smoothed, then optionally
// shifted to start at zero and normalised to the median span.
#include <iosfwd>
#include <memory>

#include "numeric/containers/NCIntegralVector.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PipeSegment.h"

class BatchPreProcessSegment : public PipeSegment {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  BatchPreProcessSegment();
  // Keeps its own copy of the row subset (dataset row of each block row).
  BatchPreProcessSegment(const NCProjectBase* project, const NCIntegralVector<int, -99>* rowSubset, int treatment);
  BatchPreProcessSegment(const BatchPreProcessSegment& other);
  BatchPreProcessSegment& operator=(const BatchPreProcessSegment& other);
  ~BatchPreProcessSegment() override;

  const BatchYVarTreatment& GetYVarTreatment() const { return m_treatment; }
  int GetTreatment() const { return m_treatment.GetTreatment(); }
  void SetTreatment(int treatment) { m_treatment.SetTreatment(treatment); }
  float GetNormalizeOffset() const { return m_treatment.GetNormalizeOffset(); }
  float GetNormalizeScale() const { return m_treatment.GetNormalizeScale(); }
  float GetStartMaturity() const { return m_treatment.GetStartMaturity(); }
  float GetStopMaturity() const { return m_treatment.GetStopMaturity(); }
  int GetAverageLength() const { return m_treatment.GetAverageLength(); }

  bool Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>* centring,
               const ColumnTerms* centringTerms, const NCIntegralVector<unsigned long, 0>* observationIDs,
               const NCStringVector* names) const override;
  // Processes column 1 of the matrix; the other columns pass unchanged.
  bool Forward(NCDataMatrix<float>& values, NCProgress* progress,
               const NCIntegralVector<unsigned long, 0>* observationIDs, const NCStringVector* names) const;
  bool Back(NCDataMatrix<float>*, const ColumnTerms*, NCProgress*, const NCDataMatrix<float>*) const override {
    return true;
  }
  void RemoveColumnTerms(const TermPointerList&) override {}

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool m_started = false;
  std::unique_ptr<NCIntegralVector<int, -99>> m_rowSubset;
  // Initialised by the first data the segment meets.
  mutable BatchYVarTreatment m_treatment;
};
