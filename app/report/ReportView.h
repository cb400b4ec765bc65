#pragma once
// The report page of the open project: which page is shown for the document
// (the model's stored report, the template's page or a default report),
// the report commands, "app:" command links, saving as HTML or as a
// single-file web archive, and the click-to-place insertion of plots and
// lists that "Add to report" sends.
#include <map>
#include <string>

#include <boost/signals2/connection.hpp>

#include "platform/classlib/CString.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/editor/GenerateReportView.h"

class CWnd;
class NCProjectBase;

class ReportView : public GenerateReportView {
public:
  // Commands the view handles or enables.
  static constexpr UINT kRevertToSaved = 32929, kRevertToDefault = 32930, kUpdateReport = 32934,
                        kSaveReportAs = 33052, kSaveAsDefault = 32999, kRestoreTemplate = 32998,
                        kLabelChooser = 32908, kColorByChooser = 32924, kPredictionSetChooser = 32922;
  // Commands the "app:" links name.
  static constexpr UINT kChangeModel = 32795, kAutoFit = 32853;
  // The choices of the menu a click opens while an insertion waits.
  static constexpr UINT kInsertHere = 1, kMoveCursorHere = 2, kCancelInsert = 3;

  ReportView();
  ~ReportView() override;

  // "app:" names to command ids.
  const std::map<CString, UINT>& GetAppCommandNames() const { return m_appCommandNames; }
  // Posts the command of an "app:" name to the command target (the main
  // window unless one is set); an unknown name does nothing.
  virtual void ExecuteAppCommand(const CString& name);
  void SetCommandTarget(CWnd* target) { m_commandTarget = target; }

  // Chooses and loads the page for the current document.
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
  void OnInitialUpdate() override;
  void Refresh() { OnUpdate(nullptr, 0, nullptr); }
  // Set while the report helper fills the page: document updates then
  // leave the page alone.
  void SetGenerating(bool on) { m_generating = on; }
  bool IsGenerating() const { return m_generating; }

  // The stored report of the current project's active model, unpacked into
  // the report generator's temporary folder; empty when there is none or it
  // cannot be unpacked.
  CString GetSavedReportFile();
  const CString& GetShownSavedReport() const { return m_savedReportPath; }

  // The kept checksum: the page as last loaded or stored with the project.
  // The user's edits are then none.
  void StoreChecksum() {
    MarkSaved();
    m_userEdited = false;
  }
  // The user changed the page (typing, pasting, formatting, removing or
  // inserting placeholders) since it was last loaded or stored with the
  // project. The program's own loads and refills are no edit, nor is a
  // save of the page into a file of its own: the project still lacks it.
  bool IsEditedByUser() const { return m_userEdited; }

  // The commands.
  bool RevertToSaved();
  // ".mht"/".mhtml" (any letter case) saves a web archive, anything else
  // HTML. An empty path asks with the save dialog.
  bool SaveReportAs(const char* path);
  // The custom default template of the active model's objective: the page
  // and the document's settings saved as it (after the user agreed), and
  // that file removed again, back to the template provided with the
  // software. Each is false when it did nothing.
  bool SaveAsDefaultTemplate();
  bool RestoreDefaultTemplate();
  // Where those two keep the custom default template; empty without a
  // model.
  CString CustomDefaultTemplatePath() const;
  ReportCommandState QueryViewCommand(UINT id);
  // The view's own commands and their states; the rest goes to the base.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  // Insertion by click.
  void BeginInsertList(const PlaceholderItem& placeholder);
  void BeginInsertPlot(const PlaceholderItem& placeholder);
  bool IsInsertionWaiting() const { return m_insertWaiting; }
  // What the browser window's messages do while an insertion waits; true
  // when the message was consumed.
  BOOL PreTranslateMessage(void* message) override;
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  // A double click on a plot or list of the page opens it in a window of its
  // own: the placeholder the engine put the selection in (it places it where
  // the click was), or the one around it, when its data describe a "Plot",
  // "Plot3D" or "List". False, opening nothing, elsewhere.
  bool OpenPlaceholderAtPoint(CPoint point);
  // The popup's text while an insertion waits, empty when none is shown.
  const CString& GetInsertPopupText() const { return m_popupText; }

protected:
  void OnBeforeNavigate2(LPCTSTR url, DWORD flags, LPCTSTR targetFrame, CByteArray& postData, LPCTSTR headers,
                         BOOL* cancel) override;
  void OnDocumentComplete(LPCTSTR url) override;
  // The user's edit of the page makes the project one with changes to save.
  void OnPageEdited() override;

private:
  void BeginInsert(const PlaceholderItem& placeholder, const char* text);
  void EndInsert();
  void BlankAndNavigate(const CString& path, bool autoUpdate);

  std::map<CString, UINT> m_appCommandNames;
  CString m_savedReportPath;
  // The shown stored page is being filled and goes back to the project once
  // filled.
  bool m_storeWhenFilled = false;
  // The copy of the template the page was loaded from (made on first use).
  CString m_templateCopy;
  PlaceholderItem m_waitingPlaceholder;
  bool m_insertWaiting = false;
  CString m_popupText;
  bool m_initialised = false;
  bool m_generating = false;
  bool m_userEdited = false;
  CWnd* m_commandTarget = nullptr;
  // A new model title refills the page's placeholders (the title among them).
  boost::signals2::scoped_connection m_titleConnection;
};

// Saves the page of a view as a single-file web archive at path (the
// extension becomes "mht" unless it is "mht" or "mhtml"). The archive is
// written beside the target and renamed over it, so a failed save leaves an
// earlier file as it was. False, after telling the user, on failure.
bool SaveHtmlViewAsMht(const char* path, GenerateReportView& view);

// "Revert to default" once the user agreed to lose the changes: a report
// made from an application's template takes that application's default for
// the active model (its registered default file, else its template for the
// objective, chosen among several), or, when it has none and the user
// agrees, the program's default; any other report the program's default
// (the user's copy in the templates folder when there is one).
void ApplyDefaultReportTemplate(CWnd* parent);
// The path Save report as writes for the name chosen with filter
// filterIndex (1 the web archive, 2 the web page, else any): the proposed
// name, left as it was, takes the picked type's extension; a name the user
// typed stays as typed.
std::string ReportFileForFilter(const std::string& path, int filterIndex, const std::string& proposedName);

// Loads a page text into the report view's editor; false without a view.
bool LoadReportPageText(ReportView* view, const std::wstring& pageText);

// The report view of the open document, or null.
ReportView* FindDocumentReportView();

// The report stored for a model of a project, unpacked as
// "<folder>/<name>.htm" with its pictures in "<name>_files"; empty when
// there is none or it cannot be unpacked.
CString UnpackStoredModelReport(NCProjectBase* project, int model, const char* name, const char* folder);
