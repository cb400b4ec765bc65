/*
 * Declares an owning list of weight and offset entries, each tied to a column term, together with
 * the pipe step that uses them in both directions. Entries go in one by one, can be walked with
 * First and Next, and are looked up by term for single values or whole vectors. The walk position
 * and the lookup map are mutable, so even const calls may alter them and all users of one segment
 * share that state.
 */
#pragma once
// The scale segment of a block pipe: one weight and offset per column term;
// forward (value - offset) * weight, back value / weight + offset.
#include <iosfwd>
#include <list>
#include <map>
#include <memory>

#include "workset/pipes/PipeSegment.h"

template <typename T>
class NCDataVector;

// One entry of a scale segment.
class PipeScaleStruct : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  PipeScaleStruct();
  // Takes ownership of the term.
  PipeScaleStruct(ColumnTerm* term, float weight, float offset);
  // The entry is the sole owner of its term, so a copy would leave two owners of one pointer.
  PipeScaleStruct(const PipeScaleStruct&) = delete;
  PipeScaleStruct& operator=(const PipeScaleStruct&) = delete;
  ~PipeScaleStruct() override;

  // Back divides by this: weight 0.5 with offset 10 takes 14 forward to 2, and 2 / 0.5 + 10 gives
  // 14 again. A weight of zero has no way back.
  float weight = -99.0f;
  float offset = -99.0f;
  std::unique_ptr<ColumnTerm> term;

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
};

class ScaleSegment : public PipeSegment {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum ScalerType { BaseScaler = 0, ExpandedScaler = 1, UnsetScaler = 2 };

  ScaleSegment();
  ScaleSegment(const NCProjectBase* project, ScalerType type);
  // A copied m_position or m_lookup would still point into the entries of the source segment.
  ScaleSegment(const ScaleSegment&) = delete;
  ScaleSegment& operator=(const ScaleSegment&) = delete;
  ~ScaleSegment() override;

  // Takes ownership of the term.
  void AddScale(ColumnTerm* term, float weight, float offset);
  float GetWeight(const ColumnTerm* term) const;
  void GetTermOffsets(const ColumnTerms* terms, NCDataVector<float>& offsets) const;
  NCDataVector<float> GetTermOffsets(const ColumnTerms* terms) const;
  void GetTermWeights(const ColumnTerms* terms, NCDataVector<float>& weights) const;
  NCDataVector<float> GetTermWeights(const ColumnTerms* terms) const;
  void SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets);

  // Both pairs of First and Next have the single m_position to work with, so a walk nested inside
  // another on the same segment would disturb it.
  const PipeScaleStruct* First() const;
  const PipeScaleStruct* Next() const;
  PipeScaleStruct* First();
  PipeScaleStruct* Next();
  int Size() const { return static_cast<int>(m_entries.size()); }
  ScalerType GetType() const { return m_type; }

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
  // Without a comparator std::map would order the keys by address and find only the very same term
  // object. It must stay a strict weak ordering.
  struct TermLess {
    bool operator()(const ColumnTerm* a, const ColumnTerm* b) const;
  };
  typedef std::list<std::unique_ptr<PipeScaleStruct>> Entries;

  void BuildLookupMap() const;
  bool ReadStreamDirectory(std::istream& s);
  void ClearEntries();

  bool m_started = false;
  Entries m_entries;
  mutable Entries::const_iterator m_position;
  ScalerType m_type = UnsetScaler;
  // Holds plain pointers to entries owned by m_entries, so it must not outlive a change that
  // removes one of them.
  mutable std::unique_ptr<std::map<const ColumnTerm*, PipeScaleStruct*, TermLess>> m_lookup;
};
