// The cross-validation groups of the project's models: stored per model in
// its "ncCVgroups" stream, applied to a model while it is unfitted.
#include <istream>
#include <memory>
#include <ostream>
#include <utility>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/cvgroups/CVGroups.h"
#include "utilities/streamsource/OvStreamSource.h"

// Sets the groups on the live model first, then writes them to the model's stream, where
// GetCVGroups looks first. Throws NCError if the model cannot be loaded, is already fitted or the
// record cannot be written.
void NCProject::SetCVGroups(int model, const CVGroups& groups) {
  ProjectionModel* live = GetModel(model);
  if (live == nullptr) throw NCError(CString("Internal error in NCProject::SetCVGroups.The CV groups could not be set."));
  OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> hold(live);
  // One component is enough to count as fitted here.
  if (live->GetComponents() >= 1) throw NCError(CString("CV groups can only be set for unfitted models."));
  groups.SetCVGroupsToModel(*live, *this, false);
  OvStreamSource* source = GetDataSource();
  std::unique_ptr<std::ostream> out(
      source != nullptr ? source->GetOStream(GetStreamName(CVGroupsStream, model)) : nullptr);
  // The comma expression flushes before it tests the stream, so an error that shows only when
  // buffered data is written is caught too. Having no data source ends in the same error.
  if (!out || !groups.WriteObject(*out) || !(out->flush(), out->good()))
    throw NCError(CString("CV groups could not be written to the project file."));
  // Closes the stream before the model info is read and listeners are told, since they may turn to
  // the project file themselves.
  out.reset();
  std::unique_ptr<ModelInfo> info(GetModelInfo(model));
  if (info) {
    const std::pair<const ModelInfo*, ModelChangeInfo::Changed> what(info.get(),
                                                                     ModelChangeInfo::CrossValidationChanged);
    Announce(ModelRecordSaved, &what);
  }
}

// Looks in three places in turn: the stored record, the number of rounds a fitted model was made
// with, and the rounds in the project options. The last two give every-nth groups without
// grouping.
CVGroups NCProject::GetCVGroups(int model) const {
  OvStreamSource* source = GetDataSource();
  const CString name = GetStreamName(CVGroupsStream, model);
  if (source != nullptr && source->StreamExists(name)) {
    // Built from the project defaults first, so that fields the record does not supply still have
    // usable values.
    CVGroups groups(GetProjectOptions()->GetCVRounds(), CVGroups::EveryNth, CVGroups::NoGrouping, -1);
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    // A record that does not read keeps what was read of it.
    if (in) groups.ReadObject(*in);
    return groups;
  }
  if (IsModelFitted(model)) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(model));
    if (info) return CVGroups(info->cvRounds, CVGroups::EveryNth, CVGroups::NoGrouping, -1);
  }
  return CVGroups(GetProjectOptions()->GetCVRounds(), CVGroups::EveryNth, CVGroups::NoGrouping, -1);
}

// The number of groups is handed back through the reference. A fitted model answers with its own
// vector and rounds; an unfitted one, or one that cannot be loaded, has its vector worked out from
// GetCVGroups and its observation IDs.
NCIntegralVector<int, -99> NCProject::GetCVGroupsVector(int model, int& groups) const {
  if (IsModelFitted(model)) {
    const ProjectionModel* fitted = GetModel(model);
    if (fitted != nullptr) {
      OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>> hold(fitted);
      groups = fitted->GetModelOptions()->GetCVRounds();
      return fitted->GetObservationCVGroupsVector();
    }
  }
  return GetCVGroups(model).GetCVGroupVector(GetObsIDsForModel(model), *this, model, groups, false);
}

void NCProject::ApplyCVGroups(ProjectionModel& model, int number) {
  GetCVGroups(number).SetCVGroupsToModel(model, *this, true);
}
