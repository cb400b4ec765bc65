// The named placeholders of report templates: the facts of the analysis
// that the report helper computes from the open project, its active model
// and the document's template configuration.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/BatchSummaryTables.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/NCDataMatrix.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "app/report/ReportVectors.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/OvString.h"

namespace {

using ozreport::kMissing;
using ozreport::VectorElement;
using ozreport::VectorLength;

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// The items joined by separator, the last two by last; with a limit below
// the count only that many, followed by separator and "...".
CString JoinNames(const std::vector<CString>& names, const char* separator, const char* last, int limit) {
  std::string out;
  const int count = static_cast<int>(names.size());
  // A limit of -1 asks for all names. Four names with a limit of 3 give "a, b, c, ...", while
  // three names with that limit are written in full. A shortened list does not use last.
  if (limit != -1 && limit < count) {
    for (int i = 0; i < limit; ++i) {
      if (i > 0) out += separator;
      out += names[i].GetString();
    }
    out += separator;
    out += "...";
    return CString(out.c_str());
  }
  for (int i = 0; i < count; ++i) {
    // last goes only before the final name, so two names give "a and b", three give "a, b and c",
    // and a single name gets no separator.
    if (i > 0) out += i == count - 1 ? last : separator;
    out += names[i].GetString();
  }
  return CString(out.c_str());
}

// Reads the placeholder's data as a whole number, used as a list limit or as an index. Text that
// is empty, not a number, too large for an int or followed by other characters gives the fallback:
// "5" is 5, but "5x" stops after one of two characters and is refused. Data of "-1" passes through
// and makes JoinNames list everything.
int LimitOf(const PlaceholderItem& item, int fallback) {
  const std::string data = item.GetData().GetString();
  if (data.empty()) return fallback;
  try {
    std::size_t used = 0;
    const int value = std::stoi(data, &used);
    return used == data.size() ? value : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// One vector of the result-vector registry, computed; throws Exception.
std::unique_ptr<ProjectData> ComputeVector(const char* name, int component, int index, int predictionSet) {
  // The registry returns a raw pointer that this function owns, so the request is freed on return
  // and on both throws.
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
  if (!request) throw Exception(CString("The vector ") + name + " is not known.");
  request->miComponent1 = component;
  request->miIndex1 = index;
  // A negative number leaves the prediction set of the new request as the registry made it.
  if (predictionSet >= 0) request->miPredictionSet = predictionSet;
  std::unique_ptr<ProjectData> data = request->GetData();
  if (!data) throw Exception(CString("The vector ") + name + " could not be computed.");
  return data;
}

// Everything a named placeholder may draw on, collected once when it is constructed. Each member
// can be absent: without a project there is no model, and without a model no info. The project and
// configuration pointers are borrowed from the application, so an instance should live no longer
// than the one placeholder update it is made for.
struct Sources {
  OzmiraProject* project = nullptr;
  std::shared_ptr<OzmiraModel> model;
  std::unique_ptr<ModelInfo> info;
  const TemplateConfiguration* configuration = nullptr;
  // All the model's components ("ModelNumComponents"): an O2PLS model's
  // predictive and orthogonal ones together.
  int components = 0;
  // The components the model's record keeps its cumulative fit and
  // predictive ability for: an O2PLS model's predictive ones, whose last
  // entry is the whole model's.
  int fitComponents = 0;
  // The number's low four bits give the base kind and the rest a variant: 82 is 5 * 16 + 2, so its
  // base is 2, and 88 has base 8. It stays 0 without a model, which matches none of the tests
  // below.
  int type = 0;

  Sources() {
    // The order matters: the model comes from the project, and the record is looked up by the
    // model's number.
    project = GetCurrentProject();
    model = project ? project->GetActiveModel() : nullptr;
    if (model && project->GetProject()) info.reset(project->GetProject()->GetModelInfo(model->GetModelNumber()));
    if (model) {
      components = OzmiraModelUtilities::GetComponents(model->GetModel());
      type = model->GetModelType(false);
    }
    // Without a record this stays 0, which the callers read as no fit to show.
    if (info) fitComponents = info->SizeComponents();
    if (OzmiraDoc* document = GetCurrentDocument(false)) configuration = &document->GetTemplateConfiguration();
  }
  // The project's qualitative variables that are X variables of the
  // model: a qualitative column that only groups the observations (the
  // command line reading a template's qualitative column) is none, and
  // without a model every qualitative variable of the project counts.
  std::vector<CString> QualitativeXNames() const {
    // The project must not be null here; UpdateNamedPlaceholder returns before calling this when
    // there is none.
    std::vector<CString> names = project->GetQualitativeVariableNames();
    if (!model) return names;
    const std::vector<CString>& x = model->GetXVariableNames();
    // Removing in place keeps the remaining names in the project's order, which is the order a
    // shortened list shows them in.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&x](const CString& name) { return std::find(x.begin(), x.end(), name) == x.end(); }),
                names.end());
    return names;
  }
  int Base() const { return type & 0xF; }
  // The range 80 to 95 is every type whose upper part is 5, whatever its base, so 82 and 88 both
  // count.
  bool IsDA() const { return type >= 80 && type <= 95; }
  bool HasY() const { return Base() == 2 || Base() == 4 || Base() == 8; }
  float R2X() const { return info ? info->GetR2XCum(fitComponents) : kMissing; }
  float R2Y() const { return info ? info->GetR2YCum(fitComponents) : kMissing; }
  float Q2() const {
    // q2Cum counts from 1, so the last valid index is its size. The bounds check turns a record
    // with fewer entries than components into a missing value instead of a read past the end.
    return info && fitComponents >= 1 && fitComponents <= info->q2Cum.Size() ? info->q2Cum[fitComponents] : kMissing;
  }
  std::vector<CString> YNames() const {
    // Only the first row of names is used. The model must be set, so callers stand behind the
    // model check of UpdateNamedPlaceholder.
    const auto& rows = model->GetYVariables();
    return rows.empty() ? std::vector<CString>() : rows[0];
  }
  CString DocumentTitle() const {
    // A document without a title is called after the project file, and either text then passes
    // through OvGetFileTitle.
    CString title = GetDocumentTitle();
    if (title.IsEmpty() && project) title = OvGetFileTitle(project->GetFilePath());
    return OvGetFileTitle(title);
  }
};

CString NoiseLevelTable(Sources& s) {
  if (s.Base() == 1) return "The noise level table can not be shown for PCA models..";
  std::unique_ptr<ProjectData> r2 = ComputeVector("R2VYCum", -1, 0, -1);
  std::unique_ptr<ProjectData> q2 = ComputeVector("Q2VYCum", -1, 0, -1);
  std::unique_ptr<ProjectData> y = ComputeVector("YVar", 0, 0, -1);
  std::string html = "<table><tr> ";
  html += "  <td class='ovtdh'>$(YVariable;sc) Name&nbsp;</td>";
  html += "  <td class='ovtdh' style='text-align: right'>&nbsp;Range</td>";
  html += "  <td class='ovtdh' style='text-align: right'>&nbsp;Noise level (in unit of data)</td>";
  html += "  <td class='ovtdh' style='text-align: right'>&nbsp;Noise level (in percent)</td>";
  html += "</tr> ";
  const std::vector<CString> names = s.YNames();
  for (int i = 1; i <= static_cast<int>(names.size()); ++i) {
    // "YVar" holds one row per Y variable, its observations along the row;
    // the range is over the values that are not missing.
    bool any = false;
    float largest = kMissing, smallest = kMissing;
    // The row bound is part of the loop condition, so a name without a matching row reads nothing
    // and keeps the not-available text.
    for (int k = 1; i <= y->SizeRows() && k <= y->SizeColumns(); ++k) {
      const float v = y->GetData(i, k);
      if (v == kMissing || !std::isfinite(v)) continue;
      // any is false until the first usable value, which therefore sets both ends of the range;
      // the missing marker they start with is never compared as if it were data.
      if (!any || v > largest) largest = v;
      if (!any || v < smallest) smallest = v;
      any = true;
    }
    const double f = NoiseFraction(VectorElement(*r2, i), VectorElement(*q2, i));
    // Each cell starts as not available and is replaced on its own conditions: the range needs
    // values, the percentage needs a noise fraction, and the noise in data units needs both.
    std::string range = OzmiraReportHelper::kNotAvailable, noise = range, percent = range;
    if (any) range = OvString::Format("%g", static_cast<double>(largest) - smallest).GetString();
    if (any && f != kMissing) noise = OvString::Format("%g", f * (static_cast<double>(largest) - smallest)).GetString();
    if (int whole = 0; f != kMissing && ReportPercent(f, PercentRounding::Round, whole))
      percent = OvString::Format("%d", whole).GetString();
    html += "<tr>  <td class='ovtdc'>";
    html += names[i - 1].GetString();
    html += "</td>  <td class='ovtdc' style='text-align: right'>" + range +
            "</td>  <td class='ovtdc' style='text-align: right'>" + noise +
            "</td>  <td class='ovtdc' style='text-align: right'>" + percent + "</td></tr> ";
  }
  html += "</table> ";
  // The $(YVariable;sc) mark in the header row is resolved only here, over the whole table, so the
  // variable names placed in the rows pass through ExpandLingo as well.
  return ExpandLingo(html.c_str());
}

// Names up to ten X terms with the highest VIP values, as in "a, b and c". Each value is paired
// with its 1-based position before sorting, so that the name can still be found afterwards.
CString VIPVariables(Sources& s) {
  std::unique_ptr<ProjectData> vip = ComputeVector("VIP", -1, 0, -1);
  std::vector<std::pair<float, int>> pairs;
  for (int i = 1; i <= VectorLength(*vip); ++i) pairs.emplace_back(VectorElement(*vip, i), i);
  // Missing values go last whatever number marks them. Equal values put the later term first, and
  // as positions are unique no two pairs tie completely.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    const bool am = a.first == kMissing, bm = b.first == kMissing;
    if (am != bm) return bm;
    if (a.first != b.first) return a.first > b.first;
    return a.second > b.second;
  });
  // VIP has one value per X term: a lagged copy is named as its term, not
  // by the variable it was made from (which would shift every later name).
  const OzmiraModel::NameRows& terms = s.model->GetXVariables();
  const std::vector<CString> x = terms.empty() ? std::vector<CString>() : terms.front();
  std::vector<CString> names;
  // A position beyond the list of names is skipped without using up one of the ten places.
  for (std::size_t k = 0; k < pairs.size() && names.size() < 10; ++k)
    if (pairs[k].second <= static_cast<int>(x.size())) names.push_back(x[pairs[k].second - 1]);
  return JoinNames(names, ", ", " and ", -1);
}

// Chooses a heading by the type of the model. Discriminant types are tested first because their
// base kind also satisfies HasY: 82 has base 2 and would otherwise be described as a relationship
// between X and Y.
CString AnalysisHeader(Sources& s) {
  const CString title = s.DocumentTitle();
  if (s.IsDA()) {
    const std::vector<CString> classes = s.model->GetClasses(false);
    // Up to three classes are named in the heading. With more, the variable that holds them is
    // named instead, or only the data set when that variable has no name.
    if (classes.size() <= 3)
      return CString("Group Differences between ") + JoinNames(classes, ", ", " and ", -1) + " in " + title;
    const CString variable = s.model->GetDAVariableName();
    if (!variable.IsEmpty()) return CString("Group Differences in ") + variable + " in " + title;
    return CString("Group Differences in ") + title;
  }
  if (s.Base() == 1) return CString("Overview of the ") + title + " dataset";
  if (s.HasY()) {
    const CString x = ExpandLingo("$(XVariable;pl)");
    const std::vector<CString> y = s.YNames();
    CString text;
    // A single Y variable is called by its own name; otherwise the general plural term stands for
    // them.
    if (y.size() == 1)
      text.Format("Investigating Relationship between %s and %s in the %s dataset", x.GetString(), y[0].GetString(),
                  title.GetString());
    else
      text.Format("Investigating Relationships between %s and %s in the %s dataset", x.GetString(),
                  ExpandLingo("$(YVariable;pl)").GetString(), title.GetString());
    return text;
  }
  return "Analysis of the Dataset";
}

// The kind of the project's filter chain: none, chained, or its one step.
int FilterKind(const FilterSettings& settings) {
  if (settings.filters.empty()) return kFilterNone;
  if (settings.filters.size() > 1) return kFilterChained;
  return settings.filters.front().type;
}

CString PreprocessingSettings(const FilterSettings& settings) {
  const int kind = FilterKind(settings);
  // The first step is read below, so an empty chain has to leave here.
  if (settings.filters.empty()) return CString();
  const SpectralFilter& first = settings.filters.front();
  const CString derivative = GetDerivativeOrderName(first.derivativeOrder).MakeLower();
  const CString polynomial = GetPolynomialOrderName(first.polynomialOrder).MakeLower();
  CString text;
  switch (kind) {
    case kFilterDerivatives:
      if (first.pointsInSubModel != 1)
        text.Format("Derivative order: %s<br />Polynomial order: %s<br />Points in sub-model: %d<br />Distance between "
                    "points: %g",
                    derivative.GetString(), polynomial.GetString(), first.pointsInSubModel,
                    static_cast<double>(first.distanceBetweenPoints));
      else
        text.Format("Derivative order: %s<br />Polynomial order: %s<br />Points in sub-model: %g",
                    derivative.GetString(), polynomial.GetString(), static_cast<double>(first.distanceBetweenPoints));
      return text;
    case kFilterSavitzkyGolay:
      text.Format("Polynomial order: %s<br />Points in sub-model: %d", polynomial.GetString(), first.pointsInSubModel);
      return text;
    case kFilterEWMA:
      // The value -99 marks a lambda that was estimated, so the word is shown in place of the
      // number.
      if (first.lambda == -99.0) return "Lambda: estimated";
      text.Format("Lambda: %g", first.lambda);
      return text;
    // A chain lists the names of its steps in order, without their settings.
    case kFilterChained: {
      std::vector<CString> names;
      for (const SpectralFilter& step : settings.filters) names.push_back(GetSpectralFilterName(1, step.type));
      return JoinNames(names, ", ", ", ", -1);
    }
    default:
      return CString();
  }
}


}  // namespace

bool ReportPercent(double fraction, PercentRounding rounding, int& percent) {
  // percent is written only on success, so a caller's variable keeps its value when the fraction
  // is missing or not finite.
  if (!std::isfinite(fraction) || fraction == kMissing) return false;
  // The fraction comes from a float: 0.94 is kept as 0.93999999..., which
  // is 94 per cent, not 93.
  const double scaled = fraction * 100.0 + (fraction < 0 ? -1e-5 : 1e-5);
  // The small shift points away from zero, so truncation gives -94 for a stored -0.93999999 too.
  // Rounding takes halves away from zero in both directions: 0.125 becomes 12.50001, plus 0.5 and
  // floored is 13, and -0.125 becomes -13.
  const double whole = rounding == PercentRounding::Truncate ? std::trunc(scaled) : std::floor(scaled + 0.5);
  // Keeps the cast to int within range; a product that overflowed to infinity is refused here as
  // well.
  if (!(std::fabs(whole) < 1e9)) return false;
  percent = static_cast<int>(whole);
  return true;
}

CString FormatReportPercent(double fraction, PercentRounding rounding) {
  int percent = 0;
  if (!ReportPercent(fraction, rounding, percent)) return OzmiraReportHelper::kNotAvailable;
  CString text;
  text.Format("%d%%", percent);
  return text;
}

// The share of the variation taken as noise: one minus the root of fit times predictive ability.
// The result is a fraction, not a percentage, and the missing marker when either input is missing
// or not finite.
double NoiseFraction(double r, double q) {
  if (!std::isfinite(r) || !std::isfinite(q) || r == kMissing || q == kMissing) return kMissing;
  // A low or negative predictive ability counts as 0.1. With r = 0.5 and q = -0.2 the product is
  // 0.05 and the noise about 0.78, where the negative product would have had no root.
  if (!(q > 0.1)) q = 0.1;
  const double product = q * r;
  // q is at least 0.1 by now, so only a negative r can make the product negative.
  return product >= 0.0 ? 1.0 - std::sqrt(product) : kMissing;
}

CString FormatNoiseLevel(int components, double r, double q) {
  if (components == 0) return OzmiraReportHelper::kNotAvailable;
  return FormatReportPercent(NoiseFraction(r, q), PercentRounding::Round);
}

// Turns a placeholder's ID into its text. The IDs are compared one after another in three stages:
// those that need only a project, then the check for a model, then those that may use the model
// without testing it. A new ID that touches the model belongs after that check. An unknown ID, or
// a fact that has no source, gives an empty text, while exceptions from computing vectors are left
// to the caller.
CString OzmiraReportHelper::UpdateNamedPlaceholder(const PlaceholderItem& item) {
  const CString id = item.GetPlaceholderID();
  Sources s;
  if (s.project == nullptr) return CString();
  OzmiraProject& project = *s.project;
  const CString path = project.GetFilePath();
  if (id == "ProjectTitle") return OvGetFileTitle(path);
  if (id == "ProjectFileName") return OvGetFileName(path);
  if (id == "ProjectPath") return path;
  if (id == "DatasetNumObservations") return Number(project.GetNumObservations());
  // The class column an OPLS-DA model was made with is the model's own
  // addition, not a variable of the measured data.
  if (id == "DatasetNumVariables")
    return Number(project.GetNumVariables() - (s.model && s.model->oplsdaVariableRead ? 1 : 0));
  if (id == "DatasetNumQualVariables")
    return Number(static_cast<int>(project.GetQualitativeVariableNames().size()));
  // This stands before the model check, so without a model it counts all qualitative variables of
  // the project.
  if (id == "ModelNumQualXVariables") return Number(static_cast<int>(s.QualitativeXNames().size()));
  if (id == "DatasetNumQuantVariables")
    return Number(project.GetNumVariables() - static_cast<int>(project.GetQualitativeVariableNames().size()));
  if (id == "DatasetNumBatches") return Number(project.GetNumBatches());
  if (id == "DatasetNumMissingValues") {
    NCDataSet* primary = project.GetPrimaryDataSet();
    const NCDataMatrix<float>* values = primary ? primary->GetData() : nullptr;
    // Without a primary data set the text is empty rather than "0", which would claim that nothing
    // is missing.
    return values ? Number(values->GetNumMisVal()) : CString();
  }
  if (id == "NumGeneratedVariables")
    return Number(s.configuration ? static_cast<int>(s.configuration->generatedVariables.names.size()) : 0);
  if (id == "GeneratedVariablesNamesWithRecipe") {
    if (!s.configuration || s.configuration->generatedVariables.recipe.empty()) return CString();
    // Five recipes are shown unless the placeholder's data gives another limit.
    return JoinNames(s.configuration->generatedVariables.recipe, "<br />", "<br />", LimitOf(item, 5));
  }
  if (id == "ModelQualXVariableNames") return JoinNames(s.QualitativeXNames(), ", ", ", ", LimitOf(item, 3));
  if (id == "TemplateName") {
    if (!s.configuration) return CString();
    if (s.configuration->IsGenericTemplate()) {
      CString text;
      text.Format("Default %s template", s.model ? s.model->GetModelTypeName().GetString() : "");
      return text;
    }
    return s.configuration->GetDisplayName(true, false);
  }
  if (id == "GroupID") return s.configuration ? s.configuration->groupBy.column : CString();
  if (id == "Scaling") return s.configuration ? s.configuration->scaling.GetDescription(false) : CString();
  if (id == "Transform")
    return s.configuration ? TransformSettings::GetKindName(s.configuration->transform.kind, true) : CString();

  if (id == "Preprocessing" || id == "PreprocessingText" || id == "PreprocessingSettings") {
    // Data of "IsPreprocessed" makes the placeholder conditional: on a project without a spectral
    // filter all three IDs then give nothing, so even the fixed word of PreprocessingText
    // disappears.
    if (item.GetData() == "IsPreprocessed" && !project.HasSpectralFilter()) return CString();
    if (id == "PreprocessingText") return "Preprocessing";
    if (id == "Preprocessing") return GetSpectralFilterName(1, FilterKind(project.GetFilterSettings()));
    return PreprocessingSettings(project.GetFilterSettings());
  }
  if (id == "DatasetNumPhases") {
    NCDataSet* primary = project.GetPrimaryDataSet();
    const auto* phases = primary ? primary->GetPhaseInfoVector() : nullptr;
    // A batch-level project opened as the connected one answers as a batch
    // project too, but its dataset's phases are not phases of batches.
    const bool batchLevel = project.GetProject() != nullptr && project.GetProject()->IsUpperLevel();
    return Number(project.IsBatchProject() && !batchLevel && phases ? static_cast<int>(phases->size()) : 0);
  }
  if (id == "ObservationLevelSummary") return ObservationLevelSummaryTable(project);
  if (id == "BatchLevelSummary") return BatchLevelSummaryTable(GetCurrentProject(true), &project);
  if (id == "BatchLevelType") return BatchLevelMadeFrom(&project, GetCurrentProject(true));

  // From here on the model exists; the helpers that read s.model without a test rely on this
  // return.
  if (!s.model) return CString();
  OzmiraModel& model = *s.model;
  // Lists the observations of the project that the fitted model does not hold, found by comparing
  // observation IDs and not positions.
  if (id == "ModelExcludedObservations") {
    NCDataSet* primary = project.GetPrimaryDataSet();
    const ProjectionModel* fitted = model.GetModel();
    // The difference of the two counts tells how many to look for. With 50 observations and 47 in
    // the model the walk stops at the third one found.
    const int missing = project.GetNumObservations() - model.GetNumObservations();
    if (primary == nullptr || fitted == nullptr || missing <= 0) return CString();
    const auto* all = primary->GetObsIDs();
    const auto* used = fitted->GetObsIDs();
    std::set<unsigned long> inModel;
    // The ID vectors count from 1, whereas the rows of names further down count from 0.
    for (int i = 1; i <= used->Size(); ++i) inModel.insert((*used)[i]);
    const auto& names = project.GetObservationNames();
    std::vector<CString> excluded;
    for (int i = 1; i <= all->Size() && static_cast<int>(excluded.size()) < missing; ++i) {
      if (inModel.count((*all)[i])) continue;
      // An observation without a name is listed by its position in the data set.
      const bool named = !names.empty() && i <= static_cast<int>(names[0].size());
      excluded.push_back(named ? names[0][i - 1] : Number(i));
    }
    return JoinNames(excluded, ", ", ", ", LimitOf(item, 3));
  }
  if (id == "ModelNumBatches") return Number(model.GetNumBatches());
  if (id == "ModelNumExcludedBatches") return Number(project.GetNumBatches() - model.GetNumBatches());
  if (id == "ModelNumPhases" || id == "ModelNumExcludedPhases") {
    // Phase models exist only in a batch project at observation level.
    NCProject* nc = project.GetProject();
    if (!project.IsBatchProject() || nc == nullptr || nc->IsUpperLevel()) return "0";
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(model.GetModelNumber()));
    // Both records are owned here and freed on return. A model without a mother record counts as
    // having no phase models.
    const std::unique_ptr<ModelInfo> mother(info ? nc->GetMotherModelInfo(info.get()) : nullptr);
    const int phaseModels =
        mother ? ModelUtilities::FindMatchingModels(nc, mother->modelNumber, true, ModelUtilities::BatchClassModels)
                     .Size()
               : 0;
    if (id == "ModelNumPhases") return Number(phaseModels);
    if (!model.IsBatchModel()) return "0";
    NCDataSet* primary = project.GetPrimaryDataSet();
    const auto* phases = primary != nullptr ? primary->GetPhaseInfoVector() : nullptr;
    // The excluded phases are those of the data set without a phase model: 4 phases and 3 models
    // give 1. The lower bound of 0 keeps a larger number of models from showing as negative.
    return Number(std::max(0, (phases != nullptr ? static_cast<int>(phases->size()) : 0) - phaseModels));
  }
  // This counts all components, unlike fit further down, which the cumulative values are read at.
  const int a = s.components;
  if (id == "ModelName") return s.info ? s.info->name : CString();
  if (id == "ModelTitle") return model.GetModelDescription();
  if (id == "ModelType") return model.GetModelTypeName();
  if (id == "ModelCreationTime") {
    if (!s.info) return CString();
    const std::time_t when = static_cast<std::time_t>(s.info->creationTime);
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[128];
    // %x writes the date in the form of the current locale, so the text can differ between
    // systems; the time is local time.
    std::strftime(buffer, sizeof buffer, "%x - %H:%M:%S", &local);
    return buffer;
  }
  if (id == "ModelNumComponents") return Number(a);
  if (id == "ModelNumObservations") return Number(model.GetNumObservations());
  if (id == "ModelNumExcludedObservations") return Number(project.GetNumObservations() - model.GetNumObservations());
  if (id == "ModelNumXVariables") return Number(model.GetNumXVariables());
  if (id == "ModelNumQuantXVariables")
    return Number(model.GetNumXVariables() - static_cast<int>(s.QualitativeXNames().size()));
  // Type 82 is reported as having one Y variable however many names YNames returns.
  // ModelNumVariables makes the same exception, so the X and Y counts still add up to the total.
  if (id == "ModelNumYVariables") return s.type == 82 ? CString("1") : Number(static_cast<int>(s.YNames().size()));
  if (id == "ModelNumVariables")
    return Number(model.GetNumXVariables() +
                  (s.type == 82 ? 1 : static_cast<int>(s.YNames().size())));
  if (id == "ModelYVariableNames") return JoinNames(s.YNames(), ", ", ", ", LimitOf(item, 3));
  if (id == "ModelNumExcludedVariables") return Number(static_cast<int>(model.GetExcludedVariables().size()));
  if (id == "ModelExcludedVariableNames") return JoinNames(model.GetExcludedVariables(), ", ", ", ", LimitOf(item, 3));
  // The fit and the predictive ability stand at the components the
  // model's record counts them over.
  const int fit = s.fitComponents;
  if (id == "R2XCum") return fit < 1 ? CString(kNotAvailable) : FormatReportPercent(s.R2X());
  // A model whose base kind has no Y shows not available here, even when it has components.
  if (id == "R2YCum") return fit < 1 || !s.HasY() ? CString(kNotAvailable) : FormatReportPercent(s.R2Y());
  // The predictive ability shown is that over Y, as the fit beside it: a
  // model without Y has none to show (the noise level below still reads
  // the cross-validated value of every type).
  if (id == "Q2Cum") {
    if (fit < 1 || !s.HasY()) return kNotAvailable;
    const float q2 = s.Q2();
    // A negative predictive ability is shown as 0. The missing marker is tested first so that the
    // lower bound cannot turn it into a percentage.
    return FormatReportPercent(q2 == kMissing ? q2 : std::max(0.0f, q2));
  }
  if (id == "NoiseLevel") {
    // This list is narrower than HasY: types 2, 4 and 82 take the fit over Y, and every other
    // type, 88 included, takes the fit over X.
    const bool yFit = s.type == 2 || s.type == 4 || s.type == 82;
    return FormatNoiseLevel(fit, yFit ? s.R2Y() : s.R2X(), s.Q2());
  }
  if (id == "NoiseLevelTable") return NoiseLevelTable(s);
  if (id == "VIPVariables") return VIPVariables(s);
  if (id == "AnalysisHeader") return AnalysisHeader(s);
  if (id == "NumGroups") return Number(s.IsDA() ? static_cast<int>(model.GetClasses(false).size()) : 0);
  if (id == "GroupNames") {
    if (!s.IsDA()) return CString();
    const CString list = JoinNames(model.GetClasses(false), ", ", ", ", LimitOf(item, 10));
    // The classes are named after the column that holds them. The class
    // variable of an OPLS-DA model is one of its classes (the one coded 1),
    // which would name the list after its own first entry.
    CString variable = model.groupBy.column;
    // The column name is looked for in the grouping settings first, then in the model's own class
    // variable, and only then through GetDAVariableName, which base kind 8 leaves out. With a name
    // the text reads "Diet (A, B)", without one just "A, B".
    if (variable.IsEmpty()) variable = model.plsdaVariable;
    if (variable.IsEmpty() && (model.GetModelType(false) & 0xF) != 8) variable = model.GetDAVariableName();
    if (variable.IsEmpty()) return list;
    CString text;
    text.Format("%s (%s)", variable.GetString(), list.GetString());
    return text;
  }
  if (id == "OPLSDAHighGroupName") return s.type == 88 ? model.GetDAVariableName() : CString();
  if (id == "OPLSDALowGroupName") {
    if (s.type != 88) return CString();
    const std::vector<CString> classes = model.GetClasses(false);
    if (classes.empty()) return CString();
    // The class variable of type 88 carries the name of the high group, so the low group is the
    // first class with another name. A lone class is returned as it is.
    if (classes[0] == model.GetDAVariableName() && classes.size() > 1) return classes[1];
    return classes[0];
  }
  if (id == "PredictionValueDModXPS+") {
    const CString properties = item.GetPropertiesString();
    // The prefix is 12 characters long and is matched without regard to case. Without it the set
    // stays -1, and the vector is computed for prediction set 1.
    const int set = properties.GetLength() >= 12 && properties.Left(12).CompareNoCase("Predictions=") == 0
                        ? PredictionSetOfProperties(properties)
                        : -1;
    std::unique_ptr<ProjectData> vector = ComputeVector("DModXPS+", a, 0, set < 0 ? 1 : set);
    const int n = VectorLength(*vector);
    if (n < 1) return kNotAvailable;
    int index = LimitOf(item, 0);
    if (item.GetData().IsEmpty()) index = 0;
    // The data holds a 0-based index, and one outside the vector selects the last value: with 10
    // values, "25" and "-1" both become 9. VectorElement counts from 1, hence the added one below.
    if (index < 0 || index >= n) index = n - 1;
    CString text;
    text.Format("%f", VectorElement(*vector, index + 1));
    return text;
  }
  return CString();
}

// Handles the placeholders whose text comes from wording rather than from a computed value. Unlike
// UpdateNamedPlaceholder it does not stop without a project: each ID falls back on its own
// default.
CString OzmiraReportHelper::UpdateTextPlaceholder(const PlaceholderItem& item) {
  const CString id = item.GetPlaceholderID();
  if (id == "OvLingo") return ExpandLingo(item.GetData());
  if (id == "PreprocessingType") {
    // The item is const, so a copy gets the other ID. Its data goes along, which keeps an
    // "IsPreprocessed" condition in force.
    PlaceholderItem same(item);
    same.SetPlaceholderID("Preprocessing");
    return UpdateNamedPlaceholder(same);
  }
  OzmiraDoc* document = GetCurrentDocument(false);
  if (id == "OnDataType") {
    // Without a document the name is empty, neither part is found and the text stays empty.
    const CString name = document ? document->GetTemplateConfiguration().GetName() : CString();
    const std::string text = name.GetString();
    // The match is case-sensitive and needs both underscores; a name that holds both parts is
    // reported as NIR.
    if (text.find("_nir_") != std::string::npos) return "on NIR Data";
    if (text.find("_raman_") != std::string::npos) return "on Raman Spectra";
    return CString();
  }
  if (id == "AnalysisType") {
    OzmiraProject* project = GetCurrentProject();
    std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
    // Without a model the type is 0, which matches none of the lists and ends at the general
    // wording.
    const int type = model ? model->GetModelType(false) : 0;
    if (type == 2 || type == 4 || type == 66) {
      CString text;
      text.Format("Relationship between %s and %s", ExpandLingo("$(XVariable;pl)").GetString(),
                  ExpandLingo("$(YVariable;pl)").GetString());
      return text;
    }
    if (type == 17 || type == 33 || type == 49 || type == 65) return "Overview and Explanation of the Dataset";
    if (type == 82 || type == 88) return "Analysis of Grouped Data";
    return "Analysis of the Dataset";
  }
  return CString();
}
