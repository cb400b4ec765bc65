#pragma once
// The marks of observations and variables that every view of a project, the
// commands on marked items and the automation server share. Observation marks
// are held per data source (0: the model's work set, n > 0: prediction set n)
// twice: numbered as observations of a model, per model, and numbered as
// observations of the primary dataset. Variable marks likewise as positions
// in a model's variable list and as dataset variable numbers.
//
// The store never notifies anybody itself: whoever changes marks emits
// ApplicationSignals::MarkingChanged afterwards. A ModelChanged empties every
// mark and the cache of model objects. User-interface thread only.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <boost/signals2/connection.hpp>

// What the store asks of a model object to map between the two numberings.
class MarkedModelData {
public:
  virtual ~MarkedModelData() = default;
  // Primary-dataset observation of observation obs of model n (0: this
  // model); -1 when absent.
  virtual int ModelToDatasetObservation(int obs, int n) = 0;
  // This model's observation of primary-dataset observation obs; -1 when absent.
  virtual int DatasetToModelObservation(int obs) = 0;
  // Dataset variable positions that X term (x) or Y term `term` is built from.
  virtual std::vector<int> GetXTermNames(int term, bool x) = 0;
  // Term position of dataset variable `position`; -1 when none.
  virtual int FindXTerm(int position) = 0;
};

// The project object that owns the store: its active model and model objects
// of any other model number.
class MarkedItemsOwner {
public:
  virtual ~MarkedItemsOwner() = default;
  // 0 when the project has no active model.
  virtual int GetActiveModelNumber() const = 0;
  // The active model's object, owned by the project; null when none.
  virtual MarkedModelData* GetActiveModelData() = 0;
  // A new object for model `model`; may throw.
  virtual std::unique_ptr<MarkedModelData> CreateModelData(int model) = 0;
};

class SelectedItems {
public:
  typedef std::set<int> Marks;
  typedef std::map<int, Marks> SourceMarks;

  // owner may be null (no project: no active model, no model objects).
  explicit SelectedItems(bool rawDataProject, MarkedItemsOwner* owner = nullptr);
  virtual ~SelectedItems();
  SelectedItems(const SelectedItems&) = delete;
  SelectedItems& operator=(const SelectedItems&) = delete;

  // Model numbers below 1 resolve to the first model with primary marks,
  // then to the active model; the resolved number is written back.
  MarkedModelData* GetModelData(int& model);

  void AddMarkedObservation(int source, int observation, int& model);
  void MoveObservationToSecondary(int source, int observation, int& model);
  void SetMarkedObservations(int source, const Marks& observations, int& model);
  void SetMarkedDatasetObservations(const Marks& datasetObservations);
  Marks& GetMarkedObservations(int source, int& model);
  Marks& GetSecondaryMarkedObservations(int source, int& model);
  SourceMarks& GetMarkedObservationsOfModel();
  Marks& GetSecondaryDatasetObservations();
  bool HasAnyMarkedObservations() const;
  bool HasMarkedObservations(int source) const;
  bool HasSecondaryMarkedObservations(int source) const;
  int GetFirstMarkedModel() const;
  int GetFirstSecondaryMarkedModel() const;
  void CopyMarksToSecondary();
  void RemoveOverlappingMarks();
  void ClearMarkedObservations();
  void ClearSecondaryMarkedObservations();
  void ClearSecondaryWorksetMarks();

  void AddMarkedVariable(int position, int& model);
  void RemoveMarkedVariable(int position, int& model);
  void SetMarkedVariables(const Marks& positions);
  void SetMarkedDatasetVariables(const Marks& datasetVariables);
  Marks& GetMarkedVariables(int& model);
  bool HasMarkedVariables() const;
  void ClearMarkedVariables();

  void ClearAll();
  // Slot of ModelChanged.
  void OnModelChanged();

  bool IsRawDataProject() const { return IsRawDataProject_; }
  int GetActiveModelNumber() const { return ActiveModelNumber; }

  // Group tags of the two markings (batch plots mark one group); -1 = none.
  int PrimaryMarkTag = -1;
  int SecondaryMarkTag = -1;

  // The model-independent copies, read by the find pane and data series.
  SourceMarks PrimaryDatasetMarks;
  Marks MarkedDatasetVariables;
  SourceMarks SecondaryDatasetMarks;
  // Per model number.
  std::map<int, SourceMarks> PrimaryMarks;
  std::map<int, Marks> MarkedVariables;
  std::map<int, SourceMarks> SecondaryMarks;

private:
  void ResolveModel(int& model) const;
  std::vector<int> DatasetVariablesOf(int position, int& model);

  MarkedItemsOwner* owner_;
  std::map<int, std::unique_ptr<MarkedModelData>> ModelCache;
  bool IsRawDataProject_;
  int ActiveModelNumber = -1;
  boost::signals2::scoped_connection connection_;
};
