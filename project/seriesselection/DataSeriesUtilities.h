#pragma once
// Questions about a selection of series that leave it unchanged: which
// variable, term, observation, component or batch its series share, what
// kinds of items they select and whether they agree, which columns of a
// table are shown, and which component or Y variable to offer for a model.
// SelectedNumbers also remembers what a selection shows as the project's
// default selection, so that the next plot opens on the same items.
//
// The series of a selection are visited in one order: the X-axis series
// when the mode uses it, the Y-axis series when the mode uses it, then the
// listed series from first to last.
#include <cstdint>
#include <memory>

#include "platform/classlib/CString.h"
#include "project/seriestypes/ProjectVector.h"
#include "workset/spec/ColumnTerm.h"

class BoolVector;
class ColumnIDs;
class ColumnTerms;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

// What all series of a selection show, computed once when constructed.
class SelectedNumbers {
public:
  // Numbers of items: nothing seen yet, or the series disagree.
  static constexpr std::int64_t NoneSeen = -1;
  static constexpr std::int64_t Disagree = 0;
  // Batch indexes: nothing seen yet, or the series disagree.
  static constexpr int NoBatchSeen = -2;
  static constexpr int BatchesDisagree = -3;

  explicit SelectedNumbers(const SelectDataSeriesData* selection);
  // A copy holds its own lagged mother terms.
  SelectedNumbers(const SelectedNumbers& other);
  SelectedNumbers& operator=(const SelectedNumbers& other);
  SelectedNumbers(SelectedNumbers&& other) noexcept;
  SelectedNumbers& operator=(SelectedNumbers&& other) noexcept;
  ~SelectedNumbers();

  // Empty when no series shows a term or the series disagree.
  const ColumnTerm& GetSelectedXTerm() const { return xTerm; }
  const ColumnTerm& GetSelectedYTerm() const { return yTerm; }
  // The X term is the unlagged mother of the lagged terms a lag series shows.
  bool IsLaggedXTerm() const { return lagged; }

  // Observation and variable numbers of dataset items, and the Y and X
  // variable numbers of series without a model: NoneSeen, Disagree or the
  // number.
  std::int64_t GetSelectedObservation() const { return observation; }
  std::int64_t GetSelectedVariable() const { return variable; }
  std::int64_t GetSelectedYVariable() const { return yVariable; }
  std::int64_t GetSelectedXVariable() const { return xVariable; }
  // NoBatchSeen, BatchesDisagree or the batch index of model batch series.
  int GetSelectedBatchIndex() const { return batchIndex; }
  const CString& GetSelectedBatchName() const { return batchName; }
  // Whether the observation or variable number is one of the prediction set.
  bool IsPredictionSetItem() const { return predictionSet; }

  // Stores what was found in the project's default selection; nothing
  // without a project.
  void UpdateDefaultSelectedItems() const;

private:
  void CalculateSelectedItems();

  const SelectDataSeriesData* selection;
  ColumnTerm yTerm;
  ColumnTerm xTerm;
  std::int64_t observation = NoneSeen;
  std::int64_t variable = NoneSeen;
  int batchIndex = NoBatchSeen;
  std::int64_t yVariable = NoneSeen;
  std::int64_t xVariable = NoneSeen;
  bool predictionSet = false;
  CString batchName;
  std::unique_ptr<ColumnTerms> laggedMothers;
  // The model the lagged mother terms belong to.
  int laggedMothersModel = 0;
  bool lagged = false;
};

// The five queries below answer whether some series selects an item of
// that kind. sameNumber and sameSource tell whether all those series show
// the same item and come from the same source with the same series type.
// With withAxes the axes in use are asked first: an axis that selects no
// such item answers false at once and leaves the outputs as they were.

// Dataset variables; false at once unless the selection runs along
// variables (vector type 1).
bool HasVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes);
// Dataset observations; false at once unless the selection runs along
// observations (vector type 2).
bool HasObservationsSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource,
                             bool withAxes);
// X terms of models with more than one X term.
bool HasXVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes);
// Y terms of models with more than one Y term, or contributions to a Y
// variable.
bool HasYVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes);
// Components. type receives the kind the first component series fixed
// (predictive before X-side before Y-side orthogonal); allCumulative
// whether every such series takes its component as a number of components.
bool HasComponentsSelected(const SelectDataSeriesData* selection, ProjectVector::ComponentType& type,
                           bool& sameComponent, bool& sameSource, bool& allCumulative, bool withAxes);

// The columns whose flag is true (false), in order; null when there is no
// such column. A column beyond the flags counts as not selected.
std::unique_ptr<ColumnIDs> GetSelectedColumnIDs(const ColumnIDs& ids, const BoolVector& selected);
std::unique_ptr<ColumnIDs> GetUnselectedColumnIDs(const ColumnIDs* ids, const BoolVector& selected);

// A component of that kind a series of the model shows, -1 when none does.
int GetAnyComponent(const SelectDataSeriesData* selection, int model, ProjectVector::ComponentType type);
// A Y variable a series of the model shows, else the model's default one.
int GetAnyYVar(const SelectDataSeriesData* selection, int model);
// The highest component of that kind the selection shows or may show; 0
// when none.
int GetMaxComponent(const SelectDataSeriesData* selection, ProjectVector::ComponentType type);

}  // namespace DataSeriesUtilities
