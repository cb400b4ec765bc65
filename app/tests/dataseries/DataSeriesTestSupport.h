#pragma once
// Requests of the data series tests: "TestSpan" gives the observations
// mIndexes1[0] .. mIndexes1[1] of the primary dataset, one row valued by
// the observation number, the observation mIndexes1[2] (when given) with a
// missing value; miIndex1 > 0 makes it fail with the system's exception.
// Registered once under a name the program never uses.
#include <memory>
#include <utility>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace dataseriestest {

class SpanRequest : public OzProjectData {
public:
  CString GetName() const override { return "TestSpan"; }
  OzProjectData* Clone() const override { return new SpanRequest(*this); }
  std::unique_ptr<ProjectData> GetData() override {
    if (miIndex1 > 0) throw Exception("The span cannot be computed.");
    NCProject* project = nullptr;
    int model = 0;
    if (!GetProject(project, model) || mIndexes1.size() < 2 || mIndexes1.size() > 3) return nullptr;
    NCDataSet* dataSet = project->GetDataSet(1);
    const NCIntegralVector<unsigned long, 0> all = *dataSet->GetObsIDs();
    dataSet->DecrementUseCount();
    ColumnIDs::Numbers numbers;
    for (int i = mIndexes1[0]; i <= mIndexes1[1]; ++i) numbers.push_back(all[i]);
    NCDataMatrix<float> values(1, numbers.Size(), 0.0f);
    for (int j = 1; j <= numbers.Size(); ++j) {
      const int observation = mIndexes1[0] + j - 1;
      const bool missing = mIndexes1.size() == 3 && observation == mIndexes1[2];
      values(1, j, missing ? -99.0f : static_cast<float>(observation));
    }
    return std::make_unique<ProjectData>(RowIDs("Span", project), ColumnIDs(ColumnIDs::ObsDSSource, numbers, project, 0),
                                         values);
  }
};

inline bool RegisterSpan() {
  static SpanRequest prototype;
  prototype.miKind = 1;
  prototype.meVectorType = VECT_X_OBS;
  prototype.miRequiredSettings = OzProjectData::UsesIndexes1 | OzProjectData::UsesIndex1;
  OzProjectDataRegistry::Instance().Register(&prototype);
  return true;
}

inline OzProjectData* Span(int first, int last, bool failing = false) {
  static const bool registered = RegisterSpan();
  (void)registered;
  OzProjectData* request = OzProjectDataRegistry::Instance().Create("TestSpan");
  request->mIndexes1 = {first, last};
  request->miIndex1 = failing ? 1 : 0;
  return request;
}

inline OzProjectData* Vector(const char* name, int component = 0) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  if (request != nullptr) request->miComponent1 = component;
  return request;
}

// The control chart of a batch model's scores of component 1 over the given
// batches, on the aligned maturity axis or as measured.
inline OzDataSeries* BatchScoresChart(std::vector<int> batches, int model, bool aligned) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  OzProjectData* request = Vector("BatchScores", 1);
  request->mIndexes1 = std::move(batches);
  request->mIndexes2 = {model};
  request->mbAligned = aligned;
  request->miPhaseNumber = model;
  series->AddSeries(request, 0);
  return series;
}

}  // namespace dataseriestest

namespace dataseriestest {

// A request with the batch parameters ("Aligned", phase list in mIndexes2).
class PhaseRequest : public OzProjectData {
public:
  CString GetName() const override { return "TestPhase"; }
  OzProjectData* Clone() const override { return new PhaseRequest(*this); }
  std::unique_ptr<ProjectData> GetData() override { return nullptr; }
};

inline bool RegisterPhase() {
  static PhaseRequest prototype;
  prototype.miKind = 1;
  prototype.meVectorType = VECT_X_OBS;
  prototype.miRequiredSettings =
      OzProjectData::UsesIndexes1 | OzProjectData::UsesIndexes2 | OzProjectData::UsesAligned;
  OzProjectDataRegistry::Instance().Register(&prototype);
  return true;
}

}  // namespace dataseriestest
