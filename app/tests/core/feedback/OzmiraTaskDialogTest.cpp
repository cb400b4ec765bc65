/*
 * Checks how a request is turned into a task dialog, by reading the computed layout instead of
 * showing the dialog. An empty rectangle in the layout means that the part is not shown. One
 * request fills in the buttons and the expandable text, the other leaves both out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/core/feedback/OzmiraTaskDialog.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

// Returns the identifiers in layout order, so comparing the result checks the order of the buttons
// as well as their presence.
std::vector<int> ButtonIds(const CXTPTaskDialog& dialog) {
  std::vector<int> ids;
  for (const auto& item : dialog.ComputeLayout().buttons) ids.push_back(item.id);
  return ids;
}

TEST(OzmiraTaskDialogTest, TheExpandableInformationOpensAndTheButtonsFollowTheRequest) {
  ui::test::Driver driver;
  TaskDialogRequest request;
  request.caption = "Ozmira";
  request.mainInstruction = "The project could not be opened.";
  request.content = "The file is damaged.";
  request.expandedInformation = "Stream \"ModelInfo\" is short.";
  request.buttons = {IDYES, IDNO};
  request.defaultButton = IDNO;
  CXTPTaskDialog dialog;
  PrepareOzmiraTaskDialog(dialog, request);
  EXPECT_EQ((std::vector<int>{IDYES, IDNO}), ButtonIds(dialog));
  EXPECT_FALSE(dialog.IsExpanded());
  EXPECT_TRUE(dialog.ComputeLayout().expandedInformation.IsRectEmpty()) << "hidden until asked for";
  EXPECT_FALSE(dialog.ComputeLayout().expando.IsRectEmpty()) << "the More Information control";
  dialog.ToggleExpanded();
  EXPECT_FALSE(dialog.ComputeLayout().expandedInformation.IsRectEmpty());

  // No buttons and no expanded text are given: the dialog falls back to a single OK button and has
  // no control for expanding.
  TaskDialogRequest plain;
  plain.mainInstruction = "Done.";
  CXTPTaskDialog okOnly;
  PrepareOzmiraTaskDialog(okOnly, plain);
  EXPECT_EQ((std::vector<int>{IDOK}), ButtonIds(okOnly));
  EXPECT_TRUE(okOnly.ComputeLayout().expando.IsRectEmpty()) << "nothing to expand";
}

}  // namespace
