#pragma once
// The application object a client creates first: error reporting, the
// main window, the auxiliary objects, project creation and opening, and
// the client's own actions in the task pane of plots and lists with the
// Clicked event. The last one created is the current one; older ones
// answer E_INVALID_OBJECT_USED except for the three error methods.
#include <string>
#include <vector>

#include "app/automation/AutomationFrame.h"
#include "platform/automation/ConnectionPoint.h"

namespace OzCOM {

struct PlotListAction {
  long messageId;
  std::string caption;
  long context;  // ActionContext
};

class Ozmira : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::Ozmira;
  Ozmira();
  ~Ozmira() override;
  static Ozmira* Current();
  ConnectionPoint* GetConnectionPoint() override { return &m_events; }

  HRESULT SetSilentMode(long silent);
  HRESULT GetLastError(BSTR* error);
  HRESULT GetErrorDescription(long code, BSTR* text);
  HRESULT ShowWindow(long show);
  HRESULT CreateStringVector(long size, IDispatch** out);
  HRESULT CreateFloatVector(long size, IDispatch** out);
  HRESULT CreateIntegerVector(long size, IDispatch** out);
  HRESULT CreateStringMatrix(long rows, long columns, IDispatch** out);
  HRESULT GetTemplatesFolder(BSTR* folder);
  HRESULT CreateImport(BSTR name, IDispatch** out);
  HRESULT CreateTemplateSettings(IDispatch** out);
  HRESULT CreateProject(BSTR projectPath, BSTR templatePath, IDispatch* import, IDispatch* settings,
                        IDispatch** out);
  HRESULT OpenProject(BSTR projectPath, BSTR templatePath, IDispatch** out);
  // A negative message id is refused (E_INDEX_OUT_OF_BOUNDS): the pane
  // would take it for one of its own commands.
  HRESULT AddPlotListAction(BSTR caption, long messageId, long context);
  HRESULT SetActionGroupName(BSTR group);

  // For the plot task pane.
  static std::vector<PlotListAction> GetPlotListActions(long context);
  // "Custom Actions" while the client has named none.
  static std::string GetActionGroupName();
  // Raises Clicked(messageId) on the current application object; S_OK, or
  // E_FAIL when a sink failed or there is no current object.
  static HRESULT FireClicked(long messageId);
  // Forgets the actions and the caption (the tests' fresh start).
  static void ResetActions();

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  HRESULT Framed(const std::function<HRESULT()>& work);
  ConnectionPoint m_events;
};

}  // namespace OzCOM
