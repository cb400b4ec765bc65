#pragma once
// Series and selections the selection tests build: registered series types,
// series of a dataset or of one of the fixture's models, selections put
// together without building columns, and a PLS model of two responses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/descriptors/VariableInfo.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"

namespace selectiontest {

// The first registered type that satisfies the predicate; null when none.
template <typename Predicate>
const ProjectVector* FirstType(Predicate predicate) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (auto it = registry->begin(); it != registry->end(); ++it)
    if (predicate(**it)) return *it;
  return nullptr;
}

// The registered type of that id for the vector type, data type and model;
// null when there is none.
inline const ProjectVector* Prototype(const char* id, ProjectVector::VectorTypeEnum vectorType, int dataType,
                                      const ModelInfo* model) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, vectorType, static_cast<ProjectVector::DataTypeEnum>(dataType), model);
  return found == registry->end() ? nullptr : *found;
}

// A series of a dataset (or of the prediction set) showing one item.
inline ProjectVectorData ItemSeries(const char* id, ProjectVector::VectorTypeEnum vectorType, int dataType,
                                    ProjectVectorData::Number number, int dataSet = 0) {
  ProjectVectorData data;
  data.SetProjectVector(Prototype(id, vectorType, dataType, nullptr));
  EXPECT_NE(data.GetProjectVector(), nullptr) << id;
  data.SetDataSet(dataSet);
  data.SetNumber(number);
  return data;
}

// A selection that builds no columns while its series are added, along the
// given vector type afterwards.
inline SelectDataSeriesData Holding(NCProject* project, const std::vector<ProjectVectorData>& series,
                                    ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores,
                                    SelectDataSeriesData::Mode mode = SelectDataSeriesData::Normal,
                                    const ProjectVectorData* xAxis = nullptr,
                                    const ProjectVectorData* yAxis = nullptr) {
  SelectDataSeriesData selection(project, SelectDataSeriesData::Normal, ProjectVector::None, -1,
                                 ProjectVector::Observed);
  selection.SetMode(mode);
  if (xAxis != nullptr) selection.SetXAxis(*xAxis);
  if (yAxis != nullptr) selection.SetYAxis(*yAxis);
  for (const ProjectVectorData& data : series) EXPECT_TRUE(selection.AddSeries(data, true));
  selection.SetVectorType(vectorType);
  return selection;
}

// The values of a table's row, column by column.
inline std::vector<float> Row(const ProjectData& table, int row) {
  std::vector<float> values;
  for (int j = 1; j <= table.SizeColumns(); ++j) values.push_back(table.GetData(row, j));
  return values;
}

// The fixture's models with series of them.
class SelectionModelsFixture : public projecttest::SeriesModelsFixture {
protected:
  using Data = ProjectVectorData;

  Data::ModelInfoPtr Record(int model) const { return Data::ModelInfoPtr(project->GetModelInfo(model)); }

  // A series of the model of the type registered for it by id, with the
  // component and number a new series has.
  Data SeriesOfModel(const char* id, int model, ProjectVector::VectorTypeEnum vectorType) const {
    const Data::ModelInfoPtr info = Record(model);
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(Prototype(id, vectorType, ProjectVector::Model, info.Get()));
    EXPECT_NE(data.GetProjectVector(), nullptr) << id << " of model " << model;
    return data;
  }

  Data ComponentSeries(const char* id, int model, int component = 1,
                       ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    Data data = SeriesOfModel(id, model, vectorType);
    data.SetComponent(component);
    return data;
  }

  // Of the first component.
  Data NumberedSeries(const char* id, int model, Data::Number number = Data::DefaultNumber,
                      ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    Data data = ComponentSeries(id, model, 1, vectorType);
    data.SetNumber(number);
    return data;
  }

  const ProjectionModel& Held(int model) const {
    for (const ProjectionModel* candidate : held)
      if (candidate->GetModelNumber() == model) return *candidate;
    ADD_FAILURE() << "model " << model << " is not held";
    return *held.front();
  }

  // A PLS model of two responses (firstResponse and Y2) and the X terms A,
  // B, C over twelve rows, B being i * i modulo bModulus in row i; fitted
  // with two components. Its number; 0 when the dataset was refused.
  int AddTwoResponseModel(const char* firstResponse = "Y1", int bModulus = 5) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 12; ++i) {
      ids.push_back({CString(("R" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % bModulus),
                  c = static_cast<float>(i % 4);
      values.push_back({a + 0.5f * b, 2.0f * c - a + static_cast<float>(i % 2), a, b, c});
    }
    auto parts = projecttest::Parts("Responses", {{firstResponse, {}}, {"Y2", {}}, {"A", {}}, {"B", {}}, {"C", {}}},
                                    ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    (*parts->variables)[1]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    const int number = projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel, nullptr);
    if (number > 0) Fit(number, 2);
    return number;
  }
};

}  // namespace selectiontest
