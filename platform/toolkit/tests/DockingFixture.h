#pragma once
// What the docking, tab and status-bar tests share: a profile in a
// temporary folder, an application object on it, and a main frame built
// the way the program's main frame is (status bar, two docking panes in
// one tabbed container at the right, closed; MDI tabs), whose pane
// notifications give the panes their content on first display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/LayoutLog.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/win/Registry.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace docking_test {

constexpr UINT kFindPane = 182;
constexpr UINT kSettingsPane = 184;
constexpr const char* kLayoutKey = "Layout\\DockableWindows-1";

class ProfileFixture : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozdockingXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    OvRegistryStore::SetFolder(m_folder);
    m_app = std::make_unique<CWinApp>("Ozmira");
    m_app->SetRegistryKey("Nordveil");
    m_app->m_pszProfileName = "Ozmira\\1.0";
    m_previousLog = toolkit::SetLayoutLogHandler([this](const std::string& line) { m_log.push_back(line); });
  }
  void TearDown() override {
    toolkit::SetLayoutLogHandler(m_previousLog);
    m_app.reset();
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  // Forgets what this process has read, as the next start would.
  void Restart() { OvRegistryStore::SetFolder(m_folder); }

  std::string m_folder;
  std::unique_ptr<CWinApp> m_app;
  std::vector<std::string> m_log;
  toolkit::LayoutLogHandler m_previousLog;
};

// The content of a pane: a plain child window that can hold the focus and
// handles one command.
class PaneContent : public CWnd {
public:
  int commands = 0;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override {
    if (nID == 40001 && nCode == static_cast<int>(CN_COMMAND)) {
      if (info == nullptr) ++commands;
      return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, info);
  }
};

class MainFrame : public CMDIFrameWnd {
public:
  CXTPStatusBar statusBar;
  CXTPDockingPaneManager panes;
  CXTPTabClientWnd tabs;
  PaneContent find, settings;
  int showNotifications = 0;
  std::vector<UINT> menuButtonPanes;
  CRect menuButtonRect;
  int frameCommands = 0;

  // Creation in the main frame's order; loadLayout applies a stored one.
  bool Build(bool loadLayout) {
    if (!Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700))) return false;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE, 59393) || !statusBar.SetIndicators(indicators, 4)) return false;
    statusBar.SetMinHeight(22);
    statusBar.GetPane(0)->SetMargins(8, 1, 2, 1);
    if (!panes.InstallDockingPanes(this)) return false;
    panes.SetThemedFloatingFrames(TRUE);
    panes.SetTheme(10);
    CXTPDockingPane* findPane = panes.CreatePane(kFindPane, CRect(0, 0, 240, 120), xtpPaneDockRight);
    CXTPDockingPane* settingsPane = panes.CreatePane(kSettingsPane, CRect(0, 0, 240, 120), xtpPaneDockRight);
    if (findPane == nullptr || settingsPane == nullptr) return false;
    findPane->SetTitle("Find");
    settingsPane->SetTitle("Settings");
    panes.AttachPane(settingsPane, findPane);
    panes.ClosePane(kFindPane);
    panes.ClosePane(kSettingsPane);
    if (!tabs.Attach(this, TRUE)) return false;
    tabs.GetPaintManager()->SetColor(32);
    if (loadLayout) {
      CXTPDockingPaneLayout layout(&panes);
      if (layout.Load(kLayoutKey)) panes.SetLayout(&layout);
    }
    return true;
  }
  void SaveLayout() {
    CXTPDockingPaneLayout layout(&panes);
    panes.GetLayout(&layout);
    layout.Save(kLayoutKey);
  }
  CMDIChildWnd* OpenChild(const char* title) {
    auto* child = new CMDIChildWnd;
    if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), this)) {
      delete child;
      return nullptr;
    }
    m_children.emplace_back(child);
    return child;
  }
  // Commands go to a focused pane first, as the program's frame routes them.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override {
    if (panes.GetSafeHwnd() != nullptr)
      if (CXTPDockingPane* pane = panes.GetActivePane(); pane != nullptr && pane->IsFocus())
        if (CWnd* child = pane->GetChild(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
    if (nID == 40001 && nCode == static_cast<int>(CN_COMMAND)) {
      if (info == nullptr) ++frameCommands;
      return TRUE;
    }
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, info);
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_DOCKINGPANE_NOTIFY) return OnDockingPaneNotify(wParam, lParam);
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }

private:
  LRESULT OnDockingPaneNotify(WPARAM code, LPARAM data) {
    if (code == XTP_DPN_SHOWWINDOW) {
      ++showNotifications;
      auto* pane = reinterpret_cast<CXTPDockingPane*>(data);
      if (pane->IsValid()) return TRUE;
      PaneContent& content = pane->GetID() == kFindPane ? find : settings;
      if (content.GetSafeHwnd() == nullptr &&
          !content.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, pane->GetID()))
        return FALSE;
      pane->Attach(&content);
      if (pane->GetID() == kFindPane) pane->SetOptions(xtpPaneHasMenuButton);
      return TRUE;
    }
    if (code == XTP_DPN_CONTEXTMENU) {
      auto* click = reinterpret_cast<XTP_DOCKINGPANE_CLICK*>(data);
      menuButtonPanes.push_back(click->pPane->GetID());
      menuButtonRect = click->rcExclude;
      return TRUE;
    }
    return FALSE;
  }
  std::vector<std::unique_ptr<CMDIChildWnd>> m_children;
};

}  // namespace docking_test
