#pragma once
// One block of piped values: rows are observations, columns the block's
// column terms in the same order.
#include <iosfwd>

#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/UStreamBase.h"
#include "workset/spec/ColumnTerms.h"

class BlockData : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  BlockData();
  BlockData(const BlockData& other);
  BlockData& operator=(const BlockData& other);
  ~BlockData() override;

  // Appends the other block's columns and terms; centred only when both are.
  void Concat(const BlockData& other);

  NCDataMatrix<float> values;
  ColumnTerms terms;
  bool centered = false;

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
