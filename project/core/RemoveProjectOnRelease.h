#pragma once
// The deleter of a smart pointer that owns a project opened or built for
// one piece of work: the project is taken out of the open projects, then
// its use is given back.
#include "project/core/NCProject.h"

struct RemoveProjectOnRelease {
  void operator()(NCProject* project) const {
    if (project == nullptr) return;
    project->RemoveProject();
    project->DecrementUseCount();
  }
};
