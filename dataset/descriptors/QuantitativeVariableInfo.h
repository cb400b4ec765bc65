#pragma once
// A variable of plain numbers. It has no record of its own: it is stored as
// a "VIO" record under its registered class name "QuantitativeVariableInfo".
#include "dataset/descriptors/VariableInfo.h"

class QuantitativeVariableInfo : public VariableInfo {
public:
  QuantitativeVariableInfo();
  QuantitativeVariableInfo(const CString& primaryID, const CString& recipe, int sourceModel, int component,
                           EVariableType type);
  QuantitativeVariableInfo(const std::vector<CString>& ids, EVariableType type, const CString& recipe,
                           int sourceModel, int component, float maturity);
  ~QuantitativeVariableInfo() override;

  // The number the text reads as; -99 for an empty text or one that is no
  // number; NCNotAValue for a number beyond float's range.
  float Encode(const char* text) const override;
  // -99 gives the empty text, any other value "%g".
  CString Decode(float value) const override;
  QuantitativeVariableInfo* Clone() const override;

protected:
  QuantitativeVariableInfo(const QuantitativeVariableInfo& other);
};
