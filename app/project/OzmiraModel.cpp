/*
 * Binds one fitted model of a project and answers questions about its type, names, terms, classes
 * and observation numbers, mostly by asking the project again and caching the longer lists.
 * Binding comes first: it empties the object, takes a reference to the model, reads the stored
 * settings, and then fills the X and Y names, because the settings can change the type the Y names
 * depend on. Lists are built on first use and kept in members that several methods share, so a
 * getter may be called just to fill them. Term names link the caches: a term number gives a name,
 * and the name gives positions in the primary dataset. Numbers handed in and out count from 1,
 * with -1 as the usual answer for not found.
 */
#include "app/project/OzmiraModel.h"

#include <algorithm>
#include <memory>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/core/Lingo.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"

#if __has_include("app/project/ProjectConfiguration.h")
#include "app/project/ProjectConfiguration.h"
// Selects at compile time whether loading, saving and deleting model settings go to the functions
// of ProjectConfiguration.h or to the fallback branches at the end of this source.
#define OZ_HAVE_PROJECT_CONFIGURATION 1
#endif
#include "app/project/ProjectUtilities.h"

namespace {

// The text a model without a title shows; a description equal to it counts
// as empty.
const char kUntitled[] = "Untitled";

// The range is 0x50 to 0x5F, so the high four bits are 5 and the low four bits give the method: 82
// is 0x52 (method 2) and 88 is 0x58 (method 8). Method tests elsewhere mask with 0xF for this
// reason.
bool IsDiscriminant(int type) { return type >= 80 && type <= 95; }

// The caller owns the returned info. Numbers below 1 give null, so an object with no model bound,
// whose number is 0, gets null here and callers fall back to their empty answer.
std::unique_ptr<ModelInfo> InfoOf(const NCProject* project, int n) {
  if (!project || n < 1) return nullptr;
  return std::unique_ptr<ModelInfo>(project->GetModelInfo(n));
}

// The primary dataset under a counted reference.
OzmiraProject::DataSetPtr PrimaryOf(NCProject* project) {
  return OzmiraProject::DataSetPtr(project ? project->GetDataSet(1) : nullptr);
}

// Copies the 1-based ID vector into a 0-based list for the standard algorithms; a position found
// in the list needs 1 added to become a project number again. A null vector gives an empty list.
std::vector<unsigned long> IDsOf(const NCIntegralVector<unsigned long, 0>* ids) {
  std::vector<unsigned long> list;
  if (ids)
    for (int i = 1; i <= ids->Size(); ++i) list.push_back((*ids)[i]);
  return list;
}

// 1-based position of the first exact match, or -1. Callers test for > 0.
int PositionOf(const std::vector<CString>& list, const CString& name) {
  const auto found = std::find(list.begin(), list.end(), name);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin()) + 1;
}

}  // namespace

// 88 is answered before the lookup. For other method 8 codes the suffix is cut, so a name
// "OPLS/O2PLS" shows as "OPLS". A code without a name gives an empty text.
CString ModelTypeDisplayName(int type) {
  if (type == 88) return "OPLS-DA";
  const char* name = ModelTypeE::GetModelTypeName(ModelTypeE::ToModelType(type));
  CString text(name ? name : "");
  if ((type & 0xF) == 8) text.Replace("/O2PLS", "");
  return text;
}

// Binds no model yet: the number is 0 and the lists are empty until SetModel runs. A project
// pointer that yields no NCProject here is asked again by SetModel.
OzmiraModel::OzmiraModel(OzmiraProject* project)
    : project(project), ncProject(project ? project->GetProject() : nullptr) {}

// The delegated constructor has finished before SetModel runs, so when SetModel throws, the
// destructor still runs and releases a model already taken.
OzmiraModel::OzmiraModel(OzmiraProject* project, int n) : OzmiraModel(project) { SetModel(n); }

OzmiraModel::~OzmiraModel() {
  // The texts and lists go first, the model reference last.
  daVariableName.Empty();
  termVariables.clear();
  excludedVariables.clear();
  yNames.clear();
  xVariableNames.clear();
  xTermNames.clear();
  model = ModelPtr();
}

void OzmiraModel::Reset() {
  model = ModelPtr();
  xTermNames.clear();
  xVariableNames.clear();
  yNames.clear();
  excludedVariables.clear();
  excludedComputed = false;
  classNames.clear();
  worksetClassNames.clear();
  observationClasses.clear();
  activePredictionSets.clear();
  oplsdaVariableRead = false;
  oplsdaGenerated = false;
  oplsdaVariable.Empty();
  plsdaVariable.Empty();
  groupBy.Reset();
}

// The model and its classes stay bound. The term-variable map must go together with the name lists
// because its keys are term names built from the first ID label; old keys would not match names
// rebuilt from changed labels.
void OzmiraModel::ClearTermCaches() {
  xTermNames.clear();
  xVariableNames.clear();
  yNames.clear();
  excludedComputed = false;
  excludedVariables.clear();
  termVariables.clear();
}

bool OzmiraModel::SetModel(int n) {
  // The previous model is dropped before n is checked, so a throw for an unfitted n leaves the
  // object with no model rather than with the old one.
  Reset();
  if (!ncProject) ncProject = project ? project->GetProject() : nullptr;
  CString text;
  if (!ncProject || !ncProject->IsModelFitted(n)) {
    text.Format("Model %d is not fitted. Only fitted models can be opened in %s.", n,
                OvSystemInfo::GetApplicationName().GetString());
    throw Exception(text);
  }
  model = ModelPtr(ncProject->GetModel(n));
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, n);
  if (!model.Get() || !info) {
    text.Format("Internal error: Model information about model number %d could not be read.", n);
    throw Exception(text);
  }
  const int stored = info->modelType;
  // Method 8 models are accepted with one Y column, or with several when the type is discriminant,
  // where the Y columns stand for classes. Type 8 with 2 Y columns is refused; type 88 with 3 is
  // accepted.
  if ((stored & 0xF) == 8 && !IsDiscriminant(stored) && info->numYColumns > 1) {
    text.Format("OPLS models with many Y variables are not supported in this version of %s.",
                OvSystemInfo::GetApplicationName().GetString());
    throw Exception(text);
  }
  if (stored == 68) {
    text.Format("Model %d is a OPLS-Class model. OPLS-Class models are not supported in this version of %s.", n,
                OvSystemInfo::GetApplicationName().GetString());
    throw Exception(text);
  }
  TemplateConfiguration configuration;
  // Needs the model bound, since the settings are looked up by its number. It must come before
  // GetYVariables and GetModelTypeName, which both depend on whether an OPLS-DA variable was read.
  LoadModelData(&configuration);
  GetXVariables();
  GetYVariables();
  SetLingoTerm("$(ModelTitle)", GetModelDescription(0), false);
  SetLingoTerm("$(ModelType)", GetModelTypeName(-1), false);
  SetLingoTerm("$(ModelName)", info->name, false);
  SetLingoTerm("$(ProjectTitle)", GetDocumentTitle(), false);
  // The project's active model makes the template it was made with the open
  // document's: the report names that template and its settings, a
  // template saved from the project keeps its responses, and a save writes
  // it back instead of an empty one. Without a document, or for a model
  // read only to answer questions, the configuration is not made current;
  // its terminology still applies.
  OzmiraDoc* document = templateStored && project != nullptr && project->GetActiveModel().get() == this
                            ? GetCurrentDocument(false)
                            : nullptr;
  if (document != nullptr && document->GetProject() == project)
    SetDocumentTemplateConfiguration(configuration, document);
  else
    ApplyLingo(configuration.lingo);
  return true;
}

// 0 means no model is bound; InfoOf turns that into null.
int OzmiraModel::GetModelNumber() const { return model.Get() ? model->GetModelNumber() : 0; }

// 255 is the answer when there is no model information. Otherwise the stored type is returned,
// except that a method 4 type with an OPLS-DA variable read becomes 88: a stored 84 (0x54) gives
// 88 when raw is false and 84 when raw is true.
int OzmiraModel::GetModelType(bool raw) const {
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  if (!info) return 255;
  const int type = info->modelType;
  if (!raw && (type & 0xF) == 4 && oplsdaVariableRead) return 88;
  return type;
}

// Here -1 stands for this model, while the title and description methods use 0; they replace 0 by
// the real number before calling this. An unknown number gives an empty text, and a batch model is
// named as such whatever its type code.
CString OzmiraModel::GetModelTypeName(int n) const {
  const bool self = n == -1 || n == GetModelNumber();
  if (n == -1) n = GetModelNumber();
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, n);
  if (!info) return CString();
  if (info->batchModel) return "Batch model";
  const int type = info->modelType;
  if (type == 88) return "OPLS-DA";
  if ((type & 0xF) == 4) {
    if (!self) {
      // The flags in this object describe the bound model, so for another model the same facts are
      // read from that model's own stored section. Both keys must be there, the flag true and the
      // variable not empty.
      std::unique_ptr<ConfigurationSection> section(GetModelDataSection(ncProject, n));
      if (section && section->HasKey("IsOPLSDAGenerated") && section->HasKey("OPLSDAVariable")) {
        bool generated = false;
        CString variable;
        section->ReadBool("IsOPLSDAGenerated", generated);
        section->ReadKey("OPLSDAVariable", variable);
        if (generated && !variable.IsEmpty()) return "OPLS-DA";
      }
    } else if (oplsdaVariableRead) {
      return "OPLS-DA";
    }
  }
  CString text = info->GetModelType();
  if ((type & 0xF) == 8) text.Replace("/O2PLS", "");
  return text;
}

// The text comes back trimmed, and "Untitled" in any letter case comes back empty, so callers can
// use IsEmpty alone to decide whether the model has a description.
CString OzmiraModel::GetModelDescription(int n) const {
  if (n == 0) n = GetModelNumber();
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, n);
  if (!info) return CString();
  CString text = info->GetDescription();
  text.Trim();
  if (text.CompareNoCase(kUntitled) == 0) text.Empty();
  return text;
}

void OzmiraModel::SetModelDescription(const char* text) {
  SetLingoTerm("$(ModelTitle)", text ? text : "", false);
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  if (info && ncProject) ncProject->SetModelDescription(text ? text : "", info->modelNumber);
}

// The model name appears only when the project has at least two models. With name "M3",
// description "Yield" and type "PLS" the title is "M3 - Yield (PLS)", or "M3 (PLS)" without the
// description; in a project with one model these become "Yield (PLS)" and "PLS".
CString OzmiraModel::GetModelTitle(int n) const {
  if (n == 0) n = GetModelNumber();
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, n);
  if (!info) return CString();
  CString description = GetModelDescription(n);
  description.Trim();
  const CString type = GetModelTypeName(n);
  CString title;
  if (ncProject->GetNumModels() < 2) {
    if (description.IsEmpty())
      title = type;
    else
      title.Format("%s (%s)", description.GetString(), type.GetString());
  } else if (!description.IsEmpty()) {
    title.Format("%s - %s (%s)", info->name.GetString(), description.GetString(), type.GetString());
  } else {
    title.Format("%s (%s)", info->name.GetString(), type.GetString());
  }
  return title;
}

int OzmiraModel::GetNumObservations() const { return model.Get() ? model->GetObsIDs()->Size() : 0; }

int OzmiraModel::GetNumComponents() const { return model.Get() ? model->GetComponents() : 0; }

int OzmiraModel::GetCrossValidationGroupCount() const {
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  return info ? info->cvRounds : 0;
}

// The count is the number of batch beginnings among the model's own observations, not the whole
// dataset. The unique_ptr takes ownership of the vector of beginnings, which may be null and then
// counts as 0.
int OzmiraModel::GetNumBatches() const {
  if (!model.Get() || !ncProject) return 0;
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings(
      ncProject->GetBatchImportSettings()->GetBatchBeginnings(ncProject->GetObservations(), model->GetObsIDs()));
  return beginnings ? beginnings->Size() : 0;
}

bool OzmiraModel::IsBatchModel() const {
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  return info && info->batchModel;
}

int OzmiraModel::GetPhaseNumber() const {
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  return info ? info->classOrPhase : 0;
}

// The cast is there because the pointer type wraps a non-const WorksetSpec. The result can be
// empty, so callers test Get() before use.
OzmiraModel::WorksetPtr OzmiraModel::GetWorksetSpec() const {
  if (!ncProject) return WorksetPtr();
  return WorksetPtr(const_cast<WorksetSpec*>(ncProject->GetWSSpec(GetModelNumber())));
}

// Fills two lists in one pass: term names, one row per ID label, and the dataset variables behind
// the terms. Both must be filled to count as cached. With a model bound there is at least one row,
// so callers may read row 0 once they know the result is not empty.
const OzmiraModel::NameRows& OzmiraModel::GetXVariables() {
  if (!xTermNames.empty() && !xVariableNames.empty()) return xTermNames;
  xTermNames.clear();
  xVariableNames.clear();
  if (!model.Get() || !ncProject) return xTermNames;
  const ColumnTerms* terms = model->GetXTerms();
  const NCVariables* variables = ncProject->GetVariables();
  const int rows = std::max(variables->GetNumVarObsIDs(), 1);
  xTermNames.assign(rows, std::vector<CString>());
  if (!terms) return xTermNames;
  for (int t = 1; t <= terms->Size(); ++t)
    for (int k = 1; k <= rows; ++k) xTermNames[k - 1].push_back((*terms)[t].GetName(variables, k));
  unsigned long last = 0;  // no ID
  for (int t = 1; t <= terms->Size(); ++t) {
    const ColumnTerm& term = (*terms)[t];
    // Skips further columns that share the first mother variable of the term expanded last. For a
    // qualitative variable with three settings, the first column adds the variable's name and the
    // next two are skipped.
    if (term.GetTermOrder() > 0 && term.GetMotherVariable(1) == last) continue;
    // Cross, lagged and qualitative terms have composed names, so the names of their mother
    // variables are listed instead, each once. A plain term is listed under its own name.
    if (term.GetTermOrder() > 1 || term.HasLags() || term.HasQualitative()) {
      for (int i = 1; i <= term.GetTermOrder(); ++i) {
        const VariableInfo* info = (*variables)[term.GetMotherVariable(i)];
        if (!info) continue;
        const CString name = static_cast<const VarObsInfo*>(info)->GetUserID(1);
        if (PositionOf(xVariableNames, name) < 0) xVariableNames.push_back(name);
      }
      last = term.GetTermOrder() > 0 ? term.GetMotherVariable(1) : 0;
    } else {
      xVariableNames.push_back(term.GetName(variables, 1));
    }
  }
  return xTermNames;
}

const std::vector<CString>& OzmiraModel::GetXVariableNames() {
  GetXVariables();
  return xVariableNames;
}

int OzmiraModel::GetNumXVariables() {
  const ColumnTerms* terms = model.Get() ? model->GetXTerms() : nullptr;
  if (!terms) return 0;
  int count = 0;
  for (int t = 1; t <= terms->Size(); ++t) {
    const ColumnTerm& term = (*terms)[t];
    // The next setting of the qualitative variable the previous column
    // belongs to.
    const bool sameQualitative = t > 1 && term.HasQualitative() && (*terms)[t - 1].HasQualitative() &&
                                 term.HasSameMothers((*terms)[t - 1]) && term.HasSameLags((*terms)[t - 1]);
    // Works on neighbours, so it relies on the columns of one qualitative variable being adjacent:
    // three such columns add 1, not 3. A lagged copy has different lags from the column before it
    // and starts a new count.
    if (!sameQualitative) ++count;
  }
  return count;
}

// The result's shape follows the type. Method 1 models get one empty row, which marks the cache as
// filled while giving zero Y variables; discriminant models get one row of class names; other
// models get one row per ID label.
const OzmiraModel::NameRows& OzmiraModel::GetYVariables() {
  if (!yNames.empty() || !model.Get() || !ncProject) return yNames;
  const int type = GetModelType(false);
  if ((type & 0xF) == 1) {
    yNames.assign(1, std::vector<CString>());
  } else if (IsDiscriminant(type)) {
    // Called for its side effect: it fills classNames, which is copied on the next line.
    GetObservationClasses();
    yNames.assign(1, classNames);
  } else if (const ColumnTerms* terms = model->GetYTerms()) {
    const NCVariables* variables = ncProject->GetVariables();
    const int rows = std::max(variables->GetNumVarObsIDs(), 1);
    yNames.assign(rows, std::vector<CString>());
    for (int t = 1; t <= terms->Size(); ++t)
      for (int k = 1; k <= rows; ++k) yNames[k - 1].push_back((*terms)[t].GetName(variables, k));
  }
  return yNames;
}

const std::vector<CString>& OzmiraModel::GetExcludedVariables() {
  if (excludedComputed || !model.Get() || !ncProject) return excludedVariables;
  // A flag is needed because an empty list is a valid result when the model uses all the
  // variables; testing the list itself would repeat the search on each call.
  excludedComputed = true;
  OzmiraProject::DataSetPtr dataSet = PrimaryOf(ncProject);
  if (!dataSet.Get()) return excludedVariables;
  const ColumnTerms* x = model->GetXTerms();
  const ColumnTerms* y = model->GetYTerms();
  const NCVariables* variables = ncProject->GetVariables();
  for (unsigned long id : IDsOf(dataSet->GetVarIDs())) {
    if ((x && x->FindFirst(id) > 0) || (y && y->FindFirst(id) > 0)) continue;
    if (const VariableInfo* info = (*variables)[id])
      excludedVariables.push_back(static_cast<const VarObsInfo*>(info)->GetUserID(1));
  }
  return excludedVariables;
}

// Maps each term's first-label name to the 1-based positions of its mother variables in the
// primary dataset. A cross term of the variables in positions 2 and 5 maps to {2, 5}. Mother
// variables not found in the dataset are left out, so a term may map to an empty list.
void OzmiraModel::BuildTermVariables() {
  if (!termVariables.empty() || !model.Get() || !ncProject) return;
  OzmiraProject::DataSetPtr dataSet = PrimaryOf(ncProject);
  if (!dataSet.Get()) return;
  const std::vector<unsigned long> ids = IDsOf(dataSet->GetVarIDs());
  auto position = [&](unsigned long id) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin()) + 1;
  };
  const NCVariables* variables = ncProject->GetVariables();
  if (const ColumnTerms* x = model->GetXTerms())
    for (int t = 1; t <= x->Size(); ++t) {
      const ColumnTerm& term = (*x)[t];
      std::vector<int> positions;
      for (int i = 1; i <= term.GetTermOrder(); ++i)
        if (const int p = position(term.GetMotherVariable(i)); p > 0) positions.push_back(p);
      termVariables[term.GetName(variables, 1)] = positions;
    }
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  // The Y columns of a discriminant model are classes, not dataset variables, so they get no
  // entries.
  if (info && IsDiscriminant(info->modelType)) return;
  if (const ColumnTerms* y = model->GetYTerms())
    for (int t = 1; t <= y->Size(); ++t) {
      const ColumnTerm& term = (*y)[t];
      std::vector<int> positions;
      if (term.GetTermOrder() > 0)
        if (const int p = position(term.GetMotherVariable(1)); p > 0) positions.push_back(p);
      termVariables[term.GetName(variables, 1)] = positions;
    }
}

// Turns a term number into dataset variable positions by way of the term's first-label name, which
// is the key of the map. A term number outside the list gives an empty result. With x false the
// number counts within the Y names alone, not after the X terms as in FindXTerm.
std::vector<int> OzmiraModel::GetXTermNames(int term, bool x) {
  const NameRows& rows = x ? GetXVariables() : GetYVariables();
  if (rows.empty() || term < 1 || term > static_cast<int>(rows[0].size())) return {};
  BuildTermVariables();
  const auto found = termVariables.find(rows[0][term - 1]);
  return found == termVariables.end() ? std::vector<int>() : found->second;
}

// The reverse lookup, from a dataset variable position to a term number. Y terms are numbered
// after the X terms: with 10 X terms, the second Y term is 12. The map is walked in key order, so
// when a variable occurs in several terms, the one whose name sorts first decides the answer.
int OzmiraModel::FindXTerm(int position) {
  BuildTermVariables();
  const NameRows& x = GetXVariables();
  const NameRows& y = GetYVariables();
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  const bool discriminant = info && IsDiscriminant(info->modelType);
  for (const auto& [name, positions] : termVariables) {
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) continue;
    if (!x.empty())
      if (const int p = PositionOf(x[0], name); p > 0) return p;
    if (!discriminant && !y.empty())
      if (const int p = PositionOf(y[0], name); p > 0) return static_cast<int>(x.empty() ? 0 : x[0].size()) + p;
    return -1;
  }
  return -1;
}

// Takes a number in the xVariableNames list. When that list is as long as the term list, the two
// are taken to run in parallel and v is returned as it is, without a range check.
int OzmiraModel::GetXTermOfVariable(int v) {
  const NameRows& terms = GetXVariables();
  if (terms.empty()) return -1;
  if (terms[0].size() == xVariableNames.size()) return v;
  if (v < 1 || v > static_cast<int>(xVariableNames.size())) return -1;
  const CString name = xVariableNames[v - 1];
  if (const int p = PositionOf(terms[0], name); p > 0) return p;
  // With no term of exactly this name, the first term starting with the name and an opening
  // parenthesis is taken, so "Colour" finds "Colour(red)". The parenthesis keeps "Temp" from
  // matching "Temperature(high)".
  const CString prefix = name + "(";
  for (size_t i = 0; i < terms[0].size(); ++i)
    if (terms[0][i].Left(prefix.GetLength()) == prefix) return static_cast<int>(i) + 1;
  return -1;
}

int OzmiraModel::ModelToDatasetObservation(int obs, int n) {
  // Holds the reference to another model for the length of this call and gives it back on every
  // return path. The bound model is used through a plain pointer, since the member keeps it alive.
  std::unique_ptr<ProjectionModel, void (*)(ProjectionModel*)> other(nullptr, [](ProjectionModel* m) {
    if (m) m->DecrementUseCount();
  });
  const ProjectionModel* source = model.Get();
  if (n != 0 && n != GetModelNumber() && ncProject) {
    // A model since deleted maps nothing; the project would tell the user
    // it does not exist.
    if (ncProject->GetModelIndex(n) >= 0) other.reset(ncProject->GetModel(n));
    source = other.get();
  }
  OzmiraProject::DataSetPtr dataSet = PrimaryOf(ncProject);
  if (!source || !dataSet.Get()) return -1;
  const NCIntegralVector<unsigned long, 0>* modelIDs = source->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>* dataIDs = dataSet->GetObsIDs();
  if (!modelIDs || !dataIDs) return -1;
  // Equal counts are taken to mean that the model uses the whole dataset in the same order, so
  // numbers pass through unchanged and unchecked.
  if (modelIDs->Size() == dataIDs->Size()) return obs;
  if (obs < 1 || obs > modelIDs->Size()) return -1;
  const std::vector<unsigned long> ids = IDsOf(dataIDs);
  // The binary search needs the dataset's IDs in ascending order. With dataset IDs 10, 20, 30, 40
  // and model IDs 20, 40, model observation 2 has ID 40 and maps to dataset observation 4.
  const auto found = std::lower_bound(ids.begin(), ids.end(), (*modelIDs)[obs]);
  return found != ids.end() && *found == (*modelIDs)[obs] ? static_cast<int>(found - ids.begin()) + 1 : -1;
}

// The inverse mapping, for the bound model only. With dataset IDs 10, 20, 30, 40 and model IDs 20,
// 40, dataset observation 4 gives 2, and observation 3 gives -1 because the model leaves it out.
// The model's IDs must be ascending.
int OzmiraModel::DatasetToModelObservation(int obs) {
  OzmiraProject::DataSetPtr dataSet = PrimaryOf(ncProject);
  if (!model.Get() || !dataSet.Get()) return -1;
  const NCIntegralVector<unsigned long, 0>* modelIDs = model->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>* dataIDs = dataSet->GetObsIDs();
  if (!modelIDs || !dataIDs) return -1;
  if (modelIDs->Size() == dataIDs->Size()) return obs;
  if (obs < 1 || obs > dataIDs->Size()) return -1;
  const std::vector<unsigned long> ids = IDsOf(modelIDs);
  const auto found = std::lower_bound(ids.begin(), ids.end(), (*dataIDs)[obs]);
  return found != ids.end() && *found == (*dataIDs)[obs] ? static_cast<int>(found - ids.begin()) + 1 : -1;
}

// Fills observationClasses and classNames together; a non-empty classNames marks both as cached.
// Models whose stored type is not discriminant get an empty list.
const std::vector<int>& OzmiraModel::GetObservationClasses() {
  if (!classNames.empty() || !model.Get()) return observationClasses;
  std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
  if (!info || !IsDiscriminant(info->modelType)) return observationClasses;
  WorksetPtr workset = GetWorksetSpec();
  OzmiraProject::DataSetPtr dataSet = PrimaryOf(ncProject);
  if (!workset.Get() || !dataSet.Get()) return observationClasses;
  const NCIntegralVector<int, -99>* classes = workset->GetObservationClasses();
  if (!classes) return observationClasses;
  const std::vector<CString>& names = workset->GetClasses();
  const std::vector<unsigned long> dataIDs = IDsOf(dataSet->GetObsIDs());
  const std::vector<unsigned long> modelIDs = IDsOf(model->GetObsIDs());
  observationClasses.clear();
  if (modelIDs.size() == dataIDs.size()) {
    classNames = names;
    for (int i = 1; i <= classes->Size(); ++i) observationClasses.push_back((*classes)[i]);
    return observationClasses;
  }
  // The workset's class vector is read by dataset position, so the loop walks the dataset and
  // keeps the observations the model has. A position beyond the end of that vector counts as class
  // 0.
  for (size_t i = 0; i < dataIDs.size(); ++i) {
    if (!std::binary_search(modelIDs.begin(), modelIDs.end(), dataIDs[i])) continue;
    const int c = static_cast<int>(i) + 1 <= classes->Size() ? (*classes)[static_cast<int>(i) + 1] : 0;
    // The number stored stays the workset's, while classNames collects only the classes met, in
    // order of first appearance. With workset classes A, B, C and a model holding only
    // observations of C, the numbers are all 3 and classNames is just C.
    observationClasses.push_back(c);
    if (c > 0 && c <= static_cast<int>(names.size()) && PositionOf(classNames, names[c - 1]) < 0)
      classNames.push_back(names[c - 1]);
  }
  return observationClasses;
}

// With fromWorkset false, the classes are those found among the model's observations; with true,
// all classes the workset defines, which may be more. Each has its own cache, and both are
// returned as copies.
std::vector<CString> OzmiraModel::GetClasses(bool fromWorkset) {
  if (!fromWorkset) {
    GetObservationClasses();
    return classNames;
  }
  if (worksetClassNames.empty() && model.Get()) {
    std::unique_ptr<ModelInfo> info = InfoOf(ncProject, GetModelNumber());
    if (info && IsDiscriminant(info->modelType))
      if (WorksetPtr workset = GetWorksetSpec(); workset.Get()) worksetClassNames = workset->GetClasses();
  }
  return worksetClassNames;
}

// Numbers follow the workset's full class list. An unknown name gets one more than the class
// count, not -1: with classes A, B, C, the names B and X give 2 and 4. The result has as many
// entries as names, in the same order.
std::vector<int> OzmiraModel::GetClassIndexes(const std::vector<CString>& names) {
  const std::vector<CString> all = GetClasses(true);
  std::vector<int> indexes;
  if (names == all) {
    for (size_t i = 0; i < all.size(); ++i) indexes.push_back(static_cast<int>(i) + 1);
    return indexes;
  }
  for (const CString& name : names) {
    const int p = PositionOf(all, name);
    indexes.push_back(p > 0 ? p : static_cast<int>(all.size()) + 1);
  }
  return indexes;
}

CString OzmiraModel::GetDAVariableName() {
  // Called to fill classNames and observationClasses, which the loop below reads; the returned
  // copy is not needed.
  GetClasses(false);
  const int type = GetModelType(false);
  if (daVariableName.IsEmpty() && (type & 0xF) == 8)
    for (int c : observationClasses) {
      if (c == 0) continue;
      if (c >= 1 && c <= static_cast<int>(classNames.size())) daVariableName = classNames[c - 1];
      break;
    }
  // The discriminant models the program makes keep their class variable as
  // the grouping column of their settings, which follows the model bound
  // rather than the cache kept across bindings.
  if (daVariableName.IsEmpty() && (type & 0xF) != 8 && type >= 80 && type <= 95) return groupBy.column;
  return daVariableName;
}

bool OzmiraModel::LoadModelData(TemplateConfiguration* configuration) {
#ifdef OZ_HAVE_PROJECT_CONFIGURATION
  return LoadProjectConfiguration(*this, configuration);
#else
  // Until the configuration layout is read, only the OPLS-DA variable.
  (void)configuration;
  std::unique_ptr<ConfigurationSection> section(GetModelDataSection(ncProject, GetModelNumber()));
  if (!section) return false;
  section->ReadKey("OPLSDAVariable", oplsdaVariable);
  // The text decides, not the presence of the key: a stored but empty variable leaves the flag
  // false, and the model keeps its stored type in GetModelType.
  oplsdaVariableRead = !oplsdaVariable.IsEmpty();
  section->ReadBool("IsOPLSDAGenerated", oplsdaGenerated);
  section->ReadKey("PLSDAVariable", plsdaVariable);
  return true;
#endif
}

bool OzmiraModel::SaveModelData() {
#ifdef OZ_HAVE_PROJECT_CONFIGURATION
  return SaveProjectConfiguration(*this);
#else
  return true;
#endif
}

// Static and given the project and number directly, so no object has to be bound to the model
// whose settings are removed.
void OzmiraModel::DeleteModelData(NCProject* project, int model) {
#ifdef OZ_HAVE_PROJECT_CONFIGURATION
  DeleteProjectConfiguration(project, model);
#else
  (void)project;
  (void)model;
#endif
}
