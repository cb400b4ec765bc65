// The filter list popup's filtering, remembered size and filters, and the
// pick, without the popup bar.
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/FilterListCtrlPopupBar.h"
#include "winframework/controls/FilterListPopup.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

// The strings live inside the object, so a pointer from GetFilterItemText stays valid as long as
// the Items does. The tests declare each Items before the popup state that takes its address, so
// the state is destroyed first.
class Items : public FilterListItems {
public:
  explicit Items(std::vector<std::string> texts) : m_texts(std::move(texts)) {}
  unsigned GetFilterItemCount() const override { return static_cast<unsigned>(m_texts.size()); }
  const char* GetFilterItemText(unsigned index) const override { return m_texts.at(index).c_str(); }

private:
  std::vector<std::string> m_texts;
};

class FilterTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    // The base must run first: it points the registry store at the temporary folder. App() then
    // creates the application whose profile the tests read and write through AfxGetApp().
    wftest::FrameworkWorld::SetUp();
    App();
  }
  std::vector<std::string> Shown(const FilterListPopupState& state) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < state.Visible().size(); ++r) out.emplace_back(state.RowText(static_cast<int>(r)));
    return out;
  }
};

TEST_F(FilterTest, PlainTextIsContainedAndWildcardsMatchTheWholeText) {
  // "ab" without wildcards may stand anywhere and ignores case, so "Cab" and "ABC" both stay.
  // "a*c" must cover the whole text, which drops "xabc", and each "?" stands for exactly one
  // character, so "?b?" drops the two-letter "ab".
  struct Case {
    const char* filter;
    std::vector<std::string> items;
    std::vector<std::string> shown;
  } cases[] = {
      {"ab", {"Cab", "ABC", "xyz"}, {"Cab", "ABC"}},
      {"a*c", {"abc", "ABXC", "xabc"}, {"abc", "ABXC"}},
      {"?b?", {"abc", "ab", "xbz"}, {"abc", "xbz"}},
      {"", {"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    Items items(c.items);
    FilterListPopupState state(&items, FilterListPopupState::kNone);
    state.ApplyFilter(c.filter, {});
    EXPECT_EQ(Shown(state), c.shown) << c.filter;
  }
}

TEST_F(FilterTest, TheSelectionAndTheInitialItemSurviveFiltering) {
  Items items({"apple", "banana", "cherry", "avocado", "blueberry"});
  // Item 2 is "cherry", which has no "a". ApplyFilter returns the row numbers to select, counted
  // in the filtered list.
  FilterListPopupState state(&items, 2);
  // The initial item is kept (and selected) whatever the first filter.
  EXPECT_EQ(state.ApplyFilter("a", {}), std::vector<int>{2});
  EXPECT_EQ(Shown(state), (std::vector<std::string>{"apple", "banana", "cherry", "avocado"}));
  // "apple", "banana" and "avocado" match, "cherry" is kept as the initial item, and only
  // "blueberry" is hidden: 4 of 5.
  EXPECT_EQ(state.ColumnTitle(), "4 of 5 items visible");
  // Row 3 (avocado) stays selected under its new row number.
  EXPECT_EQ(state.ApplyFilter("v", {3}), std::vector<int>{0});
  // "cherry" is gone now: the initial item is exempt from the first filter only.
  EXPECT_EQ(Shown(state), std::vector<std::string>{"avocado"});
  // Without a kept selection the first row is selected; none when empty.
  EXPECT_EQ(state.ApplyFilter("b", {}), std::vector<int>{0});
  EXPECT_TRUE(state.ApplyFilter("zzz", {}).empty());
  EXPECT_EQ(state.ColumnTitle(), "0 of 5 items visible");
}

TEST_F(FilterTest, SizesAndFiltersAreReadWithinTheirLimits) {
  // The three limits at work: a width of 100 is raised to 250, a height of 600 is taken as it is,
  // and of 35 stored filters the first 20 are read.
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "Width", 100);
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "Height", 600);
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "NumFilters", 35);
  for (int i = 0; i < 35; ++i)
    AfxGetApp()->WriteProfileString("PopupFilterListCtrl", ("Filter" + std::to_string(i)).c_str(),
                                    ("f" + std::to_string(i)).c_str());
  Items items({"a"});
  FilterListPopupState state(&items, FilterListPopupState::kNone);
  EXPECT_EQ(state.GetWidth(), 250);
  EXPECT_EQ(state.GetHeight(), 600);
  // An assertion that ends the test here, because front() on an empty history would be undefined.
  ASSERT_EQ(state.History().size(), 20u);
  EXPECT_EQ(state.History().front(), "f0");
}

TEST_F(FilterTest, OnlyAPickWritesTheSettings) {
  Items items({"alpha", "beta", "gamma"});
  {
    // Closed without a pick: nothing is written.
    FilterListPopupState state(&items, FilterListPopupState::kNone);
    state.ApplyFilter("a", {});
    state.SetSize(300, 400);
    // All three items contain "a", so the rows are 0 to 2. Row 7 does not exist, and such a pick
    // returns kNone and saves neither the size nor the filter.
    EXPECT_EQ(state.Pick(7, "a"), FilterListPopupState::kNone);
  }
  // The default -1 comes back, converted to UINT, only when the value is absent, so it tells
  // "never written" apart from a stored 0.
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "NumFilters", -1), static_cast<UINT>(-1));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", -1), static_cast<UINT>(-1));
  FilterListPopupState state(&items, FilterListPopupState::kNone);
  state.ApplyFilter("ta", {});
  state.SetSize(300, 400);
  // "ta" leaves only "beta". Pick takes a row of the filtered list, here 0, and answers the index
  // in the full list, here 1.
  EXPECT_EQ(state.Pick(0, "ta"), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", 0), 300u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "NumFilters", 0), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileString("PopupFilterListCtrl", "Filter0", ""), "ta");
  // The same filter again stays once; a new one goes to the front.
  FilterListPopupState again(&items, FilterListPopupState::kNone);
  again.ApplyFilter("m", {});
  // The filter to remember is passed to Pick separately from the one applied, so this pick records
  // "ta" while "m" is in force. "ta" was already saved by the state above and must not appear
  // twice.
  again.Pick(0, "ta");
  again.Pick(0, "m");
  EXPECT_EQ(again.History(), (std::vector<std::string>{"m", "ta"}));
}

// The popup window tracked as a popup bar: what the user does while it is
// open runs in the popup window tracker, as the nested loop would run it.
class PopupTest : public FilterTest {
protected:
  void SetUp() override {
    // The parent's corner at (100, 200) is what the default position of the popup is derived from.
    FilterTest::SetUp();
    m_parent.CreateEx(0, "", "parent", WS_POPUP | WS_VISIBLE, CRect(100, 200, 600, 700), nullptr, 0);
  }
  void TearDown() override {
    // The tracker holds a lambda that captures this fixture, so it is removed before the fixture's
    // window and the application go.
    XTPSetPopupWindowTracker(nullptr);
    m_parent.DestroyWindow();
    FilterTest::TearDown();
  }
  // Tracks the popup over items; act runs while it is open.
  unsigned Track(const Items& items, std::function<void(FilterListCtrlPopupBar&)> act, CPoint at = CPoint(-1, -1),
                 unsigned initial = FilterListPopupState::kNone) {
    // The tracker keeps its own copy of act and stays installed after Track returns, until the
    // next Track or TearDown replaces it. An act that captures locals by reference is run only
    // inside the call below, while they exist.
    XTPSetPopupWindowTracker([this, act](CXTPPopupBar& popup) {
      auto& bar = dynamic_cast<FilterListCtrlPopupBar&>(popup);
      // Position and visibility are recorded before act runs, because act may resize or close the
      // popup. The Enter test relies on this: it sees the opening height of 500 although act
      // changes it to 420.
      m_shownAt = CRect();
      bar.GetWindowRect(&m_shownAt);
      m_wasVisible = bar.IsWindowVisible() != FALSE;
      act(bar);
    });
    return TrackFilterListCtrlPopup(&m_parent, at, items, initial);
  }
  // Reads the texts out of the list control itself, so the tests check what the window displays
  // and not only the state behind it.
  static std::vector<std::string> Rows(FilterListCtrlPopupBar& bar) {
    std::vector<std::string> out;
    CListCtrl& list = *bar.GetList();
    for (int r = 0; r < list.GetItemCount(); ++r) out.emplace_back(list.GetItemText(r, 0).str());
    return out;
  }
  ui::test::Driver m_driver;
  CWnd m_parent;
  CRect m_shownAt;
  bool m_wasVisible = false;
};

TEST_F(PopupTest, TypingFiltersOnce500msAfterTheLastKeyAndAClickPicks) {
  Items items({"Cab", "xyz", "ABC", "abd"});
  const unsigned picked = Track(items, [this](FilterListCtrlPopupBar& bar) {
    EXPECT_EQ(Rows(bar).size(), 4u);
    m_driver.Type(bar, FilterListCtrlPopupBar::kFilterBoxId, "a");
    m_driver.AdvanceClock(300);
    m_driver.Type(bar, FilterListCtrlPopupBar::kFilterBoxId, "b");
    // 600 ms after the first key, 300 after the last: still unfiltered.
    m_driver.AdvanceClock(300);
    EXPECT_EQ(Rows(bar).size(), 4u);
    // Each key restarts the wait. "b" came at 300 ms, so the filter is due at 800 ms, which these
    // last 200 ms reach.
    m_driver.AdvanceClock(200);
    EXPECT_EQ(Rows(bar), (std::vector<std::string>{"Cab", "ABC", "abd"}));
    LVCOLUMN column{};
    char title[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    bar.GetList()->GetColumn(0, &column);
    EXPECT_STREQ(title, "3 of 4 items visible");
    // Row 1 of the filtered list is "ABC", whose index among all the items is 2; that index is
    // what Track returns.
    m_driver.ClickListItem(*bar.GetList(), 1);
  });
  EXPECT_EQ(picked, 2u);
  EXPECT_TRUE(m_wasVisible);
  // Placed at the parent's corner moved by (5, 5), with the least size.
  EXPECT_EQ(m_shownAt.TopLeft(), CPoint(105, 205));
  EXPECT_EQ(m_shownAt.Size(), CSize(250, 350));
  // Only the text in force at the pick is remembered; the intermediate "a" leaves no entry, so the
  // count below is 1.
  EXPECT_EQ(AfxGetApp()->GetProfileString("PopupFilterListCtrl", "Filter0", ""), "ab");
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "NumFilters", 0), 1u);
}

TEST_F(PopupTest, ClosingWithoutAPickReturnsNoneAndWritesNothing) {
  Items items({"a", "b"});
  struct Case {
    const char* what;
    std::function<void(ui::test::Driver&, FilterListCtrlPopupBar&)> act;
  } cases[] = {
      {"escape", [](ui::test::Driver& d, FilterListCtrlPopupBar& bar) { d.KeyDown(*bar.GetList(), VK_ESCAPE); }},
      {"the loop gives up", [](ui::test::Driver&, FilterListCtrlPopupBar&) {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Track(items, [&](FilterListCtrlPopupBar& bar) { c.act(m_driver, bar); }), 0xFFFFFFFFu) << c.what;
    // The default 7 coming back shows that no width was stored.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", 7), 7u) << c.what;
  }
  // Without a tracker the headless modal runner closes it at once.
  XTPSetPopupWindowTracker(nullptr);
  EXPECT_EQ(TrackFilterListCtrlPopup(&m_parent, CPoint(10, 10), items, FilterListPopupState::kNone), 0xFFFFFFFFu);
}

TEST_F(PopupTest, EnterPicksTheSelectionAndHistoryEntriesFilterAtOnce) {
  // The settings have to be in place before the popup opens. The stored width of 100 is raised to
  // 250, so a popup opened at (30, 40) ends at x 280, and the height of 500 puts its lower edge at
  // 540.
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "Width", 100);
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "Height", 500);
  AfxGetApp()->WriteProfileInt("PopupFilterListCtrl", "NumFilters", 1);
  AfxGetApp()->WriteProfileString("PopupFilterListCtrl", "Filter0", "a*c");
  Items items({"abc", "xabc", "ABXC", "q"});
  const unsigned picked = Track(
      items,
      [this](FilterListCtrlPopupBar& bar) {
        // The initial item is selected and kept by the first filtering.
        EXPECT_EQ(bar.GetList()->GetNextItem(-1, LVNI_SELECTED), 3);
        // No clock is advanced here: a history entry filters at once, unlike typing. "q", the
        // initial item, disappears because its exemption was used up by the filtering at opening.
        m_driver.ChooseComboEntry(bar, FilterListCtrlPopupBar::kFilterBoxId, 0);
        EXPECT_EQ(Rows(bar), (std::vector<std::string>{"abc", "ABXC"}));
        m_driver.KeyDown(*bar.GetList(), VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), bar.GetFilterBox());
        m_driver.KeyDown(*bar.GetFilterBox(), VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), bar.GetList());
        // Row 1 is "ABXC", item 2. Row 0 is deselected so that Enter finds row 1 as the only
        // selected row.
        bar.GetList()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        bar.GetList()->SetItemState(0, 0, LVIS_SELECTED);
        // Resizing below the least size keeps it; the size is remembered.
        m_driver.Resize(bar, 200, 420);
        m_driver.KeyDown(*bar.GetList(), VK_RETURN);
      },
      CPoint(30, 40), 3);
  EXPECT_EQ(m_shownAt, CRect(30, 40, 280, 540));
  EXPECT_EQ(picked, 2u);
  // The width of 200 asked for is below the least width and becomes 250, while the height of 420
  // is above the least height of 350 and is saved unchanged.
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", 0), 250u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Height", 0), 420u);
  EXPECT_EQ(AfxGetApp()->GetProfileString("PopupFilterListCtrl", "Filter0", ""), "a*c");
}

// The list selects the row the mouse rests on, so Enter takes the row the
// user points at; rows the mouse only passes over are not taken.
TEST_F(PopupTest, TheRowTheMouseRestsOnIsSelectedAndEnterPicksIt) {
  Items items({"a", "b", "c", "d"});
  const unsigned picked = Track(items, [this](FilterListCtrlPopupBar& bar) {
    CListCtrl& list = *bar.GetList();
    // Aims at the centre of the row's rectangle, so the mouse is surely over that row and not on a
    // border between two.
    auto moveOver = [this, &list](int row) {
      CRect r;
      list.GetItemRect(row, &r, LVIR_BOUNDS);
      m_driver.MoveMouse(list, r.CenterPoint());
    };
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    moveOver(1);
    // 200 ms on row 1 are too short to select it, and moving on to row 2 starts the wait again.
    // Nothing changes after 399 ms there; the 400th selects the row.
    m_driver.AdvanceClock(200);
    moveOver(2);
    m_driver.AdvanceClock(399);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0) << "the mouse has not rested yet";
    m_driver.AdvanceClock(1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // The search starts after row 2, so -1 means no later row is selected; the check before it
    // found no earlier one.
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1) << "one row selected";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    m_driver.KeyDown(list, VK_RETURN);
  });
  EXPECT_EQ(picked, 2u);
}

}  // namespace
