/*
 * Counts how predicted values sort observations into a model's classes and shows the counts as a
 * small table. Fill requests the predictions, copies them into a matrix, has CountClassifications
 * count them and passes the result to ShowCounts. m_source 1 is the work set and higher numbers
 * are prediction sets; together with m_classesKnown it selects both the way of counting and the
 * table layout, so the two must follow the same condition. Signal slots refill, rename or close
 * the window as its data source changes.
 */
#include "app/lists/ClassificationListInterface.h"

#include <algorithm>
#include <memory>

#include <boost/signals2/shared_connection_block.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/ColumnModels.h"
#include "app/lists/ListCellFormats.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "worksheet/window/VirtualWorksheet.h"

// Rows of predicted are classes and columns are observations, both counted from 1. A class takes
// an observation when its value is strictly above limit. Without trueClasses, each observation
// falls into exactly one of three groups: at limit 0.5, the values 0.7, 0.6 and 0.2 give two
// takers and so count under multipleClasses.
ClassificationCounts CountClassifications(const NCDataMatrix<float>& predicted, const std::vector<int>* trueClasses,
                                          int classes, double limit) {
  ClassificationCounts counts;
  // Classes without a predicted row take no observation, and surplus rows are ignored.
  const int rows = std::min(predicted.SizeRows(), classes);
  const int columns = predicted.SizeColumns();
  if (trueClasses == nullptr) {
    counts.total = columns;
    for (int j = 1; j <= columns; ++j) {
      int taken = 0;
      for (int i = 1; i <= rows; ++i)
        if (predicted[i][j] > limit) ++taken;
      if (taken == 1) ++counts.oneClass;
      else if (taken > 1) ++counts.multipleClasses;
      else ++counts.noClass;
    }
    return counts;
  }
  // A negative class count would turn into a huge size in the cast, so it is raised to 0 first. As
  // an example of the counting below, one observation of class 2 with values 0.7, 0.9 and 0.1 at
  // limit 0.5 adds 1 to correct[1] and 1 to incorrect[1]; unknown[1] is then max(0, 1 - 1 - 1) =
  // 0.
  const std::size_t n = static_cast<std::size_t>(std::max(classes, 0));
  counts.observations.assign(n, 0);
  counts.correct.assign(n, 0);
  counts.incorrect.assign(n, 0);
  counts.unknown.assign(n, 0);
  for (int j = 1; j <= columns && j <= static_cast<int>(trueClasses->size()); ++j) {
    const int k = (*trueClasses)[static_cast<std::size_t>(j - 1)];
    // An observation without a valid class number is left out of every count, the number of
    // observations included.
    if (k < 1 || k > classes) continue;
    const std::size_t at = static_cast<std::size_t>(k - 1);
    ++counts.observations[at];
    // Every class that takes the observation counts: its own as correct,
    // each other one as incorrect.
    for (int i = 1; i <= rows; ++i) {
      // Written as a negated comparison, so that a NaN value also counts as not taken.
      if (!(predicted[i][j] > limit)) continue;
      if (i == k) ++counts.correct[at];
      else ++counts.incorrect[at];
    }
  }
  // Unknown is what the class's observations leave over; where more classes
  // take its observations than it has, none is left (never a negative count).
  for (std::size_t at = 0; at < n; ++at)
    counts.unknown[at] = std::max(0, counts.observations[at] - counts.correct[at] - counts.incorrect[at]);
  return counts;
}

ClassificationListInterface::ClassificationListInterface(int source, bool classesKnown)
    // A prediction set is shown with its classes only when they can be
    // counted: a layout of true classes without them would show every
    // observation as none of a class's.
    : m_source(source),
      m_classesKnown(source == 1),
      m_project(GetCurrentProject(false)) {
  // PredictionSetHasClasses reads m_source and m_project, so both must be set before this call.
  m_classesKnown = source == 1 || (classesKnown && PredictionSetHasClasses());
  SetDefaultType(FieldDef::DynamicField);
  if (m_project != nullptr) {
    m_removedConnection = m_project->ConnectPredictionSetsRemoved([this](const std::vector<int>& removed) {
      if (std::find(removed.begin(), removed.end(), m_source) == removed.end()) return;
      // Keeps this slot from being entered again while it runs, should closing the window lead to
      // another removal signal.
      boost::signals2::shared_connection_block block(m_removedConnection);
      if (auto* view = dynamic_cast<CWnd*>(GetWorksheet())) OzDataSeriesHolder::PostCloseToFrame(*view);
    });
  }
  m_observationInfoConnection = ApplicationSignals::Instance().ObservationInfoChanged.connect([this](int set) {
    if (set == m_source) Refill();
  });
  // The window is named after its data source: a renamed prediction set
  // renames it.
  m_setsChangedConnection = ApplicationSignals::Instance().PredictionSetsChanged.connect([this] {
    // The slot runs for a change to any prediction set, so the title is compared first and set
    // only when this list's caption differs.
    auto* holder = dynamic_cast<OzDataSeriesHolder*>(dynamic_cast<CWnd*>(GetWorksheet()));
    if (holder == nullptr) return;
    const CString caption = GetCaption();
    CString shown;
    holder->GetTitle(shown);
    if (shown != caption) holder->SetTitle(caption);
  });
}

ClassificationListInterface::~ClassificationListInterface() {
  // The slots capture this, so they must be cut before the object goes. Without a project the
  // first was not connected, and disconnecting it does nothing.
  m_removedConnection.disconnect();
  m_observationInfoConnection.disconnect();
  m_setsChangedConnection.disconnect();
}

// Gives one class number per observation, matched against the active model's class names. The
// result is empty for the work set, whose classes Fill takes from the model itself, and when there
// is no project or active model.
std::vector<int> ClassificationListInterface::PredictionSetClasses() const {
  std::shared_ptr<OzmiraModel> model = m_project != nullptr ? m_project->GetActiveModel() : nullptr;
  if (!model || m_source == 1) return {};
  return DataSourceObservationClasses(*m_project, *model, m_source, model->GetClasses(false));
}

bool ClassificationListInterface::PredictionSetHasClasses() const {
  // The set's own values of the model's class column: without one that
  // names a class the list counts how many classes take each observation.
  const std::vector<int> classes = PredictionSetClasses();
  return std::any_of(classes.begin(), classes.end(), [](int k) { return k > 0; });
}

void ClassificationListInterface::Fill() {
  OzmiraProject* project = m_project != nullptr ? m_project : GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // Both exceptions come before the sheet is touched, so a failed fill leaves the earlier
  // contents. A single class is refused like none at all.
  if (!model) throw Exception("No classes present in the model.");
  const std::vector<int> observationClasses = model->GetObservationClasses();
  const std::vector<CString> classNames = model->GetClasses(false);
  if (classNames.size() < 2) throw Exception("No classes present in the model.");
  const int classes = static_cast<int>(classNames.size());

  std::unique_ptr<OzProjectData> request(
      OzProjectDataRegistry::Instance().Create(m_source == 1 ? "YPred" : "YPredPS"));
  if (!request) return;
  request->miIndex1 = 0;
  request->miComponent1 = -1;
  if (m_source != 1) request->miPredictionSet = m_source;
  std::unique_ptr<ProjectData> table = request->GetData();
  if (!table) return;
  NCDataMatrix<float> predicted(table->SizeRows(), table->SizeColumns(), 0.0f);
  for (int i = 1; i <= table->SizeRows(); ++i)
    for (int j = 1; j <= table->SizeColumns(); ++j) predicted(i, j, table->GetData(i, j));
  // A result that does not fit the class list leaves the list as it was.
  if (table->SizeRows() > classes) return;
  // An empty prediction set also leaves the list unchanged, while an empty work set result goes on
  // and shows zeros.
  if (m_source != 1 && table->SizeColumns() == 0) return;
  ClassificationCounts counts;
  if (m_source == 1) {
    counts = CountClassifications(predicted, &observationClasses, classes);
  } else if (m_classesKnown) {
    const std::vector<int> trueClasses = PredictionSetClasses();
    counts = CountClassifications(predicted, &trueClasses, classes);
  } else {
    counts = CountClassifications(predicted, nullptr, classes);
  }
  ShowCounts(counts, classNames, ObjectiveColumnOf(*model));
}

// With known classes the table has a label column and one column per class, so three classes give
// 5 rows by 4 columns. Otherwise it has 4 rows by 2 columns, where the last three counts add up to
// the first, such as 10 = 7 + 2 + 1.
void ClassificationListInterface::ShowCounts(const ClassificationCounts& counts,
                                             const std::vector<CString>& classNames, const CString& classIdentifier) {
  auto number = [](int n) {
    CString text;
    text.Format("%d", n);
    return text;
  };
  const CString observations = ExpandLingo("Number of $(Observation;pl)");
  // Paired with ResetOn at the end; a return added in between would leave the pair open.
  ResetOff();
  ClearSpreadsheet();
  if (m_source == 1 || m_classesKnown) {
    const int classes = static_cast<int>(classNames.size());
    SetSize(5, classes + 1);
    KeepData(1, 1, classIdentifier.IsEmpty() ? CString("Group name") : classIdentifier);
    KeepData(2, 1, observations);
    KeepData(3, 1, "Correctly classified");
    KeepData(4, 1, "Incorrectly classified");
    KeepData(5, 1, "Unknown");
    for (int k = 1; k <= classes; ++k) {
      const std::size_t at = static_cast<std::size_t>(k - 1);
      // A count vector shorter than the list of names reads as 0 instead of running past its end.
      auto value = [at](const std::vector<int>& v) { return at < v.size() ? v[at] : 0; };
      KeepData(1, k + 1, classNames[at]);
      KeepData(2, k + 1, number(value(counts.observations)));
      KeepData(3, k + 1, number(value(counts.correct)));
      KeepData(4, k + 1, number(value(counts.incorrect)));
      KeepData(5, k + 1, number(value(counts.unknown)));
    }
  } else {
    SetSize(4, 2);
    KeepData(1, 1, observations);
    KeepData(2, 1, "Classified in one class");
    KeepData(3, 1, "Classified in multiple classes");
    KeepData(4, 1, "Unknown");
    KeepData(1, 2, number(counts.total));
    KeepData(2, 2, number(counts.oneClass));
    KeepData(3, 2, number(counts.multipleClasses));
    KeepData(4, 2, number(counts.noClass));
  }
  AutoFormatColumns(1, GetCols(), 0, GetRows());
  ResetOn();
}

CString ClassificationListInterface::GetCaption() const {
  CString caption("Classification List - ");
  if (m_project != nullptr) caption += m_project->GetDataSetName(m_source, true);
  return caption;
}

const FieldDef* ClassificationListInterface::GetDynamicFieldDef(int col, int row, int&) const {
  int entry = 25;
  if (row == 1) entry = col == 1 ? 14 : 26;
  else if (row > 1) entry = col == 1 ? 16 : 25;
  // The returned pointer refers to a member that the next call overwrites, so a caller must use or
  // copy the format before asking for another cell.
  m_cellFormat = GetListCellFormat(entry);
  return &m_cellFormat;
}

void ClassificationListInterface::WriteSettings(ConfigurationSection& section) {
  OzmiraListInterface::WriteSettings(section);
  // Only the source is stored here; ReadSettings works out again whether its classes are known.
  section.WriteInt("Source", m_source);
}

void ClassificationListInterface::ReadSettings(ConfigurationSection& section) {
  int source = 0;
  if (!section.ReadInt("Source", source) || source < 1) {
    // Without a usable saved source, the first active prediction set with a positive number is
    // taken.
    source = 0;
    if (m_project != nullptr)
      for (int set : m_project->GetActivePredictionSets())
        if (set > 0) {
          source = set;
          break;
        }
  }
  // The project counts its data sources with the work set's dataset as
  // number 1 among them.
  const int sources = m_project != nullptr ? m_project->GetNumPredictionSets() : 1;
  // A number the project does not have falls back to the first prediction set, or to the work set
  // when there is none: a saved 5 becomes 2 in a project with 3 sources and 1 in a project with 1.
  if (source < 1 || source > sources) source = sources < 2 ? 1 : 2;
  m_source = source;
  // Must follow the assignment of m_source, which PredictionSetHasClasses reads.
  m_classesKnown = source == 1 || PredictionSetHasClasses();
}
