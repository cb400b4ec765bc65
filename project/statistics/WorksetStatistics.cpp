/*
 * Runs a model's workset through its pipe and answers per-column statistics from the resulting
 * blocks. Initialize fetches the piped data and keeps it with the term counts; GetData then maps a
 * one-based column number onto the X or the Y block for the getters. The statistics are computed
 * from the block at each call, so only the piped data is held. Until Initialize has obtained data,
 * GetData returns null and the getters give their empty or missing results.
 */
#include "project/statistics/WorksetStatistics.h"

#include <cmath>
#include <memory>

#include "model/info/ModelInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

constexpr float kStatisticMissing = -99.0f;

// NaN and the infinities become the missing marker as well, so a caller has a single value to test
// for.
float StatisticAsFloat(double value) {
  if (!std::isfinite(value) || value == -99.0) return kStatisticMissing;
  return static_cast<float>(value);
}

}  // namespace

WorksetStatistics::WorksetStatistics(const NCProject* project, int model, bool noClass) {
  Initialize(project, model, noClass);
}

// All results are reset first, so each early return leaves zero counts and no data, also on an
// object that served another model before. The project is kept as a plain pointer that GetName
// follows later, so it must outlive this object.
void WorksetStatistics::Initialize(const NCProject* project, int model, bool noClass) {
  this->project = project;
  modelNumber = model;
  data = OvPointer<PSData>();
  numObservations = 0;
  numXTerms = 0;
  numYTerms = 0;
  if (project == nullptr) return;
  const WorksetSpec* spec = project->GetWSSpec(model);
  if (spec == nullptr) return;

  // Class 0 stays when noClass is set. Otherwise the model's own class or phase counts if it is at
  // least 1, and failing that class 1 when the workset has classes: classOrPhase 0 with a highest
  // class of 3 gives 1.
  int classNumber = 0;
  if (!noClass) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    if (info != nullptr && info->classOrPhase >= 1)
      classNumber = info->classOrPhase;
    else
      classNumber = spec->GetMaxClassNum() > 0 ? 1 : 0;
  }
  // Type PLS, so that the pipe gives the Y block as well.
  OvPointer<PSData> piped;
  PSPipe* pipe = nullptr;
  // The use count of the spec has to be given back on the throwing path too; the exception then
  // goes on to the caller, with the counts still at zero.
  try {
    pipe = spec->GetPipe(&piped, classNumber, static_cast<ModelTypeE::CombinedType>(2), false, true, false);
  } catch (...) {
    spec->DecrementUseCount();
    throw;
  }
  if (pipe != nullptr) {
    data = piped;
    if (const BlockData* x = data->GetXData()) {
      numXTerms = x->terms.Size();
      numObservations = x->values.SizeRows();
    }
    // When both blocks exist, the row count of the Y block is the one that stays in
    // numObservations.
    if (const BlockData* y = data->GetYData()) {
      numYTerms = y->terms.Size();
      numObservations = y->values.SizeRows();
    }
    pipe->DecrementUseCount();
  }
  spec->DecrementUseCount();
}

// With 3 X terms and 2 Y terms, c = 3 is X column 3, c = 4 is Y column 1, and c = 6 leaves block
// null. The column is meaningful only when the result is not null, and the matrix belongs to the
// held data.
const NCDataMatrix<float>* WorksetStatistics::GetData(int c, int& column) const {
  if (data.Get() == nullptr || c < 1) return nullptr;
  const BlockData* block = nullptr;
  if (c <= numXTerms) {
    block = data->GetXData();
    column = c;
  } else if (c <= numXTerms + numYTerms) {
    block = data->GetYData();
    column = c - numXTerms;
  }
  if (block == nullptr || column > block->values.SizeColumns()) return nullptr;
  return &block->values;
}

CString WorksetStatistics::GetName(int c) const {
  int column = 0;
  // GetData serves only as the range check here; the term itself is looked up by c, which counts
  // across both blocks, and not by the column within one.
  if (GetData(c, column) == nullptr) return CString();
  const ColumnTerm* term = data->GetColumnTerm(c);
  if (term == nullptr || project == nullptr) return CString();
  const char* name = term->GetName(project->GetVariables(), 1);
  return CString(name != nullptr ? name : "");
}

int WorksetStatistics::GetNumMisVal(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  return m != nullptr ? m->GetColumnMisVal(column) : 0;
}

int WorksetStatistics::GetNumValues(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  return m != nullptr ? m->SizeRows() - m->GetColumnMisVal(column) : 0;
}

void WorksetStatistics::GetMinMax(int c, float& min, float& max) const {
  // Both outputs get the marker before any return, so a column outside the blocks, or one whose
  // values are all missing, never leaves them unset.
  min = max = kStatisticMissing;
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  if (m == nullptr || m->SizeRows() - m->GetColumnMisVal(column) <= 0) return;
  m->GetColumnMinMax(column, min, max);
}

float WorksetStatistics::GetMin(int c) const {
  float min = 0.0f, max = 0.0f;
  GetMinMax(c, min, max);
  return min;
}

float WorksetStatistics::GetMax(int c) const {
  float min = 0.0f, max = 0.0f;
  GetMinMax(c, min, max);
  return max;
}

float WorksetStatistics::GetMean(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  // A column of 5 rows with 5 missing values has 0 left, and the matrix is not asked for a mean of
  // nothing.
  if (m == nullptr || m->SizeRows() - m->GetColumnMisVal(column) <= 0) return kStatisticMissing;
  return StatisticAsFloat(m->GetColumnMean(column));
}

float WorksetStatistics::GetMedian(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  if (m == nullptr || m->SizeRows() - m->GetColumnMisVal(column) <= 0) return kStatisticMissing;
  return StatisticAsFloat(m->GetColumnMedian(column));
}

float WorksetStatistics::GetStdDev(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  // The number of present values is not tested here as it is for the mean; the marker comes from a
  // result that is not finite or is itself -99.
  return m != nullptr ? StatisticAsFloat(m->GetColumnStdDev(column, -1.0f)) : kStatisticMissing;
}

float WorksetStatistics::GetSkewness(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  return m != nullptr ? StatisticAsFloat(m->GetColumnSkewness(column, -1)) : kStatisticMissing;
}

float WorksetStatistics::GetSkewnessTest(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  return m != nullptr ? StatisticAsFloat(m->GetColumnSkewnessTest(column, -1)) : kStatisticMissing;
}

float WorksetStatistics::GetKurtosis(int c) const {
  int column = 0;
  const NCDataMatrix<float>* m = GetData(c, column);
  return m != nullptr ? StatisticAsFloat(m->GetColumnKurtosis(column)) : kStatisticMissing;
}
