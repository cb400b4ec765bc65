/*
 * Shows one group of result vectors as rows of a report control and builds a new group from those
 * rows when the user confirms. OnInitDialog fills the rows and the data-source box, OnValueChanged
 * keeps the cells of a row in step with the vector named in it, and OnOK turns the cells back into
 * vectors. The cells hold only names and numbers, so a vector is created afresh from its name
 * whenever its requirements are needed. Rows and cells are found by position: the last body row is
 * the blank one, and the cell order matches the report's columns.
 */
#include "app/dialogs/AddAndRemoveSeriesDlg.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogTemplate.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Both rectangles are in dialog units; OnInitDialog maps them to pixels before it creates the two
// controls, which are not part of the template.
const CRect kSeriesReportRect(7, 24, 321, 128);
const CRect kSourcesRect(53, 6, 178, 36);
constexpr int kAnyGroup = -1;

void RegisterAddAndRemoveSeriesTemplate() {
  // Runs at load and again from the dialog's constructor, where it comes before the base class
  // receives the template id. This test makes the second call harmless.
  if (ui::DialogTemplates::Find(AddAndRemoveSeriesDlg::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = AddAndRemoveSeriesDlg::kTemplateId;
  t.caption = "Add and/or Remove Series";
  t.rect = CRect(0, 0, 328, 154);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Button, IDOK, "OK", CRect(216, 133, 266, 147), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(271, 133, 321, 147), child},
      {WidgetKind::Static, IDC_STATIC, "Data source:", CRect(7, 6, 50, 18), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Button, AddAndRemoveSeriesDlg::kDeleteId, "&Delete", CRect(7, 133, 57, 147), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAddAndRemoveSeriesTemplate);

bool SeriesNameEndsWithCI(const CString& name) {
  const std::string text = static_cast<const char*>(name);
  // A name needs at least one character before the ending, so "CI" alone does not count as a
  // confidence interval.
  if (text.size() < 3) return false;
  return std::toupper(static_cast<unsigned char>(text[text.size() - 2])) == 'C' &&
         std::toupper(static_cast<unsigned char>(text[text.size() - 1])) == 'I';
}

bool SeriesNameContains(const CString& name, const char* part) {
  return std::string(static_cast<const char*>(name)).find(part) != std::string::npos;
}

// A null element gives kAnyGroup, which switches off the group filter in SeriesTypesOffered.
// Callers can therefore pass the result of GetSeries(0, 0) without testing it first.
int SeriesGroupCode(const OzProjectData* element) {
  return element != nullptr ? static_cast<int>(element->meVectorType) : kAnyGroup;
}

// The caller owns the new vector. Callers test the pointer, because the name may be blank, as it
// is in the new-series row.
std::unique_ptr<OzProjectData> SeriesCreate(const CString& name) {
  return std::unique_ptr<OzProjectData>(OzProjectDataRegistry::Instance().Create(name));
}

bool SeriesIsBatchProject(OzmiraProject* project) {
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  return nc != nullptr && (nc->IsBatchProject() || nc->IsUpperLevel());
}

// The short names a row of kind may take, in the registry's order.
std::vector<CString> SeriesTypesOffered(int kind, int group, bool offerNum, OzmiraProject* project) {
  // Starts from the registered prototypes and drops those that do not fit the project, the active
  // model, the row's kind or its group. "Num" is put in front without passing these filters.
  std::vector<CString> names;
  if (offerNum) names.emplace_back("Num");
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  const int lowBits = model != nullptr ? model->GetModelType(false) & 0x0F : 0;
  const bool batch = SeriesIsBatchProject(project);
  for (const auto& [key, prototype] : OzProjectDataRegistry::Instance().GetPrototypes()) {
    const CString name = key.c_str();
    if (SeriesNameContains(name, "Batch") && !batch) continue;
    if (name == "TCorr") continue;
    if (lowBits == 8 && name == "YPredPScvSE") continue;
    if (!prototype->IsAvailable(kind)) continue;
    // A name that the prediction-set mapping returns unchanged is left out, apart from the two
    // listed here. OnOK accepts those two only when the original dataset is not selected.
    if (GetPredictionSetVectorName(name) == name && name != "YPredPScvSE" && name != "DModXPS+") continue;
    // Names ending in CI are not offered, just as AddSeriesRow makes no row for them.
    if (name.Left(4).CompareNoCase("Cont") == 0 || SeriesNameEndsWithCI(name)) continue;
    if (group != kAnyGroup && SeriesGroupCode(prototype) != group) continue;
    names.push_back(name);
  }
  return names;
}

}  // namespace

// The toolkit's report control has no runtime class of its own: the chain goes to CWnd.
IMPLEMENT_DYNCREATE(OzmiraReportControl, CWnd)

// ---- Record items --------------------------------------------------------------

SeriesTypeReportRecordItem::SeriesTypeReportRecordItem(const char* name, int kind, int group, bool offerNum,
                                                       OzmiraProject* project)
    : m_name(name), m_project(project) {
  Offer(kind, group, offerNum, name);
}

void SeriesTypeReportRecordItem::Offer(int kind, int group, bool offerNum, const char* name) {
  m_name = name;
  CXTPReportRecordItemEditOptions* options = GetEditOptions(nullptr);
  // Offer runs again on an existing item when the group changes, so the old choices go first and
  // the combo button is added only if it is not there yet.
  options->GetConstraints()->RemoveAll();
  for (const CString& offered : SeriesTypesOffered(kind, group, offerNum, m_project))
    options->GetConstraints()->AddConstraint(offered);
  if (!options->HasComboButton()) options->AddComboButton();
}

CString SeriesTypeReportRecordItem::GetCaption(CXTPReportColumn*) { return m_name; }

void SeriesTypeReportRecordItem::OnConstraintChanged(CXTPReportRow*, CXTPReportRecordItemConstraint* constraint) {
  if (constraint != nullptr) m_name = constraint->m_strConstraint;
}

ComponentReportRecordItem::ComponentReportRecordItem(int value, int count, bool allowZero) : m_value(value) {
  Offer(value, count, allowZero);
}

// Sets the value and rebuilds the choices to match. Offer(3, 3, false) lists 1, 2, 3 and "Last
// component" with 3 chosen, while Offer(-2, 0, false) leaves no choices, so the caption becomes
// "N/A".
void ComponentReportRecordItem::Offer(int value, int count, bool allowZero) {
  m_value = value;
  CXTPReportRecordItemEditOptions* options = GetEditOptions(nullptr);
  options->GetConstraints()->RemoveAll();
  if (value < -1 && value != -99) return;
  // A blank cell with nothing to count gets no choices at all, not even "Last component".
  if (value == -99 && count <= 0) return;
  if (allowZero) options->GetConstraints()->AddConstraint("0", 0);
  for (int i = 1; i <= count; ++i) {
    CString text;
    text.Format("%d", i);
    options->GetConstraints()->AddConstraint(text, static_cast<DWORD_PTR>(i));
  }
  options->GetConstraints()->AddConstraint("Last component", static_cast<DWORD_PTR>(-1));
  if (!options->HasComboButton()) options->AddComboButton();
}

CString ComponentReportRecordItem::GetCaption(CXTPReportColumn*) {
  CXTPReportRecordItemConstraints* constraints = GetEditOptions(nullptr)->GetConstraints();
  // The caption is looked up by the number stored with a choice, not by its text. A value of 5
  // with choices 1 to 3 therefore shows "N/A", while -99 shows an empty cell.
  const int found = constraints->FindConstraint(static_cast<DWORD_PTR>(m_value));
  if (found >= 0) return constraints->GetAt(found)->m_strConstraint;
  return m_value == -99 ? CString() : CString("N/A");
}

void ComponentReportRecordItem::OnConstraintChanged(CXTPReportRow*, CXTPReportRecordItemConstraint* constraint) {
  if (constraint != nullptr) m_value = static_cast<int>(constraint->m_dwData);
}

VariableReportRecordItem::VariableReportRecordItem(const char* name, int indexKind, OzmiraProject* project) {
  std::vector<CString> choices;
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // The name lists come as several rows of names; the first row is used, and an empty list gives
  // no choices.
  const auto first = [](const std::vector<std::vector<CString>>& rows) {
    return rows.empty() ? std::vector<CString>() : rows.front();
  };
  if (model != nullptr) {
    if (indexKind == 0 || indexKind == 2) choices = first(model->GetXVariables());
    if (indexKind == 1 || indexKind == 2) {
      const std::vector<CString> y = first(model->GetYVariables());
      choices.insert(choices.end(), y.begin(), y.end());
    }
  }
  // Kind 3 needs the project but no active model, unlike kinds 0 to 2. For other kinds the list
  // stays empty.
  if (indexKind == 3 && project != nullptr) choices = project->GetVariableNameList();
  Offer(name, choices);
}

void VariableReportRecordItem::Offer(const char* name, const std::vector<CString>& choices) {
  m_name = name;
  m_choices = choices;
  CXTPReportRecordItemEditOptions* options = GetEditOptions(nullptr);
  options->GetConstraints()->RemoveAll();
  for (const CString& choice : choices) options->GetConstraints()->AddConstraint(choice);
  if (!choices.empty() && !options->HasComboButton()) options->AddComboButton();
}

CString VariableReportRecordItem::GetCaption(CXTPReportColumn*) {
  if (m_name.IsEmpty()) return CString();
  // A name that is not among the choices is shown as "N/A", but m_name keeps it and GetName still
  // returns it.
  return std::find(m_choices.begin(), m_choices.end(), m_name) != m_choices.end() ? m_name : CString("N/A");
}

void VariableReportRecordItem::OnConstraintChanged(CXTPReportRow*, CXTPReportRecordItemConstraint* constraint) {
  if (constraint != nullptr) m_name = constraint->m_strConstraint;
}

// ---- The dialog ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(AddAndRemoveSeriesDlg, OvDialog)
ON_BN_CLICKED(AddAndRemoveSeriesDlg::kDeleteId, &AddAndRemoveSeriesDlg::OnDeleteSeries)
ON_NOTIFY(XTP_NM_REPORT_VALUECHANGED, AddAndRemoveSeriesDlg::kReportId, &AddAndRemoveSeriesDlg::OnReportValueChanged)
ON_NOTIFY(NM_KEYDOWN, AddAndRemoveSeriesDlg::kReportId, &AddAndRemoveSeriesDlg::OnReportKeyDown)
ON_CBN_SELCHANGE(AddAndRemoveSeriesDlg::kSourcesId, &AddAndRemoveSeriesDlg::OnSourcesChanged)
ON_UPDATE_COMMAND_UI(AddAndRemoveSeriesDlg::kDeleteId, &AddAndRemoveSeriesDlg::OnUpdateNeedsRows)
ON_UPDATE_COMMAND_UI(IDOK, &AddAndRemoveSeriesDlg::OnUpdateNeedsRows)
END_MESSAGE_MAP()

AddAndRemoveSeriesDlg::AddAndRemoveSeriesDlg(OzDataSeriesHolder* holder, OzmiraProject* project, CWnd* parent)
    : OvDialog((RegisterAddAndRemoveSeriesTemplate(), kTemplateId), parent, 0),
      Project(project),
      Holder(holder),
      Series(holder != nullptr ? holder->GetDataSeries() : nullptr) {}

void AddAndRemoveSeriesDlg::Message(const CString& text) {
  OvMessageBox(this, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
}

// Gives the names in the order that miIndex1 counts them, from 1. Kind 1 takes the Y variables,
// kind 4 the observations of the project, and other kinds the X variables. Observations are
// handled before the model test because they do not need a model.
std::vector<CString> AddAndRemoveSeriesDlg::NamesForIndexKind(int indexKind) const {
  const std::shared_ptr<OzmiraModel> model = Project != nullptr ? Project->GetActiveModel() : nullptr;
  const auto first = [](const std::vector<std::vector<CString>>& rows) {
    return rows.empty() ? std::vector<CString>() : rows.front();
  };
  if (indexKind == 4) return Project != nullptr ? first(Project->GetObservationNames()) : std::vector<CString>();
  if (model == nullptr) return {};
  return indexKind == 1 ? first(model->GetYVariables()) : first(model->GetXVariables());
}

BOOL AddAndRemoveSeriesDlg::OnInitDialog() {
  OvDialog::OnInitDialog();
  Modified = false;
  CRect rect = kSeriesReportRect;
  MapDialogRect(&rect);
  m_report.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, kReportId);
  rect = kSourcesRect;
  MapDialogRect(&rect);
  m_sources.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, rect, this, kSourcesId);
  const char* captions[] = {"", "Series Name", "Component", "Variable", "CV"};
  for (int i = 0; i < 5; ++i) {
    // The column numbers are also the positions of the items in a record: 0 handle, 1 series, 2
    // component, 3 variable, 4 round. AddSeriesRow and AddNewSeriesRow must add their items in
    // this order, because OnValueChanged and OnOK fetch them by position.
    auto* column = new CXTPReportColumn(i, captions[i], i == 0 ? 10 : 40, i == 0 ? FALSE : TRUE);
    // Sorting is off because the place of a row has meaning: the last body row must stay the blank
    // one.
    column->SetSortable(FALSE);
    m_report.AddColumn(column);
  }
  const bool shows = Series != nullptr && (Series->HasSeriesOfKind(1) || Series->HasSeriesOfKind(2));
  // Editing needs exactly one plain case: a series object with no more than one group that holds
  // vectors of kind 1 or 2. Otherwise the dialog opens with an empty report, and Disabled also
  // blocks the Delete key.
  if (Series == nullptr || Series->GetGroupCount() > 1 || !shows) {
    Disabled = true;
    m_sources.EnableWindow(FALSE);
    if (CWnd* button = GetDlgItem(kDeleteId)) button->EnableWindow(FALSE);
    if (CWnd* button = GetDlgItem(IDOK)) button->EnableWindow(FALSE);
    m_report.Populate();
    return TRUE;
  }
  // Kind 2 wins when both kinds are present, and it then decides which vectors the rows offer.
  SeriesKind = Series->HasSeriesOfKind(2) ? 2 : 1;
  if (SeriesKind == 2) m_report.GetColumns()->GetAt(3)->SetCaption("Observation/Variable");
  const std::shared_ptr<OzmiraModel> model = Project != nullptr ? Project->GetActiveModel() : nullptr;
  // Both counts must be set before the first row is added, since the rows build their component
  // and round choices from them. Without a model they are 0.
  ComponentCount = model != nullptr ? OzmiraModelUtilities::GetComponents(model->GetModel()) : 0;
  CrossValidationRounds = model != nullptr ? model->GetCrossValidationGroupCount() : 0;

  // The X axis has to come first, because AddSeriesRow puts the first record it makes into the
  // header section and later ones into the body.
  AddSeriesRow(Series->GetXAxisSeries(0), true);
  AddSeriesRow(Series->GetAxis3DSeries(0), false);
  for (int i = 0; i < Series->GetSeriesCount(0); ++i) AddSeriesRow(Series->GetSeries(0, i), false);
  // Added after all existing series so that it ends up last, which is where OnValueChanged,
  // OnDeleteSeries and OnOK expect it.
  AddNewSeriesRow(SeriesGroupCode(Series->GetSeries(0, 0)));
  m_report.AllowEdit(TRUE);

  NCProject* nc = Project != nullptr ? Project->GetProject() : nullptr;
  const int sets = nc != nullptr ? nc->GetNumDataSets() : 0;
  std::list<int> chosen = Series->Predictions;
  // An empty prediction list means the work set, stored as 0; OnOK writes the same 0 back when
  // nothing is checked.
  if (chosen.empty()) chosen.push_back(0);
  for (int index = 1; index <= sets; ++index) {
    // Data set 1 is stored as 0 and the others under their own index, so three data sets carry the
    // values 0, 2 and 3. OnOK uses the same mapping in reverse.
    const int data = index == 1 ? 0 : index;
    const int entry = m_sources.AddString(Project->GetDataSetName(index, index == 1));
    m_sources.SetItemData(entry, static_cast<DWORD_PTR>(data));
    m_sources.SetCheck(entry, std::find(chosen.begin(), chosen.end(), data) != chosen.end());
  }
  if (sets <= 1) m_sources.EnableWindow(FALSE);

  m_report.Populate();
  AddAnchor(kReportId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  AddAnchor(kDeleteId, BOTTOM_LEFT);
  return TRUE;
}

void AddAndRemoveSeriesDlg::AddSeriesRow(const OzProjectData* element, bool axis) {
  if (element == nullptr) return;
  const CString name = element->GetName();
  // Confidence intervals go with their vector.
  if (SeriesNameEndsWithCI(name)) return;
  CString variable = "N/A";
  const int indexKind = element->miIndexType;
  if (indexKind >= 0 && indexKind <= 4) {
    // Kinds 2 and 3 are looked up among the X variables here, although the item built below offers
    // its own, wider list for them.
    const std::vector<CString> names = NamesForIndexKind(indexKind == 1 ? 1 : indexKind == 4 ? 4 : 0);
    if (!names.empty()) {
      const int i = element->miIndex1;
      // miIndex1 counts from 1, so 3 picks names[2]. An index out of range falls back to the first
      // name, and observations start from the first name too.
      variable = indexKind != 4 && i >= 1 && i <= static_cast<int>(names.size()) ? names[static_cast<size_t>(i - 1)]
                                                                                  : names.front();
    }
  }
  const std::uint32_t bits = element->miRequiredSettings;
  // The required-settings bits tell whether the vector uses a component or a round at all. If not,
  // -2 makes the cell show "N/A" and offer nothing.
  const int component = (bits & OzProjectData::UsesComponent1) != 0 ? element->miComponent1 : -2;
  const int round = (bits & OzProjectData::UsesCVRounds) != 0 ? element->miCVRounds : -2;
  const bool header = m_report.GetHeaderRecords()->GetCount() == 0;
  auto* record = new CXTPReportRecord;
  record->AddItem(new SelectRecordButtonRecordItem);
  // An axis may come from any group, while a series is held to the group it already has. "Num" is
  // offered only in the header row.
  record->AddItem(new SeriesTypeReportRecordItem(name, SeriesKind, axis ? kAnyGroup : SeriesGroupCode(element),
                                                 header, Project));
  record->AddItem(new ComponentReportRecordItem(component, ComponentCount, SeriesNameContains(name, "DModX")));
  record->AddItem(new VariableReportRecordItem(variable, indexKind, Project));
  record->AddItem(new ComponentReportRecordItem(round, CrossValidationRounds, false));
  if (header) {
    m_report.GetHeaderRecords()->Add(record);
    m_report.ShowHeaderRows(TRUE);
  } else {
    m_report.AddRecord(record);
  }
}

void AddAndRemoveSeriesDlg::AddNewSeriesRow(int group) {
  auto* record = new CXTPReportRecord;
  record->AddItem(new SelectRecordButtonRecordItem);
  record->AddItem(new SeriesTypeReportRecordItem("", SeriesKind, group, false, Project));
  // The value -99 keeps the cell blank while its choices are already listed. The variable cell
  // uses kind 5, which has no choices; OnValueChanged fills it once a series is picked.
  record->AddItem(new ComponentReportRecordItem(-99, ComponentCount, false));
  record->AddItem(new VariableReportRecordItem("", 5, Project));
  record->AddItem(new ComponentReportRecordItem(-99, CrossValidationRounds, false));
  m_report.AddRecord(record);
}

// OnOK relies on this order: it drops the last entry as the blank row and takes the first entries,
// as many as there are header rows, for the X axis.
std::vector<CXTPReportRecord*> AddAndRemoveSeriesDlg::AllRecords() {
  std::vector<CXTPReportRecord*> out;
  for (CXTPReportRecords* records : {m_report.GetHeaderRecords(), m_report.GetRecords()})
    for (int i = 0; i < records->GetCount(); ++i) out.push_back(records->GetAt(i));
  return out;
}

void AddAndRemoveSeriesDlg::OnReportValueChanged(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  auto* notify = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(header);
  if (notify != nullptr) OnValueChanged(notify->pRow, notify->pItem, notify->pColumn);
}

void AddAndRemoveSeriesDlg::OnValueChanged(CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column) {
  if (row == nullptr || item == nullptr || column == nullptr || row->GetRecord() == nullptr) return;
  CXTPReportRecord* record = row->GetRecord();
  CXTPReportRecords* body = m_report.GetRecords();
  CXTPReportRecords* headers = m_report.GetHeaderRecords();
  const bool isHeader = headers->GetCount() > 0 && headers->GetAt(0) == record;
  // Only a change of the series name affects the other cells, because the name decides which
  // settings apply.
  if (column->GetItemIndex() == 1) {
    auto* type = dynamic_cast<SeriesTypeReportRecordItem*>(record->GetItem(1));
    auto* component = dynamic_cast<ComponentReportRecordItem*>(record->GetItem(2));
    auto* variable = dynamic_cast<VariableReportRecordItem*>(record->GetItem(3));
    auto* round = dynamic_cast<ComponentReportRecordItem*>(record->GetItem(4));
    if (type == nullptr || component == nullptr || variable == nullptr || round == nullptr) return;
    // A temporary vector, made just to read its requirements; nothing of it reaches the plot.
    std::unique_ptr<OzProjectData> vector = SeriesCreate(type->GetName());
    // All three cells are first set to "N/A", then those the new vector uses are opened again.
    // This way no component, variable or round of the previous vector is left behind.
    component->Offer(-2, 0, false);
    variable->Offer("N/A", {});
    round->Offer(-2, 0, false);
    if (vector) {
      const std::uint32_t bits = vector->miRequiredSettings;
      if (bits & OzProjectData::UsesComponent1)
        component->Offer(ComponentCount, ComponentCount, SeriesNameContains(type->GetName(), "DModX"));
      if (bits & OzProjectData::UsesCVRounds) round->Offer(CrossValidationRounds, CrossValidationRounds, false);
      if (bits & OzProjectData::UsesIndex1) {
        const int kind = vector->miIndexType == 1 ? 1 : vector->miIndexType == 4 ? 4 : 0;
        const std::vector<CString> names = NamesForIndexKind(kind);
        variable->Offer(names.empty() ? "" : static_cast<const char*>(names.front()), names);
      }
    }
    // The header row or the first body row sets the group for the others. If the second body row
    // has a different group, or no vector yet, the rows that no longer fit are removed.
    const bool firstOfSection = isHeader || (body->GetCount() > 0 && body->GetAt(0) == record);
    if (firstOfSection && body->GetCount() >= 2 && vector) {
      auto* second = dynamic_cast<SeriesTypeReportRecordItem*>(body->GetAt(1)->GetItem(1));
      std::unique_ptr<OzProjectData> secondVector = second != nullptr ? SeriesCreate(second->GetName()) : nullptr;
      if (!secondVector || SeriesGroupCode(secondVector.get()) != SeriesGroupCode(vector.get())) {
        // Keep the last series row and the new-series row.
        for (int i = body->GetCount() - 3; i >= 0; --i)
          if (body->GetAt(i) != record) delete body->RemoveAt(i);
        CXTPReportRecord* last = body->GetAt(body->GetCount() - 1);
        if (auto* lastType = dynamic_cast<SeriesTypeReportRecordItem*>(last->GetItem(1)))
          lastType->Offer(vector->miKind, SeriesGroupCode(vector.get()), false, "");
        m_report.Populate();
        Modified = true;
        return;
      }
    }
  }
  // Setting a value in the blank row turns it into an ordinary row, so a new blank row is added
  // below it. Its choices follow the group of the vector just picked, or that of the plot's first
  // series if none is picked.
  if (body->GetCount() > 0 && body->GetAt(body->GetCount() - 1) == record) {
    auto* type = dynamic_cast<SeriesTypeReportRecordItem*>(record->GetItem(1));
    std::unique_ptr<OzProjectData> vector = type != nullptr ? SeriesCreate(type->GetName()) : nullptr;
    AddNewSeriesRow(vector ? SeriesGroupCode(vector.get()) : SeriesGroupCode(Series->GetSeries(0, 0)));
    m_report.Populate();
  }
  Modified = true;
}

void AddAndRemoveSeriesDlg::OnReportKeyDown(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const auto* key = reinterpret_cast<const NMKEY*>(header);
  // The key does not pass through the Delete button, so its disabled state has to be tested here.
  if (key != nullptr && key->nVKey == VK_DELETE && !Disabled) OnDeleteSeries();
}

void AddAndRemoveSeriesDlg::OnDeleteSeries() {
  CXTPReportRecords* body = m_report.GetRecords();
  // The records are collected before anything is deleted, because each Populate rebuilds the rows
  // that the selection consists of. Header rows and the blank last row are passed over.
  std::vector<const CXTPReportRecord*> doomed;
  for (CXTPReportRow* row : m_report.GetSelectedRows())
    if (!row->IsHeaderRow() && row->GetRecord() != nullptr && body->GetCount() > 0 &&
        row->GetRecord() != body->GetAt(body->GetCount() - 1))
      doomed.push_back(row->GetRecord());
  for (const CXTPReportRecord* record : doomed)
    for (int i = 0; i < body->GetCount(); ++i)
      if (body->GetAt(i) == record) {
        // RemoveAt hands the record back to the caller, who must delete it. The pointers in doomed
        // are compared but not followed, so stale ones do no harm.
        delete body->RemoveAt(i);
        m_report.Populate();
        break;
      }
  if (!doomed.empty()) Modified = true;
}

void AddAndRemoveSeriesDlg::OnSourcesChanged() { Modified = true; }

void AddAndRemoveSeriesDlg::OnUpdateNeedsRows(CCmdUI* ui) {
  // The blank row counts as one, so more than one means that at least one real series is left in
  // the body.
  ui->Enable(!Disabled && m_report.GetRecords()->GetCount() > 1);
}

void AddAndRemoveSeriesDlg::OnOK() {
  // Without a change the plot is neither rebuilt nor refreshed.
  if (!Modified || Series == nullptr) {
    OvDialog::OnOK();
    return;
  }
  std::vector<CString> checked;
  m_sources.GetSelItems(checked);
  std::list<int> sources;
  NCProject* nc = Project != nullptr ? Project->GetProject() : nullptr;
  const int sets = nc != nullptr ? nc->GetNumDataSets() : 0;
  // The box returns texts, so each one is matched to a data set name, ignoring case; the first
  // match counts.
  for (const CString& text : checked)
    for (int index = 1; index <= sets; ++index)
      if (Project->GetDataSetName(index, index == 1).CompareNoCase(text) == 0) {
        sources.push_back(index == 1 ? 0 : index);
        break;
      }
  // No selection counts as the work set. With sources 0 and 2 both flags are true, so vectors
  // limited to prediction sets and "VarDS" are refused alike; with 2 alone only "VarDS" is.
  const bool workset = sources.empty() || std::find(sources.begin(), sources.end(), 0) != sources.end();
  const bool predictionSets = std::any_of(sources.begin(), sources.end(), [](int s) { return s != 0; });

  std::vector<CXTPReportRecord*> rows = AllRecords();
  if (!rows.empty()) rows.pop_back();  // the new-series row
  const int headerCount = m_report.GetHeaderRecords()->GetCount();
  // The new group is built in full before the old one goes, so that a
  // refusal on the way leaves the plot as it was.
  std::vector<std::pair<bool, std::unique_ptr<OzProjectData>>> built;
  const OzProjectData* first = Series->GetSeries(0, 0);
  std::vector<int> indexes1, indexes2;
  const bool aligned = first != nullptr && (first->miRequiredSettings & OzProjectData::UsesAligned) != 0;
  // Aligned vectors need index lists that no cell shows. They are copied from the old first series
  // now, because ClearGroup below removes it and first must not be used after that.
  if (aligned) {
    indexes1 = first->mIndexes1;
    indexes2 = first->mIndexes2;
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    CXTPReportRecord* record = rows[r];
    auto* type = dynamic_cast<SeriesTypeReportRecordItem*>(record->GetItem(1));
    auto* component = dynamic_cast<ComponentReportRecordItem*>(record->GetItem(2));
    auto* variable = dynamic_cast<VariableReportRecordItem*>(record->GetItem(3));
    auto* round = dynamic_cast<ComponentReportRecordItem*>(record->GetItem(4));
    const CString name = type != nullptr ? type->GetName() : CString();
    CString text;
    if ((name == "YPredPScvSE" || name == "DModXPS+") && workset) {
      text.Format("The series %s is only available for prediction sets. Please unselect the original dataset if you "
                  "want this series.",
                  name.GetString());
      Message(text);
      return;
    }
    if (name == "VarDS" && predictionSets) {
      text.Format("The series %s is not available for prediction sets. Please unselect the predictions sets if you "
                  "want this series.",
                  name.GetString());
      Message(text);
      return;
    }
    std::unique_ptr<OzProjectData> vector = SeriesCreate(name);
    // A row without a usable name stops the whole operation, and the dialog stays open for
    // correction.
    if (!vector) {
      Message("Choose a series for every row, or delete the rows that have none.");
      return;
    }
    const std::uint32_t bits = vector->miRequiredSettings;
    if ((bits & OzProjectData::UsesComponent1) && component != nullptr) {
      // A number above the available count becomes -1, the last component. With three components,
      // 3 stays 3 and 4 turns into -1.
      vector->miComponent1 = component->GetValue() > ComponentCount ? -1 : component->GetValue();
      if (SeriesNameContains(name, "T2Range")) vector->miComponent2 = -1;
    }
    if ((bits & OzProjectData::UsesCVRounds) && round != nullptr)
      vector->miCVRounds = round->GetValue() > CrossValidationRounds ? -1 : round->GetValue();
    if ((bits & OzProjectData::UsesIndex1) && variable != nullptr) {
      const int kind = vector->miIndexType == 1 ? 1 : vector->miIndexType == 4 ? 4 : 0;
      const std::vector<CString> names = NamesForIndexKind(kind);
      const auto found = std::find(names.begin(), names.end(), variable->GetName());
      // Turns the position in the list back into an index from 1, so the first name gives 1. A
      // name that is not found leaves the vector's own default, except that observations fall back
      // to the first.
      if (found != names.end()) vector->miIndex1 = 1 + static_cast<int>(found - names.begin());
      else if (kind == 4) vector->miIndex1 = 1;
    }
    if (bits & OzProjectData::UsesAligned) {
      vector->mIndexes1 = indexes1;
      vector->mIndexes2 = indexes2;
    }
    built.emplace_back(static_cast<int>(r) < headerCount, std::move(vector));
  }

  // Nothing before this point changes the series object. Both axes are cleared as well, so that no
  // pointer from the old group remains in use.
  Series->ClearGroup(0);
  Series->SetXAxisSeries(0, nullptr);
  Series->SetAxis3DSeries(nullptr);
  if (sources.empty()) sources.push_back(0);
  Series->SetPredictions(sources);
  for (auto& [header, vector] : built) {
    // release passes ownership to the series object. The header rows were marked by position when
    // the list was built.
    if (header) Series->SetXAxisSeries(0, vector.release());
    else Series->AddSeries(vector.release(), 0);
  }
  if (Holder != nullptr) {
    try {
      // The view recomputes before other listeners hear of the change. If it throws, the new group
      // is already in place, but the dialog stays open and Modified remains set, so another OK
      // builds the group again from the rows.
      Holder->Refresh();
      ApplicationSignals::Instance().DataSeriesChanged(Holder);
    } catch (const Exception& error) {
      if (!error.Why().IsEmpty()) Message(error.Why());
      return;
    }
  }
  OvDialog::OnOK();
}
