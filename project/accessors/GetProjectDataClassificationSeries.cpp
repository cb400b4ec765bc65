// Series that do not run over components: the batch variable importance of
// one phase, the misclassification table of a class group or discriminant
// model, and the node properties of the models of a PLS tree.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ModelTypeE.h"

namespace {

struct ClassificationSeriesProjectRelease {
  void operator()(const NCProject* project) const { project->DecrementUseCount(); }
};

// Hands the caller an owned model info that is never null, turning an unknown model number into an
// error that names it.
std::unique_ptr<ModelInfo> ClassificationSeriesInfo(const NCProject* project, int n) {
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (!info) {
    CString text;
    text.Format("Model %i does not exist.", n);
    throw NCError(text);
  }
  return info;
}

}  // namespace

// ------------------------------------------------------ batch importance

GetProjectData::Table GetProjectData::GetBatchVariableImportance(int n, int comp, const ColumnTerm* yTerm, int phase) {
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  // Missing settings become a null phase list, which is reported further down as a phase that
  // cannot be found.
  const NCStringVector* phases = settings != nullptr ? settings->GetBLPhaseNames() : nullptr;
  const std::unique_ptr<const NCProject, ClassificationSeriesProjectRelease> lower(project->GetProject(
      project->GetObservationLevelProjectPath(), project->GetObservationLevelProjectID(), true, false));
  // This check comes before the phase check, so a project that cannot be opened is reported first
  // even if the phase number is wrong too.
  if (!lower) throw NCError(CString("Could not open lower level project."));
  if (phases == nullptr || phase < 1 || phase > phases->Size())
    throw NCError(CString("Unable to find the requested phase"));
  // The phase name is user text: appended, never read as a format.
  const std::string name =
      "M" + std::to_string(n) + ".VIP[" + std::to_string(comp) + "]_" + (*phases)[phase].GetString();
  // This call opens the observation-level project for itself and releases its own use; the holder
  // above is needed for the matrix call that follows.
  const ColumnIDs columns = GetBatchVariableImportanceColumnIDs(phase);
  const NCDataMatrix<float> values = matrices->GetBatchVariableImportanceMat(n, comp, yTerm, phase, lower.get());
  return SingleRowTable(CString(name.c_str()), columns, values);
}

// ------------------------------------------------------ misclassification

GetProjectData::Table GetProjectData::GetMissClassification(int n, bool allCombinations, float threshold) {
  // The matrix determines the table's size: names are fitted to its rows and columns below, not
  // the other way round.
  const std::unique_ptr<NCDataMatrix<float>> values =
      matrices->GetMissClassificationMatrix(n, allCombinations, threshold);
  std::unique_ptr<ModelInfo> info = ClassificationSeriesInfo(project, n);
  const auto type = static_cast<ModelTypeE::CombinedType>(info->modelType);
  const bool discriminant = ModelTypeE::IsDA(type);
  if (!discriminant && !ModelTypeE::IsClassModel(type))
    throw NCError(CString("Internal error in GetProjectData::GetMissClassification.\n"
                          "Model is not a PLS-DA or class model."));

  std::vector<int> classes;
  if (discriminant) {
    std::set<int> distinct;
    for (int c : info->usedClassNumbers)
      if (c > 0) distinct.insert(c);
    // Older records keep only the observations' classes.
    if (distinct.empty())
      for (int c : info->observationClasses)
        if (c > 0) distinct.insert(c);
    // The set has removed repeats and sorted the numbers: 3, 1, 3, 0 becomes 1, 3, with 0 dropped
    // as no class.
    classes.assign(distinct.begin(), distinct.end());
  } else {
    for (int model : ModelUtilities::FindMatchingModels(project, n, true, ModelUtilities::ClassModels)) {
      // Only fitted models contribute a class, in the order in which the search returns them.
      if (!project->IsModelFitted(model)) continue;
      // Replaces the info of model n, so after the loop the class names are looked up through the
      // last fitted class model. The model type was read before this and is not affected.
      info = ClassificationSeriesInfo(project, model);
      classes.push_back(info->classOrPhase);
    }
  }
  const int k = static_cast<int>(classes.size());
  const int rows = values->SizeRows();
  const int columns = values->SizeColumns();

  std::vector<std::string> classNames;
  for (int c : classes) classNames.emplace_back(info->GetClassPhaseName(c).GetString());
  std::vector<CString> rowNames(static_cast<std::size_t>(rows));
  std::vector<CString> columnNames(static_cast<std::size_t>(columns));
  // Positions count from 1, and one outside the matrix is ignored. Names beyond its size are
  // dropped, and columns that get no name keep an empty one.
  auto setName = [](std::vector<CString>& names, int at, const std::string& text) {
    if (at >= 1 && at <= static_cast<int>(names.size())) names[static_cast<std::size_t>(at - 1)] = text.c_str();
  };
  // With three classes the columns are Members in 1, the classes in 2 to 4, the no-class column in
  // 5 and combinations from 6 on.
  setName(columnNames, 1, "Members");
  for (int i = 1; i <= k; ++i) {
    setName(rowNames, i, classNames[static_cast<std::size_t>(i - 1)]);
    setName(columnNames, i + 1, classNames[static_cast<std::size_t>(i - 1)]);
  }
  // Placed by the matrix's row count rather than by k, so it names the last row.
  setName(rowNames, rows, "No class");
  // Affects the label only; the matrix call above received the threshold unchanged. For -99 the
  // label shows 0.65 for a discriminant model or 0.1 for class models when combinations are
  // listed, otherwise 0.
  float shown = threshold;
  if (shown == -99.0f) shown = allCombinations ? (discriminant ? 0.65f : 0.1f) : 0.0f;
  CString noClass;
  noClass.Format(discriminant ? "No class (YPred < %g)" : "No class (PModX+ < %g)", static_cast<double>(shown));
  setName(columnNames, k + 2, noClass.GetString());
  if (allCombinations) {
    // Sets of two or more classes by size, then lexicographically by position.
    int at = k + 3;
    // With classes A, B, C this gives A & B, A & C, B & C, then A & B & C. The column test stops
    // further sizes once the matrix is full, as the number of sets doubles with each added class.
    for (int size = 2; size <= k && at <= columns; ++size) {
      std::vector<int> pick(static_cast<std::size_t>(size));
      for (int i = 0; i < size; ++i) pick[static_cast<std::size_t>(i)] = i;
      while (true) {
        std::string joined;
        for (int i = 0; i < size; ++i) {
          if (i > 0) joined += " & ";
          joined += classNames[static_cast<std::size_t>(pick[static_cast<std::size_t>(i)])];
        }
        setName(columnNames, at++, joined);
        // Looks from the right for a position that can still grow. With k = 4 and size 2, pick 0,
        // 3 has its last place at the maximum, so the first is raised to 1 and the next reset to
        // 2, giving 1, 2.
        int i = size - 1;
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == k - size + i) --i;
        // All places are at their maximum, so this size is finished.
        if (i < 0) break;
        ++pick[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < size; ++j) pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
      }
    }
  }
  const ColumnIDs columnIDs(NCStringVector(columnNames), "Classes", project, ColumnIDs::StringSource, n);
  return NamedTable(NCStringVector(rowNames), columnIDs, *values);
}

// ------------------------------------------------------------- PLS trees

namespace {

// The model itself is added to its dependencies, so the tree has at least one member. The set
// keeps the numbers ascending and free of repeats.
std::set<int> ClassificationSeriesTree(const NCProject* project, int n) {
  std::set<int> tree;
  ModelUtilities::GetPLSTreeDependencies(project, n, tree, nullptr);
  tree.insert(n);
  return tree;
}

}  // namespace

// Builds its names from the same ordered set that GetPLSTreeList walks, which keeps each model's
// name above its own values.
ColumnIDs GetProjectData::GetPLSTreeListColumnIDs(int n) const {
  std::vector<CString> names;
  for (int model : ClassificationSeriesTree(project, n)) names.emplace_back(("M" + std::to_string(model)).c_str());
  return ColumnIDs(NCStringVector(names), "Model", project, ColumnIDs::ModelStrSource, n);
}

GetProjectData::Table GetProjectData::GetPLSTreeList(int n) const {
  const std::set<int> tree = ClassificationSeriesTree(project, n);
  const std::vector<CString> rowNames{"Cut", "Parent model", "Observations", "T Split",
                                      "Y Min", "Y Max", "Y Average", "Y Std"};
  // Starts out filled with -99, the value that also marks a missing parent below.
  NCDataMatrix<float> values(static_cast<int>(rowNames.size()), static_cast<int>(tree.size()), -99.0f);
  int column = 0;
  for (int model : tree) {
    ++column;
    const std::unique_ptr<ModelInfo> info = ClassificationSeriesInfo(project, model);
    // A reference into the info, valid only until the end of this pass.
    const PLSTreeProperties& node = info->plsTreeProperties;
    float yMin = -99.0f;
    float yMax = -99.0f;
    node.GetYData(yMin, yMax);
    // The cut is the column's running number, not a property read from the node: models 4, 7 and 9
    // get 1, 2 and 3.
    values(1, column, static_cast<float>(column));
    // A parent number of 0 or less means that the node has no parent.
    values(2, column, node.GetParentModel() > 0 ? static_cast<float>(node.GetParentModel()) : -99.0f);
    values(3, column, static_cast<float>(info->numObservations));
    values(4, column, node.GetTSplit());
    values(5, column, yMin);
    values(6, column, yMax);
    values(7, column, info->GetYAverage(project));
    values(8, column, info->GetYResStdDev(info->SizePredictiveComponents(), project));
  }
  return NamedTable(NCStringVector(rowNames), GetPLSTreeListColumnIDs(n), values);
}
