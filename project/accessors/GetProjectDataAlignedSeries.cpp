// Batch-aligned series: one row per batch (or per listed batch, average or
// standard deviation), one column per point of the batch model's maturity
// grid. Batch names are user text: they are appended to finished labels or
// escaped before a label is used as a template, never read as a format.
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using AlignedMatrix = NCDataMatrix<float>;
// Fill for cells that have no source value here: the tail of a cached row that is too short, a
// statistic row the model does not hold, or a whole series whose component or column is out of
// range. Filling keeps the table at its full size, so row names, columns and values still match.
constexpr float kAlignedMissing = -99.0f;

// A prediction set shares the aligner of the batch model it came from.
const BatchAligner* AlignedSourceAligner(const ModelPredictionBase* source) {
  // A null source is answered with null, not an error. AlignedGrid is the place where a missing
  // aligner becomes an error, so a caller must pass the result through it before dereferencing it.
  if (source == nullptr) return nullptr;
  // The source's own aligner wins. The model is asked only when the source has none, and the cast
  // below gives null for a source that is not an NCPredictions, which ends in a null result as
  // well.
  if (const BatchAligner* own = source->GetBatchAligner()) return own;
  const auto* predictions = dynamic_cast<const NCPredictions*>(source);
  const ProjectionModel* model = predictions != nullptr ? predictions->GetModel() : nullptr;
  return model != nullptr ? model->GetBatchAligner() : nullptr;
}

// Gives a reference to the aligner's own vector, not a copy, so it must not be used after the
// aligner is gone. A null aligner, a null vector and an empty vector all end in the same error;
// after a normal return the aligner is therefore non-null and the grid has at least one point.
const NCDataVector<float>& AlignedGrid(const BatchAligner* aligner) {
  const NCDataVector<float>* grid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  if (grid == nullptr || grid->Size() == 0)
    throw NCError(CString("The Time/Maturity variable could not be read. You need to re-create the model."));
  return *grid;
}

// The data-space mark of variable labels: "(as WS)", "(trans)" or nothing.
const char* AlignedSpaceSuffix(bool unscale, bool untransform) {
  // untransform is tested first and drops the mark whatever unscale says. With untransform off,
  // unscale on gives "(trans)" and both off give "(as WS)".
  if (untransform) return "";
  return unscale ? "(trans)" : "(as WS)";
}

// Building a std::string from a null pointer is undefined behaviour, so null becomes the empty
// text first.
std::string AlignedText(const char* text) { return text != nullptr ? text : ""; }

// The flags as a batch list: -1 (average) first, then 0 (standard deviation).
std::list<int> AlignedStatisticList(bool average, bool stdDev) {
  // With both flags off the list is empty, yet callers still pass its address. That is not the
  // same as passing nullptr: AlignedBatchNames then asks for row names of an empty list instead of
  // adding its single empty name.
  std::list<int> list;
  if (average) list.push_back(-1);
  if (stdDev) list.push_back(0);
  return list;
}

// The average row (when asked) above the standard-deviation row (when
// asked), each a cached row of the model that may be missing.
AlignedMatrix AlignedCachedRows(const AlignedMatrix& average, const AlignedMatrix& stdDev, bool withAverage,
                                bool withStdDev, int columns) {
  // Starts with no rows but the full column count, and each call of the lambda appends one row at
  // the bottom. The row count thus equals the number of flags set, which is what
  // AlignedStatisticNames produces for the names.
  AlignedMatrix result(0, columns, kAlignedMissing);
  auto add = [&](const AlignedMatrix& row) {
    NCDataVector<float> values(columns, kAlignedMissing);
    // Indices start at 1, and row[1] may be read only when the matrix has a row. The copy stops at
    // the shorter of the two widths: with 5 columns and a cached row of 3 values, cells 1 to 3 are
    // copied and 4 and 5 keep the fill; a cached row of 7 values loses the last 2.
    if (row.SizeRows() >= 1)
      for (int j = 1; j <= columns && j <= row.SizeColumns(); ++j) values(j, row[1][j]);
    // Inserted even when the cached matrix was empty, so that a requested statistic keeps its row
    // and the standard deviation cannot slip under the name of the average.
    result.InsertRow(result.SizeRows() + 1, values);
  };
  // This order must stay the same as in AlignedStatisticNames, because names and rows are matched
  // by position alone.
  if (withAverage) add(average);
  if (withStdDev) add(stdDev);
  return result;
}

NCStringVector AlignedStatisticNames(const CString& averageName, const CString& stdDevName, bool average,
                                     bool stdDev) {
  // Both names are built by the caller in advance; the flags only pick which are kept. Average
  // comes before standard deviation, as in AlignedCachedRows and AlignedStatisticList.
  std::vector<CString> names;
  if (average) names.push_back(averageName);
  if (stdDev) names.push_back(stdDevName);
  return NCStringVector(names);
}

// Takes a 1-based column, but only if the matrix also has exactly the expected number of rows. A
// matrix of another height is treated like a missing column, since its values could not be matched
// to the observations. Callers use this by handing in an empty matrix for a component that does
// not exist.
NCDataVector<float> AlignedColumnOrMissing(const AlignedMatrix& values, int column, int rows) {
  if (column >= 1 && column <= values.SizeColumns() && values.SizeRows() == rows) return values.GetColumn(column);
  return NCDataVector<float>(rows, kAlignedMissing);
}

// The row-wise twin of AlignedColumnOrMissing, for matrices that hold one component per row and
// one observation per column. Here the width must match the observation count exactly, or the
// whole result is fill.
NCDataVector<float> AlignedRowOrMissing(const AlignedMatrix& values, int row, int columns) {
  if (row >= 1 && row <= values.SizeRows() && values.SizeColumns() == columns) return values[row];
  return NCDataVector<float>(columns, kAlignedMissing);
}

}  // namespace

// ------------------------------------------------------------------ columns

namespace {

// The names of the listed batches, sorted and each once; an entry that is
// not a batch adds the empty name. The matrix accessor's row names carry
// the batch name after ": ".
std::vector<CString> AlignedBatchNames(const GetProjectData::Matrices& matrices, const ModelPredictionBase* source,
                                       const std::list<int>* batches) {
  std::vector<std::string> names;
  // No list means no particular batch, so the result is one empty name and the matrix accessor is
  // not asked.
  if (batches == nullptr) {
    names.emplace_back();
  } else {
    NCStringVector rows;
    // The empty label matters: each row name then consists of the batch part alone, so the ": " of
    // a real batch stands at the very start, where the test below looks for it.
    matrices.GetRowNames(source, batches, "", &rows);
    for (int i = 1; i <= rows.Size(); ++i) {
      // rfind with position 0 tests the prefix only, and just the first two characters are cut. ":
      // B12" gives "B12", and ": Run: 7" gives "Run: 7" with its inner colon kept. A row without
      // the prefix, as for a statistic entry, gives the empty name.
      const std::string row = AlignedText(rows[i].GetString());
      names.push_back(row.rfind(": ", 0) == 0 ? row.substr(2) : std::string());
    }
  }
  // std::unique removes only neighbouring duplicates, so the sort has to come first. Rows ": B2",
  // ": B1", ": B2" become B1, B2. The order is by character, so "B10" stands before "B2", and it
  // need not follow the order of the table's rows.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<CString> result;
  result.reserve(names.size());
  for (const std::string& name : names) result.emplace_back(name.c_str());
  return result;
}

// Builds the column side for the aligned tables here, whether the source is a model or a
// prediction set. Each grid point becomes one column object, and all of them carry the same list
// of batch names. Throws through AlignedGrid when the source has no usable maturity grid, so a
// table is not built without its columns.
ColumnIDs AlignedColumns(const GetProjectData::Matrices& matrices, const NCProject* project,
                         const ModelPredictionBase* source, int n, const std::list<int>* batches) {
  const BatchAligner* aligner = AlignedSourceAligner(source);
  // Must run before the aligner is dereferenced at the end: it throws when the aligner is null.
  const NCDataVector<float>& grid = AlignedGrid(aligner);
  const std::vector<CString> names = AlignedBatchNames(matrices, source, batches);
  std::vector<ColumnIDs::AlignmentObject> points;
  points.reserve(static_cast<std::size_t>(grid.Size()));
  for (int i = 1; i <= grid.Size(); ++i) points.emplace_back(grid[i], names);
  // The direction of the maturity axis goes along with the points, because the grid values are
  // passed in their stored order and are not sorted here.
  return ColumnIDs(points, project, aligner->IsAscending(), n, nullptr);
}

}  // namespace

// Uses the same column builder as the value tables, so the IDs given for a model and batch list
// agree with the columns of a table made from the same arguments.
ColumnIDs GetProjectData::GetAlignedColumnIDs(int n, const List* batches) {
  const auto model = matrices->GetBatchModel(n);
  return AlignedColumns(*matrices, project, model.Get(), n, batches);
}

// The prediction set may have no aligner of its own; AlignedSourceAligner then takes the one of
// its model, so these columns follow the model's grid.
ColumnIDs GetProjectData::GetAlignedPSColumnIDs(int n, const List* batches) {
  const auto predictions = matrices->GetPLSPredictions(n);
  return AlignedColumns(*matrices, project, predictions.Get(), n, batches);
}

// ------------------------------------------------------- series of batches

namespace {

// Component labels hold numbers only, so they are built as text.
CString AlignedComponentLabel(const char* name, int n, int comp) {
  // For example, name "t", model 3 and component 2 give "M3.t[2] (Aligned)". The result is
  // finished text without a "%s", so a batch name can be appended to it as it is.
  return CString(("M" + std::to_string(n) + "." + name + "[" + std::to_string(comp) + "] (Aligned)").c_str());
}

// The bounds are put in ascending order for the label, so first 4 and last 2 in model 1 give
// "M1.T2Range[2 - 4] (Aligned)", the same text as for 2 and 4.
CString AlignedRangeLabel(const char* name, int n, int first, int last) {
  return CString(("M" + std::to_string(n) + "." + name + "[" + std::to_string(std::min(first, last)) + " - " +
                  std::to_string(std::max(first, last)) + "] (Aligned)")
                     .c_str());
}

// Variable row templates: the "%s" receives the term's name; the batch
// parts are escaped so that a '%' in a batch name shows as itself.
NCStringVector AlignedVariableRowTemplates(const GetProjectData::Matrices& matrices, const ModelPredictionBase* source,
                                           const std::list<int>* batches, const std::string& label) {
  NCStringVector suffixes;
  // Asks for the batch parts with an empty label and joins the label on afterwards. Were the label
  // passed in here, the escaping below would also reach its "%s", and the term's name could no
  // longer be filled in.
  matrices.GetRowNames(source, batches, "", &suffixes);
  std::vector<CString> rows;
  rows.reserve(static_cast<std::size_t>(suffixes.Size()));
  for (int i = 1; i <= suffixes.Size(); ++i)
    rows.emplace_back((label + GetProjectData::EscapeForLabel(suffixes[i].GetString()).GetString()).c_str());
  return NCStringVector(rows);
}

}  // namespace

// Defines one member that builds a whole table: load the source, build the label, fetch the
// values, let the accessor append the batch names to the label, then join names, columns and
// values. The value accessor's name is pasted from the member's name, so GetAlignedT calls
// GetAlignedTMat; a new entry needs a Matrices method of that name taking (n, comp, batches). The
// same batch list goes to names, columns and values, which keeps the rows in step.
#define OZ_ALIGNED_NAMED(member, source, loader)                                                   \
  GetProjectData::Table GetProjectData::member(int n, int comp, const List* batches) {             \
    const auto held = matrices->loader(n);                                                         \
    const CString label = AlignedComponentLabel(source, n, comp);                                  \
    const NCDataMatrix<float> values = matrices->member##Mat(n, comp, batches);                    \
    NCStringVector names;                                                                          \
    matrices->GetRowNames(held.Get(), batches, label.GetString(), &names);                         \
    return NamedTable(names, AlignedColumns(*matrices, project, held.Get(), n, batches), values);   \
  }

// The loader must belong to the same source as the values: the model for the plain series, the
// prediction set for those ending in PS. It supplies both the row names and the aligner behind the
// columns.
OZ_ALIGNED_NAMED(GetAlignedT, "t", GetBatchModel)
OZ_ALIGNED_NAMED(GetAlignedT2, "T2", GetBatchModel)
OZ_ALIGNED_NAMED(GetAlignedTPS, "tPS", GetPLSPredictions)
OZ_ALIGNED_NAMED(GetAlignedT2PS, "T2PS", GetPLSPredictions)
OZ_ALIGNED_NAMED(GetAlignedDModXPS, "DModXPS", GetPLSPredictions)
#undef OZ_ALIGNED_NAMED

GetProjectData::Table GetProjectData::GetAlignedDModX(int n, int comp, const List* batches) {
  // Written out in full because its value accessor takes two more arguments than the macro passes.
  // Apart from those, the steps are those of the macro.
  const auto model = matrices->GetBatchModel(n);
  const CString label = AlignedComponentLabel("DModX", n, comp);
  // FollowOptions leaves both choices to the options in force instead of fixing them here.
  // GetAlignedDModXStdDevAndAverage passes the same pair, so that its average and deviation
  // describe the same kind of values as these rows.
  const NCDataMatrix<float> values =
      matrices->GetAlignedDModXMat(n, comp, TriState::FollowOptions, TriState::FollowOptions, batches);
  NCStringVector names;
  matrices->GetRowNames(model.Get(), batches, label.GetString(), &names);
  return NamedTable(names, AlignedColumns(*matrices, project, model.Get(), n, batches), values);
}

// Takes two component bounds instead of one, hence its own body. It also serves
// GetAlignedT2RangeStdDevAndAverage, which calls it with -1 and 0 in the batch list.
GetProjectData::Table GetProjectData::GetAlignedT2Range(int n, int first, int last, const List* batches) {
  const auto model = matrices->GetBatchModel(n);
  const CString label = AlignedRangeLabel("T2Range", n, first, last);
  const NCDataMatrix<float> values = matrices->GetAlignedT2RangeMat(n, first, last, batches);
  NCStringVector names;
  matrices->GetRowNames(model.Get(), batches, label.GetString(), &names);
  return NamedTable(names, AlignedColumns(*matrices, project, model.Get(), n, batches), values);
}

// Same steps as GetAlignedT2Range, but the prediction set supplies values, batch names and
// aligner.
GetProjectData::Table GetProjectData::GetAlignedT2RangePS(int n, int first, int last, const List* batches) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const CString label = AlignedRangeLabel("T2RangePS", n, first, last);
  const NCDataMatrix<float> values = matrices->GetAlignedT2RangePSMat(n, first, last, batches);
  NCStringVector names;
  matrices->GetRowNames(predictions.Get(), batches, label.GetString(), &names);
  return NamedTable(names, AlignedColumns(*matrices, project, predictions.Get(), n, batches), values);
}

namespace {

// The result is a template, not finished text: the "%s" stays in until RowIDs gets it together
// with the term. Model 1, "XVar", unscale on and untransform off give "M1.XVar(%s) (trans)
// (Aligned)". Anything joined to it later has to be escaped first, as AlignedVariableRowTemplates
// does.
std::string AlignedXYVarLabel(const char* block, int n, bool unscale, bool untransform) {
  return "M" + std::to_string(n) + "." + block + "(%s) " + AlignedSpaceSuffix(unscale, untransform) + " (Aligned)";
}

// "M<n>.<name>[<comp>](%s)<suffix>(Aligned)", or without the component.
std::string AlignedCompactLabel(const char* name, int n, int comp, bool unscale, bool untransform) {
  // A negative comp means no component; 0 is still printed as "[0]". For model 2, "YPred" with
  // component 3 and unscale only gives "M2.YPred[3](%s)(trans)(Aligned)", while "XVarPS" with -1
  // and both flags off gives "M2.XVarPS(%s)(as WS)(Aligned)". Unlike AlignedXYVarLabel it puts no
  // spaces around the mark.
  std::string label = "M" + std::to_string(n) + "." + name;
  if (comp >= 0) label += "[" + std::to_string(comp) + "]";
  return label + "(%s)" + AlignedSpaceSuffix(unscale, untransform) + "(Aligned)";
}

}  // namespace

GetProjectData::Table GetProjectData::GetAlignedXVar(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                     const List* batches) {
  const auto model = matrices->GetBatchModel(n);
  NCDataMatrix<float> values;
  // The accessor fills values and reports success. On failure an empty table is returned without
  // an exception, so the caller has to check the result before using it;
  // GetAlignedXVarStdDevAndAverage hands the same empty result on.
  if (!matrices->GetAlignedXVarMatrix(model.Get(), unscale, untransform, term, values, nullptr, batches)) return {};
  const NCStringVector rows = AlignedVariableRowTemplates(*matrices, model.Get(), batches,
                                                          AlignedXYVarLabel("XVar", n, unscale, untransform));
  // The last RowIDs argument is true only when the values are both unscaled and untransformed. The
  // predicted Y series pass a plain false there instead.
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, unscale && untransform),
                                       AlignedColumns(*matrices, project, model.Get(), n, batches), values);
}

GetProjectData::Table GetProjectData::GetAlignedYVar(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                     const List* batches) {
  // Follows GetAlignedXVar step by step, including the empty table when the accessor reports
  // failure.
  const auto model = matrices->GetBatchModel(n);
  NCDataMatrix<float> values;
  if (!matrices->GetAlignedYVarMatrix(model.Get(), unscale, untransform, term, values, nullptr, batches)) return {};
  const NCStringVector rows = AlignedVariableRowTemplates(*matrices, model.Get(), batches,
                                                          AlignedXYVarLabel("YVar", n, unscale, untransform));
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, unscale && untransform),
                                       AlignedColumns(*matrices, project, model.Get(), n, batches), values);
}

GetProjectData::Table GetProjectData::GetAlignedYPred(int n, int comp, bool unscale, bool untransform,
                                                      const ColumnTerm& term, const List* batches) {
  const auto model = matrices->GetBatchModel(n);
  // The flags are turned into an explicit Yes or No, so the caller's choice decides and the
  // options are not consulted. The term is not passed on: it only names the rows and does not
  // select a variable.
  const NCDataMatrix<float> values =
      matrices->GetAlignedYPredMat(n, comp, unscale ? TriState::Yes : TriState::No,
                                   untransform ? TriState::Yes : TriState::No, batches);
  const NCStringVector rows = AlignedVariableRowTemplates(
      *matrices, model.Get(), batches, AlignedCompactLabel("YPred", n, comp, unscale, untransform));
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, false),
                                       AlignedColumns(*matrices, project, model.Get(), n, batches), values);
}

GetProjectData::Table GetProjectData::GetAlignedXVarPS(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                       const List* batches) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // Here the term goes to the value accessor as well as to the row names, so it decides which
  // variable is shown.
  const NCDataMatrix<float> values = matrices->GetAlignedXVarPSMat(n, unscale, untransform, term, batches);
  const NCStringVector rows = AlignedVariableRowTemplates(
      *matrices, predictions.Get(), batches, AlignedCompactLabel("XVarPS", n, -1, unscale, untransform));
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, unscale && untransform),
                                       AlignedColumns(*matrices, project, predictions.Get(), n, batches), values);
}

GetProjectData::Table GetProjectData::GetAlignedYVarPS(int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                       const List* batches) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // In contrast to GetAlignedXVarPS, the term has no part in the choice of values; it is used for
  // the row names alone.
  const NCDataMatrix<float> values = matrices->GetAlignedYVarPSMat(n, unscale, untransform, batches);
  const NCStringVector rows = AlignedVariableRowTemplates(
      *matrices, predictions.Get(), batches, AlignedCompactLabel("YVarPS", n, -1, unscale, untransform));
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, unscale && untransform),
                                       AlignedColumns(*matrices, project, predictions.Get(), n, batches), values);
}

GetProjectData::Table GetProjectData::GetAlignedYPredPS(int n, int comp, bool unscale, bool untransform,
                                                        const ColumnTerm& term, const List* batches) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // The component appears both in the value request and in the label, and both must come from the
  // same comp. As in GetAlignedYVarPS, the term reaches only the row names.
  const NCDataMatrix<float> values = matrices->GetAlignedYPredPSMat(n, comp, unscale, untransform, batches);
  const NCStringVector rows = AlignedVariableRowTemplates(
      *matrices, predictions.Get(), batches, AlignedCompactLabel("YPredPS", n, comp, unscale, untransform));
  return std::make_unique<ProjectData>(RowIDs(term, rows, project, false),
                                       AlignedColumns(*matrices, project, predictions.Get(), n, batches), values);
}

// ------------------------------------------------------------ time/maturity

GetProjectData::Table GetProjectData::GetAlignedTimeMaturity(int n) {
  const auto model = matrices->GetBatchModel(n);
  // Built without a batch list, since this table has one labelled row for the model as a whole. A
  // model without a maturity grid throws here, before any values are fetched.
  const ColumnIDs columns = AlignedColumns(*matrices, project, model.Get(), n, nullptr);
  const NCDataMatrix<float> values = matrices->GetAlignedTimeMat(n);
  const ColumnTerms* yTerms = model->GetYTerms();
  NCIntegralVector<unsigned long, 0> variable;
  // The row is tied to the variable behind the model's first Y term. Terms count from 1, so the
  // size is checked before [1] is read; a model with no Y terms gets variable number 0.
  variable.push_back(yTerms != nullptr && yTerms->Size() >= 1 ? (*yTerms)[1].GetMotherVariable(1) : 0ul);
  const std::string label = "M" + std::to_string(n) + ".Time/Maturity (Aligned)";
  // One flag for the one row, in step with the single entry in variable.
  const std::vector<bool> decode{false};
  const RowIDs rows(variable, RowIDs::FixedTextRows, project, label.c_str(), &decode);
  return std::make_unique<ProjectData>(rows, columns, values);
}

GetProjectData::Table GetProjectData::GetAlignedTimeMaturityPS(int n) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const ColumnIDs columns = AlignedColumns(*matrices, project, predictions.Get(), n, nullptr);
  const NCDataMatrix<float> values = matrices->GetAlignedTimePSMat(n);
  // Finished text with no variable number behind it, so the Y terms are not consulted here as they
  // are in GetAlignedTimeMaturity.
  const std::string label = "M" + std::to_string(n) + ".TimeMaturityPS (Aligned)";
  return std::make_unique<ProjectData>(RowIDs(label.c_str(), project), columns, values);
}

// ------------------------------------------- averages and standard deviations

namespace {

// The components come as text so that one number and a range both fit. Model 3 with "2" gives
// "M3.t[2] (Avg)", and with "2 - 4" it gives "M3.T2RangePS[2 - 4] (Avg)". The suffix brings its
// own leading space.
CString AlignedStatisticLabel(int n, const char* name, const std::string& components, const char* suffix) {
  return CString(("M" + std::to_string(n) + "." + name + "[" + components + "]" + suffix).c_str());
}

}  // namespace

GetProjectData::Table GetProjectData::GetAlignedTStdDevAndAverage(int n, int comp, bool average, bool stdDev) {
  const auto model = matrices->GetBatchModel(n);
  const ColumnIDs columns = AlignedColumns(*matrices, project, model.Get(), n, nullptr);
  // Both rows are fetched whatever the flags say; the flags take effect when names and rows are
  // put together below.
  const auto averageRow = matrices->GetAlignedTAverageBatch(n, comp);
  const auto stdDevRow = matrices->GetAlignedTStdDevBatch(n, comp);
  const std::string c = std::to_string(comp);
  // columns.Size() sets the width of the rows, so a cached row of another length is padded or cut
  // to the grid and the table keeps its shape.
  return NamedTable(AlignedStatisticNames(AlignedStatisticLabel(n, "t", c, " (Avg)"),
                                          AlignedStatisticLabel(n, "t", c, " (Std. Dev.)"), average, stdDev),
                    columns, AlignedCachedRows(*averageRow, *stdDevRow, average, stdDev, columns.Size()));
}

GetProjectData::Table GetProjectData::GetAlignedDModXStdDevAndAverage(int n, int comp, bool average, bool stdDev) {
  const auto model = matrices->GetBatchModel(n);
  const ColumnIDs columns = AlignedColumns(*matrices, project, model.Get(), n, nullptr);
  // The option arguments must be the same for both rows, or the average and the deviation would
  // belong to differently computed distances.
  const auto averageRow = matrices->GetAlignedDModXAverageBatch(n, comp, TriState::FollowOptions,
                                                                TriState::FollowOptions);
  const auto stdDevRow = matrices->GetAlignedDModXStdDevBatch(n, comp, TriState::FollowOptions,
                                                              TriState::FollowOptions);
  const std::string c = std::to_string(comp);
  return NamedTable(AlignedStatisticNames(AlignedStatisticLabel(n, "DModX", c, " (Avg)"),
                                          AlignedStatisticLabel(n, "DModX", c, " (Std. Dev.)"), average, stdDev),
                    columns, AlignedCachedRows(*averageRow, *stdDevRow, average, stdDev, columns.Size()));
}

GetProjectData::Table GetProjectData::GetAlignedXVarStdDevAndAverage(int n, bool unscale, bool untransform,
                                                                     const ColumnTerm& term, bool average,
                                                                     bool stdDev) {
  // Goes through the ordinary batch path with -1 and 0 as list entries, so labels and values come
  // from GetAlignedXVar. In the column names these entries are not batches, and both together
  // leave a single empty name. The list is a local whose address is valid for the length of the
  // call.
  const List list = AlignedStatisticList(average, stdDev);
  return GetAlignedXVar(n, unscale, untransform, term, &list);
}

GetProjectData::Table GetProjectData::GetAlignedT2RangeStdDevAndAverage(int n, int first, int last, bool average,
                                                                        bool stdDev) {
  // Same route as GetAlignedXVarStdDevAndAverage: the list replaces real batches, and with both
  // flags set the average row is requested before the deviation row.
  const List list = AlignedStatisticList(average, stdDev);
  return GetAlignedT2Range(n, first, last, &list);
}

namespace {

// The statistic rows of one aligned series of all batches of the source.
GetProjectData::Table AlignedComponentStatistics(const GetProjectData::Matrices& matrices, const NCProject* project,
                                                 const ModelPredictionBase* source, int n,
                                                 const NCDataVector<float>& values, const std::string& components,
                                                 const char* name, bool average, bool stdDev) {
  // values must hold one entry per observation of the source. They are first laid out on the
  // maturity grid, one row per batch, and the statistics are then taken down each column of that
  // matrix. The columns come first, so a source without a grid throws before this work starts.
  const ColumnIDs columns = AlignedColumns(matrices, project, source, n, nullptr);
  const AlignedMatrix aligned = matrices.GetAlignMatrix(source, values, nullptr, nullptr, nullptr);
  const AlignedMatrix rows = matrices.CreateAlignedComponentAverageProjectDataMat(aligned, average, stdDev);
  // The names follow the same two flags as the rows above. Passing different flags to the two
  // calls would leave rows and names out of step.
  const NCStringVector names =
      AlignedStatisticNames(AlignedStatisticLabel(n, name, components, " (Avg)"),
                            AlignedStatisticLabel(n, name, components, " (Std. Dev.)"), average, stdDev);
  return std::make_unique<ProjectData>(RowIDs(names, project, nullptr), columns, rows);
}

// Variable statistic rows: "M<n>.<name>:%s" then the data-space mark.
GetProjectData::Table AlignedVariableStatistics(const GetProjectData::Matrices& matrices, const NCProject* project,
                                                const ModelPredictionBase* source, int n,
                                                const NCDataVector<float>& values, const ColumnTerm& term,
                                                const char* name, bool unscale, bool untransform, bool average,
                                                bool stdDev) {
  // Works like AlignedComponentStatistics up to the labels: these are templates that RowIDs
  // completes with the term's name, which is why the term is needed here although it does not
  // select any values.
  const ColumnIDs columns = AlignedColumns(matrices, project, source, n, nullptr);
  const AlignedMatrix aligned = matrices.GetAlignMatrix(source, values, nullptr, nullptr, nullptr);
  const AlignedMatrix rows = matrices.CreateAlignedComponentAverageProjectDataMat(aligned, average, stdDev);
  std::string label = "M" + std::to_string(n) + ".";
  // With model 1, name "YVar" and unscale only, the average row gets "M1.YVar:%s(trans) (Avg)". A
  // null or empty name leaves out the colon too and gives "M1.%s(trans) (Avg)".
  label += name != nullptr && *name != '\0' ? std::string(name) + ":%s" : std::string("%s");
  if (!untransform) label += unscale ? "(trans)" : "(as WS)";
  const NCStringVector names = AlignedStatisticNames(CString((label + " (Avg)").c_str()),
                                                     CString((label + " (Std. Dev.)").c_str()), average, stdDev);
  return std::make_unique<ProjectData>(RowIDs(term, names, project, unscale && untransform), columns, rows);
}

}  // namespace

GetProjectData::Table GetProjectData::GetAlignedT2StdDevAndAverage(int n, int comp, bool average, bool stdDev) {
  const auto model = matrices->GetBatchModel(n);
  // T2 is asked for only when comp lies between 1 and the component count. Any other value, 0
  // included, gives a vector of fill with one entry per observation, so the call still goes
  // through alignment and returns a table instead of throwing.
  const NCDataVector<float> t2 = comp >= 1 && comp <= model->GetComponents()
                                     ? model->GetT2(comp)
                                     : NCDataVector<float>(model->SizeObservations(), kAlignedMissing);
  return AlignedComponentStatistics(*matrices, project, model.Get(), n, t2, std::to_string(comp), "T2", average,
                                    stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedTPSStdDevAndAverage(int n, int comp, bool average, bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // The score matrix holds one row per component, so comp picks a row and the observation count is
  // the expected width. No separate range check is needed, as AlignedRowOrMissing answers a bad
  // comp with fill.
  const NCDataVector<float> scores =
      AlignedRowOrMissing(predictions->GetTprim(), comp, predictions->SizeObservations());
  return AlignedComponentStatistics(*matrices, project, predictions.Get(), n, scores, std::to_string(comp), "tPS",
                                    average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedT2PSStdDevAndAverage(int n, int comp, bool average, bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  // Same range rule as for the model's T2, measured against the component count of the prediction
  // set.
  const NCDataVector<float> t2 = comp >= 1 && comp <= predictions->GetComponents()
                                     ? predictions->GetT2(comp)
                                     : NCDataVector<float>(N, kAlignedMissing);
  return AlignedComponentStatistics(*matrices, project, predictions.Get(), n, t2, std::to_string(comp), "T2PS",
                                    average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedDModXPSStdDevAndAverage(int n, int comp, bool average,
                                                                        bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  // The range starts at 0 here, not at 1 as for T2: a distance to the model is also requested for
  // zero components. Only a negative comp or one above the component count gives fill.
  const NCDataVector<float> dmodx =
      comp >= 0 && comp <= predictions->GetComponents()
          ? predictions->GetDModX(comp, TriState::FollowOptions, TriState::FollowOptions)
          : NCDataVector<float>(N, kAlignedMissing);
  return AlignedComponentStatistics(*matrices, project, predictions.Get(), n, dmodx, std::to_string(comp),
                                    "DModXPS", average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedT2RangePSStdDevAndAverage(int n, int first, int last, bool average,
                                                                          bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // Ordered once, then used for both the values and the label, so 4 and 2 give the same table as 2
  // and 4, labelled "[2 - 4]".
  const int low = std::min(first, last);
  const int high = std::max(first, last);
  const ColumnIDs columns = AlignedColumns(*matrices, project, predictions.Get(), n, nullptr);
  // The accessor already returns aligned rows, here for the source without a batch list, so the
  // alignment step of AlignedComponentStatistics is left out and the statistics are taken
  // directly.
  const AlignedMatrix aligned = matrices->GetAlignedT2RangePSMat(n, low, high, nullptr);
  const AlignedMatrix rows = matrices->CreateAlignedComponentAverageProjectDataMat(aligned, average, stdDev);
  const std::string range = std::to_string(low) + " - " + std::to_string(high);
  return NamedTable(AlignedStatisticNames(AlignedStatisticLabel(n, "T2RangePS", range, " (Avg)"),
                                          AlignedStatisticLabel(n, "T2RangePS", range, " (Std. Dev.)"), average,
                                          stdDev),
                    columns, rows);
}

GetProjectData::Table GetProjectData::GetAlignedYVarStdDevAndAverage(int n, bool unscale, bool untransform,
                                                                     const ColumnTerm& term, bool average,
                                                                     bool stdDev) {
  const auto model = matrices->GetBatchModel(n);
  // The cast makes the call look up GetYVariables in the base class, so a member of the same name
  // in the model's class does not take its place.
  const AlignedMatrix y = static_cast<const ModelPredictionBase*>(model.Get())->GetYVariables(unscale, untransform);
  // Column 1, the first Y variable, is used whatever the term is; the term only names the rows. If
  // the matrix has no such column or another number of rows than the model has observations, the
  // series is all fill.
  return AlignedVariableStatistics(*matrices, project, model.Get(), n,
                                   AlignedColumnOrMissing(y, 1, model->SizeObservations()), term, "YVar", unscale,
                                   untransform, average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedYPredStdDevAndAverage(int n, int comp, bool unscale,
                                                                      bool untransform, const ColumnTerm& term,
                                                                      bool average, bool stdDev) {
  const auto model = matrices->GetBatchModel(n);
  const int N = model->SizeObservations();
  // GetYPred is called only for a component the model has. Otherwise the empty matrix makes
  // AlignedColumnOrMissing return N fill values, so the table keeps its rows and columns.
  const AlignedMatrix y = comp >= 1 && comp <= model->GetComponents()
                              ? model->GetYPred(comp, unscale ? TriState::Yes : TriState::No,
                                                untransform ? TriState::Yes : TriState::No)
                              : AlignedMatrix();
  return AlignedVariableStatistics(*matrices, project, model.Get(), n, AlignedColumnOrMissing(y, 1, N), term,
                                   "YPred", unscale, untransform, average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedYVarPSStdDevAndAverage(int n, bool unscale, bool untransform,
                                                                       const ColumnTerm& term, bool average,
                                                                       bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  // Same base-class lookup as in GetAlignedYVarStdDevAndAverage, here on the prediction set, and
  // again only the first Y column is used.
  const AlignedMatrix y =
      static_cast<const ModelPredictionBase*>(predictions.Get())->GetYVariables(unscale, untransform);
  return AlignedVariableStatistics(*matrices, project, predictions.Get(), n,
                                   AlignedColumnOrMissing(y, 1, predictions->SizeObservations()), term, "YVarPS",
                                   unscale, untransform, average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedYPredPSStdDevAndAverage(int n, int comp, bool unscale,
                                                                        bool untransform, const ColumnTerm& term,
                                                                        bool average, bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  // The component is checked against the prediction set's own count, and an empty matrix again
  // stands for a component out of range. The flags are passed as explicit Yes or No, so the
  // options do not change the result.
  const AlignedMatrix y = comp >= 1 && comp <= predictions->GetComponents()
                              ? predictions->GetYPred(comp, unscale ? TriState::Yes : TriState::No,
                                                      untransform ? TriState::Yes : TriState::No)
                              : AlignedMatrix();
  return AlignedVariableStatistics(*matrices, project, predictions.Get(), n, AlignedColumnOrMissing(y, 1, N), term,
                                   "YPredPS", unscale, untransform, average, stdDev);
}

GetProjectData::Table GetProjectData::GetAlignedXVarPSStdDevAndAverage(int n, bool unscale, bool untransform,
                                                                        const ColumnTerm& term, bool average,
                                                                        bool stdDev) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const ColumnTerms* terms = predictions->GetXTerms();
  // Looks up the 1-based position of the term among the X terms; a missing term list counts as
  // position 0. Unlike the Y series, which read column 1, this position decides which data is
  // shown.
  const int position = terms != nullptr ? (*terms)[term] : 0;
  // An unknown variable is an error here, not a row of fill. The check stands before the X matrix
  // is fetched, so no work is done for a term that is not in the model.
  if (position < 1) throw NCError(CString("The selected variable was not found in the model"));
  const AlignedMatrix x = predictions->GetXVariables(unscale, untransform, TriState::No);
  // The position found among the terms is used directly as the column number, which relies on the
  // X matrix having its columns in the order of the X terms. A position beyond the matrix still
  // gives fill.
  return AlignedVariableStatistics(*matrices, project, predictions.Get(), n,
                                   AlignedColumnOrMissing(x, position, predictions->SizeObservations()), term,
                                   "XVarPS", unscale, untransform, average, stdDev);
}
