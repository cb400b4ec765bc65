/*
 * Serves computed results to a client in two stages. A ProjectData wraps one request: its setters
 * fill in the request, and GetData turns it into a table handed out as a ResultData. Each
 * ProjectData call first checks that its project is still open and its model active, while
 * ResultData makes no such check, because SetTables copied the names and keeps a share of the
 * values. SetTables has to run before the getters, since until then there are no lists and each
 * list number is out of range. Lists, values and IDs are counted from 1 by the client.
 */
#include "app/automation/ResultObjects.h"

#include <algorithm>

#include "app/automation/AutomationTypes.h"
#include "app/automation/Vectors.h"
#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace OzCOM {

// CheckBinding reads a negative number as no open project, so -1 must stay distinct from real
// model numbers.
int OpenProjectActiveModel() {
  OzmiraProject* project = OpenDocumentProject();
  return project != nullptr ? project->GetActiveModelNumber() : -1;
}

// Result data.

ResultData::ResultData() : AutomationObject(ResultDataType(), kKind) {}
ResultData::~ResultData() = default;

HRESULT ResultData::SetTables(std::vector<Table> tables) {
  m_tables.clear();
  m_lists.clear();
  std::size_t bytes = 0;
  for (const Table& given : tables) {
    // given.table must not be null. Both callers test their table before passing it in.
    const ::ProjectData& table = *given.table;
    Kept kept;
    kept.values = given.table;
    kept.dataSource = given.dataSource;
    kept.columns = table.SizeColumns();
    // A negative count is taken as 0, so GetNumberOfIDs does not report it and the name loops
    // below do not run.
    kept.rowAliases = std::max(0, table.SizeRowAliases());
    kept.columnAliases = std::max(0, table.SizeColumnAliases());
    // The ID kind runs fastest, which the index in GetVariableID relies on. With 2 kinds the order
    // is row 1 kind 1, row 1 kind 2, row 2 kind 1, so row 2 kind 1 sits at (2 - 1) * 2 + 1 - 1 =
    // 2.
    for (int r = 1; r <= table.SizeRows(); ++r)
      for (int k = 1; k <= kept.rowAliases; ++k)
        kept.rowNames.emplace_back(static_cast<const char*>(table.GetRowName(r, k)));
    for (int c = 1; c <= kept.columns; ++c)
      for (int k = 1; k <= kept.columnAliases; ++k)
        kept.columnNames.emplace_back(static_cast<const char*>(table.GetColumnName(c, k)));
    // The values are counted even though they are shared and not copied: 10 rows by 20 columns of
    // 4-byte floats count as 800 bytes. Each factor is widened before multiplying, so the product
    // is not formed in int.
    bytes = AutomationMemory::Sum(bytes, std::size_t(table.SizeRows()) * std::size_t(kept.columns) * sizeof(float));
    bytes = AutomationMemory::Sum(bytes, StringListBytes(kept.rowNames) + StringListBytes(kept.columnNames));
    m_tables.push_back(std::move(kept));
  }
  // Asked for once, with the total of all tables. On refusal m_lists is still empty, so after the
  // clear the object answers as one with no lists.
  if (!HoldBytes(bytes)) {
    m_tables.clear();
    return E_OUTOFMEMORY;
  }
  // Numbers the rows of all tables in one run. Tables of 2 and 3 rows give lists 1 to 5, and list
  // 4 is {1, 2}: the second table, counted from 0, and its second row, counted from 1. The loops
  // come after the memory check so that no list points at a dropped table.
  for (std::size_t t = 0; t < m_tables.size(); ++t)
    for (int r = 1; r <= m_tables[t].values->SizeRows(); ++r) m_lists.emplace_back(t, r);
  return S_OK;
}

HRESULT ResultData::GetNumberOfLists(long* count) {
  return RunFramed([&]() -> HRESULT {
    if (count == nullptr) return E_NULL_POINTER;
    *count = long(m_lists.size());
    return S_OK;
  });
}

HRESULT ResultData::GetListInfo(long list, BSTR* dataSource) {
  return RunFramed([&]() -> HRESULT {
    // Has to come before m_lists[list - 1], which does no range check of its own.
    if (!ListOk(list)) return E_INDEX_OUT_OF_BOUNDS;
    if (dataSource == nullptr) return E_NULL_POINTER;
    *dataSource = SysAllocString(m_tables[m_lists[list - 1].first].dataSource.c_str());
    return S_OK;
  });
}

HRESULT ResultData::GetNumberOfIDs(long list, long* variableIDs, long* valueIDs) {
  return RunFramed([&]() -> HRESULT {
    if (!ListOk(list)) return E_INDEX_OUT_OF_BOUNDS;
    if (variableIDs == nullptr || valueIDs == nullptr) return E_NULL_POINTER;
    // A list is one table row, so its variable IDs are the row's aliases and its value IDs are
    // those of the columns. Lists from the same table give the same counts.
    const Kept& table = m_tables[m_lists[list - 1].first];
    *variableIDs = table.rowAliases;
    *valueIDs = table.columnAliases;
    return S_OK;
  });
}

HRESULT ResultData::GetValues(long list, IDispatch** values) {
  return RunFramed([&]() -> HRESULT {
    if (!ListOk(list)) return E_INDEX_OUT_OF_BOUNDS;
    if (values == nullptr) return E_NULL_POINTER;
    const auto [t, r] = m_lists[list - 1];
    const Kept& table = m_tables[t];
    // The row is copied, so a client that writes into the returned vector does not change the
    // shared table.
    std::vector<float> row(static_cast<std::size_t>(table.columns));
    for (int c = 1; c <= table.columns; ++c) row[c - 1] = table.values->GetData(r, c);
    auto* vector = new FloatVector();
    if (!vector->SetStorage(std::move(row))) {
      vector->Release();
      return E_OUTOFMEMORY;
    }
    *values = vector;
    return S_OK;
  });
}

HRESULT ResultData::GetVariableID(long list, long idNumber, BSTR* id) {
  return RunFramed([&]() -> HRESULT {
    if (!ListOk(list)) return E_INDEX_OUT_OF_BOUNDS;
    if (id == nullptr) return E_NULL_POINTER;
    const auto [t, r] = m_lists[list - 1];
    const Kept& table = m_tables[t];
    // With no row aliases each idNumber is refused here, so the empty rowNames is not indexed.
    if (idNumber < 1 || idNumber > table.rowAliases) return E_INDEX_OUT_OF_BOUNDS;
    *id = SysAllocString(table.rowNames[std::size_t(r - 1) * table.rowAliases + std::size_t(idNumber - 1)].c_str());
    return S_OK;
  });
}

HRESULT ResultData::GetValueID(long list, long valueIndex, long idNumber, BSTR* id) {
  return RunFramed([&]() -> HRESULT {
    if (!ListOk(list)) return E_INDEX_OUT_OF_BOUNDS;
    if (id == nullptr) return E_NULL_POINTER;
    const Kept& table = m_tables[m_lists[list - 1].first];
    // Both numbers are checked before they are combined, because a bad pair could still land on
    // another column's name. With 2 kinds, value 3 and ID 1 give (3 - 1) * 2 + 0 = 4.
    if (idNumber < 1 || idNumber > table.columnAliases || valueIndex < 1 || valueIndex > table.columns)
      return E_INDEX_OUT_OF_BOUNDS;
    *id = SysAllocString(
        table.columnNames[std::size_t(valueIndex - 1) * table.columnAliases + std::size_t(idNumber - 1)].c_str());
    return S_OK;
  });
}

HRESULT ResultData::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  BSTR text = nullptr;
  switch (member.dispid) {
    case resultdata::GetNumberOfLists: {
      long count = 0;
      hr = GetNumberOfLists(&count);
      if (SUCCEEDED(hr)) result->vt = VT_I4, result->lVal = std::int32_t(count);
      return hr;
    }
    case resultdata::GetListInfo: hr = GetListInfo(args[0].lVal, &text); break;
    case resultdata::GetNumberOfIDs: {
      long variableIDs = 0, valueIDs = 0;
      hr = GetNumberOfIDs(args[0].lVal, &variableIDs, &valueIDs);
      if (SUCCEEDED(hr)) {
        // A call by number has a single result, so the two counts travel as an array of two
        // doubles: variable IDs at 0, value IDs at 1. Ownership of the array passes to result.
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
        if (array == nullptr) return E_OUTOFMEMORY;
        static_cast<double*>(array->data)[0] = double(variableIDs);
        static_cast<double*>(array->data)[1] = double(valueIDs);
        result->vt = VT_ARRAY | VT_R8, result->parray = array;
      }
      return hr;
    }
    case resultdata::GetValues: {
      IDispatch* values = nullptr;
      hr = GetValues(args[0].lVal, &values);
      if (SUCCEEDED(hr)) result->vt = VT_DISPATCH, result->pdispVal = values;
      return hr;
    }
    case resultdata::GetVariableID: hr = GetVariableID(args[0].lVal, args[1].lVal, &text); break;
    case resultdata::GetValueID: hr = GetValueID(args[0].lVal, args[1].lVal, args[2].lVal, &text); break;
    default: return hr;
  }
  // Only the members that return text get here; the others have returned from their own case.
  if (SUCCEEDED(hr)) result->vt = VT_BSTR, result->bstrVal = text;
  return hr;
}

// Project data.

ProjectData::ProjectData(OzProjectData* request)
    : AutomationObject(ProjectDataType(), kKind),
      m_request(request),
      m_project(request ? ProjectBinding::ToOpenProject() : ProjectBinding()),
      m_model(request ? OpenProjectActiveModel() : -1) {}

// Defined here and not in the header, because deleting through unique_ptr needs the full
// OzProjectData, which the header only declares.
ProjectData::~ProjectData() = default;

HRESULT ProjectData::CheckBinding() const {
  // The number is compared afresh on each call. A request made on model 2 is refused while model 3
  // is active and answers again once 2 is active in the same project.
  const int model = OpenProjectActiveModel();
  if (model < 0) return E_PROJECT_NOT_READY;
  // A model of the same number in the project opened next is not its model.
  if (!m_request || m_project.OpenProject() == nullptr || model != m_model) return E_INVALID_OBJECT_USED;
  return S_OK;
}

// After this check work may use m_request and OpenDocumentProject() without null tests.
HRESULT ProjectData::Framed(const std::function<HRESULT()>& work) {
  return RunFramed([&]() -> HRESULT {
    const HRESULT binding = CheckBinding();
    return FAILED(binding) ? binding : work();
  });
}

HRESULT ProjectData::GetName(BSTR* name) {
  return Framed([&]() -> HRESULT {
    if (name == nullptr) return E_NULL_POINTER;
    *name = SysAllocString(m_request->GetName());
    return S_OK;
  });
}

HRESULT ProjectData::GetData(IDispatch** out) {
  return Framed([&]() -> HRESULT {
    if (out == nullptr) return E_NULL_POINTER;
    std::unique_ptr<::ProjectData> table = m_request->GetData();
    if (!table) throw Exception("No data for the requested vector.");
    auto* result = new ResultData();
    // The table moves from unique to shared ownership here, because ResultData keeps a share that
    // outlasts this call.
    if (const HRESULT hr = result->SetTables({{std::shared_ptr<const ::ProjectData>(std::move(table)), std::string()}});
        FAILED(hr)) {
      result->Release();
      return hr;
    }
    *out = result;
    return S_OK;
  });
}

HRESULT ProjectData::GetVectorType(long* type) {
  return Framed([&]() -> HRESULT {
    if (type == nullptr) return E_NULL_POINTER;
    // Kinds outside 0 to 5 are reported as VECT_NOT_SET, so a client sees no other numbers.
    const int kind = m_request->meVectorType;
    *type = kind >= 0 && kind <= 5 ? kind : VECT_NOT_SET;
    return S_OK;
  });
}

// Answers with the bit itself, not with 1: for a setting numbered 3 that is required the result is
// 8, so clients have to test for nonzero. The range test comes first because shifting by a
// negative or too large count is undefined.
HRESULT ProjectData::RequiresSetting(long setting, long* required) {
  return Framed([&]() -> HRESULT {
    if (required == nullptr) return E_NULL_POINTER;
    *required = setting >= RS_COMPONENT1 && setting <= RS_TO_INDEXES
                    ? long(m_request->miRequiredSettings & (1u << setting))
                    : 0;
    return S_OK;
  });
}

HRESULT ProjectData::SetComponents(long component1, long component2) {
  return Framed([&]() -> HRESULT {
    m_request->miComponent1 = int(component1);
    m_request->miComponent2 = int(component2);
    try {
      // Validate looks at the fields of the request, so both components have to be stored before
      // it runs.
      m_request->Validate(1);
      // The request itself takes a component beyond the model's last as
      // the last one; a client asking for it has miscounted.
      const std::pair<std::uint32_t, long> used[] = {{OzProjectData::UsesComponent1, component1},
                                                     {OzProjectData::UsesComponent2, component2}};
      // With 3 components in the model, asking for 5 resolves to 3, which differs and is refused.
      // A component the request does not use is not compared, and -1 is let through.
      for (const auto& [bit, component] : used)
        if ((m_request->miRequiredSettings & bit) != 0 && component != -1 &&
            m_request->ResolveComponent(int(component)) != component) {
          CString text;
          text.Format("Component %ld is out of range: the model has %d components.", component,
                      m_request->ResolveComponent(int(component)));
          throw Exception(text);
        }
    } catch (const Exception& error) {
      // Caught here and not left to the frame, so the client gets an index error while the message
      // is still recorded.
      RecordAutomationError(error);
      return E_INDEX_OUT_OF_BOUNDS;
    }
    return S_OK;
  });
}

HRESULT ProjectData::SetIndex(long index) {
  return Framed([&]() -> HRESULT {
    // 0 is accepted here, whereas the lists in SetFromToIndexes take values from 1.
    if (index < 0) return E_INDEX_OUT_OF_BOUNDS;
    m_request->miIndex1 = int(index);
    return S_OK;
  });
}

HRESULT ProjectData::SetPredictionSet(long predictionSet) {
  return Framed([&]() -> HRESULT {
    // 1 is the work set, the project's prediction sets follow it.
    if (predictionSet <= 0 || predictionSet > OpenDocumentProject()->GetNumPredictionSets())
      return E_INDEX_OUT_OF_BOUNDS;
    m_request->miPredictionSet = int(predictionSet);
    return S_OK;
  });
}

HRESULT ProjectData::SetFromToIndexes(IDispatch* from, IDispatch* to) {
  return Framed([&]() -> HRESULT {
    // Both objects are looked up and checked before either list is written, so a wrong object
    // given as the second argument does not leave the first list changed.
    IntVector* vectors[2] = {nullptr, nullptr};
    IDispatch* given[2] = {from, to};
    for (int i = 0; i < 2; ++i) {
      // A null argument is allowed and leaves the request's list for that side as it was.
      if (given[i] == nullptr) continue;
      vectors[i] = Lookup<IntVector>(given[i]);
      if (vectors[i] == nullptr) return E_INVALID_OBJECT_USED;
      if (vectors[i]->Storage() == nullptr) return E_FAIL;
    }
    std::vector<int>* lists[2] = {&m_request->mIndexes1, &m_request->mIndexes2};
    for (int i = 0; i < 2; ++i) {
      if (vectors[i] == nullptr) continue;
      const std::vector<int>& values = *vectors[i]->Storage();
      lists[i]->resize(values.size(), 0);
      for (std::size_t k = 0; k < values.size(); ++k) {
        (*lists[i])[k] = values[k];
        if (values[k] < 1) return E_INDEX_OUT_OF_BOUNDS;
      }
    }
    return S_OK;
  });
}

HRESULT ProjectData::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  long number = 0;
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  switch (member.dispid) {
    case projectdata::GetName: {
      BSTR text = nullptr;
      hr = GetName(&text);
      if (SUCCEEDED(hr)) result->vt = VT_BSTR, result->bstrVal = text;
      return hr;
    }
    case projectdata::GetData: {
      IDispatch* data = nullptr;
      hr = GetData(&data);
      if (SUCCEEDED(hr)) result->vt = VT_DISPATCH, result->pdispVal = data;
      return hr;
    }
    case projectdata::GetVectorType: hr = GetVectorType(&number); break;
    case projectdata::RequiresSetting: hr = RequiresSetting(args[0].lVal, &number); break;
    case projectdata::SetComponents: return SetComponents(args[0].lVal, args[1].lVal);
    case projectdata::SetIndex: return SetIndex(args[0].lVal);
    case projectdata::SetPredictionSet: return SetPredictionSet(args[0].lVal);
    case projectdata::SetFromToIndexes: return SetFromToIndexes(args[0].pdispVal, args[1].pdispVal);
    default: return hr;
  }
  // Shared by the two members that return a number. Setters return directly and leave result
  // alone.
  if (SUCCEEDED(hr)) result->vt = VT_I4, result->lVal = std::int32_t(number);
  return hr;
}

}  // namespace OzCOM
