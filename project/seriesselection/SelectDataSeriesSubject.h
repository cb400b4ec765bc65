#pragma once
// The base class of a series selection: it keeps the objects that want to
// hear when the selection changes and forwards each change to them, in the
// order they were added. The listeners are not owned; a subject that dies
// disconnects every listener still registered, so none keeps a dangling
// subject.
#include <vector>

#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestypes/ProjectVector.h"

class ProjectVectorData;
class SelectDataSeriesListener;
class WaveletOptions;

class SelectDataSeriesSubject {
public:
  SelectDataSeriesSubject() = default;
  // A copy starts with no listeners: they chose the source, not the copy.
  SelectDataSeriesSubject(const SelectDataSeriesSubject& other);
  // Keeps the target's own listeners.
  SelectDataSeriesSubject& operator=(const SelectDataSeriesSubject& other);
  virtual ~SelectDataSeriesSubject();

  // Appends the listener unless it is already registered (it then keeps its
  // place) and connects it here, leaving any other subject first.
  virtual void AddListener(SelectDataSeriesListener* listener);
  // Takes the listener out of the list and disconnects it. A listener that
  // belongs to another subject is left alone.
  virtual void RemoveListener(SelectDataSeriesListener* listener);
  virtual void UpdateListeners(ProjectVector::VectorTypeEnum type);
  virtual void UpdateProjectData();
  virtual void UpdateTransformationTypeChanged(TransformationData::TransformationType type);
  virtual void UpdateWaveletOptionsChanged(const WaveletOptions& options);
  virtual void UpdateAddSeries(const ProjectVectorData& series);
  virtual void UpdateControlChartTypeChanged(ControlChartData::ControlChartType chart,
                                             ControlChart::ControlType control);

  void DisconnectListeners();

private:
  template <typename Call>
  void Notify(Call call);

  std::vector<SelectDataSeriesListener*> listeners;
};
