/*
 * Holds the marked observations and variables of the models, each kept twice: by model in the
 * model's own numbering, and once in dataset numbering. Setters change one side and translate to
 * the other through MarkedModelData, which comes from the owner and is cached for models other
 * than the active one. Observations have a primary and a secondary set of marks, split further by
 * source. The ModelChanged signal drops the cache and the marks.
 */
#include "app/project/SelectedItems.h"

#include "app/core/ApplicationSignals.h"

SelectedItems::SelectedItems(bool rawDataProject, MarkedItemsOwner* owner)
    : owner_(owner), IsRawDataProject_(rawDataProject) {
  connection_ = ApplicationSignals::Instance().ModelChanged.connect([this] { OnModelChanged(); });
}

SelectedItems::~SelectedItems() {
  // Disconnect before the cache and the marks go, so that no ModelChanged
  // can reach a half-destroyed store.
  connection_.disconnect();
  ModelCache.clear();
}

// Turns "no particular model" (below 1) into a number and writes it back to the caller. With marks
// only in model 3 the result is 3; without marks it is the active model; without an owner it stays
// 0. A number of 1 or more is left alone.
void SelectedItems::ResolveModel(int& model) const {
  if (model < 1) model = GetFirstMarkedModel();
  if (model == 0 && owner_) model = owner_->GetActiveModelNumber();
}

MarkedModelData* SelectedItems::GetModelData(int& model) {
  ResolveModel(model);
  if (!owner_) return nullptr;
  // The active model's data belongs to the owner and is fetched anew each time; other models are
  // created once and kept in ModelCache.
  if (model == ActiveModelNumber) return owner_->GetActiveModelData();
  const auto cached = ModelCache.find(model);
  if (cached != ModelCache.end()) return cached->second.get();
  std::unique_ptr<MarkedModelData> data = owner_->CreateModelData(model);
  MarkedModelData* result = data.get();
  // A failed creation is not cached, so the next call tries again. The returned pointer stays
  // valid until OnModelChanged empties the cache.
  if (result) ModelCache[model] = std::move(data);
  return result;
}

void SelectedItems::AddMarkedObservation(int source, int observation, int& model) {
  // Has to come first: it resolves model, which is the key on the next line. Without model data
  // the mark is kept for the model only, as no dataset number can be found.
  MarkedModelData* data = GetModelData(model);
  PrimaryMarks[model][source].insert(observation);
  if (data) PrimaryDatasetMarks[source].insert(data->ModelToDatasetObservation(observation, model));
}

void SelectedItems::MoveObservationToSecondary(int source, int observation, int& model) {
  MarkedModelData* data = GetModelData(model);
  // Every model's copy moves, whether or not the observation was marked there,
  // so that the secondary marks of all models stay in step.
  for (auto& [m, sources] : PrimaryMarks) {
    sources[source].erase(observation);
    SecondaryMarks[m][source].insert(observation);
  }
  // The dataset marks need one translation only, made with the given model.
  if (data) {
    const int datasetObservation = data->ModelToDatasetObservation(observation, model);
    PrimaryDatasetMarks[source].erase(datasetObservation);
    SecondaryDatasetMarks[source].insert(datasetObservation);
  }
}

void SelectedItems::SetMarkedObservations(int source, const Marks& observations, int& model) {
  MarkedModelData* data = GetModelData(model);
  Marks& marks = PrimaryMarks[model][source];
  // The getters hand out references to these very sets, so a caller may pass one back; then there
  // is nothing to copy.
  if (&marks != &observations) marks = observations;
  Marks& datasetMarks = PrimaryDatasetMarks[source];
  // Rebuilt from this model's marks alone, so dataset marks of this source that came from other
  // models go.
  datasetMarks.clear();
  if (data)
    for (int o : marks) datasetMarks.insert(data->ModelToDatasetObservation(o, 0));
}

void SelectedItems::SetMarkedDatasetObservations(const Marks& datasetObservations) {
  const Marks copy = datasetObservations;  // may be one of our own sets
  PrimaryDatasetMarks[0] = copy;
  int active = owner_ ? owner_->GetActiveModelNumber() : 0;
  if (active < 1) return;
  MarkedModelData* data = GetModelData(active);
  Marks& marks = PrimaryMarks[active][0];
  marks.clear();
  if (!data) return;
  for (int d : copy) {
    const int o = data->DatasetToModelObservation(d);
    // -1 means that the model does not contain the observation. It then stays marked in the
    // dataset but gets no mark in the model.
    if (o != -1) marks.insert(o);
  }
}

SelectedItems::Marks& SelectedItems::GetMarkedObservations(int source, int& model) {
  ResolveModel(model);
  // Creates an empty set when there is none, so the reference can always be used. Changes made
  // through it do not reach the dataset marks.
  return PrimaryMarks[model][source];
}

SelectedItems::Marks& SelectedItems::GetSecondaryMarkedObservations(int source, int& model) {
  // The model is resolved from the primary marks here too: with primary marks in model 2 and
  // secondary ones in model 3, a request for 0 gives model 2.
  ResolveModel(model);
  return SecondaryMarks[model][source];
}

SelectedItems::SourceMarks& SelectedItems::GetMarkedObservationsOfModel() {
  int model = 0;
  ResolveModel(model);
  return PrimaryMarks[model];
}

SelectedItems::Marks& SelectedItems::GetSecondaryDatasetObservations() { return SecondaryDatasetMarks[0]; }

namespace {

// A negative source stands for any source. Empty sets are passed over because the getters leave
// them behind.
bool AnyMarks(const std::map<int, SelectedItems::SourceMarks>& marks, int source) {
  for (const auto& [model, sources] : marks)
    for (const auto& [s, set] : sources)
      if ((source < 0 || s == source) && !set.empty()) return true;
  return false;
}

// The map is ordered by model number, so this is the lowest model with a mark; 0 means none.
int FirstMarkedModel(const std::map<int, SelectedItems::SourceMarks>& marks) {
  for (const auto& [model, sources] : marks)
    for (const auto& [s, set] : sources)
      if (!set.empty()) return model;
  return 0;
}

}  // namespace

bool SelectedItems::HasAnyMarkedObservations() const { return AnyMarks(PrimaryMarks, -1); }
// The test for source >= 0 keeps a negative argument from being taken as "any source" by AnyMarks.
bool SelectedItems::HasMarkedObservations(int source) const { return source >= 0 && AnyMarks(PrimaryMarks, source); }
bool SelectedItems::HasSecondaryMarkedObservations(int source) const {
  return source >= 0 && AnyMarks(SecondaryMarks, source);
}
int SelectedItems::GetFirstMarkedModel() const { return FirstMarkedModel(PrimaryMarks); }
int SelectedItems::GetFirstSecondaryMarkedModel() const { return FirstMarkedModel(SecondaryMarks); }

void SelectedItems::CopyMarksToSecondary() {
  SecondaryDatasetMarks = PrimaryDatasetMarks;
  SecondaryMarks = PrimaryMarks;
}

// Where both sets hold the same item the primary mark stays: primary {1, 2} and secondary {2, 3}
// leave {3} as secondary.
void SelectedItems::RemoveOverlappingMarks() {
  for (const auto& [m, sources] : PrimaryMarks)
    for (const auto& [s, set] : sources)
      for (int o : set) SecondaryMarks[m][s].erase(o);
  for (const auto& [s, set] : PrimaryDatasetMarks)
    for (int d : set) SecondaryDatasetMarks[s].erase(d);
}

void SelectedItems::ClearMarkedObservations() {
  PrimaryDatasetMarks.clear();
  PrimaryMarks.clear();
}

void SelectedItems::ClearSecondaryMarkedObservations() {
  SecondaryDatasetMarks.clear();
  SecondaryMarks.clear();
}

// Clears source 0 only, and on the model side only for the resolved model; secondary marks of
// other sources and models stay.
void SelectedItems::ClearSecondaryWorksetMarks() {
  SecondaryDatasetMarks[0].clear();
  int model = 0;
  ResolveModel(model);
  SecondaryMarks[model][0].clear();
}

std::vector<int> SelectedItems::DatasetVariablesOf(int position, int& model) {
  MarkedModelData* data = GetModelData(model);
  if (!data) return {};
  std::vector<int> variables = data->GetXTermNames(position, true);
  // The second form of the request is tried only when the first yields no variables. One position
  // can stand for several dataset variables.
  if (variables.empty()) variables = data->GetXTermNames(position, false);
  return variables;
}

void SelectedItems::AddMarkedVariable(int position, int& model) {
  const std::vector<int> variables = DatasetVariablesOf(position, model);
  MarkedVariables[model].insert(position);
  MarkedDatasetVariables.insert(variables.begin(), variables.end());
}

void SelectedItems::RemoveMarkedVariable(int position, int& model) {
  const std::vector<int> variables = DatasetVariablesOf(position, model);
  MarkedVariables[model].erase(position);
  for (int v : variables) MarkedDatasetVariables.erase(v);
}

void SelectedItems::SetMarkedVariables(const Marks& positions) {
  int model = 0;
  ResolveModel(model);
  Marks& marks = MarkedVariables[model];
  if (&marks != &positions) marks = positions;
  MarkedDatasetVariables.clear();
  for (int p : marks) {
    const std::vector<int> variables = DatasetVariablesOf(p, model);
    MarkedDatasetVariables.insert(variables.begin(), variables.end());
  }
}

void SelectedItems::SetMarkedDatasetVariables(const Marks& datasetVariables) {
  const Marks copy = datasetVariables;  // may be MarkedDatasetVariables itself
  MarkedDatasetVariables = copy;
  // Positions are dropped for all models, but only the active model gets new ones below; the
  // others stay without marked variables.
  MarkedVariables.clear();
  int active = owner_ ? owner_->GetActiveModelNumber() : 0;
  if (active < 1) return;
  MarkedModelData* data = GetModelData(active);
  if (!data) return;
  for (int d : copy) {
    const int position = data->FindXTerm(d);
    // A variable without a term in the active model gives -1 and stays marked in the dataset only.
    if (position != -1) MarkedVariables[active].insert(position);
  }
}

SelectedItems::Marks& SelectedItems::GetMarkedVariables(int& model) {
  ResolveModel(model);
  return MarkedVariables[model];
}

bool SelectedItems::HasMarkedVariables() const {
  for (const auto& [model, set] : MarkedVariables)
    if (!set.empty()) return true;
  return false;
}

void SelectedItems::ClearMarkedVariables() {
  MarkedDatasetVariables.clear();
  MarkedVariables.clear();
}

// Resets the marks and their tags but leaves ModelCache alone, so OnModelChanged empties that
// separately.
void SelectedItems::ClearAll() {
  PrimaryMarks.clear();
  SecondaryMarks.clear();
  MarkedVariables.clear();
  PrimaryDatasetMarks.clear();
  SecondaryDatasetMarks.clear();
  MarkedDatasetVariables.clear();
  PrimaryMarkTag = -1;
  SecondaryMarkTag = -1;
}

void SelectedItems::OnModelChanged() {
  ModelCache.clear();
  ClearAll();
  const int active = owner_ ? owner_->GetActiveModelNumber() : 0;
  // -1 and not 0, because a model number that could not be resolved stays 0 and would otherwise
  // pass for the active model in GetModelData.
  ActiveModelNumber = active > 0 ? active : -1;
}
