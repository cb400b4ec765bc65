#pragma once
// The dialog: built from a template (its controls become child windows with
// their ids, each with the model of its kind), filled by data exchange,
// closed by EndDialog. DoModal hands the dialog to the context's modal
// runner: a toolkit backend runs a nested loop, the headless backend a
// script. IDOK and IDCANCEL run OnOK (data exchange, then EndDialog(IDOK))
// and OnCancel.
#include "platform/window/CWnd.h"

class CDataExchange;
namespace ui {
struct DialogTemplate;
}

class CDialog : public CWnd {
public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Dialog; }

  virtual INT_PTR DoModal();
  // A modeless dialog from the template.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  INT_PTR GetResult() const { return m_result; }
  UINT GetTemplateId() const { return m_templateId; }

  virtual BOOL OnInitDialog();
  void MapDialogRect(LPRECT rect) const;
  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  void SetDefID(UINT id) { m_defId = id; }
  // Makes the template's controls children of host, each with the model of
  // its kind (also for the form views, which are no dialogs).
  static void CreateTemplateControls(CWnd& host, const ui::DialogTemplate& dialogTemplate);
  DWORD GetDefID() const { return m_defId; }

protected:
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT OnKickIdleMessage(WPARAM, LPARAM);
  void EndDialogReset() {
    m_ended = false;
    m_result = IDCANCEL;
  }
  // Builds the window and controls of the template; false when there is no
  // such template.
  BOOL CreateFromTemplate(CWnd* parent, bool asChild = false, CPoint origin = CPoint());
  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDHelp = 0;

  DECLARE_MESSAGE_MAP()

private:
  friend class CPropertySheet;
  LRESULT HandleInitDialog(WPARAM, LPARAM);
  LRESULT HandleClose(WPARAM, LPARAM);
  UINT m_templateId = 0;
  bool m_ended = false;
  bool m_modal = false;
  INT_PTR m_result = IDCANCEL;
  UINT m_defId = IDOK;
};

// What Tab (backwards: Shift+Tab) does in a dialog: the focus goes to the
// next control that takes it, in template order, through the controls of
// the pages and child dialogs it holds as well (a property sheet's page
// and its tabs, an embedded sheet's page), as the desktop's dialogs go;
// an edit it reaches has its text selected, so that typing replaces it.
void MoveDialogFocusByTab(CWnd& dialog, bool backwards);

// UpdateData's exchange between the controls and the dialog's members.
class CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  // The control of the id; a missing control is a programming error and
  // throws std::logic_error.
  CWnd* PrepareCtrl(int id);
  CWnd* PrepareEditCtrl(int id);
  // Reports the failed field to the user and ends the exchange (UpdateData
  // returns FALSE); the field gets the focus.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  bool m_bEditLastControl = false;
};

// Thrown by Fail(); UpdateData catches it.
class CUserException {};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
