#pragma once
// A document view that shows a project's audit trail as a page: the trail's
// XML file is rendered through the style sheet "audit_trail.xsl" placed
// beside it, and the view follows the trail through the object registry's
// broadcasts (sessions begun and ended, changes, destruction). Links whose
// address starts with "app:" become commands of the main window.
#include <string>

#include "platform/classlib/CString.h"
#include "platform/html/CHtmlView.h"
#include "platform/window/Accelerators.h"
#include "utilities/registry/ConstructDestructMessage.h"

class AuditTrail;
class CCmdUI;

// An "app:" command name and the menu command it posts; an array of these
// ends with a null name.
struct AUDITTRAILCMDMAP {
  const char* name;
  unsigned command;
};

class AuditTrailView : public CHtmlView, public ConstructDestructMessage {
  DECLARE_DYNCREATE(AuditTrailView)

public:
  enum Message { MessageUpdateView = 128 };

  AuditTrailView();
  ~AuditTrailView() override;

  static const char* GetXSLFileName() { return "audit_trail.xsl"; }

  void SetDefaultResourceID(unsigned id, bool show);
  // Not owned; must outlive the view or be reset.
  void SetCmdMap(const AUDITTRAILCMDMAP* map) { m_cmdMap = map; }
  // Prepares the view for the trail file path: the style sheet goes beside
  // it (the user's own from the application data folder when there is one).
  // A null path empties the file path and updates the view.
  void Init(const char* path, bool show);
  void Update();

  // The editing command table: the browser command for command
  // (0xFFFFFFFF when it has none), whether it has a handler and its options.
  unsigned GetDHtmlCommandMapping(unsigned command, int& hasHandler, unsigned& options) const;
  int ExecHandler(unsigned command);

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(void* message) override;
  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override;

  AuditTrail* GetAuditTrail() const { return m_trail; }
  const CString& GetFilePath() const { return m_filePath; }
  bool IsNavigated() const { return m_navigated; }

  // Renders the trail file through the style sheet. The transformation reads
  // only these two files: it may not read or write other files, create
  // folders or use the network. False, with error set, when either cannot
  // be read or the transformation fails.
  static bool TransformTrail(const char* xmlPath, const char* xslPath, std::string& html, std::string& error);

  void OnContextMenu(CWnd* window, CPoint point);
  void OnEditSelectAll();
  void OnFileSaveAs();
  void OnTrailPrint();
  void OnNoCommand() {}
  void OnUpdateNeedsTrail(CCmdUI* cmdUI);

protected:
  void OnBeforeNavigate2(LPCTSTR url, DWORD flags, LPCTSTR targetFrame, CByteArray& postData, LPCTSTR headers,
                         BOOL* cancel) override;
  virtual void OnAppCmd(const char* name);
  void OnAppCmd(const CString& command) override { OnAppCmd(command.GetString()); }

  void OnBCBeginSession(AuditTrail* sender);
  void OnBCEndSession(AuditTrail* sender);
  void OnBCEventAdded(AuditTrail* sender);
  void OnBCAuditTrailChanged(AuditTrail* sender);
  void OnBCAuditTrailDestroyed(ConstructDestructMessage* sender);
  void OnBCAuditTrailUpdateView(AuditTrail* sender);

  DECLARE_MESSAGE_MAP()

private:
  void ShowPage(unsigned resourceId);
  bool ShowTrailFile();
  bool IsOwnTrail(const ConstructDestructMessage* sender) const;

  CString m_filePath;
  unsigned m_defaultPage = 13384;
  unsigned m_loggingOffPage = 13383;
  HACCEL m_accelerators = nullptr;
  const AUDITTRAILCMDMAP* m_cmdMap = nullptr;
  AuditTrail* m_trail = nullptr;
  bool m_navigated = false;
};
