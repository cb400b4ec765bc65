/*
 * Answers questions about a project by looking up its models, terms, columns and identifier lists
 * and reducing them to a number, a flag, a title or a small list. Use-counted objects taken from
 * the project are held in QueryUse, while ModelInfo records are owned by a unique_ptr. Model loops
 * run over 1-based positions and turn them into model numbers through GetModelNumber. The column
 * predicates share one path, from ColumnVariable to ColumnVariableInfo to IsSkippedColumn, and
 * GetIDBeginnings repeats FindNextID. Nothing is kept between calls, but GetFirstUnfittedModel
 * changes the project's active model.
 */
#include "project/utilities/ProjectQueries.h"

#include <algorithm>
#include <set>
#include <string>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriestables/ColumnIDs.h"
#include "spectral/SpectralModel.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace ProjectUtilities {
namespace {

// A use of a project-owned, use-counted object, released on scope exit.
template <typename T>
struct QueryUse {
  explicit QueryUse(T* object) : object(object) {}
  // Copying is ruled out because two holders of one pointer would each lower the use count for a
  // single use taken.
  QueryUse(const QueryUse&) = delete;
  QueryUse& operator=(const QueryUse&) = delete;
  ~QueryUse() {
    if (object != nullptr) object->DecrementUseCount();
  }
  T* object;
};

bool IsModelAtIndexFitted(const NCProject& project, int index) {
  return project.IsModelFitted(project.GetModelNumber(index));
}

// The variable a column stands for; 0 when it has none (a cross term, or a
// column that is no variable).
unsigned long ColumnVariable(const ColumnIDs& ids, int position) {
  switch (ids.GetNameSource()) {
    case ColumnIDs::VarDSSource:
      return ids.GetColumnID(position);
    case ColumnIDs::ColumnTermSource: {
      const ColumnTerm* term = ids.GetColumnTerm(position);
      // A term of higher order has no single variable to stand for it, so it gives 0 and the
      // predicates below pass over it.
      if (term == nullptr || term->GetTermOrder() != 1) return 0;
      return term->GetMotherVariable(1);
    }
    default:
      return 0;
  }
}

const VariableInfo* ColumnVariableInfo(const ColumnIDs& ids, int position) {
  const unsigned long number = ColumnVariable(ids, position);
  if (number == 0 || ids.GetProject() == nullptr || ids.GetProject()->GetVariables() == nullptr) return nullptr;
  return (*ids.GetProject()->GetVariables())[number];
}

// Types 0, 4 and 5 are ordinary here, as is anything above 19. The range is wider than in
// IsSpecialULVariable, which stops at 13: types 14 to 19, the ones IsHierarchicalVariable accepts,
// are special here too.
bool IsSpecialType(int type) { return type == 1 || type == 2 || type == 3 || (type >= 6 && type <= 19); }

// A column the predicates pass over: special, or without a variable record.
bool IsSkippedColumn(const ColumnIDs& ids, int position) {
  const VariableInfo* info = ColumnVariableInfo(ids, position);
  return info == nullptr || IsSpecialType(info->GetVariableType());
}

std::unique_ptr<ColumnTerms> LaggedMothers(const NCProject& project, int model, bool yTerms) {
  QueryUse<const ProjectionModel> hold(project.GetModel(model));
  if (hold.object == nullptr) return nullptr;
  const ColumnTerms* terms = yTerms ? hold.object->GetYTerms() : hold.object->GetXTerms();
  if (terms == nullptr) return nullptr;
  // The list is produced before hold goes out of scope, so the model is still in use while its
  // terms are read; the caller owns the result.
  return terms->GetLaggedColumnTermMothers();
}

}  // namespace

// ---------------------------------------------------------------- models

int GetFirstFittedModel(const NCProject& project) {
  for (int index = 1; index <= project.GetNumModels(); ++index) {
    const int number = project.GetModelNumber(index);
    // Decides by ModelHasComponents, whereas the searches from the end use IsModelFitted, so a
    // change to one test does not reach the other.
    if (ModelUtilities::ModelHasComponents(&project, number)) return number;
  }
  return 0;
}

int GetLastFittedModel(const NCProject& project) {
  for (int index = project.GetNumModels(); index >= 1; --index)
    if (IsModelAtIndexFitted(project, index)) return project.GetModelNumber(index);
  return 0;
}

int GetSecondLastFittedModel(const NCProject& project) {
  bool seenOne = false;
  for (int index = project.GetNumModels(); index >= 1; --index) {
    if (!IsModelAtIndexFitted(project, index)) continue;
    // With fitted models at positions 1, 2 and 4, position 4 only sets seenOne, 3 is passed over
    // and the model at 2 is returned. A single fitted model gives 0.
    if (seenOne) return project.GetModelNumber(index);
    seenOne = true;
  }
  return 0;
}

int GetFirstUnfittedModel(NCProject& project) {
  int result = 0;
  const int active = project.GetActiveModel();
  // The active model is preferred only while its number is non-zero, has a place in the model list
  // and is unfitted; otherwise the list is searched from the front.
  if (active != 0 && project.GetModelIndex(active) > 0 && !project.IsModelFitted(active)) {
    result = active;
  } else {
    for (int index = 1; index <= project.GetNumModels() && result == 0; ++index)
      if (!IsModelAtIndexFitted(project, index)) result = project.GetModelNumber(index);
  }
  if (result != 0) project.SetActiveModel(result, false);
  return result;
}

bool CheckIfProjectHasLags(const NCProject& project) {
  for (int index = 1; index <= project.GetNumModels(); ++index) {
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(project.GetModelNumber(index)));
    if (info != nullptr && info->xHasLags) return true;
  }
  return false;
}

bool IsOSCProject(const NCProject& project) {
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  QueryUse<SpectralModel> filter(project.GetSpectralModel(kind));
  return filter.object != nullptr && filter.object->GetOSCModel() != nullptr;
}

bool HasNonWSPredictions(const NCProject& project, int model) {
  QueryUse<const NCPredictions> predictions(project.GetPredictions(model, false));
  if (predictions.object == nullptr || predictions.object->GetObsIDs() == nullptr) return false;
  QueryUse<const ProjectionModel> hold(project.GetModel(model));
  // An absent model, or one without observation identifiers, leaves this set empty, so any
  // predicted observation then counts as outside the workset.
  std::set<unsigned long> workset;
  if (hold.object != nullptr && hold.object->GetObsIDs() != nullptr)
    for (unsigned long id : *hold.object->GetObsIDs()) workset.insert(id);
  for (unsigned long id : *predictions.object->GetObsIDs())
    if (workset.count(id) == 0) return true;
  return false;
}

CString GetModelTitle(const NCProject& project, int model) {
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  if (info == nullptr) return CString();
  CString title;
  // All three conditions must hold for the type to be dropped. Project Demo with model M1 of type
  // PLS and description Trial gives "Demo.M1 (PLS), Trial", and as a phase model "Demo.M1, Trial".
  if (info->batchModel && info->classOrPhase != 0 && project.HasPhases())
    title.Format("%s.%s", project.GetName().GetString(), info->name.GetString());
  else
    title.Format("%s.%s (%s)", project.GetName().GetString(), info->name.GetString(),
                 info->GetModelType().GetString());
  if (info->GetDescription() != CString("Untitled")) {
    CString description;
    description.Format(", %s", info->GetDescription().GetString());
    title += description;
  }
  return title;
}

// ----------------------------------------------------------------- terms

int GetXTermIndex(const NCProject& project, int model, const char* name) {
  if (name == nullptr) return -1;
  QueryUse<const ProjectionModel> hold(project.GetModel(model));
  const ColumnTerms* terms = hold.object != nullptr ? hold.object->GetXTerms() : nullptr;
  if (terms == nullptr) return -1;
  for (int i = 1; i <= terms->Size(); ++i) {
    const char* termName = (*terms)[i].GetName(project.GetVariables(), 1);
    // The std::string makes this a comparison of characters, not of addresses; the first of
    // several equal names wins.
    if (termName != nullptr && std::string(termName) == name) return i;
  }
  return -1;
}

CString GetXTermName(const NCProject& project, int model, int index) {
  QueryUse<const ProjectionModel> hold(project.GetModel(model));
  const ColumnTerms* terms = hold.object != nullptr ? hold.object->GetXTerms() : nullptr;
  if (terms == nullptr || index < 1 || index > terms->Size()) return CString();
  const char* name = (*terms)[index].GetName(project.GetVariables(), 1);
  return CString(name != nullptr ? name : "");
}

std::unique_ptr<ColumnTerms> GetLaggedXColumnTermMothers(const NCProject& project, int model) {
  return LaggedMothers(project, model, false);
}

std::unique_ptr<ColumnTerms> GetLaggedYColumnTermMothers(const NCProject& project, int model) {
  return LaggedMothers(project, model, true);
}

OvPointer<PSData> GetModelTermData(const NCProject& project, int model) {
  OvPointer<PSData> data;
  QueryUse<const WorksetSpec> spec(project.GetWSSpec(model));
  if (spec.object == nullptr) return data;
  PSPipe* pipe = spec.object->GetPipe(&data, 0, static_cast<ModelTypeE::CombinedType>(2), false, false, false);
  // Only the data handed to GetPipe by address is wanted, so the use of the returned pipe is given
  // back at once.
  if (pipe != nullptr) pipe->DecrementUseCount();
  return data;
}

void FromColumnTermsToUintVector(const ColumnTerms& terms, NCIntegralVector<unsigned long, 0>& values) {
  values.SetSize(terms.Size());
  for (int i = 1; i <= terms.Size(); ++i) values(i) = terms[i].GetMotherVariable(1);
}

// ------------------------------------------------------------- variables

bool IsSpecialULVariable(const VariableInfo& info) {
  const int type = info.GetVariableType();
  return type == 1 || type == 2 || type == 3 || (type >= 6 && type <= 13);
}

bool IsHierarchicalVariable(const VariableInfo& info) {
  const int type = info.GetVariableType();
  return type >= 14 && type <= 19;
}

bool HasNonSpecialVariables(const ColumnIDs& ids) {
  for (int i = 1; i <= ids.Size(); ++i)
    if (!IsSkippedColumn(ids, i)) return true;
  return false;
}

void SkipSpecialVariables(const ColumnIDs& ids, int& first, int& last) {
  // -1 is resolved before the clamping, since it stands for the end of the list. With six columns
  // of which 1, 2 and 6 are special, first 1 and last -1 become 3 and 5. The loops stop once first
  // meets last, so a range of special columns shrinks to one column that is itself special, not to
  // an empty range; HasNonSpecialVariables tells whether the list has an ordinary column.
  if (last == -1) last = ids.Size();
  if (first < 1) first = 1;
  if (last > ids.Size()) last = ids.Size();
  while (first < last && IsSkippedColumn(ids, first)) ++first;
  while (first < last && IsSkippedColumn(ids, last)) --last;
}

// ----------------------------------------------------- identifier runs

int FindNextID(const ColumnIDs& ids, int current, int idNumber, int /*first*/, int last) {
  if (current < 1) return 1;
  const int size = ids.Size();
  if (size == 0) return -1;
  if (last == -1 || last > size) last = size;
  if (current > size) return -1;
  const CString name = ids.GetName(current, idNumber);
  // An equal name at last is taken to mean that the run reaches it, which is why runs must be
  // contiguous: for names A, B, A the search from position 1 gives -1.
  if (current + 1 > last || last < 1 || ids.GetName(last, idNumber) == name) return -1;

  // Gallop forward while the run goes on, then halve back to its end. The
  // name at last differs, so the end lies in (current, last].
  int probe = current + 1;
  // A run from 1 to 40 in a list of 100, searched from position 1, is probed at 2, 66, 34, 50, 42,
  // 38, 40 and 41. The step doubles until the first differing name is seen, then halves down to 1;
  // 41 is returned because it differs while 40 still matches.
  int step = 32;
  bool galloping = true;
  // At most 256 probes are made, so the loop ends whatever the order of the names; the linear scan
  // below then decides.
  for (int guard = 0; guard < 4 * 64; ++guard) {
    const bool same = ids.GetName(probe, idNumber) == name;
    if (same) {
      step = galloping ? step * 2 : std::max(1, step / 2);
    } else {
      galloping = false;
      if (ids.GetName(probe - 1, idNumber) == name) return probe;
      step = std::max(1, step / 2);
    }
    const int direction = same ? 1 : -1;
    if (probe + direction * step <= last) {
      probe += direction * step;
    } else {
      // Only a forward jump can pass last. The step becomes the largest power of two below the
      // distance left, but at least 1: with 20 positions left, k ends at 5 and the step is 16.
      int k = 1;
      while ((1L << k) < static_cast<long>(last - probe)) ++k;
      step = 1 << (k - 1);
      probe += direction * step;
      galloping = false;
    }
    probe = std::clamp(probe, current + 1, last);
  }
  // Runs that are not contiguous: the first change after current.
  for (int position = current + 1; position <= last; ++position)
    if (ids.GetName(position, idNumber) != name) return position;
  return -1;
}

NCIntegralVector<int, -99> GetIDBeginnings(const ColumnIDs& ids, int idNumber, int first, int last) {
  NCIntegralVector<int, -99> beginnings;
  if (ids.Size() == 0 || first < 1) return beginnings;
  int position = first;
  while (position >= 1) {
    beginnings.push_back(position);
    const int next = FindNextID(ids, position, idNumber, first, last);
    // The -1 that FindNextID gives for the last run ends the loop here. Names A, A, B, C, C from
    // position 1 give 1, 3 and 4.
    if (next <= position) break;
    position = next;
  }
  return beginnings;
}

// --------------------------------------------------------------- classes

bool HasDefaultClasses(const NCProject& project, const NCIntegralVector<unsigned long, 0>& observationIDs) {
  const NCObservations* observations = project.GetObservations();
  if (observations == nullptr) return false;
  for (unsigned long id : observationIDs) {
    // Identifiers without a record are passed over, and a class of 0 or below does not count.
    const ObservationInfo* info = (*observations)[id];
    if (info != nullptr && info->GetDefaultClass() > 0) return true;
  }
  return false;
}

bool HasVarClasses(const NCProject& project, const NCIntegralVector<unsigned long, 0>& variableIDs) {
  const NCVariables* variables = project.GetVariables();
  if (variables == nullptr) return false;
  for (unsigned long id : variableIDs) {
    const VariableInfo* info = (*variables)[id];
    if (info != nullptr && !info->GetClasses().empty()) return true;
  }
  return false;
}

std::unique_ptr<NCIntegralVector<int, -99>> GetClasses(const NCProject& project, int model) {
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  if (info == nullptr || info->observationClasses.Size() == 0) return nullptr;
  // The set removes repeats and sorts: classes 3, 0, 1, 3 and -99 give 1 and 3. When nothing but 0
  // and -99 is found, the result is an empty list, not null.
  std::set<int> distinct;
  for (int c : info->observationClasses)
    if (c != 0 && c != -99) distinct.insert(c);
  auto classes = std::make_unique<NCIntegralVector<int, -99>>();
  for (int c : distinct) classes->push_back(c);
  return classes;
}

bool GetPredsetNonLLVariables(const NCProject& project, NCIntegralVector<unsigned long, 0>* variableIDs) {
  QueryUse<const NCPredSet> set(project.GetPredSet());
  if (set.object == nullptr) return false;
  bool found = false;
  for (int column = 1; column <= set.object->SizeVariables(); ++column) {
    const VariableInfo* info = set.object->GetVariableInfo(column);
    if (info == nullptr) continue;
    const int type = info->GetVariableType();
    if (type != 0 && type != 1) continue;
    found = true;
    // Without a list to fill, the first match settles the answer. With one, identifiers are
    // appended behind what it already holds.
    if (variableIDs == nullptr) break;
    variableIDs->push_back((*set.object->GetVarIDs())[column]);
  }
  return found;
}

}  // namespace ProjectUtilities
