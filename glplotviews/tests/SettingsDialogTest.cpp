// The plot settings dialog over a view's handlers: the tree's selection
// picks the handler and sub-handlers whose pages the sheet shows; Apply
// writes every changed handler into the plot and updates it once; a refused
// update keeps the dialog open; Cancel leaves the plot as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertyPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/splitter/CSplitterControl.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

// RegisterPages registers a dialog template under each of these ids; a Page finds its template by
// the same id, so the two have to match.
constexpr UINT kTitlePage = 41600, kAxisPage = 41601;

// Plays the plot's side of an update: it counts the calls and answers with accept, so a test
// refuses an update by clearing the flag. The handlers of the fixture share one helper, which is
// what makes "updated once" something a test can count.
class PlotHelper : public BasePropertyPageHelper {
public:
  bool Update() override {
    ++updates;
    return accept;
  }
  int updates = 0;
  bool accept = true;
};

class Page : public OvSettingsPropertyPage {
public:
  explicit Page(UINT id) : OvSettingsPropertyPage(id) {}
};

// One edited value of the plot, optionally with sub-nodes.
class FakeHandler : public OvPlot::OvSettingsHandler {
public:
  // The constructor reads *live for the first working value, so live must not be null. The value,
  // the helper and the page are borrowed through raw pointers and must outlive the handler.
  FakeHandler(int* live, BasePropertyPageHelper* helper, Page* page, std::vector<std::string> subs = {},
              bool allSubs = false)
      : OvSettingsHandler(helper), live_(live), working(*live), page_(page), subs_(std::move(subs)),
        allSubs_(allSubs) {}
  unsigned NumSettingsHandlers() const override { return unsigned(subs_.size()); }
  std::string GetHandlerString(unsigned i) const override { return subs_[i]; }
  bool HasSubHandlers() const override { return allSubs_; }
  // Pairs each text with its index in subs_: {"X", "Y", "Z"} gives {"X", 0}, {"Y", 1}, {"Z", 2}.
  void GetSubHandlers(SubHandlerList& list) const override {
    for (unsigned i = 0; i < subs_.size(); ++i) AddSubHandler(list, {subs_[i], int(i)});
  }
  // The page is bound to this handler before it joins the sheet. Header and Footer share one page,
  // so the handler whose AddPages ran last is the one that page edits.
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& list) override {
    shown = list;
    page_->SetSettingsHandler(this);
    sheet->AddRefCountedPage(page_);
  }
  void UpdatePages() override { ++pageUpdates; }
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage*) override { return page_; }
  // The value is written before the base class call, because that call runs the plot update when
  // this is the last changed handler, and the update has to find the new value in place.
  bool ApplyChanges() override {
    *live_ = working;
    return OvSettingsHandler::ApplyChanges();
  }
  // Takes the live value back as the working one, then lets the base class drop the changed state.
  void ClearChanges() override {
    working = *live_;
    OvSettingsHandler::ClearChanges();
  }
  // The change is reported through the page, which passes it to the handler it is bound to at that
  // moment. A test therefore selects the handler's node first; otherwise a shared page would mark
  // the other handler as changed.
  void Edit(int v) {
    working = v;
    page_->Changed();
  }
  int* live_;
  int working;
  Page* page_;
  std::vector<std::string> subs_;
  bool allSubs_;
  // The list given to the latest AddPages call, from which the tests read what the selection was
  // resolved to.
  SubHandlerList shown;
  int pageUpdates = 0;
};

// Holds its handlers by shared pointer, so they and their pending edits outlive their registration
// in the dialog. AddProperties registers them in vector order and counts its calls.
struct View : OvPropertyHandlerAdder {
  std::vector<std::pair<std::string, std::shared_ptr<FakeHandler>>> handlers;
  // Decides the opening node when ShowDialog gets an empty name; if this is empty too, no handler
  // becomes active.
  std::string preferred;
  int adds = 0;
  void AddProperties(OvSettingsDialog* dialog) override {
    ++adds;
    for (auto& [text, h] : handlers) dialog->AddSettingsHandler(text.c_str(), h);
  }
  std::string GetPreferredActiveHandler() override { return preferred; }
};

void RegisterPages() {
  for (UINT id : {kTitlePage, kAxisPage}) {
    ui::DialogTemplate t;
    t.id = id;
    t.caption = id == kTitlePage ? "Title" : "Axis";
    t.rect = CRect(0, 0, 150, 80);
    t.style = WS_CHILD;
    ui::DialogTemplates::Register(t);
  }
}

// Members are destroyed in reverse order, so the handlers, the dialog and the view go before the
// pages, the three values and the helper that they point to.
struct SettingsDialogFixture : ::testing::Test {
  ui::test::Driver driver;
  PlotHelper helper;
  int header = 1, footer = 2, axis = 3;
  Page titlePage{kTitlePage}, axisPage{kAxisPage};
  View view;
  std::unique_ptr<OvSettingsDialog> dialog;
  std::shared_ptr<FakeHandler> hHeader, hFooter, hAxis;

  // Header and Footer share the title page, while Axis has its own page and three sub-handlers.
  // That covers both a switch that keeps the page and one that replaces it.
  void SetUp() override {
    RegisterPages();
    hHeader = std::make_shared<FakeHandler>(&header, &helper, &titlePage);
    hFooter = std::make_shared<FakeHandler>(&footer, &helper, &titlePage);
    hAxis = std::make_shared<FakeHandler>(&axis, &helper, &axisPage, std::vector<std::string>{"X", "Y", "Z"}, true);
    view.handlers = {{"Header", hHeader}, {"Footer", hFooter}, {"Axis", hAxis}};
    view.preferred = "Header";
    dialog = std::make_unique<OvSettingsDialog>();
  }
  // Runs while the pages and handlers of the fixture still exist, so the dialog can let go of them
  // before it is destroyed.
  void TearDown() override {
    dialog->ClearPropertiesHandler();
    dialog.reset();
  }
  // Returns the first node with this text, at any level of the tree, or null when there is none.
  // One test uses the null result to show that a node has gone.
  HTREEITEM Node(const char* text) {
    auto& tree = dialog->GetTree();
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextItem(i))
      if (tree.GetItemText(i) == text) return i;
    return nullptr;
  }
  // Clears the old selection, marks the given nodes and then calls OnSelectionChanged itself, so
  // the dialog evaluates the finished set. The texts must name existing nodes, as the result of
  // Node is passed on unchecked.
  void Select(std::vector<const char*> texts) {
    auto& tree = dialog->GetTree();
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextItem(i)) tree.SetItemState(i, 0, TVIS_SELECTED);
    for (const char* t : texts) tree.SetItemState(Node(t), TVIS_SELECTED, TVIS_SELECTED);
    tree.OnSelectionChanged();
  }
};

TEST_F(SettingsDialogFixture, OpensOnThePreferredHandlerWithTheTreeOfHandlers) {
  dialog->ShowDialog(&view, "");
  ASSERT_TRUE(dialog->GetSafeHwnd());
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->HandlerCount(), 3u);
  ASSERT_TRUE(Node("Axis"));
  EXPECT_EQ(dialog->GetTree().GetParentItem(Node("Y")), Node("Axis"));
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), hHeader.get());
  // The index -1 marks the handler's own node, as opposed to one of its sub-handlers.
  EXPECT_EQ(hHeader->shown, (SubHandlerList{{"Header", -1}}));
  EXPECT_STREQ(dialog->GetHandlerNode(hAxis), "Axis");
  // A handler that was not registered has no node, which shows as an empty text.
  EXPECT_STREQ(dialog->GetHandlerNode(std::make_shared<FakeHandler>(&axis, nullptr, &axisPage)), "");
  // A second open while visible does not register the handlers again.
  dialog->ShowDialog(&view, "Footer");
  EXPECT_EQ(view.adds, 1);
  EXPECT_EQ(dialog->HandlerCount(), 3u);
  // The name passed to ShowDialog wins over the view's preferred "Header".
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), hFooter.get());
}

TEST_F(SettingsDialogFixture, SelectionDecidesHandlerAndSubHandlers) {
  dialog->ShowDialog(&view, "");
  // Header then Footer: the same title page stays, counted once.
  Select({"Footer"});
  EXPECT_EQ(dialog->GetSheet().GetPageCount(), 1);
  EXPECT_EQ(dialog->GetSheet().GetPage(0), &titlePage);
  // The count stays at 1 because the reference taken for Header is given back when Footer adds the
  // page again.
  EXPECT_EQ(titlePage.CountRefs(), 1u);
  EXPECT_EQ(titlePage.GetSettingsHandler(), hFooter.get());

  Select({"Axis"});
  // Axis reports sub-handlers, so selecting its node stands for the whole list, where Header gave
  // itself with index -1.
  EXPECT_EQ(hAxis->shown, (SubHandlerList{{"X", 0}, {"Y", 1}, {"Z", 2}}));
  // A partial selection keeps the indices of the full list: Y is still 1 and Z still 2, not
  // renumbered from 0.
  Select({"Y", "Z"});
  EXPECT_EQ(hAxis->shown, (SubHandlerList{{"Y", 1}, {"Z", 2}}));
  EXPECT_EQ(dialog->GetSheet().GetPage(0), &axisPage);

  Select({"Header", "Y"});  // two handlers: nothing to edit together
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), OvPlot::DummyPropertiesHandler::Instance());
  EXPECT_EQ(dialog->GetSheet().GetPage(0), GetNoPropertiesPage());
  // An empty selection ends at the same dummy handler as a mixed one.
  Select({});
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), OvPlot::DummyPropertiesHandler::Instance());
}

TEST_F(SettingsDialogFixture, ApplyWritesEveryChangedHandlerAndUpdatesThePlotOnce) {
  dialog->ShowDialog(&view, "");
  EXPECT_FALSE(dialog->IsApplyEnabled());
  hHeader->Edit(10);
  EXPECT_TRUE(dialog->IsApplyEnabled());
  // Leaving Header for Footer must not lose the pending 10, although both handlers use the same
  // page.
  Select({"Footer"});
  hFooter->Edit(20);
  Select({"Axis"});
  hAxis->Edit(30);
  // The helper counts changed handlers, here Header, Footer and Axis. Apply takes the count down
  // from 3 to 0, and the plot is updated when the last one is applied.
  EXPECT_EQ(helper.Connected(), 3);
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_EQ(helper.updates, 1);
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_EQ(header, 10);
  EXPECT_EQ(footer, 20);
  EXPECT_EQ(axis, 30);
  // Axis is the active handler at this point, so its pages are refreshed after the apply.
  EXPECT_EQ(hAxis->pageUpdates, 1);
  EXPECT_FALSE(dialog->IsApplyEnabled());
  EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(SettingsDialogFixture, RefusedUpdateKeepsTheDialogOpenOnOK) {
  dialog->ShowDialog(&view, "");
  hHeader->Edit(10);
  helper.accept = false;
  driver.Click(*dialog, IDOK);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(hHeader->IsChanged());
  EXPECT_TRUE(dialog->IsApplyEnabled());
  // The handlers have to stay registered after a refused OK, or the second OK below would have
  // nothing to apply.
  EXPECT_EQ(dialog->HandlerCount(), 3u);
  helper.accept = true;
  driver.Click(*dialog, IDOK);
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->HandlerCount(), 0u);
  EXPECT_EQ(header, 10);
}

TEST_F(SettingsDialogFixture, CancelLeavesThePlotAndResetsTheWorkingCopies) {
  dialog->ShowDialog(&view, "");
  hHeader->Edit(10);
  driver.Click(*dialog, IDCANCEL);
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(header, 1);
  // Cancel resets the working copy as well; otherwise the next opening would show the discarded
  // 10.
  EXPECT_EQ(hHeader->working, 1);
  EXPECT_FALSE(hHeader->IsChanged());
  EXPECT_EQ(helper.Connected(), 0);
  EXPECT_EQ(helper.updates, 0);
  EXPECT_EQ(dialog->HandlerCount(), 0u);
}

TEST_F(SettingsDialogFixture, SubHandlerChangesRebuildTheNodeAndSwitchingViewsKeepsTheSelection) {
  dialog->ShowDialog(&view, "");
  Select({"Y"});
  // The sub-handler list is changed before the signal goes out, because the dialog reads the list
  // again while handling it.
  hAxis->subs_ = {"X", "Y"};
  hAxis->SubHandlersChanged(hAxis.get());
  EXPECT_FALSE(Node("Z"));
  // The selection survives the rebuild of the node because Y exists in the new list too.
  EXPECT_TRUE(dialog->GetTree().GetItemState(Node("Y"), TVIS_SELECTED));

  int axis2 = 5;
  Page otherAxisPage{kAxisPage};
  View other;
  auto otherAxis =
      std::make_shared<FakeHandler>(&axis2, &helper, &otherAxisPage, std::vector<std::string>{"X", "Y"}, true);
  other.handlers = {{"Axis", otherAxis}};
  dialog->UpdatePropertyHandlers(&other);
  EXPECT_EQ(dialog->HandlerCount(), 1u);
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), otherAxis.get());
  // The selection moves to the other view by node text: Y under Axis is found again and resolves
  // to the new handler's index 1.
  EXPECT_EQ(otherAxis->shown, (SubHandlerList{{"Y", 1}}));
  // The second view, its page and its value are locals of this test, so the dialog must release
  // them before the body ends, ahead of TearDown.
  dialog->ClearPropertiesHandler();
}

}  // namespace

namespace {

TEST_F(SettingsDialogFixture, SplitterDragWidensTheTreeAndMovesTheSheet) {
  dialog->ShowDialog(&view, "");
  CSplitterControl& bar = dialog->GetSplitter();
  ASSERT_TRUE(bar.GetSafeHwnd());
  // Returns the window's whole rectangle in the dialog's client coordinates, so that positions
  // before and after the drag can be compared.
  auto leftOf = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
  };
  const CRect treeBefore = leftOf(dialog->GetTree());
  const CRect sheetBefore = leftOf(dialog->GetSheet());
  // Mouse points are relative to the bar. Pressing at x 0 and dragging to x 30 moves it by 30
  // pixels.
  driver.PressMouse(bar, CPoint(0, 20));
  driver.DragMouse(bar, CPoint(30, 20));
  driver.ReleaseMouse(bar, CPoint(0, 20));  // the bar has followed the mouse
  EXPECT_EQ(leftOf(dialog->GetTree()).Width(), treeBefore.Width() + 30);
  EXPECT_EQ(leftOf(dialog->GetSheet()).left, sheetBefore.left + 30);
  // The right edge stays put, so the sheet becomes 30 pixels narrower instead of sliding to the
  // right.
  EXPECT_EQ(leftOf(dialog->GetSheet()).right, sheetBefore.right);
}

}  // namespace

namespace {

TEST_F(SettingsDialogFixture, ToggleAndCloseBoxKeepUnappliedEdits) {
  view.preferred = "";
  dialog->ShowDialog(&view, "");
  EXPECT_EQ(dialog->GetSheet().GetActiveHandler(), OvPlot::DummyPropertiesHandler::Instance());
  Select({"Header"});
  hHeader->Edit(10);
  // Toggling a visible dialog hides it and unregisters the handlers, but unlike Cancel it does not
  // clear their changes.
  dialog->ToggleWindow(&view, "");
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->HandlerCount(), 0u);
  EXPECT_TRUE(hHeader->IsChanged());  // kept by the view's handler
  dialog->ToggleWindow(&view, "Header");
  EXPECT_TRUE(dialog->IsWindowVisible());
  // No new edit was made since the dialog came back, so Apply is enabled purely by the change the
  // handler still holds.
  EXPECT_TRUE(dialog->IsApplyEnabled());
  driver.Close(*dialog);
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_TRUE(hHeader->IsChanged());
  EXPECT_EQ(header, 1);
  // Drops the pending edit, so the handler is no longer changed when the fixture is taken down.
  hHeader->ClearChanges();
}

}  // namespace
