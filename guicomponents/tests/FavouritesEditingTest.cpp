// The favourites tree in front of the user: labels edited in place (who may
// start an edit, what the keys do, what becomes the name) and the pane's
// own drawing of separators and of items by their state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "guicomponents/favourites/FavouritesView.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/Accelerators.h"
#include "platform/window/headless/Driver.h"

namespace favouriteseditingtest {

constexpr UINT kEditID = 1;
constexpr UINT kVkF2 = 0x71;

const ACCEL kKeys[] = {
    {FVIRTKEY | FNOINVERT, kVkF2, FavouritesTree::kRename},
    {FVIRTKEY | FNOINVERT, VK_DELETE, FavouritesTree::kDelete},
};
const OvResource kKeyTable[] = {{RT_ACCELERATOR, FavouritesTree::kAccelerators, nullptr, kKeys, sizeof kKeys}};

class CountingManager : public FavouritesManager {
public:
  std::vector<int> changed;
  void OnFavouritesChanged(int id) override { changed.push_back(id); }
};

// A command whose availability the test sets.
class Switchable : public FavouriteCommandItem {
public:
  Switchable(const char* name, bool enabled) : FavouriteCommandItem(name, 32901), enabled(enabled) {}
  bool Enable() override { return enabled; }
  bool enabled;
};

class FavouritesEditingTest : public ::testing::Test {
protected:
  void SetUp() override {
    OvRegisterResources(nullptr, kKeyTable, 1);
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
    tree.reset(FavouritesUtilities::CreateFavouritesTree(&parent, &manager, 16258));
    ASSERT_NE(tree, nullptr);
    tree->MoveWindow(CRect(0, 0, 300, 400));
    tree->ShowWindow(SW_SHOW);
  }
  void Select(std::initializer_list<HTREEITEM> items) {
    tree->ClearSelection();
    for (HTREEITEM item : items) tree->SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  }
  HTREEITEM AddTop(FavouriteItem* item) {
    tree->ClearSelection();
    HTREEITEM last = tree->GetRootItem();
    while (last != nullptr && tree->GetNextSiblingItem(last) != nullptr) last = tree->GetNextSiblingItem(last);
    if (last != nullptr) Select({last});
    HTREEITEM added = tree->AddToFavourites(item);
    tree->EndLabelEdit(false);
    return added;
  }
  // A key as the message loop hands it over: first to the tree's translation.
  bool PressInBox(UINT key) {
    CEdit* box = tree->GetEditControl();
    MSG msg{};
    msg.hwnd = box != nullptr ? box->GetSafeHwnd() : tree->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = 1;
    return tree->PreTranslateMessage(&msg) != FALSE;
  }

  ui::test::Driver driver{false};
  CWnd parent;
  CountingManager manager;
  std::unique_ptr<FavouritesTree> tree;
};

TEST_F(FavouritesEditingTest, RenamingEditsTheLabelInPlace) {
  const std::string longName(200, 'x');
  const struct {
    const char* name;
    std::string typed;
    int caret;  // where the caret goes before Delete is pressed, -1: no Delete
    UINT endKey;  // 0: the focus leaves the box instead
    const char* result;
  } cases[] = {
      {"typed and Enter", "Renamed", -1, VK_RETURN, "Renamed"},
      {"trimmed", "  Spaced  ", -1, VK_RETURN, "Spaced"},
      {"Escape keeps the name", "Other", -1, VK_ESCAPE, "Old"},
      {"blank keeps the name", "   ", -1, VK_RETURN, "Old"},
      {"Delete takes a character", "abc", 0, VK_RETURN, "bc"},
      {"leaving the box ends the edit", "Left", -1, 0, "Left"},
      {"at most 127 characters", longName, -1, VK_RETURN, nullptr},
  };
  for (const auto& c : cases) {
    tree->DeleteTree();
    HTREEITEM item = AddTop(new FavouriteCommandItem("Old", 32900));
    Select({item});
    manager.changed.clear();
    ASSERT_TRUE(tree->BeginRenameSelectedItem()) << c.name;
    ASSERT_TRUE(tree->IsEditingLabel());
    CEdit* box = tree->GetEditControl();
    ASSERT_NE(box, nullptr);
    CString shown;
    box->GetWindowText(shown);
    EXPECT_EQ(shown, "Old");
    EXPECT_EQ(box->GetLimitText(), 127u);
    EXPECT_EQ(manager.changed.size(), 1u) << c.name;  // told when the rename begins

    driver.Type(*tree, kEditID, c.typed);
    if (c.caret >= 0) {
      box->SetSel(c.caret, c.caret);
      EXPECT_TRUE(PressInBox(VK_DELETE));
      EXPECT_TRUE(tree->IsEditingLabel()) << c.name;
      EXPECT_EQ(tree->GetCount(), 1u) << "Delete deletes characters, not items";
    }
    if (c.endKey != 0) {
      EXPECT_TRUE(PressInBox(c.endKey)) << c.name;
    } else {
      tree->SetFocus();
    }
    EXPECT_FALSE(tree->IsEditingLabel()) << c.name;
    EXPECT_FALSE(box->IsWindowVisible()) << c.name;
    const std::string want = c.result != nullptr ? c.result : std::string(127, 'x');
    EXPECT_EQ(tree->GetItemText(item).GetString(), want) << c.name;
    EXPECT_EQ(tree->GetFavouriteItem(item)->GetName().GetString(), want) << c.name;
    // A new name is reported once more, when it is in.
    EXPECT_EQ(manager.changed.size(), want == "Old" ? 1u : 2u) << c.name;
  }
}

TEST_F(FavouritesEditingTest, OnlyTheTreeStartsEdits) {
  HTREEITEM item = AddTop(new FavouriteCommandItem("Old", 32900));
  EXPECT_EQ(tree->EditLabel(item), nullptr);
  EXPECT_FALSE(tree->IsEditingLabel());
  // Without the label-editing style the tree does not start one either.
  tree->ModifyStyle(TVS_EDITLABELS, 0);
  Select({item});
  EXPECT_FALSE(tree->BeginRenameSelectedItem());
  EXPECT_FALSE(tree->IsEditingLabel());
}

TEST_F(FavouritesEditingTest, KeysGoToTheBoxWhileALabelIsEditedAndToTheTreeOtherwise) {
  HTREEITEM item = AddTop(new FavouriteCommandItem("Old", 32900));
  AddTop(new FavouriteCommandItem("Other", 32900));
  Select({item});
  // F2 renames.
  EXPECT_TRUE(PressInBox(kVkF2));
  ASSERT_TRUE(tree->IsEditingLabel());
  EXPECT_EQ(tree->GetEditItem(), item);
  // Delete edits the text, not the tree.
  tree->GetEditControl()->SetSel(0, 0);
  EXPECT_TRUE(PressInBox(VK_DELETE));
  EXPECT_EQ(tree->GetCount(), 2u);
  EXPECT_TRUE(PressInBox(VK_RETURN));
  EXPECT_EQ(tree->GetItemText(item), "ld");
  // Outside an edit Delete deletes the selection, after asking.
  Select({item});
  driver.AnswerMessageBox(IDYES);
  EXPECT_TRUE(PressInBox(VK_DELETE));
  EXPECT_EQ(tree->GetCount(), 1u);
  EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Other");
}

TEST_F(FavouritesEditingTest, ANewFolderIsNamedAtOnce) {
  HTREEITEM folder = tree->AddNewFolder();
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(tree->IsEditingLabel());
  EXPECT_EQ(tree->GetEditItem(), folder);
  driver.Type(*tree, kEditID, "Reports");
  EXPECT_TRUE(PressInBox(VK_RETURN));
  EXPECT_EQ(tree->GetItemText(folder), "Reports");
  EXPECT_EQ(tree->GetFavouriteItem(folder)->GetName(), "Reports");
  // A second new folder ends nothing it should not: the first keeps its name.
  HTREEITEM second = tree->AddNewFolder();
  EXPECT_EQ(tree->GetEditItem(), second);
  EXPECT_EQ(tree->GetItemText(second), "New Folder");
  // A folder deleted while its label is edited takes the edit with it.
  tree->DeleteItem(second);
  EXPECT_FALSE(tree->IsEditingLabel());
  EXPECT_EQ(tree->GetItemText(folder), "Reports");
}

// ---- drawing ----

class PaneDrawingTest : public FavouritesEditingTest {
protected:
  struct Picture {
    CBitmap bitmap;
    CDC dc;
  };
  std::unique_ptr<Picture> Paint() {
    auto p = std::make_unique<Picture>();
    CRect r;
    tree->GetClientRect(&r);
    p->bitmap.CreateBitmap(r.Width(), r.Height(), 1, 32, nullptr);
    p->dc.CreateCompatibleDC(nullptr);
    p->dc.SelectObject(&p->bitmap);
    tree->PaintTree(p->dc);
    return p;
  }
  CRect Label(HTREEITEM item) {
    CRect r;
    EXPECT_TRUE(tree->GetItemRect(item, &r, TRUE));
    return r;
  }
  CRect Row(HTREEITEM item) {
    CRect r;
    EXPECT_TRUE(tree->GetItemRect(item, &r, FALSE));
    return r;
  }
  // The darkest pixel of a label: the core of its text.
  static COLORREF Ink(const CDC& dc, const CRect& r) {
    COLORREF best = RGB(255, 255, 255);
    int lightness = 3 * 255 + 1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        const int l = GetRValue(c) + GetGValue(c) + GetBValue(c);
        if (l < lightness) {
          lightness = l;
          best = c;
        }
      }
    return best;
  }
};

TEST_F(PaneDrawingTest, ItemsAreDrawnInTheColoursOfTheirState) {
  HTREEITEM plain = AddTop(new Switchable("Plain", true));
  HTREEITEM off = AddTop(new Switchable("Unavailable", false));
  HTREEITEM separator = AddTop(new SeparatorItem());
  HTREEITEM chosen = AddTop(new Switchable("Chosen", true));
  HTREEITEM chosenOff = AddTop(new Switchable("Chosen but unavailable", false));
  Select({chosen, chosenOff});

  auto p = Paint();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // Backgrounds: a pixel inside the label, left of its text.
  auto back = [&](HTREEITEM item) { return p->dc.GetPixel(Label(item).left + 1, Label(item).top + 1); };
  EXPECT_EQ(back(plain), window);
  EXPECT_EQ(back(off), window);
  EXPECT_EQ(back(chosen), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(back(chosenOff), RGB(191, 205, 219));
  // Text: window text, grey for an unavailable favourite.
  const COLORREF ink = Ink(p->dc, Label(plain));
  EXPECT_LT(GetRValue(ink) + GetGValue(ink) + GetBValue(ink), 3 * 60);
  const COLORREF grey = Ink(p->dc, Label(off));
  const COLORREF grayText = GetSysColor(COLOR_GRAYTEXT);
  EXPECT_NEAR(GetRValue(grey), GetRValue(grayText), 25);
  EXPECT_NEAR(GetBValue(grey), GetBValue(grayText), 25);

  // The separator: a band of three rows in the 3D face colour, centred in
  // its row, and nothing else.
  const CRect row = Row(separator);
  const int bandTop = row.top + (row.Height() - 3) / 2;
  for (int y = row.top; y < row.bottom; ++y) {
    const bool inBand = y >= bandTop && y < bandTop + 3;
    EXPECT_EQ(p->dc.GetPixel(row.left + 40, y), inBand ? GetSysColor(COLOR_3DFACE) : window) << "row " << y;
  }
}

TEST_F(PaneDrawingTest, TheItemUnderThePointerIsHotAndAnEditHidesTheSelection) {
  HTREEITEM plain = AddTop(new Switchable("Plain", true));
  HTREEITEM off = AddTop(new Switchable("Unavailable", false));
  tree->ClearSelection();
  const CRect label = Label(plain);
  driver.MoveMouse(*tree, CPoint(label.left + 3, label.CenterPoint().y));
  EXPECT_EQ(tree->GetHotItem(), plain);
  auto p = Paint();
  const COLORREF hot = Ink(p->dc, Label(plain));
  EXPECT_GT(GetBValue(hot), GetRValue(hot) + 60) << "the hot-track colour";
  // A hot favourite that is unavailable stays grey.
  driver.MoveMouse(*tree, CPoint(Label(off).left + 3, Label(off).CenterPoint().y));
  EXPECT_EQ(tree->GetHotItem(), off);
  p = Paint();
  const COLORREF grey = Ink(p->dc, Label(off));
  EXPECT_LT(std::abs(GetBValue(grey) - GetRValue(grey)), 20);

  // While a label is edited the selected item is drawn as any other.
  Select({plain});
  ASSERT_TRUE(tree->BeginRenameSelectedItem());
  p = Paint();
  EXPECT_NE(p->dc.GetPixel(Label(plain).left + 1, Label(plain).top + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(PressInBox(VK_ESCAPE));
  p = Paint();
  EXPECT_EQ(p->dc.GetPixel(Label(plain).left + 1, Label(plain).top + 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(PaneDrawingTest, ASelectedItemShowsItsSecondImage) {
  std::vector<std::uint32_t> red(16 * 16, 0xFFFF0000u), blue(16 * 16, 0xFF0000FFu);
  HICON redIcon = OvCreateIconFromPixels(red.data(), 16, 16);
  HICON blueIcon = OvCreateIconFromPixels(blue.data(), 16, 16);
  const int normal = tree->AddIconToImageList(redIcon);
  const int expanded = tree->AddIconToImageList(blueIcon);
  ASSERT_GE(normal, 0);
  ASSERT_NE(normal, expanded);
  HTREEITEM item = AddTop(new FavouriteCommandItem("Pictured", 32900));
  tree->SetItemImage(item, normal, expanded);
  tree->ClearSelection();
  const CRect label = Label(item);
  const CPoint inCell(label.left - 8, label.top + 8);
  auto p = Paint();
  EXPECT_EQ(p->dc.GetPixel(inCell.x, inCell.y), RGB(255, 0, 0));
  Select({item});
  p = Paint();
  EXPECT_EQ(p->dc.GetPixel(inCell.x, inCell.y), RGB(0, 0, 255));
  DestroyIcon(redIcon);
  DestroyIcon(blueIcon);
}

}  // namespace favouriteseditingtest
