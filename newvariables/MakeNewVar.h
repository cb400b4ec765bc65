#pragma once
// The one entry through which a formula (a recipe) becomes numbers: the
// formula is read and evaluated against the default variable source.
struct GenVarMatrixStruct;

class MakeNewVar {
public:
  // A new matrix the caller frees with DeleteGenVarMatrix, or null when
  // the formula failed (after its messages, unless quiet).
  static GenVarMatrixStruct* GetNewVar(const char* recipe);
  // While set, no formula error is shown (the drivers set it while they
  // regenerate stored recipes).
  static void SetQuiet(bool quiet);
  static bool IsQuiet();
  // Frees what the library keeps between formulas (user-function
  // libraries, phase information).
  static void Unload();
};
