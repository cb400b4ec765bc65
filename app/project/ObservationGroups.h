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
