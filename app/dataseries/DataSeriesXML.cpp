// The state of a data series in XML, and the expansion of batch series
// saved for all phases over the phase models of the current project.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Owns a section object handed out by CreateSubSection or GetAllSubSections style calls for the
// length of one scope.
typedef std::unique_ptr<ConfigurationSection> SectionPtr;

// The name is stored beside the request's own keys because ReadRequest needs it to create an
// object of the right kind before ReadXML can fill it.
void WriteRequest(ConfigurationSection& section, const OzProjectData& request) {
  section.WriteKey("Name", static_cast<const char*>(request.GetName()));
  request.WriteXML(section);
}

std::vector<int> AsVector(const std::list<int>& list) { return std::vector<int>(list.begin(), list.end()); }
std::list<int> AsList(const std::vector<int>& values) { return std::list<int>(values.begin(), values.end()); }

// The request a child element names, its keys read; null for an unknown name.
OzProjectData* ReadRequest(const ConfigurationSection& child) {
  // A missing Name key gives null just as an unknown name does. The caller owns the returned
  // request and must hand it to a group or an axis.
  CString name;
  if (!child.ReadKey("Name", name)) return nullptr;
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  if (request != nullptr) request->ReadXML(child);
  return request;
}

// The pointers returned belong to the vector in hold and stay valid only until hold is reset or
// destroyed. Passing the same hold to a second call therefore ends the first list. No matching
// sections give an empty list.
std::vector<ConfigurationSection*> Children(const ConfigurationSection& section, const char* name,
                                            std::unique_ptr<ConfigurationSectionVector>& hold) {
  hold.reset(section.GetAllSubSections(name));
  std::vector<ConfigurationSection*> children;
  if (hold)
    for (auto& child : *hold) children.push_back(child.Get());
  return children;
}

}  // namespace

// Writes a setting only when it differs from its default, to keep the section short. ReadXML
// leaves a setting as it stands when its key is missing, so a key may be left out here only for
// the value a fresh series starts with. Groups, series and selections are numbered from 1.
void OzDataSeries::WriteXML(ConfigurationSection& section) const {
  for (std::size_t k = 0; k < Groups.size(); ++k) {
    const DataSeriesGroup& group = Groups[k];
    SectionPtr element(section.CreateSubSection("Group", static_cast<int>(k) + 1));
    for (std::size_t i = 0; i < group.Series.size(); ++i) {
      SectionPtr child(element->CreateSubSection("Series", static_cast<int>(i) + 1));
      WriteRequest(*child, *group.Series[i]);
      // Only a hidden request (0) is recorded. The state 2, which GetGroupData sets when the data
      // could not be fetched, is saved like a visible one, so the request is tried again after
      // loading.
      if (group.Visible[i] == 0) child->WriteBool("Visible", false);
    }
    if (group.XAxisSeries) {
      SectionPtr child(element->CreateSubSection("XAxisSeries", 1));
      WriteRequest(*child, *group.XAxisSeries);
    }
    if (group.Axis3DSeries) {
      SectionPtr child(element->CreateSubSection("Axis3DSeries", 1));
      WriteRequest(*child, *group.Axis3DSeries);
    }
  }
  // A list that starts with 0, the workset, is not stored. ReadXML then takes the prediction sets
  // that are active in the project at that time.
  if (!Predictions.empty() && Predictions.front() != 0) section.WriteIntVector("Predictions", AsVector(Predictions));
  if (ShowCUSUM) section.WriteBool("ShowCUSUM", true);
  if (ShowLimits) section.WriteBool("ShowLimits", true);
  if (ShowErrorBars != 2) section.WriteInt("ShowErrorBars", ShowErrorBars);
  // The order is saved as a word. ReadXML also accepts the digits 1 and 2 for the same two orders.
  if (SortData != 0) section.WriteKey("SortData", SortData == 1 ? "Ascending" : "Descending");
  if (SortData != 0 && SortBy > 0) section.WriteInt("SortBy", SortBy);
  if (CalculateHistogram) section.WriteBool("CalculateHistogram", true);
  if (MakeNormalProbabilityPlot) section.WriteBool("MakeNormalProbabilityPlot", true);
  if (Legend != 0) section.WriteInt("Legend", Legend);
  if (VariableLabelChoice.Column != -1) section.WriteInt("VariableLabel", VariableLabelChoice.Column);
  if (VariableLabelChoice.LimitStart != 1 || VariableLabelChoice.LimitLength != -1) {
    section.WriteInt("VarLabelLimitStart", VariableLabelChoice.LimitStart);
    section.WriteInt("VarLabelLimitLength", VariableLabelChoice.LimitLength);
  }
  if (ObservationLabelChoice.Column != -1) section.WriteInt("ObservationLabel", ObservationLabelChoice.Column);
  if (ObservationLabelChoice.LimitStart != 1 || ObservationLabelChoice.LimitLength != -1) {
    section.WriteInt("ObsLabelLimitStart", ObservationLabelChoice.LimitStart);
    section.WriteInt("ObsLabelLimitLength", ObservationLabelChoice.LimitLength);
  }
  if (ColorBy != 0) section.WriteInt("ColorBy", ColorBy);
  if (ViewType != NotSet) section.WriteKey("ViewType", ViewKindName(ViewType));

  // Without selections the section ends here, with neither a project ID nor a Selections element.
  if (SelectedVariables.empty() && SelectedObservations.empty() && SelectedVariableLabels.empty() &&
      SelectedObservationLabels.empty())
    return;
  OzmiraProject* project = SeriesProject();
  CString id;
  // The selections are item numbers that mean something only within this project, so its ID goes
  // with them and ReadXML drops them when the ID differs. Without a project 0 is written.
  id.Format("%lu", project != nullptr && project->GetProject() != nullptr ? project->GetProject()->GetProjectID() : 0UL);
  section.WriteKey("ProjectID", static_cast<const char*>(id));
  // The element number is the place of the source in Predictions, not the source's own number.
  // With Predictions 2 and 3, Selections 1 belongs to set 2 and Selections 2 to set 3. ReadXML
  // counts the same way.
  int d = 0;
  for (int s : Predictions) {
    SectionPtr element(section.CreateSubSection("Selections", ++d));
    if (!SelectedVariableLabels.empty()) {
      int n = 0;
      for (const auto& column : SelectedVariableLabels) {
        const auto list = column.second.find(s);
        // The skip comes before n is raised, so the elements written stay numbered without gaps.
        if (list == column.second.end()) continue;
        SectionPtr child(element->CreateSubSection("SelectedVariableLabels", ++n));
        child->WriteInt("VarLabel", column.first);
        child->WriteIntVector("Variables", AsVector(list->second));
      }
    }
    if (!SelectedObservationLabels.empty()) {
      const int count = ObservationCount(s);
      int n = 0;
      for (const auto& column : SelectedObservationLabels) {
        if (column.first == -1) continue;
        const auto list = column.second.find(s);
        // An empty list, or one as long as the number of observations in the source, restricts
        // nothing and is left out. With 40 observations a list of 40 is skipped and one of 39 is
        // written.
        if (list == column.second.end() || list->second.empty() ||
            static_cast<int>(list->second.size()) == count)
          continue;
        SectionPtr child(element->CreateSubSection("SelectedObservationLabels", ++n));
        child->WriteInt("ObsLabel", column.first);
        child->WriteIntVector("Observations", AsVector(list->second));
      }
    }
    if (const auto found = SelectedObservations.find(s); found != SelectedObservations.end())
      element->WriteIntVector("SelectedObservations", AsVector(found->second));
    if (const auto found = SelectedVariables.find(s); found != SelectedVariables.end())
      element->WriteIntVector("SelectedVariables", AsVector(found->second));
  }
}

// Works in a fixed order: groups, the expansion over phases, the sources, the plain settings, and
// last the selections, which are keyed by the sources. It returns false when an axis names an
// unknown vector, the expansion fails or no series is left. The groups have been replaced by then,
// so a caller must not go on using the object as if it were unchanged.
bool OzDataSeries::ReadXML(ConfigurationSection& section) {
  Groups.clear();
  Predictions.clear();
  std::unique_ptr<ConfigurationSectionVector> groupHold;
  const std::vector<ConfigurationSection*> groups = Children(section, "Group", groupHold);
  Groups.resize(groups.size());

  // The batch numbers that exist now, used below to drop stored batches that are gone. The list
  // stays empty unless the current project is a batch project below the upper level.
  std::vector<int> batches;
  OzmiraProject* main = GetCurrentProject(false);
  if (main != nullptr && main->GetProject() != nullptr && main->GetProject()->IsBatchProject() &&
      !main->GetProject()->IsUpperLevel()) {
    // A chart saved for a prediction set numbers the batches by that set's
    // own list, as its charts do; the workset's batches are no test of them.
    std::vector<int> stored;
    section.ReadIntVector("Predictions", stored);
    NCProject* nc = main->GetProject();
    if (!stored.empty() && stored.front() > 0) {
      NCDataSet* set = nc->GetDataSet(nc->GetDataSetNumber(stored.front()));
      const BatchInfoVector* list = set != nullptr ? set->GetBatchInfoVector() : nullptr;
      // Batches are numbered by their place in the set's list, so a set with three batches gives
      // 1, 2 and 3.
      for (int b = 1; list != nullptr && b <= static_cast<int>(list->size()); ++b) batches.push_back(b);
      // GetDataSet counts a use that has to be given back, and the list belongs to the set, so
      // this comes after the last look at the list.
      if (set != nullptr) set->DecrementUseCount();
    } else {
      // The prototype's own vector does not matter here; it only serves as an object on which
      // GetBatchIndexes can be called.
      OzProjectData* any = OzProjectDataRegistry::Instance().GetPrototypes().empty()
                               ? nullptr
                               : OzProjectDataRegistry::Instance().GetPrototypes().begin()->second;
      if (any != nullptr) any->GetBatchIndexes(batches);
    }
  }

  bool expand = false;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    std::unique_ptr<ConfigurationSectionVector> seriesHold;
    for (ConfigurationSection* child : Children(*groups[k], "Series", seriesHold)) {
      OzProjectData* request = ReadRequest(*child);
      // A series with an unknown name is passed over and the rest of the group is kept, whereas an
      // unknown axis further down ends the reading.
      if (request == nullptr) continue;
      AddSeries(request, static_cast<int>(k));
      bool visible = true;
      // AddSeries has just appended the request, so the last entry of Visible is its own.
      if (child->ReadBool("Visible", visible) && !visible) Groups[k].Visible.back() = 0;
      if (request->miRequiredSettings & OzProjectData::UsesAligned) {
        // A leading -1 marks a series saved for all phases. It is only noted here, because the
        // expansion replaces the groups and has to wait until they are all read.
        if (!request->mIndexes2.empty() && request->mIndexes2.front() == -1) expand = true;
        // A leading number above 0 means real batches; a list that starts with 0 is left alone.
        // With batches 1 to 6 present, a stored 2, 5, 9 becomes 2, 5, while a stored 8, 9 has
        // nothing left and falls back to batch 1, the first one present.
        if (!request->mIndexes1.empty() && request->mIndexes1.front() > 0) {
          std::vector<int> kept;
          for (int entry : request->mIndexes1)
            if (std::find(batches.begin(), batches.end(), entry) != batches.end()) kept.push_back(entry);
          if (kept.empty() && !batches.empty()) kept.push_back(batches.front());
          request->mIndexes1 = kept;
        }
      }
    }
    for (const char* axis : {"XAxisSeries", "Axis3DSeries"}) {
      // CreateSubSection is used for writing and for reading, so HasSection is asked first to tell
      // a stored axis from an absent one.
      if (!groups[k]->HasSection(axis, 1)) continue;
      SectionPtr child(groups[k]->CreateSubSection(axis, 1));
      OzProjectData* request = ReadRequest(*child);
      if (request == nullptr) return false;
      if (std::string(axis) == "XAxisSeries")
        Groups[k].XAxisSeries.reset(request);
      else
        Groups[k].Axis3DSeries.reset(request);
    }
  }
  if (expand && !ExpandOverPhaseModels()) return false;
  if (!HasSeries()) return false;

  OzmiraProject* project = SeriesProject();
  if (project != nullptr) {
    std::vector<int> stored;
    section.ReadIntVector("Predictions", stored);
    // A set that the project does not have is dropped. In a project with two prediction sets a
    // stored 1, 4 becomes 1.
    for (int entry : stored)
      if (entry >= 0 && entry <= project->GetNumPredictionSets()) Predictions.push_back(entry);
    if (Predictions.empty()) {
      const std::vector<int> active = project->GetActivePredictionSets();
      Predictions = AsList(active);
      // The active sets are taken over only if the first vector has a counterpart for prediction
      // sets. The test is made when there are several sets or the first is above 1; without a
      // counterpart, sets 2 and 3 give way to the workset. A lone 0 or 1 is kept untested.
      if (!active.empty() && (active.front() > 1 || active.size() > 1)) {
        std::unique_ptr<OzProjectData> known(
            OzProjectDataRegistry::Instance().Create(GetPredictionSetVectorName(GetSeries(0, 0)->GetName())));
        if (!known) Predictions.clear();
      }
    }
    // Later code reads the front of Predictions, so with a project at hand the list must not stay
    // empty.
    if (Predictions.empty()) Predictions.push_back(0);
  }

  bool flag = false;
  if (section.ReadBool("ShowCUSUM", flag)) ShowCUSUM = flag;
  if (section.ReadBool("ShowLimits", flag)) ShowLimits = flag;
  if (section.ReadBool("CalculateHistogram", flag)) CalculateHistogram = flag;
  if (section.ReadBool("MakeNormalProbabilityPlot", flag)) MakeNormalProbabilityPlot = flag;
  int value = 0;
  // Numbers outside the known range fall back to the default, so 7 is read as 2. Legend below does
  // the same with 0.
  if (section.ReadInt("ShowErrorBars", value)) ShowErrorBars = value == 0 ? 0 : value == 1 ? 1 : 2;
  CString text;
  // An empty text counts as unsorted, while a word that is not known leaves the order as it was.
  if (section.ReadKey("SortData", text)) {
    if (text == "" || text == "None" || text == "0")
      SortData = 0;
    else if (text == "Ascending" || text == "1")
      SortData = 1;
    else if (text == "Descending" || text == "2")
      SortData = 2;
  }
  if (section.ReadInt("SortBy", value)) SortBy = value;
  if (section.ReadInt("Legend", value)) Legend = value == 1 ? 1 : value == 2 ? 2 : 0;
  if (section.ReadInt("VariableLabel", value)) VariableLabelChoice.Column = value;
  if (section.ReadInt("VarLabelLimitStart", value)) VariableLabelChoice.LimitStart = value;
  if (section.ReadInt("VarLabelLimitLength", value)) VariableLabelChoice.LimitLength = value;
  if (section.ReadInt("ObservationLabel", value)) ObservationLabelChoice.Column = value;
  if (section.ReadInt("ObsLabelLimitStart", value)) ObservationLabelChoice.LimitStart = value;
  if (section.ReadInt("ObsLabelLimitLength", value)) ObservationLabelChoice.LimitLength = value;
  if (section.ReadInt("ColorBy", value)) ColorBy = value;
  if (section.ReadKey("ViewType", text)) {
    // The name is compared with those of kinds 0 to 7. A single digit from 0 to 4 is taken as the
    // kind itself, so "3" gives kind 3.
    for (int kind = 0; kind <= 7; ++kind)
      if (text == ViewKindName(kind)) ViewType = kind;
    if (text.GetLength() == 1 && text[0] >= '0' && text[0] <= '4') ViewType = text[0] - '0';
  } else if (IsPlottedAgainstNum()) {
    ViewType = Configuration->plotSettings.GetPlotType(GetSeries(0, 0)->GetName());
  }

  // Cleared before the project is compared, so that item numbers from an earlier state cannot
  // survive when the stored ones are refused.
  SelectedVariables.clear();
  SelectedObservations.clear();
  SelectedVariableLabels.clear();
  SelectedObservationLabels.clear();
  CString storedID;
  if (project != nullptr && project->GetProject() != nullptr && section.ReadKey("ProjectID", storedID)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(storedID, &end, 10);
    // The whole text has to be a number: an empty text leaves end at the start, and "12a" stops at
    // the letter. Both are refused, as is the ID of another project.
    if (end != static_cast<const char*>(storedID) && *end == '\0' && id == project->GetProject()->GetProjectID()) {
      int d = 0;
      for (int s : Predictions) {
        ++d;
        if (!section.HasSection("Selections", d)) continue;
        SectionPtr element(section.CreateSubSection("Selections", d));
        std::unique_ptr<ConfigurationSectionVector> hold;
        // A label element without its column key names no column: it is
        // left out.
        for (ConfigurationSection* child : Children(*element, "SelectedVariableLabels", hold)) {
          int column = 0;
          std::vector<int> numbers;
          if (child->ReadInt("VarLabel", column) && child->ReadIntVector("Variables", numbers))
            SelectedVariableLabels[column][s] = AsList(numbers);
        }
        for (ConfigurationSection* child : Children(*element, "SelectedObservationLabels", hold)) {
          int column = 0;
          std::vector<int> numbers;
          if (child->ReadInt("ObsLabel", column) && child->ReadIntVector("Observations", numbers))
            SelectedObservationLabels[column][s] = AsList(numbers);
        }
        std::vector<int> numbers;
        if (element->ReadIntVector("SelectedVariables", numbers)) SelectedVariables[s] = AsList(numbers);
        numbers.clear();
        if (element->ReadIntVector("SelectedObservations", numbers)) SelectedObservations[s] = AsList(numbers);
      }
    }
  }

  // The filter is applied after the stored selections and replaces them for the lists it sets.
  // WriteXML stores no filter, so its outcome is saved later as plain selections.
  if (section.HasSection("Filter", 1)) {
    SectionPtr filter(section.CreateSubSection("Filter", 1));
    CString kind;
    if (filter->ReadKey("ApplyFilter", kind)) {
      if (kind == "S-Plot") {
        std::unique_ptr<OzProjectData> p(OzProjectDataRegistry::Instance().Create("p"));
        std::unique_ptr<OzProjectData> q(OzProjectDataRegistry::Instance().Create("PCorr"));
        std::unique_ptr<ProjectData> pValues, qValues;
        if (p && q) {
          // Both vectors are read for the first component, whatever component the series itself
          // shows.
          p->miComponent1 = q->miComponent1 = 1;
          try {
            pValues = p->GetData();
            qValues = q->GetData();
          } catch (const Exception&) {
            // A project without loadings gives no selection.
          }
        }
        if (pValues && qValues && pValues->SizeRows() > 0 && qValues->SizeRows() > 0) {
          // The two tables are compared column by column, which works only as far as both reach.
          const int n = std::min(pValues->SizeColumns(), qValues->SizeColumns());
          float pMin = 0, pMax = 0, qMin = 0, qMax = 0;
          for (int j = 1; j <= n; ++j) {
            const float pj = pValues->GetData(1, j), qj = qValues->GetData(1, j);
            // The first column sets all four extremes. Starting from 0 instead would give a wrong
            // minimum when all values are positive.
            if (j == 1 || pj < pMin) pMin = pj;
            if (j == 1 || pj > pMax) pMax = pj;
            if (j == 1 || qj < qMin) qMin = qj;
            if (j == 1 || qj > qMax) qMax = qj;
          }
          std::list<int> taken;
          for (int j = 1; j <= n; ++j) {
            const float pj = pValues->GetData(1, j), qj = qValues->GetData(1, j);
            // A variable is taken when it lies beyond two thirds of an extreme in both vectors.
            // With p from -0.3 to 0.6 the limits are about -0.2 and 0.4, with PCorr from -0.9 to
            // 0.9 about -0.6 and 0.6. A variable at 0.5 and 0.8 is taken, one at 0.5 and 0.4 is
            // not. The signs of the two values need not agree.
            if ((pj < 0.666f * pMin || pj > 0.666f * pMax) && (qj < 0.666f * qMin || qj > 0.666f * qMax))
              taken.push_back(j);
          }
          // All shown sources get the same list. When the values could not be read this line is
          // not reached and the selections stay as they were.
          for (int s : Predictions) SelectedVariables[s] = taken;
        }
      } else if (kind == "selection" && main != nullptr) {
        SelectedItems& marks = main->GetMarkedItems();
        int model = main->GetActiveModelNumber();
        const SelectedItems::Marks observations = marks.GetMarkedObservations(0, model);
        // The number is fetched anew, so the second query does not depend on what the first call
        // may have left in model.
        model = main->GetActiveModelNumber();
        const SelectedItems::Marks variables = marks.GetMarkedVariables(model);
        for (int s : Predictions) {
          // The marks of the moment are copied for all sources. If nothing is marked the lists are
          // empty; GetGroupData then drops such an entry and shows everything, or gives no table
          // when it is called as strict.
          SelectedObservations[s] = std::list<int>(observations.begin(), observations.end());
          SelectedVariables[s] = std::list<int>(variables.begin(), variables.end());
        }
      }
    }
  }
  return true;
}

// Turns one saved series into a set of groups, one or two for a phase model of the current
// project. The settings come from the first group only; other groups are discarded. Without phases
// the groups stay and are merely pointed at the active model.
bool OzDataSeries::ExpandOverPhaseModels() {
  const OzProjectData* first = GetSeries(0, 0);
  if (first == nullptr) return false;
  const CString name = first->GetName();
  std::unique_ptr<OzProjectData> templ(OzProjectDataRegistry::Instance().Create(name));
  if (!templ) return false;
  const OzProjectData* source = first;
  // Settings are taken from the first series that names real batches, since a series with a
  // leading 0 is the aligned kind added below. If there is none, the first series serves. The
  // vector name remains that of the first series in either case.
  for (const auto& series : Groups[0].Series)
    if (!series->mIndexes1.empty() && series->mIndexes1.front() != 0) {
      source = series.get();
      break;
    }
  templ->CopySettings(*source);
  const bool aligned = templ->mbAligned;

  OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
  if (project == nullptr || project->GetProject() == nullptr) return false;
  NCDataSet* primary = project->GetPrimaryDataSet();
  const auto* phases = primary != nullptr ? primary->GetPhaseInfoVector() : nullptr;
  const int m = project->GetActiveModelNumber();
  if (phases == nullptr || phases->empty()) {
    for (DataSeriesGroup& group : Groups)
      for (auto& series : group.Series) {
        // Replaces the leading -1 in the series by the active model, adding the entry where the
        // list is empty.
        if (series->mIndexes2.empty())
          series->mIndexes2.push_back(m);
        else
          series->mIndexes2.front() = m;
      }
    return true;
  }
  // From here on first and source point to destroyed requests. What is still needed was copied
  // before: name, templ, aligned and project. A false return after this line leaves the series
  // without groups.
  Groups.clear();
  NCProject* nc = project->GetProject();
  std::unique_ptr<ModelInfo> info(nc->GetModelInfo(m));
  // The phase models are looked up through the model they share. If the active model is unknown or
  // has no such mother, there is nothing to expand over.
  std::unique_ptr<ModelInfo> mother(info ? nc->GetMotherModelInfo(info.get()) : nullptr);
  if (!mother) return false;
  const ModelUtilities::ModelList models =
      ModelUtilities::FindMatchingModels(nc, mother->modelNumber, true, ModelUtilities::MatchingModelE(2));
  std::vector<std::pair<int, int>> phaseModels;  // number, components
  int limit = INT_MAX;
  for (int i = 1; i <= models.Size(); ++i) {
    std::unique_ptr<ModelInfo> phase(nc->GetModelInfo(models[i]));
    // Models with fewer than two components are left out, and so they do not lower the common
    // limit either.
    if (!phase || phase->SizeComponents() < 2) continue;
    phaseModels.emplace_back(phase->modelNumber, phase->SizeComponents());
    limit = std::min(limit, phase->SizeComponents());
  }
  // The components are capped at the smallest count among the phase models kept, so that all
  // charts show the same ones. With models of 4, 2 and 1 components the last is left out and the
  // limit is 2, so a template asking for component 3 shows component 2 in both remaining charts.
  // Create cannot fail on an unknown name here, as templ was made from the same one. The receiver
  // owns the request.
  const auto make = [&](int k) {
    OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
    request->CopySettings(*templ);
    request->miComponent1 = std::min(request->miComponent1, limit);
    request->miComponent2 = std::min(request->miComponent2, limit);
    request->mIndexes2 = {k};
    return request;
  };
  int g = 0;
  for (const auto& [k, components] : phaseModels) {
    (void)components;
    SetXAxisSeries(g, OzProjectDataRegistry::Instance().Create("Num"));
    AddSeries(make(k), g);
    // Aligned data share one group for a phase. Batches as measured go into a group of their own,
    // and the aligned series follows in the next one. Three phase models thus give three groups or
    // six.
    if (!aligned) {
      ++g;
      SetXAxisSeries(g, OzProjectDataRegistry::Instance().Create("Num"));
    }
    OzProjectData* alignedRequest = make(k);
    // The leading 0 names no batch, so the check against existing batches in ReadXML passes it by
    // when the chart is saved and read again.
    alignedRequest->mIndexes1 = {0};
    alignedRequest->mbAligned = true;
    AddSeries(alignedRequest, g);
    ++g;
  }
  // True even if no phase model qualified; ReadXML then finds no series and fails there.
  return true;
}
