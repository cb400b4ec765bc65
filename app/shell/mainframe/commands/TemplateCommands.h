#pragma once
// The template, report and help commands of the main window: importing,
// restoring and deleting templates of the templates folder, opening that
// folder, mailing the report or templates, and opening the user's guide.
// The main frame asks this target before its own message map.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CCmdUI;
class OzmiraDoc;
class ReportView;

class TemplateCommands : public CCmdTarget {
public:
  enum : UINT {
    kImport = 32993,
    kRestore = 32996,
    kDelete = 32992,
    kTemplatesFolder = 33000,
    kSendReport = 57612,
    kSendTemplates = 32822,
    kSendMenu = 32820,
    kSendProject = 32823,
    kUsersGuide = 32847,
    // F1 in a dialog (the desktop's help command).
    kHelpForDialog = 57670,
    kSaveTemplate = 32932,
  };
  // The choices of the Save Template task dialog.
  enum : int { kGenericChoice = 101, kDatasetChoice = 102, kDefaultChoice = 103 };

  static TemplateCommands& Instance();

  // A default template's objective from its path ("_pca_" "PCA", "_pls_"
  // "PLS", "_opls_" "OPLS", "_plsda_" "PLS-DA", "_oplsda_" "OPLS-DA",
  // "_batch" "Batch"), else empty.
  static CString GetDefaultTemplateObjective(const char* path);
  // The templates Restore offers: unlocked default templates, with their
  // display texts.
  static void GetRestorableTemplates(std::vector<CString>& names, std::vector<CString>& paths);

  // Save Template on the report of document shown in view; the path
  // written, empty when nothing was saved.
  static CString SaveReportAsTemplate(OzmiraDoc* document, ReportView* view);
  // Send Report by E-Mail: the report saved as a web archive in the
  // program's temporary folder, attached to a new message.
  static void MailReport(OzmiraDoc* document, ReportView& view);

protected:
  // An entry of the Report tab's Templates popup: the template it names is
  // applied after the question of what to apply (its report, its model's
  // settings or both).
  void OnApplyChosenTemplate(UINT id);
  void OnSaveTemplate();
  void OnUpdateSaveTemplate(CCmdUI* ui);
  void OnImport();
  void OnRestore();
  void OnDelete();
  void OnTemplatesFolder();
  void OnSendReport();
  void OnSendTemplates();
  void OnSendProject();
  void OnUsersGuide();
  void OnHelpForDialog();
  void OnUpdateSendReport(CCmdUI* ui);
  void OnUpdateSendTemplates(CCmdUI* ui);
  void OnUpdateSendMenu(CCmdUI* ui);
  void OnUpdateSendProject(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};

class HtmlDocument;
// A placeholder of report shows a plot or list made from a selection of
// points (its description names the "ProjectID" the points belong to).
bool ReportHasSelectionPlaceholder(HtmlDocument& report);

// The frame's command groups of their own (templates, reports, help,
// spectral filters, presentation): TRUE when one of them took the command.
BOOL RouteTemplateAndFilterCommands(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
