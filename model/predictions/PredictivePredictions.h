#pragma once
// What a regression model computes for a prediction set beyond the X side:
// the predicted Y, the residuals where the observed Y is known, the
// prediction error (RMSEP), the spread of the predictions over the
// cross-validation rounds with its confidence interval, the standard
// errors of the predictions, and the distance to the model in Y (DModY)
// with its probability. The prediction class of each regression model
// computes the raw predictions.
#include <memory>

#include "model/predictions/NCPredictions.h"

class PredictiveModel;

class PredictivePredictions : public NCPredictions {
public:
  PredictivePredictions(const PredictivePredictions& other);
  PredictivePredictions& operator=(const PredictivePredictions& other);
  ~PredictivePredictions() override;

  // The predictions of Y term y by the model of every cross-validation
  // round, observations by rounds.
  virtual NCDataMatrix<float> GetYPredCV(int a, int y, TriState::State unscaled,
                                         TriState::State untransformed) const = 0;

protected:
  // Predicted Y in the model's scaled units, observations by Y terms.
  virtual NCDataMatrix<float> GetRawYPredictions(int a) const = 0;

public:
  const ColumnTerms* GetYTerms() const override { return yTerms.get(); }
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const override;

  const PredictiveModel* GetModel() const { return model; }
  const PredictiveModel* GetContributionModel() const { return model; }
  bool IsYCentered() const { return yCentered; }

  // The observed Y of the prediction set.
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed, TriState::State standardized) const;
  NCDataMatrix<float> GetYPred(int a, TriState::State unscaled, TriState::State untransformed) const;
  NCDataMatrix<float> GetYResiduals(int a, bool unscaled, bool untransformed, TriState::State standardized) const;
  // One value per Y term over the observations that are not the model's
  // own; -99 for a term without such observations.
  NCDataVector<float> GetRMSEP(int a) const;
  NCDataVector<float> GetYPredCVStdDev(int a, int y, TriState::State unscaled, TriState::State untransformed) const;
  // Two rows: minus and plus the confidence half-width.
  NCDataMatrix<float> GetYPredCVStdDevConfInt(int a, int y, TriState::State unscaled,
                                              TriState::State untransformed) const;
  NCDataVector<float> GetSerrL(int a, int y, TriState::State unscaled, TriState::State untransformed) const;
  NCDataVector<float> GetSerrU(int a, int y, TriState::State unscaled, TriState::State untransformed) const;
  NCDataVector<float> GetDModY(int a, TriState::State normalized) const;
  NCDataVector<float> GetPModY(int a) const;

protected:
  PredictivePredictions(const PredictiveModel* model, int modelNumber, const PSData* data, ModelProject* project,
                        const NCPredictionOptions* options, const char* title);

  NCDataVector<float> GetSerr(int a, int y, TriState::State unscaled, TriState::State untransformed,
                              bool upper) const;
  // The resolved unit choices of the Y accessors.
  bool ResolveUnscaled(TriState::State state) const { return TriState::Resolve(state, !options.IsScaled()); }
  bool ResolveUntransformed(TriState::State state) const {
    return TriState::Resolve(state, options.IsUntransformed());
  }
  // A column of Y term y taken back through the model's pipe; NCError with
  // the language string failure when the pipe refuses.
  NCDataVector<float> BackYColumn(const NCDataVector<float>& values, int y, bool untransform, unsigned failure) const;
  NCDataVector<float> DModYWithNormalisation(int a, bool normalise) const;

  NCDataMatrix<float> observedY;
  NCDataMatrix<float> xData;
  std::unique_ptr<ColumnTerms> yTerms;
  bool yCentered = false;
  const PredictiveModel* model;
};
