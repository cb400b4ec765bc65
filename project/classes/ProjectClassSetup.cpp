/*
 * Numbers the classes of a project from its phase names and applies them to observations and
 * variables. SetupClasses maps names to numbers starting at 1, gives observations their class and
 * batch, and for a primary dataset also sets the variables' classes and shares the phases out
 * among the Y variables. The finished names go back to classNames, where class n sits at index n -
 * 1; the two lookup methods rely on that layout.
 */
#include "project/classes/ProjectClassSetup.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/identifiers/GetUniqueID.h"

namespace {

// Given to observations that come before the first batch beginning.
constexpr unsigned long kNoBatchIdentifier = 0xC271D501ul;

}  // namespace

void ProjectClassSetup::SetupClasses(NCProjectBase& project, std::vector<CString>& classNames,
                                     std::map<unsigned long, CString>& batchNames, const PhaseList* phases,
                                     const NCIntegralVector<unsigned long, 0>& observationIDs,
                                     const NCIntegralVector<unsigned long, 0>* variableIDs) {
  // The presence of variable IDs is what marks a primary dataset: numbering then starts afresh,
  // otherwise existing classes keep their numbers.
  const bool primary = variableIDs != nullptr;
  std::map<std::string, int> classNumbers;
  int highest = 0;
  if (primary) {
    classNames.clear();
  } else {
    for (std::size_t i = 0; i < classNames.size(); ++i) {
      classNumbers.emplace(classNames[i].GetString(), static_cast<int>(i) + 1);
      highest = std::max(highest, static_cast<int>(i) + 1);
    }
  }
  // Only names not yet known get a number. With classes A and B present and phases B and C, B
  // stays 2 and C becomes 3.
  std::unique_ptr<NCStringVector> phaseNames(BatchUtilities::GetPhaseNames(phases, true));
  if (phaseNames)
    for (int k = 1; k <= phaseNames->Size(); ++k)
      if (classNumbers.emplace((*phaseNames)[k].GetString(), highest + 1).second) ++highest;

  NCObservations* observations = project.GetObservations();
  const int phaseColumn = observations->GetPhaseID();
  if (phaseColumn > 0) {
    for (int i = 1; i <= observationIDs.Size(); ++i) {
      ObservationInfo* observation = dynamic_cast<ObservationInfo*>((*observations)[observationIDs[i]]);
      if (observation == nullptr) continue;
      auto found = classNumbers.find(observation->GetUserID(phaseColumn));
      if (found != classNumbers.end()) observation->SetDefaultClass(found->second);
    }
    const int batchColumn = observations->GetBatchID();
    const BatchImportSettings* settings = project.GetBatchImportSettings();
    if (batchColumn > 0 && settings != nullptr) {
      std::unique_ptr<NCIntegralVector<int, -99>> beginnings(settings->GetBatchBeginnings(observations, &observationIDs));
      int next = 1;
      unsigned long batch = kNoBatchIdentifier;
      for (int i = 1; i <= observationIDs.Size(); ++i) {
        ObservationInfo* observation = dynamic_cast<ObservationInfo*>((*observations)[observationIDs[i]]);
        // Beginnings are positions in observationIDs and must ascend, as next advances only on a
        // match. Beginnings 1 and 4 put observations 1 to 3 in one batch and those from 4 on in
        // the next.
        if (beginnings && next <= beginnings->Size() && (*beginnings)[next] == i) {
          ++next;
          // Drawn even when the observation is null, so that the following ones do not join the
          // previous batch.
          batch = ::GetUniqueID();
          if (observation != nullptr) batchNames[batch] = observation->GetUserID(batchColumn);
        }
        if (observation != nullptr) observation->SetBatch(batch);
      }
    }
  }

  if (primary) {
    NCVariables* variables = project.GetVariables();
    const bool batchProject = project.IsBatchProject();
    std::deque<VariableInfo*> yVariables;
    std::deque<VariableInfo*> yVariablesForAll;
    for (int i = 1; i <= variableIDs->Size(); ++i) {
      VariableInfo* variable = dynamic_cast<VariableInfo*>((*variables)[(*variableIDs)[i]]);
      if (variable == nullptr) continue;
      std::set<int> classes;
      const NCStringVector defaults = BatchUtilities::GetDefaultVarClasses(phases, variable);
      for (int k = 1; k <= defaults.Size(); ++k) {
        auto found = classNumbers.find(defaults[k].GetString());
        if (found != classNumbers.end()) classes.insert(found->second);
      }
      // An empty set stands for all classes, so a full set is stored as empty.
      if (classes.size() == classNumbers.size()) classes.clear();
      variable->SetClasses(classes);
      if (batchProject && variable->GetVariableBlock() == VariableInfo::YIncluded) {
        // Restricted variables are served first, the latest restricted one
        // before the others.
        if (!classes.empty())
          yVariables.push_front(variable);
        else
          yVariablesForAll.push_back(variable);
      }
    }
    if (batchProject) {
      // Every phase is predicted by one Y variable only.
      yVariables.insert(yVariables.end(), yVariablesForAll.begin(), yVariablesForAll.end());
      // Holds the classes already taken. With three classes, a variable restricted to 1 and 2
      // keeps both, the next unrestricted one gets 3, and another after it finds nothing left and
      // is excluded.
      std::set<int> given;
      for (VariableInfo* variable : yVariables) {
        std::set<int> wanted = variable->GetClasses();
        if (wanted.empty())
          for (const auto& entry : classNumbers) wanted.insert(entry.second);
        std::set<int> left;
        for (int number : wanted)
          if (given.count(number) == 0) left.insert(number);
        given.insert(left.begin(), left.end());
        if (left.empty())
          variable->SetIncluded(false);
        else if (left.size() == classNumbers.size())
          variable->SetClasses(std::set<int>());
        else
          variable->SetClasses(left);
      }
    }
  }

  // The map is sorted by name, so each name is placed by its number and the vector needs its full
  // size first.
  classNames.resize(static_cast<std::size_t>(highest));
  for (const auto& [name, number] : classNumbers) classNames[static_cast<std::size_t>(number) - 1] = name.c_str();
}

// Class 0 reads "-", and a number beyond the list is shown as digits: 5 with three names gives
// "5".
CString ProjectClassSetup::GetClassPhaseName(const std::vector<CString>& classNames, int n) {
  if (n >= 1 && n <= static_cast<int>(classNames.size())) return classNames[static_cast<std::size_t>(n) - 1];
  if (n == 0) return CString("-");
  return CString(std::to_string(n).c_str());
}

// Returns the first match, counted from 1, or -1 when the name is unknown.
int ProjectClassSetup::GetClassPhaseNumber(const std::vector<CString>& classNames, const CString& name) {
  for (std::size_t i = 0; i < classNames.size(); ++i)
    if (classNames[i] == name) return static_cast<int>(i) + 1;
  return -1;
}
