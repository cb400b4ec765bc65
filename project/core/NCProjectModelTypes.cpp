// The model classes the project makes by the model type of a record; the
// model then reads itself from its stream or loads its workset data.
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "project/core/NCProject.h"
#include "workset/spec/ModelTypeE.h"

ProjectionModel* NCProject::CreateModel(const ModelInfo& info, int number) {
  const auto type = static_cast<ModelTypeE::CombinedType>(info.modelType);
  if (ModelTypeE::IsPCA(type)) return new NCPCModel(number, this, GetProjectModelOptions());
  // PLS proper (and PLS-DA, PLS class models); OPLS and batch models are
  // classes of their own.
  if (ModelTypeE::ToModel(type) == ModelTypeE::PLS && !info.batchModel)
    return new NCPLSModel(number, this, GetProjectModelOptions(), false);
  if (ModelTypeE::ToModel(type) == ModelTypeE::PLS && info.batchModel)
    return new NCBatchModel(number, this, GetProjectModelOptions());
  if (ModelTypeE::ToModel(type) == ModelTypeE::OPLS && !info.batchModel)
    return new NCOPLSModel(number, this, GetProjectModelOptions());
  if (ModelTypeE::ToModel(type) == ModelTypeE::O2PLS) return new NCO2PLSModel(number, this, GetProjectModelOptions());
  return ProjectModels::CreateModel(info, number);
}
