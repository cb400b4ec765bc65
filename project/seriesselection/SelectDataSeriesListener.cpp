#include "project/seriesselection/SelectDataSeriesListener.h"

#include "project/seriesselection/SelectDataSeriesSubject.h"

SelectDataSeriesListener::SelectDataSeriesListener(const SelectDataSeriesListener& other) {
  if (other.subject != nullptr) other.subject->AddListener(this);
}

SelectDataSeriesListener& SelectDataSeriesListener::operator=(const SelectDataSeriesListener& other) {
  // Read before leaving: on self-assignment leaving clears the source too.
  SelectDataSeriesSubject* joining = other.subject;
  if (subject != nullptr) subject->RemoveListener(this);
  if (joining != nullptr) joining->AddListener(this);
  return *this;
}

SelectDataSeriesListener::~SelectDataSeriesListener() {
  if (subject != nullptr) subject->RemoveListener(this);
}

void SelectDataSeriesListener::OnChangedVectorType(ProjectVector::VectorTypeEnum) {}

void SelectDataSeriesListener::OnChangedProjectData() {}

void SelectDataSeriesListener::OnAddSeries(const ProjectVectorData&) {}

void SelectDataSeriesListener::OnTransformationTypeChanged(TransformationData::TransformationType) {}

void SelectDataSeriesListener::OnWaveletOptionsChanged(const WaveletOptions&) {}

void SelectDataSeriesListener::OnControlChartTypeChanged(ControlChartData::ControlChartType, ControlChart::ControlType) {}

void SelectDataSeriesListener::Disconnect() { subject = nullptr; }

void SelectDataSeriesListener::Connect(SelectDataSeriesSubject* newSubject) {
  if (subject == newSubject) return;
  if (subject != nullptr) subject->RemoveListener(this);
  subject = newSubject;
}
