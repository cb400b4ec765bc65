// The find pane's values read from the primary dataset of a project.
#pragma once

#include "app/taskpane/find/FindMatching.h"

// Adapts a project to the interface the find code reads its values through, adding no state of its
// own beyond a reference to that project.
class OzmiraProject;

class ProjectFindSource : public FindValueSource {
public:
  explicit ProjectFindSource(OzmiraProject& project) : project_(project) {}
  int GetNumObservations() override;
  int GetNumVariables() override;
  std::vector<CString> GetObservationIds(int column) override;
  std::vector<CString> GetVariableIds(int row) override;
  std::vector<float> GetVariableValues(int variable) override;
  std::vector<CString> GetQualitativeValues(int variable) override;
  std::vector<CString> GetObservationRowTexts(int observation) override;

private:
  // Not owned: the project must outlive this object, since every call goes through the reference.
  OzmiraProject& project_;
};
