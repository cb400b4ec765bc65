/*
 * Defines a small value type that can be copied, compared, sorted and persisted, along with the
 * enumerations its integer fields draw on. The fields are plain ints and the setters check
 * nothing, so values outside the enumerations can be held; the name lookups answer those with
 * null.
 */
#pragma once
// The scaling the user chose for one model term: base scaling, centring,
// modifier, an optional fixed offset and an optional block scaling.
#include <iosfwd>

#include "streams/persist/UStreamBase.h"

class ConfigurationSection;

// These numbers are written to streams and configuration sections, so existing values must not be
// renumbered. The same holds for the two enumerations below.
struct ScaleE {
  enum Scale { NoScaling = 0, UnitVariance = 1, Pareto = 2, Frozen = 3, Lag = 4, PercentOfCenter = 5 };
};
// The values also index the name tables in GetScaleName, which accepts 0 to 2 only.
struct CenterTypeE {
  enum CenterType { NotCentered = 0, FrozenCenter = 1, Centered = 2 };
};
struct BlockScaleTypeE {
  enum ScaleType { NoBlockScaling = 0, InverseSquareRoot = 1, InverseFourthRoot = 2 };
};

class ScaleStruct : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  ScaleStruct();
  ScaleStruct(int scaleType, int centerType, float modifier, int blockScaleType, int blockNumber, float offset);
  ScaleStruct(const ScaleStruct& other);
  ScaleStruct& operator=(const ScaleStruct& other);
  ~ScaleStruct() override;

  int GetBaseScale() const { return m_baseScale; }
  void SetBaseScale(int value) { m_baseScale = value; }
  int GetCenterType() const { return m_centerType; }
  void SetCenterType(int value) { m_centerType = value; }
  float GetModifier() const { return m_modifier; }
  void SetModifier(float value) { m_modifier = value; }
  float GetOffset() const { return m_offset; }
  void SetOffset(float value) { m_offset = value; }
  int GetBlockScaleType() const { return m_blockScaleType; }
  void SetBlockScaleType(int value) { m_blockScaleType = value; }
  int GetBlockNumber() const { return m_blockNumber; }
  void SetBlockNumber(int value) { m_blockNumber = value; }

  bool operator==(const ScaleStruct& other) const;
  bool operator!=(const ScaleStruct& other) const { return !(*this == other); }
  // Lets two scalings count as the same choice when only their fixed offsets differ.
  bool IsEqualExceptOffset(const ScaleStruct& other) const;
  bool operator<(const ScaleStruct& other) const;

  // The short name, or null for a combination without one.
  const char* GetScaleName() const;
  static const char* GetBlockScaleTypeName(int type);
  const char* GetBlockScaleTypeName() const { return GetBlockScaleTypeName(m_blockScaleType); }

  void Save(ConfigurationSection* section) const;
  void Load(const ConfigurationSection* section);
  // Reports failure through the returned stream, so check its state before relying on the values.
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
  // Belongs to the streaming protocol rather than to the value, so copying and comparison leave it
  // out.
  bool m_started = false;
  int m_baseScale = ScaleE::UnitVariance;
  int m_centerType = CenterTypeE::Centered;
  float m_modifier = 1.0f;
  // Compared, ordered and saved like any other offset; nothing in this class treats the initial
  // value specially.
  float m_offset = -99.0f;
  int m_blockScaleType = BlockScaleTypeE::NoBlockScaling;
  int m_blockNumber = 0;
};
