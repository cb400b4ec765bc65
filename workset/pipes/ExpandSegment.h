/*
 * Holds a list of terms to be computed and adds them to a block on the forward pass. The list is
 * filled through AppendTerm or from a stream, and its order decides the order of the new columns.
 */
#pragma once
// The expand segment: squares, cubes and cross terms computed as products of
// columns the block already holds, appended after them. No backward step.
#include <iosfwd>

#include "workset/pipes/PipeSegment.h"
#include "workset/spec/ColumnTerms.h"

class ExpandSegment : public PipeSegment {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  ExpandSegment();
  explicit ExpandSegment(const NCProjectBase* project);
  // Not copyable directly; BlockPipe duplicates its segments through the stream instead.
  ExpandSegment(const ExpandSegment&) = delete;
  ExpandSegment& operator=(const ExpandSegment&) = delete;
  ~ExpandSegment() override;

  void AppendTerm(const ColumnTerm& term) { m_terms.AppendTerm(term); }
  // The list still belongs to the segment, so the pointer must not outlive it.
  const ColumnTerms* GetColumnTerms() const { return &m_terms; }
  int Size() const { return m_terms.Size(); }

  bool Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>* centring,
               const ColumnTerms* centringTerms, const NCIntegralVector<unsigned long, 0>* observationIDs,
               const NCStringVector* names) const override;
  // Must report success, since BlockPipe::Back stops the whole chain at the first false.
  bool Back(NCDataMatrix<float>*, const ColumnTerms*, NCProgress*, const NCDataMatrix<float>*) const override {
    return true;
  }
  // Removed terms are simply not computed by the next Forward.
  void RemoveColumnTerms(const TermPointerList& terms) override { m_terms.RemoveColumnTerms(terms); }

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
  ColumnTerms m_terms;
};
