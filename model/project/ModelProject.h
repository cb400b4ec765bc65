#pragma once
// The project as the models see it: the dataset-level project interface
// and the operations about models, their stored workset data, pipes,
// workset specifications and information records. Models, predictions and
// the model utilities reach their project only through it.
//
// Ownership per operation: GetPSData and GetModelInfo give a new object the
// caller deletes; GetPSPipe, GetModel and GetWSSpec give the one live
// object with a use counted for the caller, released through the object's
// DecrementUseCount. Model numbers name models for life; model indexes run
// from 1 to GetNumModels() and map to numbers through GetModelNumber.
#include "dataset/project/NCProjectBase.h"
#include "model/project/ModelChangeInfo.h"
#include "platform/classlib/CString.h"

#include <vector>

template <class T>
class NCDataMatrix;
class ModelInfo;
class PSData;
class PSPipe;
class ProjectionModel;
class WorksetSpec;

class ModelProject : public NCProjectBase {
public:
  ModelProject() = default;

  // Null when no workset data are stored for the number or they cannot be
  // read.
  virtual PSData* GetPSData(int modelNumber) const = 0;
  virtual const PSPipe* GetPSPipe(int modelNumber) const = 0;
  // Stores a copy of the record as the current record of its model number;
  // every change but SilentUpdate is announced.
  virtual void SaveModelInfo(const ModelInfo* info, ModelChangeInfo::Changed change) = 0;
  // Null for 0 and for numbers the project does not know.
  virtual ModelInfo* GetModelInfo(int modelNumber) const = 0;
  virtual const ProjectionModel* GetModel(int modelNumber) const = 0;
  virtual ProjectionModel* GetModel(int modelNumber) = 0;
  // Whether the fitted model's stream exists.
  virtual bool IsModelFitted(int modelNumber) const = 0;
  // -1 for an index outside 1 .. GetNumModels().
  virtual int GetModelNumber(int index) const = 0;
  virtual const WorksetSpec* GetWSSpec(int modelNumber) const = 0;
  // The row IDs of dataset `number` and its columns of the given variables
  // (in that order; all missing for a variable the dataset does not have);
  // false when there is no such dataset. Here through GetDataSet; a project
  // whose dataset's values are not in memory reads only those columns of
  // its record, not the whole table.
  virtual bool GetDataSetColumns(int number, const std::vector<unsigned long>& variables,
                                 NCIntegralVector<unsigned long, 0>& observationIDs,
                                 NCDataMatrix<float>& columns) const;

  // A format with one "%s" that names the variables a hierarchical model
  // takes from the base model described by info: "$M3.%s(Feed)", or
  // "$M3.%s" in the short form and for an untitled model.
  static void GetHierarchicalVarNameFormatString(const ModelInfo& info, CString& format, bool shortForm);

protected:
  ~ModelProject() override;
};
