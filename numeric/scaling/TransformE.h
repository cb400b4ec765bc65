#pragma once
// The kinds of variable transformation and their display texts.
#include <cstdint>

class OvLanguageStringVector;

class TransformE {
public:
  enum Transform : std::int32_t {
    TransformUndefined = 0,  // behaves as no transformation; has no name
    TransformNone = 1,
    Linear = 2,       // C1*x + C2
    Log = 3,          // log10(C1*x + C2)
    NegLog = 4,       // -log10(C1*x + C2)
    Logit = 5,        // log10((x - C1) / (C2 - x))
    Exponential = 6,  // e^(C1*x + C2)
    Power = 7,        // (C1*x + C2)^C3
  };

  // Entry k names code k, and gives its generic formula.
  static const OvLanguageStringVector TransformStrings;
  static const OvLanguageStringVector FormulaStrings;

  // Null for code 0 and for codes outside the table; the formula of
  // TransformNone is the empty text.
  static const char* GetTransformName(Transform k);
  static const char* GetFormula(Transform k);
};
