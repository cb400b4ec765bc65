/*
 * Translates between a project's stored spectral model, the list of filter steps that describes it
 * and the file names of filtered projects. ReadProjectFilterSettings builds the list from the
 * model, with StepOf handling the members of a chain; GetSpectralFilterKind reduces a list already
 * held by the project to one kind, and GetFilteredProjectPath turns a kind into a path.
 */
#include "app/project/FilteredProjects.h"

#include "app/project/OzmiraProject.h"
#include "app/templates/ProjectSettings.h"
#include "project/core/NCProject.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/SpectralModel.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Each suffix here needs its counterpart, with a dot added, in the list of GetFilteredProjectPath;
// otherwise a new suffix would be added behind the old one.
const char* SuffixOf(int kind) {
  switch (kind) {
    case kFilterSNV: return "_SNV";
    case kFilterMSC: return "_MSC";
    case kFilterDerivatives: return "_dydx";
    case kFilterSavitzkyGolay: return "_Savitzky-Golay";
    case kFilterRowCenter: return "_Row-Center";
    case kFilterEWMA: return "_EWMA";
    case kFilterChained: return "_Chained-Filters";
    default: return "";
  }
}

// Being noreturn, it can end a branch of StepOf that has no step to return.
[[noreturn]] void Unsupported() {
  CString text;
  text.Format("This project has been preprocessed with a filter not supported by %s.",
              OvSystemInfo::GetApplicationName().GetString());
  throw Exception(text);
}

SpectralFilter DerivativeStep(const DerivateModel& model) {
  SpectralFilter step(kFilterDerivatives);
  step.polynomialOrder = static_cast<int>(model.GetPolynomOrder());
  step.pointsInSubModel = model.GetSubModelLength();
  // The model's order is one higher than the setting's: 2 in the model becomes 1 in the step.
  step.derivativeOrder = model.GetDerivateOrder() - 1;
  return step;
}

// The filter type selects the class to cast to. The casts are to references, so a type that does
// not fit its object throws std::bad_cast instead of yielding a null pointer.
SpectralFilter StepOf(const SpectralModel& member) {
  switch (member.GetFilterType()) {
    case SpectralModel::FilterSNV: return SpectralFilter(kFilterSNV);
    case SpectralModel::FilterMSC: return SpectralFilter(kFilterMSC);
    case SpectralModel::FilterDerivate:
      return DerivativeStep(dynamic_cast<const DerivateModel&>(member));
    case SpectralModel::FilterRowCenter: return SpectralFilter(kFilterRowCenter);
    case SpectralModel::FilterEWMA: {
      SpectralFilter step(kFilterEWMA);
      step.lambda = dynamic_cast<const EWMATransform&>(member).GetLambda();
      return step;
    }
    case SpectralModel::FilterSavitzkyGolay: {
      const auto& model = dynamic_cast<const SavitzkyGolayTransform&>(member);
      SpectralFilter step(kFilterSavitzkyGolay);
      step.polynomialOrder = static_cast<int>(model.GetPolynomOrder());
      step.pointsInSubModel = model.GetSubModelLength();
      return step;
    }
    default:
      Unsupported();
  }
}

}  // namespace

CString GetFilteredProjectPath(int kind, const char* path) {
  const CString file(path ? path : "");
  // The added dot marks the end of the title, so "_SNV." does not match within "run_SNVold". For
  // "run_SNV" the replacement takes the dot away too, leaving "run", and kind MSC then makes
  // "run_MSC". As the dot is gone, a second suffix before it stays.
  CString title = OvGetFileTitle(file) + ".";
  for (const char* suffix : {"_SNV.", "_MSC.", "_dydx.", "_Chained-Filters.", "_Row-Center.", "_Savitzky-Golay.",
                             "_EWMA."})
    title.Replace(suffix, "");
  // Removes the added dot where no suffix matched.
  title.TrimRight('.');
  title += SuffixOf(kind);
  CString extension = OvGetFileName(file).Find('.') >= 0 ? OvGetFileExtension(file) : CString("otp");
  // A file name that ends in a dot has an empty extension and gets the default one as well.
  if (extension.IsEmpty()) extension = "otp";
  title += "." + extension;
  return OvPathAppend(OvGetDirectory(file), title);
}

void ReadProjectFilterSettings(const NCProject* project, FilterSettings& settings) {
  settings.filters.clear();
  settings.xIncluded = false;
  // Goes in as a request for any spectral model and is passed on as a variable because the switch
  // below depends on the stream type it holds after the call.
  NCProjectBase::StreamTypes type = static_cast<NCProjectBase::StreamTypes>(NCProject::AnySpectralModelStream);
  SpectralModel* model = project ? project->GetSpectralModel(type) : nullptr;
  if (!model) return;
  // Gives the model's use back on every way out, including the exceptions of Unsupported and of a
  // failed cast.
  struct Release {
    SpectralModel* model;
    ~Release() { model->DecrementUseCount(); }
  } release{model};
  settings.xIncluded = model->GetIncludeOriginalData() != 0;
  switch (type) {
    case NCProjectBase::SNVModelStream:
      settings.filters.emplace_back(kFilterSNV);
      break;
    case NCProjectBase::MSCModelStream:
      settings.filters.emplace_back(kFilterMSC);
      break;
    case NCProjectBase::DerivativeFilterStream:
      settings.filters.push_back(DerivativeStep(dynamic_cast<const DerivateModel&>(*model)));
      break;
    case NCProjectBase::FilterChainStream: {
      const auto& chain = dynamic_cast<const ChainedSModel&>(*model);
      // Chain members are numbered from 1, and their order is kept as the order of the steps.
      for (unsigned i = 1; i <= chain.GetNumberOfChains(); ++i)
        if (const SpectralModel* member = chain.GetChainedModel(static_cast<int>(i)))
          settings.filters.push_back(StepOf(*member));
      break;
    }
    default:
      settings.filters.clear();
      Unsupported();
  }
}

// Reads the settings the project holds, not the spectral model. A stored chain with a single
// member therefore reports that member's kind, not kFilterChained.
int GetSpectralFilterKind(const OzmiraProject* project) {
  if (project == nullptr) return kFilterNone;
  const std::vector<SpectralFilter>& chain = project->GetFilterSettings().filters;
  if (chain.empty()) return kFilterNone;
  if (chain.size() > 1) return kFilterChained;
  return chain.front().type;
}
