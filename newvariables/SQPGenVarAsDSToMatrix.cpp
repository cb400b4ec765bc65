/*
 * Connects recipe evaluation to a matrix owned by the caller: GetVar copies columns out as an
 * expression value and SaveVariable appends a result as a new column. SetTargetMatrix has to
 * succeed first, since it stores the matrix and builds columnByIndex, the map from variable index
 * to matrix column that both methods share. Matrix and identifier list are borrowed, so they must
 * outlive their use here.
 */
#include "newvariables/SQPGenVarAsDSToMatrix.h"

#include "dataset/dataset/NCDataSet.h"
#include "dataset/generated/GenVarUtilities.h"
#include "dataset/project/NCProjectBase.h"
#include "newvariables/GenVarMatrix.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {
// Observation identifiers of matrix rows: 3262240001, 3262240002, ...
constexpr unsigned long kMatrixObservationBase = 3262240000ul;
}  // namespace

SQPGenVarAsDSToMatrix::SQPGenVarAsDSToMatrix(const NCProjectBase* project) : GenVarAsDS(project, 1) { Initialise(); }

SQPGenVarAsDSToMatrix::SQPGenVarAsDSToMatrix(const NCProjectBase* project,
                                             const NCIntegralVector<unsigned long, 0>& ids)
    : GenVarAsDS(project, ids) {
  Initialise();
}

void SQPGenVarAsDSToMatrix::Initialise() {
  phaseBeginnings.push_back(1);
  if (project != nullptr) dataSetIds = NCDataSet::GetVariableIDs(project, 1);
}

bool SQPGenVarAsDSToMatrix::SetTargetMatrix(NCDataMatrix<float>* matrix, NCIntegralVector<unsigned long, 0>* ids,
                                            int phase, int count) {
  observationPhase = phase > 0 ? phase : 1;
  // A single phase counts as none: 0 and 1 both become 0, 2 stays 2.
  phaseCount = count < 2 ? 0 : count;
  columnByIndex.clear();
  // The list may be longer than the matrix is wide, but not shorter, as every column needs an
  // identifier.
  if (matrix == nullptr || ids == nullptr || ids->Size() < matrix->SizeColumns()) return false;
  for (int i = 1; i <= matrix->SizeColumns(); ++i) {
    const int index = IndexOfID((*ids)[i]);
    if (index < 1) return false;
    columnByIndex[index] = i;
  }
  targetMatrix = matrix;
  targetIds = ids;
  observationIds = NCIntegralVector<unsigned long, 0>();
  for (int r = 1; r <= matrix->SizeRows(); ++r)
    observationIds.push_back(kMatrixObservationBase + static_cast<unsigned long>(r));
  return true;
}

int SQPGenVarAsDSToMatrix::SizeTargetValues() const { return targetMatrix != nullptr ? targetMatrix->SizeRows() : 0; }

GenVarMatrixStruct* SQPGenVarAsDSToMatrix::GetVar(const std::set<int>& indices, int) const {
  if (targetMatrix == nullptr || indices.empty()) return nullptr;
  // Checked before allocating, so a refusal leaves nothing to free.
  for (int index : indices)
    if (columnByIndex.count(index) == 0) return nullptr;
  GenVarMatrixStruct* m = NewGenVarMatrix(targetMatrix->SizeRows(), static_cast<int>(indices.size()));
  int c = 1;
  // A set runs in ascending order: indices 7 and 3 give variable 3 in column 1 and variable 7 in
  // column 2.
  for (int index : indices) {
    const int column = columnByIndex.at(index);
    for (int r = 1; r <= m->rowCount; ++r) m->columns[c][r] = (*targetMatrix)[r][column];
    ++c;
  }
  return m;
}

bool SQPGenVarAsDSToMatrix::SaveVariable(const float* values, int count, unsigned long id) {
  if (targetMatrix == nullptr || targetIds == nullptr) return false;
  const int column = targetMatrix->SizeColumns() + 1;
  targetMatrix->InsertColumns(column, 1);
  const int index = IndexOfID(id);
  // Lets later recipes read this result through GetVar; a result with an unknown identifier is
  // still stored.
  if (index > 0) columnByIndex[index] = column;
  // values starts at 0 and the matrix at 1; the shorter of the two ends the copy.
  for (int r = 1; r <= count && r <= targetMatrix->SizeRows(); ++r) (*targetMatrix)(r, column, values[r - 1]);
  targetIds->push_back(id);
  return true;
}

CString SQPGenVarAsDSToMatrix::ExpandReceipe(const char* recipe) {
  expanded = GenVarUtilities::ExpandRecipe(CString(recipe != nullptr ? recipe : ""), &dataSetIds,
                                           project != nullptr ? project->GetVariables() : nullptr);
  return expanded;
}
