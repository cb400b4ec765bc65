// The filter list popup's filtering, remembered size and filters, and the
// pick, without the popup bar.
#include <string>
#include <vector>

#include "winframework/controls/FilterListPopup.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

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
  FilterListPopupState state(&items, 2);
  // The initial item is kept (and selected) whatever the first filter.
  EXPECT_EQ(state.ApplyFilter("a", {}), std::vector<int>{2});
  EXPECT_EQ(Shown(state), (std::vector<std::string>{"apple", "banana", "cherry", "avocado"}));
  EXPECT_EQ(state.ColumnTitle(), "4 of 5 items visible");
  // Row 3 (avocado) stays selected under its new row number.
  EXPECT_EQ(state.ApplyFilter("v", {3}), std::vector<int>{0});
  EXPECT_EQ(Shown(state), std::vector<std::string>{"avocado"});
  // Without a kept selection the first row is selected; none when empty.
  EXPECT_EQ(state.ApplyFilter("b", {}), std::vector<int>{0});
  EXPECT_TRUE(state.ApplyFilter("zzz", {}).empty());
  EXPECT_EQ(state.ColumnTitle(), "0 of 5 items visible");
}

TEST_F(FilterTest, SizesAndFiltersAreReadWithinTheirLimits) {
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
    EXPECT_EQ(state.Pick(7, "a"), FilterListPopupState::kNone);
  }
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "NumFilters", -1), static_cast<UINT>(-1));
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", -1), static_cast<UINT>(-1));
  FilterListPopupState state(&items, FilterListPopupState::kNone);
  state.ApplyFilter("ta", {});
  state.SetSize(300, 400);
  EXPECT_EQ(state.Pick(0, "ta"), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "Width", 0), 300u);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("PopupFilterListCtrl", "NumFilters", 0), 1u);
  EXPECT_EQ(AfxGetApp()->GetProfileString("PopupFilterListCtrl", "Filter0", ""), "ta");
  // The same filter again stays once; a new one goes to the front.
  FilterListPopupState again(&items, FilterListPopupState::kNone);
  again.ApplyFilter("m", {});
  again.Pick(0, "ta");
  again.Pick(0, "m");
  EXPECT_EQ(again.History(), (std::vector<std::string>{"m", "ta"}));
}

}  // namespace
