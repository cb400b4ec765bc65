// The O2PLS model on a project file: its matrices reproduce the blocks, the
// sums-of-squares caches, the degrees-of-freedom refusal, the "O2" record
// with its "(a b c)" keys whatever the locale, and predictions of the
// workset that reproduce the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/tests/PLSModelTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using O2PLSHold = std::unique_ptr<NCO2PLSModel, pcatest::ReleaseModel>;

// The fixture hands out owning pointers whose deleter, ReleaseModel, gives the model back. The
// workset, options, data set and project that the tests reach for come from PLSProjectFixture.
class O2PLSModelTest : public plstest::PLSProjectFixture {
protected:
  // Fetches a model by its number, which is how the tests get a stored model back after Reopen.
  O2PLSHold O2PLSModel(int number) { return ModelAs<NCO2PLSModel>(number); }

  // The first yColumns columns of the table become the responses and the rest become X. The model
  // comes back unfitted, so each test chooses its own component counts through Fit or AutoFit.
  O2PLSHold TableO2PLS(const NCDataMatrix<float>& values, int yColumns, bool crossValidate) {
    return TableModelAs<NCO2PLSModel>(values, yColumns, crossValidate, ModelTypeE::O2PLSModel);
  }

  // The gasoline table fitted with one predictive and one X-side
  // orthogonal component, cross-validated.
  O2PLSHold FittedGasolineO2PLS() {
    // A googletest ASSERT can't be used in a function that returns a value, so a fit that doesn't
    // end with exactly one predictive component is reported as an empty pointer. Callers must test
    // the pointer before using it.
    O2PLSHold model = TableO2PLS(plstest::GasolineTable(), 1, true);
    if (model) model->Fit(nullptr, 1, 1, 0);
    if (model && model->GetComponents() != 1) model.reset();
    return model;
  }
};

TEST_F(O2PLSModelTest, TheMatricesReproduceTheXBlockOfAPublicTable) {
  O2PLSHold model = TableO2PLS(plstest::GasolineTable(), 1, false);
  ASSERT_TRUE(model);
  // The counts are predictive, X-side orthogonal and Y-side orthogonal, in that order. The same
  // order (a, b, c) is used by the residual and sum-of-squares getters below.
  model->Fit(nullptr, 1, 2, 0);
  ASSERT_EQ(model->GetComponents(), 1);
  ASSERT_EQ(model->GetXSideOrthogonalComponents(), 2);
  ASSERT_EQ(model->GetYSideOrthogonalComponents(), 0);

  // Key (0, 0, 0) means that nothing has been removed yet, so this is the X block as the model
  // sees it. Key (1, 2, 0) on the next line is what is left after the whole fit.
  const NCDataMatrix<float> X = model->GetRawXResiduals(0, 0, 0);
  const NCDataMatrix<float> E = model->GetRawXResiduals(1, 2, 0);
  // X = To Po' + T P' + Uo R' + E, rebuilt from the stored matrices.
  NCDataMatrix<float> rebuilt = E;
  // Scores and loadings are stored with one component per row, so To[k] runs over observations and
  // Po[k] over variables. Each AddVprimV call adds their outer product, one component's share of
  // the block.
  const NCDataMatrix<float> To = model->GetTo(), Po = model->GetPo(TriState::No), T = model->GetT();
  const NCDataMatrix<float> P = model->GetP(TriState::No), Uo = model->GetUo(), R = model->GetR();
  // The bounds come from the matrices themselves, so a part without components has no rows and
  // adds nothing. Indices start at 1.
  for (int k = 1; k <= To.SizeRows(); ++k) rebuilt.AddVprimV(To[k], Po[k], 1.0f);
  for (int i = 1; i <= T.SizeRows(); ++i) rebuilt.AddVprimV(T[i], P[i], 1.0f);
  for (int k = 1; k <= Uo.SizeRows(); ++k) rebuilt.AddVprimV(Uo[k], R[k], 1.0f);
  projectiontest::ExpectMatrixNear(rebuilt, X, 1e-4, "X");
  // The residual agrees with the kernel's predictor applied to the workset
  // rows, which finds the scores anew.
  const NCO2PLSYPred again(&X, P, model->GetW(TriState::No), model->GetQ(), model->GetWo(TriState::No), Po,
                           model->GetS(), model->GetLambda(), 1);
  projectiontest::ExpectMatrixNear(E, again.GetXResiduals(), 1e-4, "E");
  projectiontest::ExpectMatrixNear(again.GetT(), T, 1e-4, "T");

  // The tolerances are relative to the sum of squares. The residual's check on the next line also
  // gets a small absolute part, because a relative one alone would shrink with a near-zero
  // residual.
  EXPECT_NEAR(model->GetSSX(0, 0, 0), X.GetSS(), 1e-3 * X.GetSS());
  EXPECT_NEAR(model->GetSSX(1, 2, 0), E.GetSS(), 1e-3 * E.GetSS() + 1e-3);
  EXPECT_EQ(model->GetXSideOrthoEigenValues().Size(), 2);
  // One step past the fit on each side: a third X-side orthogonal component where two exist, then
  // a second predictive one where one exists. Zero components is still a valid request for DModX,
  // with one distance for each of the 60 observations.
  EXPECT_THROW(model->GetRawXResiduals(0, 3, 0), NCError);
  EXPECT_THROW(model->GetDModX(2, TriState::No, TriState::No), NCError);
  EXPECT_EQ(model->GetDModX(0, TriState::No, TriState::No).Size(), 60);
  // Y-hat plus the Y residual gives Y.
  const NCDataMatrix<float> Y = model->GetRawYResiduals(0, 0, 0);
  const NCDataMatrix<float> F = model->GetYResiduals(1, false, false, TriState::No);
  const NCDataMatrix<float> yHat = model->GetYPred(1, TriState::No, TriState::No);
  // The three matrices must be in the same scaled units for this sum to hold, which is why the
  // flags for going back to data units are TriState::No.
  for (int i = 1; i <= 60; ++i) ASSERT_NEAR(yHat[i][1] + F[i][1], Y[i][1], 1e-3) << i;
  EXPECT_GT(model->GetR2Y(1), 0.5f);
  // Zero components is refused here although the residuals accept it: Y-hat is available only
  // after the last component.
  EXPECT_THROW(model->GetYPred(0, TriState::No, TriState::No), NCError);
}

// Two responses that share one latent variable with X and another one of
// their own; X holds a variation of its own as well.
NCDataMatrix<float> TwoSidedTable() {
  // A fixed seed makes the table the same on every run, so the thresholds in the test below are
  // repeatable.
  unsigned int seed = 7;
  auto next = [&seed]() {
    // Unsigned arithmetic wraps instead of overflowing. With 32-bit unsigned integers the first
    // step from seed 7 gives 3429651764.
    seed = seed * 1103515245u + 12345u;
    // The shift drops the low bits, which repeat quickly in a generator of this kind. The result
    // lies between -1 and 0.999: 3429651764 >> 8 is 13397077, modulo 2000 that is 1077, and the
    // value is 0.077.
    return static_cast<float>((seed >> 8) % 2000) / 1000.0f - 1.0f;
  };
  NCDataMatrix<float> values(30, 8, 0.0f);
  for (int i = 1; i <= 30; ++i) {
    // Each declarator is finished before the next one starts, so the draws are taken in the order
    // written. The first t is 0.077 * 3 = 0.231. Reordering the draws would change the whole
    // table.
    const float t = next() * 3.0f, xOnly = next() * 2.0f, yOnly = next() * 2.0f;
    // The responses are t + yOnly and t - yOnly plus a little noise. Their sum carries the shared
    // variable and their difference the one that X never sees.
    values(i, 1, t + yOnly + 0.05f * next());
    values(i, 2, t - yOnly + 0.05f * next());
    // Columns 3 to 8 form X. The weight of t rises from 0.6 at k = 1 to 1.1 at k = 6, while xOnly
    // enters with -0.7 for odd k and 1 for even k, so the two patterns across the columns differ.
    for (int k = 1; k <= 6; ++k)
      values(i, 2 + k, t * (0.5f + 0.1f * k) + xOnly * (k % 2 == 0 ? 1.0f : -0.7f) + 0.05f * next());
  }
  return values;
}

TEST_F(O2PLSModelTest, BothOrthogonalSidesRebuildTheBlocks) {
  O2PLSHold model = TableO2PLS(TwoSidedTable(), 2, false);
  ASSERT_TRUE(model);
  // One component of each kind matches how the table was built: t shared, xOnly in X alone and
  // yOnly in Y alone.
  model->Fit(nullptr, 1, 1, 1);
  ASSERT_EQ(model->GetComponents(), 1);
  ASSERT_EQ(model->GetXSideOrthogonalComponents(), 1);
  ASSERT_EQ(model->GetYSideOrthogonalComponents(), 1);
  const NCDataMatrix<float> X = model->GetRawXResiduals(0, 0, 0), E = model->GetRawXResiduals(1, 1, 1);
  NCDataMatrix<float> rebuilt = E;
  const NCDataMatrix<float> To = model->GetTo(), Po = model->GetPo(TriState::No), T = model->GetT();
  const NCDataMatrix<float> P = model->GetP(TriState::No), Uo = model->GetUo(), R = model->GetR();
  // Each part has exactly one component, as asserted above, so row 1 is the whole part and no loop
  // is needed.
  rebuilt.AddVprimV(To[1], Po[1], 1.0f);
  rebuilt.AddVprimV(T[1], P[1], 1.0f);
  rebuilt.AddVprimV(Uo[1], R[1], 1.0f);
  projectiontest::ExpectMatrixNear(rebuilt, X, 1e-4, "X");
  // Most of each block is explained by its three parts.
  EXPECT_LT(model->GetSSX(1, 1, 0), 0.05f * model->GetSSX(0, 0, 0));
  // Y is measured at (1, 1, 1) because yOnly is explained only once the Y-side orthogonal
  // component is included. X was measured without it, since yOnly does not enter the X columns.
  EXPECT_LT(model->GetSSY(1, 1, 1), 0.05f * model->GetSSY(0, 0, 0));
  EXPECT_EQ(model->GetSSYYSideOrthogonalOnly().Size(), 1);
  EXPECT_EQ(model->GetYSideOrthoEigenValues().Size(), 1);

  // Score correlations ask for the kind of their first component.
  const std::list<int> components{1, 1};
  // GetTCorr accepts these arguments because the first component is marked predictive. GetToCorr
  // refuses the very same arguments, as it needs an orthogonal component first.
  const std::vector<bool> predictiveFirst{true, false};
  EXPECT_EQ(model->GetTCorr(&components, &predictiveFirst).SizeRows() > 0, true);
  EXPECT_THROW(model->GetToCorr(&components, &predictiveFirst), NCError);
  // Component 2 does not exist for either kind in a 1+1+1 model.
  const std::list<int> beyond{1, 2};
  EXPECT_THROW(model->GetTCorr(&beyond, &predictiveFirst), NCError);
  const NCDataMatrix<float> profiles = model->GetYRelatedProfiles();
  EXPECT_EQ(profiles.SizeRows(), 6);
  EXPECT_EQ(profiles.SizeColumns(), 2);
  EXPECT_THROW(model->GetTocvExcluded(), NCError);

  // As a base model it publishes its X-side orthogonal scores and its
  // Y-related X residuals.
  NCProjectBaseProjectionModelAccess& access = *model;
  // The two flags add up to 24, the value read back on the next line.
  access.SetHierarchicalBaseModel(dataSet, 8 | 16);
  EXPECT_EQ(model->GetHierarchicalBaseType(), 24);
  const AuxiliaryData* auxiliary = dataSet->GetAuxiliaryData();
  ASSERT_NE(auxiliary, nullptr);
  const NCDataMatrix<float> published = auxiliary->GetAuxiliaryData(0);
  // Seven published rows: one residual row for each of the six X variables, then one row for the
  // single X-side orthogonal score.
  ASSERT_EQ(published.SizeRows(), 7);
  const NCIntegralVector<unsigned long, 0> ids = auxiliary->GetAuxiliaryVarIDs(0);
  ASSERT_EQ(ids.Size(), 7);
  // The first X variable is named V3 because the two responses take up the first two columns of
  // the table.
  EXPECT_STREQ(files.variables[ids[1]]->GetUserID(1), "$M1.XVarRes-YRelated(V3)");
  EXPECT_STREQ(files.variables[ids[7]]->GetUserID(1), "$M1.to1");
  // Key (0, 1, 0) removes the orthogonal component but keeps the predictive part, which leaves the
  // Y-related variation in X.
  const NCDataMatrix<float> related = model->GetRawXResiduals(0, 1, 0);
  for (int i = 1; i <= 30; ++i) {
    // Published data has variables in rows and observations in columns, the transpose of the
    // residual matrix. The comparison is exact, so the published values must be the model's own
    // and not recomputed approximations.
    EXPECT_EQ(published[1][i], related[i][1]);
    EXPECT_EQ(published[7][i], model->GetTo()[1][i]);
  }
  EXPECT_THROW(access.SetHierarchicalBaseModel(dataSet, 32), NCError);

  // The model record takes the counts and the orthogonal statistics.
  ModelInfo info;
  info.modelType = ModelTypeE::O2PLSModel;
  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.predictiveComponents, 1);
  EXPECT_EQ(info.xSideOrthogonalComponents, 1);
  EXPECT_EQ(info.ySideOrthogonalComponents, 1);
  EXPECT_EQ(info.ssYYSideOrthogonal, model->GetSSYYSideOrthogonalOnly());
  EXPECT_EQ(info.xSideOrthoEigenValues, model->GetXSideOrthoEigenValues());
  ASSERT_EQ(info.ssY.Size(), 2);
  // Entry a + 1 holds the value after a components, so the list is one longer than the predictive
  // count and entry 2 belongs to component 1.
  EXPECT_FLOAT_EQ(info.ssY[2], model->GetSSY(1));
}

TEST_F(O2PLSModelTest, AutoFitCrossValidatesEvenWhenTheOptionsSayNot) {
  // Cross-validation is turned off twice, by zero rounds here and by the false passed below, yet
  // AutoFit must end up with 7 rounds.
  options.cvRounds = 0;
  O2PLSHold model = TableO2PLS(TwoSidedTable(), 2, false);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  EXPECT_EQ(model->GetModelOptions()->GetCVRounds(), 7);
  EXPECT_GE(model->GetComponents(), 1);
  ASSERT_NE(model->GetQ2VYCum().SizeRows(), 0);
  // Per-component Q2 per Y term: the cumulative row minus the one before.
  const NCDataMatrix<float> cum = model->GetQ2VYCum(), perComponent = model->GetQ2VY();
  // Row 1 has no row before it to subtract, so the comparison starts at row 2.
  for (int a = 2; a <= cum.SizeRows(); ++a)
    for (int j = 1; j <= cum.SizeColumns(); ++j) EXPECT_NEAR(perComponent[a][j], cum[a][j] - cum[a - 1][j], 1e-6);
}

TEST_F(O2PLSModelTest, TooFewDegreesOfFreedomAreRefusedNamingTheCounts) {
  // Five observations are too few for the four components, 2+1+1, requested below.
  O2PLSHold model = TableO2PLS(plstest::LatentTable(5, 3, 2, 13), 2, false);
  ASSERT_TRUE(model);
  // The text stays empty if Fit does not throw, so the comparison below also fails when the
  // refusal is missing.
  std::string text;
  try {
    model->Fit(nullptr, 2, 1, 1);
  } catch (const NCError& error) {
    text = static_cast<const char*>(error.Why());
  }
  EXPECT_EQ(text, "There are not enough degrees of freedom to fit a 2+1+1 O2PLS model.");
  // The refusal must leave the model without components, not partly fitted.
  EXPECT_EQ(model->GetComponents(), 0);
}

// The record starts with a two-byte length and the two letters "O2", which puts the version at
// offset 4. The string is taken by value, so the caller's bytes stay as they were.
std::string WithO2Version(std::string bytes, std::uint16_t version) {
  std::memcpy(bytes.data() + 4, &version, 2);
  return bytes;
}

// A locale that groups thousands, as some user locales do.
struct GroupingPunct : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream using this facet would print 1000 as "1.000".
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(O2PLSModelTest, TheRecordRoundTripsWithItsKeysAndRefusesVersionTwo) {
  O2PLSHold model = TableO2PLS(plstest::GasolineTable(), 1, true);
  ASSERT_TRUE(model);
  model->Fit(nullptr, 1, 1, 0);
  ASSERT_EQ(model->GetComponents(), 1);
  ASSERT_EQ(model->GetXSideOrthogonalComponents(), 1);
  ASSERT_NE(model->GetToCVSet(1), nullptr);
  const std::string stored = StreamBytes("ncmodel1");
  // The explicit length is needed because the expected bytes contain zeros; without it the string
  // would end at the first one.
  ASSERT_EQ(stored.substr(0, 6), std::string("\x02\x00O2\x01\x00", 6));
  EXPECT_NE(stored.find("(0 0 0)"), std::string::npos);
  EXPECT_NE(stored.find("(1 1 0)"), std::string::npos);
  EXPECT_NE(stored.find("(0 1 0)"), std::string::npos);
  // Writing the live model again must give the same bytes as the project file holds. The same
  // check after reopening shows that reading loses nothing that is written.
  EXPECT_EQ(modelrecordtest::Bytes(*model), stored);
  const NCDataMatrix<float> yHat = model->GetYPred(1, TriState::No, TriState::No);
  const NCDataMatrix<float> cvErrors = model->GetRawCVPredictionErrors(1);
  const float ssy = model->GetSSY(0, 1, 0);
  // The expected values were copied out above because the model goes away here, before the project
  // is reopened. What is compared afterwards therefore comes from the file.
  model.reset();
  Reopen();

  O2PLSHold read = O2PLSModel(1);
  ASSERT_TRUE(read);
  EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
  EXPECT_EQ(read->GetXSideOrthogonalComponents(), 1);
  EXPECT_EQ(read->GetSSY(0, 1, 0), ssy);
  EXPECT_EQ(read->GetYPred(1, TriState::No, TriState::No), yHat);
  EXPECT_EQ(read->GetRawCVPredictionErrors(1), cvErrors);

  // This model is only a target for the reader, so it needs neither project nor workset.
  NCO2PLSModel refused(1, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(WithO2Version(stored, 2), refused));

  // Keys are written and read in the classic form whatever the locale.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  // The count 1000 is used because smaller numbers have no thousands separator and would look the
  // same under either locale.
  const std::string text = NCO2PLSModel::KeyText(NCO2PLSModel::ComponentKey(1000, 2, 3));
  NCO2PLSModel::ComponentKey key;
  const bool parsed = NCO2PLSModel::ParseKeyText("(1000 2 3)", key);
  // The global locale is put back before the first check, because a failing ASSERT leaves the test
  // at once and would pass the changed locale on to later tests.
  std::locale::global(previous);
  EXPECT_EQ(text, "(1000 2 3)");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(key, NCO2PLSModel::ComponentKey(1000, 2, 3));
}

// The table of Y sums of squares by cross-validation group: row 1 the
// groups' own sums of squares (numpy, reference/o2pls_press_groups.py), the
// next row their prediction error sums of squares, which add up to what the
// cumulative Q2 leaves; it is stored, and the VIP of the rounds uses it.
TEST_F(O2PLSModelTest, PredictionErrorsByCrossValidationGroupAreKept) {
  O2PLSHold model = TableO2PLS(plstest::GasolineTable(), 1, true);
  ASSERT_TRUE(model);
  model->Fit(nullptr, 1, 1, 0);
  ASSERT_EQ(model->GetComponents(), 1);
  ASSERT_EQ(model->GetModelOptions()->GetCVRounds(), 7);
  const NCDataMatrix<float>* table = model->GetCVSSY();
  ASSERT_NE(table, nullptr);
  // One row for the groups' own sums of squares and one for the single component; the seven
  // columns are the cross-validation rounds.
  ASSERT_EQ(table->SizeRows(), 2);
  ASSERT_EQ(table->SizeColumns(), 7);
  const auto tables = reftable::ReadTables("o2pls_press_groups.txt");
  const reftable::Table& groups = reftable::Find(tables, "SSGROUP");
  double press = 0;
  for (int g = 1; g <= 7; ++g) {
    EXPECT_NEAR((*table)[1][g], groups(1, g), 1e-4 * groups(1, g)) << g;
    EXPECT_GT((*table)[2][g], 0.0f) << g;
    press += (*table)[2][g];
  }
  const double ssy = reftable::Find(tables, "SSY")(1, 1);
  // Q2 is the share of the sum of squares that prediction does not miss. For example, errors
  // adding up to a fifth of it would give 1 - 0.2 = 0.8.
  EXPECT_NEAR(1.0 - press / ssy, model->GetQ2Cum(1), 1e-4);
  // The cross-validated errors taken back to octane: the scaled ones times
  // the standard deviation of octane (numpy, reference/pls_gasoline.py).
  const double sy = reftable::Find(reftable::ReadTables("pls_gasoline.txt"), "SY")(1, 1);
  const NCDataMatrix<float> scaled = model->GetCVPredictionErrors(1, TriState::No, TriState::No);
  // An error is a difference of two values, so the mean cancels and going back to octane takes
  // only the multiplication by sy.
  const NCDataMatrix<float> octane = model->GetCVPredictionErrors(1, TriState::Yes, TriState::Yes);
  ASSERT_EQ(scaled.SizeRows(), 60);
  ASSERT_EQ(octane.SizeRows(), 60);
  for (int i = 1; i <= 60; ++i)
    EXPECT_NEAR(octane[i][1], scaled[i][1] * sy, 1e-4 + 1e-4 * std::fabs(scaled[i][1] * sy)) << i;
  // The rounds' VIP now has values to show.
  const NCDataMatrix<float> vip = model->GetVIPCVSet(1, TriState::No);
  // One row for each round; the standard deviations over the rounds then give one value for each
  // of the 401 X variables.
  ASSERT_EQ(vip.SizeRows(), 7);
  EXPECT_EQ(vip.GetNumMisVal(), 0);
  EXPECT_EQ(model->GetVIPCVSetStdDev(1, TriState::No).Size(), 401);

  // The table pointer refers to data held by the model, so the values are copied before the model
  // is released.
  const NCDataMatrix<float> kept = *table;
  model.reset();
  Reopen();
  O2PLSHold read = O2PLSModel(1);
  ASSERT_TRUE(read);
  ASSERT_NE(read->GetCVSSY(), nullptr);
  EXPECT_EQ(*read->GetCVSSY(), kept);
}

TEST_F(O2PLSModelTest, PredictionsOfTheWorksetReproduceTheModel) {
  O2PLSHold model = FittedGasolineO2PLS();
  ASSERT_TRUE(model) << "one component fitted";
  // The caller owns the predictions. Predict returns them through the base type, and the cast
  // below yields null if they are of another kind.
  std::unique_ptr<NCPredictions> made(model->Predict(piped.get(), "workset"));
  auto* predictions = dynamic_cast<NCO2PLSPredictions*>(made.get());
  ASSERT_NE(predictions, nullptr);
  projectiontest::ExpectMatrixNear(predictions->GetT(), model->GetT(), 1e-4, "T");
  projectiontest::ExpectMatrixNear(predictions->GetTo(), model->GetTo(), 1e-4, "To");
  projectiontest::ExpectMatrixNear(predictions->GetYPred(1, TriState::No, TriState::No),
                        model->GetYPred(1, TriState::No, TriState::No), 1e-4, "Y-hat");
  EXPECT_EQ(predictions->SizeCVRounds(), model->GetModelOptions()->GetCVRounds());
  ASSERT_NE(predictions->GetTCVSet(1), nullptr);
  EXPECT_EQ(predictions->GetTCVSet(1)->SizeRows(), predictions->SizeCVRounds());
  // The model has one predictive component, so asking for two is out of range.
  EXPECT_THROW(predictions->GetYPred(2, TriState::No, TriState::No), NCError);
  // A copy has its own predictor.
  NCO2PLSPredictions copy(*predictions);
  // From here on the predictions pointer is no longer valid, and only the copy may be used.
  made.reset();
  EXPECT_EQ(copy.GetTo().SizeRows(), 1);
}

// Results that exist only for the full model refuse other component counts
// with their own texts; cross-validated predictions of a prediction set made
// of workset observations are all missing, and the user is told once.
TEST_F(O2PLSModelTest, FullModelResultsRefuseOtherCountsAndWorksetObservationsHaveNoCVPredictions) {
  O2PLSHold model = FittedGasolineO2PLS();
  ASSERT_TRUE(model) << "one component fitted";
  std::unique_ptr<NCPredictions> made(model->Predict(piped.get(), "workset"));
  auto* predictions = dynamic_cast<NCO2PLSPredictions*>(made.get());
  ASSERT_NE(predictions, nullptr);

  const std::string afterLast = "OPLS/O2PLS models can only calculate predictions after the last component.";
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  // The lambdas refer to the model and predictions by reference and run in the loop below, so both
  // must outlive the table. The fit is 1+1+0, which makes a count of 2, key (1, 1, 1) and key (1,
  // 2, 0) each one step too far.
  const Case cases[] = {
      {"model Y-hat", [&] { model->GetYPred(2, TriState::No, TriState::No); }, afterLast},
      {"model X-hat", [&] { model->GetXPred(2, TriState::No, TriState::No, TriState::No); }, afterLast},
      {"CV prediction errors", [&] { model->GetCVPredictionErrors(2, TriState::No, TriState::No); },
       "OPLS/O2PLS models can only calculate cross validated prediction errors for the full model."},
      {"predicted X-hat", [&] { predictions->GetXPred(2, TriState::No, TriState::No); }, afterLast},
      {"predicted CV Y", [&] { predictions->GetYPredCV(2, 1, TriState::No, TriState::No); },
       "OPLS/O2PLS models can only calculate cross validated predictions for the full model."},
      {"Y-side residuals past Ay", [&] { predictions->GetRawXResiduals(1, 1, 1); },
       "Component number out of range in NCO2PLSPredictions::GetRawXResiduals"},
      {"X-side residuals past Ax", [&] { predictions->GetRawXResiduals(1, 2, 0); },
       "Component number out of range in NCO2PLSPredictions::GetRawXResiduals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // ADD_FAILURE records the failure without leaving the loop, so the remaining cases still
      // run, and the trace names the one that failed.
      ADD_FAILURE() << "no error";
    } catch (const NCError& e) {
      EXPECT_EQ(std::string(e.Why()), c.text);
    }
  }
  EXPECT_EQ(predictions->GetRawXResiduals(0, 0, 0), predictions->GetXResiduals(0, false, false, TriState::No));

  // The scripted object records messages instead of showing them. It must stay installed during
  // both calls, since the test counts what they report together.
  auto* comm = new ScriptedUserComm();
  UserComm* previous = UserComm::SetUserComm(comm);
  const NCDataMatrix<float> first = predictions->GetYPredCV(1, 1, TriState::No, TriState::No);
  const NCDataMatrix<float> again = predictions->GetYPredCV(1, 1, TriState::No, TriState::No);
  UserComm::SetUserComm(previous);
  // The entries are copied before the object that recorded them is deleted. The earlier handler is
  // already back in place by then, so a failing check below cannot leave a deleted one installed.
  const std::vector<ScriptedUserComm::Entry> entries = comm->GetEntries();
  delete comm;
  ASSERT_EQ(entries.size(), 1u) << "told once: the second answer comes from the cache";
  EXPECT_EQ(entries[0].kind, ScriptedUserComm::Entry::Inform);
  EXPECT_STREQ(entries[0].caption.GetString(), "YPredCV");
  EXPECT_EQ(entries[0].messageId, 84587u);
  EXPECT_STREQ(entries[0].text.GetString(),
               "All observations in the predictionset also belong to the workset. \nSince YPredPScv only can be "
               "calculated for observations not in the workset, all YPredPScv values will be missing.");
  ASSERT_EQ(first.SizeRows(), 60);
  ASSERT_EQ(first.SizeColumns(), predictions->SizeCVRounds());
  // Rows are observations and columns are rounds, so every cell must be missing: with 7 rounds, 60
  // * 7 = 420.
  EXPECT_EQ(first.GetNumMisVal(), 60 * first.SizeColumns());
  EXPECT_EQ(again, first);

  // Standardised X residuals after (1, 1, 0): each column over its standard
  // deviation with divisor N - centring - a - b - c = 60 - 1 - 1 - 1 = 57.
  ASSERT_TRUE(model->IsXCentered());
  const NCDataMatrix<float> raw = model->GetRawXResiduals(1, 1, 0);
  const NCDataMatrix<float> standardised = model->GetXResiduals(1, 1, 0, false, false, TriState::Yes, TriState::No);
  ASSERT_EQ(standardised.SizeRows(), 60);
  // The first column, one from the middle and the last of the 401.
  for (int j : {1, 200, 401}) {
    SCOPED_TRACE(j);
    double mean = 0, ss = 0;
    for (int i = 1; i <= 60; ++i) mean += raw[i][j] / 60.0;
    for (int i = 1; i <= 60; ++i) ss += (raw[i][j] - mean) * (raw[i][j] - mean);
    // The mean is removed only for the spread. The residual itself is divided as it stands,
    // without centring, in the comparison below.
    const double s = std::sqrt(ss / 57.0);
    for (int i = 1; i <= 60; ++i) EXPECT_NEAR(standardised[i][j], raw[i][j] / s, 1e-3 * std::fabs(raw[i][j] / s) + 1e-4);
  }
}

}  // namespace
