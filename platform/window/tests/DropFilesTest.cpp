// Dropped files: WM_DROPFILES lists and drop targets, driven by the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/DropFiles.h"
#include "platform/window/headless/Driver.h"

namespace {

// Checks how dropped file lists reach a window: the driver offers paths, and the window unpacks
// them either in a WM_DROPFILES handler or through a registered drop target. The two receiving
// classes copy what they are given into public members, and the tests compare those members after
// each drop. Both receivers finish the list themselves, so everything they need must be read out
// of it first. Other tests leave the windows out and hand lists straight to DragQueryFile or the
// clipboard.
class DropWindow : public CWnd {
public:
  std::vector<std::string> paths;
  UINT count = 0;
  POINT point{-1, -1};
  int drops = 0;
  void OnDropFiles(HDROP drop) {
    ++drops;
    count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // A null buffer asks for the length alone, without the terminator: "/data/a.csv" gives 11,
      // so the buffer below takes 12 bytes and the resize cuts the last one off again.
      const UINT length = DragQueryFile(drop, i, nullptr, 0);
      std::string path(length + 1, '\0');
      EXPECT_EQ(DragQueryFile(drop, i, path.data(), length + 1), length);
      path.resize(length);
      paths.push_back(path);
    }
    // Only a path of four characters or more is too long for the four-byte buffer once its
    // terminator is counted; the two-character "/x" of a later drop would fit, so it skips this
    // check.
    if (paths[0].size() >= 4) {
      char tiny[4] = "xyz";
      EXPECT_EQ(DragQueryFile(drop, 0, tiny, sizeof tiny), paths[0].size());
      EXPECT_STREQ(tiny, "xyz");  // too small: nothing copied, nothing cut
    }
    EXPECT_EQ(DragQueryFile(drop, count, nullptr, 0), 0u);
    DragQueryPoint(drop, &point);
    // Releases the list, so the paths and the point have to be read before it.
    DragFinish(drop);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropWindow, CWnd)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST(DropFilesTest, ThreePathsArriveInOrderAtAWindowThatAcceptsFiles) {
  ui::test::Driver driver;
  DropWindow frame;
  ASSERT_TRUE(frame.CreateEx(0, "", "frame", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 120), &frame, 5));
  // The space in the second name and the two-byte UTF-8 letter in the third must come through
  // unchanged.
  const std::vector<std::string> paths = {"/data/a.csv", "/data/b c.txt", "/data/\xC3\xA4.xlsx"};

  // Not accepting: nothing arrives.
  EXPECT_FALSE(driver.DropFiles(frame, paths));
  EXPECT_EQ(frame.drops, 0);

  DragAcceptFiles(frame.GetSafeHwnd(), TRUE);
  ASSERT_TRUE(driver.DropFiles(frame, paths, CPoint(7, 8)));
  EXPECT_EQ(frame.count, 3u);
  EXPECT_EQ(frame.paths, paths);
  EXPECT_EQ(frame.point.x, 7);
  EXPECT_EQ(frame.point.y, 8);

  // A drop on a child that does not accept files goes to its frame, at the
  // frame's point.
  frame.paths.clear();
  // The child's corner is at (10, 20) in the frame, so (1, 1) in the child becomes (11, 21). The
  // paths are cleared first because OnDropFiles appends to them.
  ASSERT_TRUE(driver.DropFiles(child, {"/x"}, CPoint(1, 1)));
  EXPECT_EQ(frame.paths, std::vector<std::string>{"/x"});
  EXPECT_EQ(frame.point.x, 11);
  EXPECT_EQ(frame.point.y, 21);

  DragAcceptFiles(frame.GetSafeHwnd(), FALSE);
  EXPECT_FALSE(driver.DropFiles(frame, paths));
  // Of the four drops tried, only the two made while the frame accepted files reached its handler.
  EXPECT_EQ(frame.drops, 2);
  child.DestroyWindow();
  frame.DestroyWindow();
}

TEST(DropFilesTest, ListsThatAreNotWellFormedReadAsEmpty) {
  EXPECT_EQ(DragQueryFile(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
  // No end of list inside the block.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + 3);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, FALSE};
  std::memcpy(bytes, &header, sizeof header);
  // The three letters fill the block to its last byte, leaving no room for the zeros that end a
  // path and the list.
  std::memcpy(bytes + sizeof header, "abc", 3);
  GlobalUnlock(block);
  EXPECT_EQ(DragQueryFile(reinterpret_cast<HDROP>(block), 0xFFFFFFFF, nullptr, 0), 0u);
  // An offset past the block.
  bytes = static_cast<char*>(GlobalLock(block));
  header.pFiles = 4096;
  std::memcpy(bytes, &header, sizeof header);
  GlobalUnlock(block);
  EXPECT_EQ(DragQueryFile(reinterpret_cast<HDROP>(block), 0xFFFFFFFF, nullptr, 0), 0u);
  // Frees the block that GlobalAlloc gave, so no GlobalFree follows.
  DragFinish(reinterpret_cast<HDROP>(block));
  HDROP empty = OvMakeDropList({});
  EXPECT_EQ(DragQueryFile(empty, 0xFFFFFFFF, nullptr, 0), 0u);
  DragFinish(empty);
}

TEST(DropFilesTest, FileListsGoOnTheClipboard) {
  ui::test::Driver driver;
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HDROP list = OvMakeDropList({"/tmp/copypicture.png", "/tmp/b.png"});
  // The clipboard owns the list once this succeeds, which is why neither this handle nor the one
  // read back is passed to DragFinish.
  ASSERT_NE(SetClipboardData(CF_HDROP, list), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
  auto back = reinterpret_cast<HDROP>(GetClipboardData(CF_HDROP));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(DragQueryFile(back, 0xFFFFFFFF, nullptr, 0), 2u);
  char path[64];
  DragQueryFile(back, 1, path, sizeof path);
  EXPECT_STREQ(path, "/tmp/b.png");
  CloseClipboard();
}

class RecordingTarget : public COleDropTarget {
public:
  DROPEFFECT answer = DROPEFFECT_COPY;
  std::vector<std::string> calls;
  std::vector<std::string> dropped;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override {
    calls.push_back("enter");
    return answer;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    calls.push_back("over");
    // The effect returned here decides how the drag ends: with DROPEFFECT_NONE the target hears
    // "leave" and OnDrop is not reached.
    return data->IsDataAvailable(CF_HDROP) ? answer : DROPEFFECT_NONE;
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    calls.push_back("drop");
    HDROP drop = reinterpret_cast<HDROP>(data->GetGlobalData(CF_HDROP));
    char path[64];
    for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
      DragQueryFile(drop, i, path, sizeof path);
      dropped.emplace_back(path);
    }
    DragFinish(drop);
    return TRUE;
  }
};

TEST(DropFilesTest, DropTargetSeesEnterOverAndDropOrLeave) {
  ui::test::Driver driver;
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  RecordingTarget target;
  ASSERT_TRUE(target.Register(&window));
  EXPECT_TRUE(driver.DropFiles(window, {"/a", "/b", "/c"}));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_EQ(target.dropped, (std::vector<std::string>{"/a", "/b", "/c"}));
  target.calls.clear();
  target.answer = DROPEFFECT_NONE;
  EXPECT_FALSE(driver.DropFiles(window, {"/a"}));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "leave"}));
  // With the target gone the window has no way left to take files, as this test does not call
  // DragAcceptFiles.
  target.Revoke();
  EXPECT_FALSE(driver.DropFiles(window, {"/a"}));
  window.DestroyWindow();
}

}  // namespace
