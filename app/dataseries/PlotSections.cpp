/*
 * Decides, from the names and flags of the plotted series and the state of the current project,
 * which controls the task pane offers. The axis functions return captions or choices for one axis,
 * while GetSectionCaption answers for a section number with a control id and a text. The first
 * series of the first group stands for the whole plot in these decisions. Callers share one
 * PlotSectionContext, and the enabled tests write to it, so a section switched off there stays off
 * for later calls with that context.
 */
#include "app/dataseries/PlotSections.h"

#include <initializer_list>
#include <memory>

#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/dataset/NCDataSet.h"
#include "project/core/NCProject.h"

namespace {

// The test compares the whole title, case included, and does not look at the series.
// GetSPlotXChoices asks the series instead, so the two can differ when a plot has been given
// another title.
bool IsSPlotView(PlotSectionContext& context) {
  if (context.Holder == nullptr) return false;
  CString title;
  context.Holder->GetTitle(title);
  return title == "S-Plot";
}

// A request that uses both components, such as a range, does not count, as one selector could not
// set it.
bool TakesOneComponent(const OzProjectData* r) {
  return r != nullptr && (r->miRequiredSettings & OzProjectData::UsesComponent1) &&
         !(r->miRequiredSettings & OzProjectData::UsesComponent2);
}

bool RequiresAligned(const OzProjectData* r) {
  return r != nullptr && (r->miRequiredSettings & OzProjectData::UsesAligned);
}

// The raw-data project's active model has Y variables (type base 2, 4, 8).
bool RawModelHasY() {
  OzmiraProject* raw = GetCurrentProject(true);
  std::shared_ptr<OzmiraModel> model = raw != nullptr ? raw->GetActiveModel() : nullptr;
  if (!model) return false;
  // The low four bits carry the base: type 88 is 5 * 16 + 8, so its base is 8 and the answer is
  // true.
  const int base = model->GetModelType(true) & 0xF;
  return base == 2 || base == 4 || base == 8;
}

bool IsOneOf(const CString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Returns 0 for no control, or 9 or 10 for one of two control ids. r must not be null. A choice
// needs at least two prediction sets in the project that the series belongs to.
int DataSourceSection(const OzDataSeries& s, const OzProjectData* r, const CString& y) {
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  if (project == nullptr || project->GetNumPredictionSets() <= 1 || y == "BatchVIP") return 0;
  if (y == "WaveCorr" || y == "XObs" || RequiresAligned(r)) return 10;
  if (r->miKind != 1) return 0;
  std::unique_ptr<OzProjectData> form(OzProjectDataRegistry::Instance().Create(GetPredictionSetVectorName(y)));
  // Some names have no prediction-set form of their own because they already contain PS, so the
  // lookup is repeated with it cut out: DModXPS+ becomes DModX+. Searching from position 1 leaves
  // a leading PS alone. The created object only proves that the name is registered and is freed on
  // return.
  if (!form && y.Find("PS", 1) >= 1) {
    CString shorter = y;
    const int at = y.Find("PS", 1);
    shorter = y.Left(at) + y.Mid(at + 2);
    form.reset(OzProjectDataRegistry::Instance().Create(shorter));
  }
  if (!form) return 0;
  const bool cusum = s.ShowCUSUM && s.CanShowCUSUM();
  // The conditional applies to the whole chain of tests: a column plot, a visible CUSUM or a third
  // axis each give 10, and 9 is left for the rest.
  return s.ViewType == OzDataSeries::Column || cusum || s.GetAxis3DSeries(0) != nullptr ? 10 : 9;
}

}  // namespace

// Only ever turns the flag off. A flag the caller has already cleared stays cleared whatever the
// title says.
bool IsXSectionEnabled(PlotSectionContext& context) {
  if (IsSPlotView(context)) context.XEnabled = false;
  return context.XEnabled;
}
bool IsYSectionEnabled(PlotSectionContext& context) {
  if (IsSPlotView(context)) context.YEnabled = false;
  return context.YEnabled;
}
bool IsZSectionEnabled(PlotSectionContext& context) {
  if (IsSPlotView(context)) context.ZEnabled = false;
  return context.ZEnabled;
}

CString GetXAxisCaption(PlotSectionContext& context) {
  if (context.Series == nullptr) return CString();
  const OzProjectData* xr = context.Series->GetXAxisSeries(0);
  // A missing x series counts as plotting against Num, whereas GetZAxisCaption returns no text for
  // a missing z series.
  if (xr == nullptr || xr->GetName() == "Num") return "X-Axis: Num";
  if (xr->GetName() == "TCorr" || TakesOneComponent(xr)) return "X-Axis: select component:";
  if (xr->miKind == 2 && context.Series->ViewType == OzDataSeries::Column) return "X-Axis: X-Variables";
  return CString();
}

// Must use the same test as the component caption in GetXAxisCaption, or the pane would show a
// selector without its label or the reverse.
bool HasXComponentChoice(PlotSectionContext& context) {
  if (!IsXSectionEnabled(context) || context.Series == nullptr) return false;
  const OzProjectData* xr = context.Series->GetXAxisSeries(0);
  return xr != nullptr && (xr->GetName() == "TCorr" || TakesOneComponent(xr));
}

std::list<SectionChoice> GetSPlotXChoices(PlotSectionContext& context) {
  if (context.Series == nullptr || !context.Series->IsSPlot()) return {};
  // These are the x names that OzDataSeries::IsSPlot accepts; a name missing there would make the
  // plot stop counting as an S-plot once chosen.
  return {{"CoeffCS", -1}, {"WStar", 1}, {"p", 1}};
}

CString GetZAxisCaption(PlotSectionContext& context) {
  if (context.Series == nullptr) return CString();
  const OzProjectData* zr = context.Series->GetAxis3DSeries(0);
  if (zr == nullptr) return CString();
  if (zr->GetName() == "Num") return "Z-Axis: Num";
  if (TakesOneComponent(zr)) return "Z-Axis: select component:";
  if (zr->miKind == 2 && context.Series->ViewType == OzDataSeries::Column) return "Z-Axis: X-Variables";
  return CString();
}

// Both outputs are reset first, so each path that sets nothing means no control. Some sections,
// such as 12, 13 and 17, set only the id and leave the caption empty.
void GetSectionCaption(PlotSectionContext& context, CString& caption, int section, int& id) {
  caption.Empty();
  id = 0;
  OzDataSeries* s = context.Series;
  const OzProjectData* r = s != nullptr ? s->GetSeries(0, 0) : nullptr;
  if (r == nullptr) return;
  const CString y = r->GetName();
  const OzProjectData* xr = s->GetXAxisSeries(0);
  const CString x = xr != nullptr ? xr->GetName() : CString();
  OzmiraProject* current = GetCurrentProject(false);
  const bool connected = current != nullptr && current->HasConnectedProject(nullptr);
  const bool batchProject = current != nullptr && current->IsBatchProject();
  const bool batchLevel = current != nullptr && current->GetProject() != nullptr && current->GetProject()->IsUpperLevel();
  const bool filtered = current != nullptr && current->HasSpectralFilter();
  const auto set = [&](int value, const char* text) {
    id = value;
    caption = text;
  };
  switch (section) {
    case 1:
      if (!IsYSectionEnabled(context)) break;
      if (y == "T2Range" || y == "BatchT2Range")
        set(1, "T2 Range 'from' component:");
      else if (y == "TCorr" || (y == "BatchVIP" && RawModelHasY()) || TakesOneComponent(r))
        set(1, "Y-Axis: select component:");
      break;
    case 2:
      if (y == "T2Range" || y == "BatchT2Range") set(2, "T2 Range 'to' component:");
      break;
    case 3: {
      const bool yx = IsOneOf(y, {"YVar", "YVarPS", "YPred", "YPredPS"}) && IsOneOf(x, {"YVar", "YVarPS", "YPred", "YPredPS"});
      if (((y == "CoeffCS" || y == "YVarRes") && s->IsSingleVectorPlot()) || (y == "BatchVIP" && RawModelHasY()) || yx)
        set(3, "Select Y-Variable:");
      break;
    }
    case 4:
      if (y == "BatchVIP" ||
          (IsTrendSeriesName(y) && x == "Num" && s->GetAxis3DSeries(0) == nullptr && !s->CalculateHistogram))
        set(4, "Select variables:");
      break;
    case 6:
      if (y == "XObs" && x == "Num") {
        id = 6;
        caption = ExpandLingo("Select $(Observation;pl):");
      }
      break;
    case 7:
      if ((r->miKind == 1 || r->miKind == 2) && !RequiresAligned(r) && !s->CalculateHistogram && y != "VarAvg" &&
          s->ViewType != OzDataSeries::List)
        set(7, "Label:");
      break;
    case 8:
      if (s->IsColorByApplicable()) set(8, "Color by:");
      break;
    case 9:
      // The id can differ from the section number here: section 9 answers with 9 or 10. Section 10
      // has no case of its own and yields 0.
      if (const int value = DataSourceSection(*s, r, y)) set(value, "Select data source:");
      break;
    case 11:
      if (RequiresAligned(r)) set(11, "Select batches");
      break;
    case 12:
      if (s->CanShowErrorBars()) id = 12;
      break;
    case 13:
      if (s->HasLimits()) id = 13;
      break;
    case 14:
    case 15:
      // One condition serves both numbers: 14 is for a series of the current project and 15 for
      // one of the connected project, so at most one of them is offered for a series.
      if (r->mbConnectedProject == (section == 15) && x == "Num" && connected && filtered) id = section;
      break;
    case 16:
      if (y == "BatchVariable") set(16, "Select X-variables:");
      break;
    case 17:
      // Sections 17 and 18 exclude each other. This one needs a series of the current project
      // below batch level, and 18 needs a connected-project series or the batch level.
      if (!r->mbConnectedProject && !RequiresAligned(r) && y != "BatchVIP" && y.Left(4) != "Cont" && connected &&
          !batchLevel && batchProject)
        id = 17;
      break;
    case 18:
      if (y.Left(4) != "Cont" && y != "BatchVIP" && (r->mbConnectedProject || batchLevel) && !RequiresAligned(r) &&
          connected && batchProject)
        id = 18;
      break;
    case 19: {
      if (!RequiresAligned(r) && y != "BatchVIP") break;
      NCDataSet* primary = current != nullptr ? current->GetPrimaryDataSet() : nullptr;
      if (primary == nullptr) break;
      const auto* phases = primary->GetPhaseInfoVector();
      // With a single phase there is nothing to select, so the control appears from two phases on.
      if (phases != nullptr && phases->size() > 1) set(19, "Select phases");
      break;
    }
    default:
      break;
  }
}
