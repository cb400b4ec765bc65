#pragma once
// The weights a contribution of variables can be multiplied by, and their
// names as the user sees and stores them.

class WeightTypeE {
public:
  enum WeightType {
    None = 0,
    P = 1,
    WStar = 2,
    RXCum = 3,
    RYCum = 4,
    AbsCoeffCS = 5,
    CoeffCS = 6,
    VIP = 7
  };

  // "None", "p", "w*", "RXCum", "RYCum", "abs(CoeffCS)", "CoeffCS", "VIP";
  // an empty text for a value outside the list.
  static const char* GetWeightName(WeightType type);
  // The type of an exact name; None for an unknown one.
  static WeightType GetWeightType(const char* name);
};
