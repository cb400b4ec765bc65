/*
 * Answers questions about a project's models, mostly from their stored records: which models share
 * a workset, which build on which, and which dataset variables a model needs. Most functions loop
 * over the model numbers in index order, fetch a record for each and compare fields, so where one
 * match is wanted the lowest index wins. The dependency functions recurse over these records with
 * a set of visited models. The required variables are built on top of that: the model and its
 * sources are gathered first, then their terms are reduced to variables of the dataset and sorted
 * in its order.
 */
#include "model/utilities/ModelUtilities.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/generated/GenVarUtilities.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using ModelUtilities::ModelList;
using ModelUtilities::VariableList;

// Stands for "no batch source": GetSourceVar's answer is compared with it, and batchSource below
// returns it itself when the project has no batch settings.
constexpr unsigned long kNoBatchSource = 3262240001ul;

// Takes ownership of the record that the project hands out, so it is freed when the caller's
// pointer goes. It is null without a project, and callers test it before use.
std::unique_ptr<ModelInfo> RecordOf(const ModelProject* project, int model) {
  return std::unique_ptr<ModelInfo>(project != nullptr ? project->GetModelInfo(model) : nullptr);
}

// Models are reference counted, so the pointer's deleter gives back one reference instead of
// deleting the object. The two deleters below do the same for specs and filters.
struct SharedModelRelease {
  void operator()(const ProjectionModel* m) const {
    if (m != nullptr) m->DecrementUseCount();
  }
};
using HeldModel = std::unique_ptr<const ProjectionModel, SharedModelRelease>;

struct SharedSpecRelease {
  void operator()(const WorksetSpec* s) const {
    if (s != nullptr) s->DecrementUseCount();
  }
};

struct SharedFilterRelease {
  void operator()(const SpectralModel* f) const {
    if (f != nullptr) f->DecrementUseCount();
  }
};
using HeldFilter = std::unique_ptr<SpectralModel, SharedFilterRelease>;

HeldFilter ProjectFilter(const ModelProject* project) {
  if (project == nullptr) return HeldFilter();
  // The type is passed by reference and may be changed by the call; it starts as the value that
  // accepts any spectral model.
  NCProjectBase::StreamTypes type = NCProjectBase::AnySpectralModelStream;
  return HeldFilter(project->GetSpectralModel(type));
}

bool IsClassType(int type) { return ModelTypeE::IsClassModel(static_cast<ModelTypeE::CombinedType>(type)); }

template <class T, T M>
bool Holds(const NCIntegralVector<T, M>& list, T value) {
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i] == value) return true;
  return false;
}

// The model numbers in index order.
std::vector<int> ModelNumbers(const ModelProject* project) {
  std::vector<int> numbers;
  if (project == nullptr) return numbers;
  for (int i = 1; i <= project->GetNumModels(); ++i) {
    const int n = project->GetModelNumber(i);
    // An index whose number comes back as -1 is skipped, so the list can be shorter than the
    // number of models.
    if (n != -1) numbers.push_back(n);
  }
  return numbers;
}

// Finds the models that name this one as a source, then those that name them. If 2 lists 1 and 3
// lists 2, starting from 1 gives {2, 3}. The visited set ends the recursion when records refer to
// each other in a circle, and keeps a model reached by two ways from being walked twice.
void WalkDependants(const ModelProject* project, int model, std::set<int>& visited, std::set<int>& out) {
  for (int n : ModelNumbers(project)) {
    if (n == model) continue;
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (!info || !Holds(info->sourceModels, model)) continue;
    if (visited.insert(n).second) {
      out.insert(n);
      WalkDependants(project, n, visited, out);
    }
  }
}

void WalkSources(const ModelProject* project, int model, std::set<int>& visited, std::set<int>& out) {
  std::unique_ptr<ModelInfo> info = RecordOf(project, model);
  if (!info) return;
  // Goes through the project's models and not through the record's source list, so a source number
  // that the project does not list is left out.
  for (int n : ModelNumbers(project)) {
    if (n == model || !Holds(info->sourceModels, n)) continue;
    if (visited.insert(n).second) {
      out.insert(n);
      WalkSources(project, n, visited, out);
    }
  }
}

// Collects descendants by the parent number stored in each record. A given candidate list replaces
// the workset group for the first level alone; deeper levels search the group of the model they
// have reached.
void WalkTree(const ModelProject* project, int model, const ModelList* candidates, std::set<int>& visited,
              std::set<int>& out) {
  const ModelList group =
      candidates != nullptr ? *candidates
                            : ModelUtilities::FindMatchingModels(project, model, false, ModelUtilities::WorksetGroup);
  for (int k = 1; k <= group.Size(); ++k) {
    const int d = group[k];
    if (d == model) continue;
    std::unique_ptr<ModelInfo> info = RecordOf(project, d);
    if (!info || info->plsTreeProperties.GetParentModel() != model) continue;
    if (visited.insert(d).second) {
      out.insert(d);
      WalkTree(project, d, nullptr, visited, out);
    }
  }
}

void AppendLag(NCIntegralVector<int, -99>& lags, int lag) {
  if (!Holds(lags, lag)) lags.push_back(lag);
}

// Positions in the dataset's variable order; IDs the dataset does not hold
// go last, by ID.
class DatasetOrder {
public:
  // With a repeated id the first position is kept, since emplace does not overwrite.
  explicit DatasetOrder(const VariableList& ids) {
    for (int i = 1; i <= ids.Size(); ++i) m_position.emplace(ids[i], i);
  }
  bool operator()(unsigned long a, unsigned long b) const {
    const int pa = Position(a), pb = Position(b);
    // Unknown ids all get INT_MAX and would tie, so they are ordered by id. This keeps the
    // comparison consistent for sorting and brings equal ids next to each other.
    return pa != pb ? pa < pb : a < b;
  }

private:
  int Position(unsigned long id) const {
    auto found = m_position.find(id);
    return found != m_position.end() ? found->second : INT_MAX;
  }
  std::unordered_map<unsigned long, int> m_position;
};

void SortList(VariableList& list, const DatasetOrder& order) { std::stable_sort(list.begin(), list.end(), order); }

void SortLags(ModelUtilities::LagList& list, const DatasetOrder& order) {
  std::stable_sort(list.begin(), list.end(), [&order](const auto& a, const auto& b) { return order(a.first, b.first); });
}

}  // namespace

namespace ModelUtilities {

CString GetPhaseName(const ModelProject*, const ModelInfo* info) {
  if (info == nullptr) return CString();
  // A positive class or phase number takes its name from the record's class and phase names;
  // otherwise the model's own name is used.
  return info->classOrPhase > 0 ? info->GetClassPhaseName(info->classOrPhase) : info->name;
}

CString GetPhaseName(const ModelProject* project, int model) {
  std::unique_ptr<ModelInfo> info = RecordOf(project, model);
  return GetPhaseName(project, info.get());
}

// Returns models that share the workset of the given one and fit the kind asked for. The model
// itself is added on request, before the kind is checked, so it is returned even when it does not
// fit the kind.
ModelList FindMatchingModels(const ModelProject* project, int model, bool include, MatchingModelE kind) {
  ModelList result;
  if (project == nullptr) return result;
  const std::vector<int> numbers = ModelNumbers(project);
  // A negative number is not a model's own number but is matched through IsMyClassMother. The
  // first model that accepts it takes its place and is included in the result whatever the caller
  // asked.
  if (model < 0) {
    int found = 0;
    for (int n : numbers) {
      std::unique_ptr<ModelInfo> info = RecordOf(project, n);
      if (info && info->IsMyClassMother(model)) {
        found = n;
        break;
      }
    }
    if (found == 0) return result;
    model = found;
    include = true;
  }
  std::unique_ptr<ModelInfo> record = RecordOf(project, model);
  if (!record) return result;
  result.reserve(10);
  if (include) result.push_back(model);
  const bool isClass = IsClassType(record->modelType);
  if ((kind == ClassModels || kind == GroupOperations) && !isClass) return result;
  if (kind == BatchClassModels && !(isClass && record->batchModel)) return result;
  for (int n : numbers) {
    if (n == model) continue;
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (!info || info->worksetID != record->worksetID) continue;
    bool joins = false;
    switch (kind) {
      case WorksetGroup: joins = true; break;
      case ClassModels:
      case GroupOperations: joins = IsClassType(info->modelType); break;
      case BatchClassModels: joins = IsClassType(info->modelType) && info->batchModel; break;
    }
    if (joins) result.push_back(n);
  }
  result.Sort(true, true);
  return result;
}

// The given model is not skipped, so it can be its own answer when it is a batch model of that
// class or phase. Returns -1 when nothing matches.
int FindMatchingBatchModel(const ModelProject* project, int classOrPhase, int model) {
  std::unique_ptr<ModelInfo> record = RecordOf(project, model);
  if (!record) return -1;
  for (int n : ModelNumbers(project)) {
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (info && info->worksetID == record->worksetID && info->classOrPhase == classOrPhase && info->batchModel)
      return n;
  }
  return -1;
}

// The first model that names the project decides the group; later models are not tried. Members
// that do not name the project are dropped, and the rest must number exactly what is expected:
// with 3 expected, a group of 4 of which 3 name it passes, while 2 throws.
ModelList GetBatchLevelSourceModels(const ModelProject* project, unsigned long projectID, int expected) {
  const CString failure("The source model(s) of the batch level project is no longer valid");
  for (int n : ModelNumbers(project)) {
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (!info || !Holds(info->batchLevelProjectIDs, projectID)) continue;
    const ModelList group = FindMatchingModels(project, n, true, BatchClassModels);
    ModelList kept;
    for (int k = 1; k <= group.Size(); ++k) {
      std::unique_ptr<ModelInfo> member = RecordOf(project, group[k]);
      if (member && Holds(member->batchLevelProjectIDs, projectID)) kept.push_back(group[k]);
    }
    if (kept.Size() != expected) throw NCError(failure);
    return kept;
  }
  throw NCError(failure);
}

// Without a phase name the first model that names the project is taken. With one, the comparison
// is exact, case included. Failure throws, so no return value means "not found".
int GetBatchLevelSourceModel(const ModelProject* project, unsigned long projectID, const char* phaseName) {
  for (int n : ModelNumbers(project)) {
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (!info || !Holds(info->batchLevelProjectIDs, projectID)) continue;
    if (phaseName == nullptr) return n;
    const CString phase = GetPhaseName(project, info.get());
    if (std::strcmp(phase.GetString(), phaseName) == 0) return n;
  }
  throw NCError(CString("The source model of the batch level project is no longer valid"));
}

// The caller owns the returned list, which is null when there are no batch ids or no paths. Ids
// and models are optional and grow together with the paths, so entry k of each belongs to path k,
// provided they come in empty.
NCStringVector* GetBatchLevelProjectPaths(const ModelProject* project, VariableList* ids, ModelList* models) {
  if (project == nullptr || project->GetObservations() == nullptr || project->GetObservations()->GetBatchID() < 1)
    return nullptr;
  auto paths = std::make_unique<NCStringVector>();
  for (int n : ModelNumbers(project)) {
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (!info) continue;
    for (int j = 1; j <= info->batchLevelProjectIDs.Size(); ++j) {
      // A record whose lists disagree in length names no path for the rest.
      if (j > info->batchLevelProjectPaths.Size()) break;
      const CString path(info->batchLevelProjectPaths[j]);
      // A path already listed is skipped before any of the three lists is touched, which keeps
      // them in step. A project named by several models is thus credited to the first.
      if (paths->FindString(path.GetString(), false, 1) >= 1) continue;
      paths->push_back(path);
      if (ids != nullptr) ids->push_back(info->batchLevelProjectIDs[j]);
      if (models != nullptr) models->push_back(n);
    }
  }
  if (paths->Size() == 0) return nullptr;
  return paths.release();
}

int GetFirstLaggedModel(const ModelProject* project, int model) {
  std::unique_ptr<ModelInfo> record = RecordOf(project, model);
  // The model asked about comes first if it has lags itself; only then does index order decide.
  // "None" is 0 here, not -1.
  if (record && record->xHasLags) return model;
  for (int n : ModelNumbers(project)) {
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (info && info->xHasLags) return n;
  }
  return 0;
}

int NumberOfOSCComponents(const ModelProject* project) {
  HeldFilter filter = ProjectFilter(project);
  // The count is read while the filter is still held, since its reference is given back on return.
  if (filter && filter->GetOSCModel() != nullptr) return filter->GetOSCModel()->GetComponents();
  return -1;
}

bool ModelHasComponents(const ModelProject* project, int model) {
  if (project == nullptr || !project->IsModelFitted(model)) return false;
  std::unique_ptr<ModelInfo> info = RecordOf(project, model);
  return info && info->SizeComponents() > 0;
}

// Gives the 1-based position among the model's X terms, or -1. Squares, interactions and lagged
// terms are passed over because they are not the variable itself. If a qualitative variable has
// several terms, the first is returned.
int GetModelIndexFromVariableID(const ModelProject* project, int model, unsigned long variableID,
                                bool acceptQualitative) {
  if (project == nullptr) return -1;
  HeldModel held(project->GetModel(model));
  const ColumnTerms* terms = held ? held->GetXTerms() : nullptr;
  if (terms == nullptr) return -1;
  for (int i = 1; i <= terms->Size(); ++i) {
    const ColumnTerm& term = (*terms)[i];
    if (term.GetTermOrder() > 1 || term.HasLags()) continue;
    if (term.HasQualitative() && !acceptQualitative) continue;
    if (term.GetMotherVariable(1) == variableID) return i;
  }
  return -1;
}

void GetModelDependencies(const ModelProject* project, int model, std::set<int>& dependants) {
  // Starting with the model marked as visited keeps it out of its own result, even when the
  // records form a circle. The output set is added to, not cleared.
  std::set<int> visited{model};
  WalkDependants(project, model, visited, dependants);
}

void GetReverseModelDependencies(const ModelProject* project, int model, std::set<int>& sources) {
  std::set<int> visited{model};
  WalkSources(project, model, visited, sources);
}

void GetPLSTreeDependencies(const ModelProject* project, int model, std::set<int>& descendants,
                            const ModelList* candidates) {
  std::set<int> visited{model};
  WalkTree(project, model, candidates, visited, descendants);
}

// Leads a derived batch variable back to the variable it was made from, by name. Whenever a step
// fails, the id comes back unchanged, so callers can pass any id.
unsigned long ResolveDerivedBatchVariable(const ModelProject* project, unsigned long id) {
  if (project == nullptr || !project->IsBatchProject()) return id;
  const NCVariables* variables = project->GetVariables();
  const VariableInfo* info = variables != nullptr ? (*variables)[id] : nullptr;
  const char* text = info != nullptr ? info->GetUserID(1) : nullptr;
  if (text == nullptr) return id;
  const std::string name(text);
  if (name.size() < 2 || name.front() != '$' || name.back() != ']') return id;
  const std::string rest = name.substr(1);
  if (rest.find("[Rel") == std::string::npos && rest.find("[Smo") == std::string::npos) return id;
  const size_t bracket = name.rfind('[');
  // The source's name ends before the character ahead of the last "[".
  if (bracket == std::string::npos || bracket < 2) return id;
  // For "$Temp.[Rel1]" the last bracket is at index 6, so 4 characters are taken from index 1,
  // giving "Temp". The "$" and the character before the bracket are dropped.
  const std::string source = name.substr(1, bracket - 2);
  const auto byName = variables->GetInfosByUserID(1);
  if (!byName) return id;
  const VarObsInfo* found = byName->GetInfo(source.c_str());
  return found != nullptr ? found->GetUniqueID() : id;
}

bool GetRequiredVariables(const ModelProject* project, int model, std::set<unsigned long>& variables,
                          std::map<unsigned long, NCIntegralVector<int, -99>>& lags) {
  if (project == nullptr) return true;
  // Seeded with the model itself, because the walk over its sources does not add it.
  std::set<int> models{model};
  GetReverseModelDependencies(project, model, models);
  auto collect = [&](const ColumnTerms* terms) {
    if (terms == nullptr) return;
    for (int i = 1; i <= terms->Size(); ++i) {
      const ColumnTerm& term = (*terms)[i];
      // Terms of higher order are not looked at, so a variable that occurs solely in a square or
      // an interaction is not collected here.
      if (term.GetTermOrder() != 1) continue;
      const unsigned long id = ResolveDerivedBatchVariable(project, term.GetMotherVariable(1));
      variables.insert(id);
      // Lags are stored under the resolved id, so those of a derived variable and of its source
      // end up in one list without repeats. A lag of 0 is not recorded.
      if (term.HasLags() && term.GetLag(1) > 0) AppendLag(lags[id], term.GetLag(1));
    }
  };
  for (int n : models) {
    HeldModel held(project->GetModel(n));
    std::unique_ptr<ModelInfo> info = RecordOf(project, n);
    if (held) {
      collect(held->GetXTerms());
      const PredictiveModel* predictive = held->GetPredictiveModel();
      const bool discriminant =
          info && ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType));
      // Y terms of discriminant models are left out, so such a model asks for its X variables and
      // those of its trimming rules.
      if (predictive != nullptr && !discriminant) collect(predictive->GetYTerms());
    }
    // Trimming rules may use variables that are in no term, so these are added too. The spec is
    // held through the loop because the rules are reached through it.
    std::unique_ptr<const WorksetSpec, SharedSpecRelease> spec(project->GetWSSpec(n));
    const TrimPhaseSpecsVector* trims = spec ? spec->GetTrimPhaseSpecsVector() : nullptr;
    if (trims == nullptr || trims->Size() == 0) continue;
    for (const auto& [phase, list] : *trims->Get()) {
      (void)phase;
      if (list == nullptr) continue;
      for (TrimPhasSpecs* trim : *list) {
        unsigned long id = 0;
        if (trim != nullptr && trim->SupplyVar(id)) variables.insert(ResolveDerivedBatchVariable(project, id));
      }
    }
  }
  return true;
}

// Narrows the collected ids to plain dataset variables, split into quantitative and qualitative,
// each with its lags. The order of steps matters: sources are added before the generated variables
// are removed, and the change to original variables comes after the filter's own variables have
// been added.
bool GetRequiredVariables(const ModelProject* project, int model, bool toOriginal, VariableList& quantitative,
                          VariableList& qualitative, LagList& quantitativeLags, LagList& qualitativeLags,
                          bool unique) {
  if (project == nullptr) return true;
  std::set<unsigned long> collected;
  std::map<unsigned long, NCIntegralVector<int, -99>> lags;
  GetRequiredVariables(project, model, collected, lags);

  const NCVariables* variables = project->GetVariables();
  const VariableList datasetIDs = NCDataSet::GetVariableIDs(project, 1);
  const DatasetOrder datasetOrder(datasetIDs);
  const BatchImportSettings* batch = project->GetBatchImportSettings();
  auto batchSource = [&](unsigned long id) { return batch != nullptr ? batch->GetSourceVar(id, variables) : kNoBatchSource; };
  auto infoOf = [&](unsigned long id) -> const VariableInfo* { return variables != nullptr ? (*variables)[id] : nullptr; };

  // Generated variables bring in their sources, which inherit their lags.
  std::set<unsigned long> sources;
  for (unsigned long id : collected) {
    const VariableInfo* info = infoOf(id);
    if (info == nullptr || CString(info->GetRecipe()).Trim().IsEmpty()) continue;
    std::unique_ptr<VariableList> from(GenVarUtilities::GetSourceOfGeneratedVariable(id, &datasetIDs, variables));
    VariableList list;
    if (from && from->Size() > 0)
      list = *from;
    else if (batchSource(id) != kNoBatchSource)
      list.push_back(batchSource(id));
    // The recipe's sources are preferred, with the batch source used when the recipe yields none.
    // A generated variable with lags 1 and 2 whose source already has 2 and 3 leaves the source
    // with 2, 3 and 1.
    for (int k = 1; k <= list.Size(); ++k) {
      const unsigned long source = ResolveDerivedBatchVariable(project, list[k]);
      sources.insert(source);
      auto lagged = lags.find(id);
      if (lagged == lags.end()) continue;
      NCIntegralVector<int, -99> inherited = lagged->second;
      for (int l = 1; l <= inherited.Size(); ++l) AppendLag(lags[source], inherited[l]);
    }
  }
  collected.insert(sources.begin(), sources.end());

  // Plain means that the dataset holds the variable and that it comes from no model, recipe or
  // batch source. Everything else is dropped from the result.
  auto isPlain = [&](unsigned long id, const VariableInfo* info) {
    return info != nullptr && info->GetSourceModel() < 1 && CString(info->GetRecipe()).Trim().IsEmpty() &&
           batchSource(id) == kNoBatchSource;
  };
  for (unsigned long id : collected) {
    const VariableInfo* info = infoOf(id);
    if (!isPlain(id, info)) {
      // The lags go together with the variable; otherwise a lag list could be reported for an id
      // that is in neither output list.
      lags.erase(id);
      continue;
    }
    (info->IsQualitative() ? qualitative : quantitative).push_back(id);
  }
  for (const auto& [id, list] : lags) {
    const VariableInfo* info = infoOf(id);
    if (!isPlain(id, info)) continue;
    (info->IsQualitative() ? qualitativeLags : quantitativeLags).emplace_back(id, list);
  }

  HeldFilter filter = ProjectFilter(project);
  const bool newVariables = filter && filter->TransformsToNewVariables();
  // A filter that keeps the variables' places works on all its variables together, so all of them
  // are required even if the model uses a few. Filters that make new variables, and those of type
  // FilterWCTS, are left out.
  if (filter && filter->GetFilterType() != SpectralModel::FilterWCTS && !newVariables) {
    const VariableList* own = toOriginal ? filter->GetOriginalVarVec() : filter->GetVarVec();
    if (own != nullptr)
      for (int k = 1; k <= own->Size(); ++k)
        if (!Holds(quantitative, (*own)[k])) quantitative.push_back((*own)[k]);
  }
  SortList(qualitative, datasetOrder);
  SortList(quantitative, datasetOrder);
  SortLags(quantitativeLags, datasetOrder);
  SortLags(qualitativeLags, datasetOrder);

  if (toOriginal && filter) {
    if (const WCSModel* wcs = filter->GetWCSModel()) {
      // The coefficients among the ids are replaced by the whole original spectrum, so the list
      // may grow. It is sorted again because the new ids have places of their own in the dataset.
      std::unique_ptr<VariableList> rebuilt(WaveletReconstructor::ReconstructVariableNames(wcs, &quantitative, unique));
      if (rebuilt) quantitative = *rebuilt;
      SortList(quantitative, datasetOrder);
    } else if (!newVariables && filter->GetVarVec() != nullptr && filter->GetOriginalVarVec() != nullptr) {
      const VariableList& own = *filter->GetVarVec();
      const VariableList& original = *filter->GetOriginalVarVec();
      auto toOriginalID = [&](unsigned long id) {
        // The two lists are paired by position up to the shorter one; an id without a partner
        // stays as it is.
        for (int k = 1; k <= own.Size() && k <= original.Size(); ++k)
          if (own[k] == id) return original[k];
        return id;
      };
      for (auto& id : quantitative) id = toOriginalID(id);
      // Originals sort where their filtered counterparts stand. With dataset order 1, 2, 11, 12
      // and the pairs 11 to 21 and 12 to 22, the order becomes 1, 2, 21, 22. Under the plain
      // dataset order, originals the dataset does not hold would all go last.
      VariableList replaced(datasetIDs);
      for (auto& id : replaced) id = toOriginalID(id);
      SortList(quantitative, DatasetOrder(replaced));
    } else {
      SortList(quantitative, datasetOrder);
    }
    // std::unique removes neighbouring repeats alone, so it relies on the sort that each branch
    // above has just done.
    quantitative.erase(std::unique(quantitative.begin(), quantitative.end()), quantitative.end());
  }
  return true;
}

}  // namespace ModelUtilities
