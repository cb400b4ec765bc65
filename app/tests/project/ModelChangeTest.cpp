#include <gtest/gtest.h>

#include <vector>

#include "app/project/ModelChange.h"

namespace {

TEST(ModelChangeTest, TypeOfTheRebuiltModel) {
  const struct {
    std::vector<int> classes;
    bool hasClassNames, classesOnlyForDA;
    int modelType;
    bool opls;
    int numberOfY;
    int expected;
  } cases[] = {
      {{1, 2, 1, 0}, true, false, 2, true, 0, 88},   // two classes with OPLS
      {{1, 2, 1}, true, false, 2, false, 0, 82},     // two classes without
      {{1, 2, 3, 1}, true, false, 2, true, 0, 82},   // three classes
      {{2, 2, 0}, true, false, 2, true, 0, 17},      // one class
      {{}, false, false, 17, false, 0, 255},         // no Y, no classes: the workset decides
      {{}, false, false, 2, true, 1, 8},             // one Y with OPLS
      {{}, false, false, 2, true, 2, 255},           // two Y with OPLS
      {{1, 2}, true, true, 2, true, 0, 255},         // classes only count for DA models
      {{1, 2}, true, true, 88, true, 0, 88},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ModelTypeForChange(c.classes, c.hasClassNames, c.classesOnlyForDA, c.modelType, c.opls,
                                             c.numberOfY))
        << c.classes.size() << " classes, type " << c.modelType << ", opls " << c.opls << ", Y " << c.numberOfY;
}

}  // namespace
