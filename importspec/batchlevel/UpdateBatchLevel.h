#pragma once
// Re-creating a batch-level project after batches were excluded: new
// observation-level models on copies of the source models' worksets
// without those batches, fitted, and a new batch-level project built from
// them with the recipes and options of the existing one.
#include <set>
#include <vector>

#include "platform/classlib/CString.h"

class NCProject;
class NCProjectBase;
class OvStreamSource;

namespace UpdateBatchLevel {

// excludedBatches: batch names (unknown ones are ignored); target: the
// stream source of the new batch-level project, null to make the new
// models only (the result is then null); secondaryDatasets: observation-level
// datasets that become secondary batch-level datasets. The new project
// belongs to the caller. NCError "Unable to create models.", "Missing
// Model", "Invalid batch level project" and whatever the creation raises;
// the new models stay in the observation-level project after a failure.
NCProject* Update(std::vector<CString> excludedBatches, NCProjectBase* obsProject, NCProjectBase* levelProject,
                  OvStreamSource* target, const std::set<int>& secondaryDatasets);

}  // namespace UpdateBatchLevel
