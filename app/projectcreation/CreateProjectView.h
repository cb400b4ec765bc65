#pragma once
// The create-project page: an HTML page (resource 134) on which the user
// gives the data (a file or a typed spreadsheet), chooses the objective and
// names the project file. It also serves without a window: the
// command-line and automation creations make a detached page on a document
// and drive its operations directly. Text from the data (column and
// identifier names, paths, error texts) is escaped before it goes into the
// page, so a data file cannot add markup or "app:" links to it.
#include <map>
#include <memory>
#include <vector>

#include "app/report/CDHTMLView.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CString.h"

class OzmiraDoc;

// One data-file field of the page.
struct InputSlot {
  std::vector<CString> files;
  std::shared_ptr<OzmiraSpreadSheet> sheet;  // null: no data
  std::shared_ptr<void> options;             // kept for the merging page
  bool used = false;
  void Reset();
};

class CreateDatasetView;

class CreateProjectView : public CDHTMLView {
  DECLARE_DYNCREATE(CreateProjectView)

public:
  // Command ids of the page.
  enum Command : UINT {
    CmdCreateProject = 1025,
    CmdCreateFolder = 1026,
    CmdRemoveIllegalChars = 1027,
    CmdSelectApplication = 1028,
    CmdEditSpreadsheet = 1029,
    CmdTemplateSettings = 1030,
    CmdImportDatabase = 1031,
    CmdHome = 33029,
    CmdTranspose = 32824
  };

  // The page of the main window, made by its child frame: a view of the
  // document.
  CreateProjectView();
  // A detached page on the document: it never joins the document's views.
  explicit CreateProjectView(OzmiraDoc* document);
  ~CreateProjectView() override;
  static std::unique_ptr<CreateProjectView> CreateDetached(OzmiraDoc* document);

  const std::vector<DHtmlEventEntry>& GetDHtmlEventMap() const override;

  // Loads the page (resource 134); the data exchange fills it.
  virtual bool LoadPage();

  static CString MakeElementId(int slot, const char* base);
  static int ElementSlot(const char* id, const char* base);

  std::shared_ptr<OzmiraSpreadSheet> GetFirstLoadedSheet() const;
  OzmiraSpreadSheet* GetFirstLoadedSheetPtr() const { return GetFirstLoadedSheet().get(); }
  int CountLoadedInputs() const;
  void SetFirstSheet(const OzmiraSpreadSheet& sheet);
  void ResetInputs();

  // Reads data files into a slot (filterIndex -1: the format from the
  // files). False, with the reason on the page, when they cannot be read.
  virtual bool LoadInputFiles(const std::vector<CString>& files, int filterIndex, int slot);
  // Fetches slot 0's data from a database: the user gives the query in the
  // "Import from Database" dialog; its table then takes the road of a read
  // file (layout, summary, destination). False when nothing was fetched.
  bool ImportFromDatabase();
  // Shows the slot's "Edit" and "Clear" buttons as its data and files ask.
  void ShowSlotButtons(int slot);
  virtual void ClearInput(int slot);
  virtual void ShowImportSummary(const char* id, const OzmiraSpreadSheet* sheet);
  void RefreshImportSummary(int slot);
  // The text as the element's HTML (escaped by the callers that pass data
  // text): plainly, or in red; then the element is shown.
  void ShowPageMessage(const char* html, const char* id, bool plain);

  // Name -> type of slot 0's columns that are not left out.
  void GetColumnInfos(std::map<CString, ColumnInfo>& columns);
  CString GetFirstInputTitle() const;
  // The folder of the first data file read, when a project can be made
  // there; else empty.
  CString FirstInputFolder() const;

  void FillDestination();
  bool ValidateDestination();
  CString GetProjectPath() const;

  // Page events and commands.
  void OnInputFileChanged();
  void OnClearInputFile();
  // "...": the data files of slot 0 chosen in the open dialog; false when
  // they could not be read (Cancel: true).
  bool OnBrowseInputFile();
  // "..." of the location: the folder dialog on the field's folder.
  void OnBrowseDestinationFolder();
  // "Cancel": the welcome page comes back and the slots are emptied; the
  // fields and the objective stay.
  void OnCancel();
  void OnProjectNameChanged();
  void OnDestinationFolderLeft();
  void OnCreateFolder();
  void OnRemoveIllegalChars();
  // The spreadsheet editor on the data of slot (the "spreadsheet" link and
  // the "Edit" button): a "Dataset" child window on the document, the
  // workspace in project creation; null when no window could be made.
  CreateDatasetView* EditInSpreadsheet(int slot);
  // The editor or the template settings saved: the summaries and the
  // slots' buttons say what the slots hold now.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  // Runs a page command at once (what a posted command does once it
  // arrives); false for an id that is no command of the page.
  bool RunCommand(UINT command);
  // Asked when a step needs the data and slot 0 holds none: enter it in
  // the spreadsheet editor or load a file into slot 0 (or cancel).
  void AskForData();
  // "(change)" beside the application: a new project that asks which
  // application it is for.
  void OnChangeApplication();
  // The page of an application package (0: the generic page): the slots
  // and the configuration start again and the page is loaded anew.
  virtual void SelectApplication(int id);
  // "View and change the selected template": the template settings of the
  // page's configuration in a window of their own.
  void OnShowTemplateSettings();
  // "undo" of a transposed table: the first loaded table turned back, its
  // roles found again (or given by a chosen template).
  void OnTransposeData();
  // Buttons "Objective0" on, one per template of the selected application.
  static constexpr int kMaxApplicationObjectives = 20;
  // "Finish and View Report": the page's configuration becomes the
  // document's, and the creation (command 1025) runs once the click has
  // been handled (at once on a page without a window).
  void OnFinish();
  // Checks the page, makes the project file with its first model and opens
  // it (which shows its report); with spectral filters in the template the
  // filtered project made from it is the one opened. False, with the reason
  // shown, when no project was made.
  bool OnCreateProject();
  // The path of the project the last creation made.
  const CString& GetCreatedProjectPath() const { return m_createdProjectPath; }

  // The creation without a window (see ProjectCreation.h).
  bool CreateProjectFromFile(const char* projectPath, const char* inputPath, bool overwrite,
                             TemplateConfiguration& configuration);

  void SetPresetProjectPath(const char* path) { m_presetProjectPath = path; }
  void SetPendingFiles(std::vector<CString> files) { m_pendingFiles = std::move(files); }

  TemplateConfiguration m_templateConfig;
  std::vector<InputSlot> m_inputs;
  CString m_presetProjectPath;
  CString m_selectedObjective;
  int m_selectedApplicationId = 0;
  std::vector<CString> m_pendingFiles;
  bool m_detachDocument = false;
  bool m_reloadPending = false;

  void OnInitialUpdate() override;

protected:
  // The project made from sheet at path (the one to open in opened) while
  // the work shows in its progress window, whose Cancel ends it with no
  // project written (CancelException, or false).
  bool CreateShowingProgress(OzmiraSpreadSheet& sheet, const CString& path, CString& opened);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPageLoaded(const CString& url) override;
  void OnAppCmd(const CString& command) override;
  // Fills the page from the view's state.
  virtual void DoDataExchange();

private:
  // A sheet read for the slot becomes its data; the page shows it.
  void TakeLoadedSheet(int slot, const std::vector<CString>& files, std::unique_ptr<OzmiraSpreadSheet> sheet);
  static void RememberInputFolder(const CString& file);

  void Init();
  // Steps of the creation that come before the project is made.
  bool CheckDestinationFolder(const CString& folder);
  bool ConfirmReplacing(const CString& path);

  std::vector<DHtmlEventEntry> m_eventMap;
  CString m_createdProjectPath;
};

// The main window's create-project page with files read into its first
// slot: at once when the page is there, else once it has loaded. Null
// without a window (see ShowCreateProjectPage).
CreateProjectView* ShowCreateProjectPageWithFiles(const std::vector<CString>& files);
