#pragma once
// A batch project of ten observations in two batches of two phases each
// (segments of rows 1-2, 3-5, 6-8, 9-10) with three variables, installed
// as the default variable source; and a recording user communication.
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/tests/BatchTestSupport.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/UserCommScope.h"
#include "newvariables/DatasetVariableSource.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace genvartest {

// Frees an expression matrix at the end of a scope.
struct MatrixRelease {
  void operator()(GenVarMatrixStruct* m) const { DeleteGenVarMatrix(m); }
};
typedef std::unique_ptr<GenVarMatrixStruct, MatrixRelease> MatrixHolder;

inline std::vector<float> Column(const GenVarMatrixStruct* m, int c) {
  return std::vector<float>(m->columns[c] + 1, m->columns[c] + 1 + m->rowCount);
}

// Evaluates formulas against a dataset while recording every message.
struct FormulaProject {
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<unsigned long, 0> varIDs;
  datasettest::DataSetHolder dataSet;
  std::unique_ptr<DatasetVariableSource> source;
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope commScope{comm};

  // columns[c] holds the rows of variable c + 1; batch selects the layout
  // of two batches with two phases, else a plain table of as many rows.
  FormulaProject(const std::vector<std::vector<float>>& columns, bool batch) {
    const int rows = columns.empty() ? 0 : static_cast<int>(columns[0].size());
    if (batch) {
      obsIDs = batchtest::AddRuns(project.observations,
                                  {{"B1", "P1", 2, 1}, {"B1", "P2", 3, 2}, {"B2", "P1", 3, 1}, {"B2", "P2", 2, 2}});
      settings.SetProjectType(BatchImportSettings::ProjectTypeBatch);
      settings.SetBatchID(2);
      settings.SetPhaseID(3);
      project.batchImportSettings = &settings;
      project.observations.SetBatchID(2);
      project.classNames = {CString("P1"), CString("P2")};
    } else {
      for (int r = 1; r <= rows; ++r)
        obsIDs.push_back(datasettest::AddObservation(project, ("o" + std::to_string(r)).c_str()));
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
      varIDs.push_back(datasettest::AddVariable(project, ("X" + std::to_string(c + 1)).c_str()));
    NCDataMatrix<float> values(obsIDs.Size(), varIDs.Size(), -99.0f);
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (std::size_t r = 0; r < columns[c].size(); ++r)
        values(static_cast<int>(r) + 1, static_cast<int>(c) + 1, columns[c][r]);
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false));
    project.dataSets[1] = dataSet.get();
    source = std::make_unique<DatasetVariableSource>(dataSet.get());
    VariableSource::SetDefaultVariableSource(source.get());
  }
  ~FormulaProject() {
    project.dataSets.clear();
    VariableSource::SetDefaultVariableSource(nullptr);
  }

  MatrixHolder Evaluate(const std::string& formula) { return MatrixHolder(MakeNewVar::GetNewVar(formula.c_str())); }

  // The texts of the errors and informations shown, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& e : comm->GetEntries())
      if (e.kind == ScriptedUserComm::Entry::Fatal || e.kind == ScriptedUserComm::Entry::Inform)
        texts.emplace_back(e.text.GetString());
    return texts;
  }
};

// The ten-row batch table of the reference script.
inline std::vector<std::vector<float>> ReferenceColumns() {
  return {{1, 2, -99, 4, 5, 6, 7, 8, 9, 10}, {2, 1, 3, 5, -99, 2, 4, 6, 8, 1}, {0.5f, -99, 1.5f, 2, 2.5f, 3, -99, 4, 4.5f, 5}};
}

}  // namespace genvartest
