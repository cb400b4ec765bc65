#pragma once
// The resizable property sheet and page every settings dialog, options page
// and wizard is built from: a change state per page counted on a shared
// BasePropertyPageHelper, an Apply that commits once per group of changed
// pages, page titles, help by topic number, a page reference count, the
// wizard button row with Back, Next and Finish side by side, and the
// exception net around the window procedures.
#include "platform/classlib/CString.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/errors/ExceptionNet.h"

class BasePropertyPageHelper;
class CMenu;
class OvPropertyPage;
struct HELPINFO;

class OvPropertySheet : public CResizableSheet {
public:
  explicit OvPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit OvPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~OvPropertySheet() override;

  void SetExceptionsHandled(int mask) { m_exceptionsHandled = mask; }
  int GetExceptionsHandled() const { return m_exceptionsHandled; }
  void ModelessHasButtons(bool has) { m_modelessHasButtons = has; }
  bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  bool IsModal() const { return m_modal; }

  virtual void SetWizardButtons(unsigned long flags);
  // Applies the changed pages (on a modal sheet also every page that has a
  // window); false at the first page that refuses.
  virtual bool ApplyAllNow();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnApply();

  bool IsChanged() const;
  void ClearChanged();
  OvPropertyPage* GetOvPage(int index) const;

  INT_PTR DoModal() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKickIdle(WPARAM, LPARAM);

protected:
  void OnOkCommand() { OnOK(); }
  void OnCancelCommand() { OnCancel(); }
  void OnApplyCommand() { OnApply(); }
  DECLARE_MESSAGE_MAP()

private:
  int m_exceptionsHandled;
  bool m_modelessHasButtons = false;
  bool m_wizardButtonsArranged = false;
  bool m_modal = false;
};

class OvPropertyPage : public CResizablePage {
public:
  OvPropertyPage(UINT templateId, UINT captionId = 0, BasePropertyPageHelper* helper = nullptr,
                 unsigned int helpTopicId = 0xFFFFFFFFu);
  ~OvPropertyPage() override;

  virtual void Changed();
  virtual void Unchanged();
  virtual bool IsChanged() const { return m_changed; }
  virtual void OnHelp();
  virtual void SetPropertyPageHelper(BasePropertyPageHelper* helper) { m_helper = helper; }
  virtual BasePropertyPageHelper* GetPropertyPageHelper() const { return m_helper; }
  virtual unsigned int AddRef() { return ++m_refs; }
  virtual unsigned int ReleaseRef() { return m_refs > 0 ? --m_refs : 0; }
  virtual unsigned int CountRefs() { return m_refs; }
  virtual BOOL OnHelpInfo(HELPINFO* info);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void OnCancel() override;
  BOOL OnWizardFinish() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  OvPropertySheet* GetSheet() const;
  bool IsFirstPage() const;
  void SetHelpTopicID(unsigned int id);
  unsigned int GetHelpTopicID() const { return m_helpTopic; }
  void SetPageTitle(const char* title);
  CString GetPageTitle() const { return m_title; }
  // A page given a title shows it on its tab from the start.
  CString GetTabCaption() const override { return m_title.IsEmpty() ? CResizablePage::GetTabCaption() : m_title; }
  void SetWizardCaption(const char* caption);
  void SetExceptionsHandled(int mask) { m_exceptionsHandled = mask; }
  int SetExceptionsHandled() const { return m_exceptionsHandled; }
  LRESULT OnKickIdle(WPARAM, LPARAM);
  // The page's update handlers enable, check and rename the items of a
  // popup menu the page opens; items without a handler are disabled while
  // m_bAutoMenuEnable is set (system commands never are).
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL isSystemMenu);

  bool m_bAutoMenuEnable = true;

protected:
  void OnHelpCommand() { OnHelp(); }
  LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  unsigned int m_helpTopic;
  bool m_changed = false;
  BasePropertyPageHelper* m_helper;
  CString m_title;
  unsigned int m_refs = 0;
  int m_exceptionsHandled;
};

// A page shown as a child inside another page: its changes count as the
// hosting page's.
class OvSubPropertyPage : public CResizablePage {
public:
  OvSubPropertyPage(UINT templateId, UINT captionId = 0);
  // Makes the page's window a child of container (the hosting page's
  // placeholder) and initialises it.
  BOOL CreateAsChild(CWnd* container);
  virtual void Changed();
  virtual void Unchanged();
  bool IsChanged() const { return m_changed; }
  void OnOK() override;
  void OnCancel() override;
  BOOL OnApply() override { return TRUE; }

protected:
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  OvPropertyPage* HostPage() const;
  bool m_changed = false;
};

// A page that hosts sub-pages in a placeholder control.
class OvSubHandlerPropertyPage : public OvPropertyPage {
public:
  OvSubHandlerPropertyPage(UINT placeholderId, UINT templateId, UINT captionId = 0,
                           BasePropertyPageHelper* helper = nullptr, unsigned int helpTopicId = 0xFFFFFFFFu);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  virtual void OnDestroy();
  void SetCurrentSubPage(CWnd* page) { m_currentPage = page; }
  CWnd* GetCurrentSubPage() const { return m_currentPage; }
  void UpdateCurrentPageSize();

protected:
  void OnSize(UINT type, int cx, int cy);
  void OnDestroyMessage() { OnDestroy(); }
  DECLARE_MESSAGE_MAP()

private:
  UINT m_placeholderId;
  CWnd* m_currentPage = nullptr;
};
