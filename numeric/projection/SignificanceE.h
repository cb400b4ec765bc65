#pragma once
// The significance codes that the cross-validations give a component, with
// their short texts. One table for every projection method; each method
// uses some of the codes.
class SignificanceE {
 public:
  enum Significance {
    R1 = 0,   // raised Q2 by more than the limit
    R2 = 1,   // passed the per-variable rule
    R5 = 2,
    NS = 3,   // not significant
    N3 = 4,   // too few observations left
    N4 = 5,
    U = 6,
    NA = 7,
    RB1 = 8,
    RB2 = 9,
    NB1 = 10,
  };

  // The short text of a code; "" for a number that is no code.
  static const char* GetSignificance(int code);
  // Whether a component with this code counts as significant; false for a
  // number that is no code.
  static bool IsSignificant(int code);
};
