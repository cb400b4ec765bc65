// Links between an observation-level batch project and the batch-level
// projects built from its models. The observation-level side keeps, per
// model, the batch-level projects made from it; a batch-level project keeps
// the file name and identity of its observation-level project.
#include <strings.h>

#include <memory>
#include <string>

#include "dataset/batch/BatchLevelInfo.h"
#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Cuts at the last separator of either kind, whatever the platform, since a stored path may come
// from another system: both "C:\data\run.x" and "/data/run.x" give "run.x". A null path gives an
// empty name.
std::string ConnectedFileName(const char* path) {
  if (path == nullptr) return std::string();
  const std::string text(path);
  const std::size_t last = text.find_last_of("\\/");
  return last == std::string::npos ? text : text.substr(last + 1);
}

// Ignores case, so "Run.x" and "run.X" count as the same project file.
bool SameConnectedName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The file name without its extension, as the user knows the project.
std::string ConnectedFileTitle(const char* path) {
  // Only the last extension goes: "a.b.x" becomes "a.b". A name whose only dot comes first, such
  // as ".x", is kept whole and does not become empty.
  std::string name = ConnectedFileName(path);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

// Gives the path only for a batch project; otherwise it is empty, even if connectedProjectPath is
// set. The ID getter follows the same rule with NoIdentifier.
CString NCProject::GetActiveBatchLevelProjectPath() const {
  return IsBatchProject() ? connectedProjectPath : CString();
}

unsigned long NCProject::GetActiveBatchLevelLevelProjectID() const {
  return IsBatchProject() ? connectedProjectID : NoIdentifier;
}

void NCProject::SetActiveBatchLevelProject(int model, const char* path, unsigned long id) {
  SetFinalModels(model);
  SetConnectedProjectPathAndID(id, path, 0);
}

// Finds the models that list oldID. With add, a further entry for newID is appended and the old
// one stays; without it, the old entry gets the new ID and path in place. Returns true if any
// model's record changed.
bool NCProject::UpdateBatchLevelLinks(unsigned long oldID, unsigned long newID, const char* path, bool add) {
  const bool readOnly = dataSource != nullptr && dataSource->IsReadOnly();
  const CString newPath(path != nullptr ? path : "");
  bool changed = false;
  for (int i = 1; i <= GetNumModels(); ++i) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(GetModelNumber(i)));
    if (!info) continue;
    // Entries are numbered from 1, so 0 means not found. The first match ends the search.
    int entry = 0;
    for (int e = 1; e <= info->batchLevelProjectIDs.Size() && entry == 0; ++e)
      if (info->batchLevelProjectIDs[e] == oldID) entry = e;
    if (entry == 0) continue;
    if (add) {
      info->batchLevelProjectIDs.push_back(newID);
      info->batchLevelProjectPaths.push_back(newPath);
      // The creation infos are a zero-based vector beside one-based lists: entry 3 has its record
      // at index 2. The new link inherits the record of the link it was found by.
      const std::size_t record = static_cast<std::size_t>(entry - 1);
      // A record list shorter than the IDs (an older file) gets a default.
      info->batchLevelCreationInfos.push_back(record < info->batchLevelCreationInfos.size()
                                                  ? info->batchLevelCreationInfos[record]
                                                  : CreateBatchLevelInfo());
      changed = true;
    } else {
      if (info->batchLevelProjectIDs[entry] != newID) {
        info->batchLevelProjectIDs(entry) = newID;
        changed = true;
      }
      // A null path leaves the stored one alone, and a path that differs only in case does not
      // count as a change.
      if (entry <= info->batchLevelProjectPaths.Size() && path != nullptr &&
          strcasecmp(info->batchLevelProjectPaths[entry].GetString(), path) != 0) {
        info->batchLevelProjectPaths(entry, newPath);
        changed = true;
      }
    }
    if (changed) {
      if (!readOnly) SaveModelInfo(info.get(), ModelChangeInfo::FinalModelChanged);
      batchInfoDirty = true;
      isDirty = true;
    }
  }
  return changed;
}

// Drops the links to a project that is about to be deleted, matching by file name without folder.
// confirmed works both ways: true on entry suppresses the question, and it is set once the removal
// is agreed. False is returned only when the user declines; finding no link still gives true.
bool NCProject::TryRemoveConnectedProject(const char* path, bool& confirmed) {
  const std::string name = ConnectedFileName(path);
  const std::string own = ConnectedFileName(connectedProjectPath.GetString());
  if (IsBatchProject()) {
    // A batch project drops its links without asking.
    confirmed = true;
    for (int i = 1; i <= GetNumModels(); ++i) {
      std::unique_ptr<ModelInfo> info(GetModelInfo(GetModelNumber(i)));
      if (!info) continue;
      for (int e = 1; e <= info->batchLevelProjectPaths.Size(); ++e) {
        if (!SameConnectedName(ConnectedFileName(info->batchLevelProjectPaths[e].GetString()), name)) continue;
        info->batchLevelProjectPaths.RemoveStrings(e, 1);
        // IDs and creation infos may be shorter than the path list, so each is cut only if it
        // reaches this entry. Removing the same position from all three keeps the remaining
        // entries matched.
        if (e <= info->batchLevelProjectIDs.Size()) info->batchLevelProjectIDs.RemoveValues(e, 1);
        if (static_cast<std::size_t>(e) <= info->batchLevelCreationInfos.size())
          info->batchLevelCreationInfos.erase(info->batchLevelCreationInfos.begin() + (e - 1));
        SaveModelInfo(info.get(), ModelChangeInfo::FinalModelChanged);
        batchInfoDirty = true;
        // One entry per model is removed; the later ones have moved down by one, so the loop does
        // not go on with the old index.
        break;
      }
    }
  }
  // Worked out before the question, so that a refusal returns with the project's own link
  // untouched. An empty own name never matches, even if the given path is empty too.
  const bool ownRemoved = !own.empty() && SameConnectedName(own, name);
  if (!IsBatchProject() && ownRemoved && !confirmed) {
    CString question;
    question.Format("The project %s will lose its connection if you delete %s. Do you want to continue?",
                    GetName().GetString(), ConnectedFileTitle(path).c_str());
    const int answer = UserComm::GetUserComm()->AskUserYesNo(question.GetString(), LanguageString::Get(10279),
                                                              UserComm::AnswerYes);
    if (answer != UserComm::AnswerYes) return false;
    confirmed = true;
  }
  if (ownRemoved) {
    // Path and ID are cleared together, as they describe one link.
    connectedProjectPath = CString();
    connectedProjectID = NoIdentifier;
    batchInfoDirty = true;
  }
  return true;
}
