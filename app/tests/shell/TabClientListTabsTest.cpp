// The tabs of list windows in the main window's tabbed workspace: a list's
// tab carries its title, with " *" while the list has unsaved changes; the
// tab of a prediction set's list can be renamed in place, the training
// set's cannot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/projectcreation/InPlaceEdit.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/tests/shell/MainFrameProjectFixture.h"

namespace {

class TabClientListTabsTest : public MainFrameProjectFixture {
protected:
  TabClientListTabsTest() : MainFrameProjectFixture("OzmiraTabClientListTabsTest") {}

  void SetUp() override {
    MainFrameProjectFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
  }

  // The active window's list view and its tab.
  OzmiraListView* ActiveList() const {
    return dynamic_cast<OzmiraListView*>(GetFirstPaneView(frame->MDIGetActive()));
  }
  CXTPTabManagerItem* ActiveTab() const { return frame->GetTabClient().FindItem(frame->MDIGetActive()->m_hWnd); }
  int RenameEdits() const {
    int edits = 0;
    for (CWnd* child : frame->GetTabClient().GetChildren()) edits += dynamic_cast<InPlaceEdit*>(child) != nullptr;
    return edits;
  }
};

TEST_F(TabClientListTabsTest, AListsTabMarksUnsavedChangesAndOnlyPredictionSetsAreRenamedInPlace) {
  AddPredictionSet();
  ASSERT_EQ(Project()->GetNumDataSets(), 2);
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst + 1, 0);
  OzmiraListView* list = ActiveList();
  ASSERT_NE(list, nullptr);
  auto* content = dynamic_cast<PredictionsetListInterface*>(list->GetListInterface());
  ASSERT_NE(content, nullptr);
  CString title;
  list->GetTitle(title);
  ASSERT_FALSE(title.IsEmpty());
  OzmiraTabClientWnd& tabs = frame->GetTabClient();
  EXPECT_EQ(tabs.GetItemText(frame->MDIGetActive()), title);
  // A changed value: the tab says so.
  ASSERT_TRUE(content->UserChangedData(content->IdColumnCount() + 1, content->HeaderRowCount() + 1, "5"));
  ASSERT_TRUE(content->IsModified());
  EXPECT_EQ(tabs.GetItemText(frame->MDIGetActive()), title + " *");

  // The prediction set's tab gets the in-place editor.
  ASSERT_NE(ActiveTab(), nullptr);
  tabs.EditTabCaption(ActiveTab());
  EXPECT_EQ(RenameEdits(), 1);
  for (CWnd* child : tabs.GetChildren())
    if (dynamic_cast<InPlaceEdit*>(child) != nullptr) child->DestroyWindow();
  driver.Idle();

  // The training set's tab does not.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst, 0);
  ASSERT_NE(ActiveList(), nullptr);
  tabs.EditTabCaption(nullptr);
  EXPECT_EQ(RenameEdits(), 0);
}

}  // namespace
