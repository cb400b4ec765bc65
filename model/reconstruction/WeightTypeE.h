#pragma once
// The weights that contribution plots multiply each variable's contribution
// by; settings and results name a type by its text.
class CString;

class WeightTypeE {
public:
  enum WeightType : int {
    None = 0,
    P = 1,
    WStar = 2,
    RXCum = 3,
    RYCum = 4,
    AbsCoeffCS = 5,
    CoeffCS = 6,
    VIP = 7,
  };

  // The type's text; null for a value outside the table.
  static const char* GetWeightName(WeightType type);
  // The type whose text equals name exactly (case-sensitive); None for any
  // other text.
  static WeightType GetWeightType(const CString& name);
};
