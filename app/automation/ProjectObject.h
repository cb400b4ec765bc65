#pragma once
// The project open in the program's document, as a client sees it after
// CreateProject or OpenProject: prediction sets from imported data, the
// variable ID rows, the data of the active plot or list and the named
// result vectors. Only the last project object handed out is valid, and
// only while the project it was handed out for stays open.
#include "app/automation/AutomationFrame.h"
#include "app/automation/ProjectBinding.h"

namespace OzCOM {

class Project : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::Project;
  Project();
  ~Project() override;

  // The current project object (null: none).
  static Project* Current();
  // Also binds it to the project open now (one still on the create-project
  // page is bound when it opens).
  void MakeCurrent();

  HRESULT AddPredictionSet(IDispatch* import);
  HRESULT GetVariableIDLabels(IDispatch** labels);
  HRESULT AddSecondaryVariableID(BSTR label, IDispatch* ids);
  HRESULT ReplaceSecondaryVariableID(long idIndex, IDispatch* ids);
  HRESULT GetCurrentData(long selector, IDispatch** data);
  HRESULT GetProjectDataNames(IDispatch** names);
  HRESULT GetProjectData(BSTR name, IDispatch** data);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  HRESULT Framed(const std::function<HRESULT()>& work);
  ProjectBinding m_binding;
};

}  // namespace OzCOM
