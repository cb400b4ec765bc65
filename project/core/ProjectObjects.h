// The live objects of one class that belong to a project, walked in the
// registry's order.
#pragma once

#include "utilities/registry/ConstructDestructMessage.h"

class NCProject;

namespace projectobjects {

// Calls act on every live T whose project is the given one.
template <class T, class Act>
void ForEach(const NCProject* project, Act&& act) {
  for (ConstructDestructMessage* object = FindFirstObject(T::GetClassID()); object != nullptr;
       object = FindNextObject(T::GetClassID(), object)) {
    auto* typed = dynamic_cast<T*>(object);
    if (typed != nullptr && typed->GetProject() == project) act(*typed);
  }
}

// The first live T of the project that the test accepts, or null.
template <class T, class Test>
T* FindFirst(const NCProject* project, Test&& test) {
  for (ConstructDestructMessage* object = FindFirstObject(T::GetClassID()); object != nullptr;
       object = FindNextObject(T::GetClassID(), object)) {
    auto* typed = dynamic_cast<T*>(object);
    if (typed != nullptr && typed->GetProject() == project && test(*typed)) return typed;
  }
  return nullptr;
}

}  // namespace projectobjects
