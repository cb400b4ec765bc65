#pragma once
// What the main window's commands hand on, recorded instead of shown: each
// data series as one line of text (title, view kind, per group the X axis,
// the third axis and the Y requests, then the prediction sets), the 3D
// series through the series road's own 3D hook, and the report refreshes.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/projectdata/OzProjectData.h"

namespace commandtest {

// "name[c1]" with ",c2=.." ",i1=.." ",set=.." ",raw" ",I1={..}" ",I2={..}"
// for the fields that are set.
inline std::string DescribeRequest(const OzProjectData* r) {
  if (r == nullptr) return "-";
  std::string text = std::string(r->GetName().GetString()) + "[" + std::to_string(r->miComponent1) + "]";
  if (r->miComponent2 != 0) text += ",c2=" + std::to_string(r->miComponent2);
  if (r->miIndex1 != 0) text += ",i1=" + std::to_string(r->miIndex1);
  if (r->miPredictionSet != 0) text += ",set=" + std::to_string(r->miPredictionSet);
  if (r->mbConnectedProject) text += ",raw";
  auto list = [](const std::vector<int>& values) {
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? " " : "") + std::to_string(values[i]);
    return out + "}";
  };
  if (!r->mIndexes1.empty()) text += ",I1=" + list(r->mIndexes1);
  if (!r->mIndexes2.empty()) text += ",I2=" + list(r->mIndexes2);
  return text;
}

inline std::string DescribeSeries(const OzDataSeries& series) {
  std::string text = "kind " + std::to_string(series.ViewType);
  for (size_t g = 0; g < series.Groups.size(); ++g) {
    const DataSeriesGroup& group = series.Groups[g];
    text += " | g" + std::to_string(g) + ": X " + DescribeRequest(group.XAxisSeries.get());
    if (group.Axis3DSeries) text += " Z " + DescribeRequest(group.Axis3DSeries.get());
    for (const auto& request : group.Series) text += " Y " + DescribeRequest(request.get());
  }
  return text;
}

struct RecordedSeries {
  std::string title;
  std::string text;
  bool threeD = false;
  std::unique_ptr<OzDataSeries> series;
};

// Installs the recorders for its lifetime.
class CommandRecorder {
public:
  CommandRecorder() {
    MainFrameCommandOutlets outlets;
    outlets.showDataSeries = [this](OzDataSeries* series, const char* title) { Record(series, title, false); };
    outlets.updateReport = [this](const char* text) { reports.push_back(text != nullptr ? text : ""); };
    previousOutlets = InstallMainFrameCommandOutlets(outlets);
    SeriesWindowHooks hooks;
    hooks.open3DFrame = [this](OzDataSeries* series, const char* title) -> CFrameWnd* {
      Record(series, title, true);
      return nullptr;
    };
    previousHooks = InstallSeriesWindowHooks(hooks);
  }
  ~CommandRecorder() {
    InstallMainFrameCommandOutlets(previousOutlets);
    InstallSeriesWindowHooks(previousHooks);
  }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;

  std::vector<RecordedSeries> shown;
  std::vector<std::string> reports;

private:
  void Record(OzDataSeries* series, const char* title, bool threeD) {
    RecordedSeries r;
    r.series.reset(series);
    r.title = title != nullptr ? title : "";
    r.text = series != nullptr ? DescribeSeries(*series) : "(none)";
    r.threeD = threeD;
    shown.push_back(std::move(r));
  }

  MainFrameCommandOutlets previousOutlets;
  SeriesWindowHooks previousHooks;
};

}  // namespace commandtest
