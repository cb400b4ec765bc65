#pragma once
// The program's one document: it holds the open project (and, beside it,
// the secondary project: the raw data of a filtered project or the other
// level of a batch project), opens and saves project files, and keeps the
// label settings and the template configuration of the open project. It is
// created once and reused for every project; closing a project keeps it.
#include <functional>
#include <memory>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "platform/classlib/CString.h"
#include "platform/window/CDocument.h"

class CCmdUI;
class CFrameWnd;
class OzmiraModel;
class OzmiraProject;
class TemplateConfiguration;

// The start character, maximum length (-1 no limit) and ID column (-1
// automatic) of observation or variable labels.
struct LabelSettings {
  int startCharacter = 1;
  int maximumLength = -1;
  int idColumn = -1;
  bool operator==(const LabelSettings&) const = default;
};

class OzmiraDoc : public CDocument {
  DECLARE_DYNCREATE(OzmiraDoc)
  DECLARE_MESSAGE_MAP()

public:
  OzmiraDoc();
  ~OzmiraDoc() override;

  BOOL IsModified() override;
  void SetModifiedFlag(BOOL modified = TRUE) override;
  void DeleteContents() override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCTSTR path) override;
  BOOL OnSaveDocument(LPCTSTR path) override;
  virtual BOOL CanCloseFrame(CFrameWnd* frame);

  // The commands Save (32818), Save As (32819) and File Close, in the
  // document's message map: Save and Save As are enabled exactly when there
  // is a project; File Close when there is a project or the active page is
  // not the start page (left as it is without an active page).
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileClose();
  void OnUpdateFileSave(CCmdUI* ui);
  void OnUpdateFileClose(CCmdUI* ui);
  bool CanSave() const { return m_project != nullptr; }

  OzmiraProject* GetProject() const { return m_project.get(); }
  OzmiraProject* GetSecondaryProject() const { return m_secondaryProject.get(); }
  std::shared_ptr<OzmiraProject> GetProjectPointer() const { return m_project; }

  // The secondary project, opened on first use; null when the project has
  // none. Throws Exception with the reason, leaving no half-opened
  // secondary project behind.
  static OzmiraProject* GetRawDataProject(OzmiraDoc* document);
  static int GetObservationLabelIndex(OzmiraDoc* document);
  static int GetVariableLabelIndex(OzmiraDoc* document);
  static std::vector<CString> GetConnectedProjectPaths(OzmiraDoc* document);
  // The batch-level projects that the models of an observation-level batch
  // project record, in model order, each resolved against the project's
  // folder; empty when there are none.
  static std::vector<CString> GetBatchLevelProjectPaths(const OzmiraProject* project);
  // Closes and lets go of the secondary project, so that the next
  // GetRawDataProject opens the one the batch-level project index names.
  // Throws Exception when closing fails; the project is let go all the same.
  void ReleaseSecondaryProject();

  TemplateConfiguration& GetTemplateConfiguration() { return *m_templateConfiguration; }

  bool IsModelChanged() const { return m_modelChanged; }
  void SetModelChanged(bool changed) { m_modelChanged = changed; }
  int GetBatchLevelProjectIndex() const { return m_batchLevelProjectIndex; }
  void SetBatchLevelProjectIndex(int index) { m_batchLevelProjectIndex = index; }
  bool AreLevelsSwapped() const { return m_levelsSwapped; }
  int GetXAxisLabel() const { return m_xAxisLabel; }
  void SetXAxisLabel(int label) { m_xAxisLabel = label; }
  // The hint of the update that tells the views a new project's
  // application was chosen (GetSelectedApplication).
  static constexpr LPARAM kHintApplicationSelected = 0x4150;
  int GetSelectedApplication() const { return m_selectedApplication; }
  void SetSelectedApplication(int id) { m_selectedApplication = id; }
  LabelSettings& GetVariableLabelSettings() { return m_variableLabels; }
  LabelSettings& GetObservationLabelSettings() { return m_observationLabels; }
  bool GetUpdateViewsAfterOpen() const { return m_updateViewsAfterOpen; }
  void SetUpdateViewsAfterOpen(bool update) { m_updateViewsAfterOpen = update; }
  bool IsApplyingCommandLineTemplate() const { return m_applyingCommandLineTemplate; }
  void SetApplyingCommandLineTemplate(bool applying) { m_applyingCommandLineTemplate = applying; }
  bool GetSaveAfterReportLoad() const { return m_saveAfterReportLoad; }
  void SetSaveAfterReportLoad(bool save) { m_saveAfterReportLoad = save; }
  const CString& GetNotAvailableText() const { return m_notAvailableText; }
  void SetNotAvailableText(const char* text) { m_notAvailableText = text ? text : ""; }

  // How the one retry of a file another program holds waits (1000 ms on the
  // window layer's clock unless a test puts its own wait here).
  typedef std::function<void(unsigned milliseconds)> RetryWait;
  static RetryWait SetRetryWait(RetryWait wait);

  // Who asks for a new name (Save As, and the "Save &As..." answer of the
  // format warning): "" for Cancel. The save dialog unless a test puts its
  // own asker here (null puts the dialog back); without a window it cancels.
  typedef std::function<CString(const char* proposedPath)> SaveAsNameAsker;
  static SaveAsNameAsker SetSaveAsNameAsker(SaveAsNameAsker asker);

private:
  bool SaveProjectTo(const char* path);
  void ReportOpenFailure(const CString& message, const CString& inner);
  void SwapToObservationLevel();

  boost::signals2::scoped_connection m_modelChangedConnection;
  bool m_modelChanged = true;
  std::unique_ptr<TemplateConfiguration> m_templateConfiguration;
  std::shared_ptr<OzmiraProject> m_project;
  std::shared_ptr<OzmiraProject> m_secondaryProject;
  int m_batchLevelProjectIndex = 1;
  bool m_levelsSwapped = false;
  int m_xAxisLabel = -1;
  int m_selectedApplication = 0;
  LabelSettings m_variableLabels;
  LabelSettings m_observationLabels;
  bool m_updateViewsAfterOpen = true;
  bool m_applyingCommandLineTemplate = false;
  bool m_saveAfterReportLoad = false;
  CString m_notAvailableText = "N/A";
};

// The first view of document that is a runtimeClass, in view order; null
// when none.
CView* FindViewOfClass(CRuntimeClass* runtimeClass, OzmiraDoc* document);
// Copies a template configuration into the document and applies its terms.
void SetDocumentTemplateConfiguration(const TemplateConfiguration& configuration, OzmiraDoc* document);
// Fills a template configuration from the open project and its active
// model: group-by column, excluded, ID and qualitative variables, the OPLS
// flag, the workset's scaling and transforms, the generated variables and
// the spectral filters. Nothing without a project.
void UpdateTemplateConfigurationFromProject(TemplateConfiguration& configuration, OzmiraDoc* document);
// The scaling and transformation settings of the model's workset into the
// configuration.
void ReadModelScalingAndTransforms(OzmiraModel& model, TemplateConfiguration& configuration);
// Removes the named prediction sets from the project (and the secondary
// project when it holds them too); refreshes the report when the active
// prediction sets changed.
void RemovePredictionSetsFromDocument(const std::vector<CString>& names, OzmiraDoc* document);
