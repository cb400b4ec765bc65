#pragma once
// The transformations of the columns of a matrix: one TransformStruct per
// column, element k belonging to column k (element 0 to no column).
#include <iosfwd>
#include <vector>

#include "numeric/scaling/NCTransformError.h"
#include "numeric/scaling/TransformStruct.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataMatrix;

class NCTransform : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // No columns.
  NCTransform();
  // n columns, none transformed.
  explicit NCTransform(int n);
  NCTransform(const NCTransform& other);
  NCTransform& operator=(const NCTransform& other);
  ~NCTransform() override;

  // The number of columns; 0 when empty.
  int Size() const;
  // k lies in 0..Size() (the caller's duty).
  const TransformStruct& operator[](int k) const { return m_transforms[static_cast<std::size_t>(k)]; }
  TransformStruct& operator[](int k) { return m_transforms[static_cast<std::size_t>(k)]; }

  static const char* GetTransformString(TransformE::Transform k) { return TransformE::GetTransformName(k); }

  // Transforms column by column and raises NCTransformError at the first
  // column with a failed value (columns before it, and it, stay
  // transformed), or for a matrix whose width differs from Size() (the
  // matrix is left untouched).
  void TransformMatrix(NCDataMatrix<float>* matrix) const;
  // Never raises for a value: transforms every column and returns all
  // reports in column order (owned by the caller), or null when none. A
  // width mismatch is returned as the only report, nothing transformed.
  NCTransformErrors* TransformMatrixNoBreak(NCDataMatrix<float>* matrix) const;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

private:
  // The directory-less body of version 1.
  bool ReadTransforms(std::istream& s);
  bool ReadStreamDirectory(std::istream& s);
  bool SizeFits(const NCDataMatrix<float>& matrix) const;

  bool m_started = false;
  std::vector<TransformStruct> m_transforms;
};
