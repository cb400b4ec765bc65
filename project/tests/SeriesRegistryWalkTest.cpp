// Every registered series type asked, with the texts a user's selection
// makes of it, for its table and its columns over the fixture's fitted
// models, its datasets and its prediction set: directly, through the item
// factory and as the only series of a selection. Each answer is a table,
// the empty result or an error of the system's exception family; whatever
// else leaves one of those public functions is listed.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/Exception.h"

namespace {

using Data = ProjectVectorData;

// What the current exception is, for the list of foreign ones.
std::string ForeignExceptionName() {
  try {
    throw;
  } catch (const std::exception& error) {
    return std::string("std::exception ") + typeid(error).name() + ": " + error.what();
  } catch (const CString& text) {
    return std::string("CString: ") + text.GetString();
  } catch (bool) {
    return "bool";
  } catch (int code) {
    return "int " + std::to_string(code);
  } catch (...) {
    return "an exception of unknown type";
  }
}

class SeriesRegistryWalkTest : public projecttest::SeriesModelsFixture {
protected:
  // Runs one public call; a foreign exception is noted with where it came from.
  template <typename Call>
  void Guarded(const std::string& where, Call call) {
    ++calls;
    try {
      call();
    } catch (const Exception&) {
      ++systemErrors;
    } catch (...) {
      foreign.insert(where + ": " + ForeignExceptionName());
    }
  }

  // The series of the type with its default numbers, as a selection keeps it.
  Data SeriesOf(const ProjectVector& type, const ModelInfo* info, int dataSet, int component) {
    Data data;
    if (info != nullptr) data.SetModelInfoPtr(Data::ModelInfoPtr(new ModelInfo(*info)));
    data.SetProjectVector(&type);
    data.SetDataSet(dataSet);
    if (type.GetComponentType() != ProjectVector::NoComponent) data.SetComponent(component);
    Guarded(std::string(type.GetName()) + " default number", [&] { data.SetDefaultNumberID(*project); });
    return data;
  }

  void Walk(const ProjectVector& type, const Data& data) {
    const auto vectorType = static_cast<ProjectVector::VectorTypeEnum>(type.GetType());
    std::string text;
    Guarded(std::string(type.GetName()) + " text", [&] { text = data.ToStdString(project.Get()); });
    if (text.empty()) return;
    const std::string parameters = text.find(' ') == std::string::npos ? "" : text.substr(text.find(' ') + 1);
    Guarded(text + " table", [&] { type.CreateVectorRaw(*project, parameters.c_str()); });
    Guarded(text + " columns", [&] { type.CreateColumnIDsRaw(*project, parameters.c_str()); });
    const ProjectDataUtilities::CreateProjectData factory(project.Get());
    Guarded(text + " item table", [&] { factory.GetProjectData(text, vectorType); });
    Guarded(text + " item columns", [&] { factory.GetColumnIDs(text, vectorType); });
    const std::vector<std::string> alone{text};
    Guarded(text + " list table", [&] { factory.GetProjectData(alone, vectorType); });
    Guarded(text + " list columns", [&] { factory.GetColumnIDs(alone, vectorType); });
    Guarded(text + " numbering", [&] { factory.CreateNumProjectData(alone, vectorType); });

    // The selection of this one series, built as a plot builds it: alone,
    // as the X axis of a plot of itself, and as both axes.
    for (const auto mode : {SelectDataSeriesData::Normal, SelectDataSeriesData::AxisX, SelectDataSeriesData::AxisXY}) {
      const std::string where = text + " selection of mode " + std::to_string(static_cast<int>(mode));
      Guarded(where, [&] {
        SelectDataSeriesData selection(project.Get(), mode, vectorType, -1,
                                       static_cast<ProjectVector::ObsOrPredType>(type.GetObsPredType()));
        if ((mode & SelectDataSeriesData::AxisX) != 0) selection.SetXAxis(data);
        if ((mode & SelectDataSeriesData::AxisY) != 0) selection.SetYAxis(data);
        if (!selection.AddSeries(data, true)) return;
        Guarded(where + " columns cache", [&] {
          selection.GetColumnIDs();
          selection.NumSelectObjects();
        });
        ProjectDataUtilities::ProjectDataBuilder builder(&selection);
        Guarded(where + " columns", [&] { builder.BuildColumnIDs(); });
        Guarded(where + " table", [&] { builder.Build(); });
        builder.SetIsList(true);
        Guarded(where + " list table", [&] { builder.Build(); });
      });
    }
  }

  int calls = 0;
  int systemErrors = 0;
  std::set<std::string> foreign;
};

TEST_F(SeriesRegistryWalkTest, EverySeriesTextGivesATableNothingOrASystemError) {
  NCO2PLSModel* o2pls = nullptr;
  const int o2plsNumber = AddFittedO2PLS(&o2pls);
  ASSERT_GT(o2plsNumber, 0);
  std::vector<std::unique_ptr<ModelInfo>> models;
  // Models without components give no values for most series.
  const int unfittedPLS = AddModel("Unfitted", ModelTypeE::PLSModel, true);
  const int unfittedPCA = AddArrestsPCA();
  ASSERT_GT(unfittedPLS, 0);
  ASSERT_GT(unfittedPCA, 0);
  for (const int number : {plsNumber, pcaNumber, oplsNumber, o2plsNumber, unfittedPLS, unfittedPCA}) {
    models.emplace_back(project->GetModelInfo(number));
    ASSERT_NE(models.back(), nullptr) << number;
  }

  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  int walked = 0;
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector& type = **it;
    const auto vectorType = static_cast<ProjectVector::VectorTypeEnum>(type.GetType());
    const int dataTypes = type.GetDataType();
    if (dataTypes & ProjectVector::Model) {
      for (const auto& info : models) {
        const auto found = registry->Find(type.GetName(), vectorType, ProjectVector::Model, info.get());
        if (found == registry->end() || *found != &type) continue;
        for (const int component : {0, 1, 3}) {
          Walk(type, SeriesOf(type, info.get(), 0, component));
          ++walked;
        }
      }
    }
    for (const int bit : {static_cast<int>(ProjectVector::DataSet), static_cast<int>(ProjectVector::PredictionSet),
                          static_cast<int>(ProjectVector::SpectralFilter)}) {
      if ((dataTypes & bit) == 0 || (dataTypes & ProjectVector::Model) != 0) continue;
      for (const int dataSet : {1, 2, 9}) {
        Walk(type, SeriesOf(type, nullptr, dataSet, 1));
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, static_cast<int>(registry->Size()) / 2) << "most types were walked";
  EXPECT_TRUE(foreign.empty()) << [&] {
    std::string list;
    for (const std::string& entry : foreign) list += entry + "\n";
    return list;
  }();
  SUCCEED() << walked << " series, " << calls << " calls, " << systemErrors << " errors of the system's family";
}

}  // namespace
