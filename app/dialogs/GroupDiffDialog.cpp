/*
 * Collects the names and options for comparing marked observations and leaves them in its own
 * members. The constructor counts the marks and fixes which colour is the first group;
 * OnInitDialog proposes names from the active plot and sets which controls can be used. The click
 * and change handlers then keep those controls and the title in step, and OnOK checks the names
 * before it closes. While m_exchanging is set, text written by the dialog itself is not taken for
 * the user's typing.
 */
#include "app/dialogs/GroupDiffDialog.h"

#include <set>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/SelectedItems.h"

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/core/Lingo.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

const char kMarkedRed[] = "(marked with red squares)";
const char kMarkedBlue[] = "(marked with blue squares)";

void RegisterGroupDiffTemplate() {
  // Registration runs both at load and from the constructor, so a template already known is left
  // alone.
  if (ui::DialogTemplates::Find(GroupDiffDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  typedef GroupDiffDialog D;
  ui::DialogTemplate t;
  t.id = D::kTemplateId;
  t.caption = "Group Differences";
  t.rect = CRect(0, 0, 232, 209);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD check = child | BS_AUTOCHECKBOX;
  // The "(# observations)" texts only hold the place of the counts that OnInitDialog writes, and
  // the captions with $(...) are expanded there as well.
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Name of group column", CRect(7, 9, 90, 19)},
      {WidgetKind::Edit, D::kColumnNameId, "", CRect(95, 7, 225, 19), child | ES_AUTOHSCROLL},
      {WidgetKind::Button, IDC_STATIC, "Group names", CRect(7, 25, 225, 115), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Static, IDC_STATIC, "First marked group", CRect(14, 38, 90, 48)},
      {WidgetKind::Edit, D::kFirstNameId, "", CRect(95, 36, 218, 48), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, D::kFirstMarkId, kMarkedRed, CRect(14, 50, 120, 60)},
      {WidgetKind::Static, D::kFirstCountId, "(# observations)", CRect(125, 50, 218, 60)},
      {WidgetKind::Static, D::kSecondLabelId, "Second marked group", CRect(14, 66, 90, 76)},
      {WidgetKind::Edit, D::kSecondNameId, "", CRect(95, 64, 218, 76), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, D::kSecondMarkId, kMarkedBlue, CRect(14, 78, 120, 88)},
      {WidgetKind::Static, D::kSecondCountId, "(# observations)", CRect(125, 78, 218, 88)},
      {WidgetKind::Static, D::kUnmarkedLabelId, "Unmarked $(Observation;pl)", CRect(14, 94, 90, 104)},
      {WidgetKind::Edit, D::kUnmarkedNameId, "", CRect(95, 92, 218, 104), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, D::kUnmarkedCountId, "(# observations)", CRect(125, 104, 218, 113)},
      {WidgetKind::Button, D::kIncludeId, "Include these $(Observation;pl)", CRect(14, 118, 218, 128), check},
      {WidgetKind::Button, IDC_STATIC, "Options", CRect(7, 132, 225, 185), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Button, D::kOplsdaId, "Create OPLS-DA model", CRect(14, 144, 218, 154), check},
      {WidgetKind::Button, D::kCreateNewId, "Create new model", CRect(14, 157, 218, 167), check},
      {WidgetKind::Static, IDC_STATIC, "Model title:", CRect(14, 170, 60, 180)},
      {WidgetKind::Edit, D::kTitleId, "", CRect(65, 168, 218, 180), child | ES_AUTOHSCROLL},
      {WidgetKind::Button, IDOK, "OK", CRect(121, 190, 171, 204), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(175, 190, 225, 204), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterGroupDiffTemplate);

// A count of 1 selects the "lc" form of the word and any other count, 0 included, the "pl" form;
// ExpandLingo then replaces the token.
CString CountText(int count) {
  CString text;
  text.Format("%d $(Observation;%s)", count, count == 1 ? "lc" : "pl");
  return ExpandLingo(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(GroupDiffDialog, CDialog)
  ON_BN_CLICKED(GroupDiffDialog::kOplsdaId, &GroupDiffDialog::OnOPLSDAClicked)
  ON_BN_CLICKED(GroupDiffDialog::kCreateNewId, &GroupDiffDialog::OnCreateNewClicked)
  ON_BN_CLICKED(GroupDiffDialog::kIncludeId, &GroupDiffDialog::OnIncludeClicked)
  ON_EN_CHANGE(GroupDiffDialog::kFirstNameId, &GroupDiffDialog::OnNameChanged)
  ON_EN_CHANGE(GroupDiffDialog::kSecondNameId, &GroupDiffDialog::OnNameChanged)
  ON_EN_CHANGE(GroupDiffDialog::kUnmarkedNameId, &GroupDiffDialog::OnNameChanged)
END_MESSAGE_MAP()

GroupDiffDialog::GroupDiffDialog(OzmiraModel* activeModel, CWnd* parent)
    : CDialog((RegisterGroupDiffTemplate(), kTemplateId), parent), model(activeModel) {
  // The comma expression in the base initializer has registered the template before CDialog
  // receives its id. Without a model or project both counts stay 0.
  OzmiraProject* project = model ? model->GetProject() : nullptr;
  int red = 0, blue = 0;
  if (project) {
    int number = model->GetModelNumber();
    red = static_cast<int>(project->GetMarkedItems().GetMarkedObservations(0, number).size());
    number = model->GetModelNumber();
    blue = static_cast<int>(project->GetMarkedItems().GetSecondaryMarkedObservations(0, number).size());
  }
  // With blue marks the blue set leads: it is the group the user marked to
  // compare against the red one.
  if (blue > 0) {
    // With 3 blue and 5 red marks firstCount is 3 and secondCount 5; with 5 red marks alone they
    // are 5 and 0. Captions and suggested names must follow this order.
    firstCount = blue;
    secondCount = red;
  } else {
    firstCount = red;
    secondCount = blue;
  }
  m_hasSecond = secondCount > 0;
  // Of 20 observations with 3 and 5 marked, 12 remain. An observation in both sets is subtracted
  // twice, so the difference can fall below zero and is then raised to 0.
  unmarkedCount = model ? model->GetNumObservations() - firstCount - secondCount : 0;
  if (unmarkedCount < 0) unmarkedCount = 0;
  columnName = project ? project->MakeUniqueColumnName("Group") : CString("Group");
  const int type = model ? model->GetModelType(false) : 255;
  // Model types 80 to 95 start with the box for a new model cleared. The 255 used without a model
  // lies outside that range, so createNew is then true.
  createNew = !(type >= 80 && type <= 95);
}

bool GroupDiffDialog::GetMarkedGroupLabels(std::vector<CString>& red, std::vector<CString>& blue, CString& column) {
  OzmiraProject* project = model ? model->GetProject() : nullptr;
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  OzDataSeriesHolder* holder = nullptr;
  if (child != nullptr) {
    // The series holder is either the active view itself or the window in the view frame's first
    // pane, so both are tried.
    holder = dynamic_cast<OzDataSeriesHolder*>(child->GetActiveView());
    if (holder == nullptr) holder = dynamic_cast<OzDataSeriesHolder*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
  }
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  // A project exists only when there is a model, so past this test the lambda below can use the
  // model without asking again.
  if (project == nullptr || series == nullptr || !series->HasSeriesOfKind(1)) return false;
  // The marks are numbered as the model's observations; the identifier
  // columns as the primary dataset's.
  SelectedItems& marks = project->GetMarkedItems();
  const auto datasetNumbers = [&](bool secondary) {
    int number = model->GetModelNumber();
    const std::set<int> marked(secondary ? marks.GetSecondaryMarkedObservations(0, number)
                                         : marks.GetMarkedObservations(0, number));
    std::vector<int> out;
    MarkedModelData* data = marks.GetModelData(number);
    for (int o : marked) {
      // An observation that maps to no positive row is left out, and without model data that is
      // every one: if 2 maps to 14 and 5 to -1, the result holds just 14.
      const int row = data != nullptr ? data->ModelToDatasetObservation(o, 0) : -1;
      if (row > 0) out.push_back(row);
    }
    return out;
  };
  try {
    // Red goes first here whichever colour leads in the dialog; OnInitDialog puts the labels into
    // the dialog's order.
    return series->GetMarkedGroupLabels(datasetNumbers(false), datasetNumbers(true), red, blue, column);
  } catch (const Exception&) {
    return false;  // a series without its project proposes nothing
  }
}

void GroupDiffDialog::DoDataExchange(CDataExchange* dx) {
  // Only the texts are exchanged. The check boxes have no entry here, so OnOK has to read them
  // itself.
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kFirstNameId), firstName);
  DDX_Text(dx, static_cast<int>(kSecondNameId), secondName);
  DDX_Text(dx, static_cast<int>(kUnmarkedNameId), unmarkedName);
  DDX_Text(dx, static_cast<int>(kColumnNameId), columnName);
  DDX_Text(dx, static_cast<int>(kTitleId), title);
}

bool GroupDiffDialog::IsChecked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

// OnOK uses this to decide which names are required; a control that does not exist counts as
// disabled.
bool GroupDiffDialog::IsEnabled(UINT id) const {
  CWnd* control = GetDlgItem(static_cast<int>(id));
  return control && control->IsWindowEnabled();
}

void GroupDiffDialog::Enable(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

CString GroupDiffDialog::SuggestTitle() const {
  // Names "A", "B" and "C" give "A vs. B vs. C" when the unmarked observations are included, else
  // "A vs. B". Without a first name there is no suggestion, and without a window the unmarked name
  // is left out.
  if (firstName.IsEmpty()) return CString();
  CString text = firstName, part;
  if (!secondName.IsEmpty()) {
    part.Format(" vs. %s", secondName.GetString());
    text += part;
  }
  if (GetSafeHwnd() && IsChecked(kIncludeId) && !unmarkedName.IsEmpty()) {
    part.Format(" vs. %s", unmarkedName.GetString());
    text += part;
  }
  return text;
}

BOOL GroupDiffDialog::OnInitDialog() {
  // The base class fills the edit boxes, which sends change notices; unguarded, OnNameChanged
  // would read boxes that are only partly filled.
  m_exchanging = true;
  CDialog::OnInitDialog();
  m_exchanging = false;
  const bool second = HasSecondGroup();
  bool proposeTitle = false;
  std::vector<CString> red, blue;
  CString column;
  if (GetMarkedGroupLabels(red, blue, column)) {
    detectedColumn = column;
    // The detected column is proposed only when each marked group has a single label in it. Red
    // "A" against blue "B" qualifies; a red group with both "A" and "C" keeps the name made in the
    // constructor.
    if (!detectedColumn.IsEmpty() && red.size() == 1 && (blue.size() == 1 || !second)) columnName = detectedColumn;
    if (red.size() == 1) {
      // Slots follow the dialog's order. With two marked groups blue is slot 0, red slot 1 and the
      // unmarked slot 2; with one group red is slot 0 and the unmarked take slot 1.
      suggestedNames[second ? 1 : 0] = red[0];
      if (detectedColumn.IsEmpty()) proposeTitle = true;
    }
    if (blue.size() == 1) {
      suggestedNames[second ? 0 : 2] = blue[0];
      if (detectedColumn.IsEmpty()) proposeTitle = true;
    }
  }
  // Each empty slot gets the lowest "Group n" that no slot holds yet. If only slot 1 is filled,
  // with "Group 1", slot 0 becomes "Group 2" and slot 2 "Group 3".
  for (CString& proposal : suggestedNames) {
    if (!proposal.IsEmpty()) continue;
    for (int n = 1;; ++n) {
      CString candidate;
      candidate.Format("Group %d", n);
      bool taken = false;
      for (const CString& other : suggestedNames) taken = taken || other == candidate;
      if (!taken) {
        proposal = candidate;
        break;
      }
    }
  }
  firstName = suggestedNames[0];
  if (second) {
    SetDlgItemText(static_cast<int>(kFirstMarkId), kMarkedBlue);
    SetDlgItemText(static_cast<int>(kSecondMarkId), kMarkedRed);
    secondName = suggestedNames[1];
    unmarkedName = suggestedNames[2];
  } else {
    SetDlgItemText(static_cast<int>(kFirstMarkId), kMarkedRed);
    SetDlgItemText(static_cast<int>(kSecondMarkId), kMarkedBlue);
    unmarkedName = suggestedNames[1];
    Enable(kSecondNameId, false);
  }
  // With no unmarked observations there is nothing to name, and with one marked group also nothing
  // to compare it with, so OK is disabled.
  if (unmarkedCount == 0) {
    unmarkedName.Empty();
    Enable(kUnmarkedNameId, false);
    if (!second) Enable(IDOK, false);
  }
  SetDlgItemText(static_cast<int>(kFirstCountId), CountText(firstCount));
  SetDlgItemText(static_cast<int>(kSecondCountId), CountText(secondCount));
  SetDlgItemText(static_cast<int>(kUnmarkedCountId), CountText(unmarkedCount));
  CheckDlgButton(static_cast<int>(kOplsdaId), createOPLSDA ? BST_CHECKED : BST_UNCHECKED);
  if (createOPLSDA && second) Enable(kUnmarkedNameId, false);
  for (UINT id : {kUnmarkedLabelId, kIncludeId}) {
    CString caption;
    GetDlgItemText(static_cast<int>(id), caption);
    SetDlgItemText(static_cast<int>(id), ExpandLingo(caption));
  }
  if (second) {
    // Two marked groups can be compared by themselves, so the unmarked observations start left out
    // and their name cannot be edited.
    CheckDlgButton(static_cast<int>(kIncludeId), BST_UNCHECKED);
    Enable(kIncludeId, unmarkedCount > 0);
    Enable(kUnmarkedNameId, false);
  } else {
    for (UINT id : {kSecondLabelId, kSecondMarkId, kSecondCountId, kSecondNameId}) Enable(id, false);
    // A single marked group is compared with the unmarked observations, so they must take part.
    // The box is hidden below but has to stay checked, because SuggestTitle and OnOK still read
    // it.
    CheckDlgButton(static_cast<int>(kIncludeId), BST_CHECKED);
  }
  if (unmarkedCount == 0 || !second)
    if (CWnd* include = GetDlgItem(static_cast<int>(kIncludeId))) include->ShowWindow(SW_HIDE);
  CheckDlgButton(static_cast<int>(kCreateNewId), createNew ? BST_CHECKED : BST_UNCHECKED);
  Enable(kTitleId, createNew);
  if (unmarkedCount == 0 && secondCount == 0) Enable(IDOK, false);
  // Labels found without a column name the new column after the comparison: "A" against "Group 1"
  // proposes "A vs. Group 1". This has to follow the setting of the include box, which
  // SuggestTitle reads.
  if (proposeTitle) {
    const CString suggestion = SuggestTitle();
    OzmiraProject* project = model ? model->GetProject() : nullptr;
    if (!suggestion.IsEmpty()) columnName = project ? project->MakeUniqueColumnName(suggestion) : suggestion;
  }
  m_exchanging = true;
  // The names must be in the boxes before OnNameChanged, which reads them back into the members.
  // It is called by hand because the notices of this exchange were ignored, and it fills in the
  // title.
  UpdateData(FALSE);
  m_exchanging = false;
  OnNameChanged();
  return TRUE;
}

// Reads just the three names, where UpdateData would also overwrite the column name and title
// members.
void GroupDiffDialog::ReadNames() {
  GetDlgItemText(static_cast<int>(kFirstNameId), firstName);
  GetDlgItemText(static_cast<int>(kSecondNameId), secondName);
  GetDlgItemText(static_cast<int>(kUnmarkedNameId), unmarkedName);
}

void GroupDiffDialog::OnNameChanged() {
  if (m_exchanging) return;
  ReadNames();
  // Each change of a name replaces the title in the box; an empty suggestion leaves the title as
  // it is.
  const CString suggestion = SuggestTitle();
  if (!suggestion.IsEmpty()) SetDlgItemText(static_cast<int>(kTitleId), suggestion);
}

void GroupDiffDialog::OnCreateNewClicked() { Enable(kTitleId, IsChecked(kCreateNewId)); }

// Included unmarked observations and OPLS-DA are kept apart: checking this box greys the OPLS-DA
// box, and checking that one with two marked groups clears and greys this one. The title is
// renewed because the unmarked name joins or leaves it.
void GroupDiffDialog::OnIncludeClicked() {
  const bool include = IsChecked(kIncludeId);
  Enable(kUnmarkedNameId, include);
  Enable(kOplsdaId, !include);
  OnNameChanged();
}

void GroupDiffDialog::OnOPLSDAClicked() {
  const bool second = HasSecondGroup();
  // Read before the box may be cleared below, so that the last line still knows the unmarked
  // observations were included and can shorten "A vs. B vs. C" to "A vs. B".
  const bool include = IsChecked(kIncludeId);
  if (IsChecked(kOplsdaId)) {
    if (!second) {
      // Without a second group secondCount is 0, so the unmarked name can be edited exactly when
      // unmarked observations exist.
      Enable(kUnmarkedNameId, secondCount + unmarkedCount > 0);
      Enable(kSecondNameId, false);
    } else {
      Enable(kUnmarkedNameId, false);
      Enable(kSecondNameId, true);
      CheckDlgButton(static_cast<int>(kIncludeId), BST_UNCHECKED);
      Enable(kIncludeId, false);
    }
  } else {
    // Both names are enabled first and then taken back where they do not apply: the second without
    // a second group, the unmarked one when there are no such observations or two groups are
    // compared without them.
    Enable(kUnmarkedNameId, true);
    Enable(kSecondNameId, true);
    if (!second) Enable(kSecondNameId, false);
    if (unmarkedCount == 0 || (second && unmarkedCount > 0 && !include)) Enable(kUnmarkedNameId, false);
    Enable(kIncludeId, unmarkedCount > 0);
  }
  if (second && unmarkedCount > 0 && include) OnNameChanged();
}

void GroupDiffDialog::OnOK() {
  m_exchanging = true;
  UpdateData(TRUE);
  m_exchanging = false;
  // An unchanged detected column already holds the groups, so no question about replacing it is
  // asked. An empty name can equal an empty detectedColumn too, but it is refused just below.
  reuseColumn = columnName == detectedColumn;
  std::vector<CString> missing;
  OzmiraProject* project = model ? model->GetProject() : nullptr;
  if (columnName.IsEmpty()) {
    missing.push_back("the name of the group column");
  } else if (!reuseColumn && project && project->FindObservationIDLabel(columnName) != -1) {
    CString question;
    question.Format("A column with the name '%s' already exists in the dataset. Do you want to replace its contents?",
                    columnName.GetString());
    // Answering No returns before anything is closed, so the user can choose another name.
    if (OvMessageBox(this, question, OvSystemInfo::GetApplicationName(), MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  }
  if (firstName.IsEmpty()) missing.push_back("the first group");
  // A greyed name box belongs to a group that takes no part, so it may be empty.
  if (IsEnabled(kSecondNameId) && secondName.IsEmpty()) missing.push_back("the second group");
  if (IsEnabled(kUnmarkedNameId) && unmarkedName.IsEmpty()) missing.push_back("the non-marked group");
  if (!missing.empty()) {
    CString message;
    message.Format("Please enter a name for %s.", OvString::FormatStringVector(missing, ", ", " and ").GetString());
    OvMessageBox(this, message, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    return;
  }
  createOPLSDA = IsChecked(kOplsdaId);
  createNew = IsChecked(kCreateNewId);
  title.Trim();
  columnName.Trim();
  // No member records the include box; an empty unmarkedName is what tells that the unmarked
  // observations stay out.
  if (!IsChecked(kIncludeId)) unmarkedName.Empty();
  m_exchanging = true;
  UpdateData(FALSE);
  m_exchanging = false;
  // The members are final here, so the dialog closes directly; CDialog::OnOK would read the boxes
  // once more.
  EndDialog(IDOK);
}
