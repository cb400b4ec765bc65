#pragma once
// Series tables by item text. An item is a series id, one blank and the
// parameter text the series type reads ("t M2,1,0,0"); the first parameter
// says where the series comes from (a model name, a dataset "DS1", "OSC" for
// the spectral filter, anything else the prediction set) and so which
// prototype of the id the registry gives. The item "Num ..." stands for a
// numbering row over the columns the other items of a list share.
#include <memory>
#include <string>
#include <vector>

#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVector.h"

class NCProject;
class ProjectData;

namespace ProjectDataUtilities {

class CreateProjectData {
public:
  // The project is borrowed and must outlive the factory.
  explicit CreateProjectData(const NCProject* project) : project(project) {}

  // The series' columns; empty identifiers without a project for an item
  // without a blank. Throws NCError when no series type fits the item.
  ColumnIDs GetColumnIDs(const char* item, ProjectVector::VectorTypeEnum vectorType) const;
  ColumnIDs GetColumnIDs(const std::string& item, ProjectVector::VectorTypeEnum vectorType) const;
  // The series' table; null when no series type fits the item or the series
  // has no data. Errors of the series type pass through.
  std::unique_ptr<ProjectData> GetProjectData(const char* item, ProjectVector::VectorTypeEnum vectorType) const;
  std::unique_ptr<ProjectData> GetProjectData(const std::string& item,
                                              ProjectVector::VectorTypeEnum vectorType) const;

  // The columns all items other than numbering items share; null when
  // there are none or an item's columns cannot be had.
  std::unique_ptr<ColumnIDs> GetColumnIDs(const std::vector<std::string>& items,
                                          ProjectVector::VectorTypeEnum vectorType) const;
  // The items' tables joined on their common columns, a numbering item
  // giving the numbering row; an item without a table, or sharing no column
  // with those before it, is left out. Null when no item gives a table.
  std::unique_ptr<ProjectData> GetProjectData(const std::vector<std::string>& items,
                                              ProjectVector::VectorTypeEnum vectorType) const;
  // One row over the items' common columns: "Lag" holding the lags when the
  // columns are lags, else "Num" holding 1, 2, 3 ...; null without columns.
  std::unique_ptr<ProjectData> CreateNumProjectData(const std::vector<std::string>& items,
                                                    ProjectVector::VectorTypeEnum vectorType) const;

private:
  const NCProject* project;
};

}  // namespace ProjectDataUtilities
