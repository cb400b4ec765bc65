#pragma once
// A settings page's dividing lines: etched rules that stretch with the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CWnd.h"
#include "platform/window/StaticStyles.h"

namespace pagerules {

// Each dividing line of page is an etched rule, and the lines (and the
// fields of widening) stretch with the page's width.
inline void ExpectRulesThatWiden(CWnd& page, const std::vector<UINT>& rules, const std::vector<UINT>& widening) {
  ASSERT_TRUE(page.GetSafeHwnd());
  auto place = [&page](UINT id) {
    CRect r;
    page.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
    page.ScreenToClient(&r);
    return r;
  };
  std::vector<UINT> all = rules;
  all.insert(all.end(), widening.begin(), widening.end());
  std::vector<CRect> before;
  for (UINT id : all) {
    CWnd* control = page.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(control, nullptr) << id;
    if (std::find(rules.begin(), rules.end(), id) != rules.end()) {
      ASSERT_NE(dynamic_cast<CStatic*>(control), nullptr) << id;
      EXPECT_EQ(control->GetStyle() & 0x1F, SS_ETCHEDHORZ) << id << " is drawn as an etched line";
      EXPECT_TRUE(control->GetStyle() & WS_VISIBLE) << id;
    }
    before.push_back(place(id));
  }
  CRect size;
  page.GetClientRect(&size);
  page.MoveWindow(CRect(0, 0, size.Width() + 60, size.Height()));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const CRect now = place(all[i]);
    EXPECT_EQ(now.left, before[i].left) << all[i];
    EXPECT_EQ(now.right, before[i].right + 60) << all[i] << " widens with the page";
  }
  page.MoveWindow(CRect(0, 0, size.Width(), size.Height()));
}


}  // namespace pagerules
