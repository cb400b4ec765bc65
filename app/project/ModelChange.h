#pragma once
// Rebuilding a model from a changed workset.
#include <vector>

// The type code a rebuilt model is saved with. includedClasses holds the
// class of every included observation (0: none) when the workset defines
// class names; classes count when !classesOnlyForDA or the change aims at a
// discriminant type (80-95). Two classes give 88 with OPLS, else 82; a third
// gives 82 even with OPLS; one class or none 17. With OPLS and exactly one Y
// variable the type is 8. Otherwise 255: the workset decides.
int ModelTypeForChange(const std::vector<int>& includedClasses, bool hasClassNames, bool classesOnlyForDA,
                       int modelType, bool opls, int numberOfY);
