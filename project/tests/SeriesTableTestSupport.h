/*
 * Turns plain C++ lists into the project's own vector, string and matrix types, and fills a
 * project held in memory with variables, observations, batch settings and model records.
 * SeriesProject owns the stream source and the project built on it, so its helpers work on one
 * shared state. The calls that add a descriptor return its unique ID, which a test keeps to refer
 * to that descriptor later. Matrix rows and columns count from 1, whereas the standard vectors
 * passed in and handed back count from 0.
 */
#pragma once
// A project for the tests of series tables: variables and observations
// added by name, numbers and vectors written as lists, and a model record
// with predictive components.
#include <initializer_list>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/tests/ProjectTestSupport.h"

namespace seriestest {

typedef NCIntegralVector<unsigned long, 0> Numbers;
typedef NCIntegralVector<int, -99> Positions;

inline Numbers MakeNumbers(std::initializer_list<unsigned long> values) {
  Numbers result;
  for (const unsigned long v : values) result.push_back(v);
  return result;
}

// A braced list picks the overload above; this one takes numbers a test has gathered at run time.
inline Numbers MakeNumbers(const std::vector<unsigned long>& values) {
  Numbers result;
  for (const unsigned long v : values) result.push_back(v);
  return result;
}

inline Positions MakePositions(std::initializer_list<int> values) {
  Positions result;
  for (const int v : values) result.push_back(v);
  return result;
}

inline std::vector<int> ToStd(const Positions& positions) {
  return std::vector<int>(positions.begin(), positions.end());
}

inline NCDataVector<float> MakeFloats(std::initializer_list<float> values) {
  NCDataVector<float> result;
  for (const float v : values) result.push_back(v);
  return result;
}

inline NCStringVector MakeStrings(std::initializer_list<const char*> values) {
  std::vector<CString> texts;
  for (const char* v : values) texts.emplace_back(v);
  return NCStringVector(texts);
}

// The first row sets the column count, so no later row may be longer. Cells a shorter row leaves
// out stay at -99: {{1, 2, 3}, {4}} gives a 2 by 3 matrix whose second row is 4, -99, -99. An
// empty list gives 0 by 0.
inline NCDataMatrix<float> MakeMatrix(const std::vector<std::vector<float>>& rows) {
  const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  NCDataMatrix<float> matrix(static_cast<int>(rows.size()), columns, -99.0f);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      matrix(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  return matrix;
}

// The row counts from 1, while the returned vector holds column 1 at index 0.
inline std::vector<float> RowValues(const NCDataMatrix<float>& matrix, int row) {
  std::vector<float> values;
  for (int c = 1; c <= matrix.SizeColumns(); ++c) values.push_back(matrix[row][c]);
  return values;
}

// A new project in memory with helpers that add its descriptors.
class SeriesProject {
public:
  SeriesProject() : project(projecttest::CreatedProject(source)) {}

  NCProject* Get() const { return project.Get(); }

  unsigned long AddVariable(const char* name) {
    VariableInfo* info = project->GetVariables()->Add(
        new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary), nullptr);
    return info->GetUniqueID();
  }

  unsigned long AddQualitative(const char* name, std::initializer_list<const char*> levels) {
    // Kept in a named local because the descriptor's constructor takes its address.
    const NCStringVector settings = MakeStrings(levels);
    VariableInfo* info =
        project->GetVariables()->Add(new QualitativeVariableInfo(CString(name), &settings, CString()), nullptr);
    return info->GetUniqueID();
  }

  void RenameVariable(unsigned long number, const char* name) {
    (*project->GetVariables())[number]->SetUserID(CString(name), 1, project->GetVariables());
  }

  // All the ids name one and the same observation; a second observation needs a second call.
  unsigned long AddObservation(std::initializer_list<const char*> ids) {
    std::vector<CString> texts;
    for (const char* id : ids) texts.emplace_back(id);
    ObservationInfo* info = project->GetObservations()->Add(new ObservationInfo(texts), nullptr);
    return info->GetUniqueID();
  }

  // Batch names in identifier alias 2 of the observations.
  void UseBatchAlias(int alias) {
    // Starts from a copy of the project's current settings, so that only the batch alias changes
    // when they are stored again.
    BatchImportSettings settings(*project->GetBatchImportSettings());
    settings.SetBatchID(alias);
    project->SetBatchImportSettings(&settings);
  }

  // A model record of that type with that many predictive components.
  void AddModelRecord(int model, int type, int predictive) {
    // Fields not set here keep what ModelInfo's constructor gives them.
    ModelInfo info;
    info.modelNumber = model;
    info.modelType = type;
    info.predictiveComponents = predictive;
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  }

private:
  // Declared before project, because members are built in this order: the source must exist when
  // CreatedProject receives it, and it is destroyed only after the project.
  MemoryStreamSource source;
  projecttest::ProjectHold project;
};

}  // namespace seriestest
