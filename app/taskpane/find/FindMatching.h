// The matching rules of the find pane: a list of conditions narrows the
// observations or variables of a project to those that meet all of them.
#pragma once

#include <vector>

#include "app/taskpane/find/FindArguments.h"

// What the conditions are matched against. The project adapter reads the
// primary dataset; tests give a table of their own. Numbers are 1-based.
class FindValueSource {
public:
  virtual ~FindValueSource() = default;
  virtual int GetNumObservations() = 0;
  virtual int GetNumVariables() = 0;
  // Texts of observation ID column `column`, one per observation.
  virtual std::vector<CString> GetObservationIds(int column) = 0;
  // Texts of variable ID row `row`, one per variable.
  virtual std::vector<CString> GetVariableIds(int row) = 0;
  // Values of variable `variable` per observation, -99 for missing.
  virtual std::vector<float> GetVariableValues(int variable) = 0;
  // Category texts of variable `variable` per observation; empty texts
  // when the variable is not qualitative.
  virtual std::vector<CString> GetQualitativeValues(int variable) = 0;
  // Values of observation `observation` over all variables, as texts.
  virtual std::vector<CString> GetObservationRowTexts(int observation) = 0;
};

// Candidates are ascending 1-based numbers; value n belongs to candidate n.
// A candidate without a value counts as an empty text or a missing value.
void FilterTextsByOperator(std::vector<int>& candidates, const std::vector<CString>& values, int op,
                           const CString& value);
void FilterNumbersByOperator(std::vector<int>& candidates, const std::vector<float>& values, int op,
                             const CString& value);
void FilterTexts(const FindArguments& condition, const std::vector<CString>& values, std::vector<int>& candidates);
void FilterNumbers(const FindArguments& condition, const std::vector<float>& values, std::vector<int>& candidates);
void ApplyFindArguments(const FindArguments& condition, FindValueSource& source, std::vector<int>& candidates);

// All conditions combined with "and"; a condition of the other mode's kind
// ends the narrowing.
std::vector<int> FindMatchingItems(const std::vector<FindArguments>& conditions, FindValueSource& source,
                                   bool observations);
// Exactly two conditions: the observations of each, group 1 without those of
// group 2. Any other number gives two empty groups.
void FindTwoGroups(const std::vector<FindArguments>& conditions, FindValueSource& source, std::vector<int>& group1,
                   std::vector<int>& group2);
