/*
 * Answers the find pane by asking the project anew on each call, so no values are kept here. Most
 * calls are forwarded as they are; the two ID lookups fetch the whole table of name rows and pick
 * one of them by its 1-based number.
 */
#include "app/taskpane/find/ProjectFindSource.h"

#include "app/project/OzmiraProject.h"

namespace {

// n counts from 1, so n = 1 gives rows[0]. Zero, a negative number or one past the last row gives
// an empty vector instead of a read outside rows.
std::vector<CString> FindSourceRow(const OzmiraProject::NameRows& rows, int n) {
  if (n < 1 || n > static_cast<int>(rows.size())) return {};
  return rows[n - 1];
}

}  // namespace

int ProjectFindSource::GetNumObservations() { return project_.GetNumObservations(); }
int ProjectFindSource::GetNumVariables() { return project_.GetNumVariables(); }

std::vector<CString> ProjectFindSource::GetObservationIds(int column) {
  return FindSourceRow(project_.GetObservationNames(), column);
}

std::vector<CString> ProjectFindSource::GetVariableIds(int row) {
  return FindSourceRow(project_.GetVariableNames(), row);
}

std::vector<float> ProjectFindSource::GetVariableValues(int variable) { return project_.GetVariableValues(variable); }

std::vector<CString> ProjectFindSource::GetQualitativeValues(int variable) {
  return project_.GetQualitativeValues(variable);
}

std::vector<CString> ProjectFindSource::GetObservationRowTexts(int observation) {
  return project_.GetObservationTexts(observation);
}
