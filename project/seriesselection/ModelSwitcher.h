#pragma once
// Moves a whole selection to another model or prediction set, repairs it
// after its model was refitted, and dispatches the stepping keys of a plot
// or list. The checks and updates applied to each series derive from the
// two functor bases declared here.
//
// A functor visits the participating series in the selection's order: the
// X axis when the mode uses it, the Y axis when the mode uses it, every
// listed series, and with a cross-correlation also the cross vector.
#include <vector>

#include "utilities/OvPointer.h"

class ModelInfo;
class ProjectVectorData;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

class ModelSwitcher {
public:
  // True when the series can be shown with the target model.
  class CheckProjectData {
  public:
    virtual ~CheckProjectData() = default;
    virtual bool operator()(const ProjectVectorData& data) const = 0;
  };
  // True when the series was changed and is to be stored back.
  class UpdateProjectData {
  public:
    virtual ~UpdateProjectData() = default;
    virtual bool operator()(ProjectVectorData& data) const = 0;
  };

  // The selection is borrowed.
  explicit ModelSwitcher(SelectDataSeriesData* selection) : selection(selection) {}
  ModelSwitcher& operator=(const ModelSwitcher&) = default;

  // Whether every series of the selection can be shown with the model;
  // false for a model that is not fitted.
  bool CanSwitchModel(int model) const;
  // The selection moved to the model: with inPlace the borrowed selection
  // itself, else a new copy owned by the caller. Null for a model that is
  // not fitted, or when none of the selected batches exists there. The
  // work is done on a copy; on failure (null or an exception) the borrowed
  // selection is left exactly as it was.
  SelectDataSeriesData* SwitchModel(int model, bool inPlace);

  // False at the first series the check refuses.
  static bool CheckAll(const SelectDataSeriesData& selection, const CheckProjectData& check);
  // Each series is updated on a copy, stored back only when the update
  // asks for it; true when anything was stored back.
  static bool UpdateAll(SelectDataSeriesData& selection, const UpdateProjectData& update);

private:
  SelectDataSeriesData* selection;
};

// What refitting a model did to a selection.
enum DataSeriesChange : int { DataSeriesUnchanged = 0, DataSeriesUpdated = 1, DataSeriesRemoved = 2 };

// Gives the series of the refitted model its new record and removes the
// series that show a component the model no longer has. DataSeriesRemoved when
// a series was removed, an axis shows such a component (nothing further is
// changed then) or no series is left.
DataSeriesChange ModelComponentsUpdated(const ModelInfo& refitted, SelectDataSeriesData* selection);

// The stepping keys of a plot or list, a bit set.
// The first two step a batch or an item, whichever applies first.
enum SwitchingType : int {
  SwitchPrevious = 1,
  SwitchNext = 2,
  SwitchNextItem = 4,
  SwitchPrevItem = 8,
  SwitchPrevModel = 0x10,
  SwitchNextModel = 0x20
};

// Steps the selection as the bits ask; true when it changed. Throws NCError
// "Could not change to the next model" ("... previous model") when the
// neighbouring model cannot take the selection.
bool DataSeriesSwitcher(SelectDataSeriesData* selection, int what, bool batchFirst);

using SelectionHold = OvPointer<SelectDataSeriesData, StandardDeleter<SelectDataSeriesData>>;

// 1 when the selections show series of different models, else 0.
int IsMultipleModels(const std::vector<SelectionHold>& selections);
// Whether an axis in use or a series is a model series of that model.
bool ContainsModel(const SelectDataSeriesData* selection, int model);
// Whether the selection can be shown with another prediction set.
bool CanChangePredSet(const SelectDataSeriesData* selection);

}  // namespace DataSeriesUtilities
