// The prediction set of a project and its editor on a real project file:
// built from the primary dataset, edited, sorted, stored and read back, and
// the project's cached predictions of it.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/OvPointer.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using PredSetHold = OvPointer<NCPredSet, MemberFuncDeleter<NCPredSet>>;

// Puts a scripted user in place for the calling thread while alive.
class PredSetScriptedUser {
public:
  // Members are initialised in the order of their declaration, so user is complete before its
  // address is installed. With previous declared first, a pointer to an unbuilt object would be
  // handed out.
  explicit PredSetScriptedUser(std::initializer_list<int> answers) : user(answers), previous(UserComm::SetUserComm(&user)) {}
  // The former user is put back in the destructor body, while the member user still exists. Nested
  // scopes must therefore end in reverse order.
  ~PredSetScriptedUser() { UserComm::SetUserComm(previous); }
  ScriptedUserComm user;

private:
  UserComm* previous;
};

// The cast selects the streaming operator of the base class, so the bytes include the class tag
// that the reading side expects. Binary mode keeps line-end bytes from being changed.
std::string PredSetBytes(const NCPredSet& set) {
  std::ostringstream bytes(std::ios::binary);
  bytes << static_cast<const UStreamBase&>(set);
  return bytes.str();
}

class PredSetTest : public projecttest::ProjectInFileTest {
protected:
  PredSetTest() : ProjectInFileTest("oz-predset", "Predictions.otp") {}

  // Dataset 1: observations named by names (a second identifier from
  // seconds), a response Y and the columns A and B.
  void AddPrimary(const std::vector<const char*>& names, const std::vector<const char*>& seconds = {}) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
      ids.push_back({CString(names[i])});
      // Rows beyond the end of seconds get one identifier only, and with the default argument that
      // holds for all of them.
      if (i < seconds.size()) ids.back().push_back(CString(seconds[i]));
      const float x = static_cast<float>(i + 1);
      // Y follows A closely, and B repeats after five rows as 0, 2, 4, 1, 3. The second row (i =
      // 1) gets x = 2 and so Y = 5, A = 2, B = 2.
      values.push_back({2.0f * x + static_cast<float>(i % 3), x, static_cast<float>((i * 7) % 5)});
    }
    // The first column, Y, is marked as a response while it is still in the parts, before
    // CreateDataset receives them.
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold made(project->CreateDataset(parts.get(), false));
    ASSERT_NE(made.Get(), nullptr);
  }

  std::vector<std::string> PrimaryIDs(const NCPredSet& set) const {
    std::vector<std::string> ids;
    // Rows are listed in their current order, so the result also shows the effect of sorting,
    // inserting and removing.
    for (int i = 1; i <= set.SizeObservations(); ++i) ids.emplace_back(set.GetObservationID(i, 1));
    return ids;
  }
};

TEST_F(PredSetTest, BuiltFromThePrimaryDatasetEditedStoredAndReadBack) {
  AddPrimary({"o1", "o2", "o3", "o4"});
  // The bytes are kept outside the blocks because the set read after the reopen is compared with
  // them at the end.
  std::string stored;
  {
    PredSetHold set(project->GetPredSet());
    ASSERT_NE(set.Get(), nullptr);
    EXPECT_EQ(set->SizeObservations(), 4);
    EXPECT_EQ(set->SizeVariables(), 3);
    EXPECT_TRUE(set->IsFromPrimaryDataset());
    EXPECT_EQ(set->GetTitle(), CString("Data"));
    EXPECT_EQ(set->GetDSSource(2), 1);
    EXPECT_EQ(set->GetNumber(), -1);
  }
  {
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(false));
    // Identifier 1 of a dataset row set to "-99": a description of its own
    // named "New"; the dataset keeps its observation.
    editor->SetObservationID(1, 1, "-99");
    EXPECT_EQ(std::string(editor->GetObservationID(1, 1)), "New");
    EXPECT_EQ(editor->GetDSSource(1), 0);
    // A changed value detaches the row with a unique name.
    ASSERT_TRUE(editor->SetValue(2, 2, 7.5f));
    // The name "o2" still belongs to the observation of the dataset, so the detached row gets a
    // suffix and its source becomes 0.
    EXPECT_EQ(std::string(editor->GetObservationID(2, 1)), "o2_1");
    EXPECT_EQ(editor->GetDSSource(2), 0);
    EXPECT_FALSE(editor->SetValue(3, 2, 3.4028235e38f)) << "a text naming no setting is refused";
    // UpdateValue changes the cell but leaves the row tied to its dataset, unlike SetValue above:
    // the source of row 3 stays 1 although its value is now the set's own.
    EXPECT_TRUE(editor->UpdateValue(3, 2, 1.25f));
    EXPECT_EQ(editor->GetDSSource(3), 1);
    editor->RemoveObservation(4);
    // There is no row 9; the call changes nothing, and three rows remain in the end.
    editor->RemoveObservation(9);
    EXPECT_TRUE(editor->IsDirty());
    editor->Save();
    EXPECT_FALSE(editor->IsDirty());
    stored = StreamBytes("ncpredset0");
    ASSERT_FALSE(stored.empty());
    // The class tag has 13 bytes: a two-byte length of 9, the nine letters of the name and a
    // two-byte version 3. The explicit count is needed because the text contains zero bytes, at
    // which a plain conversion to a string would stop.
    ASSERT_EQ(stored.substr(0, 13), std::string("\x09\x00" "NCPredSet" "\x03\x00", 13));
  }
  {
    // The dataset's own observation is untouched.
    projecttest::DataSetHold primary(project->GetDataSet(1));
    EXPECT_EQ(std::string(primary->GetObservationID(1, 1)), "o1");
  }
  Reopen();
  PredSetHold read(project->GetPredSet());
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_EQ(PrimaryIDs(*read), (std::vector<std::string>{"New", "o2_1", "o3"}));
  EXPECT_EQ((*read->GetData())[2][2], 7.5f);
  EXPECT_EQ((*read->GetData())[3][2], 1.25f);
  EXPECT_EQ(read->GetDSSource(3), 1);
  EXPECT_FALSE(read->IsDirty());
  // Writing the set just read must give the stored bytes again, which covers fields that the
  // checks above don't look at.
  EXPECT_EQ(PredSetBytes(*read), stored);
}

TEST_F(PredSetTest, SortingByIdentifierAndByVariable) {
  AddPrimary({"10", "9", "B", "A"}, {"x", "y", "x", "z"});
  PredSetHold set(project->GetPredSet());
  ASSERT_NE(set.Get(), nullptr);
  {
    // Sort asks the user first. After a No it returns an empty order and leaves the rows as they
    // were.
    PredSetScriptedUser no({UserComm::AnswerNo});
    EXPECT_EQ(set->Sort(1, true, false).Size(), 0);
    EXPECT_EQ(PrimaryIDs(*set), (std::vector<std::string>{"10", "9", "B", "A"}));
  }
  struct Case {
    int key;
    bool byIdentifier, descending;
    // Each entry gives the former position of the row that now stands there. In the first case "9"
    // comes from row 2, "10" from row 1, "A" from row 4 and "B" from row 3. Digits are compared as
    // numbers, so 9 precedes 10, and both precede letters.
    std::vector<int> order;
    std::vector<std::string> ids;
  };
  // Each case sorts the rows as the previous one left them.
  const std::vector<Case> cases = {
      {1, true, false, {2, 1, 4, 3}, {"9", "10", "A", "B"}},
      // Equal identifiers keep their former order in both directions.
      {2, true, false, {2, 4, 1, 3}, {"10", "B", "9", "A"}},
      {2, true, true, {4, 3, 1, 2}, {"A", "9", "10", "B"}},
      {5, true, false, {}, {"A", "9", "10", "B"}},
      {9, false, false, {}, {"A", "9", "10", "B"}},
  };
  // The last two cases use keys beyond the two identifiers and the three variables. They give an
  // empty order and leave the rows alone, even with a Yes waiting.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PredSetScriptedUser yes({UserComm::AnswerYes});
    const NCIntegralVector<int, -99> order = set->Sort(c.key, c.byIdentifier, c.descending);
    EXPECT_EQ(std::vector<int>(order.begin(), order.end()), c.order);
    EXPECT_EQ(PrimaryIDs(*set), c.ids);
  }
  // By a variable: missing values last in both directions.
  ASSERT_TRUE(set->UpdateValue(2, 3, -99.0f));
  // Row 2 is "9" at this point, whose value 2 in column 3 was just made missing. The others are 0,
  // 4 and 1, so the rows must read 0, 1, 4 and then 4, 1, 0, each time followed by -99.
  for (bool descending : {false, true}) {
    PredSetScriptedUser yes({UserComm::AnswerYes});
    set->Sort(3, false, descending);
    EXPECT_EQ((*set->GetData())[4][3], -99.0f) << descending;
    // The pairs cover rows 1 to 3 only. Row 4 holds the missing value, which would break the
    // comparison in the ascending direction.
    for (int i = 1; i + 1 <= 3; ++i) {
      const float a = (*set->GetData())[i][3], b = (*set->GetData())[i + 1][3];
      EXPECT_TRUE(descending ? a >= b : a <= b) << i;
    }
  }
}

TEST_F(PredSetTest, HandMadeRecordsOfEveryVersionRead) {
  AddPrimary({"o1", "o2"});
  PredSetHold set(project->GetPredSet());
  // A real stream supplies the tags, so the records built below differ from a written one just in
  // what follows them.
  const std::string full = PredSetBytes(*set);
  // The class tag, then the base record's tag.
  std::uint16_t baseLength = 0;
  // The base tag begins at byte 13 with its own two-byte length. The prefix thus covers the 13
  // bytes of the class tag, that length, the name and the two bytes of the base version.
  std::memcpy(&baseLength, full.data() + 13, 2);
  const std::string prefix = full.substr(0, 13 + 2 + baseLength + 2);

  // Each record is read into a new set, so nothing of an earlier one can be mistaken for data just
  // read. The hold is returned with the stream state to keep the set alive for the caller.
  auto read = [&](const std::string& bytes) {
    PredSetHold target(new NCPredSet(project.Get(), nullptr));
    std::istringstream in(bytes, std::ios::binary);
    in >> static_cast<UStreamBase&>(*target);
    return std::make_pair(in.good(), target);
  };
  // Version 3 with entries 0 to 4 only.
  auto directory = [&](int skip) {
    // skip names the one entry to leave out, and -1 leaves out none. Entries 5 to 7 of the eight
    // are not written in either case.
    std::ostringstream os(std::ios::binary);
    os << prefix;
    OutputStreamDirectory dir(os, 8);
    if (skip != 0) dir.GetOutput(0) << *set->GetData();
    if (skip != 1) dir.GetOutput(1) << *set->GetVarIDs();
    if (skip != 2) dir.GetOutput(2) << *set->GetObsIDs();
    NCIntegralVector<int, -99> sources(2, 1);
    if (skip != 3) dir.GetOutput(3) << sources;
    if (skip != 4) WriteBinaryString("Mine", dir.GetOutput(4));
    // The directory is closed before the text is taken from the stream, so that the returned bytes
    // are those of a finished record.
    dir.Close();
    return os.str();
  };
  {
    auto [ok, target] = read(directory(-1));
    ASSERT_TRUE(ok);
    EXPECT_EQ(target->SizeObservations(), 2);
    EXPECT_EQ(target->GetTitle(), CString("Mine"));
    // Centring and batch information are optional: without their entries the record still reads,
    // and the getters return null.
    EXPECT_EQ(target->GetCentering(), nullptr);
    EXPECT_EQ(target->GetBatchInfoVector(), nullptr);
    EXPECT_EQ(NCPredSet::GetUStreamVersionNumber(), 3);
  }
  // Entries 0 to 4 are all required; a record that lacks any one of them leaves the stream in a
  // failed state.
  for (int skip = 0; skip <= 4; ++skip) EXPECT_FALSE(read(directory(skip)).first) << skip;
  // Version 2: the four objects in a row, then no title.
  {
    std::string v2 = prefix;
    // Byte 11 is the low byte of the version, after the two length bytes and the nine letters. The
    // rest of the prefix serves version 2 unchanged.
    v2[11] = 2;
    std::ostringstream os(std::ios::binary);
    os << v2 << *set->GetData() << *set->GetVarIDs() << *set->GetObsIDs() << NCIntegralVector<int, -99>(2, 1);
    // The zero byte stands where the title follows; the set then counts as untitled and reports
    // "Untitled".
    os.put('\0');
    auto [ok, target] = read(os.str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(target->SizeObservations(), 2);
    EXPECT_TRUE(target->IsUntitled());
    EXPECT_EQ(target->GetTitle(), CString("Untitled"));
  }
  // Centring values come back in ascending ID order.
  set->SetCentering({{9u, 1.5f}, {3u, -2.0f}});
  auto [ok, back] = read(PredSetBytes(*set));
  ASSERT_TRUE(ok);
  ASSERT_NE(back->GetCentering(), nullptr);
  EXPECT_EQ(*back->GetCentering(), (std::map<unsigned long, float>{{3u, -2.0f}, {9u, 1.5f}}));
}

TEST_F(PredSetTest, EditorInsertsInDatasetOrderAndWorksOnACopyUntilSaved) {
  AddPrimary({"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8", "o9"});
  projecttest::DataSetHold primary(project->GetDataSet(1));
  const NCIntegralVector<unsigned long, 0> ids = *primary->GetObservationIDs();
  // With true the editor gets a copy of the project's set, so the edits below stay out of the
  // project until Save.
  std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
  // An observation the set holds already is not inserted again, and the
  // editor has nothing to save.
  editor->InsertObservation(1, ids[3]);
  EXPECT_EQ(editor->SizeObservations(), 9);
  EXPECT_FALSE(editor->IsDirty());
  editor->Clear();
  // An empty set can't be saved. The failed call must not clear the flag, or the pending change
  // would look stored.
  EXPECT_THROW(editor->Save(), NCError);
  EXPECT_TRUE(editor->IsDirty()) << "a refused save keeps the flag";
  editor->InsertObservation(1, ids[9]);
  editor->InsertObservation(1, ids[2]);
  EXPECT_EQ(editor->GetObservationID(1), ids[2]);
  // Position 1 is asked for each time, yet the row goes where the dataset's order puts it: o5
  // lands between o2 and o9.
  editor->InsertObservation(1, ids[5]);
  std::vector<std::string> names;
  for (int i = 1; i <= editor->SizeObservations(); ++i) names.emplace_back(editor->GetObservationID(i, 1));
  EXPECT_EQ(names, (std::vector<std::string>{"o2", "o5", "o9"}));
  // The inserted row takes its values from the dataset by ID: row 2 of the set equals row 5 of
  // dataset 1, and its source is 1.
  EXPECT_EQ((*editor->GetPredSet()->GetData())[2][2], (*primary->GetData())[5][2]);
  EXPECT_EQ(editor->GetDSSource(2), 1);

  // Already there: nothing changes.
  std::unique_ptr<PredSetManipulator> second(new PredSetManipulator(*editor));
  std::unique_ptr<PredSetManipulator> fresh(project->GetPredSetManipulator(true));
  *fresh = *second;
  EXPECT_EQ(fresh->SizeObservations(), 3);
  EXPECT_NE(fresh->GetPredSet(), second->GetPredSet()) << "assignment copies the set";

  {
    PredSetHold current(project->GetPredSet());
    EXPECT_EQ(current->SizeObservations(), 9) << "the copy leaves the project's set as it was";
  }
  editor->Save();
  {
    PredSetHold current(project->GetPredSet());
    EXPECT_EQ(current->SizeObservations(), 3);
    // Save hands over the editor's set itself: the project now returns the same object, not
    // another copy.
    EXPECT_EQ(current.Get(), editor->GetPredSet());
  }
  editor.reset();
  Reopen();
  PredSetHold read(project->GetPredSet());
  EXPECT_EQ(PrimaryIDs(*read), (std::vector<std::string>{"o2", "o5", "o9"}));
}

TEST_F(PredSetTest, ASecondaryDatasetFillsThePrimaryColumns) {
  AddPrimary({"o1", "o2", "o3"});
  // The columns come in another order and A is absent, so the values can be right only if columns
  // are matched by variable and not by position.
  auto parts = projecttest::Parts("Second", {{"B", {}}, {"Y", {}}}, {{CString("s1")}, {CString("s2")}},
                                  {{4.0f, 40.0f}, {5.0f, 50.0f}});
  projecttest::DataSetHold second(project->CreateDataset(parts.get(), false));
  ASSERT_NE(second.Get(), nullptr);
  const int number = second->GetNumber();
  ASSERT_GT(number, 1);
  // This constructor takes the variables of the primary dataset and the rows of the given one. The
  // first row, B = 4 and Y = 40, becomes {40, -99, 4}.
  PredSetHold set(new NCPredSet(second.Get(), project.Get()));
  ASSERT_EQ(set->SizeVariables(), 3);
  ASSERT_EQ(set->SizeObservations(), 2);
  // The primary columns Y, A, B: A is missing, Y and B come across.
  EXPECT_EQ((*set->GetData())[1][1], 40.0f);
  EXPECT_EQ((*set->GetData())[1][2], -99.0f);
  EXPECT_EQ((*set->GetData())[2][3], 5.0f);
  EXPECT_EQ(set->GetDSSource(1), number);
  EXPECT_FALSE(set->IsFromPrimaryDataset());
  // Deleting the dataset turns its rows into own rows.
  second = projecttest::DataSetHold();
  // The set is still held while its dataset goes away. Both rows remain, and their source falls
  // from the dataset's number to 0, so no row refers to a deleted dataset.
  project->DeleteDataSet(number, true);
  EXPECT_EQ(set->GetDSSource(1), 0);
  EXPECT_EQ(set->GetDSSource(2), 0);
}

TEST_F(PredSetTest, PredictionsOfTheSetAreCachedByModel) {
  AddPrimary({"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8", "o9", "o10"});
  projecttest::DataSetHold dataSet(project->GetDataSet(1));
  const int number = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(number, 0);
  ProjectionModel* model = project->GetModel(number);
  ASSERT_NE(model, nullptr);
  // A component is fitted first, since predictions need a fitted model. The cast to a reference
  // throws if the model is of another class.
  ASSERT_TRUE(dynamic_cast<NCPLSModel&>(*model).NextComponent(nullptr, true, true));

  const NCPredictions* first = project->GetPredictions(number, false);
  ASSERT_NE(first, nullptr);
  // The second request returns the same object, and each request adds a use that the caller has to
  // give back. This one is released at once, while first keeps its own.
  const NCPredictions* again = project->GetPredictions(number, false);
  EXPECT_EQ(again, first);
  again->DecrementUseCount();
  project->DumpCachedPredictions(number);
  const NCPredictions* recomputed = project->GetPredictions(number, false);
  ASSERT_NE(recomputed, nullptr);
  // The comparison means something because first is still held: had it been released earlier, the
  // new predictions might have been given the same address.
  EXPECT_NE(recomputed, first);
  first->DecrementUseCount();
  recomputed->DecrementUseCount();
  model->DecrementUseCount();
}

TEST_F(PredSetTest, ADiscriminantModelAddsItsClassColumns) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  const std::vector<int> classes = {2, 2, 2, 5, 5, 5, 0, 0};
  for (std::size_t i = 0; i < classes.size(); ++i) {
    ids.push_back({CString(("o" + std::to_string(i + 1)).c_str())});
    const float x = static_cast<float>(i + 1);
    // Class 5 is shifted by 4 in the first column to set it apart from class 2. The last two
    // observations have class 0 and belong to neither.
    values.push_back({x + (classes[i] == 5 ? 4.0f : 0.0f), static_cast<float>((i * 3) % 4), x * 0.5f});
  }
  auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
  projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  // Five names are given although just classes 2 and 5 have members; the tables below get a column
  // for each of those two and none for the others.
  const std::vector<CString> names = {CString("c1"), CString("c2"), CString("c3"), CString("c4"), CString("c5")};
  project->SetClassNames(names);
  const NCIntegralVector<unsigned long, 0> rows = *dataSet->GetObservationIDs();
  for (int r = 1; r <= rows.Size(); ++r)
    (*project->GetObservations())[rows[r]]->SetDefaultClass(classes[static_cast<std::size_t>(r - 1)]);
  // The script has no answers, so the steps below are expected to run without a question to the
  // user.
  PredSetScriptedUser quiet({});
  // A discriminant workset keeps its class columns under its own model
  // number, so it takes that number before it is piped.
  const int number =
      projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLS_DA,
                                       [&](WorksetSpec& spec) { spec.SetClassNames(names); }, false,
                                       project->GetNextFreeModelNumber());
  ASSERT_GT(number, 0);

  // Own observations of class 5, of no class and of a class the project
  // does not name, and one of the model's observations.
  NCIntegralVector<unsigned long, 0> observations;
  for (const auto& [name, cls] : std::vector<std::pair<const char*, int>>{{"p5", 5}, {"p0", 0}, {"p7", 7}}) {
    auto* info = new ObservationInfo(CString(name));
    info->SetDefaultClass(cls);
    // The ID is taken from the description that Add returns, not from the one passed in, so it is
    // the ID of the entry the list really uses.
    observations.push_back(project->GetObservations()->Add(info, nullptr)->GetUniqueID());
  }
  // Vectors count from 1, so this is the fourth observation, whose class is classes[3] = 5.
  observations.push_back(rows[4]);
  // The table and the variable list are passed by address and extended in place: three columns go
  // in and five come out, with classes 2 and 5 in columns 4 and 5.
  NCDataMatrix<float> table(4, 3, 1.0f);
  NCIntegralVector<unsigned long, 0> variables = *dataSet->GetVarIDs();
  const NCPredictions* predictions = project->GetPredictions(number, &table, &variables, &observations, 0.5f, false,
                                                             nullptr, nullptr, "P", nullptr, nullptr, nullptr,
                                                             nullptr, nullptr);
  // The uses are given back only if an object was returned; the checks on the table apply either
  // way.
  if (predictions != nullptr) predictions->DecrementUseCount();
  ASSERT_EQ(table.SizeColumns(), 5);
  ASSERT_EQ(variables.Size(), 5);
  // The row of p5 has 0 for class 2 and 1 for class 5.
  EXPECT_EQ(table[1][4], 0.0f);
  EXPECT_EQ(table[1][5], 1.0f);
  // No class at all means the membership is unknown, so both columns are missing rather than 0.
  EXPECT_EQ(table[2][4], -99.0f);
  EXPECT_EQ(table[2][5], -99.0f);
  // Class 7 is a known class that is neither 2 nor 5, so both memberships are 0 and not missing.
  EXPECT_EQ(table[3][4], 0.0f);
  EXPECT_EQ(table[3][5], 0.0f);
  // A model observation takes the model's own Y of that observation.
  ProjectionModel* model = project->GetModel(number);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetPredictiveModel(), nullptr);
  const NCDataMatrix<float> Y = model->GetPredictiveModel()->GetYVariables(true, true);
  const NCIntegralVector<unsigned long, 0>& modelIDs = *model->GetObsIDs();
  // The model may keep its observations in another order than the dataset, so the row is found by
  // ID. Positions start at 1, which leaves 0 to mean not found.
  int at = 0;
  for (int i = 1; i <= modelIDs.Size(); ++i)
    if (modelIDs[i] == rows[4]) at = i;
  ASSERT_GT(at, 0);
  ASSERT_GE(Y.SizeRows(), at);
  EXPECT_EQ(Y[at][1], 0.0f);  // observation 5 is of class 5
  EXPECT_EQ(Y[at][2], 1.0f);
  EXPECT_EQ(table[4][4], Y[at][1]);
  EXPECT_EQ(table[4][5], Y[at][2]);
  model->DecrementUseCount();
}

}  // namespace
