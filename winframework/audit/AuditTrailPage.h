#pragma once
// The property page on which the audit-trail switches of one project are
// shown and changed: whether events are logged and whether a new user is
// asked for extended information. An administrator's lock (or LockPage)
// leaves only saving the trail open; without a trail the page shows the
// machine-wide values and nothing can be changed.
#include "winframework/dialogs/OvPropertySheet.h"

class AuditTrail;

class AuditTrailPage : public OvPropertyPage {
  DECLARE_DYNCREATE(AuditTrailPage)

public:
  static constexpr UINT kTemplateId = 16257;
  static constexpr UINT kLogEventsId = 16255;
  static constexpr UINT kClearId = 16252;
  static constexpr UINT kPromptId = 16254;
  static constexpr UINT kSaveId = 16256;

  // Not owned; must outlive the page. May be null.
  explicit AuditTrailPage(AuditTrail* trail = nullptr);

  // Before the page is shown: a locked page disables its switches.
  void LockPage(bool locked) { m_locked = locked; }
  // True once the page has applied a change to the trail.
  bool IsDirty() const { return m_dirty; }

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void DoDataExchange(CDataExchange* dx) override;

  // The page's layout, registered once unless the program has its own.
  static void RegisterTemplate();

protected:
  void OnSwitchClicked() { Changed(); }
  void OnClear();
  void OnSave();
  DECLARE_MESSAGE_MAP()

private:
  AuditTrail* m_trail;
  bool m_locked = false;
  bool m_dirty = false;
};
