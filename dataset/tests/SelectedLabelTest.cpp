// The selected label: toggling columns, the version count and broadcast,
// the label popup, and the record.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/SelectedLabel.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "streams/persist/StreamDirectory.h"

namespace {

using namespace recordtest;

// Reads positions 1 to Size(), since the vector counts from 1, and keeps the stored order. The
// tests below therefore check the order of the columns as well as which ones are there.
std::vector<int> LabelColumns(const NCIntegralVector<int, -99>* v) {
  std::vector<int> out;
  for (int k = 1; k <= v->Size(); ++k) out.push_back((*v)[k]);
  return out;
}

// Counts the selection broadcasts of every SelectedLabel.
class Listener : public ConstructDestructMessage {
public:
  Listener() { IWantToKnow(SelectedLabel::GetClassID(), this, SelectedLabel::MessageSelectionChanged); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message == SelectedLabel::MessageSelectionChanged) {
      ++count;
      lastSender = wrapper->sender;
    }
  }
  int count = 0;
  ConstructDestructMessage* lastSender = nullptr;
};

TEST(SelectedLabel, TogglingColumns) {
  SelectedLabel label;
  EXPECT_EQ(LabelColumns(label.GetSelectedShortLabel()), std::vector<int>{1});
  EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), std::vector<int>{1});

  Listener listener;
  // The count is static and other tests in the same process change it too, so the test compares
  // with a value taken here and not with a fixed number.
  const std::uint32_t before = SelectedLabel::GetVersionCount();
  label.SetSelected(1, true);  // removing the only column puts 1 back
  EXPECT_EQ(LabelColumns(label.GetSelectedShortLabel()), std::vector<int>{1});
  EXPECT_EQ(SelectedLabel::GetVersionCount(), before + 1);
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(listener.lastSender, &label);

  // With false the call toggles the long label, with true the short one. A column not yet selected
  // goes to the end, so 1, then 3, then 2 is kept in that order and not sorted.
  label.SetSelected(3, false);
  label.SetSelected(2, false);
  EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), (std::vector<int>{1, 3, 2}));
  label.SetSelected(3, false);
  EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), (std::vector<int>{1, 2}));
  label.SetSelected(1, false);
  label.SetSelected(2, false);
  EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), std::vector<int>{1});
  EXPECT_EQ(LabelColumns(label.GetSelectedShortLabel()), std::vector<int>{1});
  // Six calls of SetSelected so far give six broadcasts; putting column 1 back does not send one
  // of its own.
  EXPECT_EQ(listener.count, 6);

  // The copy has its own lists: the toggle of column 4 reaches it only through the later
  // assignment.
  SelectedLabel copy(label);
  label.SetSelected(4, true);
  EXPECT_EQ(LabelColumns(copy.GetSelectedShortLabel()), std::vector<int>{1});
  copy = label;
  EXPECT_EQ(LabelColumns(copy.GetSelectedShortLabel()), (std::vector<int>{1, 4}));
}

class ColumnObservations : public NCObservations {
public:
  // Starts at 2 because column 1 exists from the start, so n is the total number of columns and
  // Columns(1) adds none.
  void Columns(int n) {
    for (int k = 2; k <= n; ++k) AddSecondaryID(("L" + std::to_string(k)).c_str());
  }
};

struct Popup {
  CMenu parent;
  CMenu* sub = nullptr;
  CCmdUI ui;
  explicit Popup(int items) {
    CMenu inner;
    inner.CreatePopupMenu();
    // The old items carry the IDs 500 and up. The rebuilt popup is expected to number on from the
    // first of them, also where it has more items than before.
    for (int i = 0; i < items; ++i) inner.AppendMenu(MF_STRING, 500 + static_cast<UINT>(i), "old");
    parent.CreatePopupMenu();
    parent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&inner), "Label");
    sub = parent.GetSubMenu(0);
    ui.m_pSubMenu = sub;
  }
};

TEST(SelectedLabel, LabelPopup) {
  ColumnObservations one;
  CCmdUI disabled;
  SelectedLabel::OnUpdateLabelPopup(&disabled, &one, *one.GetSelectedLabel()->GetSelectedShortLabel());
  EXPECT_EQ(disabled.GetEnabledState(), 0);

  ColumnObservations three;
  three.Columns(3);
  NCIntegralVector<int, -99> selected;
  selected.push_back(3);
  selected.push_back(1);
  Popup popup(2);
  SelectedLabel::OnUpdateLabelPopup(&popup.ui, &three, selected);
  EXPECT_EQ(popup.ui.GetEnabledState(), 1);
  ASSERT_EQ(popup.sub->GetMenuItemCount(), 3);
  const UINT expectedChecks[] = {MF_CHECKED, 0, MF_CHECKED};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(popup.sub->GetMenuItemID(i), 500u + static_cast<UINT>(i));
    EXPECT_EQ(popup.sub->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED, expectedChecks[i]);
  }
  CString text;
  popup.sub->GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Obs ID (L2)");

  ColumnObservations twelve;
  twelve.Columns(12);
  Popup big(1);
  SelectedLabel::OnUpdateLabelPopup(&big.ui, &twelve, *twelve.GetSelectedLabel()->GetSelectedLongLabel());
  // Twelve columns give ten items and then "More...", eleven in all. The popup began with one
  // item, ID 500, so the last gets 500 + 10 = 510.
  ASSERT_EQ(big.sub->GetMenuItemCount(), 11);
  EXPECT_EQ(big.sub->GetMenuItemID(10), 510u);
  big.sub->GetMenuString(10, text, MF_BYPOSITION);
  EXPECT_EQ(text, "More...");
  EXPECT_EQ(big.sub->GetMenuState(10, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(big.sub->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);

  // Without a submenu there is nothing to fill, but the command is still enabled because there are
  // twelve columns to choose from.
  CCmdUI noMenu;
  SelectedLabel::OnUpdateLabelPopup(&noMenu, &twelve, selected);
  EXPECT_EQ(noMenu.GetEnabledState(), 1);
}

std::string LabelRecord(std::int16_t version, std::uint32_t count, const NCIntegralVector<int, -99>& longLabel,
                        const NCIntegralVector<int, -99>& shortLabel) {
  std::ostringstream os(std::ios::binary);
  Tag(os, "SELECTED_LABLE", version);
  Base(os);
  // Version 2 stores the count and the two labels as three parts behind a directory; any other
  // number, also the refused 3, is written here as plain values in the same order, long label
  // first.
  if (version == 2) {
    OutputStreamDirectory dir(os, 3);
    U32(dir.GetOutput(0), count);
    dir.GetOutput(1) << longLabel;
    dir.GetOutput(2) << shortLabel;
    dir.Close();
  } else {
    U32(os, count);
    os << longLabel << shortLabel;
  }
  return os.str();
}

TEST(SelectedLabelRecord, VersionsOneAndTwoReadAndSetTheCount) {
  NCIntegralVector<int, -99> longLabel, shortLabel, empty;
  longLabel.push_back(2);
  longLabel.push_back(1);
  shortLabel.push_back(3);
  for (std::int16_t version : {1, 2}) {
    SCOPED_TRACE(version);
    SelectedLabel label;
    // The count stored is 1001 or 1002, so a value left from the round before cannot pass for the
    // one just read.
    ASSERT_TRUE(ReadFrom(LabelRecord(version, 1000 + version, longLabel, shortLabel), label));
    EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), (std::vector<int>{2, 1}));
    EXPECT_EQ(LabelColumns(label.GetSelectedShortLabel()), std::vector<int>{3});
    EXPECT_EQ(SelectedLabel::GetVersionCount(), 1000u + static_cast<std::uint32_t>(version));
  }
  SelectedLabel label;
  ASSERT_TRUE(ReadFrom(LabelRecord(2, 7, empty, empty), label));
  EXPECT_EQ(LabelColumns(label.GetSelectedLongLabel()), std::vector<int>{1}) << "a stored empty label shows column 1";

  SelectedLabel refused;
  EXPECT_FALSE(ReadFrom(LabelRecord(3, 7, longLabel, shortLabel), refused));
  const std::string good = LabelRecord(2, 7, longLabel, shortLabel);
  // Cuts the record at 0, 3, 6 and so on, below its full length; a reader that accepted a partial
  // record would show up here with its length.
  for (std::size_t n = 0; n < good.size(); n += 3) {
    SelectedLabel cut;
    EXPECT_FALSE(ReadFrom(good.substr(0, n), cut)) << n;
  }

  SelectedLabel written;
  written.SetSelected(5, true);
  const std::uint32_t count = SelectedLabel::GetVersionCount();
  SelectedLabel back;
  ASSERT_TRUE(ReadFrom(Written(written), back));
  EXPECT_EQ(LabelColumns(back.GetSelectedShortLabel()), (std::vector<int>{1, 5}));
  EXPECT_EQ(SelectedLabel::GetVersionCount(), count);
}

}  // namespace
