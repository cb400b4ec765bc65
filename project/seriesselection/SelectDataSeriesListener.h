#pragma once
// An object that wants to hear when a series selection changes. The
// callbacks do nothing here; a listener overrides those it cares about. A
// listener is connected to at most one subject and leaves it when it dies.
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestypes/ProjectVector.h"

class ProjectVectorData;
class SelectDataSeriesSubject;
class WaveletOptions;

class SelectDataSeriesListener {
public:
  SelectDataSeriesListener() = default;
  // The copy listens to the source's subject too.
  SelectDataSeriesListener(const SelectDataSeriesListener& other);
  // Leaves the own subject, then joins the source's.
  SelectDataSeriesListener& operator=(const SelectDataSeriesListener& other);
  virtual ~SelectDataSeriesListener();

  virtual void OnChangedVectorType(ProjectVector::VectorTypeEnum type);
  virtual void OnChangedProjectData();
  virtual void OnAddSeries(const ProjectVectorData& series);
  virtual void OnTransformationTypeChanged(TransformationData::TransformationType type);
  virtual void OnWaveletOptionsChanged(const WaveletOptions& options);
  virtual void OnControlChartTypeChanged(ControlChartData::ControlChartType chart,
                                         ControlChart::ControlType control);
  // Called by the subject when the listener leaves it or the subject dies.
  virtual void Disconnect();

  // The subject this listener is connected to; null when none.
  const SelectDataSeriesSubject* GetSubject() const { return subject; }

private:
  friend class SelectDataSeriesSubject;
  void Connect(SelectDataSeriesSubject* newSubject);

  SelectDataSeriesSubject* subject = nullptr;
};
