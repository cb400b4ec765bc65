// The language strings of the regression models' Y side and of the PLS
// model.
#include "platform/win/Resources.h"

namespace {

// The ids are what the rest of the program looks the texts up by, and the placeholders have to
// match the arguments given there: 10174 takes one plain %i, while 10177 uses the numbered form
// %i1%, %i2%, %i3%. Ids 10181 and 10182 carry the same sentence, so a change of wording has to be
// made in both.
const OvStringResource kPredictiveModelStrings[] = {
    {10050, "Calculating next component"},
    {10172, "The workset does not have enough observations to calculate more components."},
    {10173, "The workset does not have enough variables to calculate more components."},
    {10174, "PLS component %i"},
    {10176,
     "Could not reset PLS object after exception.\nThe project might be corrupt.\nTry closing the project without "
     "saving changes and re-open it again."},
    {10177, "Can not get the residuals for component %i1% for model %i2%.\nThe model only contains %i3% components"},
    {10178, "Predictions are not available."},
    {10181, "CV Prediction errors are not available."},
    {10182, "CV Prediction errors are not available."},
    {10186, "Can not calculate VIP (cross validation) for model %i.\nNo cross validation parameters are available."},
    {10187,
     "Can not calculate jack-knifed regression coefficients for model %i.\nNo jack-knifed parameters are available."},
    {10188, "Could not unscale/backtransform standard errors."},
    {10189, "Could not unscale/backtransform predictions."},
};
// The entry count is computed from the array, so a new row is registered without any other change.
const OvStringResourceRegistrar kRegisterPredictiveModelStrings(
    kPredictiveModelStrings, sizeof kPredictiveModelStrings / sizeof kPredictiveModelStrings[0]);

}  // namespace
