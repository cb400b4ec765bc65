#pragma once
// Property sheets and wizards. A page is a dialog made from its template
// as a child of the sheet when it is first shown. Changing pages asks the
// old page (OnKillActive, which validates its data) and the new one
// (OnSetActive); OK and Apply apply every page that was shown (OnApply) and
// stay on the first page that refuses; Cancel resets them. A wizard moves
// with Back and Next as its pages' OnWizardBack / OnWizardNext answer and
// ends with Finish.
#include <vector>

#include "platform/window/CDialog.h"

constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;
constexpr DWORD PSH_HASHELP = 0x0200;
// The help command a page receives when the sheet's Help button is pressed.
constexpr UINT kHelpCommand = 57670;
constexpr DWORD PSH_WIZARD = 0x0020;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSP_HASHELP = 0x0020;

struct PROPSHEETHEADER {
  DWORD dwFlags = 0;
  UINT nStartPage = 0;
};
struct PROPSHEETPAGE {
  DWORD dwFlags = 0;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  ~CPropertyPage() override;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_modified; }
  void CancelToClose();
  CPropertySheet* GetSheet() const { return m_sheet; }
  // The text of the page's tab: its window's text, or before it has a
  // window its template's caption.
  virtual CString GetTabCaption() const;
  PROPSHEETPAGE m_psp;

  void OnOK() override;
  void OnCancel() override;

private:
  friend class CPropertySheet;
  CPropertySheet* m_sheet = nullptr;
  bool m_firstActive = true;
  bool m_modified = false;
};

class CPropertySheet : public CWnd {
public:
  explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Dialog; }

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_active; }
  // Shows the page when the current page lets go and the new one agrees.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  void SetTitle(LPCTSTR title, UINT style = 0);
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  void SetWizardButtons(DWORD flags);
  DWORD GetWizardButtons() const { return m_wizardButtons; }
  void SetFinishText(LPCTSTR text);
  BOOL PressButton(int button);
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  // The Apply button's state, which the pages' SetModified drives.
  bool IsApplyEnabled() const;
  // The tab row above the page area (none in a wizard or before the sheet
  // has a window): each page's tab in the sheet's client coordinates, its
  // caption the page's; a click on a tab shows that page.
  CRect GetTabRect(int index) const;
  int HitTestTab(CPoint point) const;
  CString GetPageCaption(int index) const;

  virtual INT_PTR DoModal();
  // The sheet as a child of parent (a dialog's page area): the tabs and the
  // pages without a button row, the start page shown at once. False when
  // the sheet has a window already or parent has none.
  virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);
  // The size a sheet made as a child needs to show its largest page whole
  // (the tab row and margins with it), for a parent that lays it out.
  CSize GetChildSheetSize() const;
  virtual void BuildPropPageArray() {}
  PROPSHEETHEADER m_psh;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnOkButton();
  void OnCancelButton();
  void OnApplyButton();
  void OnBackButton();
  void OnNextButton();
  void OnFinishButton();
  // Sends the active page the help command (57670).
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

private:
  friend class CPropertyPage;
  static constexpr int kChildMargin = 7, kChildTabRow = 24;
  void CreateSheetWindow();
  CSize LargestPageSize() const;
  bool ShowPage(int index);

public:
  // The room a page of the template takes: the template's size, grown to
  // hold its controls with the template's margin beyond them.
  static CSize PageSizeOf(const ui::DialogTemplate& t);

private:
  // Applies every page that has a window; false when one refused.
  bool ApplyAll();
  void PageChanged();

  std::vector<CPropertyPage*> m_pages;
  CWnd* m_pParentWnd = nullptr;
  int m_active = -1;
  DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
  bool m_ended = false;
  INT_PTR m_result = IDCANCEL;
  CRect m_pageArea;
  CString m_titlePending;
};
