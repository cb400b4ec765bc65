#pragma once
// The results handed to a client: a request for one named result vector
// of the open project (bound to the model that was active when it was
// made), and the computed tables, walked list by list (one list per table
// row) with their values and IDs.
#include <memory>
#include <string>
#include <vector>

#include "app/automation/AutomationFrame.h"

class OzProjectData;
class ProjectData;

namespace OzCOM {

class ResultData : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::ResultData;
  struct Table {
    std::shared_ptr<const ProjectData> table;
    std::string dataSource;
  };
  ResultData();
  ~ResultData() override;
  // Once, on a new object.
  void SetTables(std::vector<Table> tables);

  HRESULT GetNumberOfLists(long* count);
  HRESULT GetListInfo(long list, BSTR* dataSource);
  HRESULT GetNumberOfIDs(long list, long* variableIDs, long* valueIDs);
  HRESULT GetValues(long list, IDispatch** values);
  HRESULT GetVariableID(long list, long idNumber, BSTR* id);
  HRESULT GetValueID(long list, long valueIndex, long idNumber, BSTR* id);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  bool ListOk(long list) const { return list >= 1 && static_cast<std::size_t>(list) <= m_lists.size(); }
  std::vector<Table> m_tables;
  std::vector<std::pair<std::size_t, int>> m_lists;  // {table, row}
};

class ProjectData : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::ProjectData;
  // Takes the request; binds to the active model of the open project.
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

  const OzProjectData& Request() const { return *m_request; }

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  // E_PROJECT_NOT_READY without an open project, E_INVALID_OBJECT_USED
  // when another model is active, else S_OK.
  HRESULT CheckBinding() const;
  HRESULT Framed(const std::function<HRESULT()>& work);
  std::unique_ptr<OzProjectData> m_request;
  int m_model = 0;
};

// The number of the active model of the open project; -1 without one.
int OpenProjectActiveModel();

}  // namespace OzCOM
