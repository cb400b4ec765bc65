/*
 * Offers a command or update request to five owned targets in turn and stops at the first that
 * handles it, so the order in the constructor decides between targets that map the same id.
 */
#include "app/shell/mainframe/commands/MainFrameCommands.h"

#include "app/shell/mainframe/commands/BatchLevelCommands.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/shell/mainframe/commands/ViewCommands.h"

// The count has to match m_targets in the header: a slot left without an initializer would be a
// null pointer that OnCmdMsg dereferences.
MainFrameCommands::MainFrameCommands(CMainFrame& frame)
    : m_targets{std::make_unique<PlotCommands>(), std::make_unique<ModelCommands>(),
                std::make_unique<PredictionSetCommands>(), std::make_unique<ViewCommands>(frame),
                std::make_unique<BatchLevelCommands>()} {}

MainFrameCommands::~MainFrameCommands() = default;

BOOL MainFrameCommands::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  for (const std::unique_ptr<CCmdTarget>& target : m_targets)
    if (target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}
