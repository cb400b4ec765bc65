#pragma once
// The program's own project object around the project layer's NCProject:
// opening a project file (unpacked into a temporary folder, with the password
// of an enciphered file), refusing files the program cannot show, the active
// model and the prediction-set state, the audit trail of projects that log
// events, saving, saving under a new name with the sibling filtered
// projects, closing, creation from imported data and a template, and the
// cached data accessors that lists and plots read many times per redraw.
// User-interface thread only. Failures are thrown as Exception.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/project/SelectedItems.h"
#include "app/templates/ProjectSettings.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class AuditTrail;
class ConstructDestructMessage;
class CompoundFileStreamSource;
class DatasetComponents;
class NCDataSet;
class NCProject;
class NCProjectBase;
class OvStreamSource;
class OzmiraModel;
class OzmiraPredictions;
class PredictionSetSource;
class TemplateConfiguration;
template <class T, T missing>
class NCIntegralVector;

// A column observations can be grouped by: its kind bit and its distinct
// values with their counts, in natural number order.
struct GroupingColumn {
  enum Kind {
    XQuantitative = 1,
    YQuantitative = 2,
    XQualitative = 4,
    YQualitative = 8,
    OtherQuantitative = 16,
    OtherQualitative = 64,
    ObservationID = 256,
    DateTimeTerm = 4096
  };
  int kind = 0;
  std::vector<std::pair<CString, int>> values;
  bool operator==(const GroupingColumn&) const = default;
};

class OzmiraProject : public MarkedItemsOwner {
public:
  typedef OvPointer<NCProject, MemberFuncDeleter<NCProject>> ProjectPtr;
  typedef OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> DataSetPtr;
  typedef std::vector<std::vector<CString>> NameRows;

  explicit OzmiraProject(bool secondary = false);
  // Wraps a project already in memory (filtered projects); counts as secondary.
  explicit OzmiraProject(NCProjectBase* project);
  ~OzmiraProject() override;
  OzmiraProject(const OzmiraProject&) = delete;
  OzmiraProject& operator=(const OzmiraProject&) = delete;

  // ---- Opening, saving, closing ----
  bool Open(const char* path);
  // The first half of Open: the file unpacked and the project initialised.
  void LoadProject(const char* path);
  void OpenAuditTrail(CompoundFileStreamSource* source);
  bool CheckModelSupported(int model, CString& reason) const;
  // The active model recorded in the project configuration; -1 when none.
  int GetStoredActiveModel() const;
  bool SetActiveModel(int model);
  bool Close();
  // Refuses a project that is read-only or protected by the audit trail.
  bool Save();
  bool SaveAs(const char* path);

  bool IsReadOnly() const;
  bool IsModified() const;
  // Runs write, a store the program makes on its own (the filled page of a
  // report stored unfilled): a project that had no changes to save before
  // has none after it, so closing it asks nothing.
  bool StoreUnchanged(const std::function<bool()>& write);
  bool IsBatchProject() const;
  bool HasSpectralFilter() const;
  // Whether an open project counts as spectral: pre-processed by a spectral
  // filter, or, with documentMark, held by a document whose template
  // prescribes spectral filters (the raw data of a filtered project is
  // spectra too). False without a project.
  static bool HasSpectralFilter(const OzmiraProject* project, bool documentMark);
  bool HasConnectedProject(CString* path) const;
  CString GetName() const;
  CString GetFilePath() const;
  bool IsSecondary() const { return secondary; }
  void SetSecondary(bool value);

  NCProject* GetProject() const { return project.Get(); }
  std::shared_ptr<OzmiraModel> GetActiveModel() const { return activeModel; }
  OzmiraPredictions* GetPredictionState() const { return predictionState.get(); }
  SelectedItems& GetMarkedItems() { return markedItems; }
  AuditTrail* GetAuditTrail() const { return auditTrail.get(); }
  const FilterSettings& GetFilterSettings() const { return filterSettings; }

  // Emitted by Close before anything is released.
  boost::signals2::connection ConnectClosing(const std::function<void()>& slot);
  // Emitted by RemovePredictionSets on the main project with the removed numbers.
  boost::signals2::connection ConnectPredictionSetsRemoved(const std::function<void(const std::vector<int>&)>& slot);
  // Emitted once per model after the project layer deleted it (a dependent
  // model deleted with it, too), when the active model has already moved to
  // another model where one is left; a refused deletion emits nothing.
  boost::signals2::connection ConnectModelDeleted(const std::function<void(int)>& slot);

  // ---- Creation ----
  // The project file from imported parts and a template: dataset,
  // generated variables, workset and first model, stored report page. The
  // file is built beside the target and renamed into place at the end, so a
  // failure leaves an existing file untouched. False when the file could not
  // be prepared or the model could not be made; other failures are thrown.
  static bool Create(const char* importLog, DatasetComponents* components, OzmiraProject* project,
                     const char* path, TemplateConfiguration* configuration, bool closeAfter);
  // Create over an existing project file: the old file (and the files of
  // alsoReplaced, the filtered projects made from it) stays whole until the
  // new one is complete and the final rename puts the new one in its place;
  // the files of alsoReplaced go only after that. Whatever fails or
  // interrupts the creation before that rename leaves the old files as they
  // were.
  static bool CreateReplacing(const char* importLog, DatasetComponents* components, OzmiraProject* project,
                              const char* path, TemplateConfiguration* configuration, bool closeAfter,
                              const std::vector<CString>& alsoReplaced);
  // writeFile false leaves the project file to the caller: the records are
  // written to the work folder only (a new project's file is written once).
  // propagateErrors: a failed fit is thrown to the caller instead of shown.
  bool CreateWorksetAndModel(TemplateConfiguration* configuration, bool writeFile = true,
                             bool propagateErrors = false);
  bool GenerateTemplateVariables(const TemplateConfiguration* configuration);

  // ---- Data accessors (the primary dataset) ----
  NCDataSet* GetPrimaryDataSet();
  // Lets go the hold GetPrimaryDataSet keeps, unless the dataset holds
  // unsaved edits: the dataset then goes with its last holder, and the
  // next GetPrimaryDataSet takes it from the project again.
  void ReleasePrimaryDataSet();
  int GetNumObservations();
  int GetNumVariables();
  int GetNumBatches();
  const NameRows& GetObservationNames();
  const NameRows& GetVariableNames();
  const std::vector<CString>& GetVariableNameList();
  const std::vector<CString>& GetObservationIDLabels();
  const std::vector<CString>& GetVariableIDLabels();
  int GetNumObservationIDLabels();
  int GetNumVariableIDLabels();
  int FindObservationIDLabel(const char* name);
  int FindVariable(const char* name);
  std::vector<float> GetVariableValues(int column);
  std::vector<CString> GetObservationTexts(int row);
  const std::vector<CString>& GetQualitativeVariableNames(std::vector<int>* positions = nullptr);
  std::vector<CString> GetQualitativeValues(int column);
  std::vector<CString> GetQualitativeCategories(int n, bool byColumn);
  // Every observation of the primary dataset whose value of the qualitative
  // variable name is missing takes the value text (a new level when the
  // variable has none of that name); true when any did. The dataset is
  // saved then.
  bool FillMissingQualitativeValues(const char* name, const char* text);
  bool IsNumericVariableID(int row);
  void ResetIDLabelCaches();
  void ResetObservationCaches();
  void ResetQualitativeCache();
  const std::map<CString, GroupingColumn>& GetGroupingColumns();
  // The names GetGroupingColumns would list, without counting every value
  // of every column or keeping the texts: a column of observation IDs or a
  // qualitative variable is in as soon as it holds two different values.
  std::set<CString> GetGroupingColumnNames();
  std::map<CString, int> GetUsedNames();
  CString MakeUniqueColumnName(const char* name);
  std::vector<int> GetModelsUsingColumn(const char* name);
  int SetObservationIDColumn(int set, const char* label, const std::vector<CString>& texts);
  bool RemoveColumn(const char* name, const char* replacement, bool removeReplacement);
  // Deletes the model with its report. With batchLevelAsked, the question
  // whether models with connected batch-level projects may go is put first
  // (once for all deletions sharing the flag), before anything of the model
  // is let go; false when the user declined. Without it the caller has the
  // user's word for the deletion already and nothing is asked.
  bool DeleteModel(int model, bool* batchLevelAsked = nullptr);
  std::vector<int> GetBatchIndexes(int model, int datasetNumber);
  void StripFilterPrefix(std::vector<CString>& names) const;
  void StripFilterPrefix(CString& name) const;

  // ---- Prediction sets ----
  NCDataSet* GetDataSet(int set);
  CString GetDataSetName(int set, bool trainingSet);
  int GetNumPredictionSets() const;
  std::vector<int> GetActivePredictionSets() const;
  void SetActivePredictionSets(const std::vector<int>& sets);
  PredictionSetSource* CreatePredictions(int set, int model, bool cache);
  PredictionSetSource* GetPredictions(int model, int set, bool cache);
  // DModX+ with a components of every row of the set as the active model's
  // predictions of the whole set give it (weights and scale as the model's
  // options), predicted a block of rows at a time so that the set is never
  // held scaled whole: only for a PCA model whose rows are predicted each
  // on its own (no lags, adaptive or batch pipe, no missing values) and
  // while the set's whole predictions are not at hand. False otherwise,
  // and on any failure: the whole predictions are then the way.
  bool PredictDModXCombinedByBlocks(int set, int a, std::vector<float>& distances, int rowsPerBlock = 131072);
  // The parts come from the import front end (the spreadsheet's import
  // specification); the project takes what it needs of them.
  // A set that lacks some of the active model's X variables is still made
  // (they are predicted as missing values); the user is told which.
  bool ImportPredictionSet(DatasetComponents* components, const char* name);
  // The active model's X variables, by their primary names in the model's
  // order, of which a dataset holds no value: no column, or a column of
  // missing values only.
  std::vector<CString> GetModelVariablesWithoutValues(const NCDataSet& dataSet);
  void RemovePredictionSets(const std::vector<CString>& names);
  void OnModelChanged();
  // The project layer deleted the model: an active model that went makes
  // the first model left active, then the model-deleted signal.
  void OnModelDeleted(int model);

  // MarkedItemsOwner
  int GetActiveModelNumber() const override;
  MarkedModelData* GetActiveModelData() override;
  std::unique_ptr<MarkedModelData> CreateModelData(int model) override;

private:
  struct Signals;
  // Makes the first model of the list other than model that the program can
  // open the active one; false when there is none.
  bool ActivateModelOtherThan(int model);
  // The primary dataset's observation and variable IDs without its values:
  // those of the dataset held, else read from its stored record into stored,
  // else those of the dataset read whole; nulls when there is none.
  struct StoredIDs;
  std::pair<const NCIntegralVector<unsigned long, 0>*, const NCIntegralVector<unsigned long, 0>*> PrimaryIDs(
      StoredIDs& stored);

  // Adds the batches' relative time "$Time" (each row's place in its batch
  // or phase) to dataset 1 of a batch project; false when it cannot.
  bool AddGeneratedTimeVariable();
  // Lets go of a project made by Create (its stream source is the caller's).
  void ReleaseCreated();
  // The model's and the project's changed records into the work folder;
  // false when nothing is to go into the project file.
  bool WriteRecords();
  // Create and CreateReplacing: replace says whether an existing file at
  // path may be replaced by the final rename.
  static bool BuildProjectFile(const char* importLog, DatasetComponents* components, OzmiraProject* target,
                               const char* path, TemplateConfiguration* configuration, bool closeAfter, bool replace,
                               const std::vector<CString>& alsoReplaced);

  std::unique_ptr<Signals> signals;
  // Hears the project layer announce the deletion of a model (whoever
  // deletes it: the model commands, a rebuild, a dataset edit, a cascade
  // from a model whose results it used).
  std::unique_ptr<ConstructDestructMessage> deletionListener;
  ProjectPtr project;
  DataSetPtr primaryDataSet;
  std::vector<DataSetPtr> dataSetCache;
  std::shared_ptr<OzmiraModel> activeModel;
  std::shared_ptr<OzmiraPredictions> predictionState;
  NameRows observationNames;
  std::vector<CString> observationIDLabels;
  NameRows variableNames;
  std::vector<CString> variableIDLabels;
  std::vector<CString> qualitativeNames;
  std::vector<int> qualitativeNumbers;
  std::map<CString, GroupingColumn> groupingColumns;
  std::vector<int> numericIDFlags;
  std::map<std::uint32_t, std::vector<int>> batchIndexes;
  bool readOnly = false;
  FilterSettings filterSettings;
  boost::signals2::connection modelChangeConnection;
  std::unique_ptr<AuditTrail> auditTrail;
  bool secondary;
  SelectedItems markedItems;
  std::unique_ptr<PredictionSetSource> lastPredictions;
  int lastPredictionsModel = 0;
  int lastPredictionsSet = 0;
};

// How the project files this process opens next are shared with other
// processes.
enum class ProjectAccess {
  // Written when the file can be had alone, else opened read-only: the
  // desktop, where the user decides later whether to save.
  Changes,
  // Read only, beside other readers: the roads that never write the file
  // (a summary, a report of a project, the automation server).
  Reading,
  // Had alone: refused as being used by another program while another
  // process has it open. The roads that will save it.
  Writing,
};
// The name with which the folders of read-only projects' unpack folders
// begin in the program's temporary folder (one per process).
inline constexpr const char* kReaderFolderPrefix = "reader-";
// Removes this process's folder of read-only projects' unpack folders (the
// projects closed): at the program's end, so that the program's temporary
// folder can go when nothing else is in it.
void RemoveReaderUnpackFolders();
ProjectAccess GetProjectAccess();
void SetProjectAccess(ProjectAccess access);
// Sets the access for the opens of its life; the earlier one comes back.
class ProjectAccessScope {
public:
  explicit ProjectAccessScope(ProjectAccess access) : m_before(GetProjectAccess()) { SetProjectAccess(access); }
  ~ProjectAccessScope() { SetProjectAccess(m_before); }
  ProjectAccessScope(const ProjectAccessScope&) = delete;
  ProjectAccessScope& operator=(const ProjectAccessScope&) = delete;

private:
  ProjectAccess m_before;
};

// Opens (newProject false) or prepares (true) the compound file at path and
// returns a new stream source owned by the caller, unpacked into a folder
// under GetProjectTempFolder(); the password of an enciphered file is asked through
// AskProjectPassword.
CompoundFileStreamSource* OpenCurrentProject(const char* path, bool newProject);
// Generated variables of a template: the template's map from expression
// tokens ("v<position>") to the variables they stood for, turned into the
// tokens of those variables' positions in this project's dataset 1 (one
// past the last for a variable the project lacks).
std::map<CString, CString> MapVariableTokens(NCProject* project, const std::map<CString, CString>& tokens);
// The expression with every token replaced by its mapped text; a token the
// map lacks is left out. A "v" after a letter starts no token.
CString RewriteExpressionTokens(const char* expression, const std::map<CString, CString>& tokens);
// Adds the variable computed by expression to the project's dataset 1
// unless the name is not valid, taken, or the expression gives nothing.
void AddGeneratedVariable(const char* name, NCProject* project, const char* expression);

// The format version of the last modification (1 without version record);
// refuses versions newer than this program writes.
std::uint16_t CheckProjectVersion(const OvStreamSource* source);
