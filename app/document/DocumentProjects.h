#pragma once
// The open document's project objects as the rooms above the document ask
// for them. Each tolerates no document or project and then answers null or
// an empty text. User-interface thread only.
#include "platform/classlib/CString.h"

class NCProject;
class OzmiraModel;
class OzmiraProject;

// The active model of GetCurrentProject(secondary); null without a project.
OzmiraModel* GetCurrentModelData(bool secondary);
// The project object of the document whose NCProject is project: the main
// one, else the secondary one; null otherwise.
OzmiraProject* FindProjectObject(const NCProject* project);
// The linked batch project's path (see the document): empty without a
// document or project.
CString GetDocumentLinkedProjectPath(bool observationLevel);
