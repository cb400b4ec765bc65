/*
 * Shows the spectral import questions as dialogs and hands the answers back to the caller. The
 * wizard pages and the interpolation dialog keep no answers of their own: they copy control states
 * into a model passed by reference, let the model decide, and show its result again. The item
 * choosers work on local copies and write back only on OK. Templates must be registered before a
 * dialog is built, so installing and the entry points with own templates both see to that.
 * Installing swaps one shared instance in and remembers the previous interface for the way back.
 */
#include "fileimport/screen/SpectralScreenUserInterface.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "fileimport/spectral/USDImportWizard.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/dialogs/DialogHelpers.h"

namespace {

using ui::WidgetKind;

constexpr DWORD kTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Styles of the series list: a view with columns, and at most one selected row, which is why the
// first selected row is the whole answer in OnOK.
constexpr DWORD kReport = 0x0001;
constexpr DWORD kSingleSelection = 0x0004;

// Turns a position and a size into the edges that CRect wants: SpectralBox(14, 46, 270, 10) gives
// left 14, top 46, right 284, bottom 56.
CRect SpectralBox(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

// The interpolation dialog over its model: one row per page of the
// selected blocks; the user picks the series every other is interpolated
// onto.
class ScreenInterpolationDialog : public CResizableDialog {
public:
  // Only a reference to the model is kept, so the model must outlive the dialog.
  ScreenInterpolationDialog(JcampSelectorDialog& model, CWnd* parent)
      : CResizableDialog(SpectralScreenUserInterface::kInterpolationTemplate, parent), m_model(model) {}

protected:
  BOOL OnInitDialog() override {
    CResizableDialog::OnInitDialog();
    SetDlgItemText(static_cast<int>(SpectralScreenUserInterface::kMessageId), m_model.Message().c_str());
    // The list has to be attached to its control before columns, rows or the selection can be put
    // into it.
    m_list.SubclassDlgItem(SpectralScreenUserInterface::kListId, this);
    CRect client;
    m_list.GetClientRect(&client);
    // The model's column widths are percentages of the list's client width: a width of 25 in a
    // list 600 pixels wide gives 150 pixels.
    for (int c = 0; c < JcampSelectorDialog::kColumnCount; ++c)
      m_list.InsertColumn(c, JcampSelectorDialog::kColumnTitles[c], LVCFMT_LEFT,
                          static_cast<int>(client.Width() * JcampSelectorDialog::kColumnWidths[c] / 100.0f));
    int row = 0;
    // Rows go in at the end in the model's order, so a list index is also the model's row index;
    // OnOK relies on this when it passes the index back. The first cell creates the item, the
    // others are set on it afterwards, and a row without cells still takes its place as a blank
    // line.
    for (const std::vector<std::string>& cells : m_model.Rows()) {
      m_list.InsertItem(row, cells.empty() ? "" : cells[0].c_str());
      for (std::size_t c = 1; c < cells.size(); ++c) m_list.SetItemText(row, static_cast<int>(c), cells[c].c_str());
      ++row;
    }
    // A negative row means that the model has no choice yet; the list then opens without a
    // selection.
    if (m_model.SelectedRow() >= 0)
      m_list.SetItemState(m_model.SelectedRow(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // On resizing, the message grows in width only, the list takes up the rest in both directions,
    // and the buttons keep their distance to the bottom right corner.
    AddAnchor(SpectralScreenUserInterface::kMessageId, TOP_LEFT, TOP_RIGHT);
    AddAnchor(SpectralScreenUserInterface::kListId, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    return TRUE;
  }
  void OnOK() override {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Without a chosen series nothing can be interpolated: the dialog stays.
    if (row < 0) return;
    // The choice reaches the model before the base class closes the dialog. Cancelling does not
    // come through here, so it leaves the model's row as it was.
    m_model.SelectRow(row);
    CResizableDialog::OnOK();
  }

private:
  JcampSelectorDialog& m_model;
  CListCtrl m_list;
};

// Translates the model's button bits into the property sheet's flags. Each bit is tested by
// itself, so Back together with Finish gives PSWIZB_BACK | PSWIZB_FINISH, and 0 leaves none of the
// three enabled.
DWORD SpectralWizardButtons(unsigned buttons) {
  DWORD flags = 0;
  if (buttons & USDWizardBack) flags |= PSWIZB_BACK;
  if (buttons & USDWizardNext) flags |= PSWIZB_NEXT;
  if (buttons & USDWizardFinish) flags |= PSWIZB_FINISH;
  return flags;
}

// Page 1 of the spectral import wizard over its model: whether the
// ordinal values become an observation and whether the data are reduced.
class ScreenSpectralWizardPage1 : public CPropertyPage {
public:
  explicit ScreenSpectralWizardPage1(USDImportWiz& model)
      : CPropertyPage(SpectralScreenUserInterface::kWizardPage1Template), m_model(model) {}

protected:
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    // The model prepares its values first, since the check marks and the point count below are
    // read from it.
    m_model.OnInitDialog();
    // Both buttons of a pair are set, with opposite values, so that exactly one of them is marked
    // when the page opens.
    CheckDlgButton(14022, m_model.includeOrdinalsChecked ? 1 : 0);
    CheckDlgButton(14020, m_model.includeOrdinalsChecked ? 0 : 1);
    CheckDlgButton(14021, m_model.reduceChecked ? 1 : 0);
    CheckDlgButton(14019, m_model.reduceChecked ? 0 : 1);
    SetDlgItemText(14026, m_model.pointCountText.c_str());
    return TRUE;
  }
  // The buttons of the sheet depend on the answers, so the model gets the current check marks
  // before it is asked which buttons to enable. The same holds when the user comes back to this
  // page.
  BOOL OnSetActive() override {
    Pull();
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(SpectralWizardButtons(m_model.OnSetActive()));
    return CPropertyPage::OnSetActive();
  }
  LRESULT OnWizardNext() override {
    Pull();
    m_model.OnWizardNext();
    return CPropertyPage::OnWizardNext();
  }
  // The model may refuse to finish; returning FALSE then keeps the wizard open on this page.
  BOOL OnWizardFinish() override {
    Pull();
    if (!m_model.OnWizardFinish()) return FALSE;
    return CPropertyPage::OnWizardFinish();
  }
  // Runs for either button of the reduce pair and enables the wizard buttons anew. The ordinal
  // pair has no handler; its state is picked up by the next Pull.
  void OnReduceChoice() {
    Pull();
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(SpectralWizardButtons(m_model.Enabler()));
  }
  DECLARE_MESSAGE_MAP()

private:
  // Reads only the "Yes" button of each pair, because the "No" button is its opposite. Every
  // handler that asks the model something calls this first, or the model would answer for outdated
  // choices.
  void Pull() {
    m_model.includeOrdinalsChecked = IsDlgButtonChecked(14022) != 0;
    m_model.reduceChecked = IsDlgButtonChecked(14021) != 0;
  }
  USDImportWiz& m_model;
};

BEGIN_MESSAGE_MAP(ScreenSpectralWizardPage1, CPropertyPage)
ON_BN_CLICKED(14021, &ScreenSpectralWizardPage1::OnReduceChoice)
ON_BN_CLICKED(14019, &ScreenSpectralWizardPage1::OnReduceChoice)
END_MESSAGE_MAP()

constexpr char kIntervalFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// Page 2 over its model: the intervals of the ordinal axis to import and
// the averaging, with the resulting number of points after every change.
class ScreenSpectralWizardPage2 : public CPropertyPage {
public:
  // The model is held by reference and must outlive the page.
  explicit ScreenSpectralWizardPage2(USDImportWiz2& model)
      : CPropertyPage(SpectralScreenUserInterface::kWizardPage2Template), m_model(model) {}

protected:
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    // Push empties and refills this list, so it must be attached before the first Push below.
    m_list.SubclassDlgItem(14012, this);
    CString caption;
    GetWindowText(caption);
    // The model gets the page's caption as a title, or a fixed one when the window has no text.
    m_model.OnInitDialog(caption.IsEmpty() ? "Import Data" : caption.GetString());
    Push();
    return TRUE;
  }
  BOOL OnSetActive() override {
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(SpectralWizardButtons(m_model.OnSetActive()));
    return CPropertyPage::OnSetActive();
  }
  // The controls are refreshed even when the model refuses, because the page then stays open and
  // has to show what the model changed, including a request to put the focus into the "From"
  // field.
  BOOL OnWizardFinish() override {
    Pull();
    const bool done = m_model.OnWizardFinish();
    Push();
    if (!done) return FALSE;
    return CPropertyPage::OnWizardFinish();
  }
  // The buttons below share one course through Act: the model sees the current fields, does its
  // work, and the page shows the outcome.
  void OnAdd() { Act([this] { m_model.OnAdd(); }); }
  void OnRemove() { Act([this] { m_model.OnRemove(); }); }
  void OnDefaults() { Act([this] { m_model.OnDefaults(); }); }
  void OnSave() {
    Act([this] {
      std::string path;
      // A file name is asked for only when there are intervals to save. With none, the model is
      // still called, with the path left empty, and handles that case itself. Cancelling leaves
      // just the lambda, so Act still goes on to Push.
      if (!m_model.Intervals().empty()) {
        CFileDialog dialog(FALSE, "inv", "settings", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kIntervalFilter, this);
        if (dialog.DoModal() != IDOK) return;
        path = dialog.GetPathName().str();
      }
      m_model.OnSave(path);
    });
  }
  void OnLoad() {
    Act([this] {
      CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kIntervalFilter, this);
      // Cancelling returns before the model is called, so the intervals stay as they are.
      if (dialog.DoModal() != IDOK) return;
      m_model.OnLoad(dialog.GetPathName().str());
    });
  }
  // The argument is read inside the lambda, after Act has called Pull, so it is the state after
  // the click and not the one before.
  void OnAverageSwitch() { Act([this] { m_model.OnAverageSwitch(m_model.averageChecked); }); }
  void OnAverageText() {
    // Setting the text of an edit field raises the same change notice as typing. Without this test
    // Push would re-enter itself, and Pull would read controls that are only half updated.
    if (m_pushing) return;
    Act([this] { m_model.OnAverageTextChanged(m_model.averageText); });
  }
  void OnSelection() {
    // A selection notice that arrives while Push rebuilds the list is not the user's choice and is
    // ignored.
    if (m_pushing) return;
    Act([this] { m_model.OnSelectionChanged(m_model.selection); });
  }
  DECLARE_MESSAGE_MAP()

private:
  // Frames an action with Pull before and Push after. An action that returns early still gets its
  // Push, so page and model agree again in either case.
  template <typename F>
  void Act(F action) {
    Pull();
    action();
    Push();
  }
  // Copies the fields, the check box and the selected list lines into the model. The "From" and
  // "To" fields have no change handler, so this is the only way their text gets there.
  void Pull() {
    CString text;
    GetDlgItemText(14008, text);
    m_model.fromText = text.str();
    GetDlgItemText(14009, text);
    m_model.toText = text.str();
    GetDlgItemText(14010, text);
    m_model.averageText = text.str();
    m_model.averageChecked = IsDlgButtonChecked(14006) != 0;
    // The count can be negative when the list reports an error; it is raised to 0, as a converted
    // -1 would ask for an enormous vector.
    std::vector<int> selected(static_cast<std::size_t>(std::max(0, m_list.GetSelCount())));
    if (!selected.empty()) m_list.GetSelItems(static_cast<int>(selected.size()), selected.data());
    m_model.selection = selected;
  }
  // Shows the whole state of the model. The flag is raised for the full length of the update, so
  // notices caused by the writing are not taken for input.
  void Push() {
    m_pushing = true;
    SetDlgItemText(14024, m_model.fileInfoText.c_str());
    SetDlgItemText(14025, m_model.pointCountText.c_str());
    SetDlgItemText(14027, m_model.resultText.c_str());
    SetIfChanged(14008, m_model.fromText);
    SetIfChanged(14009, m_model.toText);
    SetIfChanged(14010, m_model.averageText);
    // Emptying the list also drops its selection, so the lines are added first and the model's
    // selection is set again after them.
    m_list.ResetContent();
    for (const std::string& line : m_model.listLines) m_list.AddString(line.c_str());
    for (int index : m_model.selection)
      if (index >= 0 && index < m_list.GetCount()) m_list.SetSel(index, TRUE);
    if (CWnd* remove = GetDlgItem(14001)) remove->EnableWindow(m_model.removeEnabled ? TRUE : FALSE);
    if (CWnd* count = GetDlgItem(14010)) count->EnableWindow(m_model.averageEditEnabled ? TRUE : FALSE);
    CheckDlgButton(14006, m_model.averageChecked ? 1 : 0);
    // A request for the focus is served once and then cleared; otherwise each later Push would
    // pull the focus back to the "From" field while the user works elsewhere.
    if (m_model.fromFocused) {
      if (CWnd* from = GetDlgItem(14008)) from->SetFocus();
      m_model.fromFocused = false;
    }
    m_pushing = false;
  }
  // Writes a field only when its text differs. Rewriting the same text would move the caret to the
  // start of the field while the user is typing in it.
  void SetIfChanged(int id, const std::string& value) {
    CString shown;
    GetDlgItemText(id, shown);
    if (shown.str() != value) SetDlgItemText(id, value.c_str());
  }
  USDImportWiz2& m_model;
  CListBox m_list;
  // True only while Push runs; the handlers for the average text and the selection return at once
  // then.
  bool m_pushing = false;
};

BEGIN_MESSAGE_MAP(ScreenSpectralWizardPage2, CPropertyPage)
ON_BN_CLICKED(14000, &ScreenSpectralWizardPage2::OnAdd)
ON_BN_CLICKED(14001, &ScreenSpectralWizardPage2::OnRemove)
ON_BN_CLICKED(14003, &ScreenSpectralWizardPage2::OnSave)
ON_BN_CLICKED(14002, &ScreenSpectralWizardPage2::OnLoad)
ON_BN_CLICKED(14004, &ScreenSpectralWizardPage2::OnDefaults)
ON_BN_CLICKED(14006, &ScreenSpectralWizardPage2::OnAverageSwitch)
ON_EN_CHANGE(14010, &ScreenSpectralWizardPage2::OnAverageText)
ON_LBN_SELCHANGE(14012, &ScreenSpectralWizardPage2::OnSelection)
END_MESSAGE_MAP()

SpectralScreenUserInterface& SpectralScreenUi() {
  // Created on first use and kept until the program ends, so the pointer given to Install stays
  // valid.
  static SpectralScreenUserInterface ui;
  return ui;
}

// What Install returned, to be put back by Uninstall. Whether the screen interface is in place is
// told by the flag below, not by this pointer.
SpectralImportUserInterface* g_previousSpectral = nullptr;
bool g_spectralInstalled = false;

// Registers a template of this interface unless the program has its own.
void RegisterSpectralTemplate(UINT id, const char* caption, CRect rect, DWORD style,
                              std::vector<ui::ControlTemplate> controls) {
  // The first template registered under an id stays. This also makes repeated registration
  // harmless, which happens here: the wizard's templates are registered at load and again from
  // RegisterTemplates.
  if (ui::DialogTemplates::Find(id) != nullptr) return;
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = rect;
  t.style = style;
  t.controls = std::move(controls);
  ui::DialogTemplates::Register(t);
}

// The control ids must match the numbers used in the two page classes and in their message maps.
// Texts left empty here are filled in by the pages.
void RegisterWizardTemplates() {
  const DWORD text = WS_CHILD | WS_VISIBLE;
  const DWORD radio = kTabStop | 0x0009;  // an automatic radio button
  // WS_GROUP on each "Yes" button starts a new radio group. Without it the four buttons would form
  // one group, and answering the second question would clear the answer to the first.
  RegisterSpectralTemplate(
      SpectralScreenUserInterface::kWizardPage1Template, "Import Data", SpectralBox(0, 0, 300, 190), WS_CHILD, {
        {WidgetKind::Static, IDC_STATIC, "Your data file is about to be loaded.", SpectralBox(7, 7, 286, 10), text},
        {WidgetKind::Static, IDC_STATIC,
         "Do you want to include the ordinal values (wavelength, retention time, etc.) as an observation to be able "
         "to plot these against the response (absorbance, etc.)?",
         SpectralBox(7, 22, 286, 20), text},
        {WidgetKind::Button, 14022, "Yes, include the ordinal values as an observation", SpectralBox(14, 46, 270, 10),
         radio | WS_GROUP},
        {WidgetKind::Button, 14020, "No", SpectralBox(14, 60, 270, 10), radio},
        {WidgetKind::Static, 14026, "", SpectralBox(7, 80, 286, 10), text},
        {WidgetKind::Static, IDC_STATIC,
         "If your dataset is very large and/or contains a lot of redundant information, it is advisable to reduce "
         "the dataset before you continue. ",
         SpectralBox(7, 95, 286, 20), text},
        {WidgetKind::Static, IDC_STATIC, "Do you want to reduce the dataset?", SpectralBox(7, 120, 286, 10), text},
        {WidgetKind::Button, 14021, "Yes, reduce the dataset", SpectralBox(14, 134, 270, 10), radio | WS_GROUP},
        {WidgetKind::Button, 14019, "No", SpectralBox(14, 148, 270, 10), radio},
  });
  RegisterSpectralTemplate(
      SpectralScreenUserInterface::kWizardPage2Template, "Import Data", SpectralBox(0, 0, 300, 215), WS_CHILD, {
        {WidgetKind::Static, IDC_STATIC, "File Information", SpectralBox(7, 4, 286, 9), text},
        {WidgetKind::Static, 14024, "", SpectralBox(14, 15, 180, 26), text},
        {WidgetKind::Static, 14025, "", SpectralBox(200, 15, 93, 9), text},
        {WidgetKind::Static, IDC_STATIC, "Resulting number of points:", SpectralBox(200, 26, 93, 9), text},
        {WidgetKind::Static, 14027, "", SpectralBox(200, 36, 93, 9), text},
        {WidgetKind::Static, IDC_STATIC, "Reduce Data", SpectralBox(7, 48, 286, 9), text},
        {WidgetKind::Static, IDC_STATIC, "Specify the intervals in your dataset you want to import.",
         SpectralBox(14, 59, 279, 9), text},
        {WidgetKind::Static, IDC_STATIC, "From:", SpectralBox(14, 71, 50, 9), text},
        {WidgetKind::Edit, 14008, "", SpectralBox(14, 81, 50, 12), kTabStop | WS_BORDER},
        {WidgetKind::Static, IDC_STATIC, "To:", SpectralBox(70, 71, 50, 9), text},
        {WidgetKind::Edit, 14009, "", SpectralBox(70, 81, 50, 12), kTabStop | WS_BORDER},
        {WidgetKind::Button, 14000, "&Add  to List ->", SpectralBox(14, 98, 106, 14), kTabStop},
        {WidgetKind::Button, 14001, "&Remove", SpectralBox(14, 116, 106, 14), kTabStop},
        {WidgetKind::Static, IDC_STATIC, "These intervals will be included: ", SpectralBox(130, 71, 163, 9), text},
        {WidgetKind::ListBox, 14012, "", SpectralBox(130, 81, 163, 80), kTabStop | WS_BORDER | WS_VSCROLL | 0x0800},
        {WidgetKind::Button, 14003, "&Save Intervals", SpectralBox(130, 166, 52, 14), kTabStop},
        {WidgetKind::Button, 14002, "L&oad Intervals", SpectralBox(185, 166, 52, 14), kTabStop},
        {WidgetKind::Button, 14004, "Use &Defaults", SpectralBox(240, 166, 53, 14), kTabStop},
        {WidgetKind::Button, 14006, "Use the average for every", SpectralBox(14, 192, 110, 10), kTabStop | 0x0003},
        {WidgetKind::Edit, 14010, "", SpectralBox(126, 190, 30, 12), kTabStop | WS_BORDER},
        {WidgetKind::Static, IDC_STATIC, "points.", SpectralBox(160, 192, 40, 9), text},
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterWizardTemplates);

}  // namespace

// Runs its body once however often it is called, so each entry point can call it without a check
// of its own.
void SpectralScreenUserInterface::RegisterTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterWizardTemplates();
    RegisterSpectralTemplate(kInterpolationTemplate, "Interpolation Dialog", SpectralBox(0, 0, 320, 190),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {
        {WidgetKind::Static, kMessageId, "", SpectralBox(7, 7, 306, 32), WS_CHILD | WS_VISIBLE},
        {WidgetKind::ListCtrl, kListId, "", SpectralBox(7, 42, 306, 122),
         kTabStop | WS_BORDER | kReport | kSingleSelection},
        {WidgetKind::Button, IDOK, "OK", SpectralBox(209, 169, 50, 14), kTabStop | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", SpectralBox(263, 169, 50, 14), kTabStop},
    });
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&SpectralScreenUserInterface::RegisterTemplates);

void SpectralScreenUserInterface::InstallOnScreen() {
  // A second installation must not go through: Install would return the screen interface itself as
  // the previous one, and Uninstall could no longer bring back the real predecessor.
  if (g_spectralInstalled) return;
  RegisterTemplates();
  g_previousSpectral = SpectralImportUserInterface::Install(&SpectralScreenUi());
  g_spectralInstalled = true;
}

// Does nothing unless installed. Clearing the flag allows a later InstallOnScreen to work again.
void SpectralScreenUserInterface::Uninstall() {
  if (!g_spectralInstalled) return;
  SpectralImportUserInterface::Install(g_previousSpectral);
  g_previousSpectral = nullptr;
  g_spectralInstalled = false;
}

bool SpectralScreenUserInterface::ChooseItems(const char* title, const char* prompt, const char* heading,
                                              const std::vector<std::string>& items, std::vector<int>& selected) {
  // The dialog changes a copy, so the caller's selection is untouched when the user cancels.
  std::vector<int> checked = selected;
  if (OvMultiSelectItemDialog(title, prompt, heading, items, &checked, false, OvSafeOwner(nullptr)) != IDOK)
    return false;
  selected = checked;
  return true;
}

bool SpectralScreenUserInterface::ChooseOne(const char* title, const char* prompt, const char* heading,
                                            const std::vector<std::string>& items, int& selected) {
  // A preselection outside the list falls back to the first item: 5 with three items starts at 0,
  // as does -1. The caller's value changes only on OK.
  int chosen = selected >= 0 && selected < static_cast<int>(items.size()) ? selected : 0;
  if (OvSingleSelectItemDialog(title, prompt, heading, items, &chosen, false, OvSafeOwner(nullptr)) != IDOK)
    return false;
  selected = chosen;
  return true;
}

// The chosen row is left in the model; the return value only tells whether the user confirmed it.
bool SpectralScreenUserInterface::ChooseSeries(JcampSelectorDialog& dialog) {
  RegisterTemplates();
  ScreenInterpolationDialog screen(dialog, OvSafeOwner(nullptr));
  return screen.DoModal() == IDOK;
}

// Shows the pages in the order they are added. Both models are written to while the wizard is
// open, even if it is cancelled later, so the caller must go by the return value before using
// them.
bool SpectralScreenUserInterface::RunWizard(const char* title, USDImportWiz& page1, USDImportWiz2& page2) {
  RegisterTemplates();
  ScreenSpectralWizardPage1 first(page1);
  ScreenSpectralWizardPage2 second(page2);
  // The sheet refers to the pages, so they are declared before it and live until after it is gone.
  CPropertySheet sheet(title, OvSafeOwner(nullptr));
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  sheet.SetWizardMode();
  const INT_PTR result = sheet.DoModal();
  // A wizard ends with ID_WIZFINISH rather than IDOK; both count as done, and any other result as
  // cancelled.
  return result == IDOK || result == ID_WIZFINISH;
}
