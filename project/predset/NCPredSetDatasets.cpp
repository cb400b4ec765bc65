// The two conversions between a prediction set and the project's datasets:
// filling a new set from the parts of an imported table, whose descriptions
// join the project's lists, and storing a set as a new dataset whose
// observations are new descriptions named "P_" after the set's rows.
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"

namespace {

constexpr float kImportedMissing = -99.0f;

// The setting number a stored code names among count settings, 0 for none.
// A text that named no setting was coded as the largest float, which no int
// holds: the range is checked before the code is truncated.
int ImportedSettingOfCode(float code, int count) {
  // The first test is negated so that a NaN, which fails every comparison, also gives 0. With
  // count 3, a code of 3.0 gives 3, while 0.5 and 4.0 give 0.
  if (!(code >= 1.0f) || code >= static_cast<float>(count) + 1.0f) return 0;
  return static_cast<int>(code);
}

// text, or text with "_1", "_2", ... when the index already holds it.
CString ImportedUniqueName(const CString& text, const InfosByUserID* index) {
  // Without an index nothing can clash and the text is returned as it is. The result is not
  // entered in the index here, so the same text gives the same answer until the index changes;
  // SaveAsDataSet relies on this to give all rows of one batch the same new name.
  if (index == nullptr || index->GetInfo(text.GetString()) == nullptr) return text;
  for (int i = 1;; ++i) {
    // With "P_A" and "P_A_1" both held, the loop tries "P_A_1", then returns "P_A_2".
    CString suffix;
    suffix.Format("_%i", i);
    CString candidate = text;
    candidate += suffix;
    if (index->GetInfo(candidate.GetString()) == nullptr) return candidate;
  }
}

CString ImportLogStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  CString log("[");
  log += stamp;
  log += "]\n\n";
  return log;
}

}  // namespace

// Works through the incoming variables in column order, emptying each slot once its description
// has been handed to the project's list or deleted, so that no description has two owners. Codes
// in components->data are rewritten in place to the project's setting numbers, so the matrix must
// be read only after this call.
void NCPredSet::AddVariableIDs(DatasetComponents* components, NCIntegralVector<unsigned long, 0>& ids) {
  if (components == nullptr || project == nullptr) return;
  NCVariables* variables = project->GetVariables();
  if (components->variables != nullptr) {
    std::vector<VariableInfo*>& incoming = *components->variables;
    boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      VariableInfo* v = incoming[i];
      if (v == nullptr) continue;
      const int column = static_cast<int>(i) + 1;
      const VarObsInfo* found = index->GetInfo(v->GetUserID(1));
      if (found == nullptr) {
        // The slot is emptied before the list takes the description over; the ID is then read from
        // what Add returns.
        incoming[i] = nullptr;
        ids.push_back(variables->Add(v, nullptr)->GetUniqueID());
        continue;
      }
      VariableInfo* p = (*variables)[found->GetUniqueID()];
      // Comparing the dynamic types also covers the static casts below: once v is known to be
      // qualitative, p is of the same class.
      if (p == nullptr || typeid(*p) != typeid(*v)) {
        CString text(LanguageString::Get(10052));
        text += v->GetUserID(1);
        text += LanguageString::Get(10053);
        if (UserComm* user = UserComm::GetUserComm()) user->FatalError(text, LanguageString::Get(10054));
        // The descriptions handled so far belong to the project now or are
        // gone; the components keep the rest.
        std::vector<VariableInfo*> rest(incoming.begin() + static_cast<std::ptrdiff_t>(i), incoming.end());
        // Slot i still holds the refused description, so it stays with the components along with
        // those after it: a mismatch at the third of five variables leaves three.
        incoming.swap(rest);
        throw NCError(text);
      }
      if (v->IsQualitative()) {
        const auto& from = static_cast<const QualitativeVariableInfo&>(*v);
        auto& to = static_cast<QualitativeVariableInfo&>(*p);
        // Indexed by the imported setting number, which counts from 1; element 0 is unused. If the
        // import has "low", "high" and the project "High", "Mid", then "low" is appended as 3 and
        // "high" matches 1 regardless of case, so cells coded 1 become 3 and cells coded 2 become
        // 1.
        std::vector<int> map(static_cast<std::size_t>(from.SizeSettings()) + 1, 0);
        for (int b = 1; b <= from.SizeSettings(); ++b) {
          const CString name(from.GetSettingName(b));
          int number = 0;
          for (int k = 1; k <= to.SizeSettings() && number == 0; ++k)
            if (name.CompareNoCase(to.GetSettingName(k)) == 0) number = k;
          if (number == 0) {
            to.AppendSetting(name.GetString());
            variables->SetIsDirty(true);
            // The setting just appended is the last one, so the new size is its number.
            number = to.SizeSettings();
          }
          map[static_cast<std::size_t>(b)] = number;
        }
        NCDataMatrix<float>* values = components->data;
        if (values != nullptr && column <= values->SizeColumns())
          for (int r = 1; r <= values->SizeRows(); ++r) {
            const float code = (*values)[r][column];
            // An exact comparison works here because -99 has an exact float representation.
            if (code == kImportedMissing) continue;
            const int b = ImportedSettingOfCode(code, from.SizeSettings());
            const int mapped = b >= 1 ? map[static_cast<std::size_t>(b)] : 0;
            (*values)(r, column, mapped >= 1 ? static_cast<float>(mapped) : kImportedMissing);
          }
      }
      ids.push_back(p->GetUniqueID());
      incoming[i] = nullptr;
      // Deleted only now, because from refers to this object throughout the recoding above.
      delete v;
    }
    incoming.clear();
  }
  if (components->variableIDLabels != nullptr) variables->Set_ID_Labels(components->variableIDLabels);
}

// Expects an empty set: variable and observation IDs are appended, while the sources and the
// matrix are replaced, and the three row-wise members must end up equally long.
void NCPredSet::CreateFromDatasetComponents(DatasetComponents* components) {
  if (components == nullptr || project == nullptr) return;
  const int columns = components->variables != nullptr ? static_cast<int>(components->variables->size()) : 0;
  const int rows = components->observations != nullptr ? static_cast<int>(components->observations->size()) : 0;
  // A missing matrix counts as 0 rows, so a table with observations but no values is refused
  // below.
  const int valueRows = components->data != nullptr ? components->data->SizeRows() : 0;
  const int valueColumns = components->data != nullptr ? components->data->SizeColumns() : 0;
  // Checked before anything joins the project: rows and columns that do
  // not match their values would leave the set pointing past its matrix.
  if (valueRows != rows || (rows > 0 && valueColumns != columns))
    throw NCError(CString("The imported values do not match their variables and observations."));

  NCObservations* observations = project->GetObservations();
  boost::shared_ptr<InfosByUserID> index = observations->GetInfosByUserID(1);
  NCIntegralVector<unsigned long, 0> columnIDs;
  // The IDs are collected in a local list first, so an error thrown for a mismatched variable
  // leaves the set's own columns untouched.
  AddVariableIDs(components, columnIDs);
  for (unsigned long id : columnIDs) varIDs.push_back(id);
  DeleteBatchInfo();
  dsSources = NCIntegralVector<int, -99>(rows, 0);
  if (components->observations != nullptr) {
    std::vector<ObservationInfo*>& incoming = *components->observations;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      ObservationInfo* o = incoming[i];
      incoming[i] = nullptr;
      const VarObsInfo* existing = index->GetInfo(o->GetUserID(1));
      if (existing != nullptr) {
        // The row refers to the project's existing description; the imported one is dropped
        // together with its other identifiers.
        obsIDs.push_back(existing->GetUniqueID());
        delete o;
        continue;
      }
      const ObservationInfo* added = observations->Add(o, nullptr);
      // Two rows of the import with one name share the description.
      index->AddInfo(added, 1);
      obsIDs.push_back(added->GetUniqueID());
    }
    incoming.clear();
  }
  // Copied after AddVariableIDs so that qualitative cells already carry the project's setting
  // numbers.
  if (components->data != nullptr)
    data = *components->data;
  else
    data.SetSize(0, varIDs.Size());
  isDirty = true;
}

int NCPredSet::SaveAsDataSet(const char* name) const {
  if (project == nullptr) throw NCError(CString("The predictionset belongs to no project."));
  const NCVariables* variables = project->GetVariables();
  const NCObservations* observations = project->GetObservations();
  const int b = observations->GetBatchID();

  auto parts = std::make_unique<DatasetComponents>();
  parts->variables = new std::vector<VariableInfo*>;
  parts->observations = new std::vector<ObservationInfo*>;
  for (int j = 1; j <= varIDs.Size(); ++j) {
    const VariableInfo* v = (*variables)[varIDs[j]];
    if (v == nullptr) throw NCError(CString("A variable of the predictionset is not in the project."));
    parts->variables->push_back(v->Clone());
  }

  boost::shared_ptr<InfosByUserID> primaryIndex = observations->GetInfosByUserID(1);
  boost::shared_ptr<InfosByUserID> batchIndex;
  // Needed only when the batch identifier is a secondary one; the loop below starts at identifier
  // 2 and would not meet it otherwise.
  if (b > 1) batchIndex = observations->GetInfosByUserID(b);
  std::unique_ptr<BatchInfoVector> batches;
  // A copy, so that the renaming below leaves the set's own batch information with its old names.
  if (const BatchInfoVector* held = GetBatchInfoVector()) batches = std::make_unique<BatchInfoVector>(*held);
  std::set<std::string> renamedBatches;

  for (int i = 1; i <= obsIDs.Size(); ++i) {
    const ObservationInfo* o = (*observations)[obsIDs[i]];
    auto made = std::make_unique<ObservationInfo>(
        ImportedUniqueName(CString("P_") + o->GetUserID(1), primaryIndex.get()));
    made->SetBatch(o->GetBatch());
    made->SetDefaultClass(o->GetDefaultClass());
    // The primary identifier was given to the constructor; the others are added in order, so each
    // keeps its number.
    for (int k = 2; k <= o->GetNumIDs(); ++k) {
      const CString old(o->GetUserID(k));
      if (k != b) {
        made->AddID(old);
        continue;
      }
      const CString renamed = ImportedUniqueName(CString("P_") + old, batchIndex.get());
      made->AddID(renamed);
      // The insert succeeds only for the first row of a batch, so each batch is looked up by its
      // old name and renamed once, however many rows it has.
      if (batches && renamedBatches.insert(old.GetString()).second)
        if (BatchInfo* batch = BatchUtilities::FindBatch(batches.get(), old.GetString()))
          batch->SetBatchName(renamed.GetString());
    }
    parts->observations->push_back(made.release());
  }

  parts->name = name != nullptr ? name : "";
  parts->subtractLocalCentering = false;
  // The set's values are only lent to the parts.
  struct LentValues {
    DatasetComponents& parts;
    // Declared after parts, lent is destroyed before it, also when an exception is thrown, so the
    // pointer to the set's matrix is gone by the time the parts are destroyed.
    ~LentValues() { parts.data = nullptr; }
  } lent{*parts};
  parts->data = const_cast<NCDataMatrix<float>*>(&data);
  NCDataSet* created = project->CreateDataset(parts.get(), false);
  if (created == nullptr) return 0;
  struct ReleaseCreated {
    NCDataSet* dataSet;
    // Gives up this function's use of the new dataset on every way out, including an exception
    // from the calls below.
    ~ReleaseCreated() { dataSet->DecrementUseCount(); }
  } release{created};

  created->SetBatchInfoVector(batches.get());
  created->SetBatchInfoVecDirty();
  // Built from the new dataset's observation IDs, since its rows are new descriptions with IDs
  // other than those of the set; this therefore has to follow CreateDataset.
  std::unique_ptr<BatchUtilities::PhaseList> phases(
      BatchUtilities::CreatePhaseInfoVector(project, created->GetObservationIDs()));
  if (phases) created->SetPhaseInfoVector(phases.get());
  CString log = ImportLogStamp();
  log += "The dataset was created from the predictionset.";
  created->SetImportLog(log.GetString());
  // The dataset was stored as it was made; what was set here goes with it.
  project->SaveDataSet(created);
  // The number is read before release gives up the dataset, as a return value is evaluated before
  // local objects are destroyed.
  return created->GetNumber();
}
