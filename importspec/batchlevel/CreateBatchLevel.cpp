// The batch-level builder itself: its constructors, the layout every
// batch-level dataset shares (identifier labels, one row per batch), the
// per-model cache the column builders read, and the simple columns: batch
// conditions, duration and end point.
#include "importspec/batchlevel/CreateBatchLevel.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCDataContainerBase.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "importspec/batchlevel/CreateBatchLevelCallback.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "utilities/locale/Locales.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Lays out one row per batch and appends columns at the right end of the matrix, one source model
// at a time. The constructors fix how many identifier levels the new columns carry, and AddBatches
// settles batchRows, the ascending batch indexes that define the rows. CacheModelData then maps
// one model's batches onto those rows and fills the members that AddDuration and AddEndPoint read,
// so it has to run after AddBatches and again before the columns of another model. The column
// builders push one descriptor for each column they append, which keeps matrix and descriptors in
// step.
constexpr float kBatchLevelMissing = -99.0f;

// Binary search, so the list must be ascending. batchRows is built that way; droppedBatches is
// searched here too and has to be kept in the same order.
bool SortedHolds(const NCIntegralVector<int, -99>& list, int value) {
  return std::binary_search(list.begin(), list.end(), value);
}

// Rebuilds the whole list with value at its sorted place; a value already present leaves the list
// untouched. Inserting 5 into 2, 7 gives 2, 5, 7, and inserting 5 again returns early.
void InsertSorted(NCIntegralVector<int, -99>& list, int value) {
  std::vector<int> values(list.begin(), list.end());
  const auto at = std::lower_bound(values.begin(), values.end(), value);
  if (at != values.end() && *at == value) return;
  values.insert(at, value);
  NCIntegralVector<int, -99> result;
  for (int v : values) result.push_back(v);
  list = result;
}

// A column of constant or no values tells nothing about the batches.
void ExcludeWhenConstant(const NCDataMatrix<float>& matrix, int column, VariableInfo& descriptor) {
  // With no rows the deviation is set to -99 without asking the matrix, and the test below treats
  // that like a zero deviation. The column itself stays in the matrix; only its descriptor is
  // marked as not included.
  const double deviation = matrix.SizeRows() > 0 ? matrix.GetColumnStdDev(column, 0.0f) : -99.0;
  if (deviation == -99.0 || deviation == 0.0) descriptor.SetIncluded(false);
}

}  // namespace

CreateBatchLevel::CreateBatchLevel(NCProject* obsProject, CreateBatchLevelComponents* components)
    : obsProject(obsProject), levelProject(nullptr), components(components) {
  // The initialisers only copy pointers, so this check still comes before the first dereference.
  if (obsProject == nullptr || components == nullptr)
    throw NCError(CString("Internal Error: unable to create the batch level project."));
  dataset.Reset(obsProject->GetDataSet(1));
  const NCVariables* variables = obsProject->GetVariables();
  const int levels = variables != nullptr ? variables->GetNumVarObsIDs() : 0;
  bool conditions = false;
  if (dataset.Get() != nullptr && dataset->GetBatchInfoVector() != nullptr)
    conditions = dataset->GetBatchInfoVector()->GetBCVariableIDs().Size() > 0;
  bool beyondScores = false;
  // The comparison relies on the order of the component types: one recipe in the record with a
  // kind numbered after Scores is enough to set the flag.
  for (const CreateBatchLevelInfo& recipe : components->levelInfos)
    for (const BatchLevelComponent& component : recipe.GetComponents())
      beyondScores = beyondScores || component.GetType() > BatchLevelComponent::Scores;
  // Level 1 is the variable's own name and has its own slot, so three levels leave two to carry.
  // With one level, or with neither conditions nor such components, secondaryIDCount stays 0.
  if (components->keepSecondaryVariableIDs && levels >= 2 && (conditions || beyondScores))
    secondaryIDCount = levels - 1;
}

CreateBatchLevel::CreateBatchLevel(NCProject* obsProject, NCProject* levelProject,
                                   CreateBatchLevelComponents* components)
    : obsProject(obsProject), levelProject(levelProject), components(components) {
  if (obsProject == nullptr || levelProject == nullptr || components == nullptr)
    throw NCError(CString("Internal Error: unable to create the batch level project."));
  dataset.Reset(obsProject->GetDataSet(1));
  // Gives back the uses the record holds on its present models and empties the list, so the loop
  // below fills it with levelProject's sources alone.
  components->ReleaseModels();
  const ModelUtilities::ModelList sources = ModelUtilities::GetBatchLevelSourceModels(
      obsProject, levelProject->GetProjectID(), levelProject->GetNumObservationLevelModels());
  for (int number : sources) {
    ProjectionModel* model = obsProject->GetModel(number);
    if (model == nullptr) continue;
    if (dynamic_cast<NCBatchModel*>(model) == nullptr) {
      // The model is not in the record's list yet, so ReleaseModels would not give this use back;
      // it has to be returned before the throw.
      model->DecrementUseCount();
      throw NCError(CString("Internal Error: a source model of the batch level project is no batch model."));
    }
    components->models.push_back(model);
  }
  const NCVariables* variables = levelProject->GetVariables();
  // The batch-level project already has the four fixed identifiers in front of the carried ones:
  // six levels mean two carried, and four or fewer mean none.
  secondaryIDCount = std::max(0, (variables != nullptr ? variables->GetNumVarObsIDs() : 0) - 4);
  // Has to follow the loop, because it reads the models just collected; it throws NCError when no
  // source model was found.
  components->InitAvailableExcludedVariables();
}

CreateBatchLevel::~CreateBatchLevel() = default;

// ------------------------------------------------------------ helpers

int CreateBatchLevel::AppendMissingColumns(Matrix& matrix, int n) {
  // Taken before the insertion, so it names the first new column: with 5 columns and n = 2 the
  // result is 6 and the new columns are 6 and 7. For n = 0 nothing is inserted and the result lies
  // one past the last column.
  const int first = matrix.SizeColumns() + 1;
  if (n > 0) matrix.InsertColumns(first, n);
  return first;
}

// 0 until CacheModelData has loaded the information of a model.
int CreateBatchLevel::CurrentModelNumber() const { return modelInfo ? modelInfo->modelNumber : 0; }

// Takes the question as a member pointer, so one helper serves every column kind. Without a
// callback everything is filled.
bool CreateBatchLevel::Fills(bool (CreateBatchLevelCallback::*question)(int)) const {
  return callback == nullptr || (callback->*question)(CurrentModelNumber());
}

// Goes from the model's batch number i to the batch index, then to the place of that index in
// batchRows. With batchRows 2, 5, 9 a batch index of 5 gives row 2, while 7 gives 0. Callers must
// test for 0 before writing, since rows count from 1.
int CreateBatchLevel::RowOfModelBatch(int i) const {
  if (i < 1 || i > modelBatches.Size()) return 0;
  const auto at = std::lower_bound(batchRows.begin(), batchRows.end(), modelBatches[i]);
  if (at == batchRows.end() || *at != modelBatches[i]) return 0;
  return static_cast<int>(at - batchRows.begin()) + 1;
}

std::vector<CString> CreateBatchLevel::NewColumnIDs(const CString& name, const CString& phase,
                                                    const CString& maturity, const CString& source) const {
  std::vector<CString> ids{name, phase, maturity, source};
  // Adds empty texts for the carried levels, so that a column has as many identifiers as
  // SetUpComponents makes labels.
  ids.resize(static_cast<std::size_t>(4 + secondaryIDCount));
  return ids;
}

CString CreateBatchLevel::MaturityText(float maturity) {
  // Column names must not depend on the user's decimal separator.
  std::ostringstream text;
  text.imbue(Locales::GetLocale(Locales::DecPoint));
  // Default stream formatting drops trailing zeros: 12.0 becomes 12 and 0.25 stays 0.25.
  text << maturity;
  return CString(text.str().c_str());
}

// Turns a position in the variable list of dataset 1 into the position of the same variable in
// container. If the identifier at position 3 stands fifth in the container's list, the result is
// 5; 0 means that the container lacks the variable or that the position is out of range.
int CreateBatchLevel::TranslateVarIndex(int position, const NCDataContainerBase& container) const {
  if (container.GetNumber() == 1 || dataset.Get() == nullptr) return position;
  const NCIntegralVector<unsigned long, 0>* primary = dataset->GetVarIDs();
  const NCIntegralVector<unsigned long, 0>* own = container.GetVarIDs();
  if (primary == nullptr || own == nullptr || position < 1 || position > primary->Size()) return 0;
  // Equal lists need no search, as each position then means the same variable in both.
  if (*primary == *own) return position;
  const unsigned long id = (*primary)[position];
  for (int i = 1; i <= own->Size(); ++i)
    if ((*own)[i] == id) return i;
  return 0;
}

// ------------------------------------------------------------ layout

void CreateBatchLevel::SetUpComponents(DatasetComponents& parts) const {
  // Frees what parts already holds before the new objects are assigned, so the pointers in it must
  // be null or owned by it.
  delete parts.data;
  parts.DeleteVariables();
  parts.DeleteObservations();
  delete parts.batchImportSettings;
  delete parts.variableIDLabels;
  delete parts.observationIDLabels;
  parts.data = new NCDataMatrix<float>(0, 0, kBatchLevelMissing);
  parts.variables = new std::vector<VariableInfo*>;
  parts.observations = new std::vector<ObservationInfo*>;
  parts.batchImportSettings = new BatchImportSettings();
  parts.variableIDLabels = new std::vector<std::string>{"Variable ID", "Phase", "Maturity", "Source"};
  const NCVariables* variables = obsProject->GetVariables();
  // Starts at level 2 because the name of level 1 goes under the first label. With
  // secondaryIDCount = 2, levels 2 and 3 become labels 5 and 6; AddBatchConditions runs over the
  // same levels, which keeps texts and labels aligned.
  for (int level = 2; level <= secondaryIDCount + 1; ++level)
    parts.variableIDLabels->push_back(variables != nullptr ? variables->GetIDLabel(level, false).GetString() : "");
  parts.observationIDLabels = new std::vector<std::string>{"Observation ID", "Number"};
}

void CreateBatchLevel::AddBatches(Matrix& matrix, Observations& observations, const NCDataContainerBase& container) {
  batchRows = NCIntegralVector<int, -99>();
  const BatchInfoVector* batches = container.GetBatchInfoVector();
  const std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(batches, true));
  // For dataset 1 the rows are the union of the batches that the models themselves report. For
  // other containers a batch gets a row once a model's phase has observations in it.
  if (container.GetNumber() == 1) {
    for (const ProjectionModel* model : components->models) {
      const auto* batchModel = dynamic_cast<const NCBatchModel*>(model);
      if (batchModel == nullptr) continue;
      for (int b : batchModel->GetBatchIndexes())
        if (b >= 1) InsertSorted(batchRows, b);
    }
  } else {
    // Null ids give an empty containerBatches, so the loop that dereferences ids is then never
    // entered.
    const NCIntegralVector<unsigned long, 0>* ids = container.GetObsIDs();
    const NCIntegralVector<int, -99> containerBatches =
        ids != nullptr ? BatchUtilities::GetBatchIndexes(obsProject, ids, batches) : NCIntegralVector<int, -99>();
    for (const ProjectionModel* model : components->models) {
      const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(model->GetModelNumber()));
      const int phase = info ? info->classOrPhase : 0;
      if (phase >= 1) {
        for (int u = 1; u <= containerBatches.Size(); ++u) {
          const int b = containerBatches[u];
          // One model with data for the batch is enough for a row, so a batch already listed skips
          // the lookup.
          if (b < 1 || SortedHolds(batchRows, b)) continue;
          // Asked by batch: the data need not follow the batch list's order,
          // nor hold every batch of it.
          const std::unique_ptr<NCIntegralVector<int, -99>> found(
              BatchUtilities::FindBatchPhaseIndexes(obsProject, *ids, b, phase, batches));
          if (found && found->Size() > 0) InsertSorted(batchRows, b);
        }
      } else if (batchRows.Size() == 0) {
        // A model without a phase takes the whole batch list, but only while no row has been
        // found. Appending 1 to count to an empty list leaves it ascending, as the binary searches
        // need.
        const int count = batches != nullptr ? batches->size() : 0;
        for (int b = 1; b <= count; ++b) batchRows.push_back(b);
      }
    }
  }
  // Stops before matrix and observations are touched, so an empty selection leaves no half-built
  // layout.
  if (batchRows.Size() == 0)
    throw NCError(CString("No phases from the current model(s) are included in the secondary dataset."));

  matrix.InsertRows(matrix.SizeRows() + 1, batchRows.Size());
  // The place h in batchRows becomes the row's number identifier. A batch index beyond the name
  // list gives an empty name but keeps its row, so matrix rows and observations stay equal in
  // number.
  for (int h = 1; h <= batchRows.Size(); ++h) {
    const int b = batchRows[h];
    const CString name = names && b >= 1 && b <= names->Size() ? (*names)[b] : CString();
    observations.push_back(new ObservationInfo(std::vector<CString>{name, CString(std::to_string(h).c_str())}));
  }
}

// Loads what the column builders need for one model. With a prediction, its observations decide
// which batches the model covers; without one, no batch is covered and the rows get the default
// values for uncovered batches.
void CreateBatchLevel::CacheModelData(const ModelPredictionBase* prediction, const NCDataContainerBase& container,
                                      const NCBatchModel& model) {
  modelInfo.reset(obsProject->GetModelInfo(model.ProjectionModel::GetModelNumber()));
  if (!modelInfo) throw NCError(CString("Internal Error: the batch model has no model information."));
  const BatchAligner* aligner = model.GetBatchAligner();
  // Null when the model has no aligner; duration then counts zero points and the end point of
  // uncovered rows stays missing.
  maturityGrid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  phaseName = ModelUtilities::GetPhaseName(obsProject, modelInfo.get());
  uncoveredRows = NCIntegralVector<int, -99>();
  if (prediction != nullptr) {
    const NCIntegralVector<unsigned long, 0>* obs = prediction->GetObsIDs();
    // The model's project is the observation-level project.
    batchLengths.reset(BatchUtilities::GetBatchLength(obsProject, obs));
    modelBatches = BatchUtilities::GetBatchIndexes(obsProject, obs, container.GetBatchInfoVector());
    // Rows between the model's batches, and after the last, are not covered.
    int previous = 0;
    // Dropped batches are kept out of uncoveredRows, so their cells stay missing instead of
    // receiving values from the maturity grid.
    const auto addUncovered = [this](int from, int to) {
      for (int row = from; row <= to; ++row)
        if (!SortedHolds(droppedBatches, batchRows[row])) uncoveredRows.push_back(row);
    };
    // Walks the model's batches and lists the rows skipped between them. With five rows and model
    // batches on rows 2 and 4, the uncovered rows are 1 and 3, and the call after the loop adds 5.
    // This counts on modelBatches coming in ascending order; a batch without a row is passed over.
    for (int i = 1; i <= modelBatches.Size(); ++i) {
      const int row = RowOfModelBatch(i);
      if (row == 0) continue;
      addUncovered(previous + 1, row - 1);
      previous = std::max(previous, row);
    }
    addUncovered(previous + 1, batchRows.Size());
    // Predictions bring the data of their own observations; any other prediction object falls back
    // to the data stored in the model.
    if (const auto* predictions = dynamic_cast<const NCPredictions*>(prediction))
      modelData = predictions->GetXVariables(true, true, TriState::No);
    else
      modelData = model.GetXVariables(true, true, TriState::No, TriState::No);
    batchStarts.reset(obsProject->GetBatchImportSettings()->GetBatchBeginnings(obsProject->GetObservations(), obs));
    // An empty list stands in for null, so batchStarts can be dereferenced after either branch.
    if (!batchStarts) batchStarts = std::make_unique<NCIntegralVector<int, -99>>();
  } else {
    // The members still hold the previous model's values at this point, so each one is emptied
    // rather than left alone.
    batchLengths = std::make_unique<NCIntegralVector<int, -99>>();
    batchStarts = std::make_unique<NCIntegralVector<int, -99>>();
    modelBatches = NCIntegralVector<int, -99>();
    modelData.Clear();
    for (int row = 1; row <= batchRows.Size(); ++row)
      if (!SortedHolds(droppedBatches, batchRows[row])) uncoveredRows.push_back(row);
  }
}

// ------------------------------------------------------------ simple columns

void CreateBatchLevel::AddBatchConditions(Matrix& matrix, Descriptors& descriptors, const NCDataContainerBase& container,
                                          int block) {
  const BatchInfoVector* batches = container.GetBatchInfoVector();
  const NCVariables* variables = obsProject->GetVariables();
  if (batches == nullptr || variables == nullptr) return;
  const NCIntegralVector<unsigned long, 0>& ids = batches->GetBCVariableIDs();
  std::vector<int> wanted;  // positions k in the condition list
  for (int k = 1; k <= ids.Size(); ++k) {
    const VariableInfo* variable = (*variables)[ids[k]];
    // Block 1 takes the Y conditions and any other value the X conditions. Identifiers unknown to
    // the project are skipped.
    if (variable != nullptr && (block == 1 ? variable->IsY() : variable->IsX())) wanted.push_back(k);
  }
  // Returns before any column is appended, so a block without conditions leaves matrix and
  // descriptors unchanged.
  if (wanted.empty()) return;
  const int first = AppendMissingColumns(matrix, static_cast<int>(wanted.size()));
  const std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(batches, true));
  for (std::size_t c = 0; c < wanted.size(); ++c) {
    const VariableInfo* source = (*variables)[ids[wanted[c]]];
    std::vector<CString> idsOfColumn{CString(source->GetUserID(1)), CString("Batch Condition"),
                                     CString("Batch Condition"), CString("$Batch Condition")};
    for (int level = 2; level <= secondaryIDCount + 1; ++level) {
      const char* text = source->GetUserID(level);
      idsOfColumn.emplace_back(text != nullptr ? text : "");
    }
    VariableInfo* descriptor = nullptr;
    if (const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(source)) {
      const NCStringVector none;
      descriptor = new QualitativeVariableInfo(
          idsOfColumn, qualitative->GetSettings() != nullptr ? qualitative->GetSettings() : &none,
          VariableInfo::BatchCondition, CString());
    } else {
      descriptor = new QuantitativeVariableInfo(idsOfColumn, VariableInfo::BatchCondition, CString(), -1, -1,
                                                kBatchLevelMissing);
    }
    // The new column stays on the side, Y or X, that its condition was chosen for.
    descriptor->SetVariableBlock(block == 1 ? VariableInfo::YIncluded : VariableInfo::XIncluded);
    descriptors.push_back(descriptor);
  }
  // The values of the row's batch, found by its name so that excluded
  // batches of the list cannot shift the rows.
  for (int r = 1; r <= batchRows.Size(); ++r) {
    const int b = batchRows[r];
    if (!names || b < 1 || b > names->Size()) continue;
    const OvPointer<BatchInfo> batch = batches->GetBatchInfo((*names)[b]);
    if (batch.Get() == nullptr) continue;
    const NCDataVector<float>* values = batch->GetBatchConditionValues();
    // The batch's values are indexed by position in the full condition list, not by column. With
    // wanted = 2, 4 and first = 6, column 6 gets value 2 and column 7 gets value 4. A shorter
    // value list leaves the cell missing.
    for (std::size_t c = 0; c < wanted.size(); ++c)
      if (values != nullptr && wanted[c] <= values->Size())
        matrix(r, first + static_cast<int>(c), (*values)[wanted[c]]);
  }
}

// A covered batch gets its own length from the cache. An uncovered one gets the number of points
// of the maturity grid, or 0 without a grid.
void CreateBatchLevel::AddDuration(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase*) {
  const int column = AppendMissingColumns(matrix, 1);
  if (Fills(&CreateBatchLevelCallback::FillDuration)) {
    for (int i = 1; i <= modelBatches.Size() && i <= batchLengths->Size(); ++i)
      if (const int row = RowOfModelBatch(i)) matrix(row, column, static_cast<float>((*batchLengths)[i]));
    const int points = maturityGrid != nullptr ? maturityGrid->Size() : 0;
    for (int row : uncoveredRows) matrix(row, column, static_cast<float>(points));
  }
  auto* descriptor = new QuantitativeVariableInfo(
      NewColumnIDs(CString(("Duration_" + std::string(phaseName.GetString())).c_str()), phaseName, CString(),
                   CString("$Duration")),
      VariableInfo::BatchDuration, CString(), -1, -1, kBatchLevelMissing);
  descriptors.push_back(descriptor);
  // Has to come after the filling, since it judges the values now in the column.
  ExcludeWhenConstant(matrix, column, *descriptor);
}

// First collects one maturity per observation, then picks the value at each batch's last
// observation. A batch model passed as the prediction supplies its own Y values; other predictions
// have theirs looked up in the edited prediction set.
void CreateBatchLevel::AddEndPoint(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                                   const PredSetManipulator* predSetEditor) {
  NCDataVector<float> maturity;
  if (const auto* model = dynamic_cast<const NCBatchModel*>(prediction)) {
    maturity = model->GetBatchYVarDS();
  } else if (prediction != nullptr) {
    const NCIntegralVector<unsigned long, 0>* obs = prediction->GetObsIDs();
    const int count = obs != nullptr ? obs->Size() : 0;
    // Starts out all missing, so observations that find no value below give a missing end point.
    maturity = NCDataVector<float>(count, kBatchLevelMissing);
    const ColumnTerms* yTerms = prediction->GetYTerms();
    const NCPredSet* set = predSetEditor != nullptr ? predSetEditor->GetPredSet() : nullptr;
    if (set != nullptr && yTerms != nullptr && yTerms->Size() >= 1) {
      // The first Y term is traced back to the variable it was formed from, because the prediction
      // set's columns are listed by variable identifier.
      const unsigned long mother = (*yTerms)[1].GetMotherVariable(1);
      const NCIntegralVector<unsigned long, 0>* varIDs = set->GetVarIDs();
      const NCIntegralVector<unsigned long, 0>* setObs = set->GetObsIDs();
      const NCDataMatrix<float>* data = set->GetData();
      int column = 0;
      for (int j = 1; j <= varIDs->Size() && column == 0; ++j)
        if ((*varIDs)[j] == mother) column = j;
      if (column > 0) {
        // Both identifier lists are walked forward once, so they must share the same order.
        // Observations 11, 14 against set rows 11, 12, 14 read rows 1 and 3. An identifier the set
        // lacks runs the walk to the end, and the remaining values stay missing.
        int at = 1;
        for (int k = 1; k <= count; ++k) {
          while (at <= setObs->Size() && (*setObs)[at] != (*obs)[k]) ++at;
          if (at > setObs->Size()) break;
          if (at <= data->SizeRows()) maturity(k, (*data)[at][column]);
        }
      }
    }
  }

  const int column = AppendMissingColumns(matrix, 1);
  if (Fills(&CreateBatchLevelCallback::FillEndPoint)) {
    int last = 0;
    for (int i = 1; i <= modelBatches.Size() && i <= batchLengths->Size(); ++i) {
      // Running sum of the lengths, which is the position of the batch's last observation: lengths
      // 4, 3, 5 give 4, 7, 12. It must grow before the row is tested, or a batch without a row
      // would shift all later ones.
      last += (*batchLengths)[i];
      const int row = RowOfModelBatch(i);
      if (row != 0 && last >= 1 && last <= maturity.Size()) matrix(row, column, maturity[last]);
    }
    // Uncovered batches are taken to end at the last point of the grid, which is indexed from 1.
    const float end = maturityGrid != nullptr && maturityGrid->Size() > 0 ? (*maturityGrid)[maturityGrid->Size()]
                                                                          : kBatchLevelMissing;
    for (int row : uncoveredRows) matrix(row, column, end);
  }
  auto* descriptor = new QuantitativeVariableInfo(
      NewColumnIDs(CString(("EndPoint_" + std::string(phaseName.GetString())).c_str()), phaseName, CString(),
                   CString("$EndPoint")),
      VariableInfo::BatchEndPoint, CString(), -1, -1, kBatchLevelMissing);
  descriptors.push_back(descriptor);
  ExcludeWhenConstant(matrix, column, *descriptor);
}
