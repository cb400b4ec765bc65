#pragma once
// Moves a whole selection to another model or prediction set, repairs it
// after its model was refitted, and dispatches the stepping keys of a plot
// or list. The checks and updates applied to each series derive from the
// two functor bases declared here.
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

private:
  SelectDataSeriesData* selection;
};

}  // namespace DataSeriesUtilities
