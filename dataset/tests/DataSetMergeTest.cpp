// Merging imported components or another dataset into a dataset: matching,
// naming of merged rows and columns, batch lists, the announcement with its
// record, and refused merges that leave everything as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/DataSetMergeRecord.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/Exception.h"

using namespace datasettest;

namespace {

// A merge puts this value into cells for which the source has no row or no column.
constexpr float kMissing = -99.0f;

std::vector<std::string> VariableNames(const NCDataSet& dataSet) {
  std::vector<std::string> out;
  for (int c = 1; c <= dataSet.SizeVariables(); ++c) out.push_back(dataSet.GetVariableID(c, 1));
  return out;
}

std::vector<std::string> ObservationNames(const NCDataSet& dataSet) {
  std::vector<std::string> out;
  for (int r = 1; r <= dataSet.SizeObservations(); ++r) out.push_back(dataSet.GetObservationID(r, 1));
  return out;
}

// Records every merge announcement with a copy of its record, and vetoes
// when asked to.
class MergeListener : public ConstructDestructMessage {
public:
  // The listener registers for the dataset class and not for one object, so it hears of merges
  // into whichever dataset sends the message.
  explicit MergeListener(bool veto = false) : m_veto(veto) { IWantToKnow(NCDataSet::GetClassID(), this, 8u); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message != 8 || wrapper == nullptr) return;
    const NCDataSet* sender = dynamic_cast<const NCDataSet*>(wrapper->sender);
    // The record is copied because the dataset holds it only while the announcement runs.
    // Afterwards GetMergeRecord gives null, and a stored pointer would be of no use.
    if (sender != nullptr && sender->GetMergeRecord() != nullptr) records.push_back(*sender->GetMergeRecord());
    // The value is stored even when there is no record, so an empty list of values proves that no
    // announcement was made at all.
    values.push_back(wrapper->value);
    // Aborting the synchronisation is how a listener refuses. The merge answers by throwing
    // "Synchronize aborted" to its caller.
    if (m_veto && wrapper->sync != nullptr) wrapper->sync->Abort();
  }
  std::vector<DataSetMergeRecord> records;
  std::vector<int> values;

private:
  bool m_veto;
};

// Components of two value columns for the given observation names.
DatasetComponents* Components(const std::vector<const char*>& variables, const std::vector<const char*>& names) {
  // The caller deletes the components whether or not the merge succeeds. A successful merge takes
  // the variable descriptors out and leaves that pointer null, so they are not freed twice.
  DatasetComponents* components = new DatasetComponents;
  components->name = "Imported";
  components->variables = new std::vector<VariableInfo*>;
  for (const char* name : variables)
    components->variables->push_back(
        new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary));
  components->observations = new std::vector<ObservationInfo*>;
  for (const char* name : names) components->observations->push_back(new ObservationInfo(CString(name)));
  // Rows stand for observations and columns for variables. The values are 100 * row + column, so
  // 302 in a merged column can only come from row 3, column 2.
  components->data = new NCDataMatrix<float>(static_cast<int>(names.size()), static_cast<int>(variables.size()), 0.0f);
  for (int r = 1; r <= static_cast<int>(names.size()); ++r)
    for (int c = 1; c <= static_cast<int>(variables.size()); ++c)
      (*components->data)(r, c, static_cast<float>(100 * r + c));
  return components;
}

NCIntegralVector<unsigned long, 0> IdVector(const std::vector<unsigned long>& ids) {
  NCIntegralVector<unsigned long, 0> out;
  for (unsigned long id : ids) out.push_back(id);
  return out;
}

// A second dataset of the fixture's project over the given variables and
// new observations, values 1000 * row + column.
NCDataSet* Other(Fixture& f, const char* name, const std::vector<unsigned long>& variables,
                 const std::vector<unsigned long>& observations) {
  const NCIntegralVector<unsigned long, 0> varIDs = IdVector(variables), obsIDs = IdVector(observations);
  // These values cannot be confused with the fixture's own, which are 10 * row + column: 13 is a
  // cell of the receiving dataset, 1003 one of the other.
  NCDataMatrix<float> values(obsIDs.Size(), varIDs.Size(), 0.0f);
  for (int r = 1; r <= obsIDs.Size(); ++r)
    for (int c = 1; c <= varIDs.Size(); ++c) values(r, c, static_cast<float>(1000 * r + c));
  return new NCDataSet(&f.project, name, 2, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false);
}

// Turns the outcome into text that can be compared. When nothing is thrown it gives a text of its
// own, so the check fails with a readable message instead of passing silently.
CString WhyOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Why();
  }
  return CString("(nothing thrown)");
}

}  // namespace

// --------------------------------------------------------------- components

TEST(DataSetMergeComponentsTest, AddsColumnsMatchedByObservationNameAndRenamesNamesInUse) {
  Fixture f;
  DataSetHolder dataSet(f.Make(1));
  MergeListener listener;
  // Saves made while the dataset was set up are forgotten, so that the list checked below shows
  // the merge's own save.
  f.project.calls.savedDataSets.clear();
  // X1 is in use, and so is the first renaming of the second X1.
  DatasetComponents* components = Components({"N1", "X1", "x1"}, {"O3", "Nobody", "o1"});
  // The ID is noted before the merge, since the components give up their descriptors in it.
  const unsigned long importedX1 = (*components->variables)[1]->GetUniqueID();
  dataSet->Merge(components);

  // N1 is free and keeps its name. X1 becomes X1_1. For x1 the suffix 1 is taken as well, because
  // names are compared ignoring case, so it becomes x1_2 and keeps its own spelling.
  EXPECT_EQ(VariableNames(*dataSet), (std::vector<std::string>{"X1", "X2", "X3", "N1", "X1_1", "x1_2"}));
  // The renamed column has neither the imported ID nor that of the existing X1: it stands for a
  // new variable.
  EXPECT_NE(dataSet->GetVarIDs()->operator[](5), importedX1);
  EXPECT_NE(dataSet->GetVarIDs()->operator[](5), f.varIDs[1]);
  // Row 1 of the components is O3, row 3 is o1 (names ignore case); O2 and
  // O4 have no row and stay missing.
  EXPECT_EQ(Column(*dataSet, 4), (std::vector<float>{301.0f, kMissing, 101.0f, kMissing}));
  // Column 6 comes from the third imported column. The dataset keeps its row order: O1 gets 103
  // from component row 3, and O3 gets 303 from component row 1.
  EXPECT_EQ(Column(*dataSet, 6), (std::vector<float>{303.0f, kMissing, 103.0f, kMissing}));
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11.0f, 21.0f, 31.0f, 41.0f}));
  // The descriptors now belong to the project's list.
  EXPECT_EQ(components->variables, nullptr);
  EXPECT_NE(f.project.variables[dataSet->GetVarIDs()->operator[](4)], nullptr);
  delete components;

  ASSERT_EQ(listener.records.size(), 1u);
  const DataSetMergeRecord& record = listener.records[0];
  EXPECT_EQ(record.dataSetNumber, 1);
  EXPECT_EQ(record.dataSetName, CString("Data"));
  EXPECT_EQ(record.sourceName, CString("Imported"));
  EXPECT_EQ(record.project, &f.project);
  EXPECT_TRUE(record.variablesAdded);
  // The record is gone once the merge is over, which is why the listener had to copy it.
  EXPECT_EQ(dataSet->GetMergeRecord(), nullptr);
  EXPECT_EQ(f.project.calls.savedDataSets, (std::vector<const NCDataSet*>{dataSet.get()}));
  // New columns in dataset 1 make the existing prediction set obsolete, and it is deleted once.
  EXPECT_EQ(f.project.calls.deletePredictionSet, 1);
  EXPECT_TRUE(dataSet->IsDirty());
}

TEST(DataSetMergeComponentsTest, NoKnownObservationThrowsBeforeAnythingChanges) {
  Fixture f;
  DataSetHolder dataSet(f.Make(1));
  MergeListener listener;
  f.project.calls.savedDataSets.clear();
  // The project's variable count is taken first, to see that no descriptor was added before the
  // merge was refused.
  const unsigned long variablesBefore = f.project.variables.GetNumberOfVarObs();
  DatasetComponents* components = Components({"N1"}, {"P1", "P2"});
  EXPECT_EQ(WhyOf([&] { dataSet->Merge(components); }),
            CString("The dataset could not be merged since there are no common observations."));
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  // The matrix is checked besides the IDs, since both must keep the same number of columns.
  EXPECT_EQ(dataSet->GetData()->SizeColumns(), 3);
  EXPECT_EQ(f.project.variables.GetNumberOfVarObs(), variablesBefore);
  // The components still own their descriptors; nobody heard of a merge.
  ASSERT_NE(components->variables, nullptr);
  EXPECT_EQ(components->variables->size(), 1u);
  // The list of values is checked, not the records, so even an announcement without a record would
  // be noticed.
  EXPECT_TRUE(listener.values.empty());
  EXPECT_TRUE(f.project.calls.savedDataSets.empty());
  delete components;
}

TEST(DataSetMergeComponentsTest, ValuesThatDoNotMatchTheDescriptorsAreRefused) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  DatasetComponents* components = Components({"N1", "N2"}, {"O1", "O2"});
  // Two observation names now stand against one row of values. Reading on by name would go beyond
  // the matrix, so the shapes are compared before anything is merged.
  components->data->RemoveRows(2, 1);
  EXPECT_THROW(dataSet->Merge(components), InvalidArgument);
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  delete components;
  EXPECT_THROW(dataSet->Merge(static_cast<DatasetComponents*>(nullptr)), InvalidArgument);
}

// ----------------------------------------------------------------- refusals

TEST(DataSetMergeTest, AVetoedMergeThrowsAndLeavesTheDataAsItWas) {
  struct Case {
    const char* what;
    // Each case builds its source inside the call, from the fixture of its own pass.
    std::function<void(Fixture&, NCDataSet&)> merge;
  };
  const std::vector<Case> cases = {
      {"components",
       [](Fixture&, NCDataSet& d) {
         // The smart pointer frees the components while the exception from the merge passes
         // through.
         std::unique_ptr<DatasetComponents> components(Components({"N1"}, {"O1"}));
         d.Merge(components.get());
       }},
      {"rows",
       [](Fixture& f, NCDataSet& d) {
         DataSetHolder other(Other(f, "Second", {f.varIDs[1]}, {AddObservation(f.project, "P1")}));
         d.Merge(other.get(), true, false);
       }},
      {"columns",
       [](Fixture& f, NCDataSet& d) {
         DataSetHolder other(Other(f, "Second", {f.varIDs[1]}, {f.obsIDs[1], f.obsIDs[2], f.obsIDs[3], f.obsIDs[4]}));
         d.Merge(other.get(), false, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    DataSetHolder dataSet(f.Make(1));
    // The counters are reset after the dataset is made, so its construction does not count.
    f.project.calls = MemoryProject::Calls();
    const unsigned long variables = f.project.variables.GetNumberOfVarObs();
    {
      // The listener lives in a block of its own, so that it stops refusing merges once this one
      // has been tried.
      MergeListener veto(true);
      EXPECT_EQ(WhyOf([&] { c.merge(f, *dataSet); }), CString("Synchronize aborted"));
      // One refusal ends the merge; it is not announced a second time.
      EXPECT_EQ(veto.values.size(), 1u);
    }
    EXPECT_EQ(dataSet->SizeVariables(), 3);
    EXPECT_EQ(dataSet->SizeObservations(), 4);
    EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{12.0f, 22.0f, 32.0f, 42.0f}));
    // A merge of columns that were already present would need renamed copies in the project's
    // list. The unchanged count shows that none stays behind after a veto.
    EXPECT_EQ(f.project.variables.GetNumberOfVarObs(), variables);
    EXPECT_EQ(f.project.calls.deletePredictionSet, 0);
    // The record has to be removed on the way out through the exception too, not just after a
    // successful merge.
    EXPECT_EQ(dataSet->GetMergeRecord(), nullptr);
    // Only the release of the other dataset saves anything.
    for (const NCDataSet* saved : f.project.calls.savedDataSets) EXPECT_NE(saved, dataSet.get());
  }
}

TEST(DataSetMergeTest, ShapesThatCannotBeMergedThrowTheirMessages) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  MergeListener listener;
  const unsigned long y = AddVariable(f.project, "Y");
  // Three rows against four: no columns can be merged.
  DataSetHolder shorter(Other(f, "Short", {f.varIDs[1]}, {f.obsIDs[1], f.obsIDs[2], f.obsIDs[3]}));
  // Columns are joined row by row, so both datasets need the same number of rows. That the first
  // three observations are the same does not help.
  EXPECT_EQ(WhyOf([&] { dataSet->Merge(shorter.get(), false, false); }),
            CString("The datasets could not be merged since the number of observations differs."));
  // No variable in common: no rows can be merged.
  DataSetHolder unrelated(Other(f, "Unrelated", {y}, {AddObservation(f.project, "P1")}));
  // Rows are joined through common variable IDs. Y is known to the project but is no column of
  // this dataset, so the new rows would have no value at all.
  EXPECT_EQ(WhyOf([&] { dataSet->Merge(unrelated.get(), true, true); }),
            CString("The datasets could not be merged since they have no common variables."));
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  EXPECT_EQ(dataSet->SizeObservations(), 4);
  // Both shape checks come before the announcement, so listeners do not hear of a merge that
  // cannot take place.
  EXPECT_TRUE(listener.values.empty());
  EXPECT_THROW(dataSet->Merge(static_cast<const NCDataSet*>(nullptr), true, true), InvalidArgument);
}

// ---------------------------------------------------------------------- rows

TEST(DataSetMergeRowsTest, NewRowsAreNamedAfterTheOtherDatasetAndTakeItsValuesOfCommonVariables) {
  Fixture f;
  f.project.observations.AddSecondaryID("Sec");
  const unsigned long y = AddVariable(f.project, "Y");
  // P1 has a second identifier, a batch and a class, so that the copy made by the merge can be
  // checked for more than its name.
  ObservationInfo* p1 = new ObservationInfo(std::vector<CString>{CString("P1"), CString("s1")});
  p1->SetBatch(77);
  p1->SetDefaultClass(3);
  const unsigned long p1ID = f.project.observations.Add(p1, nullptr)->GetUniqueID();
  const unsigned long p2ID = AddObservation(f.project, "P2");
  AddObservation(f.project, "S_P2");  // in use: the merged P2 becomes S_P2_1
  DataSetHolder dataSet(f.Make(2));
  NCDataVector<float> aux(4);
  for (int r = 1; r <= 4; ++r) aux(r, static_cast<float>(r));
  // The auxiliary column has one value per row and has to keep in step when rows are added.
  dataSet->AddAuxiliaryData(0, "t1", &aux, 1, VariableInfo::HierarchicalScore, 5, nullptr);
  MergeListener listener;
  f.project.calls = MemoryProject::Calls();

  // The other dataset has X3, Y and X1; this one gets X1 and X3 of it.
  DataSetHolder other(Other(f, "Second", {f.varIDs[3], y, f.varIDs[1]}, {p1ID, p2ID}));
  dataSet->Merge(other.get(), true, false);

  // The prefix is the first character of "Second" with an underscore. S_P1 is free, whereas S_P2
  // is taken and gets the suffix _1.
  EXPECT_EQ(ObservationNames(*dataSet), (std::vector<std::string>{"O1", "O2", "O3", "O4", "S_P1", "S_P2_1"}));
  // Only the first identifier is given the prefix; the second is copied as it is.
  EXPECT_EQ(std::string(dataSet->GetObservationID(5, 2)), "s1");
  const ObservationInfo* merged = dataSet->GetObservationInfo(5);
  ASSERT_NE(merged, nullptr);
  // With the last argument of Merge false, the new row gets a descriptor of its own, which takes
  // over batch and class but not the ID.
  EXPECT_NE(merged->GetUniqueID(), p1ID);
  EXPECT_EQ(merged->GetBatch(), 77ul);
  EXPECT_EQ(merged->GetDefaultClass(), 3);
  // X1 is the third column of the other dataset, so its new rows read 1003 and 2003. X3 is the
  // first column there and gives 1001 and 2001.
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11.0f, 21.0f, 31.0f, 41.0f, 1003.0f, 2003.0f}));
  // The other dataset has no X2, so the new rows are missing in this column.
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{12.0f, 22.0f, 32.0f, 42.0f, kMissing, kMissing}));
  EXPECT_EQ(Column(*dataSet, 3), (std::vector<float>{13.0f, 23.0f, 33.0f, 43.0f, 1001.0f, 2001.0f}));
  // A merge of rows adds no columns: Y is left out.
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  // The auxiliary column grows with the rows.
  const NCDataMatrix<float> auxiliary = dataSet->GetAuxiliaryData()->GetAuxiliaryData(0);
  // Auxiliary data is stored the other way round, with one matrix column per observation, so 4 + 2
  // rows give 6 columns. The old values stay in place and the new ones are missing.
  ASSERT_EQ(auxiliary.SizeColumns(), 6);
  EXPECT_FLOAT_EQ(auxiliary[1][4], 4.0f);
  EXPECT_FLOAT_EQ(auxiliary[1][6], kMissing);

  ASSERT_EQ(listener.records.size(), 1u);
  EXPECT_FALSE(listener.records[0].variablesAdded);
  EXPECT_EQ(listener.records[0].sourceName, CString("Second"));
  EXPECT_EQ(listener.records[0].dataSetNumber, 2);
  EXPECT_EQ(f.project.calls.savedDataSets, (std::vector<const NCDataSet*>{dataSet.get()}));
  EXPECT_EQ(f.project.calls.deletePredictionSet, 0);
  // The added rows may bring other batches, so the batch list is marked stale and left for the
  // next read to rebuild.
  EXPECT_TRUE(dataSet->IsBatchInfoVecDirty());
}

TEST(DataSetMergeRowsTest, KeepingIDsReusesTheOtherRowsAndNamesUseTheWholeFirstCharacter) {
  Fixture f;
  const unsigned long p1 = AddObservation(f.project, "P1");
  {
    DataSetHolder dataSet(f.Make(2));
    DataSetHolder other(Other(f, "Second", {f.varIDs[2]}, {p1}));
    const unsigned long observationsBefore = f.project.observations.GetNumberOfVarObs();
    // With the last argument true the row keeps its ID and name. The observation is already in the
    // project's list, so nothing is added to it.
    dataSet->Merge(other.get(), true, true);
    EXPECT_EQ(dataSet->GetObsIDs()->operator[](5), p1);
    EXPECT_EQ(f.project.observations.GetNumberOfVarObs(), observationsBefore);
    EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{12.0f, 22.0f, 32.0f, 42.0f, 1001.0f}));
  }
  {
    // A name that starts with a character of two bytes keeps it whole.
    DataSetHolder dataSet(f.Make(2));
    // The first letter takes the two bytes C3 84 in UTF-8. A prefix of a single byte would leave
    // half a character in the name.
    DataSetHolder other(Other(f, "\xC3\x84pfel", {f.varIDs[2]}, {p1}));
    dataSet->Merge(other.get(), true, false);
    EXPECT_EQ(std::string(dataSet->GetObservationID(5, 1)), "\xC3\x84_P1");
  }
  {
    // Long names make long names, never a cut or overrun one.
    const std::string longName(300, 'L');
    const unsigned long longRow = AddObservation(f.project, longName.c_str());
    DataSetHolder dataSet(f.Make(2));
    // The merged name has 2 + 300 characters, so the code that builds it must not rely on a buffer
    // of fixed size.
    DataSetHolder other(Other(f, "Z", {f.varIDs[2]}, {longRow}));
    dataSet->Merge(other.get(), true, false);
    EXPECT_EQ(std::string(dataSet->GetObservationID(5, 1)), "Z_" + longName);
  }
}

TEST(DataSetMergeRowsTest, BatchesOfTheOtherListAreAppendedWithConditionsArrangedByName) {
  Fixture f;
  const unsigned long temp = AddVariable(f.project, "Temp");
  const unsigned long press = AddVariable(f.project, "Press");
  // This is a separate variable with its own ID, so the conditions can only be brought together by
  // name.
  const unsigned long otherPress = AddVariable(f.project, "PRESS");
  const unsigned long speed = AddVariable(f.project, "Speed");

  BatchInfoVector own;
  // The order here, Temp before Press, is the one that the values of appended batches must follow.
  own.SetBCVariableIDs(IdVector({temp, press}));
  BatchInfo* a = new BatchInfo("A");
  const NCDataVector<float> none(2);
  a->SetBatchConditionValues(&none);
  own.push_back(a);

  BatchInfoVector theirs;
  // The other list has Speed where this one has Temp. Copying by position would put the 5 for
  // Speed under Temp.
  theirs.SetBCVariableIDs(IdVector({speed, otherPress}));
  BatchInfo* b = new BatchInfo("B");
  NCDataVector<float> conditions(2);
  conditions(1, 5.0f);   // Speed: this list has no such condition
  conditions(2, 7.5f);   // PRESS: this list's Press, names compared ignoring case
  b->SetBatchConditionValues(&conditions);
  b->SetNumObs(1);
  theirs.push_back(b);

  NCDataMatrix<float> values(4, 3, 1.0f);
  DataSetHolder dataSet(
      new NCDataSet(&f.project, "Data", 2, &values, &f.obsIDs, &f.varIDs, "", &own, nullptr, false));
  NCIntegralVector<unsigned long, 0> otherVars(1, f.varIDs[1]);
  NCIntegralVector<unsigned long, 0> otherRows(1, AddObservation(f.project, "P1"));
  NCDataMatrix<float> otherValues(1, 1, 2.0f);
  DataSetHolder other(
      new NCDataSet(&f.project, "Second", 3, &otherValues, &otherRows, &otherVars, "", &theirs, nullptr, false));

  dataSet->Merge(other.get(), true, false);
  const BatchInfoVector* list = dataSet->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  // The batch of the other dataset goes behind the existing one; A keeps its place.
  ASSERT_EQ(list->size(), 2);
  EXPECT_EQ((*list)[0]->GetBatchName(), CString("A"));
  EXPECT_EQ((*list)[1]->GetBatchName(), CString("B"));
  const NCDataVector<float>& merged = *(*list)[1]->GetBatchConditionValues();
  ASSERT_EQ(merged.Size(), 2);
  // Temp has no counterpart in the other list and becomes missing. The value for Speed has no slot
  // here and is dropped, so the number of conditions stays at 2.
  EXPECT_FLOAT_EQ(merged[1], kMissing);
  EXPECT_FLOAT_EQ(merged[2], 7.5f);
  EXPECT_EQ(list->GetBCVariableIDs().Size(), 2);
  EXPECT_EQ(list->GetBCVariableIDs()[1], temp);
  // The other list is left as it was.
  const BatchInfoVector* source = other->GetBatchInfoVector();
  ASSERT_EQ(source->size(), 1);
  // The values are rearranged in a copy. Changing the batch itself would alter the other dataset,
  // whose list still has Speed in first place.
  EXPECT_FLOAT_EQ((*(*source)[0]->GetBatchConditionValues())[1], 5.0f);
}

TEST(DataSetMergeRowsTest, TheFirstDatasetStoresTheMergedBatchNamesInTheProjectSettings) {
  // The same merge runs for dataset 1 and dataset 2, and only the first may change the batch names
  // in the project's settings.
  for (const int number : {1, 2}) {
    SCOPED_TRACE(number);
    Fixture f;
    BatchImportSettings settings;
    settings.SetProjectType(BatchImportSettings::ProjectTypeBatch);
    f.project.SetBatchImportSettings(&settings);

    BatchInfoVector own, theirs;
    own.push_back(new BatchInfo("A"));
    theirs.push_back(new BatchInfo("B"));
    DataSetHolder dataSet(
        new NCDataSet(&f.project, "Data", number, &f.values, &f.obsIDs, &f.varIDs, "", &own, nullptr, false));
    NCIntegralVector<unsigned long, 0> otherVars(1, f.varIDs[1]);
    NCIntegralVector<unsigned long, 0> otherRows(1, AddObservation(f.project, "P1"));
    NCDataMatrix<float> otherValues(1, 1, 2.0f);
    DataSetHolder other(
        new NCDataSet(&f.project, "Second", 3, &otherValues, &otherRows, &otherVars, "", &theirs, nullptr, false));
    const BatchImportSettings* before = f.project.GetBatchImportSettings();
    // The count is kept as a number, because the merge may change the settings that the pointer
    // refers to.
    const int namesBefore = before->GetBatchNames()->Size();

    dataSet->Merge(other.get(), true, false);
    const NCStringVector* names = f.project.GetBatchImportSettings()->GetBatchNames();
    if (number == 1) {
      ASSERT_EQ(names->Size(), 2);
      EXPECT_EQ((*names)[1], CString("A"));
      EXPECT_EQ((*names)[2], CString("B"));
    } else {
      EXPECT_EQ(names->Size(), namesBefore);
    }
  }
}

// ------------------------------------------------------------------- columns

TEST(DataSetMergeColumnsTest, NewColumnsKeepTheirIDsOrAreRenamedCopiesWhenAlreadyColumns) {
  Fixture f;
  // Q has levels and a recipe, so the test can see whether a renamed copy keeps what belongs to a
  // qualitative variable.
  NCStringVector levels(std::vector<CString>{CString("low"), CString("high")});
  const unsigned long quality =
      f.project.variables.Add(new QualitativeVariableInfo(CString("Q"), &levels, CString("v1+1")), nullptr)
          ->GetUniqueID();
  const unsigned long extra = AddVariable(f.project, "E");
  AddVariable(f.project, "S_X3");  // in use: the copy of X3 becomes S_X3_1
  // This dataset holds X1, X2, X3 and Q.
  f.varIDs.push_back(quality);
  // The fixture's own matrix has 3 columns and no longer fits, now that Q has been added to its
  // variable IDs.
  NCDataMatrix<float> values(4, 4, 1.0f);
  DataSetHolder dataSet(
      new NCDataSet(&f.project, "Data", 1, &values, &f.obsIDs, &f.varIDs, "", nullptr, nullptr, false));
  f.project.calls = MemoryProject::Calls();
  MergeListener listener;

  // The observations are listed in reverse, so that matching by observation would give a different
  // result from matching by position.
  DataSetHolder other(Other(f, "Second", {f.varIDs[3], quality, extra}, {f.obsIDs[4], f.obsIDs[3], f.obsIDs[2], f.obsIDs[1]}));
  dataSet->Merge(other.get(), false, false);

  // X3 and Q are columns already and come in as copies, the first with a suffix because S_X3 is
  // taken. E is no column yet, so it keeps both its name and its ID, although the last argument of
  // Merge is false.
  EXPECT_EQ(VariableNames(*dataSet), (std::vector<std::string>{"X1", "X2", "X3", "Q", "S_X3_1", "S_Q", "E"}));
  EXPECT_EQ(dataSet->GetVarIDs()->operator[](7), extra);
  const VariableInfo* copyOfQ = dataSet->GetVariableInfo(6, -1);
  ASSERT_NE(copyOfQ, nullptr);
  // The type is checked first, since the cast below is valid only for a qualitative variable.
  ASSERT_TRUE(copyOfQ->IsQualitative());
  EXPECT_EQ(copyOfQ->GetRecipe(), CString("v1+1"));
  // Level names are counted from 1, so the second one is "high".
  EXPECT_EQ(std::string(static_cast<const QualitativeVariableInfo*>(copyOfQ)->GetSettingName(2)), "high");
  const VariableInfo* copyOfX3 = dataSet->GetVariableInfo(5, -1);
  ASSERT_NE(copyOfX3, nullptr);
  EXPECT_FALSE(copyOfX3->IsQualitative());
  EXPECT_EQ(copyOfX3->GetSourceModel(), -1);
  // Rows are matched by position, not by observation.
  EXPECT_EQ(Column(*dataSet, 5), (std::vector<float>{1001.0f, 2001.0f, 3001.0f, 4001.0f}));
  // E is the third column of the other dataset, and its values stand in the order 1003 to 4003 in
  // spite of the reversed observations.
  EXPECT_EQ(Column(*dataSet, 7), (std::vector<float>{1003.0f, 2003.0f, 3003.0f, 4003.0f}));
  EXPECT_EQ(dataSet->SizeObservations(), 4);

  ASSERT_EQ(listener.records.size(), 1u);
  EXPECT_TRUE(listener.records[0].variablesAdded);
  EXPECT_EQ(f.project.calls.deletePredictionSet, 1);
  EXPECT_EQ(f.project.calls.savedDataSets, (std::vector<const NCDataSet*>{dataSet.get()}));
}

TEST(DataSetMergeColumnsTest, ADatasetMergedWithItselfGetsRenamedCopies) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  // Source and target are the same object here. The merge must read the columns as they were at
  // the start, or it would also copy those it has just added.
  dataSet->Merge(dataSet.get(), false, false);
  // The prefix comes from the dataset's own name, "Data". Each column exists already, so each one
  // is copied under a new name.
  EXPECT_EQ(VariableNames(*dataSet), (std::vector<std::string>{"X1", "X2", "X3", "D_X1", "D_X2", "D_X3"}));
  EXPECT_EQ(Column(*dataSet, 6), Column(*dataSet, 3));
  // The dataset has number 2; the same kind of merge into dataset 1 deletes the prediction set
  // once.
  EXPECT_EQ(f.project.calls.deletePredictionSet, 0);
}

TEST(DataSetMergeTest, RowsAndColumnsOfAnotherProjectBringTheirDescriptors) {
  Fixture f;
  Fixture g;  // another project with its own X1..X3 and O1..O4
  const unsigned long p1 = AddObservation(g.project, "P1");
  const unsigned long w = AddVariable(g.project, "W");
  {
    // Rows kept with their IDs: the observation joins this project's list.
    DataSetHolder dataSet(f.Make(2));
    // The dataset of the second project uses a variable ID of the first. This gives the two a
    // common variable, without which rows cannot be merged.
    NCIntegralVector<unsigned long, 0> vars(1, f.varIDs[1]), rows(1, p1);
    NCDataMatrix<float> values(1, 1, 5.0f);
    DataSetHolder other(new NCDataSet(&g.project, "Other", 1, &values, &rows, &vars, "", nullptr, nullptr, false));
    dataSet->Merge(other.get(), true, true);
    EXPECT_EQ(dataSet->GetObsIDs()->operator[](5), p1);
    // The name is looked up through this project, so it can be found only if the descriptor was
    // brought along with the ID.
    EXPECT_EQ(std::string(dataSet->GetObservationID(5, 1)), "P1");
  }
  {
    // A column that is new to this project joins its variable list.
    DataSetHolder dataSet(f.Make(2));
    NCIntegralVector<unsigned long, 0> vars(1, w);
    NCDataMatrix<float> values(4, 1, 6.0f);
    // The observation IDs are those of the other project. They need not match, because 4 rows
    // against 4 are enough for merging columns.
    DataSetHolder other(new NCDataSet(&g.project, "Other", 1, &values, &g.obsIDs, &vars, "", nullptr, nullptr, false));
    dataSet->Merge(other.get(), false, true);
    // W was no column of this dataset, so it keeps its name without a prefix.
    EXPECT_EQ(VariableNames(*dataSet), (std::vector<std::string>{"X1", "X2", "X3", "W"}));
    EXPECT_EQ(Column(*dataSet, 4), (std::vector<float>{6.0f, 6.0f, 6.0f, 6.0f}));
  }
}

TEST(DataSetMergeTest, ATemporaryDatasetIsNotSavedByAMerge) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2, true));
  // The counters are reset after construction, so the empty list of saves below speaks for the
  // merge alone.
  f.project.calls = MemoryProject::Calls();
  dataSet->Merge(dataSet.get(), false, false);
  // The merge itself is carried out in full, with 3 + 3 columns; being temporary only keeps the
  // dataset from being saved.
  EXPECT_EQ(dataSet->SizeVariables(), 6);
  EXPECT_TRUE(f.project.calls.savedDataSets.empty());
}
