#pragma once
// The part of every plot and list view through which the program reaches
// the view's data series: its title and unique identifier in XML, the link
// between a view and the connected view it opened, and the notifications
// that keep the view current (a model change refreshes it, deleted
// prediction sets renumber its data sources, the deletion of the model it
// shows and the project's closing close it). Receivers keep scoped connections, so a destroyed holder is never
// called. User-interface thread only.
#include <cstdint>
#include <list>
#include <memory>

#include <boost/signals2/connection.hpp>

#include "platform/classlib/CString.h"

class CWnd;
class ConfigurationSection;
class OzDataSeries;
class PlaceholderItem;

namespace boost {
namespace signals2 {
class shared_connection_block;
}
}  // namespace boost

class OzDataSeriesHolder {
public:
  virtual ~OzDataSeriesHolder();
  OzDataSeriesHolder(const OzDataSeriesHolder&) = delete;
  OzDataSeriesHolder& operator=(const OzDataSeriesHolder&) = delete;

  // The view takes ownership of the series.
  virtual void SetDataSeries(OzDataSeries* series) = 0;
  virtual OzDataSeries* GetDataSeries() = 0;
  virtual void Refresh() = 0;
  virtual void Close() = 0;
  virtual bool SaveToPlaceholder(PlaceholderItem* item) = 0;
  virtual void SetReportState(int state) = 0;
  virtual int GetReportState() = 0;
  virtual void SetTitle(const char* title) = 0;
  virtual void GetTitle(CString& title) = 0;
  // "Title" (apostrophes as "&#39;") and "PlotUniqueID" (a new number when
  // the holder has none, written only).
  virtual void WriteXML(ConfigurationSection& section);
  // "Title", or the older "Caption"; "PlotUniqueID" when present. True.
  virtual bool ReadXML(ConfigurationSection& section);

  // Refresh; a system exception closes the view instead.
  void RefreshOrClose();
  void OnPredictionSetsDeleted(const std::list<int>& deleted);
  // Closes the view when its series shows the deleted model (the project
  // had no other model to make active); views of other models stay.
  void OnModelDeleted(int model);

  std::int32_t GetUniqueID() const { return mUniqueID; }
  void SetUniqueID(std::int32_t id) { mUniqueID = id; }
  OzDataSeriesHolder* GetConnectedPlot() const { return mConnectedPlot; }
  OzDataSeriesHolder* GetConnectedSource() const { return mConnectedSource; }
  bool IsPredictionSetNoticeBlocked() const;

  // The shell's replacement of a view by one of another kind: identifier,
  // links (peers re-pointed), title and report state.
  static void CopyHolderState(OzDataSeriesHolder& from, OzDataSeriesHolder& to);
  static void LinkConnectedPlot(OzDataSeriesHolder& source, OzDataSeriesHolder& plot);
  // What the views' Close does: a close message to the frame the view lies
  // in (its nearest frame window up the parents). False without one.
  static bool PostCloseToFrame(CWnd& view);

protected:
  // Needs an open project (GetCurrentProject(false)).
  OzDataSeriesHolder();

private:
  boost::signals2::scoped_connection mPredictionSetsConnection;
  boost::signals2::scoped_connection mModelChangedConnection;
  boost::signals2::scoped_connection mProjectClosingConnection;
  boost::signals2::scoped_connection mModelDeletedConnection;
  std::unique_ptr<boost::signals2::shared_connection_block> mPredictionSetsBlock;
  OzDataSeriesHolder* mConnectedPlot = nullptr;
  OzDataSeriesHolder* mConnectedSource = nullptr;
  std::int32_t mUniqueID = 0;
  // Closed for a deleted model: the close is posted, so a further deletion
  // before it arrives must not post another.
  bool mClosedForDeletedModel = false;
};

// The data-series holder of the active plot or list window; null when the
// active window shows none.
OzDataSeriesHolder* GetActiveDataSeriesHolder();
