// Data value and identifier series: the values of a model's X and Y
// variables and observations, the untreated Y of batch models, raw dataset
// and prediction-set values, identifier columns read as numbers, the
// date/time and time/maturity axes, the running number of each observation
// within its batch, batch condition variables and cross-validation groups.
//
// Numbers in a series text are positions or identifiers chosen by whoever
// wrote the text: every one is checked against the list it indexes before
// it is used, and a position outside gives no series.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/VarObs.h"
#include "dataset/project/NCProjectBase.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesNameSyntax.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "project/utilities/ProjectQueries.h"
#include "spectral/SpectralModel.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using DataValueIDs = NCIntegralVector<unsigned long, 0>;
using DataValueModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using DataValueDataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;
using DataValuePredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;
using DataValueFilterHold = OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>>;

// The model types are bits that combine with "or", so one Init call can admit several kinds of
// model. A new series type picks one of these two masks or, for a source that is not a model,
// passes 0.
constexpr int kDataValueAllModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// PCA is left out because it models X alone: a series over Y variables has nothing to show for it.
constexpr int kDataValuePredictiveModels = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;

// The fields after the four leading ones: the two scale flags and what
// follows them (a list), as the types of this family read them.
struct DataValueTail {
  // Both flags default to false, but they only carry meaning once ParseModelText has returned a
  // model number. When it returns -1 it may have stopped before reading them.
  bool unscaled = false;
  bool backTransformed = false;
  // True says only that text follows the flags, not that it yields usable entries. A list holding
  // nothing but 0 sets this and still ends without a series in the X variable types.
  bool hasList = false;  // something follows the flags
  CString list;
};

// A batch project at the observation level.
bool DataValueIsObservationLevelBatchProject(const NCProject& project) {
  // Both halves are needed: a batch project can itself be at the upper level, and such a project
  // is refused by the types that use this test.
  return project.IsBatchProject() && !project.IsUpperLevel();
}

// The dataset with one use, or NCError naming it: a series text that names
// a dataset the project cannot load is the user's to hear about.
DataValueDataSetHold DataValueLoadDataSet(const NCProject& project, int d) {
  // The callers have already turned the source into a number and returned null for -1, so a null
  // here means a dataset that is named but not available. That is why this path throws while an
  // unknown source quietly gives no series.
  DataValueDataSetHold dataSet(project.GetDataSet(d));
  if (dataSet.Get() == nullptr) {
    CString text;
    text.Format("Dataset number %i could not be loaded.", d);
    throw NCError(text);
  }
  // The hold passes to the caller, which keeps it in a local until its own return. Anything read
  // through a pointer into the dataset has to be used or copied before that local ends.
  return dataSet;
}

// The first 1-based position of id among items, 0 when it is not there.
int DataValueFirstPosition(const DataValueIDs& items, unsigned long id) {
  // Positions start at 1, which leaves 0 free to mean "not found". With items 12, 7, 12 the
  // identifier 12 gives 1, 7 gives 2 and 9 gives 0; the second 12 can never be reached by a single
  // identifier.
  for (int i = 1; i <= items.Size(); ++i)
    if (items[i] == id) return i;
  return 0;
}

// The positions that a number (an identifier) or, for -1, the identifier
// list after the four leading fields select among items. False when there
// is no series: a single identifier not found, -1 without a list, or no
// listed identifier found (an empty list would make the accessors show all).
bool DataValuePositionsOfIDs(const DataValueIDs& items, ProjectVector::Number number, int next, const CString& text,
                             const std::vector<ProjectVector::Number>& listed, std::list<int>& positions) {
  // A single identifier is all or nothing. With items 40, 41, 42 the number 41 appends position 2,
  // while 50 returns false and leaves positions as it was.
  if (number != ProjectVector::AllNumbers) {
    const int position = DataValueFirstPosition(items, number);
    if (position == 0) return false;
    positions.push_back(position);
    return true;
  }
  // Here text is only the part after the four leading fields, and next is where that part began in
  // the full series text. Both tests mean the same to the caller: "all" was asked for without
  // saying which.
  if (next == -1 || text.IsEmpty()) return false;
  // Listed identifiers that are missing do not fail the whole series as long as one of them is
  // found. This is more lenient than the X variable list, where one position past the end gives no
  // series at all.
  MapIDsToPositions(items, listed, positions);
  return !positions.empty();
}

// The project's wavelet compression when the project options ask for
// reconstructed wavelets; the filter stays held by hold.
const WCSModel* DataValueReconstruction(const NCProject& project, DataValueFilterHold& hold) {
  // A null return has three sources that callers treat alike: no options, the option switched off,
  // or no filter in the project. In each case they go on with the values and variables as stored.
  const NCProjectOptions* options = project.GetProjectOptions();
  if (options == nullptr || !options->IsReconstructWavelets()) return nullptr;
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  // The filter must be in hold before its compression model is asked for, because the returned
  // pointer is reached through it. A caller therefore declares its hold in a scope at least as
  // wide as its use of the result.
  hold = DataValueFilterHold(project.GetSpectralModel(kind));
  return hold.Get() != nullptr ? hold->GetWCSModel() : nullptr;
}

// The prediction set through an editor that lives as long as this.
class DataValuePredSet {
public:
  // The project hands out the manipulator only through a non-const call, hence the cast. This
  // class in turn gives out nothing but a const set and identifier vectors returned by value, so
  // its users can read but not edit through it.
  explicit DataValuePredSet(const NCProject& project)
      : editor(const_cast<NCProject&>(project).GetPredSetManipulator(false)) {}
  // Null when the project gives no editor or the editor has no set. The pointer is reached through
  // the editor, so it is to be used only while this object lives.
  const NCPredSet* Get() const { return editor ? editor->GetPredSet() : nullptr; }
  // Returns a vector by value, empty when there is no set or the set has no identifiers. This is
  // what lets callers write DataValuePredSet(project).ObsIDs() on a temporary: the editor is gone
  // at the end of that expression, the identifiers are not.
  DataValueIDs ObsIDs() const {
    const NCPredSet* set = Get();
    return set != nullptr && set->GetObsIDs() != nullptr ? *set->GetObsIDs() : DataValueIDs();
  }
  DataValueIDs VarIDs() const {
    const NCPredSet* set = Get();
    return set != nullptr && set->GetVarIDs() != nullptr ? *set->GetVarIDs() : DataValueIDs();
  }

private:
  // Owned here, so the editor closes when this object goes out of scope. ProjectVarPSVector uses
  // an inner block to make that happen before it calls the accessor.
  std::unique_ptr<PredSetManipulator> editor;
};

// The columns of a prediction-set observation row: its variables, the
// uncompressed ones when wavelets are reconstructed.
ColumnIDs DataValuePredSetVariableColumns(const NCProject& project, const DataValueIDs& variables) {
  // Declared outside the condition so that the filter is still held while wcs is used to rebuild
  // the names.
  DataValueFilterHold filter;
  if (const WCSModel* wcs = DataValueReconstruction(project, filter)) {
    const std::unique_ptr<DataValueIDs> uncompressed(
        WaveletReconstructor::ReconstructVariableNames(wcs, &variables, true));
    // When the names cannot be rebuilt the stored variables serve as columns instead.
    // ProjectObsPSVector makes the same kind of choice for its values and then compares the
    // lengths, so a case where only one of the two was rebuilt is caught there.
    if (uncompressed) return ColumnIDs(ColumnIDs::VarDSSource, *uncompressed, &project, 0);
  }
  return ColumnIDs(ColumnIDs::VarDSSource, variables, &project, 0);
}

// The columns of a row that runs over the observations of the prediction set. Without a prediction
// set the identifiers are empty, and so are the columns.
ColumnIDs DataValuePredSetObservationColumns(const NCProject& project) {
  return ColumnIDs(ColumnIDs::ObsDSSource, DataValuePredSet(project).ObsIDs(), &project, 0);
}

// One row named by a literal label (never read as a format).
ProjectVector::Data DataValueSingleRow(const NCProject& project, const std::string& label, const ColumnIDs& columns,
                                       const NCDataVector<float>& values) {
  // The matrix takes its width from the values, not from the columns, so the caller has to supply
  // both over the same items in the same order. The filler -99 is the value this code uses for
  // missing.
  NCDataMatrix<float> matrix(1, values.Size(), -99.0f);
  matrix.SetRow(1, values);
  return std::make_unique<ProjectData>(RowIDs(label.c_str(), &project), columns, matrix);
}

// The row of an identifier series: the identifier column as numbers over
// the items, named "<prefix>.<series>(<description of the column>)".
ProjectVector::Data DataValueIdentifierRow(const NCProject& project, const VarObs* owner, ProjectVector::Number column,
                                           const DataValueIDs& items, const std::string& prefix, const char* series,
                                           const ColumnIDs& columns) {
  // Identifier columns are counted by int; any number beyond is no column
  // and reads as missing for every item.
  const int which = column <= 0x7FFFFFFFu ? static_cast<int>(column) : 0;
  // The row is first filled with the missing value, one cell for each item. It stays that way when
  // the project has no identifier owner, and the label then ends in empty parentheses.
  NCDataVector<float> values(items.Size());
  for (int k = 1; k <= items.Size(); ++k) values(k, -99.0f);
  std::string description;
  if (owner != nullptr) {
    // The owner is the project's observations for an "ObsID" series and its variables for a
    // "VarID" series. Column 0, which stands for a number too large for int, is passed on like any
    // other column.
    values = owner->GetNumeralValues(which, &items);
    description = owner->GetIDLabel(which, true).str();
  }
  // For model 3 and a column described as "Day" the parts join to "M3.ObsID(Day)". The description
  // comes from the data and may hold a percent sign, so it has to go through the literal-label
  // path of DataValueSingleRow.
  return DataValueSingleRow(project, prefix + "." + series + "(" + description + ")", columns, values);
}

// The variables the columns stand on: the uncompressed ones when wavelets
// are rebuilt, so that the identifiers fit the columns they are shown over.
DataValueIDs DataValueColumnItems(const ColumnIDs& columns, const DataValueIDs& fallback) {
  // The columns are asked first because they reflect any rebuilding of wavelets. The fallback is
  // used only when they carry no identifiers, and taking it when they do could give a row of
  // another length than its columns.
  const std::unique_ptr<DataValueIDs> numbers = columns.GetColumnIDs();
  return numbers ? *numbers : fallback;
}

// Model 3 gives "M3" and dataset 2 gives "DS2". The prediction set has no number, and its
// identifier types pass plain "PS" as the prefix.
std::string DataValueModelPrefix(int n) { return "M" + std::to_string(n); }
std::string DataValueDataSetPrefix(int d) { return "DS" + std::to_string(d); }

// ------------------------------------------------------------------ model variables and observations

// The shared parse of the model value series: the four leading fields, the
// model, the two scale flags and whatever follows them.
class DataValueModelSeries : public ProjectVector {
protected:
  // -1 when the text names no series of a model.
  int ParseModelText(const NCProject& project, const CString& text, Number& number, DataValueTail& tail) const {
    ModelSeriesFields fields;
    const bool named = ParseModelFields(project, text, fields);
    // The number is handed back before the check, so it is set even when -1 is returned. Callers
    // look at the return value first and use the number only after that.
    number = fields.number;
    if (!named) return -1;
    const CString flags = text.Mid(fields.next);
    // The position returned counts from the start of flags, not of the whole text, so the list is
    // cut from flags. Cutting it from text with this position would start inside the leading
    // fields.
    const int next = ParseScaleTransform(flags, tail.backTransformed, tail.unscaled);
    tail.hasList = next != -1;
    if (tail.hasList) tail.list = flags.Mid(next);
    return fields.n;
  }

  // One table of the terms in order; a term that stands twice gets its row
  // twice, though a ColumnTerms holds each term once.
  template <typename Accessor>
  static Data TermRows(const std::vector<const ColumnTerm*>& listed, Accessor accessor) {
    // AppendTerm returning false is how a repeated term shows itself. For positions 3, 5, 3 the
    // set ends with two terms and repeated is true, so the single call below is not taken: it
    // would give two rows where three were asked for.
    ColumnTerms unique;
    bool repeated = false;
    for (const ColumnTerm* term : listed) repeated = !unique.AppendTerm(*term) || repeated;
    if (!repeated) return accessor(unique);
    Data joined;
    // Each term gets its own accessor call, and the tables are joined in the order listed, so 3,
    // 5, 3 comes out as three rows in that order. One table that is null or does not join makes
    // the whole series null; a shorter result would no longer match the list.
    for (const ColumnTerm* term : listed) {
      ColumnTerms one;
      one.AppendTerm(*term);
      Data table = accessor(one);
      if (!table) return nullptr;
      if (!joined)
        joined = std::move(table);
      else if (!joined->InterSection(*table))
        return nullptr;
    }
    return joined;
  }
};

// X variables by 1-based term position: the number, or for -1 the list
// after the flags; positions of 0 and below are skipped.
class DataValueXVarSeries : public DataValueModelSeries {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    Number number = 0;
    DataValueTail tail;
    // From here each way out with null means "no such series": no model named, the model not
    // there, "all" without a list, a position past the end, or nothing left to show.
    const int n = ParseModelText(project, text, number, tail);
    if (n == -1) return nullptr;
    const DataValueModelHold model(project.GetModel(n));
    if (model.Get() == nullptr) return nullptr;
    const ColumnTerms* xTerms = model->GetXTerms();
    // A model without X terms counts as size 0. Any positive position is then past the end and
    // returns before xTerms is dereferenced.
    const int size = xTerms != nullptr ? xTerms->Size() : 0;
    std::list<int> positions;
    if (number == AllNumbers) {
      // An "all" with nothing after the flags is refused; it is not taken as every X variable.
      if (!tail.hasList) return nullptr;
      ParseIntegerList(tail.list, positions);
    } else if (number != 0) {
      // A number too large for int is replaced by the first position past the end, so it takes the
      // same way out as any other position that is too high. The number 0 adds nothing and ends at
      // the empty check.
      positions.push_back(number <= 0x7FFFFFFFu ? static_cast<int>(number) : size + 1);
    }
    // The pointers refer to terms inside the model, so they are good only while the model hold
    // above lives. It lasts until the return, which covers the accessor calls made in TermRows.
    std::vector<const ColumnTerm*> listed;
    for (int position : positions) {
      if (position < 1) continue;
      // With 10 X terms the list 2, 0, 4 gives the terms 2 and 4, but 2, 11 gives no series at
      // all: low positions are dropped, a high one ends the request.
      if (position > size) return nullptr;
      listed.push_back(&(*xTerms)[position]);
    }
    // Needed before the accessor is called. An empty selection here means that nothing valid was
    // asked for, and it must not reach the accessor as an empty set of terms.
    if (listed.empty()) return nullptr;
    GetProjectData access(&project, nullptr);
    // The lambda lets TermRows call the derived type's Values once for the whole set or once per
    // term, without knowing about the model number or the scale flags.
    return TermRows(listed, [&](const ColumnTerms& terms) { return Values(access, n, tail, terms); });
  }

protected:
  virtual Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& terms) const = 0;
};

// X values of the workset, one row per variable over the model's observations. The columns depend
// on the model alone, which is why CreateColumnIDs ignores component and number and why a list or
// scale flag in the text cannot change them.
class ProjectXVarVector : public DataValueXVarSeries {
public:
  ProjectXVarVector() {
    Init("XVar", VariablesAndScores, Model, kDataValueAllModels, NoComponent, XVariable, NOSCORELOADING, Observed,
         true);
    SetUnscaling(true);
    SetFirstComponent(-1);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetXVarColumnIDs(GetModelNumber(project, source), -1);
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& terms) const override {
    return access.GetXVar(n, tail.unscaled, tail.backTransformed, &terms, -1);
  }
};

// The same selection of X terms as in XVar, read for the prediction set. The values and the
// columns must both come from the PS accessors, as the prediction set has observations of its own.
class ProjectXVarPSVector : public DataValueXVarSeries {
public:
  ProjectXVarPSVector() {
    Init("XVarPS", VariablesAndScores, Model, kDataValueAllModels, NoComponent, XVariable, NOSCORELOADING, Predicted,
         true);
    SetUnscaling(true);
    SetFirstComponent(-1);
    ComponentSensitive = true;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetXVarPSColumnIDs(GetModelNumber(project, source), -1);
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& terms) const override {
    return access.GetXVarPS(n, tail.unscaled, tail.backTransformed, &terms, -1);
  }
};

// One Y variable by its 1-based position among the model's Y terms.
class DataValueYVarSeries : public DataValueModelSeries {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    Number number = 0;
    DataValueTail tail;
    const int n = ParseModelText(project, text, number, tail);
    if (n == -1) return nullptr;
    // The terms are a separate set owned here, so no model hold is needed while the accessor runs,
    // unlike in the X variable types.
    const std::unique_ptr<ColumnTerms> y = GetYColumnTerm(project, n, number);
    // Both a null and an empty set stop here. With this check each Values override can take its Y
    // terms as present.
    if (!y || y->Size() == 0) return nullptr;
    GetProjectData access(&project, nullptr);
    return Values(access, n, tail, *y);
  }

protected:
  // Called with at least one Y term and with the scale flags already read. An override only has to
  // choose the accessor.
  virtual Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& y) const = 0;
};

// Y values of the workset. The mask without PCA in Init goes with the Y variable as the kind of
// number this series takes.
class ProjectYVarVector : public DataValueYVarSeries {
public:
  ProjectYVarVector() {
    Init("YVar", VariablesAndScores, Model, kDataValuePredictiveModels, NoComponent, YVariable, NOSCORELOADING,
         Observed, true);
    SetUnscaling(true);
    SetFirstComponent(-1);
    ComponentSensitive = true;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetYVarColumnIDs(GetModelNumber(project, source), -1);
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& y) const override {
    return access.GetYVar(n, tail.unscaled, tail.backTransformed, &y, -1);
  }
};

// Y values for the prediction set, selected by the position among the model's Y terms just as in
// YVar. The positions therefore mean the same variable in both, and only the observations differ.
class ProjectYVarPSVector : public DataValueYVarSeries {
public:
  ProjectYVarPSVector() {
    Init("YVarPS", VariablesAndScores, Model, kDataValuePredictiveModels, NoComponent, YVariable, NOSCORELOADING,
         Predicted, true);
    SetUnscaling(true);
    SetFirstComponent(-1);
    ComponentSensitive = true;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetYVarPSColumnIDs(GetModelNumber(project, source), -1);
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail, const ColumnTerms& y) const override {
    return access.GetYVarPS(n, tail.unscaled, tail.backTransformed, &y, -1, false);
  }
};

// Observations by number (the project's unique observation numbers): the
// number, or for -1 the list after the flags; the accessor checks them.
class DataValueObsSeries : public DataValueModelSeries {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    Number number = 0;
    DataValueTail tail;
    const int n = ParseModelText(project, text, number, tail);
    if (n == -1) return nullptr;
    std::list<unsigned long> observations;
    if (number == AllNumbers) {
      // Refused here rather than passed on: an empty list would reach the accessor as a request
      // without any observation in it.
      if (!tail.hasList) return nullptr;
      std::vector<Number> listed;
      ParseIntList(tail.list, listed);
      // The order and any repeats of the list are kept. These are observation numbers, not
      // positions, so they are not compared with the size of anything at this point.
      observations.assign(listed.begin(), listed.end());
    } else {
      observations.push_back(number);
    }
    GetProjectData access(&project, nullptr);
    return Values(access, n, tail, observations);
  }

protected:
  // The observations are unique numbers as written in the text and may name some that the model
  // does not have. The base class vouches only for the model number having been resolved.
  virtual Data Values(GetProjectData& access, int n, const DataValueTail& tail,
                      const std::list<unsigned long>& observations) const = 0;
};

// The mirror image of XVar: each row is an observation and the columns are the model's X side. The
// same TriState goes to the values and to the columns, and the two must stay equal or the row
// could differ in layout from its columns.
class ProjectXObsVector : public DataValueObsSeries {
public:
  ProjectXObsVector() {
    Init("XObs", ObservationsAndLoadings, Model, kDataValueAllModels, NoComponent, ItemNumber, NOSCORELOADING, Observed,
         true);
    SetUnscaling(true);
    SetFirstComponent(-1);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetXObsColumnIDs(GetModelNumber(project, source), TriState::FollowOptions);
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail,
              const std::list<unsigned long>& observations) const override {
    return access.GetXObs(n, tail.unscaled, tail.backTransformed, &observations, TriState::FollowOptions);
  }
};

// As XObs, but over the Y side, so models without Y are left out by the mask.
class ProjectYObsVector : public DataValueObsSeries {
public:
  ProjectYObsVector() {
    Init("YObs", ObservationsAndLoadings, Model, kDataValuePredictiveModels, Predictive, ItemNumber, NOSCORELOADING,
         Observed, true);
    SetUnscaling(true);
    ComponentSensitive = true;
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetYObsColumnIDs(GetModelNumber(project, source));
  }

protected:
  Data Values(GetProjectData& access, int n, const DataValueTail& tail,
              const std::list<unsigned long>& observations) const override {
    return access.GetYObs(n, tail.unscaled, tail.backTransformed, &observations);
  }
};

// The Y of a batch model as it stands in the data, before its treatment.
// No scale flags; nothing after the four fields is no error here.
class DataValueUntreatedSeries : public ProjectVector {
public:
  bool IsValidProject(const NCProject& project) const override {
    // Overrides the project check for both untreated types, so they are offered only where batches
    // are still made up of single observations.
    return DataValueIsObservationLevelBatchProject(project);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    Number number = 0;
    const int n = ParseSource(project, text, number);
    if (n == -1) return nullptr;
    const std::unique_ptr<ColumnTerms> y = GetYColumnTerm(project, n, number);
    if (!y || y->Size() == 0) return nullptr;
    GetProjectData access(&project, nullptr);
    return Values(access, n, *y);
  }

  // The raw form is overridden here, so the text is parsed a second time for the columns.
  // ParseSource serves both methods, which keeps values and columns on the same model for the same
  // text.
  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    Number number = 0;
    // Unlike in CreateVectorRaw there is no test for -1: a source that names no model goes on to
    // the column accessor as it is.
    const int n = ParseSource(project, text, number);
    GetProjectData access(&project, nullptr);
    return Columns(access, n);
  }

protected:
  int ParseSource(const NCProject& project, const CString& text, Number& number) const {
    CString source;
    int component = 0;
    int round = 0;
    // The position returned by Parse is not kept, which is why text after the four fields has no
    // effect on these series. Component and round are read only to get past them.
    Parse(text, source, component, number, round);
    return GetModelNumber(project, source);
  }
  virtual Data Values(GetProjectData& access, int n, const ColumnTerms& y) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;
};

// The untreated Y over the observations the model was fitted on. It borrows the columns of the
// ordinary Y variable series, so the two can be shown against each other.
class ProjectYVarUntreatedVector : public DataValueUntreatedSeries {
public:
  ProjectYVarUntreatedVector() {
    Init("YVarDS", VariablesAndScores, Model, kDataValuePredictiveModels, NoComponent, YVariable, NOSCORELOADING,
         Observed, false);
    SetFirstComponent(-1);
    ComponentSensitive = true;
  }

protected:
  Data Values(GetProjectData& access, int n, const ColumnTerms& y) const override {
    return access.GetYVarUntreated(n, &y, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetYVarColumnIDs(n, -1); }
};

class ProjectYVarUntreatedPSVector : public DataValueUntreatedSeries {
public:
  ProjectYVarUntreatedPSVector() {
    Init("YVarDSPS", VariablesAndScores, Model, kDataValuePredictiveModels, NoComponent, YVariable, NOSCORELOADING,
         Predicted, false);
    SetFirstComponent(-1);
    ComponentSensitive = true;
  }

protected:
  Data Values(GetProjectData& access, int n, const ColumnTerms& y) const override {
    return access.GetYVarUntreatedPS(n, &y, -1);
  }
  ColumnIDs Columns(GetProjectData& access, int n) const override { return access.GetTPSColumnIDs(n, -1); }
};

// ------------------------------------------------------------------ raw dataset and prediction-set values

// A dataset's variables or observations by identifier.
class DataValueDataSetSeries : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    CString source;
    int component = 0;
    int round = 0;
    Number number = 0;
    const int next = Parse(text, source, component, number, round);
    const int d = GetDataSetNumber(project, source);
    // An unknown source ends here without an error. Only a number that was resolved goes on to the
    // loader, which throws when it fails.
    if (d == -1) return nullptr;
    const DataValueDataSetHold dataSet = DataValueLoadDataSet(project, d);
    // With no text after the fields, next is -1 and must not reach Mid as a position. The empty
    // list then makes the "all" case return false in DataValuePositionsOfIDs.
    const CString list = next == -1 ? CString() : text.Mid(next);
    std::vector<Number> listed;
    if (number == AllNumbers && !list.IsEmpty()) ParseIntList(list, listed);
    std::list<int> positions;
    // Identifiers in the text become positions in the dataset. They are looked up on every call,
    // so a stored series text still finds the same variable after others have been added or
    // removed in front of it.
    if (!DataValuePositionsOfIDs(Items(*dataSet), number, next, list, listed, positions)) return nullptr;
    GetProjectData access(&project, nullptr);
    return Values(access, d, positions);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetDataSetNumber(project, source));
  }

protected:
  // The order of these identifiers is the contract between the three methods: Values receives
  // positions counted in exactly this vector. An override that returned another order would show
  // the wrong rows without any error.
  virtual DataValueIDs Items(const NCDataSet& dataSet) const = 0;
  virtual Data Values(GetProjectData& access, int d, const std::list<int>& positions) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int d) const = 0;
};

// One row per chosen variable of a dataset. The identifiers it looks up, the values and the
// columns all come from the dataset rather than from a model, so the mask of model types is 0.
class ProjectVarDSVector : public DataValueDataSetSeries {
public:
  ProjectVarDSVector() {
    Init("VarDS", VariablesAndScores, DataSet, 0, NoComponent, ItemNumber, NOSCORELOADING, Observed, true);
    SetLongName("Variable");
  }

protected:
  DataValueIDs Items(const NCDataSet& dataSet) const override { return dataSet.GetVariableIDs(-1); }
  Data Values(GetProjectData& access, int d, const std::list<int>& positions) const override {
    return access.GetVarDS(d, &positions, 0, 0);
  }
  ColumnIDs Columns(GetProjectData& access, int d) const override { return access.GetVarDSColumnIDs(d, 0, 0); }
};

// One row per chosen observation of a dataset, the counterpart of VarDS.
class ProjectObsDSVector : public DataValueDataSetSeries {
public:
  ProjectObsDSVector() {
    Init("ObsDS", ObservationsAndLoadings, DataSet, 0, NoComponent, ItemNumber, NOSCORELOADING, Observed, true);
    SetLongName("Observation");
  }

protected:
  DataValueIDs Items(const NCDataSet& dataSet) const override {
    // A dataset without observation identifiers gives an empty vector, so every lookup fails and
    // the result is no series rather than an error.
    return dataSet.GetObservationIDs() != nullptr ? *dataSet.GetObservationIDs() : DataValueIDs();
  }
  Data Values(GetProjectData& access, int d, const std::list<int>& positions) const override {
    return access.GetObsDS(d, &positions);
  }
  ColumnIDs Columns(GetProjectData& access, int d) const override { return access.GetObsDSColumnIDs(d); }
};

// The positions the identifier number (or list) of a prediction-set series
// selects among items; false for no series.
bool DataValuePredSetPositions(const CString& text, const DataValueIDs& items, std::list<int>& positions) {
  // The same steps as in DataValueDataSetSeries, apart from the source: there is one prediction
  // set, so the source is read only to get to the number and the list.
  CString source;
  int component = 0;
  int round = 0;
  ProjectVector::Number number = 0;
  const int next = SeriesNameSyntax::Parse(text, source, component, number, round);
  const CString list = next == -1 ? CString() : text.Mid(next);
  std::vector<ProjectVector::Number> listed;
  if (number == ProjectVector::AllNumbers && !list.IsEmpty()) SeriesNameSyntax::ParseIntList(list, listed);
  return DataValuePositionsOfIDs(items, number, next, list, listed, positions);
}

class ProjectVarPSVector : public ProjectVector {
public:
  ProjectVarPSVector() {
    Init("VarPS", VariablesAndScores, PredictionSet, 0, NoComponent, ItemNumber, NOSCORELOADING, Predicted, true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    std::list<int> positions;
    {
      // The editor lives only inside this block and is closed again before GetProjectData reads
      // the set. What leaves the block is a list of plain integers, which does not depend on the
      // editor.
      const DataValuePredSet predSet(project);
      if (predSet.Get() == nullptr) return nullptr;
      if (!DataValuePredSetPositions(text, predSet.VarIDs(), positions)) return nullptr;
    }
    GetProjectData access(&project, nullptr);
    return access.GetVarPS(&positions, 0, 0);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetVarPSColumnIDs(0, 0);
  }
};

// Unlike VarPS this type builds its table itself: it takes the rows from the set's matrix,
// rebuilds them when wavelets are compressed, and names each row after its observation.
class ProjectObsPSVector : public ProjectVector {
public:
  ProjectObsPSVector() {
    Init("ObsPS", ObservationsAndLoadings, PredictionSet, 0, NoComponent, ItemNumber, NOSCORELOADING, Predicted, true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    // Kept for the whole method, since set and data below are pointers reached through it.
    const DataValuePredSet predSet(project);
    const NCPredSet* set = predSet.Get();
    if (set == nullptr) return nullptr;
    const DataValueIDs observations = predSet.ObsIDs();
    const DataValueIDs variables = predSet.VarIDs();
    std::list<int> positions;
    if (!DataValuePredSetPositions(text, observations, positions)) return nullptr;
    const NCDataMatrix<float>* data = set->GetData();
    // Without a matrix the count is 0, so the first position already returns in the loop and data
    // is never dereferenced as null.
    const int rows = data != nullptr ? data->SizeRows() : 0;
    DataValueFilterHold filter;
    const WCSModel* wcs = DataValueReconstruction(project, filter);
    std::vector<NCDataVector<float>> values;
    DataValueIDs numbers;
    for (int position : positions) {
      // The set's identifiers and its matrix are kept apart: a position
      // the matrix lacks gives no series rather than a read past it.
      if (position > rows) return nullptr;
      NCDataVector<float> row = (*data)[position];
      // Each row is rebuilt on its own from the stored coefficients. If that gives nothing the row
      // stays compressed, and the length check below decides whether it still fits the columns.
      if (wcs != nullptr) {
        const std::unique_ptr<NCDataVector<float>> full(WaveletReconstructor::ReconstructVector(
            wcs, WaveletReconstructor::Unscaled, &row, &variables, nullptr, nullptr));
        if (full) row = *full;
      }
      values.push_back(row);
      // Values and numbers grow together, so entry i of both belongs to the same observation.
      // Skipping a position in one of them alone would put wrong names on the rows.
      numbers.push_back(observations[position]);
    }
    const ColumnIDs columns = DataValuePredSetVariableColumns(project, variables);
    NCDataMatrix<float> matrix(static_cast<int>(values.size()), columns.Size(), -99.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Values and columns were rebuilt by separate calls that can fail separately. If 1000 values
      // met 64 compressed columns, for example, the row would not fit the matrix, so the series is
      // dropped.
      if (values[i].Size() != columns.Size()) return nullptr;
      // The vector counts from 0 and the matrix rows from 1, hence the added 1.
      matrix.SetRow(static_cast<int>(i) + 1, values[i]);
    }
    // The row names are made from a format here, one for each observation number, whereas the
    // single-row series pass a finished label.
    const RowIDs rowIDs(numbers, RowIDs::ObservationRows, &project, "PS.%s", nullptr);
    return std::make_unique<ProjectData>(rowIDs, columns, matrix);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    return DataValuePredSetVariableColumns(project, DataValuePredSet(project).VarIDs());
  }
};

// ------------------------------------------------------------------ identifiers

// The identifier series compute on the parsed fields and show like the
// numbering series: the selection layer skips their component choices.
class DataValueIdentifierSeries : public ProjectVector {
public:
  // Selection code that treats numbering series specially does the same for these. A derived type
  // overrides CreateVector, not the raw form, because no list after the fields matters to it.
  bool IsNumVectorLike() const override { return true; }
};

// One identifier column of the observations, read as numbers over a model's workset. Three types
// carry the id "ObsID" and three "VarID"; within each group the source kind given to Init sets
// them apart.
class ProjectObsIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectObsIdentifierVector() {
    Init("ObsID", VariablesAndScores, Model, kDataValueAllModels, NoComponent, IdentifierColumn, SCORE, Observed, true);
    SetFirstComponent(-1);
    PointContribution = 1;
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    // Stricter than the usual test for -1: 0 is refused as well, before the project is asked for
    // the model.
    if (n <= 0) return nullptr;
    const DataValueModelHold model(project.GetModel(n));
    if (model.Get() == nullptr || model->GetObsIDs() == nullptr) return nullptr;
    GetProjectData access(&project, nullptr);
    // The items come from the model and the columns from the score columns of the same model. The
    // two must run over the same observations, because DataValueIdentifierRow puts value k above
    // column k without comparing them.
    return DataValueIdentifierRow(project, project.GetObservations(), number, *model->GetObsIDs(),
                                  DataValueModelPrefix(n), "ObsID", access.GetTColumnIDs(n, -1));
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetTColumnIDs(GetModelNumber(project, source), -1);
  }
};

// The same identifier column over the observations of one dataset. The identifiers still come from
// the project's observation list; the dataset only decides which observations appear.
class ProjectDSObsIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectDSObsIdentifierVector() {
    Init("ObsID", VariablesAndScores, DataSet, 0, NoComponent, IdentifierColumn, NOSCORELOADING, Observed, true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int d = GetDataSetNumber(project, source);
    if (d == -1) return nullptr;
    // Held to the end of the method. A dataset that is named but cannot be loaded throws here,
    // where a source that names none has already returned null.
    const DataValueDataSetHold dataSet = DataValueLoadDataSet(project, d);
    const DataValueIDs items = dataSet->GetObsIDs() != nullptr ? *dataSet->GetObsIDs() : DataValueIDs();
    GetProjectData access(&project, nullptr);
    return DataValueIdentifierRow(project, project.GetObservations(), number, items, DataValueDataSetPrefix(d), "ObsID",
                                  access.GetVarDSColumnIDs(d, 0, 0));
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetVarDSColumnIDs(GetDataSetNumber(project, source), 0, 0);
  }
};

class ProjectPSObsIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectPSObsIdentifierVector() {
    Init("ObsID", VariablesAndScores, PredictionSet, 0, NoComponent, IdentifierColumn, NOSCORELOADING, Predicted, true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString&, int, Number number, int) const override {
    // Read once and used for both the values and the columns, so the two cannot differ in length.
    // Without a prediction set the row is empty but still labelled.
    const DataValueIDs items = DataValuePredSet(project).ObsIDs();
    return DataValueIdentifierRow(project, project.GetObservations(), number, items, "PS", "ObsID",
                                  ColumnIDs(ColumnIDs::ObsDSSource, items, &project, 0));
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    return DataValuePredSetObservationColumns(project);
  }
};

// Identifiers of variables, laid out over the loading columns of a model so that they can be shown
// against loadings.
class ProjectVarIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectVarIdentifierVector() {
    Init("VarID", ObservationsAndLoadings, Model, kDataValueAllModels, NoComponent, IdentifierColumn, LOADING, Observed,
         true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n <= 0) return nullptr;
    // The columns are built first and the items are derived from their terms. Taking the variables
    // from the model directly could miss the Y terms or give another order than the columns have.
    const ColumnIDs columns = LoadingColumns(project, n);
    const std::unique_ptr<ColumnTerms> terms = columns.GetColumnTerms();
    DataValueIDs items;
    // Columns without terms leave items empty, and the result is then a labelled row with no
    // values.
    if (terms) ProjectUtilities::FromColumnTermsToUintVector(*terms, items);
    return DataValueIdentifierRow(project, project.GetVariables(), number, items, DataValueModelPrefix(n), "VarID",
                                  columns);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    return LoadingColumns(project, GetModelNumber(project, source));
  }

private:
  // X then Y terms for a model with a predictive part, else the X terms; no
  // columns for a source that names no model.
  static ColumnIDs LoadingColumns(const NCProject& project, int n) {
    if (n == -1) return ColumnIDs(&project);
    bool predictive = false;
    {
      // The model is held only for this question. The inner block releases it before the accessor
      // is called, and the answer travels out as a plain flag.
      const DataValueModelHold model(project.GetModel(n));
      if (model.Get() == nullptr) return ColumnIDs(&project);
      // The model is asked whether it has a predictive part instead of comparing its type, so each
      // model type with such a part gets the X and Y terms without being listed here.
      predictive = model->GetPredictiveModel() != nullptr;
    }
    GetProjectData access(&project, nullptr);
    return predictive ? access.GetWStarCColumnIDs(n, TriState::No) : access.GetPColumnIDs(n, TriState::No);
  }
};

class ProjectDSVarIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectDSVarIdentifierVector() {
    Init("VarID", ObservationsAndLoadings, DataSet, 0, NoComponent, IdentifierColumn, NOSCORELOADING, Observed, true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number number, int) const override {
    const int d = GetDataSetNumber(project, source);
    if (d == -1) return nullptr;
    const DataValueDataSetHold dataSet = DataValueLoadDataSet(project, d);
    GetProjectData access(&project, nullptr);
    // The columns are made before the items because they decide which variables are shown: with
    // rebuilt wavelets the dataset's own list would be shorter than the columns.
    const ColumnIDs columns = access.GetObsDSColumnIDs(d);
    const DataValueIDs stored = dataSet->GetVarIDs() != nullptr ? *dataSet->GetVarIDs() : DataValueIDs();
    return DataValueIdentifierRow(project, project.GetVariables(), number, DataValueColumnItems(columns, stored),
                                  DataValueDataSetPrefix(d), "VarID", columns);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetObsDSColumnIDs(GetDataSetNumber(project, source));
  }
};

class ProjectPSVarIdentifierVector : public DataValueIdentifierSeries {
public:
  ProjectPSVarIdentifierVector() {
    Init("VarID", ObservationsAndLoadings, PredictionSet, 0, NoComponent, IdentifierColumn, NOSCORELOADING, Predicted,
         true);
    SetFirstComponent(-1);
  }

  Data CreateVector(const NCProject& project, const CString&, int, Number number, int) const override {
    // The items are taken back from these columns, with an empty vector as the fallback. There is
    // no check for a missing prediction set; it leads to columns without variables.
    const ColumnIDs columns = DataValuePredSetVariableColumns(project, DataValuePredSet(project).VarIDs());
    return DataValueIdentifierRow(project, project.GetVariables(), number,
                                  DataValueColumnItems(columns, DataValueIDs()), "PS", "VarID", columns);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    return DataValuePredSetVariableColumns(project, DataValuePredSet(project).VarIDs());
  }
};

// ------------------------------------------------------------------ time axes

// "Date/Time" and "Date/Time-PS" differ only in their accessor pair.
class ProjectDateTimeVector : public ProjectVector {
public:
  using ValuesCall = Data (GetProjectData::*)(int n);
  using ColumnsCall = ColumnIDs (GetProjectData::*)(int n);

  // The two member pointers belong together: the second has to describe the columns of exactly the
  // row the first returns. Registration passes them as a pair, and a mixed pair would compile
  // without complaint since the signatures do not depend on the set.
  ProjectDateTimeVector(const char* id, ObsOrPredType obsOrPred, ValuesCall values, ColumnsCall columns)
      : values(values), columns(columns) {
    Init(id, VariablesAndScores, Model, kDataValueAllModels, NoComponent, NoNumber, SCORE, obsOrPred, true);
    SetFirstComponent(-1);
  }

  bool IsValidProject(const NCProject& project) const override {
    // Without a default time variable there is no axis to show, so the series is not valid for the
    // project at all, whatever model is named.
    const NCVariables* variables = project.GetVariables();
    return variables != nullptr && variables->GetDefaultTimeVariable() != nullptr;
  }
  bool IsNumVectorLike() const override { return true; }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n <= 0) return nullptr;
    GetProjectData access(&project, nullptr);
    // Calls through the stored member pointer on a fresh accessor. This is the only place where
    // the observed and the PS variant part ways for their values.
    return (access.*values)(n);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return (access.*columns)(GetModelNumber(project, source));
  }

private:
  ValuesCall values;
  ColumnsCall columns;
};

// The time or maturity of aligned batches. It has the aligned kind of vector in Init, and its
// columns are the aligned points rather than the observations of the model.
class ProjectTimeMaturityVector : public ProjectVector {
public:
  ProjectTimeMaturityVector() {
    Init("Time/Maturity", AlignedVectors, Model, kDataValueAllModels, NoComponent, NoNumber, NOSCORELOADING, Observed,
         true);
    SetFirstComponent(-1);
  }

  bool IsNumVectorLike() const override { return true; }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    GetProjectData access(&project, nullptr);
    return access.GetAlignedTimeMaturity(n);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetAlignedColumnIDs(GetModelNumber(project, source), nullptr);
  }
};

// ------------------------------------------------------------------ batch numbers

// 1, 2, 3, ... within each batch over the observations; null when the
// project's batch settings name no batches.
std::unique_ptr<NCDataVector<float>> DataValueBatchNumbers(const NCProject& project, const DataValueIDs& observations) {
  const BatchImportSettings* settings = project.GetBatchImportSettings();
  // No settings and no beginnings both mean that batches are unknown. Null is returned instead of
  // a vector of missing values, so the callers give no series.
  if (settings == nullptr) return nullptr;
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings(
      settings->GetBatchBeginnings(project.GetObservations(), &observations));
  if (!beginnings || beginnings->Size() == 0) return nullptr;
  const int count = observations.Size();
  auto numbers = std::make_unique<NCDataVector<float>>(count);
  // Filled with the missing value first, because not every observation has to belong to a batch.
  // With beginnings 3 and 5 over 6 observations the result is -99, -99, 1, 2, 1, 2.
  for (int k = 1; k <= count; ++k) (*numbers)(k, -99.0f);
  for (int b = 1; b <= beginnings->Size(); ++b) {
    // Beginnings are stored positions: a batch that starts outside the
    // observations, or before the previous one, numbers nothing.
    const int first = (*beginnings)[b];
    // A batch ends just before the next one begins, and the last runs to the end of the
    // observations. Here end is the first position that no longer belongs to the batch.
    const int end = b < beginnings->Size() ? (*beginnings)[b + 1] : count + 1;
    if (first < 1 || first > count) continue;
    // The next beginning is a stored position too and may lie past the end. Capping it at count +
    // 1 keeps the loop inside the vector, and an end before first simply gives no round of the
    // loop.
    const int last = std::min(end, count + 1);
    // The count restarts at 1 for each batch: with beginnings 1 and 4 over 5 observations the
    // numbers are 1, 2, 3, 1, 2.
    for (int k = first; k < last; ++k) (*numbers)(k, static_cast<float>(k - first + 1));
  }
  return numbers;
}

// Shows how far each observation is into its batch. The same vector of observations goes into the
// numbering and into the columns, so number k stands above observation k.
class ProjectBatchNumVector : public ProjectVector {
public:
  ProjectBatchNumVector() {
    Init("BatchNum", VariablesAndScores, Model, 0, NoComponent, NoNumber, NOSCORELOADING, Observed, false);
    SetLongName("Batch Num");
    SetFirstComponent(-1);
    ContributionType = 1;
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    const DataValueIDs observations = Observations(project, n);
    const std::unique_ptr<NCDataVector<float>> numbers = DataValueBatchNumbers(project, observations);
    // The reason for null is a project without known batches. The model itself may be perfectly
    // valid, and its columns can still be asked for.
    if (!numbers) return nullptr;
    return DataValueSingleRow(project, "BatchNum", ColumnIDs(ColumnIDs::ObsDSSource, observations, &project, n),
                              *numbers);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    const int n = GetModelNumber(project, source);
    // Columns made from the project alone stand for "none". They are returned here because this
    // method has no null to give back.
    if (n == -1) return ColumnIDs(&project);
    return ColumnIDs(ColumnIDs::ObsDSSource, Observations(project, n), &project, n);
  }

private:
  // The model is held just long enough to return its identifiers by value. A model that is missing
  // or has none gives an empty vector.
  static DataValueIDs Observations(const NCProject& project, int n) {
    const DataValueModelHold model(project.GetModel(n));
    return model.Get() != nullptr && model->GetObsIDs() != nullptr ? *model->GetObsIDs() : DataValueIDs();
  }
};

class ProjectBatchNumPSVector : public ProjectVector {
public:
  ProjectBatchNumPSVector() {
    Init("BatchNumPS", VariablesAndScores, Model, kDataValueAllModels, NoComponent, NoNumber, NOSCORELOADING, Predicted,
         false);
    SetLongName("Batch Num PS");
    SetFirstComponent(-1);
    ContributionType = 1;
  }

  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    const DataValueIDs observations = Observations(project, n, true);
    const std::unique_ptr<NCDataVector<float>> numbers = DataValueBatchNumbers(project, observations);
    if (!numbers) return nullptr;
    return DataValueSingleRow(project, "BatchNumPS", ColumnIDs(ColumnIDs::ObsDSSource, observations, &project, n),
                              *numbers);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return ColumnIDs(&project);
    return ColumnIDs(ColumnIDs::ObsDSSource, Observations(project, n, false), &project, n);
  }

private:
  static DataValueIDs Observations(const NCProject& project, int n, bool trimToPhase) {
    // The predictions are held while their identifiers are read and let go on return, since the
    // result is a vector by value.
    const DataValuePredictionsHold predictions(project.GetPredictions(n, trimToPhase));
    return predictions.Get() != nullptr && predictions->GetObsIDs() != nullptr ? *predictions->GetObsIDs()
                                                                               : DataValueIDs();
  }
};

// ------------------------------------------------------------------ batch condition variables

// The batch-condition positions: the number, or for -1 the whole list after
// the four fields; false for -1 without one.
class DataValueBatchConditionSeries : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    CString source;
    int component = 0;
    int round = 0;
    Number number = 0;
    const int next = Parse(text, source, component, number, round);
    std::list<int> positions;
    if (number == AllNumbers) {
      // As in the other list types, "all" needs a list. Here any text after the fields is enough,
      // even if it parses to nothing; the accessor then receives the empty list.
      if (next == -1) return nullptr;
      ParseIntegerList(text.Mid(next), positions);
    } else {
      // A number beyond int is no batch-condition position: the accessor
      // refuses it as it refuses every position outside.
      positions.push_back(number <= 0x7FFFFFFFu ? static_cast<int>(number) : 0);
    }
    // The source is passed on as text because the derived types resolve it differently: as a
    // dataset, as a model, or not at all for the prediction set.
    return Values(project, source, positions);
  }

protected:
  // The positions have not been compared with the number of batch conditions. An override has to
  // leave that to its accessor and must not index anything with them itself.
  virtual Data Values(const NCProject& project, const CString& source, const std::list<int>& positions) const = 0;
};

// The value of a batch condition shown over the observations of a dataset, so its columns are the
// same as those of VarDS for that dataset.
class ProjectBatchCondVarVector : public DataValueBatchConditionSeries {
public:
  ProjectBatchCondVarVector() {
    Init("BatchCondVar", VariablesAndScores, DataSet, 0, NoComponent, BatchConditionVariable, NOSCORELOADING, Observed,
         true);
    SetLongName("Batch Condition Variable");
    SetFirstComponent(-1);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetVarDSColumnIDs(GetDataSetNumber(project, source), 0, 0);
  }

protected:
  Data Values(const NCProject& project, const CString& source, const std::list<int>& positions) const override {
    const int d = GetDataSetNumber(project, source);
    if (d == -1) return nullptr;
    GetProjectData access(&project, nullptr);
    return access.GetDatasetBatchConditionVar(d, &positions);
  }
};

// Same id and same selection as the dataset form, but over the observations of a model. It
// therefore uses the score columns and can be shown against scores.
class ProjectModelBatchCondVarVector : public DataValueBatchConditionSeries {
public:
  ProjectModelBatchCondVarVector() {
    Init("BatchCondVar", VariablesAndScores, Model, kDataValueAllModels, NoComponent, BatchConditionVariable,
         NOSCORELOADING, Observed, true);
    SetLongName("Batch Condition Variable");
    SetFirstComponent(-1);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetTColumnIDs(GetModelNumber(project, source), -1);
  }

protected:
  Data Values(const NCProject& project, const CString& source, const std::list<int>& positions) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1) return nullptr;
    GetProjectData access(&project, nullptr);
    return access.GetModelBatchConditionVar(n, &positions);
  }
};

// The prediction-set form. It has no number to resolve, so the source goes unused and nothing but
// the position list reaches the accessor.
class ProjectPredSetBatchCondVarVector : public DataValueBatchConditionSeries {
public:
  ProjectPredSetBatchCondVarVector() {
    Init("BatchCondVar", VariablesAndScores, PredictionSet, 0, NoComponent, BatchConditionVariable, NOSCORELOADING,
         Observed, true);
    SetLongName("Batch Condition Variable");
    SetFirstComponent(-1);
  }

  bool IsValidProject(const NCProject& project) const override {
    return DataValueIsObservationLevelBatchProject(project);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString&, int, Number) const override {
    return DataValuePredSetObservationColumns(project);
  }

protected:
  Data Values(const NCProject& project, const CString&, const std::list<int>& positions) const override {
    GetProjectData access(&project, nullptr);
    return access.GetPredSetBatchConditionVar(&positions);
  }
};

// ------------------------------------------------------------------ cross-validation groups

class ProjectCVGroupsVector : public ProjectVector {
public:
  ProjectCVGroupsVector() {
    Init("CVGroups", VariablesAndScores, Model, kDataValueAllModels, NoComponent, NoNumber, NOSCORELOADING, Observed,
         true);
    SetLongName("Cross validation groups");
  }

  // The model number goes on as resolved: a source that names no model is
  // the project's "Model -1 does not exist.".
  Data CreateVector(const NCProject& project, const CString& source, int, Number, int) const override {
    GetProjectData access(&project, nullptr);
    return access.GetCVGroups(GetModelNumber(project, source));
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    // The unresolved number goes to the column accessor in the same way as to the values.
    GetProjectData access(&project, nullptr);
    return access.GetCVGroupsColumnIDs(GetModelNumber(project, source));
  }
};

}  // namespace

// The objects are static locals: each is built once, on the first call, in the order written, and
// lives until the program ends. Nothing uses the variables afterwards, so constructing them is all
// this function does, and a new type in this family needs its own line here.
void RegisterDataValueSeriesTypes() {
  static const ProjectXVarVector xVar;
  static const ProjectXVarPSVector xVarPS;
  static const ProjectYVarVector yVar;
  static const ProjectYVarPSVector yVarPS;
  static const ProjectXObsVector xObs;
  static const ProjectYObsVector yObs;
  static const ProjectYVarUntreatedVector yVarUntreated;
  static const ProjectYVarUntreatedPSVector yVarUntreatedPS;
  static const ProjectVarDSVector varDS;
  static const ProjectObsDSVector obsDS;
  static const ProjectVarPSVector varPS;
  static const ProjectObsPSVector obsPS;
  static const ProjectObsIdentifierVector obsID;
  static const ProjectDSObsIdentifierVector dsObsID;
  static const ProjectPSObsIdentifierVector psObsID;
  static const ProjectVarIdentifierVector varID;
  static const ProjectDSVarIdentifierVector dsVarID;
  static const ProjectPSVarIdentifierVector psVarID;
  // One class serves both time axes, so the id, the set and the accessor pair are given here. The
  // two lines must keep the PS accessors with the predicted set.
  static const ProjectDateTimeVector dateTime("Date/Time", ProjectVector::Observed,
                                              &GetProjectData::GetDateTimeVariable,
                                              &GetProjectData::GetDateTimeVariableColumnIDs);
  static const ProjectDateTimeVector dateTimePS("Date/Time-PS", ProjectVector::Predicted,
                                                &GetProjectData::GetDateTimePSVariable,
                                                &GetProjectData::GetDateTimePSVariableColumnIDs);
  static const ProjectTimeMaturityVector timeMaturity;
  static const ProjectBatchNumVector batchNum;
  static const ProjectBatchNumPSVector batchNumPS;
  static const ProjectBatchCondVarVector batchCondVar;
  static const ProjectModelBatchCondVarVector modelBatchCondVar;
  static const ProjectPredSetBatchCondVarVector predSetBatchCondVar;
  static const ProjectCVGroupsVector cvGroups;
}
