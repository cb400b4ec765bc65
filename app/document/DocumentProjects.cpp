/*
 * Finds project objects and the path of a linked project through the current document. The path
 * lookup takes the main project's folder as base, then decides by the project's own level and the
 * requested one whether the answer is the project's file or a stored link resolved against that
 * base.
 */
#include "app/document/DocumentProjects.h"

#include <memory>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

CString FolderOfPath(const CString& path) {
  const int slash = path.ReverseFind('/');
  return slash >= 0 ? path.Left(slash) : CString(".");
}

// A stored project path: with a backslash the file of that name in base
// when it is there, else the stored text; a bare name lies in base.
CString ResolveLinkedPath(const CString& stored, const CString& base) {
  if (stored.IsEmpty()) return stored;
  if (stored.Find('\\') >= 0) {
    // With base "/data", a stored "C:\work\b.otp" becomes "/data/b.otp" if that file exists.
    const CString local = OvPathAppend(base, stored.Mid(stored.ReverseFind('\\') + 1));
    return FileExist(local) == 2 ? local : stored;
  }
  if (stored[0] == '/') return stored;
  return OvPathAppend(base, stored);
}

}  // namespace

OzmiraModel* GetCurrentModelData(bool secondary) {
  OzmiraProject* project = GetCurrentProject(secondary);
  // The raw pointer carries no ownership and must not be used after the model is gone.
  return project != nullptr ? project->GetActiveModel().get() : nullptr;
}

OzmiraProject* FindProjectObject(const NCProject* project) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr || project == nullptr) return nullptr;
  if (OzmiraProject* main = document->GetProject(); main != nullptr && main->GetProject() == project) return main;
  if (OzmiraProject* other = document->GetSecondaryProject(); other != nullptr && other->GetProject() == project)
    return other;
  return nullptr;
}

CString GetDocumentLinkedProjectPath(bool observationLevel) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  NCProject* nc = project ? project->GetProject() : nullptr;
  if (nc == nullptr) return CString();
  const OvStreamSource* source = nc->GetDataSource();
  const char* file = source ? source->GetStreamFileName() : nullptr;
  // The data source's file decides the folder; the project's own path stands in when there is no
  // source or its name is empty.
  const CString base = FolderOfPath(file && *file ? CString(file) : project->GetFilePath());
  // An upper-level project is itself the batch level, so only a request for the observation level
  // follows a link; for the other projects it is the reverse.
  if (nc->IsUpperLevel()) {
    if (observationLevel) return ResolveLinkedPath(nc->GetObservationLevelProjectPath(), base);
    return project->GetFilePath();
  }
  if (observationLevel) return project->GetFilePath();
  try {
    std::unique_ptr<NCStringVector> paths(ModelUtilities::GetBatchLevelProjectPaths(nc, nullptr, nullptr));
    const int index = document->GetBatchLevelProjectIndex();
    // The index counts from 1: with three paths, 1 to 3 are accepted, while 0 and 4 give an empty
    // text.
    if (!paths || index < 1 || index > paths->Size()) return CString();
    return ResolveLinkedPath((*paths)[index], base);
  } catch (const Exception&) {
    return CString();
  }
}
