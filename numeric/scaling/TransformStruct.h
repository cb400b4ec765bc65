#pragma once
// One variable transformation: a formula kind and its constants. The
// formulas use C1, C2 and C3 (constants 1 to 3); constant 0 is carried along
// (compared, copied, stored) but enters no formula.
#include <iosfwd>

#include "numeric/scaling/NCTransformError.h"
#include "numeric/scaling/TransformE.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataMatrix;
class ConfigurationSection;

class TransformStruct : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  static constexpr int NumConstants = 4;

  // Type TransformNone, every constant missing (-99).
  TransformStruct();
  TransformStruct(const TransformStruct& other);
  // Copies type and constants; a null pointer gives a new transformation of
  // type TransformNone.
  explicit TransformStruct(const TransformStruct* other);
  TransformStruct& operator=(const TransformStruct& other);
  ~TransformStruct() override;

  TransformE::Transform GetTransform() const { return m_type; }
  void SetTransform(TransformE::Transform type) { m_type = type; }
  // Indexes 0 to 3; an index outside gives -99 and is not stored.
  float GetConstant(int index) const;
  void SetConstant(int index, float value);
  const float* GetConstants() const { return m_constants; }
  float* GetConstants() { return m_constants; }
  const char* GetTransformName() const { return TransformE::GetTransformName(m_type); }

  bool operator==(const TransformStruct& other) const;
  bool operator!=(const TransformStruct& other) const { return !(*this == other); }
  // By type, then constants 0 to 3.
  bool operator<(const TransformStruct& other) const;

  // Transform one value in place. A missing value, and any value under a
  // type without formula, passes unchanged with NoError. A value outside the
  // formula's domain becomes -99 with CouldNotTransform (except a linear
  // back-transformation with C1 = 0, which leaves the value).
  NCTransformError::Error TransformValue(float* value) const;
  NCTransformError::Error BackTransformValue(float* value) const;

  // Every row of one column, in place. A new list of the values that failed
  // (owned by the caller), or null when all succeeded.
  NCTransformErrors* TransformColumn(NCDataMatrix<float>* matrix, int column) const;
  NCTransformErrors* BackTransformColumn(NCDataMatrix<float>* matrix, int column) const;

  // The concrete formula, as plain text or as HTML.
  CString ToString(bool html) const;

  // Settings keys "TransformType" and "Constants"; an absent key leaves the
  // field as it was.
  void Save(ConfigurationSection* section) const;
  void Load(ConfigurationSection* section);

  // The older unversioned record: a 32-bit type and constants 1 to 3
  // (constant 0 is left as it was). Nothing changes when it cannot be read.
  std::istream& OldRead(std::istream& s);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

private:
  NCTransformErrors* ProcessColumn(NCDataMatrix<float>* matrix, int column, bool backwards) const;

  bool m_started = false;
  float m_constants[NumConstants];
  TransformE::Transform m_type = TransformE::TransformNone;
};
