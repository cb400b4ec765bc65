#pragma once
// The headless backend and the test driver over it. While a Driver lives,
// windows get recording peers, timers run on a test clock that only the
// driver advances, modal dialogs run the scripts given to ScriptModal,
// message boxes answer from AnswerMessageBox and the clipboard is memory.
// The driver finds controls by id, clicks, types and renders windows to
// PNG through Cairo, with no display.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"

class CDialog;
class CListBox;
class CListCtrl;
class CMenu;
class CPropertySheet;

namespace ui::test {

// A clock that stands still until it is told to move.
class TestClock : public Clock {
public:
  std::uint64_t NowMs() const override { return m_now; }
  void Set(std::uint64_t nowMs) { m_now = nowMs; }

private:
  std::uint64_t m_now = 0;
};

// A peer that logs what it is told: "<kind> <id> <change>".
class RecordingPeer : public Peer {
public:
  RecordingPeer(std::shared_ptr<std::vector<std::string>> log, WidgetKind kind) : m_log(std::move(log)), m_kind(kind) {}
  void OnChange(CWnd& window, Change change) override;

private:
  std::shared_ptr<std::vector<std::string>> m_log;
  WidgetKind m_kind;
};

class NullPeer : public Peer {
public:
  void OnChange(CWnd&, Change) override {}
};

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
};

class Driver {
public:
  // recordPeers: log every peer change (PeerLog), otherwise null peers.
  explicit Driver(bool recordPeers = true);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Finding controls: by id anywhere below root; Get throws
  // std::out_of_range when there is no such control or it is not a T.
  static CWnd* Find(CWnd& root, int id);
  template <typename T>
  static T& Get(CWnd& root, int id) {
    T* control = dynamic_cast<T*>(Find(root, id));
    if (control == nullptr) ThrowMissing(id);
    return *control;
  }

  // Input, each followed by the idle pass the message loop runs.
  void Click(CWnd& root, int id);
  void Type(CWnd& root, int id, const std::string& text);
  void ReplaceText(CWnd& root, int id, const std::string& text);
  void ChooseComboEntry(CWnd& root, int id, int index);
  void ClickListItem(CListCtrl& list, int row, int column = 0, UINT keyFlags = 0);
  void DoubleClickListItem(CListCtrl& list, int row, int column = 0);
  void ClickListCheckBox(CListCtrl& list, int row);
  // A click (keyFlags: MK_CONTROL, MK_SHIFT) and a double click on entry
  // index of a list box, at the middle of its row as the list lays it out
  // (scrolled into view first), through the list's own mouse handling.
  void ClickListBoxEntry(CListBox& list, int index, UINT keyFlags = 0);
  void DoubleClickListBoxEntry(CListBox& list, int index);
  void ClickHeader(CListCtrl& list, int column);
  void KeyDown(CWnd& window, UINT key);
  // A key pressed with modifiers while window has the focus, as the message
  // loop hands it on: window and its parents up to the top-level one are
  // offered it first (PreTranslateMessage: accelerators, the ribbon's
  // keys); when none takes it, window gets WM_KEYDOWN (WM_SYSKEYDOWN with
  // Alt) and WM_KEYUP. True when a pre-translation took it.
  enum KeyModifier : UINT { kCtrl = 1, kShift = 2, kAlt = 4 };
  bool PressKey(CWnd& window, UINT key, UINT modifiers = 0);
  void Close(CWnd& window);
  // What dragging the window's frame to cx x cy does: the size is kept
  // within the tracking limits the window gives for WM_GETMINMAXINFO.
  void Resize(CWnd& window, int cx, int cy);
  // The mouse moves to point (client coordinates of window): tool tips see
  // the move first, as the message loop hands it to them, then the window.
  void MoveMouse(CWnd& window, CPoint point);
  // A drag with the left button: it goes down at point (keyFlags may hold
  // MK_CONTROL and MK_SHIFT, kept down until the release), the mouse moves
  // with it held, and it comes up. Points are in window's client
  // coordinates; while a window has the capture, it gets the messages (in
  // its own coordinates). In between, GetAsyncKeyState and GetCursorPos
  // say what the hand does, for handlers that poll them on a timer.
  void PressMouse(CWnd& window, CPoint point, UINT keyFlags = 0);
  void DragMouse(CWnd& window, CPoint point);
  void ReleaseMouse(CWnd& window, CPoint point);

  // Modal dialogs of templateId (0: any) run script, once each, in order.
  // A modal without a script is cancelled and listed in UnscriptedModals.
  void ScriptModal(UINT templateId, std::function<void(CDialog&)> script);
  const std::vector<UINT>& UnscriptedModals() const { return m_unscripted; }
  // The next common file dialog answers with paths (ChooseFiles); an empty
  // list cancels it.
  void ScriptFileDialog(std::vector<CString> paths);
  // The next common dialog of class T (a folder browser, colour, font or
  // print dialog) runs script; a dialog of that class without a script is
  // cancelled.
  template <typename T>
  void ScriptCommonDialog(std::function<void(T&)> script) {
    AddCommonScript([](CDialog& d) { return dynamic_cast<T*>(&d) != nullptr; },
                    [script = std::move(script)](CDialog& d) { script(dynamic_cast<T&>(d)); });
  }
  // The next folder browser answers with path (ChooseFolder); an empty
  // path, or one it refuses, cancels it.
  void ScriptFolderDialog(CString path);
  // Modal property sheets and wizards run these scripts, in order; one
  // without a script is cancelled.
  void ScriptSheet(std::function<void(CPropertySheet&)> script);
  // What a click on a page's tab does.
  void SelectPage(CPropertySheet& sheet, int index);
  // Message boxes take the answers in order; without one they answer
  // IDOK for an OK box and IDCANCEL otherwise, and are listed all the same.
  void AnswerMessageBox(int answer);
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }

  // The next popup menu (TrackPopupMenu) chooses the command id; 0
  // dismisses it. A popup without a choice is dismissed. Each shown popup
  // is listed as its items, "text[#id][ grey][ checked][ default]".
  void ChoosePopupCommand(UINT id);
  const std::vector<std::vector<std::string>>& PopupMenus() const { return m_popups; }

  // Drops paths on window at point as the desktop does (OvDropFiles): to
  // its drop target, else to the nearest window up its parents that accepts
  // files. False when nobody took them.
  bool DropFiles(CWnd& window, const std::vector<std::string>& paths, CPoint point = CPoint());

  // Windows made of items (ui::ItemHost: command bars, ribbons): the items
  // in order, and acts on one by id, each followed by the idle pass. The
  // acts return false when the window has no such item or it refused.
  // ListItems throws std::invalid_argument for a window that is no host.
  static std::vector<std::string> ListItems(CWnd& window);
  bool PressItem(CWnd& window, UINT id);
  bool OpenItem(CWnd& window, UINT id);
  bool ChooseItem(CWnd& window, UINT id, int index);
  bool SelectItem(CWnd& window, UINT id);

  // Moves the test clock by ms, firing each timer at its due time in order.
  void AdvanceClock(std::uint64_t ms);
  std::uint64_t Now() const { return m_clock->NowMs(); }
  // Delivers posted messages and runs the idle command-update pass.
  void Idle();

  // Paints window and its children into an image of its size and writes
  // it as PNG; false when it cannot.
  bool RenderPng(CWnd& window, const std::string& path);

  const std::vector<std::string>& PeerLog() const { return *m_peerLog; }
  void ClearPeerLog() { m_peerLog->clear(); }

private:
  [[noreturn]] static void ThrowMissing(int id);
  // Sends a mouse message for point of window to the window with the
  // capture, or to window.
  void SendMouse(CWnd& window, CPoint point, UINT message, UINT flags);
  UINT m_dragKeys = 0;
  static int OnMessageBox(CWnd* parent, const char* text, const char* caption, UINT type);
  static int OnPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner);
  void RunModal(CWnd& modal);
  void AddCommonScript(std::function<bool(CDialog&)> accepts, std::function<void(CDialog&)> run);

  std::shared_ptr<TestClock> m_clock;
  std::shared_ptr<std::vector<std::string>> m_peerLog;
  struct Script {
    Script(UINT id, std::function<void(CDialog&)> script) : templateId(id), run(std::move(script)) {}
    UINT templateId;
    std::function<void(CDialog&)> run;
    bool fileDialog = false;
    // Set for a script of one common dialog class: only that class takes it.
    std::function<bool(CDialog&)> accepts;
  };
  std::deque<Script> m_scripts;
  std::deque<std::function<void(CPropertySheet&)>> m_sheetScripts;
  std::vector<UINT> m_unscripted;
  std::deque<int> m_answers;
  std::vector<MessageBoxRecord> m_boxes;
  void* m_previousBoxHandler = nullptr;
  void* m_previousPopupHandler = nullptr;
  std::deque<UINT> m_popupChoices;
  std::vector<std::vector<std::string>> m_popups;
};

}  // namespace ui::test
