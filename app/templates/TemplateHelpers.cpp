#include "app/templates/TemplateHelpers.h"

#include <algorithm>
#include <cmath>
#include <istream>

#include "app/project/ObservationGroups.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ModelSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/StreamDirectory.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

namespace {

const char kTemplatePhraseMessage[] =
    "The template title can not contain any of the following phrases:\n_pca, _pls, _plsda, _opls, _oplsda";

}  // namespace

TemplateNameValidator::TemplateNameValidator() : NordveFilterValidator("Invalid Template Title") {
  subject = "A template name";
  SetIllegalChars("~*?\\=[]$");
}

bool TemplateNameValidator::IsValid(const char* name) {
  phraseFailed = false;
  if (!NordveFilterValidator::IsValid(name)) return false;
  CString lower(name);
  lower.MakeLower();
  if (lower.Find("_pca") >= 0 || lower.Find("_pls") >= 0 || lower.Find("_opls") >= 0) {
    phraseFailed = true;
    return false;
  }
  return true;
}

const char* TemplateNameValidator::GetErrorMessage() const {
  return phraseFailed ? kTemplatePhraseMessage : NordveFilterValidator::GetErrorMessage();
}

int CompareWithTolerance(double a, double b, double epsilon) {
  int exponent = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &exponent);
  const double delta = std::ldexp(epsilon, exponent);
  const double difference = a - b;
  if (difference > delta) return 1;
  if (difference < -delta) return -1;
  return 0;
}

bool ReadStringFromStreamDirectory(InputStreamDirectory& directory, CString& text) {
  std::istream* input = directory.GetInput(1);
  if (!input) throw OvStreamError("ReadFromStreamDir failed");
  return ReadStringFromStream(*input, text);
}

bool ReadStringFromStream(std::istream& stream, CString& text) {
  if (!ReadBinaryString(text, stream)) throw OvStreamError("Error when reading from stream");
  return true;
}

bool GetColumnCategories(std::vector<int>& numbers, const NCDataSet& dataSet, const char* column,
                         std::vector<CString>& names) {
  numbers.clear();
  names.clear();
  const NCProjectBase* project = dataSet.GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const NCIntegralVector<unsigned long, 0>* ids = dataSet.GetVarIDs();
  const NCDataMatrix<float>* values = dataSet.GetData();
  if (variables == nullptr || ids == nullptr || values == nullptr) return false;
  int found = 0;
  for (int j = 1; j <= ids->Size() && found == 0; ++j) {
    const char* name = variables->GetUserID((*ids)[j], 1);
    if (name != nullptr && CString(name).CompareNoCase(column ? column : "") == 0) found = j;
  }
  if (found == 0 || found > values->SizeColumns()) return false;
  std::vector<CString> texts;
  for (int r = 1; r <= values->SizeRows(); ++r) {
    const float value = (*values)[r][found];
    CString text;
    if (value != -99.0f) text.Format("%g", static_cast<double>(value));
    texts.push_back(text);
  }
  NumberObservationGroups(texts, names, numbers);
  return true;
}

bool ResolveGroupsFromColumn(OzmiraProject& project, const char* column, std::vector<CString>& names,
                             std::vector<int>& numbers) {
  names.clear();
  numbers.clear();
  std::vector<CString> groups;
  std::vector<int> members;
  if (project.FindObservationIDLabel(column) > 0) {
    // The observations of the data the active model is fitted on.
    GroupBySettings plain;
    plain.column = column;
    const std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    const OzmiraModel::WorksetPtr workset = model ? model->GetWorksetSpec() : OzmiraModel::WorksetPtr();
    const NCDataSet* modelData = workset.Get() != nullptr ? workset->GetDataSet() : nullptr;
    if (modelData == nullptr) modelData = project.GetPrimaryDataSet();
    if (modelData != nullptr) GroupsFromObservationIDColumn(project, *modelData, plain, groups, members);
  } else if (const int variable = project.FindVariable(column); variable > 0) {
    const std::vector<CString> cells = project.GetQualitativeValues(variable);
    const bool qualitative = std::any_of(cells.begin(), cells.end(), [](const CString& c) { return !c.IsEmpty(); });
    if (qualitative)
      NumberObservationGroups(cells, groups, members);
    else if (const NCDataSet* primary = project.GetPrimaryDataSet())
      GetColumnCategories(members, *primary, column, groups);
  }
  if (groups.size() < 3) {
    names = groups;
    numbers = members;
    return true;
  }
  // Groups without a name are no groups: their members get 0 and the named
  // ones close up.
  std::vector<int> renumbered(groups.size() + 1, 0);
  for (size_t k = 0; k < groups.size(); ++k) {
    if (groups[k].IsEmpty()) continue;
    names.push_back(groups[k]);
    renumbered[k + 1] = static_cast<int>(names.size());
  }
  for (int m : members) numbers.push_back(m >= 1 && m < static_cast<int>(renumbered.size()) ? renumbered[m] : 0);
  return true;
}
