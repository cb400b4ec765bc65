/*
 * Checks the registry of data requests, their settings in XML, and the tables they return for a
 * fitted project. The registry tests compare each short name with a table of expected class
 * settings, and the XML tests write requests and read them back without any project. The project
 * tests then set fields on requests and call Validate, the list builders or GetData, comparing the
 * outcome with reference values, with another request or with the exact error text. A request
 * works on the active model unless miPhaseNumber names another. Fixtures write and open a new
 * project file for each test, so closing the project or changing its state does not reach the next
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/projectdata/DatasetSliceVectors.h"
#include "app/projectdata/FitSummaryVectors.h"
#include "app/projectdata/LoadingVectors.h"
#include "app/projectdata/ClassStatisticsVectors.h"
#include "app/projectdata/BatchVectors.h"
#include "app/projectdata/ContributionVectors.h"
#include "app/projectdata/DerivedVectors.h"
#include "app/projectdata/OzProjectData.h"
#include "app/projectdata/ScoreVectors.h"
#include "app/projectdata/VariableValueVectors.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/seriestables/ProjectData.h"
#include "model/options/NCModelOptions.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "utilities/config/XMLSection.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using linnerudtest::ExpectRowsUpToSign;
using linnerudtest::LinnerudProjectTest;
using linnerudtest::Reference;
using projectobjecttest::RaisedText;

// WriteXML leaves out the name, so it is written here first, as the saved form expects. Flushing
// the section and not the document yields just the Series element, which lets tests compare whole
// strings.
std::string XMLOf(const OzProjectData& request) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Series"));
  section->WriteKey("Name", static_cast<const char*>(request.GetName()));
  request.WriteXML(*section);
  CString text;
  static_cast<XMLSection*>(section.get())->Flush(text, true, false);
  return static_cast<const char*>(text);
}

// The caller owns the new request. The result is empty for an unknown name, and names are
// case-sensitive.
std::unique_ptr<OzProjectData> Make(const char* name) {
  return std::unique_ptr<OzProjectData>(OzProjectDataRegistry::Instance().Create(name));
}

// One expected row of the registry. The last field has a default because just two rows, MoC and
// Uncert, set it.
struct Registered {
  const char* name;
  std::function<bool(const OzProjectData*)> isClass;
  int kind;
  VectorType type;
  int indexType;
  std::uint32_t required;
  bool requiresY;
  bool requiresTwoClasses = false;
};

// Wraps the class test in a function so that rows for different classes fit in one array. A
// dynamic_cast also accepts a derived class, which is why the test checks the request's name as
// well.
template <class C>
std::function<bool(const OzProjectData*)> Is() {
  return [](const OzProjectData* p) { return dynamic_cast<const C*>(p) != nullptr; };
}

// A new request class needs a row here, or the registry test fails on its name. The short name
// cannot be derived from the class name: YPredPScv is made by ProjectYPredcvPSVector and
// BatchDModX by ProjectBatchDModVector.
const Registered kRegistered[] = {
    {"t", Is<ProjectTVector>(), 1, VECT_X_OBS, 5, 0x001, false},
    {"tPS", Is<ProjectTPSVector>(), 1, VECT_X_OBS, 5, 0x009, false},
    {"tcv", Is<ProjectTcvVector>(), 1, VECT_X_OBS, 5, 0x081, false},
    {"tPScv", Is<ProjectTPScvVector>(), 1, VECT_X_OBS, 5, 0x089, false},
    {"DModX", Is<ProjectDModXVector>(), 1, VECT_X_OBS, 5, 0x001, false},
    {"DModXPS", Is<ProjectDModXPSVector>(), 1, VECT_X_OBS, 5, 0x009, false},
    {"DModXPS+", Is<ProjectDModXPlusPSVector>(), 1, VECT_X_OBS, 5, 0x009, false},
    {"PModXPS", Is<ProjectPModXPSVector>(), 1, VECT_X_OBS, 5, 0x009, false},
    {"T2Range", Is<ProjectT2RangeVector>(), 1, VECT_X_OBS, 5, 0x003, false},
    {"T2RangePS", Is<ProjectT2RangePSVector>(), 1, VECT_X_OBS, 5, 0x00B, false},
    {"u", Is<ProjectUVector>(), 1, VECT_X_OBS, 5, 0x001, true},
    {"CoeffCS", Is<ProjectCoeffCSVector>(), 2, VECT_X_VAR, 1, 0x005, true},
    {"CoeffCSCI", Is<ProjectCoeffCSCIVector>(), 2, VECT_X_VAR, 1, 0x005, true},
    {"p", Is<ProjectPVector>(), 2, VECT_X_VAR, 5, 0x001, false},
    {"pCI", Is<ProjectPCIVector>(), 2, VECT_X_VAR, 5, 0x001, false},
    {"c", Is<ProjectCVector>(), 2, VECT_Y_VAR, 5, 0x001, true},
    {"WStar", Is<ProjectWStarVector>(), 2, VECT_X_VAR, 5, 0x001, true},
    {"WStarCI", Is<ProjectWStarCIVector>(), 2, VECT_X_VAR, 5, 0x001, true},
    {"WStarC", Is<ProjectWStarCVector>(), 2, VECT_X_AND_Y, 5, 0x001, true},
    {"WStarCCI", Is<ProjectWStarCCIVector>(), 2, VECT_X_AND_Y, 5, 0x001, true},
    {"TCorr", Is<ProjectTCorrVector>(), 1, VECT_X_OBS, 5, 0x007, true},
    {"PCorr", Is<ProjectPCorrVector>(), 2, VECT_X_VAR, 5, 0x001, false},
    {"CCorr", Is<ProjectCCorrVector>(), 2, VECT_Y_VAR, 5, 0x001, false},
    {"VarDS", Is<ProjectVarDSVector>(), 1, VECT_OBS_DS, 3, 0x010, false},
    {"ObsDS", Is<ProjectObsDSVector>(), 2, VECT_VAR_DS, 4, 0x018, false},
    {"XObs", Is<ProjectXObsVector>(), 2, VECT_X_VAR, 4, 0x118, false},
    {"XObsPS", Is<ProjectXObsPSVector>(), 2, VECT_VAR_DS, 4, 0x118, false},
    {"YVar", Is<ProjectYVarVector>(), 1, VECT_X_OBS, 1, 0x004, true},
    {"YPred", Is<ProjectYPredVector>(), 1, VECT_X_OBS, 1, 0x005, true},
    {"YVarPS", Is<ProjectYVarPSVector>(), 1, VECT_X_OBS, 1, 0x00C, true},
    {"YPredPS", Is<ProjectYPredPSVector>(), 1, VECT_X_OBS, 1, 0x00D, true},
    {"YPredcv", Is<ProjectYPredcvVector>(), 1, VECT_X_OBS, 1, 0x085, true},
    {"YPredPScv", Is<ProjectYPredcvPSVector>(), 1, VECT_X_OBS, 1, 0x08D, true},
    {"YPredPScvSE", Is<ProjectYPredPScvSEVector>(), 1, VECT_X_OBS, 1, 0x00D, true},
    {"XVar", Is<ProjectXVarVector>(), 1, VECT_X_OBS, 0, 0x004, false},
    {"XVarPS", Is<ProjectXVarPSVector>(), 1, VECT_X_OBS, 0, 0x00C, false},
    {"CodedXVarPS", Is<ProjectCodedXVarPSVector>(), 1, VECT_X_OBS, 0, 0x00C, false},
    {"R2X", Is<ProjectR2XVector>(), 3, VECT_NOT_SET, 5, 0, false},
    {"R2XCum", Is<ProjectR2XCumVector>(), 3, VECT_NOT_SET, 5, 0, false},
    {"R2Y", Is<ProjectR2YVector>(), 3, VECT_NOT_SET, 5, 0, true},
    {"R2YCum", Is<ProjectR2YCumVector>(), 3, VECT_NOT_SET, 5, 0, true},
    {"R2XCumOrR2YCum", Is<ProjectR2XCumOrR2YCumVector>(), 3, VECT_NOT_SET, 5, 0, false},
    {"Q2Cum", Is<ProjectQ2CumVector>(), 3, VECT_NOT_SET, 5, 0, false},
    {"SSY", Is<ProjectSSYVector>(), 3, VECT_NOT_SET, 5, 0, true},
    {"VIP", Is<ProjectVIPVector>(), 2, VECT_X_VAR, 5, 0x001, true},
    {"VIPCI", Is<ProjectVIPCIVector>(), 2, VECT_X_VAR, 5, 0x001, true},
    {"R2VXCum", Is<ProjectR2VXCumVector>(), 2, VECT_X_VAR, 5, 0x001, false},
    {"Q2VXCum", Is<ProjectQ2VXCumVector>(), 2, VECT_X_VAR, 5, 0x001, false},
    {"R2VYCum", Is<ProjectR2VYCumVector>(), 2, VECT_Y_VAR, 5, 0x001, true},
    {"Q2VYCum", Is<ProjectQ2VYCumVector>(), 2, VECT_Y_VAR, 5, 0x001, true},
    {"VarAvg", Is<ProjectVariableAverageVector>(), 2, VECT_X_VAR, 2, 0x020, false},
    {"StdDev", Is<ProjectStdDevVector>(), 2, VECT_X_VAR, 2, 0x020, false},
    {"N", Is<ProjectNVector>(), 2, VECT_X_VAR, 2, 0x020, false},
    {"pValues", Is<ProjectpValuesVector>(), 2, VECT_X_VAR, 2, 0x020, false},
    {"MoC", Is<ProjectMoCVector>(), 2, VECT_X_VAR, 2, 0, false, true},
    {"Uncert", Is<ProjectUncertVector>(), 2, VECT_X_VAR, 2, 0, false, true},
    {"Num", Is<ProjectNumVector>(), 0, VECT_NOT_SET, 5, 0, false},
    {"YVarRes", Is<ProjectYVarResVector>(), 1, VECT_X_OBS, 1, 0x004, true},
    {"RMSEE", Is<ProjectRMSEEVector>(), 1, VECT_X_OBS, 5, 0x009, true},
    {"RMSEP", Is<ProjectRMSEPVector>(), 1, VECT_X_OBS, 5, 0x009, true},
    {"XObsAvg", Is<ProjectXObsAvgVector>(), 2, VECT_X_VAR, 5, 0x018, false},
    {"WaveCorr", Is<ProjectWaveCorrVector>(), 1, VECT_X_OBS, 5, 0x038, false},
    {"WaveCorrPS", Is<ProjectWaveCorrPSVector>(), 1, VECT_X_OBS, 5, 0x038, false},
    {"ContScores", Is<ProjectContScoresVector>(), 2, VECT_X_VAR, 5, 0xA74, false},
    {"ContScoresPS", Is<ProjectContScoresPSVector>(), 2, VECT_X_VAR, 5, 0x27C, false},
    {"ContDModX", Is<ProjectContDModXVector>(), 2, VECT_X_VAR, 5, 0x075, false},
    {"ContDModXPS", Is<ProjectContDModXPSVector>(), 2, VECT_X_VAR, 5, 0x05D, false},
    {"BatchScores", Is<ProjectBatchScoresVector>(), 1, VECT_X_OBS, 5, 0x431, false},
    {"BatchScoresPS", Is<ProjectBatchScoresPSVector>(), 1, VECT_X_OBS, 5, 0x431, false},
    {"BatchT2Range", Is<ProjectBatchT2RangeVector>(), 1, VECT_X_OBS, 5, 0x433, false},
    {"BatchT2RangePS", Is<ProjectBatchT2RangePSVector>(), 1, VECT_X_OBS, 5, 0x433, false},
    {"BatchDModX", Is<ProjectBatchDModVector>(), 1, VECT_X_OBS, 5, 0x431, false},
    {"BatchDModXPS", Is<ProjectBatchDModPSVector>(), 1, VECT_X_OBS, 5, 0x431, false},
    {"BatchObsVSTimeMat", Is<ProjectBatchObsVSTimeMatVector>(), 1, VECT_X_OBS, 5, 0x435, true},
    {"BatchObsVSTimeMatPS", Is<ProjectBatchObsVSTimeMatPSVector>(), 1, VECT_X_OBS, 5, 0x435, true},
    {"BatchVariable", Is<ProjectBatchVariableVector>(), 1, VECT_X_OBS, 0, 0x434, false},
    {"BatchVariablePS", Is<ProjectBatchVariablePSVector>(), 1, VECT_X_OBS, 0, 0x434, false},
    {"BatchVIP", Is<ProjectBatchVIPVector>(), 2, VECT_Y_VAR, 5, 0x035, false},
};

// Works in both directions: the first loop shows that the listed names are registered with the
// listed settings, the second that no other name is registered.
TEST(OzProjectDataRegistryTest, EveryShortNameMakesItsClassWithItsSettings) {
  std::set<std::string> listed;
  for (const Registered& r : kRegistered) {
    SCOPED_TRACE(r.name);
    listed.insert(r.name);
    std::unique_ptr<OzProjectData> request = Make(r.name);
    ASSERT_TRUE(request);
    EXPECT_TRUE(r.isClass(request.get()));
    EXPECT_EQ(std::string(request->GetName()), r.name);
    EXPECT_EQ(request->miKind, r.kind);
    EXPECT_EQ(request->meVectorType, r.type);
    EXPECT_EQ(request->miIndexType, r.indexType);
    EXPECT_EQ(request->miRequiredSettings, r.required);
    EXPECT_EQ(request->mbRequiresY, r.requiresY);
    EXPECT_EQ(request->mbRequiresTwoClasses, r.requiresTwoClasses);
    // The copy carries the class settings; its XML is the original's.
    request->miComponent1 = 2;
    request->miIndex1 = 3;
    request->mIndexes1 = {4, 1};
    request->miPredictionSet = 2;
    request->mbConnectedProject = true;
    // The fields were moved off their defaults first, so a Clone that merely made a new object
    // would be caught by the XML of those classes that write these settings. A class without
    // required settings, such as R2X, is compared by less.
    std::unique_ptr<OzProjectData> clone(request->Clone());
    EXPECT_TRUE(r.isClass(clone.get()));
    EXPECT_EQ(clone->miRequiredSettings, r.required);
    EXPECT_EQ(XMLOf(*clone), XMLOf(*request));
  }
  // Other tests of this program register requests of their own, all named
  // "Test…"; they are in the registry only when such a test ran first in the
  // same process.
  for (const auto& entry : OzProjectDataRegistry::Instance().GetPrototypes()) {
    // Searching backwards from position 0 can match only at the very start, so this skips names
    // that begin with "Test" and not those that contain it elsewhere.
    if (entry.first.rfind("Test", 0) == 0) continue;
    EXPECT_TRUE(listed.count(entry.first)) << "registered but not in the table: " << entry.first;
  }
}

TEST(OzProjectDataRegistryTest, NamesAreCaseSensitiveAndRequestsIndependent) {
  EXPECT_FALSE(Make("T"));
  EXPECT_FALSE(Make(""));
  // Create must hand out separate objects. Setting component 3 on the first changes neither the
  // second nor a request made later, so the registered prototype stays untouched.
  std::unique_ptr<OzProjectData> first = Make("t"), second = Make("t");
  first->miComponent1 = 3;
  EXPECT_EQ(second->miComponent1, 0);
  EXPECT_EQ(Make("t")->miComponent1, 0);
}

TEST(OzProjectDataRegistryTest, NeedsSingleIndexByClass) {
  // What counts as a single index depends on the class. ObsDS wants exactly one entry in
  // mIndexes1, so an empty list and a list of two both still need one. YVar looks at miIndex1,
  // where 0 means none is chosen, and t has no such need.
  std::unique_ptr<OzProjectData> obs = Make("ObsDS"), yvar = Make("YVar"), t = Make("t");
  EXPECT_TRUE(obs->NeedsSingleIndex());
  obs->mIndexes1 = {2};
  EXPECT_FALSE(obs->NeedsSingleIndex());
  obs->mIndexes1 = {2, 3};
  EXPECT_TRUE(obs->NeedsSingleIndex());
  EXPECT_TRUE(yvar->NeedsSingleIndex());
  yvar->miIndex1 = 1;
  EXPECT_FALSE(yvar->NeedsSingleIndex());
  EXPECT_FALSE(t->NeedsSingleIndex());
}

// A request class with the batch settings, whose keys no vector here uses.
class BatchSettingsRequest : public OzProjectData {
public:
  // Combines three settings so that the reading and writing in the base class can be tested on
  // them together. The class is never registered and its GetData returns nothing, since only its
  // XML matters.
  BatchSettingsRequest() { miRequiredSettings = UsesComponents | UsesAligned | UsesPhaseNumber; }
  CString GetName() const override { return "BatchSettings"; }
  OzProjectData* Clone() const override { return new BatchSettingsRequest(*this); }
  std::unique_ptr<ProjectData> GetData() override { return nullptr; }
};

TEST(OzProjectDataXMLTest, UnchangedRequestWritesNothingAndOldFilesGetDefaults) {
  // A summary needs no parameter: only its name is written.
  EXPECT_EQ(XMLOf(*Make("R2X")), "<Series Name=\"R2X\"/>");
  std::unique_ptr<OzProjectData> t = Make("t");
  // component1 is written although it still has its default 0, because t requires it. Reading
  // depends on that: a missing required key counts as a failure.
  EXPECT_EQ(XMLOf(*t), "<Series Name=\"t\" component1=\"0\"/>");

  std::unique_ptr<XMLSection> xml(
      XMLSection::CreateXMLSectionFromString("<Series Name=\"x\" component1=\"2\" component2=\"0\"/>"));
  ASSERT_TRUE(xml);
  ASSERT_TRUE(xml->ChangeSubSection("Series"));
  // These fields start with values other than their defaults, so that the checks after ReadXML can
  // tell a field that was reset from one that was left alone.
  BatchSettingsRequest batch;
  batch.mbAligned = false;
  batch.mbPredictCurrentPhase = false;
  batch.miPhaseNumber = 4;
  // Components come from the older single keys; the flags take their
  // defaults when their keys are missing.
  EXPECT_TRUE(batch.ReadXML(*xml));
  // component1 = 2 and component2 = 0 become the list {2}: a zero in the second key means no
  // component and adds no entry.
  EXPECT_EQ(batch.mComponents, std::vector<int>{2});
  EXPECT_TRUE(batch.mbAligned);
  EXPECT_TRUE(batch.mbPredictCurrentPhase);
  EXPECT_EQ(batch.miPhaseNumber, 0);
  EXPECT_EQ(XMLOf(batch).find("PredictCurrentPhase"), std::string::npos);

  // A missing key the class needs is reported; the field keeps its value.
  std::unique_ptr<XMLSection> empty(XMLSection::CreateXMLSectionFromString("<Series Name=\"t\"/>"));
  ASSERT_TRUE(empty->ChangeSubSection("Series"));
  // 5 is neither the default nor a value in the text, so finding it afterwards shows that the
  // failed read did not touch the field.
  t->miComponent1 = 5;
  EXPECT_FALSE(t->ReadXML(*empty));
  EXPECT_EQ(t->miComponent1, 5);

  // Written and read back.
  std::unique_ptr<OzProjectData> yp = Make("YPredPScv");
  // The settings are given values that differ from a new request. The two texts are then compared,
  // which covers the settings written without naming each of them.
  yp->miComponent1 = -1;
  yp->miIndex1 = 2;
  yp->miPredictionSet = 3;
  yp->miCVRounds = -1;
  yp->mbFromBatchPlot = true;
  yp->mbPredictCurrentPhase = false;
  const std::string text = XMLOf(*yp);
  std::unique_ptr<XMLSection> back(XMLSection::CreateXMLSectionFromString(text.c_str()));
  ASSERT_TRUE(back && back->ChangeSubSection("Series"));
  std::unique_ptr<OzProjectData> read = Make("YPredPScv");
  EXPECT_TRUE(read->ReadXML(*back));
  EXPECT_EQ(XMLOf(*read), text);
}

// The program opens no O2PLS model of several Y variables, so model 2 is
// reached as the request's own model (miPhaseNumber) beside the active PLS
// model.
TEST_F(LinnerudProjectTest, ValidateOnO2PLSModel) {
  // Model 2 has 2 predictive, 1 X-side and 1 Y-side orthogonal component, 4 in total. So -1
  // resolves to the last predictive one, 2, while 7 is lowered to 4 and 3 stays as it is. The file
  // was fitted without cross-validation, so the model's own number of rounds resolves to 0.
  std::unique_ptr<OzProjectData> t = Make("t"), range = Make("T2Range"), tcv = Make("tcv");
  for (OzProjectData* request : {t.get(), range.get(), tcv.get()}) request->miPhaseNumber = 2;
  EXPECT_EQ(t->ResolveComponent(-1), 2);
  EXPECT_EQ(t->ResolveComponent(7), 4);
  EXPECT_EQ(t->ResolveComponent(3), 3);
  EXPECT_EQ(t->ResolveCVRound(-1), 0);
  struct Case {
    OzProjectData* request;
    int component1, component2, rounds, minimum;
    const char* error;
  };
  // -1 is the one negative value with a meaning, and anything below it is illegal. A first
  // component that is too large is lowered, but a second one is refused: 3 is a valid component
  // for t and still out of range as the end of T2Range. The minimum decides whether component 0
  // passes. For tcv, -1 becomes 0 rounds and is accepted, while 1 exceeds the rounds available.
  const Case cases[] = {
      {t.get(), 7, 0, 0, 1, "(no error)"},  // an orthogonal component may be named
      {t.get(), 0, 0, 0, 1, "There are not enough components to calculate the data."},
      {t.get(), 0, 0, 0, 0, "(no error)"},
      {t.get(), -2, 0, 0, 1, "Illegal value in miComponent1."},
      {range.get(), 1, 3, 0, 1, "Component2 is out of range."},
      {range.get(), 1, -1, 0, 1, "(no error)"},
      {range.get(), 1, -3, 0, 1, "Illegal value in miComponent2."},
      {tcv.get(), 1, 0, -1, 1, "(no error)"},  // the model's own number of rounds
      {tcv.get(), 1, 0, -2, 1, "Illegal value in miCVRounds."},
      {tcv.get(), 1, 0, 1, 1, "CrossVal is out of range."},
  };
  for (const Case& c : cases) {
    // The rows share the three requests, so all three fields are set each time; otherwise a value
    // from an earlier row would decide the result.
    c.request->miComponent1 = c.component1;
    c.request->miComponent2 = c.component2;
    c.request->miCVRounds = c.rounds;
    EXPECT_EQ(RaisedText([&] { c.request->Validate(c.minimum); }), c.error)
        << c.request->GetName() << " " << c.component1 << " " << c.component2 << " " << c.rounds;
  }
  // On the PLS model of 2 components the same component 7 is the last one.
  t->miPhaseNumber = 0;
  // A model number of 0 means the active model again. Component 7 now resolves to 2, and the
  // scores fetched with 7 and with 2 must agree for the 20 observations.
  EXPECT_EQ(t->ResolveComponent(7), 2);
  t->miComponent1 = 7;
  std::unique_ptr<ProjectData> last = t->GetData();
  t->miComponent1 = 2;
  std::unique_ptr<ProjectData> second = t->GetData();
  ASSERT_TRUE(last && second);
  for (int j = 1; j <= 20; ++j) EXPECT_FLOAT_EQ(last->GetData(1, j), second->GetData(1, j));
}

TEST_F(LinnerudProjectTest, ComponentAndObservationListsAreChecked) {
  std::unique_ptr<OzProjectData> t = Make("t");
  // In a list, -1 becomes the last component, 2, and 0 is kept, but 5 is dropped. This differs
  // from ResolveComponent, which lowers a number that is too large. A list such as {7} therefore
  // ends up empty and raises an error.
  EXPECT_EQ(t->BuildComponentList({-1, 0, 5}), (std::list<int>{2, 0}));
  EXPECT_EQ(RaisedText([&] { t->BuildComponentList({7}); }), "No valid components");
  // The order of the request is kept; the list is not sorted.
  EXPECT_EQ(t->BuildObservationList({20, 1}, false), (std::list<int>{20, 1}));
  EXPECT_EQ(RaisedText([&] { t->BuildObservationList({21}, false); }), "Observation index is out of range.");
  // No observation has the number 0 or below either.
  EXPECT_EQ(RaisedText([&] { t->BuildObservationList({0}, true); }), "Observation index is out of range.");
  EXPECT_EQ(RaisedText([&] { t->BuildObservationList({-3}, false); }), "Observation index is out of range.");
  {
    // A stored list of a model since deleted has no observations, and the
    // project tells the user nothing besides.
    ScriptedUserComm user;
    // SetUserComm returns the object used until now. It has to be put back before this block ends,
    // because user is a local object and would otherwise be left installed after its destruction.
    UserComm* const previous = UserComm::SetUserComm(&user);
    t->miPhaseNumber = 99;
    const std::string text = RaisedText([&] { t->BuildObservationList({1}, false); });
    t->miPhaseNumber = 0;
    UserComm::SetUserComm(previous);
    EXPECT_EQ(text, "Observation index is out of range.");
    // Each message recorded by the scripted object is a failure of its own, so the report shows
    // the text the user would have seen.
    for (const auto& entry : user.GetEntries()) ADD_FAILURE() << "the user was told: " << entry.text.GetString();
  }
  // Valid numbers run from 1 to the number of sets, so the two calls below try the values just
  // outside both ends.
  const int sets = project.GetNumPredictionSets();
  EXPECT_EQ(RaisedText([&] { t->GetPredictions(0); }), "Predictionset index is out of range.");
  EXPECT_EQ(RaisedText([&] { t->GetPredictions(sets + 1); }), "Predictionset index is out of range.");
  std::unique_ptr<OzProjectData> obs = Make("ObsDS");
  obs->mIndexes1 = {25};
  EXPECT_EQ(RaisedText([&] { obs->GetData(); }), "Observation index is out of range.");
  std::unique_ptr<OzProjectData> xobs = Make("XObs");
  xobs->miPredictionSet = 7;
  EXPECT_EQ(RaisedText([&] { xobs->GetData(); }), "The requested dataset at index 7 does not exist.");
}

TEST_F(LinnerudProjectTest, VectorsEqualTheNumpyReference) {
  const auto reference = Reference();
  // Wraps one row of a reference matrix as a matrix of one row, the form the comparison expects,
  // since a request for one component returns a single row.
  const auto row = [&](const char* name, int i) { return linnerudtest::Rows{reference.at(name)[i]}; };
  for (int a = 1; a <= 2; ++a) {
    SCOPED_TRACE(a);
    std::unique_ptr<OzProjectData> t = Make("t"), p = Make("p"), wc = Make("WStarC");
    t->miComponent1 = p->miComponent1 = wc->miComponent1 = a;
    std::unique_ptr<ProjectData> scores = t->GetData(), loadings = p->GetData(), weights = wc->GetData();
    ASSERT_TRUE(scores && loadings && weights);
    // The sign of a component is arbitrary, so scores, loadings and weights are compared after
    // each row has been turned to match its reference.
    ExpectRowsUpToSign(*scores, row("T", a - 1), "t");
    ExpectRowsUpToSign(*loadings, row("P", a - 1), "p");
    ExpectRowsUpToSign(*weights, row("WSTARC", a - 1), "w*c");
  }
  std::unique_ptr<OzProjectData> vip = Make("VIP"), r2x = Make("R2XCum"), ypred = Make("YPred");
  // -1 asks for the last component, which is why the references used below are those for two
  // components. R2XCum needs no component and is requested as it was made.
  vip->miComponent1 = -1;
  ypred->miComponent1 = -1;
  std::unique_ptr<ProjectData> importance = vip->GetData(), fit = r2x->GetData(), predicted = ypred->GetData();
  ASSERT_TRUE(importance && fit && predicted);
  ExpectRowsUpToSign(*importance, reference.at("VIP2"), "VIP");
  ExpectRowsUpToSign(*fit, reference.at("R2XCUM"), "R2XCum");
  ExpectRowsUpToSign(*predicted, reference.at("YPRED2"), "YPred");

  // One Y variable; an index beyond the Y variables is lowered and kept.
  ypred->miIndex1 = 9;
  // The stored index 9 becomes 3, the last Y variable, and the result is compared with reference
  // row 2, counted from 0.
  std::unique_ptr<ProjectData> third = ypred->GetData();
  ASSERT_TRUE(third);
  EXPECT_EQ(ypred->miIndex1, 3);
  ExpectRowsUpToSign(*third, row("YPRED2", 2), "YPred 3");
  // The X side fails instead.
  std::unique_ptr<OzProjectData> xvar = Make("XVar");
  // With three X variables, 4 is one too many. It raises an error where the Y request above lowers
  // its index.
  xvar->miIndex1 = 4;
  EXPECT_EQ(RaisedText([&] { xvar->GetData(); }), "Index is out of range");
  // The PLS model's R2YCum is what the combined summary gives.
  std::unique_ptr<OzProjectData> either = Make("R2XCumOrR2YCum"), r2y = Make("R2YCum");
  std::unique_ptr<ProjectData> a = either->GetData(), b = r2y->GetData();
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->SizeColumns(), b->SizeColumns());
  for (int j = 1; j <= a->SizeColumns(); ++j) EXPECT_FLOAT_EQ(a->GetData(1, j), b->GetData(1, j));
}

TEST_F(LinnerudProjectTest, AvailabilityFollowsTheModel) {
  // The argument agrees with the kind column of the table above: t has kind 1 and is refused for
  // 2, while VIP has kind 2. With 0, u is available on this PLS model and t is refused only once
  // there is no project.
  EXPECT_TRUE(Make("u")->IsAvailable(0));
  EXPECT_TRUE(Make("t")->IsAvailable(1));
  EXPECT_FALSE(Make("t")->IsAvailable(2));
  EXPECT_TRUE(Make("VIP")->IsAvailable(2));
  // The flag is cleared before the project is closed, so the hook returns null from here on and
  // TearDown does not close it again.
  open = false;
  project.Close();
  EXPECT_FALSE(Make("t")->IsAvailable(0));
  EXPECT_EQ(RaisedText([] { Make("t")->GetData(); }), "Could not get the project");
}

}  // namespace

namespace {

TEST_F(LinnerudProjectTest, VectorChecksBeforeTheAccessors) {
  struct Case {
    const char* name;
    std::function<void(OzProjectData&)> set;
    const char* error;
  };
  // Each row changes only what it needs and relies on the defaults for the rest. Component 0 is
  // refused for t but accepted for DModX. The tPS rows differ just in the prediction set, where
  // the default 0 is out of range. For YPredPScv a missing Y index is reported when the set is
  // given, and a missing set when the index is given.
  const Case cases[] = {
      {"t", [](OzProjectData& r) { r.miComponent1 = 0; }, "There are not enough components to calculate the data."},
      {"DModX", [](OzProjectData& r) { r.miComponent1 = 0; }, "(no error)"},
      {"tPS", [](OzProjectData& r) { r.miComponent1 = 1; }, "Predictionset index is out of range."},
      {"tPS", [](OzProjectData& r) { r.miComponent1 = 1; r.miPredictionSet = 2; }, "(no error)"},
      {"T2Range", [](OzProjectData& r) { r.miComponent1 = 1; r.miComponent2 = 3; }, "Component2 is out of range."},
      {"YPredPScv", [](OzProjectData& r) { r.miPredictionSet = 2; r.miComponent1 = 0; },
       "Illegal Y variable index."},
      {"YPredPScv", [](OzProjectData& r) { r.miIndex1 = 1; }, "The model does not contain any prediction sets."},
      {"YPredPScvSE", [](OzProjectData& r) { r.miComponent1 = 0; },
       "The model does not contain any prediction sets."},
      {"R2VXCum", [](OzProjectData& r) { r.miComponent1 = 0; },
       "There are not enough components to calculate the data."},
      {"YPred", [](OzProjectData& r) { r.miComponent1 = 1; }, "(no error)"},
  };
  for (const Case& c : cases) {
    // A new request for each row, so that a field set for one case cannot hide the error expected
    // in the next.
    std::unique_ptr<OzProjectData> request = Make(c.name);
    c.set(*request);
    EXPECT_EQ(RaisedText([&] { request->GetData(); }), c.error) << c.name;
  }
}

TEST_F(LinnerudProjectTest, DatasetSlicesAndCoefficients) {
  std::unique_ptr<OzProjectData> vars = Make("VarDS");
  // The rows of the table come in the order of the list, so row 1 is variable 3 and row 2 is
  // variable 1.
  vars->mIndexes1 = {3, 1};
  std::unique_ptr<ProjectData> table = vars->GetData();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeRows(), 2);
  const auto x = Reference().at("LINNERUD_X");
  EXPECT_FLOAT_EQ(table->GetData(1, 10), static_cast<float>(x[9][2]));  // Jumps of man 10
  EXPECT_FLOAT_EQ(table->GetData(2, 10), static_cast<float>(x[9][0]));  // Chins of man 10

  // 0 and 7 are the values just outside the six variables. The valid 1 in front shows that one bad
  // entry is enough to refuse the list.
  for (int bad : {0, 7}) {
    vars->mIndexes1 = {1, bad};
    EXPECT_EQ(RaisedText([&] { vars->GetData(); }), "Variable index is out of range.") << bad;
  }

  std::unique_ptr<OzProjectData> xobs = Make("XObs"), xobsPS = Make("XObsPS");
  // With no prediction set chosen, both requests must read the same observations and return the
  // same values.
  xobs->mIndexes1 = xobsPS->mIndexes1 = {2, 4};
  std::unique_ptr<ProjectData> a = xobs->GetData(), b = xobsPS->GetData();
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->SizeRows(), 2);
  ASSERT_EQ(a->SizeColumns(), 3);  // the model's X variables only
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(a->GetData(i, j), b->GetData(i, j));
  EXPECT_FLOAT_EQ(a->GetData(2, 2), static_cast<float>(x[3][1]));  // Situps of man 4

  std::unique_ptr<OzProjectData> coefficients = Make("CoeffCS");
  coefficients->miComponent1 = 2;
  // 5 is lowered to 3, the last Y variable, and stored in the request. With 0 the coefficients of
  // all three Y variables come back, so the table has three times the rows of the single request.
  coefficients->miIndex1 = 5;
  std::unique_ptr<ProjectData> one = coefficients->GetData();
  ASSERT_TRUE(one);
  EXPECT_EQ(coefficients->miIndex1, 3);
  coefficients->miIndex1 = 0;
  std::unique_ptr<ProjectData> all = coefficients->GetData();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->SizeRows(), 3 * one->SizeRows());
}

}  // namespace

namespace {

using linnerudtest::CrossValidatedLinnerudTest;

// The confidence intervals of loadings and weights are the cross-validation
// standard errors times Student's t at the model's confidence level (0.95,
// two-sided) with the rounds as degrees of freedom: 2.3646 for 7 rounds.
TEST_F(CrossValidatedLinnerudTest, IntervalsAreTheStandardErrorsTimesStudentsT) {
  // GetModel counts a use of the model, so what is needed is read first and the use is given back
  // before the requests run.
  ProjectionModel* model = project.GetProject()->GetModel(1);
  ASSERT_NE(model, nullptr);
  const int df = model->GetCVStdDevDF(1);
  const float level = model->GetModelOptions()->GetParameterConfidenceLevel();
  model->DecrementUseCount();
  // The factor 2.3646 used below holds only for 7 degrees of freedom and a level of 0.95. If
  // either changes, the test stops here and does not report misleading differences for every
  // value.
  ASSERT_EQ(df, 7);
  ASSERT_FLOAT_EQ(level, 0.95f);
  GetProjectData accessor(project.GetProject(), nullptr);
  // The standard errors are fetched through functions, so each accessor call is made inside the
  // loop, beside its request, for model 1 and component 2.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ProjectData>()> errors;
  } cases[] = {
      {"pCI", [&] { return accessor.GetPcvSE(1, 2, TriState::No); }},
      {"WStarCI", [&] { return accessor.GetWStarcvSE(1, 2, TriState::No); }},
      {"WStarCCI", [&] { return accessor.GetWStarCcvSE(1, 2, TriState::No); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<OzProjectData> request = Make(c.name);
    request->miComponent1 = 2;
    std::unique_ptr<ProjectData> half = request->GetData(), errors = c.errors();
    ASSERT_TRUE(half && errors);
    ASSERT_EQ(half->SizeColumns(), errors->SizeColumns());
    int compared = 0;
    for (int j = 1; j <= half->SizeColumns(); ++j) {
      // -99 marks a missing value and must pass through unchanged. Multiplied like a number it
      // would come out near -234 and look like a result.
      if (errors->GetData(1, j) == -99.0f) {
        EXPECT_EQ(half->GetData(1, j), -99.0f) << j;
        continue;
      }
      // The relative part allows for the factor being rounded to four decimals, and the small
      // constant for errors close to zero.
      EXPECT_NEAR(half->GetData(1, j), 2.3646 * errors->GetData(1, j), 2e-4 * std::fabs(errors->GetData(1, j)) + 1e-7)
          << j;
      ++compared;
    }
    // If all values were missing, the loop would compare nothing and still pass, so at least one
    // real comparison is required.
    EXPECT_GT(compared, 0);
  }
}

}  // namespace

namespace {

// The Linnerud project as the batch level of a pair whose observation-level
// project is not open: the document has no connected project.
class UpperLevelWithoutItsPairTest : public LinnerudProjectTest {
protected:
  // Calls the folder fixture's SetUp directly, since that of LinnerudProjectTest would write and
  // open its own file. The connection is set inside the fill function because it has to be in the
  // project before the save; the test then sees it in the project read from the file.
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("upper.otp", [this](NCProject& nc) {
      FillLinnerud(nc);
      nc.SetConnectedProjectPathAndID(7u, "Observations.otp", 1);
    }));
  }
};

// A request for the connected project falls back to the document's own
// batch-level project when it names parameters of its own; one that names
// none finds no project.
TEST_F(UpperLevelWithoutItsPairTest, ARequestWithSettingsReadsTheBatchLevelItself) {
  ASSERT_TRUE(project.GetProject()->IsUpperLevel());
  std::unique_ptr<OzProjectData> p = Make("p"), r2x = Make("R2X");
  p->miComponent1 = 1;
  // The fixture's hook returns null for the secondary project, so both requests fail to find a
  // connected one. p has a required setting and falls back to this project, while R2X has none and
  // raises the error.
  p->mbConnectedProject = r2x->mbConnectedProject = true;
  std::unique_ptr<ProjectData> loadings;
  EXPECT_EQ(RaisedText([&] { loadings = p->GetData(); }), "(no error)");
  ASSERT_TRUE(loadings);
  // The three columns are the X variables of this project's own model, which shows where the
  // loadings were read.
  EXPECT_EQ(loadings->SizeColumns(), 3);
  EXPECT_EQ(RaisedText([&] { r2x->GetData(); }), "Could not get the project");
  p->mbConnectedProject = false;
  // Without the flag the same request goes straight to the document's project, so it must work
  // with no fallback.
  EXPECT_TRUE(p->GetData());
}

}  // namespace
