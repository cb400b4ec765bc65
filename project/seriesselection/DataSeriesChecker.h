#pragma once
// What the series of a selection step through when the user asks for the
// next or previous item: components of one kind, X variables, Y variables,
// dataset variables or dataset observations, or a mix of them.
class NCProject;
class ProjectVectorData;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

class DataSeriesChecker {
public:
  // Which series are classified; a bit mask. The Y-axis series never is.
  enum CheckType : int { XAxisSeries = 1, ListedSeries = 2, XAxisAndListedSeries = 3 };
  // What the classified series step through.
  enum Kind : int {
    // Nothing yet; a series whose component counts components may have
    // set the component type.
    NotClassified = 0,
    Mixed = 1,
    Components = 2,
    XVariables = 3,
    DataSetVariables = 4,
    DataSetObservations = 5,
    YVariables = 6
  };

  struct VectorTypeStruct {
    int kind = NotClassified;
    // A ProjectVector::ComponentType value, or 0.
    int componentType = 0;
    // Some series shows batches, or runs along the observations of a batch
    // project. Only ever set; the caller starts it.
    bool batch = false;
  };

  DataSeriesChecker() = default;
  explicit DataSeriesChecker(CheckType type) : checkType(type) {}
  DataSeriesChecker(const DataSeriesChecker&) = default;
  DataSeriesChecker& operator=(const DataSeriesChecker&) = default;

  // Starts kind and component type afresh and folds in the X-axis series
  // (whatever the selection's mode) and the listed series, as the check
  // type asks.
  void GetDataSeriesType(const SelectDataSeriesData* selection, VectorTypeStruct& result) const;
  // Folds one series into result; project may be null.
  void GetProjectDataType(const NCProject* project, const ProjectVectorData& data, VectorTypeStruct& result) const;

  CheckType GetCheckType() const { return checkType; }

private:
  CheckType checkType = ListedSeries;
};

}  // namespace DataSeriesUtilities
