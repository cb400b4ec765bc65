#pragma once
// The results handed to a client: a request for one named result vector
// of the open project (bound to the model that was active when it was
// made), and the computed tables, walked list by list (one list per table
// row) with their values and IDs.
#include <memory>
#include <string>
#include <vector>

#include "app/automation/AutomationFrame.h"
#include "app/automation/ProjectBinding.h"

class OzProjectData;
class ProjectData;

namespace OzCOM {

// Keeps what it reads: the values of each table (a share of it) and the
// names of its rows and columns, copied out when it is filled, because a
// table's IDs name them through the project that made it, which may close
// while the client still reads.
class ResultData : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::ResultData;
  struct Table {
    std::shared_ptr<const ProjectData> table;
    std::string dataSource;
  };
  ResultData();
  ~ResultData() override;
  // Once, on a new object: E_OUTOFMEMORY, with no tables kept, beyond the
  // memory bounds.
  HRESULT SetTables(std::vector<Table> tables);

  HRESULT GetNumberOfLists(long* count);
  HRESULT GetListInfo(long list, BSTR* dataSource);
  HRESULT GetNumberOfIDs(long list, long* variableIDs, long* valueIDs);
  HRESULT GetValues(long list, IDispatch** values);
  HRESULT GetVariableID(long list, long idNumber, BSTR* id);
  HRESULT GetValueID(long list, long valueIndex, long idNumber, BSTR* id);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  struct Kept {
    std::shared_ptr<const ProjectData> values;
    std::string dataSource;
    int columns = 0, rowAliases = 0, columnAliases = 0;
    std::vector<std::string> rowNames;     // row r, ID kind k at (r - 1) * rowAliases + k - 1
    std::vector<std::string> columnNames;  // column c, ID kind k at (c - 1) * columnAliases + k - 1
  };
  bool ListOk(long list) const { return list >= 1 && static_cast<std::size_t>(list) <= m_lists.size(); }
  std::vector<Kept> m_tables;
  std::vector<std::pair<std::size_t, int>> m_lists;  // {table, row}
};

class ProjectData : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::ProjectData;
  // Takes the request; binds to the open project and its active model. One
  // without a request (made through its class factory) is bound to no
  // model and answers as a request of another model does.
  explicit ProjectData(OzProjectData* request);
  ~ProjectData() override;

  HRESULT GetName(BSTR* name);
  HRESULT GetData(IDispatch** result);
  HRESULT GetVectorType(long* type);
  HRESULT RequiresSetting(long setting, long* required);
  HRESULT SetComponents(long component1, long component2);
  HRESULT SetIndex(long index);
  HRESULT SetPredictionSet(long predictionSet);
  HRESULT SetFromToIndexes(IDispatch* from, IDispatch* to);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  // E_PROJECT_NOT_READY without an open project, E_INVALID_OBJECT_USED
  // when its project closed or another model is active, else S_OK.
  HRESULT CheckBinding() const;
  HRESULT Framed(const std::function<HRESULT()>& work);
  std::unique_ptr<OzProjectData> m_request;
  ProjectBinding m_project;
  int m_model = 0;
};

// The number of the active model of the open project; -1 without one.
int OpenProjectActiveModel();

}  // namespace OzCOM
