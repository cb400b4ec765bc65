#pragma once
// The one entry through which a formula (a recipe) becomes numbers: the
// formula is read and evaluated against the default variable source.
struct GenVarMatrixStruct;

class MakeNewVar {
public:
  // The most cells (rows times columns) the built-ins of one formula may
  // create: lags and differences, bins, constant and index columns, row
  // statistics. A formula that asks for more is refused before anything is
  // allocated; the help text of the language states this number.
  static constexpr long long MaxNewCells = 20000000;

  // A new matrix the caller frees with DeleteGenVarMatrix, or null when
  // the formula failed (after its messages, unless quiet).
  static GenVarMatrixStruct* GetNewVar(const char* recipe);
  // While set, no formula error is shown (the drivers set it while they
  // regenerate stored recipes).
  static void SetQuiet(bool quiet);
  static bool IsQuiet();
  // The cells of the last formula's value that were not finite (an
  // overflow, or a power without a real value) and became -99.
  static long long GetLastNonFiniteCells();
  // Frees what the library keeps between formulas (user-function
  // libraries, phase information).
  static void Unload();
};
