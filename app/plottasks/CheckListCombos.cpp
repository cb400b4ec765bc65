/*
 * Fills the check lists of the plot settings from the series, the project and its active model,
 * and turns the user's checks back into choices on the series. A Fill rebuilds its list with
 * redraw off and m_filling raised, so that handlers testing the flag do not take the rebuilding
 * for a choice. On the way back a handler looks up the active series holder, collects the checked
 * items, applies them to the series and refreshes the view; the class list talks to the active
 * statistics list instead. Several lists derive numbers from item positions, so the order in which
 * Fill adds items and the arithmetic in the apply step must change together.
 */
#include "app/plottasks/CheckListCombos.h"

#include <memory>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/CurrentDocument.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// These mark the select-all entry in its item data. They are negative so that the batch and phase
// handlers can drop the entry by testing the sign of the number.
constexpr int kSelectAllData = -2;
constexpr int kDeselectAllData = -1;

// Item data is pointer wide, so the value goes through unsigned on both ways. A stored -2 becomes
// 4294967294 without sign extension, and reading it back cuts to 32 bits and gives -2 again.
int ItemDataOf(const CComboBox& list, int item) { return static_cast<int>(static_cast<unsigned>(list.GetItemData(item))); }

int AddItemWithData(CComboBox& list, const char* text, int data) {
  const int item = list.AddString(text);
  list.SetItemData(item, static_cast<DWORD_PTR>(static_cast<unsigned>(data)));
  return item;
}

// The numbers of the batch models of the series' phases (or the active
// model when no request names a phase), each with its batches.
std::vector<int> CommonBatches(OzmiraProject& project, const OzDataSeries& series, int dataset) {
  std::vector<int> result;
  // Tells "nothing read yet" from an intersection that came out empty. Without it the first phase
  // would be intersected with an empty list and the result would stay empty. Phases with batches
  // {1,2,3} and {2,3,5} leave {2,3}.
  bool first = true;
  NCProject* nc = project.GetProject();
  for (int g = 0; g < series.GetGroupCount(); ++g) {
    // The first request of a group speaks for the whole group; groups without a request, or whose
    // request names no phase, do not narrow the result.
    const OzProjectData* r = series.GetSeries(g, 0);
    if (r == nullptr || r->mIndexes2.empty() || r->mIndexes2.front() < 0) continue;
    const int model = nc != nullptr ? nc->GetModelNumber(r->mIndexes2.front()) : 0;
    const std::vector<int> batches = project.GetBatchIndexes(model, dataset);
    result = first ? batches : IntersectAscending(result, batches);
    first = false;
  }
  return result;
}

// The smallest component count over the models of the checked phases;
// -1 when none is found.
int PhaseComponentLimit(OzmiraProject& project, const std::vector<int>& phases) {
  if (phases.empty()) return -1;
  const int limit =
      OzmiraModelUtilities::GetMinComponentsOverPhases(phases, project.GetProject(), project.GetActiveModelNumber());
  // The helper reports the largest int when it met no model to take a minimum from; passed on as
  // it is, that would read as a huge component count.
  return limit == 2147483647 ? -1 : limit;
}

void ShowListError(const CString& text) {
  OvMessageBox(AfxGetMainWnd(), text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

}  // namespace

// The select-all entry has no number of its own, so callers filter the result by range before they
// use it as batch or phase numbers.
std::vector<int> GetCheckedItemData(const CheckComboBox& list) {
  std::vector<int> data;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetCheck(i)) data.push_back(ItemDataOf(list, i));
  return data;
}

// Takes over the two notifications that can mean a new choice, a changed selection and a closed
// list, and leaves the rest to the base class. TRUE ends the handling here, so the parent window
// does not process the same notification again.
BOOL PlotCheckListBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_CLOSEUP)) {
    // The base keeps its own bookkeeping of the list before the choice runs.
    CheckComboBox::OnChildNotify(message, wParam, lParam, result);
    RoutePlotSettingNotify(*this, message, wParam);
    return TRUE;
  }
  return CheckComboBox::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- data sources

PredictionsetComboBox::PredictionsetComboBox() { DisableFlatStyle(true); }

// Item 0 stands for data set 1 but carries the number 0, the way Predictions writes it; the
// following items carry the set numbers from 2 upwards.
void PredictionsetComboBox::Fill(OzDataSeries* series) {
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  OzmiraProject* project = GetCurrentProject(false);
  if (series != nullptr && project != nullptr) {
    std::vector<CString> names;
    AddItemWithData(*this, project->GetDataSetName(1, false), 0);
    for (int set = 2; set <= project->GetNumPredictionSets(); ++set)
      AddItemWithData(*this, project->GetDataSetName(set, false), set);
    // The checks come from the series' own choice, else from the project's active prediction sets,
    // else from item 0 alone, so there is something to check in each case.
    std::vector<int> entries(series->Predictions.begin(), series->Predictions.end());
    if (entries.empty()) entries = project->GetActivePredictionSets();
    if (entries.empty()) entries = {0};
    for (int e : entries) {
      if (e == 0) {
        SetCheck(0, true);
        continue;
      }
      // Sets are found by their displayed name, not by position. An entry of 1 yields the name of
      // the first data set and so checks item 0, just as 0 does.
      const CString name = project->GetDataSetName(std::max(e, 1), false);
      for (int i = 0; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        if (text == name) SetCheck(i, true);
      }
    }
  }
  SetRedraw(TRUE);
  m_filling = false;
}

void PredictionsetComboBox::OnCloseUp() {
  if (m_filling) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  // Kept so that the choice can be taken back when the view cannot be built with the new one.
  const std::list<int> old = series->Predictions;
  std::list<int> predictions;
  // The reverse of the order in Fill: item 0 is written as 0, item 1 as set 2, item 3 as set 4.
  // This holds as long as Fill adds the sets without gaps.
  for (int i = 0; i < GetCount(); ++i)
    if (GetCheck(i)) predictions.push_back(i == 0 ? 0 : i + 1);
  // An empty choice falls back to the first data set, so the series is not left without a data
  // source.
  if (predictions.empty()) predictions.push_back(0);
  series->SetPredictions(predictions);
  try {
    UpdateSeriesView(*holder, nullptr);
  } catch (const Exception& e) {
    // The old choice goes back into the series before the message appears, so whatever reads the
    // series meanwhile finds the last choice that worked.
    series->SetPredictions(old);
    ShowListError(e.Why());
  }
}

// ---------------------------------------------------------------- classes

namespace {

// Gives null unless the active view is a list view showing a descriptive statistics list. A
// dynamic_cast of a null view is null as well, so a missing view needs no test of its own.
DescriptiveStatisticsListInterface* ActiveStatisticsList() {
  auto* view = dynamic_cast<OzmiraListView*>(GetActiveView());
  return view != nullptr ? dynamic_cast<DescriptiveStatisticsListInterface*>(view->GetListInterface()) : nullptr;
}

}  // namespace

void ClassComboBox::Fill() {
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  OzmiraProject* project = GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  DescriptiveStatisticsListInterface* list = ActiveStatisticsList();
  if (model && list != nullptr) {
    model->GetObservationClasses();
    for (const CString& name : model->GetClasses(false)) AddString(name);
    // Classes count from 1 and items from 0, so class 3 checks item 2. Numbers beyond the listed
    // names are skipped, which covers a list that still holds classes the model no longer has.
    for (int c : list->GetClasses())
      if (c >= 1 && c <= GetCount()) SetCheck(c - 1, TRUE);
  }
  m_filling = false;
  SetRedraw(TRUE);
}

void ClassComboBox::OnCloseUp() {
  if (m_filling) return;
  DescriptiveStatisticsListInterface* list = ActiveStatisticsList();
  if (list == nullptr) return;
  std::vector<int> classes;
  for (int i = 0; i < GetCount(); ++i)
    if (GetCheck(i)) classes.push_back(i + 1);
  // The list is set again only when the choice differs, so closing without a change costs nothing.
  // The collected classes ascend and the comparison heeds order: {1,3} against a stored {3,1}
  // counts as a change.
  if (classes != list->GetClasses()) list->SetClasses(classes);
}

// ---------------------------------------------------------------- select all

void SelectAllCheckList::FillEntries(const std::vector<Entry>& entries, const std::vector<int>& checked,
                                     bool allChecked) {
  // With no entries the select-all entry is left out too, and the emptied list ends up disabled
  // below.
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  m_positions.clear();
  if (!entries.empty()) {
    // The text names what the next click will do, and the data tells OnSelChange which of the two
    // actions that is.
    AddItemWithData(*this, allChecked ? "Deselect All" : "Select All", allChecked ? kDeselectAllData : kSelectAllData);
    SetItemsWithoutCheckbox({0});
    // Remembers where each number landed, since batch and phase numbers may have gaps and do not
    // give the item position. Checked numbers that are not listed are passed over.
    for (const Entry& e : entries) m_positions[e.Number] = AddItemWithData(*this, e.Text, e.Number);
    for (int number : checked)
      if (auto found = m_positions.find(number); found != m_positions.end()) SetCheck(found->second, true);
  }
  SetRedraw(TRUE);
  EnableWindow(GetCount() > 1);
  m_filling = false;
}

int SelectAllCheckList::GetItemOfNumber(int number) const {
  auto found = m_positions.find(number);
  return found != m_positions.end() ? found->second : -1;
}

// Only a click on item 0 of a list with at least one real entry does anything here; checks on
// other items wait until the list closes. With three batches the first click on "Select All"
// checks items 1 to 3 and turns the entry into "Deselect All".
void SelectAllCheckList::OnSelChange() {
  const int last = GetLastSelected();
  if (last != 0 || GetCount() < 2) return;
  const int data = ItemDataOf(*this, 0);
  if (data == kSelectAllData) {
    // A combo box cannot rename an item, so the entry is deleted and inserted again at the same
    // place. The items behind it return to their old positions, which keeps m_positions valid. The
    // new item starts without data, so the data must be set again.
    DeleteString(0);
    InsertString(0, "Deselect All");
    SetItemData(0, static_cast<DWORD_PTR>(static_cast<unsigned>(kDeselectAllData)));
    SelectAll(true);
  } else if (data == kDeselectAllData) {
    SelectAll(false);
    DeleteString(0);
    InsertString(0, "Select All");
    SetItemData(0, static_cast<DWORD_PTR>(static_cast<unsigned>(kSelectAllData)));
    // The list never ends empty: the first entry stays checked.
    SetCheck(1, true);
  } else {
    return;
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// ---------------------------------------------------------------- batches

BatchComboBox::BatchComboBox() {
  SetNoSelectionString("No batches selected");
  EnableAllClear(false);
}

// Without a first request or a project the list keeps its old contents, and only its enabled state
// is brought up to date.
void BatchComboBox::Fill(OzDataSeries* series) {
  OzmiraProject* project = GetCurrentProject(false);
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  if (first == nullptr || project == nullptr || project->GetProject() == nullptr) {
    EnableWindow(GetCount() > 1);
    return;
  }
  // An empty choice or a leading 0 means data set 1. With several sets chosen the first decides,
  // so {3,4} lists the batches of set 3.
  const int dataset = series->Predictions.empty() || series->Predictions.front() == 0 ? 1 : series->Predictions.front();
  // Batch number b is the dataset's batch description b - 1 (the project's
  // own name map is keyed by batch identifiers, not by these numbers).
  std::vector<CString> names;
  NCProject* nc = project->GetProject();
  if (NCDataSet* data = nc->GetDataSet(dataset == 1 ? nc->GetDataSetNumber(1) : dataset)) {
    if (const BatchInfoVector* batches = data->GetBatchInfoVector())
      for (unsigned long i = 0; i < static_cast<unsigned long>(batches->size()); ++i) names.push_back((*batches)[i]->GetBatchName());
    // Gives back the use count held on the data set. The names were copied into CStrings before
    // this, so they outlive it.
    data->DecrementUseCount();
  }
  std::vector<Entry> entries;
  for (int b : CommonBatches(*project, *series, dataset)) {
    // Batch b takes names[b - 1]. A number beyond the names, or one with a blank name, is shown as
    // the number itself, so the batch can still be picked.
    const bool named = b >= 1 && b <= static_cast<int>(names.size()) && !names[static_cast<size_t>(b - 1)].IsEmpty();
    entries.push_back({b, named ? names[static_cast<size_t>(b - 1)] : CString(OvString::Format("%d", b))});
  }
  // Whether everything is checked is judged by comparing the counts, not the numbers themselves.
  FillEntries(entries, first->mIndexes1, first->mIndexes1.size() == entries.size());
}

void BatchComboBox::OnCloseUp() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  std::vector<int> checked;
  // Drops the select-all entry, whose data is negative; batch numbers start at 1.
  for (int d : GetCheckedItemData(*this))
    if (d > 0) checked.push_back(d);
  ApplyBatchChoice(*series, checked);
  UpdateSeriesView(*holder, nullptr);
}

// ---------------------------------------------------------------- phases

PhaseComboBox::PhaseComboBox() { EnableAllClear(false); }

void PhaseComboBox::Fill(OzDataSeries* series) {
  OzmiraProject* project = GetCurrentProject(false);
  if (series == nullptr || project == nullptr || project->GetProject() == nullptr) {
    EnableWindow(GetCount() > 1);
    return;
  }
  std::vector<Entry> entries;
  const int active = project->GetActiveModelNumber();
  NCProject* nc = project->GetProject();
  if (active > 0) {
    // The list of matching models counts from 1, hence the loop bounds. Without an active model no
    // entries are made and FillEntries empties and disables the list.
    const ModelUtilities::ModelList models =
        ModelUtilities::FindMatchingModels(nc, active, true, ModelUtilities::BatchClassModels);
    for (int i = 1; i <= models.Size(); ++i) {
      // The caller owns the returned info, so the unique_ptr frees it in each round. A model
      // without info gets no entry.
      std::unique_ptr<ModelInfo> info(nc->GetModelInfo(models[i]));
      if (info) entries.push_back({info->classOrPhase, info->GetClassPhaseName(info->classOrPhase)});
    }
  }
  std::vector<int> inUse;
  for (int g = 0; g < series->GetGroupCount(); ++g)
    for (int i = 0; i < series->GetSeriesCount(g); ++i) {
      const OzProjectData* r = series->GetSeries(g, i);
      // Each phase is collected once, because the count is compared with the number of entries
      // below. Five requests on phases 1, 1, 2, 3, 3 give {1,2,3}, which with three entries makes
      // the first entry "Deselect All".
      if (!r->mIndexes2.empty() && std::find(inUse.begin(), inUse.end(), r->mIndexes2.front()) == inUse.end())
        inUse.push_back(r->mIndexes2.front());
    }
  FillEntries(entries, inUse, !entries.empty() && inUse.size() == entries.size());
}

void PhaseComboBox::OnCloseUp() {
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  OzmiraProject* project = GetCurrentProject(false);
  if (holder == nullptr || project == nullptr) return;
  std::vector<int> phases;
  // Phase 0 is let through, unlike batch 0 in the batch list; only the negative select-all data is
  // dropped.
  for (int d : GetCheckedItemData(*this))
    if (d >= 0) phases.push_back(d);
  // The component limit is passed along so that the choice can respect the phase model with the
  // fewest components; it is -1 when there is no limit. The view is rebuilt only when the call
  // reports true.
  if (ApplyPhaseChoice(*series, phases, PhaseComponentLimit(*project, phases))) UpdateSeriesView(*holder, nullptr);
}

// ---------------------------------------------------------------- observations

MultiObservationCombo::MultiObservationCombo() {
  DisableFlatStyle(true);
  EnableRecalcDropWidth(false);
  SetAllSelectedString("All selected");
}

void MultiObservationCombo::Fill(OzDataSeries* series) {
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  OzmiraProject* project = first != nullptr ? GetCurrentProject(first->mbConnectedProject) : nullptr;
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  const int d = series == nullptr || series->Predictions.empty() || series->Predictions.front() == 0
                    ? 1
                    : series->Predictions.front();
  // Data set 1 also needs the model, because its rows are the model's observations; a prediction
  // set is listed from its own rows alone. Until this holds the list stays empty and disabled.
  if (project == nullptr || project->GetDataSet(d) == nullptr || (d == 1 && !model)) {
    EnableWindow(FALSE);
    SetRedraw(TRUE);
    m_filling = false;
    return;
  }
  // Both entries carry -1, so SetCheck tells them apart by their position, 0 or 1.
  AddItemWithData(*this, "Select all", -1);
  AddItemWithData(*this, "Select none", -1);
  SetItemsWithoutCheckbox({0, 1});
  // Each observation by its primary ID, as the lists name it: dataset d's
  // row i, or the model's observation i in the dataset; its number only
  // where the row has no identifier.
  NCDataSet* dataSet = project->GetDataSet(d);
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObsIDs();
  const NCObservations* observations = project->GetProject() != nullptr ? project->GetProject()->GetObservations() : nullptr;
  // Prediction sets count the rows of the data set, data set 1 the observations of the model. Item
  // data and later choices use this same numbering.
  const int n = d > 1 ? (ids != nullptr ? ids->Size() : 0) : model->GetNumObservations();
  for (int i = 1; i <= n; ++i) {
    CString text = OvString::Format("%d", i);
    const int row = d > 1 ? i : model->ModelToDatasetObservation(i, 0);
    const VarObsInfo* info = ids != nullptr && observations != nullptr && row >= 1 && row <= ids->Size()
                                 ? static_cast<const VarObsInfo*>((*observations)[(*ids)[row]])
                                 : nullptr;
    if (info != nullptr && *info->GetUserID(1) != '\0') text = info->GetUserID(1);
    AddItemWithData(*this, text, i);
  }
  for (int r = 0; r < series->GetSeriesCount(0); ++r) {
    const OzProjectData* request = series->GetSeries(0, r);
    if (request->GetName() != "XObs") continue;
    // A request without indexes stands for the whole set of observations, so every observation
    // item is checked.
    if (request->mIndexes1.empty()) {
      for (int i = 2; i < GetCount(); ++i) CheckComboBox::SetCheck(i, true);
    } else {
      // Observation o sits at item o + 1 because two entries come before it: observation 1 is item
      // 2. The bounds keep stray numbers off those two entries and off the end of the list.
      for (int o : request->mIndexes1)
        if (o >= 1 && o + 1 < GetCount()) CheckComboBox::SetCheck(o + 1, true);
    }
  }
  EnableWindow(TRUE);
  SetRedraw(TRUE);
  m_filling = false;
}

// Overridden to apply a check the moment it is made. Code that only wants to set boxes calls
// CheckComboBox::SetCheck by its qualified name, which does not come through here.
int MultiObservationCombo::SetCheck(int index, bool check) {
  const int result = CheckComboBox::SetCheck(index, check);
  if (m_filling) return result;
  // Index 0 checks every observation and index 1 clears them. The boxes are set through the base
  // class, so the series is updated once below and not once for each observation.
  if (index == 0 || index == 1) {
    m_filling = true;
    for (int i = 2; i < GetCount(); ++i) CheckComboBox::SetCheck(i, index == 0);
    m_filling = false;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  }
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return result;
  std::vector<int> observations;
  for (int i = 2; i < GetCount(); ++i)
    if (GetCheck(i)) observations.push_back(i - 1);
  // Lives until the function returns and so spans both the change of the series and the refresh.
  PlotTasksUpdateGuard guard(Pane);
  if (ApplyObservationChoice(*series, observations)) holder->Refresh();
  return result;
}

// ---------------------------------------------------------------- variables

MultiVariableCombo::MultiVariableCombo() {
  DisableFlatStyle(true);
  EnableRecalcDropWidth(false);
}

void MultiVariableCombo::Fill(OzDataSeries* series) {
  m_filling = true;
  SetRedraw(FALSE);
  ResetContent();
  // The counts are reset first, so a list that ends up empty does not keep the layout of the
  // previous series.
  m_counts = VariableListCounts();
  const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
  // A "BatchVIP" request offers X variables alone; the Y, predicted and score items are left out,
  // and their counts stay as reset.
  const bool vip = first != nullptr && first->GetName() == "BatchVIP";
  OzmiraProject* project = first != nullptr ? GetCurrentProject(vip ? false : first->mbConnectedProject) : nullptr;
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model) {
    const std::vector<CString> x = model->GetXVariableNames();
    const OzmiraModel::NameRows& yRows = model->GetYVariables();
    const std::vector<CString> y = yRows.empty() || vip ? std::vector<CString>() : yRows.front();
    for (const CString& name : x) AddString(name);
    // The counts describe the order of the items: X, Y, predicted Y, scores. With 3 X, 2 Y and 2
    // components, items 0 to 2 are X, 3 and 4 are Y, 5 and 6 predicted Y, 7 and 8 scores. A change
    // of the order here needs the same change where the items are decoded.
    m_counts.X = static_cast<int>(x.size());
    if (!vip) {
      for (const CString& name : y) AddString(name);
      for (const CString& name : y) AddString(OvString::Format("Pred. %s", static_cast<const char*>(name)));
      m_counts.Y = static_cast<int>(y.size());
      m_counts.Components = model->GetNumComponents();
      for (int a = 1; a <= m_counts.Components; ++a) AddString(OvString::Format("Scores t[%d]", a));
    }
    for (int item : GetCheckedVariableItems(*series, m_counts, m_counts.Components)) SetCheck(item, true);
  }
  SetRedraw(TRUE);
  m_filling = false;
}

void MultiVariableCombo::OnCloseUp() {
  if (m_filling) return;
  OzDataSeries* series = nullptr;
  OzDataSeriesHolder* holder = FindActiveSeriesHolder(&series);
  if (holder == nullptr) return;
  std::vector<int> checked;
  for (int i = 0; i < GetCount(); ++i)
    if (GetCheck(i)) checked.push_back(i);
  // Passes plain item positions; the counts kept from Fill give them their meaning, so both must
  // come from the same filling.
  if (ApplyVariableChoice(*series, checked, m_counts)) UpdateSeriesView(*holder, nullptr);
}
