%{
// The formula grammar. Every production is evaluated when it is reduced;
// an operation that fails abandons the parse, and the values still on the
// stack are freed by the destructors below.
#include <set>
#include <string>
#include <vector>

#include "newvariables/FormulaReporting.h"
#include "newvariables/FormulaScannerApi.h"
#include "newvariables/FormulaState.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"

#define YYINITSTACKSIZE 200
#define YYMAXDEPTH 10000

static void gverror(void* scanner, const char* message);
#define gvlex(value, scanner) NextFormulaToken(value, scanner)

// Every matrix an operation returns has its non-finite cells turned into
// the missing value at once (GVReplaceNonFinite), so an overflow is never
// carried into the operations that follow.
// Hands the message buffer to the reporter and abandons the parse.
#define GV_FAIL_WITH_BUFFER() do { ReportFormulaError(GetFormulaMessage().c_str()); ++GetFormulaParseState().errorCount; YYABORT; } while (0)
#define GV_FAIL_SILENTLY() do { ++GetFormulaParseState().errorCount; YYABORT; } while (0)
%}

%expect 2
%pure-parser
%parse-param { void* scanner }
%lex-param { void* scanner }

%union {
  GenVarMatrixStruct* matrix;
  float scalar;
  int integer;
  std::set<int>* indices;
  std::vector<float>* numbers;
  const char* keyword;
}

%destructor { DeleteGenVarMatrix($$); } <matrix>
%destructor { delete $$; } <indices>
%destructor { delete $$; } <numbers>

%token <integer> INTEGER
%token <scalar> NUMBER
%token VLETTER DLETTER MLETTER CLETTER
%token ONES INDEX INDEXBYPHASE INDEXBYBATCH AVG MEDIAN MINFN MAXFN STDEV SUMFN CUSUM LAG DELTA DIFF1 DIFF2
%token LOG10 LN ABSFN SQRTFN SHIFT NORM EWMA BIN BINS CAVG PHASE MISVAL SMOOTH USERFUNC ERRCHAR SCANFATAL
%token <keyword> MVECMODEL MVECCOMP MVECPS T2RANGE

%type <matrix> matrixExpr
%type <scalar> scalarExpr
%type <integer> intExpr
%type <indices> indexList bracketList
%type <numbers> numberList

%left '&'
%left '+' '-'
%left '*' '/'
%right '^'
%right UMINUS

%%

formula
  : matrixExpr { GetFormulaParseState().result = $1; $1 = nullptr; }
  | ERRCHAR { GV_FAIL_SILENTLY(); }
  ;

matrixExpr
  : VLETTER INTEGER
      { $$ = GVVariableReference(new std::set<int>{$2}, -1); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | VLETTER bracketList
      { $$ = GVVariableReference($2, -1); $2 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | DLETTER INTEGER ':' VLETTER INTEGER
      { $$ = GVVariableReference(new std::set<int>{$5}, $2); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | DLETTER INTEGER ':' VLETTER bracketList
      { $$ = GVVariableReference($5, $2); $5 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '&' matrixExpr
      { $$ = GVConcatenate($1, $3); $1 = nullptr; $3 = nullptr; }
  | MLETTER INTEGER ':' MVECMODEL INTEGER
      { $$ = GVModelVector($2, 0, $4, new std::set<int>{$5}); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | MLETTER INTEGER ':' MVECMODEL bracketList
      { $$ = GVModelVector($2, 0, $4, $5); $5 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | MLETTER INTEGER ':' CLETTER INTEGER ':' MVECCOMP INTEGER
      { $$ = GVModelVector($2, $5, $7, new std::set<int>{$8}); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | MLETTER INTEGER ':' CLETTER INTEGER ':' MVECCOMP bracketList
      { $$ = GVModelVector($2, $5, $7, $8); $8 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | MLETTER INTEGER ':' T2RANGE '(' INTEGER ',' INTEGER ')'
      { $$ = GVModelVector($2, 0, $4, new std::set<int>{$6, $8}); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | MLETTER INTEGER ':' MVECPS
      { $$ = GVModelVector($2, 0, $4, nullptr); if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '+' scalarExpr { $$ = GVAddScalar($1, $3); $1 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | scalarExpr '+' matrixExpr { $$ = GVAddScalar($3, $1); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '-' scalarExpr { $$ = GVAddScalar($1, -$3); $1 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | scalarExpr '-' matrixExpr { $$ = GVScalarMinus($1, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '*' scalarExpr { $$ = GVMultiplyScalar($1, $3); $1 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | scalarExpr '*' matrixExpr { $$ = GVMultiplyScalar($3, $1); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '/' scalarExpr
      {
        if ($3 == 0.0f) { SetFormulaMessage("Division by zero!"); GV_FAIL_WITH_BUFFER(); }
        $$ = GVDivideScalar($1, $3); $1 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$);
      }
  | scalarExpr '/' matrixExpr { $$ = GVScalarDivide($1, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '^' scalarExpr { $$ = GVPowerScalar($1, $3); $1 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | scalarExpr '^' matrixExpr { $$ = GVScalarPower($1, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '+' matrixExpr { $$ = GVBinary('+', $1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '-' matrixExpr { $$ = GVBinary('-', $1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '*' matrixExpr { $$ = GVBinary('*', $1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '/' matrixExpr { $$ = GVBinary('/', $1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | matrixExpr '^' matrixExpr { $$ = GVBinary('^', $1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | '-' matrixExpr %prec UMINUS { $$ = GVNegate($2); $2 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | '(' matrixExpr ')' { $$ = GVParenthesise($2); $2 = nullptr; }
  | ONES '(' ')' { $$ = GVOnes(1.0f); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | ONES '(' scalarExpr ')' { $$ = GVOnes($3); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEX '(' ')' { $$ = GVIndex(1.0f); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEX '(' scalarExpr ')' { $$ = GVIndex($3); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEXBYPHASE '(' ')' { $$ = GVIndexByPhase(1.0f); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEXBYPHASE '(' scalarExpr ')' { $$ = GVIndexByPhase($3); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEXBYBATCH '(' ')' { $$ = GVIndexByBatch(1.0f); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | INDEXBYBATCH '(' scalarExpr ')' { $$ = GVIndexByBatch($3); if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | AVG '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Avg, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | MEDIAN '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Median, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | MINFN '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Min, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | MAXFN '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Max, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | STDEV '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Stdev, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | SUMFN '(' matrixExpr ')' { $$ = GVRowStatistics(GVRowStatistic::Sum, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | LOG10 '(' matrixExpr ')' { $$ = GVElementTransform(GVTransform::Log10, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); }
  | LN '(' matrixExpr ')' { $$ = GVElementTransform(GVTransform::Ln, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | '^' '(' matrixExpr ')' { $$ = GVElementTransform(GVTransform::Exp, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | ABSFN '(' matrixExpr ')' { $$ = GVElementTransform(GVTransform::Abs, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | SQRTFN '(' matrixExpr ')' { $$ = GVElementTransform(GVTransform::Sqrt, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | SHIFT '(' matrixExpr ')' { $$ = GVShift($3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | NORM '(' matrixExpr ')' { $$ = GVNorm($3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | CUSUM '(' matrixExpr ')' { $$ = GVCuSum($3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | LAG '(' matrixExpr ',' indexList ')'
      { $$ = GVLag($3, $5); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | DELTA '(' matrixExpr ',' indexList ')'
      { $$ = GVDelta($3, $5, false); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | DIFF1 '(' matrixExpr ')'
      { $$ = GVDelta($3, new std::set<int>{1}, true); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | DIFF2 '(' matrixExpr ')' { $$ = GVDiff2($3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | EWMA '(' matrixExpr ')' { $$ = GVEwma($3, 0.2f, 1); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | EWMA '(' matrixExpr ',' scalarExpr ')' { $$ = GVEwma($3, $5, 1); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | EWMA '(' matrixExpr ',' scalarExpr ',' INTEGER ')' { $$ = GVEwma($3, $5, $7); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | BINS '(' matrixExpr ',' INTEGER ')' { $$ = GVBins($3, $5); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | BIN '(' matrixExpr ',' INTEGER ',' INTEGER ')' { $$ = GVBin($3, $5, $7); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | USERFUNC '(' numberList ')'
      { $$ = GVCallUserFunction(nullptr, $3); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | USERFUNC '(' matrixExpr ')'
      { $$ = GVCallUserFunction($3, nullptr); $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | USERFUNC '(' matrixExpr ',' numberList ')'
      { $$ = GVCallUserFunction($3, $5); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); GVReplaceNonFinite($$); SelectAllGenVarObservations(); }
  | PHASE '(' matrixExpr ',' intExpr ')'
      { $$ = GVPhase($3, new std::set<int>{$5}, nullptr, false); $3 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | PHASE '(' matrixExpr ',' bracketList ')'
      { $$ = GVPhase($3, $5, nullptr, false); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | PHASE '(' matrixExpr ',' intExpr ',' scalarExpr ')'
      { float fill = $7; $$ = GVPhase($3, new std::set<int>{$5}, &fill, false); $3 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | PHASE '(' matrixExpr ',' bracketList ',' scalarExpr ')'
      { float fill = $7; $$ = GVPhase($3, $5, &fill, false); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | PHASE '(' matrixExpr ',' intExpr ',' MISVAL ')'
      { float fill = kGenVarMissing; $$ = GVPhase($3, new std::set<int>{$5}, &fill, true); $3 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  | PHASE '(' matrixExpr ',' bracketList ',' MISVAL ')'
      { float fill = kGenVarMissing; $$ = GVPhase($3, $5, &fill, true); $3 = nullptr; $5 = nullptr; if (!$$) GV_FAIL_SILENTLY(); GVReplaceNonFinite($$); }
  ;

scalarExpr
  : NUMBER { $$ = $1; }
  | INTEGER { $$ = static_cast<float>($1); }
  | scalarExpr '+' scalarExpr { $$ = $1 + $3; }
  | scalarExpr '-' scalarExpr { $$ = $1 - $3; }
  | scalarExpr '*' scalarExpr { $$ = $1 * $3; }
  | scalarExpr '/' scalarExpr
      { if ($3 == 0.0f) { SetFormulaMessage("Division by zero."); GV_FAIL_WITH_BUFFER(); } $$ = $1 / $3; }
  | scalarExpr '^' scalarExpr
      { float r = 0; if (!GVCheckedPower($1, $3, r)) { SetFormulaMessage("Illegal exponantiation."); GV_FAIL_WITH_BUFFER(); } $$ = r; }
  | '-' scalarExpr %prec UMINUS { $$ = -$2; }
  | '(' scalarExpr ')' { $$ = $2; }
  | CAVG '(' matrixExpr ')'
      { float r = 0; const bool ok = GVColumnAverage($3, r); $3 = nullptr; if (!ok) GV_FAIL_WITH_BUFFER(); $$ = r; SelectAllGenVarObservations(); }
  ;

intExpr
  : INTEGER { $$ = $1; }
  | intExpr '+' intExpr { $$ = static_cast<int>(static_cast<unsigned>($1) + static_cast<unsigned>($3)); }
  | intExpr '-' intExpr { $$ = static_cast<int>(static_cast<unsigned>($1) - static_cast<unsigned>($3)); }
  | intExpr '*' intExpr { $$ = static_cast<int>(static_cast<unsigned>($1) * static_cast<unsigned>($3)); }
  | intExpr '/' intExpr
      {
        if ($3 == 0) { SetFormulaMessage("Division by zero."); GV_FAIL_WITH_BUFFER(); }
        $$ = ($3 == -1) ? static_cast<int>(0u - static_cast<unsigned>($1)) : $1 / $3;
      }
  | '-' intExpr %prec UMINUS { $$ = static_cast<int>(0u - static_cast<unsigned>($2)); }
  | '(' intExpr ')' { $$ = $2; }
  ;

indexList
  : intExpr { $$ = new std::set<int>{$1}; }
  | intExpr ':' intExpr { $$ = GVRange($1, $3); if (!$$) GV_FAIL_WITH_BUFFER(); }
  | indexList ',' indexList { $$ = GVUnion($1, $3); $1 = nullptr; $3 = nullptr; if (!$$) GV_FAIL_WITH_BUFFER(); }
  ;

bracketList
  : '[' indexList ']' { $$ = $2; $2 = nullptr; }
  ;

numberList
  : scalarExpr { $$ = new std::vector<float>{$1}; }
  | numberList ',' numberList { $$ = $1; $$->insert($$->end(), $3->begin(), $3->end()); delete $3; $1 = nullptr; $3 = nullptr; }
  ;

%%

static void gverror(void*, const char* message) {
  ++GetFormulaParseState().errorCount;
  ReportFormulaError(message);
}

int RunFormulaParser() {
  void* scanner = CreateFormulaScanner(GetFormulaParseState().text);
  int status = 1;
  try {
    status = gvparse(scanner);
  } catch (...) {
    DestroyFormulaScanner(scanner);
    throw;
  }
  DestroyFormulaScanner(scanner);
  return status;
}
