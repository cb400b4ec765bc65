#pragma once
// Observation groups from a group-by column: every observation gets a group
// number (0: in no group, groups from 1) from the group name of its cell.
#include <functional>
#include <vector>

#include "platform/classlib/CString.h"

// groupNames holds one group name per observation, already derived from the
// cell (empty: no group). With preset names, name k is group k and other
// names get 0; without, numbers follow the order of first appearance and
// names is filled with them (name k for group k).
void NumberObservationGroups(const std::vector<CString>& groupNames, std::vector<CString>& names,
                             std::vector<int>& groups);

// The name itself when it is not taken, else the first free "name_1",
// "name_2", ... (compared as taken says).
CString MakeUniqueColumnName(const CString& name, const std::function<bool(const CString&)>& taken);

class NCDataSet;
class OzmiraProject;
struct GroupBySettings;

// The column a group-by names, tried as an observation ID column first,
// then as a variable (both ignoring case).
bool ObservationIDLabelExists(OzmiraProject& project, const CString& name);
bool VariableNameExists(OzmiraProject& project, const CString& name);

// The group of every observation of the project's data source `set` (1 the
// primary dataset, 2 and up the prediction sets), in dataset order, from the
// cell texts of the group-by's column turned into group names by its rules
// (`GroupBySettings::GetGroupName`: patterns, default group, substring).
// names is input and output as for NumberObservationGroups; a prediction set
// with no preset names takes the active model's class names, so that a group
// the model does not know is no group. False, with nothing set, when the
// column is empty, names neither kind of column, or names a variable that is
// not qualitative (a quantitative column gives no classes).
bool ComputeGroupsForColumn(OzmiraProject& project, int set, const GroupBySettings& groupBy,
                            std::vector<CString>& names, std::vector<int>& groups);
bool GroupsFromObservationIDColumn(OzmiraProject& project, int set, const GroupBySettings& groupBy,
                                   std::vector<CString>& names, std::vector<int>& groups);
// The same over the observations of a dataset of the project, numbered as
// those of the primary dataset are.
bool GroupsFromObservationIDColumn(OzmiraProject& project, const NCDataSet& dataSet, const GroupBySettings& groupBy,
                                   std::vector<CString>& names, std::vector<int>& groups);
bool GroupsFromVariable(OzmiraProject& project, int set, const GroupBySettings& groupBy,
                        std::vector<CString>& names, std::vector<int>& groups);

