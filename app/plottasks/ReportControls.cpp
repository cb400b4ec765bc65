/*
 * Turns picks in two combo boxes into document settings and carries them to the report. The lists
 * are built from the current project when a signal arrives: a model change refills the colour
 * list, an opened project rebuilds the label gallery. A pick that changes something writes both
 * the document's settings and the placeholder keys before the report is regenerated, because
 * regeneration has to see both. The settings live in the document rather than in the controls, so
 * the shown text and selection are worked out from it again.
 */
#include "app/plottasks/ReportControls.h"

#include <algorithm>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dialogs/LabelConfigurationDialog.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/report/ReportView.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/strings/OvString.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

// Every plot placeholder of the report gets key = value under both plot
// kinds, so that it follows the document's setting.
constexpr int kReportLabelGallery = 32908;

// Changes only the stored placeholder data, so a caller has to regenerate the report afterwards.
// Without a report view it does nothing, and callers need no check of their own.
void SetReportPlaceholderKey(const char* key, const char* value) {
  ReportView* report = FindDocumentReportView();
  if (report == nullptr) return;
  for (const char* kind : {"Plot", "Plot3D"}) report->UpdatePlaceholderXMLData({kind, key}, value);
}

// The report is filled before the other views are updated. When there is no report view, the null
// sender means that no view is left out of the update.
void RegenerateReport(OzmiraDoc* document) {
  ReportView* report = FindDocumentReportView();
  if (report != nullptr) report->UpdateContents();
  // The other views follow the choice. The report, filled anew just now, is
  // not one of them: its update loads the stored page again, which undid
  // the choice until Refresh.
  if (document != nullptr) document->UpdateAllViews(report);
}

// Undoes the widening done in Refill. There -1 goes through unsigned and is stored as 4294967295;
// cutting it back to 32 bits and casting to int gives -1 again, also where DWORD_PTR has 64 bits.
int ReportItemData(const CXTPControlComboBox& combo, int item) {
  return static_cast<int>(static_cast<unsigned>(combo.GetItemData(item)));
}

}  // namespace

IMPLEMENT_DYNCREATE(ReportColorByComboBox, CXTPControlComboBox)
IMPLEMENT_DYNCREATE(ReportLabelComboBox, CXTPControlComboBox)

ReportColorByComboBox::ReportColorByComboBox() {
  // The lambda holds this. The scoped connection is a member, so it disconnects when the control
  // is destroyed and the signal cannot call a dead object.
  m_modelConnection = ApplicationSignals::Instance().ModelChanged.connect([this] { Refill(); });
}

ReportColorByComboBox::~ReportColorByComboBox() = default;

int ReportColorByComboBox::GetItemNumber(int item) const { return ReportItemData(*this, item); }

// Each item carries a number in one shared range: 0 and -1 for the fixed items, 1 to k - 1 for ID
// columns, k and up for variables. With k = 3 the ID columns are 1 and 2, and the first two
// variables are 3 and 4. The list is emptied first, so it stays empty without a project.
void ReportColorByComboBox::Refill() {
  ResetContent();
  // The document's project is the current one; it is asked for as the
  // rest of the program asks for it.
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = document != nullptr ? GetCurrentProject(false) : nullptr;
  if (project == nullptr) return;
  auto add = [this](const char* text, int data) {
    const int item = AddString(text);
    SetItemData(item, static_cast<DWORD_PTR>(static_cast<unsigned>(data)));
  };
  add("Default", 0);
  add("None", -1);
  const std::vector<CString>& labels = project->GetObservationIDLabels();
  const int k = static_cast<int>(labels.size());
  // Starts at 1 because column 0 is not offered and its number already means "Default".
  for (int i = 1; i < k; ++i) add(labels[i], i);
  const std::vector<CString>& names = project->GetVariableNameList();
  const TemplateConfiguration& configuration = document->GetTemplateConfiguration();
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  if (configuration.hideXVariables) {
    const int type = model ? model->GetModelType() : 255;
    // Without a model, or with a type from 80 to 95, no variable is added at all.
    if (model && !(type >= 80 && type <= 95)) {
      const OzmiraModel::NameRows& y = model->GetYVariables();
      for (const CString& name : y.empty() ? std::vector<CString>() : y.front()) {
        // The number comes from the position in the full name list, not among the Y variables, so
        // a variable has the same number whether or not X is hidden.
        const auto at = std::find(names.begin(), names.end(), name);
        add(name, k + static_cast<int>(at - names.begin()));
      }
    }
  } else {
    for (int i = 0; i < static_cast<int>(names.size()); ++i) add(names[i], k + i);
  }
  // "None" keeps no column name: it is found by its number, not by its text
  // (the empty value matched nothing and the list showed "Default").
  int selected = 0;
  // The first match wins. When nothing matches, for instance because the stored column is not in
  // this project, selected stays 0 and "Default" is shown.
  for (int i = 0; i < GetCount(); ++i)
    if (configuration.colorBy.type == ColorBySettings::NoColor ? GetItemNumber(i) == -1
                                                                : GetLBText(i) == configuration.colorBy.value) {
      selected = i;
      break;
    }
  SetCurSel(selected);
}

// Works on a copy of the configuration and writes it back before regenerating. With k = 3, picking
// the second variable stores ByColumn, index 4 and the variable's name; Refill later finds the
// item by that name.
void ReportColorByComboBox::OnExecute() {
  CXTPControlComboBox::OnExecute();
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  const int item = GetCurSel();
  if (document == nullptr || item < 0 || item >= GetCount()) return;
  TemplateConfiguration configuration = document->GetTemplateConfiguration();
  ColorBySettings settings = configuration.colorBy;
  const int b = GetItemNumber(item);
  if (b == 0) {
    settings.type = ColorBySettings::Default;
    settings.value = "";
    settings.index = 0;
    ResolveColorBy(settings, GetCurrentProject(false), false);
  } else if (b == -1) {
    settings.type = ColorBySettings::NoColor;
    settings.value = "";
    settings.index = -1;
  } else {
    settings.type = ColorBySettings::ByColumn;
    settings.index = b;
    settings.value = GetLBText(item);
  }
  // The key is "0" whatever was picked; the choice itself travels in the document's configuration.
  SetReportPlaceholderKey("ColorBy", "0");
  configuration.colorBy = settings;
  document->GetTemplateConfiguration() = configuration;
  ApplyLingo(configuration.lingo);
  RegenerateReport(document);
  // After "Default" the selection moves to the item whose text equals the value left by
  // ResolveColorBy. If no item has that text, the selection is not touched here.
  if (b == 0)
    for (int i = 0; i < GetCount(); ++i)
      if (GetLBText(i) == settings.value) {
        SetCurSel(i);
        break;
      }
}

ReportLabelComboBox::ReportLabelComboBox() {
  SetDropDownListStyle(TRUE);
  m_projectConnection = ApplicationSignals::Instance().ProjectOpened.connect([this] { RebuildGallery(); });
}

ReportLabelComboBox::~ReportLabelComboBox() = default;

// Reads the document's effective label indices, not the gallery's selection, so it is correct only
// after a choice has been stored. Empty without a project.
CString ReportLabelComboBox::GetListBoxText() const {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = document != nullptr ? GetCurrentProject(false) : nullptr;
  if (project == nullptr) return CString();
  return ReportLabelListText(OzmiraDoc::GetObservationLabelIndex(document), project->GetObservationIDLabels(),
                             OzmiraDoc::GetVariableLabelIndex(document), project->GetVariableIDLabels());
}

// Without a frame or project the present drop-down is kept, but the text is still refreshed.
void ReportLabelComboBox::RebuildGallery() {
  auto* main = dynamic_cast<CXTPMDIFrameWnd*>(AfxGetMainWnd());
  CXTPCommandBars* bars = main != nullptr ? main->GetCommandBars() : nullptr;
  OzmiraProject* project = GetCurrentProject(false);
  if (bars != nullptr && project != nullptr) {
    CXTPControlComboBoxGalleryPopupBar* drop = CXTPControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(bars);
    CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(bars, kReportLabelGallery);
    items->SetItemSize(CSize(0, 22));
    const std::vector<PlotLabelGalleryEntry> entries =
        BuildPlotLabelGallery(project->GetObservationIDLabels(), project->GetObservationNames(),
                              project->GetVariableIDLabels(), project->GetVariableNames());
    for (const PlotLabelGalleryEntry& entry : entries) {
      if (entry.Heading)
        items->AddLabel(entry.Caption);
      else if (CXTPControlGalleryItem* item = items->AddItem(new PlotLabelGalleryItem)) {
        item->SetCaption(entry.Caption);
        // This id is what OnExecute reads back and ChooseLabel decodes.
        item->SetID(entry.Id);
      }
    }
    auto* gallery = new CXTPControlGallery;
    // One 22-pixel row for each entry, headings included: 10 entries give a height of 220.
    gallery->SetControlSize(CSize(340, 22 * static_cast<int>(entries.size())));
    gallery->SetResizable(TRUE, FALSE);
    gallery->SetItems(items);
    // The creating reference is given up only after the gallery has taken the items; the same
    // order holds for drop and SetCommandBar below.
    items->InternalRelease();
    drop->GetControls()->Add(gallery, kReportLabelGallery);
    SetCommandBar(drop);
    drop->InternalRelease();
  }
  SetEditText(GetListBoxText());
}

void ReportLabelComboBox::OnExecute() {
  CXTPCommandBar* drop = GetCommandBar();
  CXTPControls* controls = drop != nullptr ? drop->GetControls() : nullptr;
  // RebuildGallery adds the gallery as the only control, hence index 0. Before the first rebuild
  // there may be none, and the base handler then does the work.
  auto* gallery = controls != nullptr && controls->GetCount() > 0 ? dynamic_cast<CXTPControlGallery*>(controls->GetAt(0))
                                                                   : nullptr;
  const int selected = gallery != nullptr ? gallery->GetSelectedItem() : -1;
  CXTPControlGalleryItem* item = selected >= 0 ? gallery->GetItem(selected) : nullptr;
  if (item == nullptr) {
    CXTPControlComboBox::OnExecute();
    return;
  }
  const int id = item->GetID();
  if (id == PlotLabelConfigureId) {
    OzmiraDoc* document = GetOrCreateCurrentDocument();
    if (document == nullptr) return;
    // These are copies, so Cancel leaves the document as it was.
    LabelSettings observations = document->GetObservationLabelSettings();
    LabelSettings variables = document->GetVariableLabelSettings();
    LabelConfigurationDialog dialog(observations, variables, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;
    // OK without a change skips the regeneration.
    if (LabelSettingsDiffer(observations, document->GetObservationLabelSettings()) ||
        LabelSettingsDiffer(variables, document->GetVariableLabelSettings())) {
      document->GetObservationLabelSettings() = observations;
      document->GetVariableLabelSettings() = variables;
      // The limits are written as numbers: a start of 1 and a length of 10 become "1" and "10".
      SetReportPlaceholderKey("ObsLabelLimitStart", OvString::Format("%d", observations.startCharacter));
      SetReportPlaceholderKey("ObsLabelLimitLength", OvString::Format("%d", observations.maximumLength));
      SetReportPlaceholderKey("VarLabelLimitStart", OvString::Format("%d", variables.startCharacter));
      SetReportPlaceholderKey("VarLabelLimitLength", OvString::Format("%d", variables.maximumLength));
      RegenerateReport(document);
    }
  } else if (!ChooseLabel(id) && m_refused) {
    // No to the large-project question ends the pick.
    m_refused = false;
    return;
  }
  CXTPControlComboBox::OnExecute();
}

// Clears m_refused first, so that an earlier No cannot end this pick.
bool ReportLabelComboBox::ChooseLabel(int id) {
  m_refused = false;
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = document != nullptr ? GetCurrentProject(false) : nullptr;
  const ReportLabelChoice choice = DecodeReportLabelId(id);
  if (project == nullptr || choice.What == ReportLabelChoice::None || choice.What == ReportLabelChoice::Configure)
    return false;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  const int xVariables = model ? model->GetNumXVariables() : 0;
  // Asked before any setting is touched, so a refusal has nothing to undo. Without a model the X
  // variable count passed is 0.
  if (NeedsLargeProjectLabelQuestion(xVariables, project->GetNumObservations()) &&
      OvDontShowAgainMessageBox("LabelsOnBigProjects",
                                "Changing labels in the report in large projects might take a long time. Do you "
                                "want to continue?",
                                MB_YESNO) != IDYES) {
    m_refused = true;
    return false;
  }
  const bool observation = choice.What == ReportLabelChoice::Observation;
  const int current =
      observation ? OzmiraDoc::GetObservationLabelIndex(document) : OzmiraDoc::GetVariableLabelIndex(document);
  if (choice.Column == current) return false;
  (observation ? document->GetObservationLabelSettings() : document->GetVariableLabelSettings()).idColumn =
      choice.Column;
  // The column the variable profiles prefer follows the report's choice too.
  if (!observation) document->SetXAxisLabel(choice.Column);
  // As with the colours, the placeholders get a fixed value and the chosen column stays in the
  // document.
  SetReportPlaceholderKey(observation ? "ObservationLabel" : "VariableLabel", "-1");
  // Must follow the change of idColumn, which the text is built from.
  SetEditText(GetListBoxText());
  UpdateReport();
  return true;
}
