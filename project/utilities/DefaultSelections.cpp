/*
 * Stores selections in the project's "DefaultSelection" settings and reads them back as defaults.
 * X and Y terms are written to subsections of their own as lists joined by ';', and are compared
 * with the terms of the model at hand when an index is wanted. A stored observation or variable
 * counts only if it occurs in the current model, prediction set or dataset; otherwise the first
 * one there is used. Batch names form a list whose first entry is the current one. Project objects
 * are held by use count just while their lists are searched.
 */
#include "project/utilities/DefaultSelections.h"

#include <memory>
#include <sstream>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace ProjectUtilities {
namespace {

using SectionPtr = std::unique_ptr<ConfigurationSection>;

const char* const DefaultSelectionSection = "DefaultSelection";

// A use of a project-owned, use-counted object, released on scope exit.
template <typename T>
struct UseHold {
  // Takes over a use that has already been counted and does not add one. Null is allowed and
  // releases nothing.
  explicit UseHold(T* object) : object(object) {}
  // A copy would release the same use twice.
  UseHold(const UseHold&) = delete;
  UseHold& operator=(const UseHold&) = delete;
  ~UseHold() {
    if (object != nullptr) object->DecrementUseCount();
  }
  T* object;
};

// The returned section is deleted by the unique_ptr, so every call obtains one that the caller
// owns. The constness is cast away because the writing functions use this section as well.
SectionPtr DefaultSection(const NCProject& project) {
  return SectionPtr(const_cast<ConfigurationSection*>(project.GetProjectSettings(DefaultSelectionSection)));
}

// The parent section is destroyed on return, while the subsection lives on with the caller. Null
// means that the settings have no such section.
SectionPtr TermSection(const NCProject& project, const char* name) {
  SectionPtr parent = DefaultSection(project);
  if (!parent) return nullptr;
  return SectionPtr(parent->CreateSubSection(name));
}

// Calls get with 1 to order, so factors 7 and 12 give "7;12". ReadNumberList parses the same form.
template <typename Get>
std::string JoinedFactors(int order, Get get) {
  std::ostringstream text;
  for (int k = 1; k <= order; ++k) {
    if (k > 1) text << ';';
    text << get(k);
  }
  return text.str();
}

// Replaces the stored term completely. Parts the new term lacks are deleted, since lags left from
// an earlier term would otherwise be read back together with the new mother variables.
void WriteTerm(const NCProject& project, const char* sectionName, const ColumnTerm& term) {
  SectionPtr section = TermSection(project, sectionName);
  if (!section) return;
  const int order = term.GetTermOrder();
  if (term.HasMotherVariables())
    section->WriteKey("MotherVariables", JoinedFactors(order, [&](int k) { return term.GetMotherVariable(k); }));
  else
    section->DeleteKey("MotherVariables");
  if (term.HasLags())
    section->WriteKey("Lags", JoinedFactors(order, [&](int k) { return term.GetLag(k); }));
  else
    section->DeleteKey("Lags");
  if (term.HasQualitative())
    section->WriteKey("QualSetting", JoinedFactors(order, [&](int k) { return term.GetQualSetting(k); }));
  else
    section->DeleteKey("QualSetting");
}

// Numbers joined by ';'. An empty value succeeds and leaves values alone;
// anything else that is not such a list fails, keeping what was parsed.
template <typename T, T Missing>
bool ReadNumberList(const ConfigurationSection& section, const char* key, NCIntegralVector<T, Missing>& values) {
  std::string text;
  // A missing key fails without touching the values.
  if (!section.ReadKey(key, text)) return false;
  if (text.empty()) return true;
  values.Clear();
  std::size_t at = 0;
  while (true) {
    std::size_t end = at;
    // One sign is accepted before the digits, so "12;-3" parses as 12 and -3.
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const std::size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // An entry without digits ends the parse: "7;" and "7;;8" both fail with 7 kept.
    if (end == digits) return false;
    long long value = 0;
    // The text is known to be a number here, but one too long for long long still makes stoll
    // throw; that becomes an ordinary failure.
    try {
      value = std::stoll(text.substr(at, end - at));
    } catch (const std::exception&) {
      return false;
    }
    values.push_back(static_cast<T>(value));
    if (end == text.size()) return true;
    // No other separator is accepted, not even a blank before the semicolon.
    if (text[end] != ';') return false;
    at = end + 1;
  }
}

// Null when no readable term is stored.
std::unique_ptr<ColumnTerm> ReadTerm(const NCProject& project, const char* sectionName) {
  SectionPtr section = TermSection(project, sectionName);
  if (!section) return nullptr;
  NCIntegralVector<unsigned long, 0> mothers;
  // Mother variables are required for a term, while lags and settings are optional. That is why
  // the results of the two reads below are ignored and an empty list is passed on as null.
  if (!ReadNumberList(*section, "MotherVariables", mothers)) return nullptr;
  NCIntegralVector<int, -99> lags;
  NCIntegralVector<unsigned long, 0> settings;
  ReadNumberList(*section, "Lags", lags);
  ReadNumberList(*section, "QualSetting", settings);
  return std::make_unique<ColumnTerm>(mothers, lags.Size() > 0 ? &lags : nullptr,
                                      settings.Size() > 0 ? &settings : nullptr);
}

// Stores the term itself and not its index, so that GetVarIndex can find it again in a model that
// orders its terms differently. An unknown model or an index outside 1 to the number of terms
// leaves the stored term as it was.
void SetVarIndex(NCProject& project, int model, int index, bool yTerms) {
  if (project.GetModelIndex(model) <= 0) return;
  // The cast makes the call go through the const interface of the project.
  UseHold<const ProjectionModel> hold(static_cast<const NCProject&>(project).GetModel(model));
  if (hold.object == nullptr) return;
  const ColumnTerms* terms = yTerms ? hold.object->GetYTerms() : hold.object->GetXTerms();
  if (terms == nullptr || index < 1 || index > terms->Size()) return;
  WriteTerm(project, yTerms ? "YTerm" : "XTerm", (*terms)[index]);
}

// Returns the place of the stored term among the model's terms, for example 3 if it equals the
// third. Every failure gives 1, even for a model without terms, so the result does not prove that
// such a term exists.
int GetVarIndex(const NCProject& project, int model, bool yTerms) {
  std::unique_ptr<ColumnTerm> stored = ReadTerm(project, yTerms ? "YTerm" : "XTerm");
  if (!stored) return 1;
  UseHold<const ProjectionModel> hold(project.GetModel(model));
  if (hold.object == nullptr) return 1;
  const ColumnTerms* terms = yTerms ? hold.object->GetYTerms() : hold.object->GetXTerms();
  if (terms == nullptr) return 1;
  for (int i = 1; i <= terms->Size(); ++i)
    if ((*terms)[i] == *stored) return i;
  return 1;
}

// With identifiers 10, 11, 12 a stored 11 is returned, while a stored 40, or none at all, gives
// 10. Without identifiers the result is 0.
unsigned long StoredOrFirst(bool read, int stored, const NCIntegralVector<unsigned long, 0>* ids) {
  if (ids == nullptr || ids->Size() == 0) return 0;
  if (read) {
    // Passing through unsigned int avoids sign extension where unsigned long is wider: a stored -1
    // becomes 4294967295, so large identifiers kept as negative integers are still found.
    const unsigned long value = static_cast<unsigned long>(static_cast<unsigned int>(stored));
    for (int i = 1; i <= ids->Size(); ++i)
      if ((*ids)[i] == value) return value;
  }
  return (*ids)[1];
}

// Picks the list a batch name belongs to. A prediction set taken from the primary dataset shares
// that dataset's list, so both have the same current batch. The results are string literals and
// stay valid after the hold is released.
const char* BatchListKey(const NCProject& project, bool predictionSet) {
  if (!predictionSet) return "SelectedBatches";
  // A prediction set that cannot be built (no dataset yet) is not the
  // primary dataset's; remembering a batch must not fail on it.
  try {
    UseHold<const NCPredSet> set(project.GetPredSet());
    if (set.object != nullptr && set.object->IsFromPrimaryDataset()) return "SelectedBatches";
  } catch (const Exception&) {
  }
  return "PredictionSelectedBatches";
}

NCError PrimaryDataSetNotLoaded() { return NCError(CString("The primary dataset could not be loaded.")); }

}  // namespace

void SetDefaultXTerm(NCProject& project, const ColumnTerm& term) { WriteTerm(project, "XTerm", term); }
void SetDefaultYTerm(NCProject& project, const ColumnTerm& term) { WriteTerm(project, "YTerm", term); }
void SetDefaultXVarIndex(NCProject& project, int model, int index) { SetVarIndex(project, model, index, false); }
void SetDefaultYVarIndex(NCProject& project, int model, int index) { SetVarIndex(project, model, index, true); }
int GetDefaultXVarIndex(const NCProject& project, int model) { return GetVarIndex(project, model, false); }
int GetDefaultYVarIndex(const NCProject& project, int model) { return GetVarIndex(project, model, true); }

// The source of valid identifiers is chosen in this order: the model's predictions, the prediction
// set, the model, the primary dataset. The holds last until the identifier has been picked, and it
// is returned by value.
unsigned long GetDefaultSelectedObservation(const NCProject& project, int model, bool predictionSet) {
  int stored = 0;
  // Tells a stored 0 from no stored value at all.
  bool read = false;
  if (SectionPtr section = DefaultSection(project))
    read = section->ReadInt(predictionSet ? "PredSetObs" : "Obs", stored);
  if (predictionSet && model >= 1) {
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
    UseHold<const NCPredictions> predictions(
        project.GetPredictions(model, info != nullptr && info->batchModel));
    return StoredOrFirst(read, stored, predictions.object != nullptr ? predictions.object->GetObsIDs() : nullptr);
  }
  if (predictionSet) {
    UseHold<const NCPredSet> set(project.GetPredSet());
    return StoredOrFirst(read, stored, set.object != nullptr ? set.object->GetObsIDs() : nullptr);
  }
  if (model >= 1) {
    UseHold<const ProjectionModel> hold(project.GetModel(model));
    return StoredOrFirst(read, stored, hold.object != nullptr ? hold.object->GetObsIDs() : nullptr);
  }
  // Without the primary dataset this throws, whereas a missing model or prediction set gives 0.
  UseHold<const NCDataSet> dataSet(project.GetDataSet(1));
  if (dataSet.object == nullptr) throw PrimaryDataSetNotLoaded();
  return StoredOrFirst(read, stored, dataSet.object->GetObsIDs());
}

unsigned long GetDefaultSelectedVariable(const NCProject& project, int model, bool predictionSet) {
  int stored = 0;
  bool read = false;
  if (SectionPtr section = DefaultSection(project)) read = section->ReadInt("Variable", stored);
  // A model takes precedence here, and the prediction set flag then has no effect.
  if (model >= 1) {
    UseHold<const ProjectionModel> hold(project.GetModel(model));
    const ColumnTerms* terms = hold.object != nullptr ? hold.object->GetXTerms() : nullptr;
    if (terms == nullptr || terms->Size() == 0) return 0;
    const unsigned long value = static_cast<unsigned long>(static_cast<unsigned int>(stored));
    if (read && terms->FindFirst(value) > 0) return value;
    // The fallback is the first factor of the first X term, so the result is a variable identifier
    // and not a term index.
    return (*terms)[1].GetMotherVariable(1);
  }
  if (predictionSet) {
    UseHold<const NCPredSet> set(project.GetPredSet());
    return StoredOrFirst(read, stored, set.object != nullptr ? set.object->GetVarIDs() : nullptr);
  }
  UseHold<const NCDataSet> dataSet(project.GetDataSet(1));
  if (dataSet.object == nullptr) throw PrimaryDataSetNotLoaded();
  return StoredOrFirst(read, stored, dataSet.object->GetVarIDs());
}

void SetDefaultSelectedBatch(NCProject& project, const CString& name, bool predictionSet) {
  SectionPtr section = DefaultSection(project);
  if (!section) return;
  std::vector<CString> names;
  section->ReadStringVector(BatchListKey(project, predictionSet), names, ';');
  // Moves the name to the front: with "B1;B2;B3" stored, choosing B3 gives "B3;B1;B2", and
  // choosing B4 gives "B4;B1;B2;B3". Erasing invalidates the iterator, so the loop must end there.
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (*it == name) {
      names.erase(it);
      break;
    }
  }
  names.insert(names.begin(), name);
  section->WriteStringVector(BatchListKey(project, predictionSet), names, ';');
}

CString GetDefaultSelectedBatch(const NCProject& project, bool predictionSet) {
  SectionPtr section = DefaultSection(project);
  std::string text;
  if (!section || !section->ReadKey(BatchListKey(project, predictionSet), text)) return CString();
  const std::size_t separator = text.find(';');
  // A list of one name has no separator; find then returns npos and substr takes the whole text.
  return CString(text.substr(0, separator).c_str());
}

// Replaces the whole list in the given order, so the first name becomes the one
// GetDefaultSelectedBatch returns.
void SetDefaultSelectedBatches(NCProject& project, const std::vector<CString>& names, bool predictionSet) {
  if (SectionPtr section = DefaultSection(project))
    section->WriteStringVector(BatchListKey(project, predictionSet), names, ';');
}

int GetDefaultSelectedBatches(const NCProject& project, std::vector<CString>& names, bool predictionSet) {
  SectionPtr section = DefaultSection(project);
  const char* key = BatchListKey(project, predictionSet);
  // Without a stored list the caller's names stay untouched and 0 is returned, so the return value
  // has to be checked before using them.
  if (!section || !section->HasKey(key)) return 0;
  names.clear();
  section->ReadStringVector(key, names, ';');
  return static_cast<int>(names.size());
}

}  // namespace ProjectUtilities
