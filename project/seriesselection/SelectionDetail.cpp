/*
 * Reaches a model's Y terms through its predictive part, answering null at the first step that
 * yields nothing.
 */
#include "project/seriesselection/SelectionDetail.h"

#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"

namespace seriesdetail {

const ColumnTerms* YTermsOf(const ProjectionModel* model) {
  const PredictiveModel* predictive = model != nullptr ? model->GetPredictiveModel() : nullptr;
  return predictive != nullptr ? predictive->GetYTerms() : nullptr;
}

}  // namespace seriesdetail
