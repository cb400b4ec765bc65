/*
 * Filters the spectra of one project through a chain of steps and writes the result as a new
 * project file. OzmiraSpectralProject picks the columns and rows, OzmiraDataSelectedSource hands
 * that selection to the filter models, and CreateFilterChain turns the settings into one model.
 * FpcWriteWorkFile then puts the filtered data sets, the chain, a workset and a model into a work
 * file. The selection is shared state: UseDataSet points it at each further data set, while the
 * chain stays as built from data set 1. The callers must close the source project before the work
 * file is renamed to its target.
 */
#include "app/projectcreation/FilteredProjectCreation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/MissingValue.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/MSCModel.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/strings/OvString.h"

namespace {

using FpcDataSetHold = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;
using FpcProjectHold = OvPointer<NCProject, MemberFuncDeleter<NCProject>>;

// A null value is formatted as empty text, because passing null for %s is undefined.
CString FpcFormatted(const char* format, const char* value) {
  CString text;
  text.Format(format, value ? value : "");
  return text;
}

bool FpcContains(const std::vector<CString>& names, const CString& name) {
  for (const CString& n : names)
    if (n == name) return true;
  return false;
}

// The filter kind behind a filter model's type; -1 for the unfiltered data,
// -2 for a type no step has.
int FpcKindOfFilterType(int filterType) {
  switch (filterType) {
    case -1: return -1;
    case SpectralModel::FilterSNV: return kFilterSNV;
    case SpectralModel::FilterMSC: return kFilterMSC;
    case SpectralModel::FilterDerivate: return kFilterDerivatives;
    case SpectralModel::FilterSavitzkyGolay: return kFilterSavitzkyGolay;
    case SpectralModel::FilterRowCenter: return kFilterRowCenter;
    case SpectralModel::FilterEWMA: return kFilterEWMA;
    default: return -2;
  }
}

// Only 3 selects the cubic polynomial; any other stored order falls back to quadratic.
Derivate<float>::PolynomialOrder FpcPolynomial(int order) {
  return order == 3 ? Derivate<float>::Cubic : Derivate<float>::Quadratic;
}

// Being noreturn, it can end the default case of a function that must return a matrix.
[[noreturn]] void FpcIllegalStep() { throw Exception("Illegal filter in chained filters."); }

// One step applied to x; MSC takes x itself as its reference.
NCDataMatrix<float> FpcApplyStep(const SpectralFilter& step, const NCDataMatrix<float>& x) {
  // The models built here must match those of CreateFilterChain, parameter for parameter. This
  // function prepares the data from which an MSC step takes its reference, so a change made in one
  // place only would give a reference that does not fit the chain.
  switch (step.type) {
    case kFilterSNV: return SNVModel().Transform(&x);
    case kFilterMSC: return MSCModel(nullptr, nullptr, &x).Transform(&x);
    case kFilterDerivatives:
      // The stored derivative order is one less than the number the model takes: a stored 0 is
      // passed as 1, a stored 1 as 2.
      return DerivateModel(FpcPolynomial(step.polynomialOrder), step.pointsInSubModel, step.derivativeOrder + 1,
                           step.distanceBetweenPoints)
          .Transform(&x);
    case kFilterSavitzkyGolay:
      return SavitzkyGolayTransform(FpcPolynomial(step.polynomialOrder), step.pointsInSubModel).Transform(&x);
    case kFilterRowCenter: return RowCenterTransform().Transform(&x);
    case kFilterEWMA: return EWMATransform(static_cast<float>(step.lambda)).Transform(&x);
    default: FpcIllegalStep();
  }
}

bool FpcIsNumber(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  // The parse must reach the end of the text, trailing blanks aside: "1100.5 " is a number, while
  // "1100nm" is not, since parsing stops at the n.
  OvString::ovstrtod(text, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  return end != text && end != nullptr && *end == '\0';
}

// The columns of candidates that are points of the spectra. Spectra are named
// by their wavelengths (or wave numbers, retention times); when at least
// three candidates are so named, a candidate that is not (a temperature or a
// batch weight beside the spectra) is no point of the spectra: a row-wise
// filter would otherwise normalise it along with them and let it distort
// every spectrum's mean and spread. Without such names every candidate is
// taken. Only the names count: the further ID rows may number every variable.
std::vector<int> FpcSpectralColumns(const NCDataSet& dataSet, const std::vector<int>& candidates) {
  // With candidates named 1100, 1102, 1104 and Temp, the first three are returned and Temp is left
  // out. With only 1100, 1102 and Temp there are two numeric names, so all three candidates are
  // returned. The order of the candidates is kept.
  std::vector<int> named;
  for (int c : candidates)
    if (FpcIsNumber(dataSet.GetVariableID(c, 1))) named.push_back(c);
  return named.size() >= 3 ? named : candidates;
}

bool FpcExists(const CString& path) { return OvFile::FileExists(path); }

// The work file beside the target: "run_SNV.otp" is built as "run_SNVtmp.otp".
CString FpcWorkFileOf(const CString& target) {
  CString work = target;
  // Only a last extension of .otp, in any letter case, is cut off. A name such as "run.v2" keeps
  // its ending and becomes "run.v2tmp.otp".
  const int dot = work.ReverseFind('.');
  if (dot >= 0 && work.Mid(dot).CompareNoCase(".otp") == 0) work = work.Left(dot);
  return work + "tmp.otp";
}

}  // namespace

// ---- OzmiraSpectralProject ----

OzmiraSpectralProject::OzmiraSpectralProject(NCDataSet* dataSet, NCProject* project, const FilterSettings* settings)
    : FChainedSModel(dataSet), m_settings(settings), m_project(project) {
  if (dataSet == nullptr || settings == nullptr) throw Exception("The project has no data to filter.");
  // Roles are collected as names and turned into column numbers further down, because the model or
  // template they come from need not number its columns as this data set does.
  std::vector<CString> y, excluded, qualitative;
  std::vector<CString> modelObservations;
  bool fromModel = false;
  if (OzmiraProject* current = GetCurrentProject(false)) {
    if (std::shared_ptr<OzmiraModel> model = current->GetActiveModel(); model && model->GetModel()) {
      fromModel = true;
      const OzmiraModel::NameRows& rows = model->GetYVariables();
      // Only the first row of Y names is used; it is compared with the first ID of each column
      // below.
      if (!rows.empty()) y = rows.front();
      excluded = model->GetExcludedVariables();
      qualitative = current->GetQualitativeVariableNames();
      // The model's observations by name: the model may belong to the
      // filtered project while the data come from its raw-data project.
      if (NCDataSet* primary = current->GetPrimaryDataSet())
        for (int i = 1; i <= model->GetNumObservations(); ++i) {
          const int position = model->ModelToDatasetObservation(i, 0);
          if (position >= 1 && position <= primary->SizeObservations())
            modelObservations.push_back(primary->GetObservationID(position, 1));
        }
    }
  }
  // Without an active model the roles come from the document's template configuration. With no
  // document either, the lists stay empty and each column is a candidate for X.
  if (!fromModel) {
    if (OzmiraDoc* document = GetCurrentDocument(false)) {
      const TemplateConfiguration& configuration = document->GetTemplateConfiguration();
      y = configuration.GetYVariables();
      qualitative = configuration.GetQualitativeVariables();
      for (int c = 1; c <= dataSet->SizeVariables(); ++c) {
        const CString name(dataSet->GetVariableID(c, 1));
        if (configuration.IsExcludedVariable(name)) excluded.push_back(name);
      }
    }
  }
  for (int c = 1; c <= dataSet->SizeVariables(); ++c) {
    const CString name(dataSet->GetVariableID(c, 1));
    // The Y test comes first, so a name that is both Y and excluded still counts as Y. A name that
    // is only excluded or qualitative goes into neither list.
    if (FpcContains(y, name)) m_y.push_back(c);
    else if (!FpcContains(excluded, name) && !FpcContains(qualitative, name)) m_x.push_back(c);
  }
  // The other X columns are carried into the new dataset as they are.
  m_x = FpcSpectralColumns(*dataSet, m_x);
  if (fromModel) {
    std::map<CString, int> rowOf;
    // emplace keeps the first row of a repeated observation name. Model observations whose name is
    // not found here are dropped, so the list can be shorter than the model's; it follows the
    // model's order, not the row order.
    for (int r = 1; r <= dataSet->SizeObservations(); ++r) rowOf.emplace(CString(dataSet->GetObservationID(r, 1)), r);
    for (const CString& name : modelObservations)
      if (auto at = rowOf.find(name); at != rowOf.end()) m_observations.push_back(at->second);
  } else {
    for (int r = 1; r <= dataSet->SizeObservations(); ++r) m_observations.push_back(r);
  }
  if (m_x.size() < 3) throw Exception("At least 3 quantitative x-variables are needed to create the filter.");
  if (m_observations.size() < 3) throw Exception("At least 3 observations are needed to create the filter.");

  // Variables and observations with too few values for the chain.
  bool derivative = false, other = false;
  // The conditional picks which flag to set, so a chain that mixes a derivative with another step
  // sets both.
  for (const SpectralFilter& step : settings->filters) (step.type == kFilterDerivatives ? derivative : other) = true;
  // The limits follow from the two flags. Derivatives alone need 1 value per variable and 6 per
  // observation, SNV alone needs 3 and 3, and SNV followed by a derivative needs 3 and 6.
  const int perVariable = other ? 3 : 1;
  const int perObservation = derivative ? 6 : 3;
  const NCDataMatrix<float> S = dataSet->GetDataMatrix(-1);
  // Columns are judged first, over all chosen rows, and rows second, over the columns that remain.
  // The order matters: a nearly empty column is gone before it can count against the rows.
  std::vector<int> keptX;
  for (int c : m_x) {
    int present = 0;
    for (int r : m_observations)
      if (!IsNCMisVal(S[r][c])) ++present;
    if (present >= perVariable) keptX.push_back(c);
  }
  m_x = keptX;
  std::vector<int> keptRows;
  for (int r : m_observations) {
    int present = 0;
    for (int c : m_x)
      if (!IsNCMisVal(S[r][c])) ++present;
    if (!m_x.empty() && present >= perObservation) keptRows.push_back(r);
  }
  m_observations = keptRows;
  // Tested again because the two passes above can shrink lists that were long enough before.
  if (m_x.size() < 3) throw Exception("At least 3 quantitative x-variables are needed to create the filter.");
  if (m_observations.size() < 3) throw Exception("At least 3 observations are needed to create the filter.");
  FillSelection();
}

// Copies the three lists into the selection that the adapter hands out. It has to run after every
// change to m_x, m_y or m_observations, or the selection would still describe the old columns and
// rows. The vectors count from 0 and the index arrays from 1, hence the shift by one.
void OzmiraSpectralProject::FillSelection() {
  m_selection.Allocate(static_cast<int>(m_x.size()), static_cast<int>(m_y.size()),
                       static_cast<int>(m_observations.size()));
  for (size_t i = 0; i < m_x.size(); ++i) (*m_selection.m_xIndices)(static_cast<int>(i) + 1) = m_x[i];
  for (size_t i = 0; i < m_y.size(); ++i) (*m_selection.m_yIndices)(static_cast<int>(i) + 1) = m_y[i];
  for (size_t i = 0; i < m_observations.size(); ++i)
    (*m_selection.m_obsIndices)(static_cast<int>(i) + 1) = m_observations[i];
}

// Moves the selection to another data set by matching variable names, since the same variable may
// stand in a different column there. All its observations are taken; the model's choice of rows
// and the limits on missing values are not applied again.
void OzmiraSpectralProject::UseDataSet(NCDataSet* dataSet) {
  if (dataSet == nullptr) throw Exception("The project has no data to filter.");
  std::map<CString, int> columnOf;
  for (int c = 1; c <= dataSet->SizeVariables(); ++c) columnOf.emplace(CString(dataSet->GetVariableID(c, 1)), c);
  auto mapped = [&](const std::vector<int>& columns, bool required) {
    // A missing X variable stops the work, because the chain was built for exactly these
    // variables. A missing Y variable is just left out, as a prediction set may have no responses.
    std::vector<int> out;
    for (int c : columns) {
      const CString name(m_source->GetVariableID(c, 1));
      auto at = columnOf.find(name);
      if (at != columnOf.end()) out.push_back(at->second);
      else if (required)
        throw Exception(FpcFormatted("The prediction set '%s' does not hold all the filtered variables.",
                                     dataSet->GetName()));
    }
    return out;
  };
  // Both lists are mapped into locals before anything is stored, so a throw leaves the old
  // selection intact.
  std::vector<int> x = mapped(m_x, true);
  std::vector<int> y = mapped(m_y, false);
  m_x = x;
  m_y = y;
  m_observations.clear();
  for (int r = 1; r <= dataSet->SizeObservations(); ++r) m_observations.push_back(r);
  // Changed only after the mapping, which looks up the old column names through this pointer.
  m_source = dataSet;
  FillSelection();
}

void OzmiraSpectralProject::CreateDataset(const char* name, NCProjectBase* target, OSCDataSourceAdapter* adapter,
                                          SpectralModel* chain, bool includeOriginal, int number) {
  // Turns whatever the base class throws into an Exception, including a bare CString, so that the
  // callers have one type with a message to show. The first handler is needed to let an Exception
  // through with its own text before the catch-all can replace it.
  try {
    CreateSpectralDataset(name, target, adapter, chain, includeOriginal, false, number);
  } catch (const Exception&) {
    throw;
  } catch (const CString& text) {
    throw Exception(text.IsEmpty() ? CString("The filtered dataset could not be created.") : text);
  } catch (...) {
    throw Exception("The filtered dataset could not be created.");
  }
}

void OzmiraSpectralProject::ConnectTarget(NCProjectBase* target, SpectralModel* chain,
                                          NCProjectBase* observationLevel) {
  UpdateProject(m_project, target, chain, false, observationLevel);
}

// ---- OzmiraDataSelectedSource ----

NCProject* OzmiraDataSelectedSource::GetProject() const { return m_project ? m_project->GetSourceProject() : nullptr; }

// The index is ignored: there is one selection, and it describes whichever data set UseDataSet
// chose last.
OSCDataSelected* OzmiraDataSelectedSource::GetSelection(int) {
  return m_project ? &m_project->GetSelection() : nullptr;
}

void OzmiraDataSelectedSource::GetSelectedXY(NCDataMatrix<float>& x, NCDataMatrix<float>& y, int filterType) {
  GetFilteredData(x, y, filterType);
}

// Gives x as it stands just before the first step of the requested kind. For the chain SNV, MSC,
// derivative, a request for MSC returns x after SNV only. If the chain has no step of that kind,
// all steps are applied. The y values are copied as they are and pass through no step.
void OzmiraDataSelectedSource::GetFilteredData(NCDataMatrix<float>& x, NCDataMatrix<float>& y, int filterType) {
  const int kind = FpcKindOfFilterType(filterType);
  if (kind == -2) throw Exception("Illegal filter.");
  if (m_project == nullptr || m_project->GetDataSet() == nullptr) throw Exception("Illegal filter.");
  const NCDataMatrix<float> S = m_project->GetDataSet()->GetDataMatrix(-1);
  const std::vector<int>& rows = m_project->GetObservations();
  const std::vector<int>& xs = m_project->GetXVariables();
  const std::vector<int>& ys = m_project->GetYVariables();
  const int n = static_cast<int>(rows.size());
  x = NCDataMatrix<float>(n, static_cast<int>(xs.size()), NCMisVal<float>);
  y = NCDataMatrix<float>(n, static_cast<int>(ys.size()), NCMisVal<float>);
  for (int i = 1; i <= n; ++i) {
    // The row and column numbers held in the lists count from 1, as the matrices do; only the
    // vectors themselves count from 0.
    const int r = rows[i - 1];
    for (size_t j = 0; j < xs.size(); ++j) x(i, static_cast<int>(j) + 1, S[r][xs[j]]);
    for (size_t j = 0; j < ys.size(); ++j) y(i, static_cast<int>(j) + 1, S[r][ys[j]]);
  }
  // -1 asks for the data as selected, before any step.
  if (m_settings == nullptr || kind == -1) return;
  for (const SpectralFilter& step : m_settings->filters) {
    if (step.type == kind) break;
    x = FpcApplyStep(step, x);
  }
}

// ---- the filter chain and the file ----

SpectralModel* CreateFilterChain(OzmiraDataSelectedSource& source, const FilterSettings& settings) {
  // The members are created with new and released by use count if a later step fails, so an
  // illegal step leaks none of the earlier ones. The caller owns the returned chain and must give
  // it up with DecrementUseCount, not delete.
  std::vector<SpectralModel*> members;
  try {
    for (const SpectralFilter& step : settings.filters) {
      switch (step.type) {
        case kFilterSNV: members.push_back(new SNVModel); break;
        case kFilterMSC: {
          // MSC needs a reference at construction. It must come from the data as the earlier steps
          // leave it, because that is what the chain will feed to this member.
          NCDataMatrix<float> x, y;
          source.GetFilteredData(x, y, SpectralModel::FilterMSC);
          members.push_back(new MSCModel(nullptr, nullptr, &x));
          break;
        }
        case kFilterDerivatives:
          members.push_back(new DerivateModel(FpcPolynomial(step.polynomialOrder), step.pointsInSubModel,
                                              step.derivativeOrder + 1, step.distanceBetweenPoints));
          break;
        case kFilterSavitzkyGolay:
          members.push_back(new SavitzkyGolayTransform(FpcPolynomial(step.polynomialOrder), step.pointsInSubModel));
          break;
        case kFilterRowCenter: members.push_back(new RowCenterTransform); break;
        case kFilterEWMA: members.push_back(new EWMATransform(static_cast<float>(step.lambda))); break;
        default: FpcIllegalStep();
      }
    }
  } catch (...) {
    for (SpectralModel* member : members) member->DecrementUseCount();
    throw;
  }
  if (members.empty()) throw Exception("There is no filter to apply.");
  return new ChainedSModel(members);
}

namespace {

struct FpcChainRelease {
  void operator()(SpectralModel* model) const {
    if (model) model->DecrementUseCount();
  }
};

// The project file of the filtered project, written into work; the new
// project object is closed again before returning. On failure the work file
// is gone.
void FpcWriteWorkFile(OzmiraSpectralProject& spectral, const CString& work, const CString& datasetName) {
  // The chain is built before the file is opened, so a bad setting fails without leaving a file
  // behind. It is also built while data set 1 is still selected, which gives the later sets the
  // same MSC reference as the first.
  OzmiraDataSelectedSource adapter(&spectral, &spectral.GetSettings());
  std::unique_ptr<SpectralModel, FpcChainRelease> chain(CreateFilterChain(adapter, spectral.GetSettings()));
  std::unique_ptr<OzmiraProject> made;
  // Owned here only until Init succeeds. On failure it is closed, deleted and set to null by hand;
  // on success the project takes it over and the pointer is merely cleared.
  CompoundFileStreamSource* source = nullptr;
  try {
    source = OpenCurrentProject(work, true);
    if (source == nullptr) throw Exception("The project could not be created.");
    {
      FpcProjectHold created(new NCProject);
      created->IAmCreated();
      if (!created->Init(source, true)) {
        source->Close(CompoundFileStreamSource::DiscardChanges, false);
        source->DeleteDirectory();
        delete source;
        source = nullptr;
        throw Exception("The project could not be created.");
      }
      // From here the project holds the source and closes it.
      made = std::make_unique<OzmiraProject>(static_cast<NCProjectBase*>(created.Get()));
    }
    source = nullptr;
    NCProject* target = made->GetProject();
    NCProject* sourceProject = spectral.GetSourceProject();
    // A batch-level source keeps its observation-level project connected.
    FpcProjectHold observationLevel;
    // The link to the observation level matters only if the chain keeps the variables and the
    // source is itself an upper-level project.
    if (sourceProject != nullptr && !chain->TransformsToNewVariables() && sourceProject->IsUpperLevel()) {
      try {
        observationLevel = FpcProjectHold(sourceProject->GetProject(
            sourceProject->GetObservationLevelProjectPath().GetString(), sourceProject->GetObservationLevelProjectID(),
            false, true));
      } catch (...) {
        observationLevel = FpcProjectHold();
      }
      // The first attempt runs without asking, and its failure is not an error. The user is asked
      // only then; after a No or a second failure the work goes on with no observation-level
      // project.
      if (!observationLevel.Get()) {
        TaskDialogRequest question;
        question.caption = OvSystemInfo::GetApplicationName();
        question.content =
            "The Observation Level Project needs to be opened and changed in order to keep its connection with the "
            "transformed project. Do you want to open it?";
        question.buttons = {IDYES, IDNO};
        question.defaultButton = IDNO;
        if (ShowTaskDialog(question) == IDYES) {
          try {
            observationLevel = FpcProjectHold(sourceProject->GetProject(
                sourceProject->GetObservationLevelProjectPath().GetString(),
                sourceProject->GetObservationLevelProjectID(), false, false));
          } catch (...) {
            observationLevel = FpcProjectHold();
          }
        }
      }
    }
    // The hold may be empty here, in which case ConnectTarget gets a null observation level.
    spectral.ConnectTarget(target, chain.get(), observationLevel.Get());
    const bool includeOriginal = spectral.GetSettings().xIncluded;
    spectral.CreateDataset(datasetName, target, &adapter, chain.get(), includeOriginal, 1);
    if (sourceProject != nullptr) {
      // Walks the positions until a negative number marks the end. Number 1 is skipped because it
      // was written above; the others keep their own number and name in the new project.
      for (int position = 1;; ++position) {
        const int number = sourceProject->GetDataSetNumberNoTemps(position);
        if (number < 0) break;
        if (number == 1) continue;
        FpcDataSetHold set(sourceProject->GetDataSet(number));
        if (!set.Get()) continue;
        // Has to come before CreateDataset, which would otherwise read the rows and columns of the
        // previous set.
        spectral.UseDataSet(set.Get());
        spectral.CreateDataset(sourceProject->GetDataSetName(number), target, &adapter, chain.get(), includeOriginal,
                               number);
      }
    }
    if (!target->SaveSpectralModel(chain.get(), NCProjectBase::FilterChainStream))
      throw Exception("Could not save the spectral project.");

    // Works on a copy, so putting the applied filters into it leaves the document's own
    // configuration unchanged.
    std::unique_ptr<TemplateConfiguration> configuration;
    if (OzmiraDoc* document = GetCurrentDocument(false))
      configuration = std::make_unique<TemplateConfiguration>(document->GetTemplateConfiguration());
    else
      configuration = std::make_unique<TemplateConfiguration>();
    configuration->filterSettings = spectral.GetSettings();
    if (!made->CreateWorksetAndModel(configuration.get()))
      throw Exception("The workset and model of the filtered project could not be made.");
    if (!target->Save()) throw Exception("Could not save the spectral project.");
    auto* stream = dynamic_cast<CompoundFileStreamSource*>(target->GetDataSource());
    if (stream == nullptr || stream->CopyToBlockFile(false) != CompoundFileStreamSource::NoError)
      throw Exception("Could not save the spectral project.");
    made->Close();  // "Could not close the project." on failure
    made.reset();
  } catch (...) {
    // Closing comes before removal, since Windows does not normally delete a file that is still
    // open. An error while closing is swallowed so that the caller sees the original one, rethrown
    // below.
    if (made) {
      try {
        made->Close();
      } catch (...) {
      }
      made.reset();
    }
    std::remove(work);
    throw;
  }
}

void ShowFilteredProjectFailure(const CString& message) {
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = "The filtered project could not be created.";
  request.content = message;
  ShowTaskDialog(request);
}

}  // namespace

CString GetFilteredProjectTarget(const FilterSettings& settings, const char* sourcePath) {
  // One step gives a target named after its kind; two or more give the chained name, even if they
  // are of the same kind. No steps gives kFilterNone, the path of the unfiltered project.
  int kind = kFilterNone;
  if (settings.filters.size() == 1) kind = settings.filters.front().type;
  else if (settings.filters.size() > 1) kind = kFilterChained;
  return GetFilteredProjectPath(kind, sourcePath);
}

void InstallFilteredProjectFile(const CString& work, const CString& target) {
  if (std::rename(work, target) == 0) return;
  CString text;
  text.Format("The filtered project was written to '%s' but could not be renamed to '%s'.", work.GetString(),
              target.GetString());
  throw Exception(text);
}

// Returns the path of the finished work file and leaves the target alone. The caller still has to
// close the source project and then call InstallFilteredProjectFile.
CString CreateFilteredProjectFile(OzmiraSpectralProject& spectral, const char* sourcePath) {
  const CString target = GetFilteredProjectTarget(spectral.GetSettings(), sourcePath);
  // With equal paths the result would take the place of its own source. An empty chain on an
  // unfiltered project ends here too, as its target is the unfiltered path.
  if (OvComparePaths(target, sourcePath)) throw Exception("There is no filter to apply.");
  const CString datasetName = OvGetFileTitle(target);
  const CString work = FpcWorkFileOf(target);
  CString error;
  // A work file left by an earlier run is cleared first; if it cannot be removed, the reason is
  // passed on as the error.
  if (!OvFile::Remove(work, &error)) throw Exception(error);
  FpcWriteWorkFile(spectral, work, datasetName);
  return work;
}

// Works on the current document and shows failures in a dialog instead of throwing, so a caller
// cannot tell from the call whether a project was made.
void CreateFilteredProject(const char* sourcePath, const FilterSettings& settings) {
  try {
    OzmiraDoc* document = GetOrCreateCurrentDocument();
    if (document == nullptr) throw Exception("");
    OzmiraProject* program = document->GetProject();
    NCProject* source = nullptr;
    // The open project is used if its path is the one asked for; otherwise the document's raw-data
    // project supplies the spectra.
    if (program != nullptr && OvComparePaths(OvGetCanonicalPath(sourcePath ? sourcePath : ""), program->GetFilePath()))
      source = program->GetProject();
    else if (OzmiraProject* raw = OzmiraDoc::GetRawDataProject(document))
      source = raw->GetProject();
    if (source == nullptr) throw Exception("");
    // A false result means that the user cancelled or saving failed, so the work ends without a
    // further message.
    if (!document->SaveModified()) return;
    // Cleared so that a later SaveModified, such as the one made when a document is opened, does
    // not ask about the same changes again.
    document->SetModifiedFlag(FALSE);
    CString work, target;
    {
      // The block ends the wait popup and releases the data set and the selection before
      // DeleteContents lets go of the project they came from.
      OzmiraWaitPopup wait("Creating filtered project ... please wait...");
      const OvStreamSource* stream = source->GetDataSource();
      const CString sourceFile = stream != nullptr ? stream->GetSourceFileName() : CString(sourcePath);
      FpcDataSetHold dataSet(source->GetDataSet(1));
      if (!dataSet.Get()) throw Exception("The project has no data to filter.");
      OzmiraSpectralProject spectral(dataSet.Get(), source, &settings);
      work = CreateFilteredProjectFile(spectral, sourceFile);
      // Computed from the same settings and path as inside CreateFilteredProjectFile, so both
      // arrive at the same name.
      target = GetFilteredProjectTarget(settings, sourceFile);
    }
    // The finished file replaces the target only now, in one step, once
    // nothing holds the old one open; a failed rename keeps the new file.
    document->DeleteContents();
    InstallFilteredProjectFile(work, target);
    // The new project's report is filled when first shown and saved once.
    document->SetSaveAfterReportLoad(true);
    CWinApp* app = AfxGetApp();
    // If opening fails, the flag is taken back so that it does not carry over to whatever the
    // document loads next.
    if (!app || !app->OpenDocumentFile(target)) document->SetSaveAfterReportLoad(false);
  } catch (const Exception& e) {
    ShowFilteredProjectFailure(e.Why());
  } catch (...) {
    ShowFilteredProjectFailure("The filter could not be applied to the data.");
  }
}

// Does the same work for a given project without a document, and lets exceptions reach the caller.
// The project is closed on return, and also if the final rename throws; the new file is not
// opened.
CString CreateFilteredProjectOf(OzmiraProject& project, const FilterSettings& settings) {
  NCProject* source = project.GetProject();
  if (source == nullptr) throw Exception("The project has no data to filter.");
  // Copied while the project is still open, because the target is worked out from it again after
  // the file is written.
  const CString sourcePath = project.GetFilePath();
  CString work;
  {
    FpcDataSetHold dataSet(source->GetDataSet(1));
    if (!dataSet.Get()) throw Exception("The project has no data to filter.");
    OzmiraSpectralProject spectral(dataSet.Get(), source, &settings);
    work = CreateFilteredProjectFile(spectral, sourcePath);
  }
  const CString target = GetFilteredProjectTarget(settings, sourcePath);
  project.Close();
  InstallFilteredProjectFile(work, target);
  return target;
}

// Says nothing if the raw file exists; otherwise it shows the instruction with the expected path
// and returns false, so the caller needs no message of its own.
bool FindUnfilteredProject(const char* path, const char* instruction) {
  const CString raw = GetFilteredProjectPath(kFilterNone, path);
  if (FpcExists(raw)) return true;
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = instruction ? instruction : "";
  request.content = "The unfiltered spectral project could not be found.";
  request.expandedInformation = "It is assumed that the raw data is found in a file called <A HREF=\"\">" + raw +
                                "</A>. If it exists but under another name or in a different folder, please rename "
                                "or move it.";
  request.buttons = {IDOK};
  request.defaultButton = IDOK;
  ShowTaskDialog(request);
  return false;
}

// Looks beside "run.otp" for "run_SNV.otp", "run_MSC.otp" and so on, in the fixed order of the
// suffixes. Paths are added to the list without clearing it, and the result tells whether the list
// holds anything, so it should be empty on entry.
bool FindFilteredProjects(std::vector<CString>& list, const char* path) {
  const CString file(path ? path : "");
  // The length test guards the cut of four characters below. A path that does not exist or has
  // another extension gives false and leaves the list as it was.
  if (!FpcExists(file) || file.GetLength() < 4 || file.Right(4).CompareNoCase(".otp") != 0) return false;
  const CString stem = file.Left(file.GetLength() - 4);
  for (const char* suffix : {"_SNV.otp", "_MSC.otp", "_dydx.otp", "_Chained-Filters.otp", "_Row-Center.otp",
                             "_Savitzky-Golay.otp", "_EWMA.otp"})
    if (FpcExists(stem + suffix)) list.push_back(stem + suffix);
  return !list.empty();
}

namespace {

// A template with spectral filters makes its model in a filtered project.
const bool kTemplateFilteredProjectMakerInstalled = [] {
  // Runs during static initialisation; the constant exists only to trigger this call. It registers
  // the function that throws nothing of its own and reports failures itself.
  InstallTemplateFilteredProjectMaker(&CreateFilteredProject);
  return true;
}();

}  // namespace
