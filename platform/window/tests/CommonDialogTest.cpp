// The common dialogs as request and answer, scripted through the driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
  TempFolder() {
    char pattern[] = "/tmp/ozdlgXXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// The folder editor's call-back: when the browser is initialised it selects
// the folder held in the buffer.
int SelectInitialFolder(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) ::SendMessage(window, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST(FolderBrowseTest, CallBackSelectsTheInitialFolderAndTheAnswerComesBack) {
  ui::test::Driver driver;
  TempFolder temp;
  fs::create_directories(temp.path / "start");
  fs::create_directories(temp.path / "chosen one");
  char buffer[MAX_PATH] = {};
  const std::string start = (temp.path / "start").string();
  CString seenSelection;
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& d) {
    seenSelection = d.GetSelection();
    EXPECT_EQ(d.GetTitle(), CString("Select Folder"));
    EXPECT_NE(d.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(d.ChooseFolder((temp.path / "chosen one").string()));
  });
  BROWSEINFO info;
  info.pszDisplayName = buffer;
  info.lpszTitle = "Select Folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = SelectInitialFolder;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST item = SHBrowseForFolder(&info);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(seenSelection.str(), start);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(item, path));
  EXPECT_EQ(std::string(path), (temp.path / "chosen one").string());
  EXPECT_STREQ(buffer, "chosen one");
  CoTaskMemFree(item);
}

TEST(FolderBrowseTest, CancelAndRefusedChoicesGiveNoItem) {
  ui::test::Driver driver;
  TempFolder temp;
  std::ofstream(temp.path / "file.txt") << "x";
  fs::create_directories(temp.path / "root" / "inner");
  LPITEMIDLIST root = OvItemFromPath((temp.path / "root").c_str());
  struct Case {
    std::string answer;
    UINT flags;
    bool underRoot;
    bool chosen;
  };
  const Case cases[] = {
      {"", BIF_RETURNONLYFSDIRS, false, false},
      {(temp.path / "file.txt").string(), BIF_RETURNONLYFSDIRS, false, false},
      {(temp.path / "file.txt").string(), BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES, false, true},
      {(temp.path / "missing").string(), BIF_RETURNONLYFSDIRS, false, false},
      {temp.path.string(), BIF_RETURNONLYFSDIRS, true, false},  // above the root
      {(temp.path / "root" / "inner").string() + "/", BIF_RETURNONLYFSDIRS, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    driver.ScriptFolderDialog(c.answer.c_str());
    BROWSEINFO info;
    info.ulFlags = c.flags;
    info.pidlRoot = c.underRoot ? root : nullptr;
    LPITEMIDLIST item = SHBrowseForFolder(&info);
    EXPECT_EQ(item != nullptr, c.chosen);
    ILFree(item);
  }
  // A browser without a script is cancelled and listed.
  BROWSEINFO info;
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
  EXPECT_EQ(driver.UnscriptedModals().size(), 1u);
  ILFree(root);
}

}  // namespace

#include "platform/window/ColorDialog.h"
#include "platform/window/FontDialog.h"

namespace {

TEST(ColorDialogTest, ScriptedColourComesBackAndCancelChangesNothing) {
  ui::test::Driver driver;
  COLORREF custom[16] = {};
  COLORREF seenInitial = 0;
  driver.ScriptCommonDialog<CColorDialog>([&](CColorDialog& d) {
    seenInitial = d.GetInitialColor();
    EXPECT_TRUE(d.m_cc.Flags & CC_FULLOPEN);
    COLORREF changed[16] = {};
    changed[3] = RGB(1, 2, 3);
    d.ChooseColorValue(0xFF000000u | RGB(10, 20, 30), changed);
  });
  CColorDialog dialog(RGB(200, 100, 50), CC_FULLOPEN);
  dialog.m_cc.lpCustColors = custom;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(seenInitial, RGB(200, 100, 50));
  EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(custom[3], RGB(1, 2, 3));

  // Cancel (and a dialog nobody answers) keep the colour.
  driver.ScriptCommonDialog<CColorDialog>([](CColorDialog& d) { d.EndDialog(IDCANCEL); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
  CHOOSECOLOR request;
  request.rgbResult = RGB(5, 6, 7);
  request.Flags = CC_RGBINIT | CC_ANYCOLOR;
  EXPECT_FALSE(ChooseColor(&request));
  EXPECT_EQ(request.rgbResult, RGB(5, 6, 7));
  driver.ScriptCommonDialog<CColorDialog>([](CColorDialog& d) { d.ChooseColorValue(RGB(9, 9, 9)); });
  EXPECT_TRUE(ChooseColor(&request));
  EXPECT_EQ(request.rgbResult, RGB(9, 9, 9));
}

LOGFONT MakeFont(const char* face, LONG height, LONG weight) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

// A dialog that reads the typed size from its size box when confirmed.
class SizeReadingFontDialog : public CFontDialog {
public:
  using CFontDialog::CFontDialog;
  int typedSize = 0;

protected:
  void OnOK() override {
    CString text;
    GetDlgItemText(kFontDialogSizeBox, text);
    typedSize = std::atoi(text.GetString());
    CFontDialog::OnOK();
  }
};

TEST(FontDialogTest, ScriptedFontComesBackAndCancelLeavesTheInputAlone) {
  ui::test::Driver driver;
  LOGFONT initial = MakeFont("Liberation Serif", -16, 400);
  CString seenFace, seenSize;
  driver.ScriptCommonDialog<CFontDialog>([&](CFontDialog& d) {
    seenFace = d.GetFaceName();
    d.GetDlgItemText(kFontDialogSizeBox, seenSize);
    EXPECT_TRUE(d.ChooseFont(MakeFont("Liberation Mono", -20, 700), 150, RGB(255, 0, 0)));
  });
  SizeReadingFontDialog dialog(&initial, CF_SCREENFONTS | CF_EFFECTS);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(seenFace, CString("Liberation Serif"));
  EXPECT_EQ(seenSize, CString("12"));  // 16 pixels at 96 per inch
  EXPECT_EQ(dialog.typedSize, 15);
  LOGFONT chosen{};
  dialog.GetCurrentFont(&chosen);
  EXPECT_STREQ(chosen.lfFaceName, "Liberation Mono");
  EXPECT_EQ(chosen.lfHeight, -20);  // 15 points at 96 per inch
  EXPECT_TRUE(dialog.IsBold());
  EXPECT_EQ(dialog.GetSize(), 150);
  EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
  EXPECT_STREQ(initial.lfFaceName, "Liberation Serif");

  driver.ScriptCommonDialog<CFontDialog>([](CFontDialog& d) { d.EndDialog(IDCANCEL); });
  LOGFONT before = initial;
  CFontDialog cancelled(&initial);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(std::memcmp(&before, &initial, sizeof initial), 0);

  // Sizes outside the limits are refused and the dialog stays open.
  CFontDialog limited(&initial, CF_SCREENFONTS | CF_LIMITSIZE);
  limited.m_cf.nSizeMin = 8;
  limited.m_cf.nSizeMax = 12;
  driver.ScriptCommonDialog<CFontDialog>([](CFontDialog& d) {
    EXPECT_FALSE(d.ChooseFont(MakeFont("Liberation Sans", 0, 400), 140));
    EXPECT_FALSE(d.IsEnded());
    EXPECT_TRUE(d.ChooseFont(MakeFont("Liberation Sans", 0, 400), 100));
  });
  ASSERT_EQ(limited.DoModal(), IDOK);
  EXPECT_EQ(limited.GetSize(), 100);
}

}  // namespace
