#pragma once
// The create-project page for analyses that combine up to three files about
// the same products (HTML resource 214): slot 0 holds individual judgements
// (several rows per product), slots 1 and 2 mean values (one row per
// product). The tables are merged side by side on a common identifier
// column, the individual table can first be collapsed to one row per
// product with summaries of the assessors' first-component scores (all,
// likers or non-likers), the files of the Y block are chosen, and the
// project is made from the merged table as on the normal page.
#include <map>
#include <vector>

#include "app/projectcreation/CreateProjectView.h"

class CreateProjectViewForVORKE : public CreateProjectView {
  DECLARE_DYNCREATE(CreateProjectViewForVORKE)

public:
  static constexpr int kPageResource = 214;

  // The page of the main window, made by its child frame.
  CreateProjectViewForVORKE();
  // A detached page on the document (see CreateProjectView).
  explicit CreateProjectViewForVORKE(OzmiraDoc* document);

  // The page class for a new project of the application package id: this
  // page when the package's "CreateProjectPage" "Path" reads as 214, else
  // the normal page (also without a package).
  static CRuntimeClass* PageClassForApplication(int applicationId);

  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  // The normal page's choice, then the identifier and qualitative columns
  // of the application's first template.
  void SelectApplication(int id) override;

  bool LoadPage() override;
  const std::vector<DHtmlEventEntry>& GetDHtmlEventMap() const override { return m_variantEvents; }
  bool LoadInputFiles(const std::vector<CString>& files, int filterIndex, int slot) override;
  void ClearInput(int slot) override;
  void ShowImportSummary(const char* id, const OzmiraSpreadSheet* sheet) override;

  // The options block: shown for several files, or for one whose
  // identifier repeats.
  void UpdateInputOptions();
  void FillMergeByCombo();
  void FillAggregateCombo();
  void OnMergeByChanged();
  void OnAggregateChanged();
  // Asks for the overall liking columns of the first loaded table; false
  // for Cancel (the list is kept) or without data.
  bool SelectLikingColumns();
  // The text of the selected merge column, empty without one.
  CString GetMergeByColumn() const;
  // -1 none, 0 complete data, 1 likers, 2 non-likers.
  int GetAggregateKind() const;
  // The creation command (1025): merges, aggregates and writes the project
  // at the page's destination; false when it stopped.
  bool OnCreateProject();
  // The objective of template n of the document's application applied to
  // every loaded file (element null: the selected one again).
  void OnApplicationObjective(const char* element);
  // Template n of the document's application; false without one.
  bool LoadApplicationTemplate(int n, TemplateConfiguration& configuration, CString* label);
  // Fits the objective to the loaded files, asking for the group column of
  // a discriminant objective, and for a relationships objective which
  // files form the Y block (several files) or which columns are Y (one).
  bool ApplyObjectiveToInputs(TemplateConfiguration& configuration, const char* label, bool changed);
  // The summary under the templates, with the aggregation and merging.
  void UpdateMergedSummary();
  // The text of the last project file written, for the caller to open.
  const CString& GetCreatedPath() const { return m_createdPath; }

  std::vector<CString> m_likingColumns;

protected:
  void DoDataExchange() override;

private:
  void InitVariant();
  int SelectedIndex(const char* id) const;
  void SelectOption(const char* id, int index);
  void SetSelectOptions(const char* id, const std::vector<CString>& texts);
  void OnSlotFileChanged(int slot);
  std::vector<int> LoadedSlots() const;
  bool AnyLoadedTableRepeats(const char* column) const;

  CString m_createdPath;
  // The options of the select elements, by id.
  std::map<CString, std::vector<CString>> m_selectOptions;
  std::vector<DHtmlEventEntry> m_variantEvents;
};
