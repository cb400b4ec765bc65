#include "app/project/ModelChange.h"

namespace {

bool IsDiscriminantType(int type) { return type >= 80 && type <= 95; }

int TypeFromClasses(const std::vector<int>& classes, bool opls) {
  int first = 0, second = 0;
  for (int c : classes) {
    if (c == 0 || c == first || c == second) continue;
    if (first == 0)
      first = c;
    else if (second == 0)
      second = c;
    else
      return 82;  // a third class: PLS-DA whatever the objective
  }
  if (second == 0) return 17;
  return opls ? 88 : 82;
}

}  // namespace

int ModelTypeForChange(const std::vector<int>& includedClasses, bool hasClassNames, bool classesOnlyForDA,
                       int modelType, bool opls, int numberOfY) {
  int type = 255;
  if (hasClassNames && (!classesOnlyForDA || IsDiscriminantType(modelType)))
    type = TypeFromClasses(includedClasses, opls);
  if (opls && numberOfY == 1) type = 8;
  return type;
}
