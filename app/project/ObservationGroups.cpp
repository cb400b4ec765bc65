#include "app/project/ObservationGroups.h"

#include <map>

void NumberObservationGroups(const std::vector<CString>& groupNames, std::vector<CString>& names,
                             std::vector<int>& groups) {
  std::map<CString, int> numbers;
  const bool preset = !names.empty();
  for (size_t k = 0; k < names.size(); ++k) numbers.emplace(names[k], static_cast<int>(k) + 1);
  groups.assign(groupNames.size(), 0);
  std::vector<CString> found;
  for (size_t d = 0; d < groupNames.size(); ++d) {
    const CString& name = groupNames[d];
    if (name.IsEmpty()) continue;
    const auto it = numbers.find(name);
    if (it != numbers.end()) {
      groups[d] = it->second;
    } else if (!preset) {
      found.push_back(name);
      groups[d] = static_cast<int>(found.size());
      numbers.emplace(name, groups[d]);
    }
  }
  if (!preset) names = found;
}

CString MakeUniqueColumnName(const CString& name, const std::function<bool(const CString&)>& taken) {
  if (!taken(name)) return name;
  for (int k = 1;; ++k) {
    CString candidate;
    candidate.Format("%s_%d", name.GetString(), k);
    if (!taken(candidate)) return candidate;
  }
}
