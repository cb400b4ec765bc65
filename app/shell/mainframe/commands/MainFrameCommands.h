#pragma once
// The command targets of the main window's ribbon and menus that the frame
// owns beside its own message map: plot, model, prediction-set and view
// commands. The frame asks them after its own handlers.
#include <memory>

#include "platform/window/CCmdTarget.h"

class CMainFrame;

class MainFrameCommands {
public:
  explicit MainFrameCommands(CMainFrame& frame);
  ~MainFrameCommands();
  MainFrameCommands(const MainFrameCommands&) = delete;
  MainFrameCommands& operator=(const MainFrameCommands&) = delete;

  // True when one of the targets handled the command or update request.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

private:
  std::unique_ptr<CCmdTarget> m_targets[5];
};
