#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/AppModule.h"

namespace {

std::string g_captionSeen;
int RecordMessageBoxCaption(CWnd*, const char*, const char* caption, UINT) {
  g_captionSeen = caption != nullptr ? caption : "<null>";
  return IDOK;
}

class MessageBoxCaptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    OvSetAppName("Ozmira");
    m_previous = OvSetMessageBoxHandler(RecordMessageBoxCaption);
    g_captionSeen.clear();
  }
  void TearDown() override {
    OvSetMessageBoxHandler(m_previous);
    OvSetAppName(nullptr);
  }
  OvMessageBoxHandler m_previous = nullptr;
};

// The title bar of a box asked for without a caption names the program, as
// the desktop's own boxes do; a caller's caption stands as given.
TEST_F(MessageBoxCaptionTest, AMissingCaptionBecomesTheProgramsName) {
  struct Case {
    const char* caption;
    const char* shown;
  };
  const Case cases[] = {{nullptr, "Ozmira"}, {"", "Ozmira"}, {"Save Project", "Save Project"}};
  for (const Case& c : cases) {
    g_captionSeen.clear();
    EXPECT_EQ(OvMessageBox(nullptr, "The dataset has been changed.", c.caption, MB_YESNO), IDOK);
    EXPECT_EQ(g_captionSeen, c.shown) << (c.caption ? c.caption : "<null>");
  }
}

// Without a window layer the box is a line on standard error, and it too
// names the program rather than starting with an empty caption.
TEST_F(MessageBoxCaptionTest, TheHeadlessLineNamesTheProgram) {
  OvSetMessageBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(OvMessageBox(nullptr, "The dataset has been changed.", nullptr, MB_YESNO), IDYES);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ozmira: The dataset has been changed.\n");
}

}  // namespace
