/*
 * Switches a modeless property sheet between stub handlers and watches which pages it holds. The
 * stub pushes its list of pages into the sheet when asked, and the pages' reference counts show
 * whether what one handler added was released when the next took over. The pages and handlers are
 * locals of each test, so the sheet works on objects it did not create.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guicomponents/OvModelessPropertySheet.h"
#include "platform/window/headless/Driver.h"

namespace {

struct Handler : OvPropertiesHandler {
  std::vector<OvPropertyPage*> pages;
  OvPropertyPage* activate = nullptr;
  OvPropertyPage* previousSeen = nullptr;
  BasePropertyPageHelper* helper = nullptr;
  void AddPropertyPages(OvModelessPropertySheet* sheet) override {
    for (OvPropertyPage* page : pages) sheet->AddRefCountedPage(page);
  }
  OvPropertyPage* SelectActivePage(OvPropertyPage* previous) override {
    previousSeen = previous;
    // Without a preset page the choice falls back to the page that was active before.
    return activate != nullptr ? activate : previous;
  }
  BasePropertyPageHelper* GetHelper() override { return helper; }
};

TEST(ModelessSheetTest, SharedPagesStayAndPagesNoLongerAskedForGo) {
  ui::test::Driver driver;
  OvModelessPropertySheet sheet;
  OvPropertyPage a(0), b(0), c(0);
  Handler first, second;
  first.pages = {&a, &b};
  second.pages = {&b, &c};
  sheet.ChangePropertiesHandler(&first);
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), &a);
  sheet.ChangePropertiesHandler(&second);
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), &b);  // kept its place, a gone
  EXPECT_EQ(sheet.GetPage(1), &c);
  // Both handlers asked for b, so a count of 1 shows that the first handler's reference was given
  // back.
  EXPECT_EQ(b.CountRefs(), 1u);
  EXPECT_EQ(a.CountRefs(), 0u);
  sheet.ChangePropertiesHandler(nullptr);
  EXPECT_EQ(sheet.GetPageCount(), 0);
}

TEST(ModelessSheetTest, AddingAPageAlreadyInTheSheetOnlyRaisesItsCount) {
  ui::test::Driver driver;
  OvModelessPropertySheet sheet;
  OvPropertyPage a(0);
  Handler handler;
  handler.pages = {&a};
  sheet.ChangePropertiesHandler(&handler);
  sheet.AddRefCountedPage(&a);
  // One reference comes from the handler and one from the direct call.
  EXPECT_EQ(a.CountRefs(), 2u);
  EXPECT_EQ(sheet.GetPageCount(), 1);
}

TEST(ModelessSheetTest, TheHelpersUpdateRebuildsThePagesFromTheCurrentHandler) {
  ui::test::Driver driver;
  OvModelessPropertySheet sheet;
  OvPropertyPage a(0), b(0);
  BasePropertyPageHelper helper;
  Handler handler;
  handler.helper = &helper;
  handler.pages = {&a};
  sheet.ChangePropertiesHandler(&handler);
  EXPECT_EQ(sheet.GetHelper(), &helper);
  handler.pages = {&a, &b};
  helper.Update();
  EXPECT_EQ(sheet.GetPageCount(), 2);
  // Still 1: the rebuild adds a reference for a and drops the earlier one.
  EXPECT_EQ(a.CountRefs(), 1u);
}

}  // namespace
