#pragma once
// Questions about one series that the selection source files all ask; a
// series without a type answers as one that numbers nothing. Not for other
// callers.
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriestypes/ProjectVector.h"

class ColumnTerms;
class ProjectionModel;

namespace seriesdetail {

// NoNumber without a type.
inline int NumberTypeOf(const ProjectVectorData& data) {
  return data.GetProjectVector() != nullptr ? data.GetProjectVector()->GetNumberType() : ProjectVector::NoNumber;
}

// The component kinds of the type; 0 without a type.
inline int ComponentMaskOf(const ProjectVectorData& data) {
  return data.GetProjectVector() != nullptr ? data.GetProjectVector()->GetComponentType() : 0;
}

// Whether the series comes from the prediction set's rows.
inline bool IsPredicted(const ProjectVectorData& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->GetObsPredType() == ProjectVector::Predicted;
}

// Whether the series shows one batch, named by its batch index.
inline bool UsesBatchIndex(const ProjectVectorData& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->UseBatchIx();
}

// Whether the series' number is one of its model's X terms.
inline bool CountsXTerms(const ProjectVectorData& data) {
  const int numberType = NumberTypeOf(data);
  return numberType == ProjectVector::XVariable || numberType == ProjectVector::LagTermAndY ||
         numberType == ProjectVector::XVariableInBatch;
}

// Whether a series of that number type names one variable, term or
// observation by its number.
inline bool NamesItemByNumber(int numberType) {
  switch (numberType) {
    case ProjectVector::ItemNumber:
    case ProjectVector::YVariable:
    case ProjectVector::XVariable:
    case ProjectVector::LagTermAndY:
    case ProjectVector::XVariableInBatch:
    case ProjectVector::YVariableInBatch:
    case ProjectVector::YVariableAndPhase:
      return true;
    default:
      return false;
  }
}

// The Y terms of a predictive model; null without a model or for a model
// that predicts nothing.
const ColumnTerms* YTermsOf(const ProjectionModel* model);

}  // namespace seriesdetail
