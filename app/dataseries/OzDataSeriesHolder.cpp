/*
 * Connects a view to the events that can make its data series stale, and carries its identity
 * through XML and view replacement. The constructor subscribes to model changes and, when a
 * project is open, to prediction-set removal, model deletion and project closing. These notices
 * end either in Refresh or in Close, both supplied by the derived view. Connected views point at
 * each other, so linking, copying and destruction each update the two sides together to leave no
 * pointer to a holder that has gone.
 */
#include "app/dataseries/OzDataSeriesHolder.h"

#include <string>
#include <vector>

#include <boost/signals2/shared_connection_block.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraProject.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/identifiers/GetUniqueID.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. from must hold at least one character, as an empty one would match at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

OzDataSeriesHolder::OzDataSeriesHolder() {
  mModelChangedConnection = ApplicationSignals::Instance().ModelChanged.connect([this] { RefreshOrClose(); });
  // Without an open project only the model-change subscription exists, and the other connections
  // stay empty. Disconnecting an empty connection in the destructor does nothing.
  if (OzmiraProject* project = GetCurrentProject(false)) {
    mPredictionSetsConnection = project->ConnectPredictionSetsRemoved(
        [this](const std::vector<int>& deleted) { OnPredictionSetsDeleted(std::list<int>(deleted.begin(), deleted.end())); });
    mProjectClosingConnection = project->ConnectClosing([this] { Close(); });
    mModelDeletedConnection = project->ConnectModelDeleted([this](int model) { OnModelDeleted(model); });
  }
}

OzDataSeriesHolder::~OzDataSeriesHolder() {
  // A peer's pointer is cleared only while it still points back here, since the peer may have been
  // linked to another holder since.
  if (mConnectedSource != nullptr && mConnectedSource->mConnectedPlot == this) mConnectedSource->mConnectedPlot = nullptr;
  if (mConnectedPlot != nullptr && mConnectedPlot->mConnectedSource == this) mConnectedPlot->mConnectedSource = nullptr;
  mPredictionSetsBlock.reset();
  mModelDeletedConnection.disconnect();
  mProjectClosingConnection.disconnect();
  mModelChangedConnection.disconnect();
  mPredictionSetsConnection.disconnect();
}

void OzDataSeriesHolder::WriteXML(ConfigurationSection& section) {
  CString title;
  GetTitle(title);
  section.WriteKey("Title", ReplaceAll(static_cast<const char*>(title), "'", "&#39;"));
  // The identifier is kept as a 32-bit int: a new number is written as the
  // reader will hold it, so that a view read back writes the same number
  // and its report placeholder is found again.
  const std::int32_t id = mUniqueID != 0 ? mUniqueID : static_cast<std::int32_t>(::GetUniqueID());
  section.WriteLong("PlotUniqueID", id);
}

bool OzDataSeriesHolder::ReadXML(ConfigurationSection& section) {
  CString title;
  if (!section.ReadKey("Title", title) && !section.ReadKey("Caption", title)) title = "";
  SetTitle(ReplaceAll(static_cast<const char*>(title), "&#39;", "'").c_str());
  long id = 0;
  // A section without the number leaves the present identifier as it is.
  if (section.ReadLong("PlotUniqueID", id)) mUniqueID = static_cast<std::int32_t>(id);
  return true;
}

// Only Exception and its subclasses lead to Close; anything else thrown by Refresh passes on to
// whoever raised the signal.
void OzDataSeriesHolder::RefreshOrClose() {
  try {
    Refresh();
  } catch (const Exception&) {
    Close();
  }
}

void OzDataSeriesHolder::OnPredictionSetsDeleted(const std::list<int>& deleted) {
  OzDataSeries* series = GetDataSeries();
  if (series == nullptr) {
    RefreshOrClose();
    return;
  }
  // True means that the series can still be shown with the sets that remain, so it is redrawn;
  // false sends the view on to Close.
  if (series->RemovePredictionSets(deleted)) {
    RefreshOrClose();
    return;
  }
  // The view goes: no further deletion notice may reach it meanwhile.
  if (!mPredictionSetsBlock)
    mPredictionSetsBlock = std::make_unique<boost::signals2::shared_connection_block>(mPredictionSetsConnection);
  Close();
}

void OzDataSeriesHolder::OnModelDeleted(int model) {
  if (mClosedForDeletedModel) return;
  OzDataSeries* series = GetDataSeries();
  // A view without a series (a dataset list) shows no model.
  if (series == nullptr || model < 1 || series->GetModelNumber() != model) return;
  // Set before Close, so that a notice arriving while Close runs already returns at the first
  // test.
  mClosedForDeletedModel = true;
  Close();
}

bool OzDataSeriesHolder::IsPredictionSetNoticeBlocked() const {
  return mPredictionSetsBlock != nullptr && mPredictionSetsBlock->blocking();
}

// The peers are re-pointed only where they still name from, and from's own links are cleared last.
// Its destructor then finds nothing to undo and cannot cut the links that to has taken over.
void OzDataSeriesHolder::CopyHolderState(OzDataSeriesHolder& from, OzDataSeriesHolder& to) {
  to.mUniqueID = from.mUniqueID;
  to.mConnectedPlot = from.mConnectedPlot;
  to.mConnectedSource = from.mConnectedSource;
  if (to.mConnectedPlot != nullptr && to.mConnectedPlot->mConnectedSource == &from)
    to.mConnectedPlot->mConnectedSource = &to;
  if (to.mConnectedSource != nullptr && to.mConnectedSource->mConnectedPlot == &from)
    to.mConnectedSource->mConnectedPlot = &to;
  // from no longer takes part in the links it handed over.
  from.mConnectedPlot = nullptr;
  from.mConnectedSource = nullptr;
  CString title;
  from.GetTitle(title);
  to.SetTitle(title);
  to.SetReportState(from.GetReportState());
}

// Keeps the links one to one by releasing the former partners first. If A is linked to P and B is
// now linked to P, A loses its connected plot before B and P are joined.
void OzDataSeriesHolder::LinkConnectedPlot(OzDataSeriesHolder& source, OzDataSeriesHolder& plot) {
  if (source.mConnectedPlot != nullptr) source.mConnectedPlot->mConnectedSource = nullptr;
  if (plot.mConnectedSource != nullptr && plot.mConnectedSource != &source)
    plot.mConnectedSource->mConnectedPlot = nullptr;
  source.mConnectedPlot = &plot;
  plot.mConnectedSource = &source;
}

// The message is posted, not sent, so the call returns before the frame handles it and the calling
// view can finish its own work first. True says only that the message was queued.
bool OzDataSeriesHolder::PostCloseToFrame(CWnd& view) {
  for (CWnd* window = view.GetParent(); window != nullptr; window = window->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(window)) return frame->PostMessage(WM_CLOSE) != FALSE;
  return false;
}

OzDataSeriesHolder* GetActiveDataSeriesHolder() {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
  if (child == nullptr) return nullptr;
  CView* view = child->GetActiveView();
  // A frame without an active view falls back to its first pane. The cast below accepts a null
  // view and also gives null for a view that is not a data-series holder.
  if (view == nullptr) view = GetFirstPaneView(child);
  return dynamic_cast<OzDataSeriesHolder*>(view);
}
