/*
 * Carries out a client's calls on the project open in the document: importing a prediction set,
 * adding or replacing variable ID rows, and handing out labels, the data behind the active view
 * and named result vectors. A call by member number enters InvokeMember and goes on to a method
 * that works inside Framed, which first checks that this object is the current one and that its
 * project is still open. One shared pointer records the current object, so making another one
 * current shuts the earlier one out. MakeCurrent therefore has to run before the other calls can
 * succeed.
 */
#include "app/automation/ProjectObject.h"

#include <memory>
#include <vector>

#include "app/automation/AutomationTypes.h"
#include "app/automation/ImportObjects.h"
#include "app/automation/ResultObjects.h"
#include "app/automation/Vectors.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/OzmiraDoc.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace OzCOM {

namespace {

// Returned by reference, so reading, setting and clearing go through the same slot. It is a plain
// pointer that holds no reference on the object, which is why the destructor has to clear it.
Project*& CurrentProjectObject() {
  static Project* current = nullptr;
  return current;
}

// Can be null. The methods below dereference it unchecked because Framed has already turned the
// call away when no project is open.
OzmiraProject* OpenProjectObject() { return OpenDocumentProject(); }

// The strings of a string vector argument of this server: E_NULL_POINTER,
// E_INVALID_OBJECT_USED for an object that is not one, E_FAIL without
// storage.
HRESULT ProjectStringsOf(IDispatch* object, const std::vector<std::string>*& strings) {
  if (object == nullptr) return E_NULL_POINTER;
  StringVector* vector = Lookup<StringVector>(object);
  if (vector == nullptr) return E_INVALID_OBJECT_USED;
  // Passes on a pointer, not a copy, so the client's vector has to outlive its use; both callers
  // are done with it before their call returns.
  strings = vector->Storage();
  return strings != nullptr ? S_OK : E_FAIL;
}

// ID row idRow of the j-th variable of the dataset = the j-th string.
template <class Numbers>
void SetVariableIDs(NCProject& core, const Numbers& numbers, const std::vector<std::string>& strings, int idRow) {
  // numbers counts from 1 and strings from 0: for j = 3 the variable numbers[3] gets strings[2].
  // Lengths are not compared here, and GetVariables() is dereferenced, so the caller checks both
  // beforehand.
  NCVariables& variables = *core.GetVariables();
  for (int j = 1; j <= numbers.Size(); ++j) {
    VariableInfo* info = variables[numbers[j]];
    if (info == nullptr) throw Exception("Could not get the project.");
    info->SetUserID(CString(strings[j - 1].c_str()), idRow, &variables);
  }
}

// The label caches are reset before UpdateReport, so a report that reads labels finds the new
// ones.
void MarkVariablesChanged(OzmiraProject& project) {
  NCProject* core = project.GetProject();
  core->SetIsDirty(true);
  if (NCVariables* variables = core->GetVariables()) variables->SetIsDirty(true);
  project.ResetIDLabelCaches();
  UpdateReport(false, nullptr);
}

}  // namespace

Project::Project() : AutomationObject(ProjectType(), kKind) {}

Project::~Project() {
  // A client may release an old project object after a newer one became current; without the
  // comparison that would clear the newer one's slot.
  if (CurrentProjectObject() == this) CurrentProjectObject() = nullptr;
}

Project* Project::Current() { return CurrentProjectObject(); }
void Project::MakeCurrent() {
  CurrentProjectObject() = this;
  m_binding = ProjectBinding::ToOpenProject();
}

HRESULT Project::Framed(const std::function<HRESULT()>& work) {
  return RunFramed([&]() -> HRESULT {
    // Tested before the open project, so a replaced object gets E_INVALID_OBJECT_USED even with no
    // project open, while the current one gets E_PROJECT_NOT_READY until a project opens.
    if (Current() != this) return E_INVALID_OBJECT_USED;
    if (OpenProjectObject() == nullptr) return E_PROJECT_NOT_READY;
    // Made while the create-project page was shown: its project is the one
    // that page opened.
    if (!m_binding.IsBound()) m_binding = ProjectBinding::ToOpenProject();
    // Its project was closed in the window and another one opened there.
    if (m_binding.OpenProject() == nullptr) return E_INVALID_OBJECT_USED;
    return work();
  });
}

HRESULT Project::AddPredictionSet(IDispatch* importObject) {
  return Framed([&]() -> HRESULT {
    if (importObject == nullptr) return E_NULL_POINTER;
    Import* import = Lookup<Import>(importObject);
    if (import == nullptr) return E_INVALID_OBJECT_USED;
    // Checked before the sheet is built and the project is used, so an import of the wrong shape
    // ends the call early.
    if (const HRESULT shape = import->CheckShape(); FAILED(shape)) return shape;
    std::unique_ptr<OzmiraSpreadSheet> sheet = BuildImportSpreadsheet(*import, nullptr);
    OzmiraProject& project = *OpenProjectObject();
    OzmiraDoc* document = GetCurrentDocument(false);
    const KnownColumnRoles used = project.GetUsedNames();
    std::vector<CString> secondary = project.GetVariableIDLabels();
    // The first label is not a secondary one: {A, B, C} leaves {B, C}. The test is needed because
    // erasing begin() of an empty vector is undefined.
    if (!secondary.empty()) secondary.erase(secondary.begin());
    // The sheet is matched against the names and secondary labels the project already uses; the
    // batch step and the import then work on this same sheet.
    DetectSpreadsheetLayout(*sheet, document->GetTemplateConfiguration(), &used, &secondary, true, false);
    // No one to ask: new batches must name their batch column as the project does.
    LocatePredictionSetBatchColumns(document, &project, *sheet, BatchPhaseAsker());
    // importSpec gets a plain pointer while the sheet stays owned above. Locals are destroyed in
    // reverse order, so the sheet outlives both importSpec and components; keep the declarations
    // in this order.
    OzImportSpec importSpec(sheet.get(), project.GetProject());
    std::unique_ptr<DatasetComponents> components =
        importSpec.BuildDatasetComponents(document->GetNotAvailableText(), project.IsBatchProject(), false);
    // Missing components end the test early, so ImportPredictionSet is not called with null. It is
    // lent the components, which are still freed here.
    if (!components || !project.ImportPredictionSet(components.get(), import->Name().c_str()))
      throw Exception("Could not import secondary dataset.");
    // Read after the import. The two calls below number differently: with k = 3, CreatePredictions
    // gets 4 while SetActivePredictionSets gets {0, 3}.
    const int k = project.GetNumPredictionSets();
    if (project.CreatePredictions(k + 1, 0, true) == nullptr)
      throw Exception("Unable to predict the added prediction set.");
    project.SetActivePredictionSets({0, k});
    UpdateReport(false, nullptr);
    return S_OK;
  });
}

HRESULT Project::GetVariableIDLabels(IDispatch** labels) {
  return Framed([&]() -> HRESULT {
    if (labels == nullptr) return E_NULL_POINTER;
    // The labels are copied into plain strings, so the client's vector does not depend on the
    // project staying open.
    std::vector<std::string> names;
    for (const CString& label : OpenProjectObject()->GetVariableIDLabels()) names.emplace_back(label);
    auto* vector = new StringVector();
    // On failure Release undoes the new and the caller's pointer is not written; on success the
    // reference from new passes to the caller.
    if (!vector->SetStorage(std::move(names))) {
      vector->Release();
      return E_OUTOFMEMORY;
    }
    *labels = vector;
    return S_OK;
  });
}

HRESULT Project::AddSecondaryVariableID(BSTR label, IDispatch* ids) {
  return Framed([&]() -> HRESULT {
    const std::vector<std::string>* strings = nullptr;
    if (const HRESULT hr = ProjectStringsOf(ids, strings); FAILED(hr)) return hr;
    OzmiraProject& project = *OpenProjectObject();
    NCProject* core = project.GetProject();
    const NCDataSet* dataset = project.GetPrimaryDataSet();
    const auto* numbers = dataset != nullptr ? dataset->GetVarIDs() : nullptr;
    if (numbers == nullptr || core->GetVariables() == nullptr) throw Exception("Could not get the project.");
    // The last check before anything is changed: a wrong count returns with no row added.
    if (int(strings->size()) != numbers->Size()) return E_SIZE_MISSMATCH;
    // Counted before the row is added, so n + 1 is the new row's number: with 2 labels present the
    // strings go to row 3.
    const int n = project.GetNumVariableIDLabels();
    // In COM a null BSTR stands for an empty string, so it becomes an empty label and not an
    // error.
    core->AddSecondaryVariableID(label ? label : "");
    SetVariableIDs(*core, *numbers, *strings, n + 1);
    MarkVariablesChanged(project);
    return S_OK;
  });
}

HRESULT Project::ReplaceSecondaryVariableID(long idIndex, IDispatch* ids) {
  return Framed([&]() -> HRESULT {
    const std::vector<std::string>* strings = nullptr;
    if (const HRESULT hr = ProjectStringsOf(ids, strings); FAILED(hr)) return hr;
    OzmiraProject& project = *OpenProjectObject();
    NCProject* core = project.GetProject();
    // Row 1 is not a secondary ID and cannot be replaced here. With 3 labels, 2 and 3 are
    // accepted.
    if (idIndex < 2 || idIndex > project.GetNumVariableIDLabels()) return E_INDEX_OUT_OF_BOUNDS;
    const NCDataSet* dataset = project.GetPrimaryDataSet();
    const auto* numbers = dataset != nullptr ? dataset->GetVarIDs() : nullptr;
    if (numbers == nullptr || core->GetVariables() == nullptr) throw Exception("Could not get the project.");
    if (int(strings->size()) != numbers->Size()) return E_SIZE_MISSMATCH;
    SetVariableIDs(*core, *numbers, *strings, int(idIndex));
    MarkVariablesChanged(project);
    return S_OK;
  });
}

HRESULT Project::GetCurrentData(long selector, IDispatch** data) {
  return Framed([&]() -> HRESULT {
    if (data == nullptr) return E_NULL_POINTER;
    if (selector != DS_ALL && selector != DS_SELECTED) return E_INVALIDARG;
    // A dynamic_cast of null gives null, so having no active view and having one without data
    // series end in the same exception.
    auto* holder = dynamic_cast<OzDataSeriesHolder*>(GetActiveView());
    if (holder == nullptr) throw Exception("The current shown data can not be extracted");
    OzDataSeries* shown = holder->GetDataSeries();
    if (shown == nullptr) throw Exception("No current data to retrieve");
    // SetSelection below narrows the series to the marked items; it is called on this copy and not
    // on the object the view holds.
    OzDataSeries series(*shown);
    OzmiraProject* viewProject = GetProjectOfActiveView(nullptr);
    if (viewProject == nullptr) viewProject = OpenProjectObject();
    SelectedItems& marks = viewProject->GetMarkedItems();
    // Taken once, before series is narrowed, so position i means the same source in each group.
    const std::vector<int> sources(series.Predictions.begin(), series.Predictions.end());
    const bool selectedOnly = selector == DS_SELECTED;
    NCProject* core = OpenProjectObject()->GetProject();
    std::vector<ResultData::Table> tables;
    // The variable marks do not depend on the group, so series is narrowed by them only once for
    // the whole call.
    bool variablesRestricted = false;
    for (int group = 0; group < series.GetGroupCount(); ++group) {
      const auto& members = series.Groups[group].Series;
      // front() of an empty container is undefined, so an empty group has to be skipped before its
      // kind is read.
      if (members.empty()) continue;
      const int kind = members.front()->meVectorType;
      // The first member decides for the whole group. The range test relies on the enum order from
      // VECT_X_VAR to VECT_VAR_DS.
      const bool variableWise = kind >= VECT_X_VAR && kind <= VECT_VAR_DS;
      // Indexes into sources, one table asked for per entry. With two sources, a variable-wise
      // group gives {0} at most and another group gives {0, 1}.
      std::vector<int> positions;
      if (variableWise) {
        // With marked variables one table is asked for. Without them DS_ALL still gives the full
        // table and DS_SELECTED gives none for this group.
        if (marks.HasMarkedVariables()) {
          positions.push_back(0);
          if (selectedOnly && !variablesRestricted && !sources.empty()) {
            int model = 0;
            const SelectedItems::Marks& marked = marks.GetMarkedVariables(model);
            series.SetSelection(sources.front(), true, std::list<int>(marked.begin(), marked.end()));
            variablesRestricted = true;
          }
        } else if (!selectedOnly) {
          positions.push_back(0);
        }
      } else {
        bool overlapsRemoved = false;
        for (int i = 0; i < static_cast<int>(sources.size()); ++i) {
          positions.push_back(i);
          // A source without marked observations is not narrowed, but its position is already
          // listed, so its table is still asked for.
          if (!selectedOnly || !marks.HasMarkedObservations(sources[i])) continue;
          // Has to come before the marks are read below, so that the selection is built from the
          // marks that remain. The flag limits it to once per group.
          if (!overlapsRemoved) marks.RemoveOverlappingMarks(), overlapsRemoved = true;
          int model = 0;
          const SelectedItems::Marks& marked = marks.GetMarkedObservations(sources[i], model);
          series.SetSelection(sources[i], false, std::list<int>(marked.begin(), marked.end()));
        }
        if (sources.empty()) positions.push_back(0);
      }
      for (int i : positions) {
        // The global ::ProjectData is a computed table; plain ProjectData in this namespace is the
        // automation object that GetProjectData creates.
        std::shared_ptr<::ProjectData> table;
        series.GetGroupData(table, i, group, false, false);
        // A position that yields no table is dropped. If none yields one, the call still succeeds
        // with a result of zero lists.
        if (table)
          tables.push_back(
              {table, std::string(static_cast<const char*>(core->GetDataSetName(core->GetDataSetNumber(i + 1))))});
      }
    }
    auto* result = new ResultData();
    if (const HRESULT hr = result->SetTables(std::move(tables)); FAILED(hr)) {
      result->Release();
      return hr;
    }
    *data = result;
    return S_OK;
  });
}

HRESULT Project::GetProjectDataNames(IDispatch** names) {
  return Framed([&]() -> HRESULT {
    if (names == nullptr) return E_NULL_POINTER;
    std::vector<std::string> list;
    // Reads the keys of the registry that GetProjectData creates from, so these are the names to
    // pass back to it.
    for (const auto& entry : OzProjectDataRegistry::Instance().GetPrototypes()) list.push_back(entry.first);
    auto* vector = new StringVector();
    if (!vector->SetStorage(std::move(list))) {
      vector->Release();
      return E_OUTOFMEMORY;
    }
    *names = vector;
    return S_OK;
  });
}

HRESULT Project::GetProjectData(BSTR name, IDispatch** data) {
  return Framed([&]() -> HRESULT {
    if (data == nullptr) return E_NULL_POINTER;
    // The new ProjectData takes ownership of the request. A null request is answered here, before
    // an object is made for it.
    OzProjectData* request = OzProjectDataRegistry::Instance().Create(name ? name : "");
    if (request == nullptr) return E_FAIL;
    *data = new ProjectData(request);
    return S_OK;
  });
}

// Reads args by position and union field without looking at vt, so count and types have to be
// settled before this call.
HRESULT Project::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  IDispatch* object = nullptr;
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  switch (member.dispid) {
    case project::AddPredictionSet: return AddPredictionSet(args[0].pdispVal);
    case project::GetVariableIDLabels: hr = GetVariableIDLabels(&object); break;
    case project::AddSecondaryVariableID: return AddSecondaryVariableID(args[0].bstrVal, args[1].pdispVal);
    case project::ReplaceSecondaryVariableID: return ReplaceSecondaryVariableID(args[0].lVal, args[1].pdispVal);
    case project::GetCurrentData: hr = GetCurrentData(args[0].lVal, &object); break;
    case project::GetProjectDataNames: hr = GetProjectDataNames(&object); break;
    case project::GetProjectData: hr = GetProjectData(args[0].bstrVal, &object); break;
    default: return hr;
  }
  // Only the members that return an object get here; the others returned above. After a failure
  // result is left untouched.
  if (SUCCEEDED(hr)) result->vt = VT_DISPATCH, result->pdispVal = object;
  return hr;
}

}  // namespace OzCOM
