#pragma once
// The state of the formula being read, shared by the front end, the
// scanner and the parser. One formula at a time, on the calling thread.
#include <string>
#include <vector>

struct GenVarMatrixStruct;

struct FormulaParseState {
  std::string text;             // the whole formula
  std::size_t position = 0;     // characters consumed so far
  GenVarMatrixStruct* result = nullptr;
  int errorCount = 0;
  bool quiet = false;
  bool reported = false;
  // Cells the formula's built-ins have created so far (held against
  // MakeNewVar::MaxNewCells) and result cells that were not finite.
  long long newCells = 0;
  long long nonFiniteCells = 0;
  std::vector<std::string> userFunctionNames;
};

FormulaParseState& GetFormulaParseState();

// Parses and evaluates GetFormulaParseState().text; 0 when accepted.
int RunFormulaParser();
