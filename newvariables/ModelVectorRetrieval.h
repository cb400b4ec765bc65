#pragma once
// One result vector of a project's model (scores, distances, residuals,
// predictions and their prediction-set counterparts) written into one
// column of an expression value, row by row against the observations of the
// default variable source.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"

struct GenVarMatrixStruct;
class NCPredictions;
class NCProject;
class PredictivePredictions;
class PredictiveModel;
class ProjectionModel;

// What a formula item asks of a model. The data-type codes are those of
// the model-vector keywords (0 VarSC/VarST ... 33 ToPS).
struct ModelVectorRequest {
  int model = 0;
  int dataType = 0;
  // X terms first (1 .. the model's X terms), then the Y terms numbered on.
  int term = 0;
  int component = 0;
  // The last component of a T2 range; 0 otherwise.
  int secondComponent = 0;
  // 0 the "Sc" variants, 1 the "St" variants, 2 the plain ones.
  int scaling = 2;
};

class ModelVectorRetrieval {
public:
  // Whether the wanted vector is a column of the matrix (one row per source
  // observation) or a row (one column per source observation).
  enum Orientation { ColumnVector, RowVector };

  // Fills column `column` (1-based) of destination, which has one row per
  // observation of the default variable source; keyword names the vector in
  // messages. False after telling the user why, when it could not.
  static bool Retrieve(const ModelVectorRequest& request, GenVarMatrixStruct* destination, int column,
                       const char* keyword);

  // Vector k of values, each source observation's value put on the target
  // row of the same identifier (-99 where none matches), whatever the order
  // of either list. NCError for a k outside the matrix or when no
  // observation matches.
  static void MatchObservations(const NCDataMatrix<float>& values, int k, Orientation orientation,
                                const NCIntegralVector<unsigned long, 0>& sourceIDs, GenVarMatrixStruct* destination,
                                int column, const char* keyword);

  // The default variable source's project as the project of models; null
  // when there is no source or it has no such project.
  static const NCProject* DefaultProject();

  // Model n of the project with one use for the caller; null, without the
  // project's own message, when the project has no such model.
  static const ProjectionModel* GetModel(const NCProject* project, int n);

  // The lookups below throw NCError with the user's text when they fail.
  // Predictions of model n for the project's prediction set (one use for
  // the caller).
  static const NCPredictions* GetPredictions(const NCProject& project, int n, bool trimToPhase);
  // The same predictions as those of a regression model (one use).
  static const PredictivePredictions* GetPredictivePredictions(const NCProject& project, int n);
  // The Y side of the model; not counted separately from the model.
  static const PredictiveModel* GetPredictivePart(const ProjectionModel& model);
};
