/*
 * Carries out the main window's page, window and list commands and keeps their buttons up to date.
 * The message map pairs nearly every command with an update handler, which works out the button's
 * state afresh from the frame's workspace mode, the current document and the open windows. The
 * modes used here are 0 for the getting started page, 2 for the report and 3 for plots and
 * spreadsheets. The closing commands share one search for the visible result windows, and the list
 * commands build their list completely before a window takes it over.
 */
#include "app/shell/mainframe/commands/ViewCommands.h"

#include <memory>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/OzmiraTabClientWnd.h"
#include "guicomponents/GuiUtilities.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

void ViewCmdSetVisible(CCmdUI* ui, bool visible) {
  // An update that does not come from a command bar control has no control to show or hide and is
  // passed over.
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// Null both without a document and with a document that has no project, so callers need a single
// test.
OzmiraProject* ViewCmdDocumentProject() {
  OzmiraDoc* document = GetCurrentDocument(false);
  return document != nullptr ? document->GetProject() : nullptr;
}

// Only visible children whose first pane holds a result view count. The pointers are a snapshot: a
// child may be deleted once its window closes, so they should not be kept beyond that.
std::vector<CMDIChildWnd*> ViewCmdResultChildren() {
  std::vector<CMDIChildWnd*> children, results;
  GUIUtilities::GetVisibleMDIChildWnds(&children);
  for (CMDIChildWnd* child : children)
    if (IsResultView(GetFirstPaneView(child))) results.push_back(child);
  return results;
}

void ViewCmdShowError(const Exception& e) {
  OvMessageBox(AfxGetMainWnd(), e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
}

}  // namespace

// Close All and Close All But This share an update handler, since both need at least one result
// window. The start page command has no update handler here.
BEGIN_MESSAGE_MAP(ViewCommands, CCmdTarget)
ON_COMMAND(ViewCommands::kGettingStarted, &ViewCommands::OnGettingStarted)
ON_COMMAND(ViewCommands::kStartPage, &ViewCommands::OnStartPage)
ON_COMMAND(ViewCommands::kReport, &ViewCommands::OnReport)
ON_COMMAND(ViewCommands::kPlotsAndSpreadsheets, &ViewCommands::OnPlotsAndSpreadsheets)
ON_COMMAND(ViewCommands::kClosePlotsAndSpreadsheets, &ViewCommands::OnClosePlotsAndSpreadsheets)
ON_COMMAND(ViewCommands::kClose, &ViewCommands::OnClose)
ON_COMMAND(ViewCommands::kCloseAll, &ViewCommands::OnCloseAll)
ON_COMMAND(ViewCommands::kCloseAllButThis, &ViewCommands::OnCloseAllButThis)
ON_COMMAND(ViewCommands::kDataset, &ViewCommands::OnDataset)
ON_COMMAND(ViewCommands::kDescriptiveStatistics, &ViewCommands::OnDescriptiveStatistics)
ON_UPDATE_COMMAND_UI(ViewCommands::kGettingStarted, &ViewCommands::OnUpdateGettingStarted)
ON_UPDATE_COMMAND_UI(ViewCommands::kReport, &ViewCommands::OnUpdateReport)
ON_UPDATE_COMMAND_UI(ViewCommands::kPlotsAndSpreadsheets, &ViewCommands::OnUpdatePlotsAndSpreadsheets)
ON_UPDATE_COMMAND_UI(ViewCommands::kClosePlotsAndSpreadsheets, &ViewCommands::OnUpdateClosePlots)
ON_UPDATE_COMMAND_UI(ViewCommands::kClose, &ViewCommands::OnUpdateClose)
ON_UPDATE_COMMAND_UI(ViewCommands::kCloseAll, &ViewCommands::OnUpdateCloseAll)
ON_UPDATE_COMMAND_UI(ViewCommands::kCloseAllButThis, &ViewCommands::OnUpdateCloseAll)
ON_UPDATE_COMMAND_UI(ViewCommands::kDataset, &ViewCommands::OnUpdateDataset)
ON_UPDATE_COMMAND_UI(ViewCommands::kDescriptiveStatistics, &ViewCommands::OnUpdateDescriptiveStatistics)
END_MESSAGE_MAP()

CString ViewCommands::ComposeFrameTitle(const char* applicationTitle) {
  // A null title counts as an empty one.
  CString title = applicationTitle != nullptr ? applicationTitle : "";
  if (title.IsEmpty() || title == "Ozmira") title = OvSystemInfo::GetApplicationName();
  if (OzmiraProject* project = ViewCmdDocumentProject()) {
    const CString path = project->GetFilePath();
    // A project without a path adds nothing, not even the read-only note.
    if (!path.IsEmpty()) {
      title += " - ";
      title += OvGetFileTitle(path);
      if (project->IsReadOnly()) title += " (read-only)";
    }
  }
  return title;
}

void ViewCommands::OnGettingStarted() {
  // In mode 0 the page is already showing, so the command does nothing; the start page command
  // shows it in any mode.
  if (m_frame.GetWorkspaceMode() != 0) ShowWelcomePage();
}

void ViewCommands::OnStartPage() { ShowWelcomePage(); }

void ViewCommands::OnReport() { ShowReportPage(); }

// The result windows go (each as its own close would take it) and the
// report takes the workspace, so that no plot's tab or pane stays behind.
// They close at once, not posted: a window that activated as another one
// went would bring the plots back before the report shows.
void ViewCommands::OnClosePlotsAndSpreadsheets() {
  // Window handles are gathered before the first close, because a child object may be deleted with
  // its window. Each pointer is looked up again from its handle just before use.
  std::vector<HWND> handles;
  for (CMDIChildWnd* child : ViewCmdResultChildren()) handles.push_back(child->GetSafeHwnd());
  {
    DesktopUpdateLock lock;
    lock.Take();
    for (HWND handle : handles)
      if (CWnd* child = CWnd::FromHandle(handle)) child->SendMessage(WM_CLOSE);
    // Released before the report is shown, so that the switch to it is no longer under the lock.
    lock.Release();
  }
  // Also done when there was no result window to close.
  ShowReportPage();
}

// Mode 3 is the value the update handlers below test for.
void ViewCommands::OnPlotsAndSpreadsheets() { m_frame.SetWorkspaceMode(3, 0); }

void ViewCommands::OnClose() {
  // Takes the active child of whatever kind, not only a result window; without one nothing
  // happens.
  if (CMDIChildWnd* child = m_frame.MDIGetActive()) child->SendMessage(WM_CLOSE);
}

void ViewCommands::CloseResultChildren(bool keepActive) {
  const std::vector<CMDIChildWnd*> results = ViewCmdResultChildren();
  if (results.empty()) return;
  // Null matches no child, so without keepActive every result window is closed. When the active
  // window is no result window, keepActive spares none of them either.
  CMDIChildWnd* active = keepActive ? m_frame.MDIGetActive() : nullptr;
  // The workspace is redrawn once, when the last window has gone.
  DesktopUpdateLock lock;
  lock.Take();
  for (CMDIChildWnd* child : results)
    if (child != active) child->PostMessage(WM_CLOSE);
  lock.Release();
}

void ViewCommands::OnCloseAll() { CloseResultChildren(false); }

void ViewCommands::OnCloseAllButThis() { CloseResultChildren(true); }

void ViewCommands::OnDataset() {
  if (GetCurrentProject(false) == nullptr) return;
  OzmiraDoc* document = GetCurrentDocument(false);
  try {
    // The document may be missing even here; the levels then count as not swapped.
    auto list = std::make_unique<DatasetListInterface>(true, document != nullptr && document->AreLevelsSwapped());
    list->Fill();
    // The list is given up only after Fill has succeeded. If Fill throws, the unique_ptr deletes
    // the list and no window opens.
    OpenListView(list.release(), "Dataset");
  } catch (const Exception& e) {
    ViewCmdShowError(e);
  }
}

void ViewCommands::OnDescriptiveStatistics() {
  OzmiraProject* project = GetCurrentProject(false);
  // The statistics need an active model; the update handler hides the command under the same
  // condition.
  if (project == nullptr || project->GetActiveModel() == nullptr) return;
  try {
    auto list = std::make_unique<DescriptiveStatisticsListInterface>();
    list->Build();
    // Fetched before the call on purpose: the order in which arguments are evaluated is not fixed,
    // so release() could leave list null before GetCaption() was reached.
    const CString caption = list->GetCaption();
    OpenListView(list.release(), caption);
  } catch (const Exception& e) {
    ViewCmdShowError(e);
  }
}

void ViewCommands::OnUpdateGettingStarted(CCmdUI* ui) { ui->SetCheck(m_frame.GetWorkspaceMode() == 0 ? 1 : 0); }

void ViewCommands::OnUpdateReport(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  // Enabled only when the document has a project and a report view to show. The check mark follows
  // the workspace mode alone.
  ui->Enable(document != nullptr && document->GetProject() != nullptr && FindReportView(document) != nullptr);
  ui->SetCheck(m_frame.GetWorkspaceMode() == 2 ? 1 : 0);
}

void ViewCommands::OnUpdatePlotsAndSpreadsheets(CCmdUI* ui) {
  ui->Enable(ViewCmdDocumentProject() != nullptr);
  ui->SetCheck(m_frame.GetWorkspaceMode() == 3 ? 1 : 0);
}

// Hidden, not greyed, outside the plots workspace; the enabled state is left alone.
void ViewCommands::OnUpdateClosePlots(CCmdUI* ui) { ViewCmdSetVisible(ui, m_frame.GetWorkspaceMode() == 3); }

void ViewCommands::OnUpdateClose(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  ui->Enable(document != nullptr && document->GetFirstViewPosition() != nullptr);
}

// Searches the child windows on each update, so the state follows windows opened or closed by
// other means.
void ViewCommands::OnUpdateCloseAll(CCmdUI* ui) { ui->Enable(!ViewCmdResultChildren().empty()); }

// The same condition as the guard in OnDataset.
void ViewCommands::OnUpdateDataset(CCmdUI* ui) { ui->Enable(GetCurrentProject(false) != nullptr); }

void ViewCommands::OnUpdateDescriptiveStatistics(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  const bool model = project != nullptr && project->GetActiveModel() != nullptr;
  // Hidden and disabled together, by the test that OnDescriptiveStatistics makes itself.
  ViewCmdSetVisible(ui, model);
  ui->Enable(model);
}
