/*
 * Divides a model's observations into cross-validation groups numbered from 0 and stores the
 * settings for doing so. One setting tells where the sorting values come from, the other how near
 * or equal values are spread over the groups. GetCVGroupVector limits the number of groups to what
 * the model allows, fetches one value per observation in the caller's order and groups them;
 * SetCVGroupsToModel does this for an unfitted model and hands it the result. The number of groups
 * really used is kept in m_numGroupsUsed, which const calls update too and which the description
 * reports.
 */
#include "project/cvgroups/CVGroups.h"

#include <algorithm>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/pca/NCPCModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/spec/WorksetStreamSupport.h"

namespace {

// Marks an observation without a value. It is compared by exact equality, so a source value of
// exactly -99 counts as missing as well.
constexpr float kCVMissing = -99.0f;

bool IsCVMissing(float value) { return value == kCVMissing; }

// Releases what the project handed out with one use.
template <class T>
struct CVGroupsUse {
  const T* object;
  // Takes over the use the project has already counted and adds none. Null is accepted and
  // releases nothing.
  explicit CVGroupsUse(const T* held) : object(held) {}
  // Runs on every way out of the scope, so a use is also given back when a later step throws.
  ~CVGroupsUse() {
    if (object != nullptr) object->DecrementUseCount();
  }
  // A copy would give the same single use back twice.
  CVGroupsUse(const CVGroupsUse&) = delete;
  CVGroupsUse& operator=(const CVGroupsUse&) = delete;
};

// One value per requested observation ID: the source's value of that ID,
// missing where the source does not hold it.
NCDataVector<float> MatchToObservations(const NCIntegralVector<unsigned long, 0>& wanted,
                                        const NCIntegralVector<unsigned long, 0>& sourceIDs,
                                        const NCDataVector<float>& sourceValues) {
  // Wanted IDs 7, 3, 9 against source IDs 3, 7 with values 0.5, 1.5 give 1.5, 0.5, -99. The result
  // follows the order of the wanted IDs, whatever the order of the source.
  std::map<unsigned long, float> byID;
  // The shorter length rules, so an ID without a value is treated as not held.
  const int n = std::min(sourceIDs.Size(), sourceValues.Size());
  // emplace does not overwrite, so the first value wins when an ID occurs twice.
  for (int i = 1; i <= n; ++i) byID.emplace(sourceIDs[i], sourceValues[i]);
  NCDataVector<float> result(wanted.Size(), kCVMissing);
  for (int i = 1; i <= wanted.Size(); ++i) {
    auto found = byID.find(wanted[i]);
    if (found != byID.end()) result(i, found->second);
  }
  return result;
}

// A format with a single %i uses only the first number; callers then pass 0 as the second.
CString FormatCVText(const char* format, int a, int b) {
  CString text;
  text.Format(format, a, b);
  return text;
}

// The model types whose cross-validation bound is the limit itself.
bool IsRegressionModelForCVGroups(int type) {
  switch (type) {
    case ModelTypeE::PLSModel:
    case ModelTypeE::OPLSModel:
    case ModelTypeE::O2PLSModel:
    case ModelTypeE::PLS_Class:
    case ModelTypeE::OPLS_Class:
    case ModelTypeE::O2PLS_Class:
    case ModelTypeE::PLS_DA:
    case ModelTypeE::O2PLS_DA:
      return true;
    default:
      return false;
  }
}

// Whether the streams a model's workset is read from are there: the workset
// itself and the dataset it was made from. A regression model's bound needs
// nothing else from the workset, and reading the workset reads the whole
// dataset, tens of milliseconds on every load of a large unfitted model.
bool CVGroupsWorksetIsStored(const NCProject& project, int model, const ModelInfo& info) {
  // Asks only whether the streams exist and loads nothing. A project without a data source counts
  // as not stored, which sends the caller on to the workset itself.
  const OvStreamSource* source = project.GetDataSource();
  return source != nullptr &&
         source->StreamExists(project.GetStreamName(NCProjectBase::WorksetSpecStream, model).GetString()) &&
         source->StreamExists(project.GetStreamName(NCProjectBase::DataSetStream, info.dataSetNumber).GetString());
}

}  // namespace

// Until a group vector has been made, the number used equals the number asked for, so the
// description is meaningful from the start.
CVGroups::CVGroups(int numberOfGroups, CVGroupType type, GroupBy groupBy, int number)
    : m_groupType(type), m_groupBy(groupBy), m_number(number), m_numGroups(numberOfGroups),
      m_numGroupsUsed(numberOfGroups) {}

// ------------------------------------------------------------ description

CString CVGroups::GetPlainTextDescription() const {
  // The text reports the groups really used, which can differ from the number asked for once
  // GetCVGroupVector has run.
  const int g = m_numGroupsUsed;
  CString text;
  switch (m_groupType) {
    // This type goes by position alone, so it returns here and says nothing of the grouping
    // setting.
    case EveryNth:
      if (g <= 1) return CString("No cross validation.");
      if (g == 2) return CString("Group every other observation in one group.");
      if (g == 3) return CString("Group every third observation in one group.");
      text = "Group every ";
      text += OvString::FormatIndex(static_cast<unsigned long>(g));
      text += " observation in one group";
      return text;
    case ByScores:
      text = FormatCVText("Divide the observations into %i groups using the scores from model %i.", g, m_number);
      break;
    case ByVariable:
      text = FormatCVText("Divide the observations into %i groups using variable %i.", g, m_number);
      break;
    case ByObservationID:
      text = FormatCVText("Divide the observations into %i groups using observation ID %i.", g, m_number);
      break;
    default:
      return CString("Unknown cross validation strategy.");
  }
  switch (m_groupBy) {
    case Similar:
      text += "\nSimilar observations are grouped together.";
      break;
    case Dissimilar:
      text += "\nDissimilar observations are grouped together.";
      break;
    case Identical:
      text += "\nObservations with the exact same values are grouped together.";
      break;
    // An unknown grouping drops the sentence built so far rather than returning half a
    // description.
    default:
      return CString("Unknown cross validation strategy.");
  }
  return text;
}

// ------------------------------------------------------------ the rules

NCIntegralVector<int, -99> CVGroups::GetEveryNth(int observations, int n) {
  // A negative number of observations gives an empty vector.
  NCIntegralVector<int, -99> groups(std::max(observations, 0), 0);
  // With n = 3, observations 1 to 7 get groups 1, 2, 0, 1, 2, 0, 1. With n of 1 or less they all
  // stay in group 0, which also avoids a remainder by zero.
  if (n > 1)
    for (int i = 1; i <= observations; ++i) groups(i) = i % n;
  return groups;
}

// Returns positions counted from 1, not values: 5, -99, 2 gives 3, 1, 2. The grouping rules walk
// this order and write each group back at the original position.
std::vector<int> CVGroups::MakeSortedVector(const NCDataVector<float>& values) {
  std::vector<int> positions(static_cast<std::size_t>(values.Size()));
  for (int i = 1; i <= values.Size(); ++i) positions[static_cast<std::size_t>(i - 1)] = i;
  // A missing value sorts after every value; the stable sort keeps ties in
  // position order.
  std::stable_sort(positions.begin(), positions.end(), [&values](int a, int b) {
    const float x = values[a], y = values[b];
    // This test must come before the one on y. Two missing values would otherwise each sort before
    // the other, which breaks the strict ordering std::stable_sort requires.
    if (IsCVMissing(x)) return false;
    return IsCVMissing(y) || x < y;
  });
  return positions;
}

NCIntegralVector<int, -99> CVGroups::GroupSimilar(const NCDataVector<float>& values, bool informUser, int n) {
  NCIntegralVector<int, -99> groups(values.Size(), 0);
  // Zero groups would divide by zero below; everything stays in group 0 instead.
  if (n < 1) return groups;
  const std::vector<int> sorted = MakeSortedVector(values);
  // Missing values are sorted last, so the first c sorted positions are exactly those with a
  // value.
  int c = 0;
  for (int position : sorted)
    if (!IsCVMissing(values[position])) ++c;
  // Seven values in three groups give q = 2 and r = 1, so the blocks hold 3, 2 and 2 values.
  const int q = c / n, r = c % n;
  // The first r blocks hold q + 1 values, the others q.
  for (int s = 0; s < c; ++s) {
    // In that example sorted indexes 0 to 2 fall in block 0, 3 and 4 in block 1, 5 and 6 in block
    // 2. With fewer values than groups q is 0, but then r equals c and the first branch takes
    // every index, so the division by q is not reached.
    const int block = s < r * (q + 1) ? s / (q + 1) : r + (s - r * (q + 1)) / q;
    groups(sorted[static_cast<std::size_t>(s)]) = block;
  }
  if (c < static_cast<int>(sorted.size())) {
    if (informUser) InformUserAboutMissingValues();
    // Missing values are dealt from the last group downwards, because the smaller blocks lie at
    // the end. Two missing values added to blocks of 3, 2 and 2 go to groups 2 and 1 and make all
    // three equal. After group 0 the dealing starts again at the last group.
    int group = n - 1;
    for (std::size_t s = static_cast<std::size_t>(c); s < sorted.size(); ++s) {
      groups(sorted[s]) = group;
      group = group == 0 ? n - 1 : group - 1;
    }
  }
  return groups;
}

NCIntegralVector<int, -99> CVGroups::GroupDissimilar(const NCDataVector<float>& values, bool informUser, int n) {
  NCIntegralVector<int, -99> groups(values.Size(), 0);
  if (n < 1) return groups;
  const std::vector<int> sorted = MakeSortedVector(values);
  // The values are searched for missing ones only when the user is to be told.
  if (informUser && std::any_of(sorted.begin(), sorted.end(), [&values](int p) { return IsCVMissing(values[p]); }))
    InformUserAboutMissingValues();
  // Deals the sorted observations out in turn, so neighbours in value land in different groups:
  // seven values in three groups get 0, 1, 2, 0, 1, 2, 0 in sorted order. Missing values come last
  // and simply continue the round.
  int group = 0;
  for (int position : sorted) {
    groups(position) = group;
    group = (group + 1) % n;
  }
  return groups;
}

// Here n is only an output: the number of distinct values, whatever number was asked for. A group
// number is the rank of the value, so 2.5, 1, 2.5, -99 gives 2, 1, 2, 0 and n = 3. Missing values
// thus share a group of their own, and the user is not told.
NCIntegralVector<int, -99> CVGroups::MakeGroupNumVector(const NCDataVector<float>& values, int& n) {
  std::vector<float> distinct;
  for (int i = 1; i <= values.Size(); ++i) distinct.push_back(values[i]);
  std::sort(distinct.begin(), distinct.end());
  // std::unique removes only neighbouring duplicates, so the sort must come first; the lower_bound
  // search below needs the sorted order too.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  NCIntegralVector<int, -99> groups(values.Size(), 0);
  for (int i = 1; i <= values.Size(); ++i)
    groups(i) = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
  n = static_cast<int>(distinct.size());
  return groups;
}

// The same ranking for texts: "b", "a", "b" gives 1, 0, 1 and n = 2. Texts are compared exactly,
// so a difference in case or spacing makes another group, and empty texts form one together.
NCIntegralVector<int, -99> CVGroups::MakeGroupNumVector(const std::vector<CString>& texts, int& n) {
  std::set<std::string> distinctSet;
  for (const CString& text : texts) distinctSet.insert(std::string(static_cast<const char*>(text)));
  // The set iterates in sorted order, which the binary search below depends on.
  const std::vector<std::string> distinct(distinctSet.begin(), distinctSet.end());
  NCIntegralVector<int, -99> groups(static_cast<int>(texts.size()), 0);
  for (std::size_t i = 0; i < texts.size(); ++i)
    groups(static_cast<int>(i) + 1) = static_cast<int>(
        std::lower_bound(distinct.begin(), distinct.end(), std::string(static_cast<const char*>(texts[i]))) -
        distinct.begin());
  n = static_cast<int>(distinct.size());
  return groups;
}

void CVGroups::InformUserAboutMissingValues() {
  // Without a UserComm the message is skipped and the grouping goes on as usual.
  if (UserComm* comm = UserComm::GetUserComm())
    comm->InformUser(
        "The data used for dividing observations in cross validation groups has missing values for some "
        "observations. These observations will be arbitrarily assigned to a cross validation group.",
        "Assigning cross validation groups.", 98542);
}

// ------------------------------------------------------------ values to sort on

NCDataVector<float> CVGroups::GetScoresVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                              const NCProject& project) const {
  // Here m_number is the number of the model that supplies the scores, not of the model being
  // divided.
  const ProjectionModel* model = project.GetModel(m_number);
  if (model == nullptr) throw NCError(FormatCVText("Model number %i could not be loaded.", m_number, 0));
  CVGroupsUse<ProjectionModel> use(model);
  const NCDataMatrix<float> t = model->GetT();
  const NCIntegralVector<unsigned long, 0>* ids = model->GetObsIDs();
  // A model without score rows or observation IDs leaves every observation missing instead of
  // failing.
  if (t.SizeRows() < 1 || ids == nullptr) return NCDataVector<float>(observationIDs.Size(), kCVMissing);
  // Only the first row of the scores is used. Observations that the scoring model does not contain
  // come out as missing.
  return MatchToObservations(observationIDs, *ids, t[1]);
}

NCDataVector<float> CVGroups::GetVariableVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                const NCProject& project) const {
  // The values are taken from dataset 1, whichever dataset the model's workset was made from.
  // m_number is a column position counted from 1, not a variable ID.
  const NCDataSet* primary = project.GetDataSet(1);
  if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  CVGroupsUse<NCDataSet> use(primary);
  const NCDataMatrix<float>* data = primary->GetData();
  const NCIntegralVector<unsigned long, 0>* ids = primary->GetObservationIDs();
  // A column outside the dataset leaves every observation without a value.
  if (data == nullptr || ids == nullptr || m_number < 1 || m_number > data->SizeColumns())
    return NCDataVector<float>(observationIDs.Size(), kCVMissing);
  return MatchToObservations(observationIDs, *ids, data->GetColumn(m_number));
}

NCDataVector<float> CVGroups::GetSecondaryIDVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                   const NCProject& project) const {
  const NCDataSet* primary = project.GetDataSet(1);
  if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  CVGroupsUse<NCDataSet> use(primary);
  const NCIntegralVector<unsigned long, 0>* ids = primary->GetObservationIDs();
  const NCObservations* observations = project.GetObservations();
  if (ids == nullptr || observations == nullptr) return NCDataVector<float>(observationIDs.Size(), kCVMissing);
  // One value is collected for each observation of the primary dataset, in its own order, and only
  // then matched to the requested IDs.
  NCDataVector<float> values(ids->Size(), kCVMissing);
  for (int i = 1; i <= ids->Size(); ++i) values(i, (*observations)[(*ids)[i]]->GetUserFloatID(m_number));
  return MatchToObservations(observationIDs, *ids, values);
}

NCIntegralVector<int, -99> CVGroups::MakeGroupdIDVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                        const NCProject& project, int& n) const {
  const NCDataSet* primary = project.GetDataSet(1);
  if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  CVGroupsUse<NCDataSet> use(primary);
  const NCObservations* observations = project.GetObservations();
  // The identifiers are compared as text, so ones that are not numbers can be grouped too. Without
  // an observation list every text is empty, and all observations fall into group 0 with n = 1.
  std::vector<CString> texts;
  for (unsigned long id : observationIDs)
    texts.push_back(CString(observations != nullptr ? (*observations)[id]->GetUserID(m_number) : ""));
  return MakeGroupNumVector(texts, n);
}

// ------------------------------------------------------------ group vector

NCIntegralVector<int, -99> CVGroups::PrivateGetCVGroupVector(
    const NCIntegralVector<unsigned long, 0>& observationIDs, const NCProject& project, int& n,
    bool informUser) const {
  // n comes in as the number of groups wanted. Position, similar and dissimilar grouping leave it
  // as it is; identical grouping replaces it with the number of distinct values, so the caller has
  // to check it afterwards.
  if (m_groupType == EveryNth) return GetEveryNth(observationIDs.Size(), n);
  // Must be settled before the switch, which would fetch the identifiers as floats instead of
  // texts.
  if (m_groupType == ByObservationID && m_groupBy == Identical) return MakeGroupdIDVector(observationIDs, project, n);
  NCDataVector<float> values;
  switch (m_groupType) {
    case ByScores:
      values = GetScoresVector(observationIDs, project);
      break;
    case ByVariable:
      values = GetVariableVector(observationIDs, project);
      break;
    case ByObservationID:
      values = GetSecondaryIDVector(observationIDs, project);
      break;
    // ReLoad casts the stored number to the type without a range check, so an unknown type is
    // turned away here; the grouping is handled the same way below.
    default:
      throw NCError(CString("Internal error.\nUnknown CV group type in CVGroups::GetCVGroupVector."));
  }
  switch (m_groupBy) {
    case Similar:
      return GroupSimilar(values, informUser, n);
    case Dissimilar:
      return GroupDissimilar(values, informUser, n);
    case Identical:
      return MakeGroupNumVector(values, n);
    default:
      throw NCError(CString("Internal error.\nIllegal grouping type in CVGroups::GetCVGroupVector."));
  }
}

// The limit is the number of observations to divide. A result of 0 means that no bound could be
// found: the model information or workset is not available, or the type is not handled.
int CVGroups::PrivateGetMaxCVGroups(const NCProject& project, int model, int limit) {
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  if (!info) return 0;
  // A regression model's bound does not depend on its workset; unless the
  // workset's streams are missing, it is not read (that reads the dataset).
  if (IsRegressionModelForCVGroups(info->modelType) && CVGroupsWorksetIsStored(project, model, *info)) return limit;
  const WorksetSpec* spec = project.GetWSSpec(model);
  if (spec == nullptr) return 0;
  CVGroupsUse<WorksetSpec> use(spec);
  const int x = spec->SizeModelTerms(BlockE::XBlock, info->classOrPhase);
  const int y = spec->SizeModelTerms(BlockE::YBlock, info->classOrPhase);
  // A regression model gets this far only when its streams were not found but the project could
  // still supply the workset.
  if (IsRegressionModelForCVGroups(info->modelType)) return limit;
  switch (info->modelType) {
    case ModelTypeE::PCA_X:
    case ModelTypeE::PCA_Class:
      // A PCA model's variables are divided into groups as well, so it cannot have more groups
      // than variables: 5 X terms and 40 observations give at most 5.
      return std::min(x, limit);
    case ModelTypeE::PCA_Y:
      return std::min(y, limit);
    case ModelTypeE::PCA_XY:
      return std::min(x + y, limit);
    default:
      return 0;
  }
}

// Unlike the private version, this one takes the number of observations from the workset and
// therefore reads it for every model type.
int CVGroups::GetMaxCVGroups(const NCProject& project, int model) {
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  if (!info) return 0;
  const WorksetSpec* spec = project.GetWSSpec(model);
  if (spec == nullptr) return 0;
  CVGroupsUse<WorksetSpec> use(spec);
  // 80 to 95 is 0x50 to 0x5F: all the types that share one value in the bits above the lowest
  // four.
  const bool da = info->modelType >= 80 && info->modelType <= 95;
  const int observations = spec->GetObsToUse(info->classOrPhase, da).Size();
  // The lowest four bits tell the method apart from the variant held in the higher bits, so one
  // case covers all variants of a method.
  switch (info->modelType & 0x0F) {
    case ModelTypeE::PCA:
      // PCA is bounded by its X terms as well as its observations; 6 terms and 30 observations
      // give 6.
      return std::min(spec->SizeModelTerms(BlockE::XBlock, info->classOrPhase), observations);
    case ModelTypeE::PLS:
    case ModelTypeE::OPLS:
    case ModelTypeE::O2PLS:
      return observations;
    default:
      return 0;
  }
}

NCIntegralVector<int, -99> CVGroups::GetCVGroupVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                      const NCProject& project, int model, int& groups,
                                                      bool informUser) const {
  const int max = PrivateGetMaxCVGroups(project, model, observationIDs.Size());
  // Asking for 7 groups on a PCA model with 5 variables gives 5 without an error.
  int n = std::min(max, m_numGroups);
  NCIntegralVector<int, -99> vector = PrivateGetCVGroupVector(observationIDs, project, n, informUser);
  // Only identical grouping can raise n above the bound: 9 distinct values against a bound of 5
  // end here. The groups cannot simply be cut down, since equal values have to stay together.
  if (n > max)
    throw NCError(FormatCVText(
        "The settings for assigning cross validation groups calls for %i groups\nbut the maximum number can "
        "only be %i.\nThis is because PCA models can not have more groups than the number of variables.",
        n, max));
  // Set after the check, so a refused division leaves the previous number in place.
  m_numGroupsUsed = n;
  groups = n;
  return vector;
}

// ------------------------------------------------------------ to a model

void CVGroups::SetCVGroupsToModel(ProjectionModel& model, const NCProject& project, bool allowOneGroup) const {
  // A model that already has components, a request for at most one group, or options without
  // cross-validation leave the model untouched.
  if (model.GetComponents() >= 1 || m_numGroups <= 1 || !model.GetModelOptions()->IsCVWhenFitting()) return;
  // Null for models other than PCA; the steps on variable groups below are then skipped.
  auto* pca = dynamic_cast<NCPCModel*>(&model);
  int vg = m_numGroups;
  NCIntegralVector<int, -99> variableGroups;
  if (pca != nullptr) {
    // vg goes in as the number asked for and may come back changed, so the observations are
    // divided by the number the variables allow.
    pca->GetDefaultVarCVGroups(variableGroups, vg);
    static_cast<CVGroups_NCPCModelAccess&>(*pca).SetVariableCVVector(variableGroups, vg);
  }
  // The number asked for stands in for vg while the vector is built.
  CVGroups bounded(*this);
  // The limit is put on a copy, so the number the user asked for stays in this object.
  bounded.m_numGroups = vg;
  int n = 0;
  const NCIntegralVector<unsigned long, 0>* ids = model.GetObsIDs();
  // A model without observation IDs is treated as having no observations.
  const NCIntegralVector<unsigned long, 0> none;
  const NCIntegralVector<int, -99> vector =
      bounded.GetCVGroupVector(ids != nullptr ? *ids : none, project, model.GetModelNumber(), n, false);
  // GetCVGroupVector recorded the number on the copy, so it is carried back here for the
  // description.
  m_numGroupsUsed = bounded.m_numGroupsUsed;
  if (n < 2 && !allowOneGroup)
    throw NCError(FormatCVText("Can not set the cross validation groups for model %i because\nthere is only one "
                               "group and there has to be at least two.",
                               model.GetModelNumber(), 0));
  static_cast<CVGroups_ProjectionModelAccess&>(model).SetObservationCVGroups(&vector, n);
  // The observations ended up in another number of groups than the variables, for example 4
  // distinct values where vg was 7. The variables are then divided again, into 4, because both
  // sides must have the same number of groups.
  if (pca != nullptr && n != vg) {
    int count = n;
    pca->GetDefaultVarCVGroups(variableGroups, count);
    // A changed count means the variables cannot be divided into n groups, so the two divisions
    // cannot be made to agree.
    if (count != n) {
      if (m_groupBy == Identical)
        throw NCError(FormatCVText("Observations with the same values can not be grouped into the same cross "
                                   "validation group\nbecause model %i is a PCA model and the number of different "
                                   "values are larger than the number of variables.",
                                   model.GetModelNumber(), 0));
      throw NCError(FormatCVText("The current settings for dividing observations into\ncross validation groups can "
                                 "not be used for model %i.",
                                 model.GetModelNumber(), 0));
    }
    static_cast<CVGroups_NCPCModelAccess&>(*pca).SetVariableCVVector(variableGroups, n);
  }
}

// ------------------------------------------------------------ stream

bool CVGroups::WriteObject(std::ostream& os) const {
  // The settings are written only if the magic string and version went out.
  return UStreamLight::WriteMagicStringAndVersionNumber(os, m_version, m_magic) && UnLoad(os);
}

bool CVGroups::ReadObject(std::istream& is) {
  // A wrong magic string or version stops the reading before any of the settings is changed.
  if (!UStreamLight::CheckMagicStringAndVersionNumber(is, m_versionRead, m_magic)) return false;
  return ReLoad(is);
}

bool CVGroups::UnLoad(std::ostream& os) const {
  // The five entries are found by index, and ReLoad reads them with the same indexes and widths:
  // the two enumerations as shorts, the numbers as ints. Changing either side alone makes stored
  // settings unreadable.
  OutputStreamDirectory dir(os, 5);
  WorksetStream::WriteShort(m_groupType, dir.GetOutput(0));
  WorksetStream::WriteShort(m_groupBy, dir.GetOutput(1));
  WorksetStream::WriteInt(m_number, dir.GetOutput(2));
  WorksetStream::WriteInt(m_numGroups, dir.GetOutput(3));
  WorksetStream::WriteInt(m_numGroupsUsed, dir.GetOutput(4));
  // The directory is closed before the stream state is tested, so a failure while closing is part
  // of the result.
  dir.Close();
  return os.good();
}

bool CVGroups::ReLoad(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    int value = 0;
    WorksetStream::ReadShortEntry(value, dir, 0, true);
    m_groupType = static_cast<CVGroupType>(value);
    WorksetStream::ReadShortEntry(value, dir, 1, true);
    m_groupBy = static_cast<GroupBy>(value);
    ReadFromStreamDir(m_number, dir, 2, true);
    ReadFromStreamDir(m_numGroups, dir, 3, true);
    // The last entry may be absent; the number asked for then stands in, as in a newly constructed
    // object.
    if (!ReadFromStreamDir(m_numGroupsUsed, dir, 4, false)) m_numGroupsUsed = m_numGroups;
    dir.Close();
  } catch (const OvStreamError&) {
    // A stream error becomes a false result instead of reaching the caller. Fields read before the
    // error keep their new values.
    return false;
  }
  return is.good();
}
