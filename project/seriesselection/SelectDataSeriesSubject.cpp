#include "project/seriesselection/SelectDataSeriesSubject.h"

#include <algorithm>
#include <utility>

#include "project/seriesselection/SelectDataSeriesListener.h"

SelectDataSeriesSubject::SelectDataSeriesSubject(const SelectDataSeriesSubject&) {}

SelectDataSeriesSubject& SelectDataSeriesSubject::operator=(const SelectDataSeriesSubject&) { return *this; }

SelectDataSeriesSubject::~SelectDataSeriesSubject() { DisconnectListeners(); }

void SelectDataSeriesSubject::AddListener(SelectDataSeriesListener* listener) {
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
  listener->Connect(this);
}

void SelectDataSeriesSubject::RemoveListener(SelectDataSeriesListener* listener) {
  // Disconnecting a listener that stands in another subject's list would
  // leave that subject holding it after it dies.
  if (listener->subject != nullptr && listener->subject != this) return;
  auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end()) listeners.erase(found);
  listener->Disconnect();
}

// By position, not by iterator: a listener that drops out while it is told
// must not leave the walk on a freed element.
template <typename Call>
void SelectDataSeriesSubject::Notify(Call call) {
  for (std::size_t i = 0; i < listeners.size(); ++i) call(*listeners[i]);
}

void SelectDataSeriesSubject::UpdateListeners(ProjectVector::VectorTypeEnum type) {
  Notify([type](SelectDataSeriesListener& listener) { listener.OnChangedVectorType(type); });
}

void SelectDataSeriesSubject::UpdateProjectData() {
  Notify([](SelectDataSeriesListener& listener) { listener.OnChangedProjectData(); });
}

void SelectDataSeriesSubject::UpdateTransformationTypeChanged(TransformationData::TransformationType type) {
  Notify([type](SelectDataSeriesListener& listener) { listener.OnTransformationTypeChanged(type); });
}

void SelectDataSeriesSubject::UpdateWaveletOptionsChanged(const WaveletOptions& options) {
  Notify([&options](SelectDataSeriesListener& listener) { listener.OnWaveletOptionsChanged(options); });
}

void SelectDataSeriesSubject::UpdateAddSeries(const ProjectVectorData& series) {
  Notify([&series](SelectDataSeriesListener& listener) { listener.OnAddSeries(series); });
}

void SelectDataSeriesSubject::UpdateControlChartTypeChanged(ControlChartData::ControlChartType chart,
                                                            ControlChart::ControlType control) {
  Notify([chart, control](SelectDataSeriesListener& listener) { listener.OnControlChartTypeChanged(chart, control); });
}

void SelectDataSeriesSubject::DisconnectListeners() {
  // The list is emptied first so that a listener that leaves while it is
  // disconnected finds nothing to change.
  std::vector<SelectDataSeriesListener*> leaving;
  leaving.swap(listeners);
  for (SelectDataSeriesListener* listener : leaving) listener->Disconnect();
}
