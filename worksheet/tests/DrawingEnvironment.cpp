// The standard fonts and pens the worksheet draws with are released before
// the process ends: the framework's own release at exit runs after the
// window layer's object table is gone.
#include <gtest/gtest.h>

#include "winframework/drawing/StandardFont.h"

namespace {

class StandardDrawingObjects : public ::testing::Environment {
public:
  void TearDown() override {
    StandardPen::UnloadPens();
    StandardFont::UnloadFonts();
  }
};

const ::testing::Environment* const kDrawingObjects =
    ::testing::AddGlobalTestEnvironment(new StandardDrawingObjects);

}  // namespace
