#pragma once
// The operations the parser calls when it reduces a production. Each
// consumes the matrices and lists it is given: it returns its result, or
// null (false) after leaving its message in the message buffer, having
// freed every operand.
#include <set>
#include <vector>

struct GenVarMatrixStruct;

typedef std::set<int> GenVarIndexList;
typedef std::vector<float> GenVarNumberList;

// The budget of new cells of one formula (MakeNewVar::MaxNewCells): false,
// with the message in the buffer, when cells more would exceed it.
bool GVReserveNewCells(long long cells);
// Cells for a value of rows x columns; a column counts at least one row.
long long GVCellCount(long long rows, long long columns);
// Replaces every cell that is not finite by -99 and counts it for the
// formula's overflow note; null does nothing.
void GVReplaceNonFinite(GenVarMatrixStruct* m);

// Operands and operators.
GenVarMatrixStruct* GVVariableReference(GenVarIndexList* list, int dataSetNumber);
GenVarIndexList* GVRange(int first, int last);
// Null (both freed) when the union would hold more entries than a range may.
GenVarIndexList* GVUnion(GenVarIndexList* left, GenVarIndexList* right);
GenVarMatrixStruct* GVConcatenate(GenVarMatrixStruct* left, GenVarMatrixStruct* right);
GenVarMatrixStruct* GVOnes(float value);
GenVarMatrixStruct* GVIndex(float start);
bool GVColumnAverage(GenVarMatrixStruct* m, float& result);
GenVarMatrixStruct* GVAddScalar(GenVarMatrixStruct* m, float x);
GenVarMatrixStruct* GVScalarMinus(float x, GenVarMatrixStruct* m);
GenVarMatrixStruct* GVMultiplyScalar(GenVarMatrixStruct* m, float x);
GenVarMatrixStruct* GVDivideScalar(GenVarMatrixStruct* m, float x);
GenVarMatrixStruct* GVNegate(GenVarMatrixStruct* m);
GenVarMatrixStruct* GVPowerScalar(GenVarMatrixStruct* m, float x);
GenVarMatrixStruct* GVScalarDivide(float x, GenVarMatrixStruct* m);
GenVarMatrixStruct* GVScalarPower(float x, GenVarMatrixStruct* m);
// op one of + - * / ^
GenVarMatrixStruct* GVBinary(char op, GenVarMatrixStruct* left, GenVarMatrixStruct* right);
GenVarMatrixStruct* GVParenthesise(GenVarMatrixStruct* m);
// The exponentiation check: false when the power overflows to +infinity.
bool GVCheckedPower(double base, double exponent, float& result);

// Row statistics.
enum class GVRowStatistic { Avg, Median, Min, Max, Stdev, Sum };
GenVarMatrixStruct* GVRowStatistics(GVRowStatistic kind, GenVarMatrixStruct* m);

// Transforms.
enum class GVTransform { Log10, Ln, Exp, Abs, Sqrt };
GenVarMatrixStruct* GVElementTransform(GVTransform kind, GenVarMatrixStruct* m);
GenVarMatrixStruct* GVShift(GenVarMatrixStruct* m);
GenVarMatrixStruct* GVNorm(GenVarMatrixStruct* m);

// Time series.
GenVarMatrixStruct* GVLag(GenVarMatrixStruct* m, GenVarIndexList* lags);
GenVarMatrixStruct* GVDelta(GenVarMatrixStruct* m, GenVarIndexList* distances, bool asDiff1);
GenVarMatrixStruct* GVDiff2(GenVarMatrixStruct* m);
GenVarMatrixStruct* GVCuSum(GenVarMatrixStruct* m);
GenVarMatrixStruct* GVEwma(GenVarMatrixStruct* m, float lambda, int subgroup);

// Binning.
GenVarMatrixStruct* GVBins(GenVarMatrixStruct* m, int bins);
GenVarMatrixStruct* GVBin(GenVarMatrixStruct* m, int bin, int bins);

// Batches and phases.
GenVarMatrixStruct* GVIndexByBatch(float start);
GenVarMatrixStruct* GVIndexByPhase(float start);
// fill: nullptr for none
GenVarMatrixStruct* GVPhase(GenVarMatrixStruct* m, GenVarIndexList* phases, const float* fill, bool fillIsMissing);

// Model vectors of the default variable source's project; list: the
// variables, components or Y numbers of the item (null for none).
GenVarMatrixStruct* GVModelVector(int model, int component, const char* keyword, GenVarIndexList* list);

// User functions.
GenVarMatrixStruct* GVCallUserFunction(GenVarMatrixStruct* m, GenVarNumberList* numbers);
