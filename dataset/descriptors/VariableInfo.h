#pragma once
// The description of one dataset column: its identifiers (VarObsInfo), the
// block it belongs to, what it represents, its unit and, for a generated or
// derived variable, where it comes from. Each concrete kind converts between
// the text of an imported cell and the float stored in the data matrix.
//
// Record "VIO" version 4: a directory of capacity 9 with entries 1 unit,
// 2 block (16-bit), 5 recipe, 6 source model, 7 type (16-bit), 8 component
// (all required), 9 classes, 10 treatment and 11 maturity (optional).
// Versions 1 to 3 are read without a directory.
#include <cstdint>
#include <set>
#include <vector>

#include "dataset/descriptors/VarObsInfo.h"

class VariableInfo : public VarObsInfo {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum EVariableBlock : std::int32_t {
    XIncluded = 0,
    YIncluded = 1,
    XExcluded = 2,
    YExcluded = 3
  };

  // What the variable represents; the component field's meaning depends on it.
  enum EVariableType : std::int32_t {
    Ordinary = 0,
    BatchCondition = 1,
    BatchDuration = 2,
    BatchEndPoint = 3,
    BatchEvolutionScore = 4,   // component: score index; maturity: the point
    ValueAtMaturity = 5,       // maturity: the point
    PhaseMinimum = 6,
    PhaseMaximum = 7,
    PhaseAverage = 8,
    PhaseMedian = 9,
    PhaseStdDev = 10,
    PhaseRelativeStdDev = 11,
    PhasePercentileSpread = 12,
    PhaseSlope = 13,
    HierarchicalScore = 14,         // component: the component
    HierarchicalXResidual = 15,     // component: components of the base model
    ClassIndicator = 16,            // component: the class number
    HierarchicalYOrthResidual = 17,
    HierarchicalYRelatedResidual = 18,
    HierarchicalOrthScore = 19      // component: the component
  };

  // Treatment bits of a batch Y variable.
  enum { TreatSmoothed = 1, TreatShifted = 2, TreatNormalized = 4, TreatNotDecided = 8, TreatPLSY = 16 };

  VariableInfo();
  VariableInfo(const CString& primaryID, const CString& recipe, int sourceModel, int component,
               EVariableType type);
  VariableInfo(const std::vector<CString>& ids, EVariableType type, const CString& recipe, int sourceModel,
               int component, float maturity);
  ~VariableInfo() override;

  EVariableBlock GetVariableBlock() const { return m_block; }
  void SetVariableBlock(EVariableBlock block) { m_block = block; }
  EVariableType GetVariableType() const { return m_type; }
  void SetVariableType(EVariableType type) { m_type = type; }
  const CString& GetUnit() const { return m_unit; }
  void SetUnit(const CString& unit) { m_unit = unit; }
  const CString& GetRecipe() const { return m_recipe; }
  void SetRecipe(const CString& recipe) { m_recipe = recipe; }
  int GetSourceModel() const { return m_sourceModel; }
  int GetTreatment() const { return m_treatment; }
  void SetTreatment(int treatment) { m_treatment = treatment; }
  float GetMaturity() const { return m_maturity; }
  const std::set<int>& GetClasses() const { return m_classes; }
  void SetClasses(const std::set<int>& classes);

  // The component for the score and residual types (4, 14, 15, 17, 18,
  // 19); -1 for every other type.
  int GetComponent() const;
  // The class number of a class indicator variable; -1 otherwise.
  int GetDAClass() const;

  bool IsX() const { return m_block == XIncluded || m_block == XExcluded; }
  bool IsY() const { return m_block == YIncluded || m_block == YExcluded; }
  bool IsIncluded() const { return m_block == XIncluded || m_block == YIncluded; }
  void SetIncluded(bool included);
  bool IsHierarchical() const;
  bool IsGenerated() const { return !m_recipe.IsEmpty(); }

  virtual bool IsQualitative() const { return false; }
  // Cell text to stored value: -99 for an empty cell, NCNotAValue for a
  // text the variable cannot represent. Never fails.
  virtual float Encode(const char* text) const = 0;
  // Stored value to cell text; -99 gives the empty text.
  virtual CString Decode(float value) const = 0;
  // A new copy of the most-derived class, with the same unique ID.
  virtual VariableInfo* Clone() const = 0;

protected:
  VariableInfo(const VariableInfo& other);
  VariableInfo& operator=(const VariableInfo& other);

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool ReadStreamDirectory(std::istream& is);
  bool ReadSequential(std::istream& is, short version);
  // Type and component of hierarchical variables named "$M<model>.t<a>"
  // or "$M<model>.XVarRes<a>".
  void ApplyHierarchicalNameRules();
  // Type, component and recipe of variables stored before the type existed.
  void ApplyLegacyNameRules();

  bool m_started = false;
  EVariableBlock m_block = XIncluded;
  EVariableType m_type = Ordinary;
  CString m_unit;
  CString m_recipe;
  int m_sourceModel = -1;
  int m_component = -1;
  int m_treatment = TreatNotDecided;
  std::set<int> m_classes;
  float m_maturity = -99.0f;
};
