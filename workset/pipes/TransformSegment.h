/*
 * Declares a pipe stage that owns a list of column transformations together with the column terms
 * they belong to. AddTransform fills the list, Forward works on block data and Back on a plain
 * matrix of values. Both are const, so running data through the segment leaves its list of
 * transformations as it was. The stream overrides save and restore the segment.
 */
#pragma once
// The transform segment: one column transformation per column term, forward
// before scaling and back when model values return to raw units.
#include <iosfwd>
#include <memory>
#include <vector>

#include "workset/pipes/PipeSegment.h"
#include "workset/spec/ColumnTerms.h"

class TransformStruct;

class TransformSegment : public PipeSegment {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  TransformSegment();
  explicit TransformSegment(const NCProjectBase* project);
  TransformSegment(const TransformSegment&) = delete;
  TransformSegment& operator=(const TransformSegment&) = delete;
  // Has to be defined where TransformStruct is a complete type: the class is only forward declared
  // here, and destroying the unique_ptr elements needs its full definition.
  ~TransformSegment() override;

  // Takes ownership of the transform; the term must not be held yet.
  void AddTransform(TransformStruct* transform, const ColumnTerm& term);
  int Size() const { return static_cast<int>(m_transforms.size()); }
  const ColumnTerms& GetColumnTerms() const { return m_terms; }
  // Positions count from 1, so GetTransform(1) reads m_transforms[0]; i must lie between 1 and
  // Size(). The segment keeps ownership of the returned object.
  const TransformStruct* GetTransform(int i) const { return m_transforms[i - 1].get(); }
  void Clear();

  bool Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>* centring,
               const ColumnTerms* centringTerms, const NCIntegralVector<unsigned long, 0>* observationIDs,
               const NCStringVector* names) const override;
  bool Back(NCDataMatrix<float>* values, const ColumnTerms* terms, NCProgress* progress,
            const NCDataMatrix<float>* centring) const override;
  void RemoveColumnTerms(const TermPointerList& terms) override;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool Run(NCDataMatrix<float>& values, const ColumnTerms& terms, NCProgress* progress, bool backwards) const;
  bool ReadStreamDirectory(std::istream& s);

  bool m_started = false;
  std::vector<std::unique_ptr<TransformStruct>> m_transforms;
  ColumnTerms m_terms;
};
