/*
 * Turns matrices of model results into labelled series tables and manages the use count of the
 * prediction set behind them. A label format is expanded into one name per row, the names become
 * row identifiers, and these are joined with the column identifiers and the values in a new table.
 * Component, cross-validation round, orthogonal and standard error tables all end in NamedTable,
 * while term tables build their rows directly. Cutting to one batch changes columns, values and
 * label format together, so it has to come before the table is built.
 */
#include "project/accessors/GetProjectData.h"

#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/opls/NCOPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"

GetProjectData::GetProjectData(const NCProject* project, const NCPredictions* predictions)
    : matrices(std::make_unique<Matrices>(project, predictions, false)), project(project), predictions(predictions) {}

// Defined here because the header only declares Matrices, and the unique_ptr needs the complete
// type to delete it.
GetProjectData::~GetProjectData() = default;

GetProjectData::GetProjectData(const GetProjectData& other)
    : matrices(std::make_unique<Matrices>(other.project, other.predictions, false)),
      project(other.project),
      predictions(other.predictions) {
  // The copy's own matrix accessor will release one use count, so one is added for it; otherwise
  // the shared predictions would be released once too often.
  if (predictions != nullptr) predictions->IncrementUseCount();
}

GetProjectData& GetProjectData::operator=(const GetProjectData& other) {
  if (this == &other) return *this;
  // Taken before the old accessor goes: when both objects hold the same predictions, the count
  // cannot fall to zero in between.
  if (other.predictions != nullptr) other.predictions->IncrementUseCount();
  // The old matrix accessor releases the predictions it held.
  matrices = std::make_unique<Matrices>(other.project, other.predictions, false);
  project = other.project;
  predictions = other.predictions;
  return *this;
}

// ------------------------------------------------------------------ labels

CString GetProjectData::FormatLabel(const char* format, std::initializer_list<int> numbers) {
  std::string label;
  auto next = numbers.begin();
  // With the numbers 2 and 1, "M%i.p[%i]" gives "M2.p[1]". A "%i" left over when the numbers run
  // out stays as text.
  for (const char* c = format; *c != '\0'; ++c) {
    // Tested before "%i", so that "%%i" comes out as a literal "%i" and uses up no number.
    if (c[0] == '%' && c[1] == '%') {
      label += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 'i' && next != numbers.end()) {
      label += std::to_string(*next++);
      ++c;
    } else {
      label += *c;
    }
  }
  return CString(label.c_str());
}

CString GetProjectData::EscapeForLabel(const char* name) {
  std::string escaped;
  for (const char* c = name; c != nullptr && *c != '\0'; ++c) {
    escaped += *c;
    // A name such as "5%i" becomes "5%%i", which FormatLabel turns back into "5%i" instead of
    // putting a number there.
    if (*c == '%') escaped += '%';
  }
  return CString(escaped.c_str());
}

// A null list and an empty one differ: null labels 1 to count, empty labels nothing. With
// predictive 1 and components 1 to 3 the labels end in P, O, O; 0 or -1 adds no letter.
void GetProjectData::FillRows(const List* list, NCStringVector& names, const char* format, int n, int count,
                              int predictive) {
  std::vector<CString> labels;
  auto add = [&](int c) {
    CString label = FormatLabel(format, {n, c});
    if (predictive > 0) label += c <= predictive ? "P" : "O";
    labels.push_back(label);
  };
  if (list != nullptr)
    for (int c : *list) add(c);
  else
    for (int c = 1; c <= count; ++c) add(c);
  names = NCStringVector(labels);
}

CString GetProjectData::CrossValidationFormat(const char* format, int a, int predictive) {
  // "%%i" becomes the "%i" of the second stage: only a is put in here.
  std::string first;
  // For a = 3, "M%%i.pcv[%i]_%%i" becomes "M%i.pcv[3]_%i"; FillRows then puts in the model number
  // and the round.
  for (const char* c = format; *c != '\0'; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      first += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 'i') {
      first += std::to_string(a);
      ++c;
    } else {
      first += *c;
    }
  }
  // The letter follows the component a, not the round, so it must be added at this stage.
  if (predictive > 0) first += a <= predictive ? "P" : "O";
  return CString(first.c_str());
}

int GetProjectData::PredictiveCount(const ProjectionModel* model) {
  const auto* opls = dynamic_cast<const NCOPLSModel*>(model);
  return opls != nullptr ? opls->SizePredictiveComponents() : -1;
}

bool GetProjectData::IsUntreated(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (!info) return true;
  return !info->batchModel || info->batchYTreatment == 0;
}

// ------------------------------------------------------------------ batches

void GetProjectData::RestrictColumnsToBatch(ColumnIDs& columns, NCDataMatrix<float>* values, int batch,
                                            CString* labelTemplate) const {
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const std::unique_ptr<ColumnIDs::Numbers> numbers = columns.GetColumnIDs();
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings;
  // Beginnings stay null if any of these conditions fails, and all such cases share the one error
  // below.
  if (settings != nullptr && settings->GetBatchID() >= 1 && numbers)
    beginnings.reset(settings->GetBatchBeginnings(project->GetObservations(), numbers.get()));
  if (!beginnings) throw NCError("Not a batch model");
  const int batches = beginnings->Size();
  if (batch < 1 || batch > batches) {
    CString text;
    text.Format("Batch %i does not exist: the columns hold %i batches.", batch, batches);
    throw NCError(text);
  }
  const int first = (*beginnings)[batch];
  // A batch ends just before the next begins, and the last one ends with the columns. Beginnings
  // 1, 41 and 95 over 120 columns give 41 to 94 for batch 2 and 95 to 120 for batch 3.
  const int last = batch + 1 <= batches ? (*beginnings)[batch + 1] - 1 : columns.Size();
  ColumnIDs::Positions keep(0, -99);
  for (int i = first; i <= last; ++i) keep.push_back(i);
  // The name is read before the columns are reduced, because first is a position in the uncut
  // columns. It is escaped since the template still goes through FormatLabel.
  if (labelTemplate != nullptr) {
    *labelTemplate += ": ";
    *labelTemplate += EscapeForLabel(columns.GetName(first, settings->GetBatchID()));
  }
  // Columns and values are cut by the same positions, which keeps each value under its
  // observation.
  columns.Reduce(keep);
  if (values != nullptr) values->ReduceColumns(keep);
}

// ------------------------------------------------------------------ tables

GetProjectData::Table GetProjectData::NamedTable(const NCStringVector& names, const ColumnIDs& columns,
                                                 const NCDataMatrix<float>& values) const {
  const RowIDs rows(names, project, nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}

GetProjectData::Table GetProjectData::SingleRowTable(const CString& name, const ColumnIDs& columns,
                                                     const NCDataMatrix<float>& values) const {
  return NamedTable(NCStringVector(std::vector<CString>{name}), columns, values);
}

GetProjectData::Table GetProjectData::ComponentTable(const List* list, int count, const char* format, int n,
                                                     int predictive, const ColumnIDs& columns,
                                                     const NCDataMatrix<float>& values) const {
  NCStringVector names;
  // Names come from the list alone, so the rows of values must already be in list order.
  FillRows(list, names, format, n, count, predictive);
  // A model without components of a kind keeps an empty matrix for them:
  // the listed components are then as missing as any beyond the model's.
  if (values.SizeColumns() == 0 && values.SizeRows() > 0 && columns.Size() > 0)
    return NamedTable(names, columns, NCDataMatrix<float>(values.SizeRows(), columns.Size(), -99.0f));
  return NamedTable(names, columns, values);
}

GetProjectData::Table GetProjectData::OrthogonalTable(const List* list, int count, const char* format, int n,
                                                      const ColumnIDs& columns,
                                                      const NCDataMatrix<float>& values) const {
  // A model without orthogonal components of the kind keeps an empty
  // matrix for them, without columns either.
  if (values.SizeRows() == 0 && values.SizeColumns() == 0 && columns.Size() > 0)
    return ComponentTable(list, count, format, n, -1, columns, NCDataMatrix<float>(0, columns.Size(), -99.0f));
  // Listed components of an absent kind arrive as rows without columns, which ComponentTable
  // widens to missing values. The -1 leaves out the P or O letter.
  return ComponentTable(list, count, format, n, -1, columns, values);
}

GetProjectData::Table GetProjectData::StandardErrorTable(const CString& name, const char* absent, int n,
                                                         const ColumnIDs& columns,
                                                         const NCDataMatrix<float>& values) const {
  // Without cross-validation sets the model gives an empty vector.
  if (values.SizeColumns() == 0 && columns.Size() > 0) throw NCError(FormatLabel(absent, {n}));
  return SingleRowTable(name, columns, values);
}

GetProjectData::Table GetProjectData::RoundTable(const List* rounds, int a, const char* format, int n, int predictive,
                                                 const ColumnIDs& columns, const NCDataMatrix<float>& values) const {
  // The model's number of rounds is asked for only when no rounds are listed.
  const int count = rounds != nullptr ? static_cast<int>(rounds->size()) : matrices->GetCVNumVectors(n);
  const CString first = CrossValidationFormat(format, a, predictive);
  // The rounds take the place of components as row numbers; -1 keeps FillRows from adding a letter
  // judged by the round.
  return ComponentTable(rounds, count, first, n, -1, columns, values);
}

GetProjectData::Table GetProjectData::TermTable(const ColumnTerms& terms, const char* format, int n,
                                                const ColumnIDs& columns, const NCDataMatrix<float>& values) const {
  // Only the model number is filled in here: "M%i.Q2VX(%%s)" becomes "M2.Q2VX(%s)", leaving "%s"
  // for the term's name.
  const RowIDs rows(terms, project, FormatLabel(format, {n}), nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}
