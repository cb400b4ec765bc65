// Settings handlers counted on one plot helper: the plot is updated once,
// by the last handler applied; a refused update keeps the handler changed;
// the sheet keeps pages by reference count across handler switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/settings/OvSettingsPropertyPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "platform/window/DialogTemplate.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

constexpr UINT kPageA = 41500, kPageB = 41501, kPageC = 41502;

// Counts the update requests, refused ones included, and answers them with accept.
class RecordingHelper : public BasePropertyPageHelper {
public:
  bool Update() override {
    ++updates;
    return accept;
  }
  int updates = 0;
  bool accept = true;
};

class TestPage : public OvSettingsPropertyPage {
public:
  explicit TestPage(UINT id) : OvSettingsPropertyPage(id) {}
  // Counts the commits a page makes by itself. A page with a handler applies through that handler
  // and leaves this count at 0.
  void OnOK() override { ++ownCommits; }
  int ownCommits = 0;
};

// A handler editing one int of a "plot" through a working copy.
class IntHandler : public OvPlot::OvSettingsHandler {
public:
  // Reads *live at once, so live must not be null; helper may be null. The pages are borrowed and
  // must outlive their use by the handler.
  IntHandler(int* live, BasePropertyPageHelper* helper, std::vector<TestPage*> pages)
      : OvSettingsHandler(helper), live_(live), working(*live), pages_(std::move(pages)) {}
  // Pages are bound to this handler before they are added, and the order of pages_ is the order in
  // which new tabs appear.
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& list) override {
    lastList = list;
    for (TestPage* p : pages_) {
      p->SetSettingsHandler(this);
      sheet->AddRefCountedPage(p);
    }
  }
  void UpdatePages() override { ++pageUpdates; }
  // Keeps the previously shown page if this handler offers it too, otherwise falls back to its
  // first page, or to null when it has no pages.
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override {
    for (TestPage* p : pages_)
      if (p == previous) return p;
    return pages_.empty() ? nullptr : pages_.front();
  }
  // Writes the live value first, since the base class call may trigger the plot update. After a
  // refusal the value is therefore already in place while the handler still counts as changed.
  bool ApplyChanges() override {
    *live_ = working;
    return OvSettingsHandler::ApplyChanges();
  }
  void ClearChanges() override {
    working = *live_;
    OvSettingsHandler::ClearChanges();
  }
  // An unchanged value returns early and does not mark the handler. The change is reported
  // directly to the handler, so these tests need no page.
  void Edit(int v) {
    if (v == working) return;
    working = v;
    Changed();
  }
  using OvSettingsHandler::AddSubHandler;
  int* live_;
  int working;
  int pageUpdates = 0;
  SubHandlerList lastList;
  std::vector<TestPage*> pages_;
};

void RegisterTemplates() {
  for (UINT id : {kPageA, kPageB, kPageC}) {
    ui::DialogTemplate t;
    t.id = id;
    t.caption = "Page";
    t.rect = CRect(0, 0, 150, 80);
    t.style = WS_CHILD;
    ui::DialogTemplates::Register(t);
  }
}

// The helper's count of changed handlers drives the update: applying a and b brings it from 3 to 1
// without an update, and applying c brings it to 0 and updates once.
TEST(SettingsHandler, ThreeHandlersUpdateThePlotOnceAfterTheLast) {
  RecordingHelper helper;
  int a = 1, b = 2, c = 3;
  IntHandler ha(&a, &helper, {}), hb(&b, &helper, {}), hc(&c, &helper, {});
  ha.Edit(10);
  ha.Edit(11);  // repeated edits count once
  hb.Edit(20);
  hc.Edit(30);
  EXPECT_EQ(helper.Connected(), 3);
  EXPECT_TRUE(ha.ApplyChanges());
  EXPECT_TRUE(hb.ApplyChanges());
  EXPECT_EQ(helper.updates, 0);
  EXPECT_TRUE(hc.ApplyChanges());
  EXPECT_EQ(helper.updates, 1);
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 30);
  EXPECT_FALSE(ha.IsChanged() || hb.IsChanged() || hc.IsChanged());
}

// A refused handler stays connected to the helper, so a second ApplyChanges asks again. Two calls
// of Update result, one refused and one accepted.
TEST(SettingsHandler, RefusedUpdateKeepsTheHandlerChangedAndRetries) {
  RecordingHelper helper;
  helper.accept = false;
  int a = 1;
  IntHandler h(&a, &helper, {});
  h.Edit(5);
  EXPECT_FALSE(h.ApplyChanges());
  EXPECT_TRUE(h.IsChanged());
  EXPECT_EQ(helper.Connected(), 1);
  helper.accept = true;
  EXPECT_TRUE(h.ApplyChanges());
  EXPECT_EQ(helper.updates, 2);
  EXPECT_EQ(helper.Connected(), 0);
}

// Without a helper there is no plot to ask, so applying writes the value and succeeds.
TEST(SettingsHandler, NullHelperAndClearChanges) {
  int a = 1;
  IntHandler h(&a, nullptr, {});
  h.Edit(4);
  EXPECT_TRUE(h.ApplyChanges());
  EXPECT_EQ(a, 4);
  RecordingHelper helper;
  IntHandler g(&a, &helper, {});
  g.Edit(9);
  // The live value is 4 by now, written by the first handler, so clearing takes the working value
  // from 9 back to 4.
  g.ClearChanges();
  EXPECT_EQ(a, 4);
  EXPECT_EQ(g.working, 4);
  EXPECT_FALSE(g.IsChanged());
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_EQ(h.NumSettingsHandlers(), 0u);
}

// Uniqueness covers text and index together: the second {"X", 0} is dropped, while {"X", 1} and
// {"Y", 0} stay because they differ in one part.
TEST(SettingsHandler, AddSubHandlerKeepsPairsUnique) {
  SubHandlerList list;
  IntHandler::AddSubHandler(list, {"X", 0});
  IntHandler::AddSubHandler(list, {"X", 0});
  IntHandler::AddSubHandler(list, {"X", 1});
  IntHandler::AddSubHandler(list, {"Y", 0});
  EXPECT_EQ(list, (SubHandlerList{{"X", 0}, {"X", 1}, {"Y", 0}}));
}

TEST(SettingsPage, ReportsItsHandlersStateAndAppliesThroughIt) {
  RegisterTemplates();
  // A page without a handler has no state to report, and OnApply falls back to its own OnOK.
  TestPage lonely(kPageA);
  EXPECT_FALSE(lonely.IsChanged());
  EXPECT_TRUE(lonely.OnApply());
  EXPECT_EQ(lonely.ownCommits, 1);

  RecordingHelper helper;
  int a = 0;
  TestPage page(kPageA);
  IntHandler h(&a, &helper, {&page});
  page.SetSettingsHandler(&h);
  EXPECT_EQ(page.GetPropertyPageHelper(), &helper);
  int changedSignals = 0;
  page.PageChanged.connect([&] { ++changedSignals; });
  // The working value is set directly because Edit would already mark the handler; here the mark
  // has to come from the page.
  h.working = 7;
  page.Changed();
  EXPECT_TRUE(page.IsChanged());
  EXPECT_EQ(changedSignals, 1);
  helper.accept = false;
  EXPECT_FALSE(page.OnApply());
  EXPECT_TRUE(page.IsChanged());
  helper.accept = true;
  EXPECT_TRUE(page.OnApply());
  EXPECT_FALSE(page.IsChanged());
  EXPECT_EQ(a, 7);
  // Neither the refused nor the accepted apply went through the page's own OnOK.
  EXPECT_EQ(page.ownCommits, 0);
}

// The two handlers share the font page, so a switch has to keep one page, drop one and add one.
TEST(SettingsSheet, SharedPageStaysAndOthersComeAndGo) {
  RegisterTemplates();
  int a = 0, b = 0;
  TestPage title(kPageA), font(kPageB), legend(kPageC);
  IntHandler header(&a, nullptr, {&title, &font});
  IntHandler legendHandler(&b, nullptr, {&legend, &font});
  OvSettingsPropertySheet sheet;
  sheet.ChangePropertiesHandler(&header, {{"Header", -1}});
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), &title);
  EXPECT_EQ(sheet.GetActiveHandler(), &header);
  EXPECT_EQ(header.lastList, (SubHandlerList{{"Header", -1}}));

  sheet.ChangePropertiesHandler(&legendHandler, {{"Legend", -1}});
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), &font);  // kept in place
  EXPECT_EQ(sheet.GetPage(1), &legend);  // appended after the kept one
  EXPECT_EQ(font.CountRefs(), 1u);
  EXPECT_EQ(title.CountRefs(), 0u);
  // The number of connected pages follows the page count: title was disconnected as it left and
  // legend connected as it came.
  EXPECT_EQ(sheet.ConnectedPageCount(), 2u);

  sheet.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
  ASSERT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(sheet.GetPage(0), GetNoPropertiesPage());
  EXPECT_EQ(sheet.ConnectedPageCount(), 1u);

  // A page removed and shown again is connected again.
  int sheetChanged = 0;
  sheet.SheetChanged.connect([&](OvSettingsPropertySheet*) { ++sheetChanged; });
  sheet.ChangePropertiesHandler(&header, {{"Header", -1}});
  title.Changed();
  // One signal, not two, shows that the title page was disconnected on removal and connected once
  // on its return.
  EXPECT_EQ(sheetChanged, 1);
  EXPECT_TRUE(header.IsChanged());
  sheet.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
}

TEST(SettingsSheet, SameSelectionAgainKeepsTheSamePagesAndChoosesThePreviousKind) {
  RegisterTemplates();
  int a = 0, b = 0;
  TestPage title(kPageA), font(kPageB);
  IntHandler header(&a, nullptr, {&title, &font});
  IntHandler footer(&b, nullptr, {&title, &font});
  OvSettingsPropertySheet sheet;
  sheet.ChangePropertiesHandler(&header, {{"Header", -1}});
  sheet.ChangePropertiesHandler(&footer, {{"Footer", -1}});
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetPage(0), &title);
  EXPECT_EQ(title.CountRefs(), 1u);
  // The page object stays in the sheet, but it now edits the footer.
  EXPECT_EQ(title.GetSettingsHandler(), &footer);
  sheet.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
}

}  // namespace

namespace {

// The no-properties page is shared between sheets. If the first sheet kept its reference, the
// count would not fall to 0 when the second sheet switches away, and the page would stay beside
// the new one.
TEST(SettingsSheet, ADestroyedSheetGivesBackItsReferences) {
  {
    OvSettingsPropertySheet first;
    first.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
    EXPECT_EQ(GetNoPropertiesPage()->CountRefs(), 1u);
  }
  EXPECT_EQ(GetNoPropertiesPage()->CountRefs(), 0u);
  RegisterTemplates();
  int a = 0;
  TestPage page(kPageA);
  IntHandler h(&a, nullptr, {&page});
  OvSettingsPropertySheet second;
  second.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
  second.ChangePropertiesHandler(&h, {});
  ASSERT_EQ(second.GetPageCount(), 1);  // the no-properties page has left
  EXPECT_EQ(second.GetPage(0), &page);
  second.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
}

}  // namespace

namespace {

// The page lives in the inner block and the sheet outside it, so the page's destruction has to
// take it out of the sheet; otherwise the sheet would keep a dangling pointer.
TEST(SettingsSheet, APageDestroyedFirstLeavesTheSheet) {
  RegisterTemplates();
  int a = 0;
  OvSettingsPropertySheet sheet;
  {
    TestPage page(kPageA);
    IntHandler h(&a, nullptr, {&page});
    sheet.ChangePropertiesHandler(&h, {});
    ASSERT_EQ(sheet.GetPageCount(), 1);
  }
  EXPECT_EQ(sheet.GetPageCount(), 0);
}

}  // namespace
