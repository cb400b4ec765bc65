/*
 * Puts the import's questions on the screen. InstallOnScreen makes one shared object the current
 * ImportUserInterface and remembers the one before it, which Uninstall puts back. The methods then
 * open message boxes, selection dialogs, the file order dialog, the delimiter wizard or a progress
 * window and return the answers to the importer. The two dialog classes here keep their state in
 * models, SortFilesDialog and ChooseDelimiters: a control event changes the model, and the
 * controls are then filled from it again. Their layouts are registered templates, which must exist
 * before either is opened.
 */
#include "fileimport/screen/ImportScreenUserInterface.h"

#include <algorithm>
#include <mutex>

#include "fileimport/ChooseDelimiters.h"
#include "fileimport/ImportProgress.h"
#include "fileimport/SortFilesDialog.h"
#include "fileimport/database/DatabaseQueryDialog.h"
#include "fileimport/screen/SpectralScreenUserInterface.h"
#include "fileimport/TextFile.h"
#include "guicomponents/dialogs/InfoDialog.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DetailsDialog.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/progress/Progress.h"

namespace {

using ui::WidgetKind;

// Takes a width and a height where CRect wants the far corner: Box(205, 34, 14, 14) runs from 205
// to 219, which is where the move-down button begins.
CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kLvsReport = 0x0001;
constexpr DWORD kLvsSingleSel = 0x0004;
constexpr DWORD kBsAutoCheck = 0x0003;
constexpr DWORD kBsAutoRadio = 0x0009;

constexpr UINT kSortList = 19910;
constexpr UINT kSortLabel = 19908;
constexpr UINT kSortDontShow = 19911;
constexpr UINT kMoveUp = 12985;
constexpr UINT kMoveDown = 12986;

constexpr UINT kPreview = 14013;
constexpr int kPreviewColumnWidth = 60;
constexpr UINT kOtherEdit = 14007;
constexpr UINT kConsecutive = 14005;

// The file order dialog over its model.
class ScreenSortFilesDialog : public CResizableDialog {
public:
  explicit ScreenSortFilesDialog(const std::vector<std::string>& paths, CWnd* parent)
      : CResizableDialog(ImportScreenUserInterface::kSortFilesTemplate, parent), m_model(paths) {}
  std::vector<std::string> Paths() const { return m_model.GetPaths(); }
  bool DontShowAgain() const { return m_dontShow; }

protected:
  // The list has to be attached to its control before columns and rows can be added.
  BOOL OnInitDialog() override {
    CResizableDialog::OnInitDialog();
    m_list.SubclassDlgItem(kSortList, this);
    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 160);
    m_list.InsertColumn(1, "Size", LVCFMT_LEFT, 80);
    Fill();
    AddAnchor(14032, TOP_LEFT, TOP_RIGHT);
    AddAnchor(kSortLabel, TOP_LEFT, TOP_RIGHT);
    AddAnchor(kMoveUp, TOP_RIGHT);
    AddAnchor(kMoveDown, TOP_RIGHT);
    // The list alone takes up growth in both directions; the other controls keep to their edges or
    // only widen.
    AddAnchor(kSortList, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(kSortDontShow, BOTTOM_LEFT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    EnableSaveRestore("WindowPos\\SortFilesDialog");
    return TRUE;
  }
  void OnOK() override {
    // Read while the window still exists, because SortFiles asks for the answer after the dialog
    // has closed. A cancel does not come this way and leaves it false.
    m_dontShow = IsDlgButtonChecked(kSortDontShow) != 0;
    CResizableDialog::OnOK();
  }
  void OnUp() { Move(true); }
  void OnDown() { Move(false); }
  void OnUpdateUp(CCmdUI* cmdUI) {
    // The selection is changed in the list control, where the model does not see it, so it is
    // fetched before the model is asked whether a move is possible.
    Sync();
    cmdUI->Enable(m_model.CanMoveUp() ? TRUE : FALSE);
  }
  void OnUpdateDown(CCmdUI* cmdUI) {
    Sync();
    cmdUI->Enable(m_model.CanMoveDown() ? TRUE : FALSE);
  }
  void OnColumnClick(NMHDR* hdr, LRESULT* result) {
    auto* view = reinterpret_cast<NMLISTVIEW*>(hdr);
    // Each header sorts by its column, rising first, falling on the next
    // click of the same header.
    if (view != nullptr && (view->iSubItem == 0 || view->iSubItem == 1)) {
      m_ascending = view->iSubItem == m_sortedBy ? !m_ascending : true;
      m_sortedBy = view->iSubItem;
      if (m_sortedBy == 0)
        m_model.SortByName(m_ascending);
      else
        m_model.SortBySize(m_ascending);
      Fill();
    }
    if (result) *result = 0;
  }
  DECLARE_MESSAGE_MAP()

private:
  // GetNextItem answers -1 if no row is selected, and the model is given that as its selection.
  void Sync() { m_model.Select(m_list.GetNextItem(-1, LVNI_SELECTED)); }
  // The model must know the current row before it moves it, and the list is rebuilt afterwards
  // from the new order.
  void Move(bool up) {
    Sync();
    if (up) {
      m_model.MoveUp();
    } else {
      m_model.MoveDown();
    }
    Fill();
  }
  void Fill() {
    // Taken before the list is emptied, because emptying it also removes the selection from the
    // control.
    const int selected = m_model.GetSelection();
    m_list.DeleteAllItems();
    int row = 0;
    for (const SortFilesDialog::Row& r : m_model.GetRows()) {
      m_list.InsertItem(row, r.name.c_str());
      m_list.SetItemText(row, 1, r.size.c_str());
      ++row;
    }
    // A negative value means no selection, and the new rows then stay unselected.
    if (selected >= 0) {
      m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      // Sets the model's selection once more: a Sync that ran while the list had no selected row
      // would have left it at -1.
      m_model.Select(selected);
    }
  }
  SortFilesDialog m_model;
  CListCtrl m_list;
  bool m_dontShow = false;
  bool m_ascending = false;
  // No header has the number -1, so the first click on either one sorts rising, whatever
  // m_ascending holds.
  int m_sortedBy = -1;
};

// The ids stand here as plain numbers: 12985 and 12986 are kMoveUp and kMoveDown, and 19910 is
// kSortList. A change to one of those constants has to be made here as well, or the control loses
// its handler.
BEGIN_MESSAGE_MAP(ScreenSortFilesDialog, CResizableDialog)
ON_COMMAND(12985, &ScreenSortFilesDialog::OnUp)
ON_COMMAND(12986, &ScreenSortFilesDialog::OnDown)
ON_UPDATE_COMMAND_UI(12985, &ScreenSortFilesDialog::OnUpdateUp)
ON_UPDATE_COMMAND_UI(12986, &ScreenSortFilesDialog::OnUpdateDown)
ON_NOTIFY(LVN_COLUMNCLICK, 19910, &ScreenSortFilesDialog::OnColumnClick)
END_MESSAGE_MAP()

// The wizard's page over its model.
class DelimiterPage : public CPropertyPage {
public:
  explicit DelimiterPage(TextFile& reader)
      : CPropertyPage(ImportScreenUserInterface::kDelimiterPageTemplate), m_model(&reader) {}
  // The model lives in the page object and not in the window, so TextImportWizard can still read
  // it after the sheet has closed.
  const ChooseDelimiters& Model() const { return m_model; }

protected:
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    m_preview.SubclassDlgItem(kPreview, this);
    m_preview.SetExtendedStyle(m_preview.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // All columns and rows are made once, with blank text; ShowPreview later changes only texts
    // and widths and adds no rows.
    for (int c = 0; c < SpreadsheetListView::kColumns; ++c)
      m_preview.InsertColumn(c, ("Col " + std::to_string(c + 1)).c_str(), LVCFMT_LEFT, kPreviewColumnWidth);
    for (int i = 0; i < SpreadsheetListView::kItems; ++i) m_preview.InsertItem(i, " ");
    // The model is set up before ShowPreview asks it for the preview, and the Tab button is
    // checked as the choice to begin with.
    m_model.OnInitDialog();
    CheckRadio(ChooseDelimiters::RadioTab);
    ShowPreview();
    return TRUE;
  }
  BOOL OnSetActive() override {
    // The wizard has a single page, so it offers Finish and neither Back nor Next.
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnApply() override {
    // If the model refuses the choice, FALSE keeps the sheet open for the user to correct it.
    if (!m_model.OnApply()) return FALSE;
    return CPropertyPage::OnApply();
  }
  // The one page's Finish confirms the sheet as its apply step does.
  BOOL OnWizardFinish() override {
    if (!m_model.OnApply()) return FALSE;
    return CPropertyPage::OnWizardFinish();
  }
  // All five radio buttons come through here. For Other, the model gets the text of the edit field
  // before the click, so that it has a current delimiter to split with.
  void OnRadio(ChooseDelimiters::Control control) {
    if (control == ChooseDelimiters::RadioOther) {
      CString text;
      GetDlgItemText(kOtherEdit, text);
      m_model.OnOtherTextChanged(text.str());
    }
    m_model.OnClicked(control);
    ShowPreview();
  }
  void OnTab() { OnRadio(ChooseDelimiters::RadioTab); }
  void OnSemicolon() { OnRadio(ChooseDelimiters::RadioSemicolon); }
  void OnComma() { OnRadio(ChooseDelimiters::RadioComma); }
  void OnSpace() { OnRadio(ChooseDelimiters::RadioSpace); }
  void OnOther() { OnRadio(ChooseDelimiters::RadioOther); }
  // Typing in the field chooses Other without a click. CheckRadio only sets the button states and
  // sends no click, so OnRadio does not run as well.
  void OnOtherChanged() {
    CString text;
    GetDlgItemText(kOtherEdit, text);
    m_model.OnOtherTextChanged(text.str());
    CheckRadio(ChooseDelimiters::RadioOther);
    ShowPreview();
  }
  void OnConsecutive() {
    m_model.OnIgnoreConsecutiveClicked(IsDlgButtonChecked(kConsecutive) != 0);
    ShowPreview();
  }
  DECLARE_MESSAGE_MAP()

private:
  void CheckRadio(ChooseDelimiters::Control chosen) {
    // Runs through the ids from RadioComma to RadioTab, so these two must stay the lowest and
    // highest of an unbroken run of radio ids. A button outside it would keep its old state and
    // could show as checked beside the chosen one.
    for (UINT id = ChooseDelimiters::RadioComma; id <= ChooseDelimiters::RadioTab; ++id)
      CheckDlgButton(static_cast<int>(id), id == static_cast<UINT>(chosen) ? 1 : 0);
  }
  void ShowPreview() {
    const SpreadsheetListView& preview = m_model.GetPreview();
    // Drawing is held back while the cells and widths change, since each change would otherwise
    // repaint the list; it is switched on again at the end and the whole list is redrawn once.
    m_preview.SetRedraw(FALSE);
    for (int i = 0; i < SpreadsheetListView::kItems && i < m_preview.GetItemCount(); ++i)
      for (int c = 0; c < SpreadsheetListView::kColumns; ++c) m_preview.SetItemText(i, c, preview.Shown(i, c).c_str());
    // Each column as wide as what it shows (the list measures its rows in
    // the font they are drawn in), so a line not yet split shows whole in
    // the first column; never narrower than the columns began.
    for (int c = 0; c < SpreadsheetListView::kColumns; ++c) {
      m_preview.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
      // A column measured at 35 is set back to 60, while one measured at 210 stays at 210.
      m_preview.SetColumnWidth(c, std::max(kPreviewColumnWidth, m_preview.GetColumnWidth(c)));
    }
    m_preview.SetRedraw(TRUE);
    m_preview.Invalidate();
  }
  ChooseDelimiters m_model;
  CListCtrl m_preview;
};

// The numbers 14014 to 14018 must match the ChooseDelimiters ids that the template gives its radio
// buttons; 14007 is kOtherEdit and 14005 is kConsecutive.
BEGIN_MESSAGE_MAP(DelimiterPage, CPropertyPage)
ON_BN_CLICKED(14018, &DelimiterPage::OnTab)
ON_BN_CLICKED(14016, &DelimiterPage::OnSemicolon)
ON_BN_CLICKED(14014, &DelimiterPage::OnComma)
ON_BN_CLICKED(14017, &DelimiterPage::OnSpace)
ON_BN_CLICKED(14015, &DelimiterPage::OnOther)
ON_EN_CHANGE(14007, &DelimiterPage::OnOtherChanged)
ON_BN_CLICKED(14005, &DelimiterPage::OnConsecutive)
END_MESSAGE_MAP()

// The progress window as the import's progress.
class ScreenProgress : public ImportProgress {
public:
  ScreenProgress(CWnd* parent, const char* text, float minimum, float maximum)
      : m_progress(parent, text, minimum, maximum, false, true, false) {}
  void SetRange(float minimum, float maximum) override { m_progress.SetRange(minimum, maximum); }
  // The result of the progress window is passed on unchanged to the import.
  bool Set(float value) override { return m_progress.Set(value); }

private:
  Progress m_progress;
};

// Made on first use and kept until the program ends, so the pointer given to Install stays valid
// for as long as it is installed.
ImportScreenUserInterface& ScreenUi() {
  static ImportScreenUserInterface ui;
  return ui;
}
ImportUserInterface* g_previous = nullptr;
// Lets InstallOnScreen and Uninstall be called repeatedly. Without it a second install would store
// the screen object itself as the previous one, and Uninstall would put that back.
bool g_installed = false;

}  // namespace

// Reached at load, on install and again before the dialogs that need it, so the order of those
// calls does not matter. The work is done once, even if several threads arrive together, and a
// template already registered under one of the ids is left as it is.
void ImportScreenUserInterface::RegisterTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (ui::DialogTemplates::Find(kSortFilesTemplate) == nullptr) {
      ui::DialogTemplate t;
      t.id = kSortFilesTemplate;
      t.caption = "Sort Files";
      t.rect = Box(0, 0, 240, 200);
      t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
      t.controls = {
          {WidgetKind::Static, 14032,
           "The order of the files can be changed by using the up/down arrow buttons. The files can also be sorted "
           "by clicking on the appropriate column header.",
           Box(7, 7, 226, 24), WS_CHILD | WS_VISIBLE},
          {WidgetKind::Static, kSortLabel, " Files", Box(7, 34, 226, 14), WS_CHILD | WS_VISIBLE},
          // Square arrow buttons at the label's right end, move-down rightmost.
          {WidgetKind::Button, kMoveUp, "\u25B2", Box(205, 34, 14, 14), kTab},
          {WidgetKind::Button, kMoveDown, "\u25BC", Box(219, 34, 14, 14), kTab},
          {WidgetKind::ListCtrl, kSortList, "", Box(7, 50, 226, 110), kTab | WS_BORDER | kLvsReport | kLvsSingleSel},
          {WidgetKind::Button, kSortDontShow, "Don't show this dialog again.", Box(7, 166, 120, 10),
           kTab | kBsAutoCheck},
          {WidgetKind::Button, IDOK, "OK", Box(129, 180, 50, 14), kTab | BS_DEFPUSHBUTTON},
          {WidgetKind::Button, IDCANCEL, "Cancel", Box(183, 180, 50, 14), kTab},
      };
      ui::DialogTemplates::Register(t);
    }
    if (ui::DialogTemplates::Find(kDelimiterPageTemplate) == nullptr) {
      ui::DialogTemplate t;
      t.id = kDelimiterPageTemplate;
      t.caption = "Choose Delimiter";
      t.rect = Box(0, 0, 300, 200);
      t.style = WS_CHILD;
      // Of the five radio buttons only the first has WS_GROUP and a tab stop. The others follow it
      // in the same group, which is what makes checking one clear the rest, so a new control must
      // not be put between them with a group of its own.
      t.controls = {
          {WidgetKind::Static, IDC_STATIC,
           "Choose the delimiter that separates the columns in your text file and watch what happens in the preview "
           "window. Press OK to import the file.",
           Box(7, 7, 286, 18), WS_CHILD | WS_VISIBLE},
          {WidgetKind::Button, 14011, "Delimiters", Box(7, 28, 286, 40), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
          {WidgetKind::Button, ChooseDelimiters::RadioTab, "&Tab", Box(14, 40, 40, 10), kTab | kBsAutoRadio | WS_GROUP},
          {WidgetKind::Button, ChooseDelimiters::RadioSemicolon, "Se&micolon", Box(58, 40, 50, 10),
           WS_CHILD | WS_VISIBLE | kBsAutoRadio},
          {WidgetKind::Button, ChooseDelimiters::RadioComma, "&Comma", Box(112, 40, 40, 10),
           WS_CHILD | WS_VISIBLE | kBsAutoRadio},
          {WidgetKind::Button, ChooseDelimiters::RadioSpace, "&Space", Box(156, 40, 40, 10),
           WS_CHILD | WS_VISIBLE | kBsAutoRadio},
          {WidgetKind::Button, ChooseDelimiters::RadioOther, "&Other:", Box(200, 40, 40, 10),
           WS_CHILD | WS_VISIBLE | kBsAutoRadio},
          {WidgetKind::Edit, kOtherEdit, "", Box(242, 39, 40, 12), kTab | WS_BORDER},
          {WidgetKind::Button, kConsecutive, "T&reat consecutive delimiters as one", Box(14, 54, 160, 10),
           kTab | kBsAutoCheck},
          {WidgetKind::Static, 14023, "Preview:", Box(7, 72, 60, 8), WS_CHILD | WS_VISIBLE},
          {WidgetKind::ListCtrl, kPreview, "", Box(7, 82, 286, 110), kTab | WS_BORDER | kLvsReport, ui::AnchorAll},
      };
      ui::DialogTemplates::Register(t);
    }
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&ImportScreenUserInterface::RegisterTemplates);

void ImportScreenUserInterface::InstallOnScreen() {
  if (g_installed) return;
  RegisterTemplates();
  g_previous = ImportUserInterface::Install(&ScreenUi());
  g_installed = true;
  // The instrument readers ask on the same screen.
  SpectralScreenUserInterface::InstallOnScreen();
}

void ImportScreenUserInterface::Uninstall() {
  if (!g_installed) return;
  // Taken down in the reverse order of InstallOnScreen, the spectral questions first.
  SpectralScreenUserInterface::Uninstall();
  ImportUserInterface::Install(g_previous);
  g_previous = nullptr;
  g_installed = false;
}

// The return value is the id of the button pressed; BrukerOPUS::Open, for one, compares it with
// IDYES.
int ImportScreenUserInterface::MessageBox(CWnd* parent, const char* text, const char* caption, unsigned type) {
  return OvMessageBox(OvSafeOwner(parent), text, caption, type);
}

// Inside this class the plain name means this method, so the dialog class needs the leading
// colons. Without okCancel there is just an OK button, and cancelDefault has no effect.
int ImportScreenUserInterface::InfoDialog(CWnd* parent, const char* title, const char* text, bool okCancel,
                                          bool cancelDefault) {
  ::InfoDialog dialog(title, parent);
  dialog.SetText(text, ::InfoDialog::PlainText);
  if (okCancel) {
    dialog.SetButtons(::InfoDialog::OK | ::InfoDialog::Cancel, cancelDefault ? ::InfoDialog::Cancel : ::InfoDialog::OK);
  } else {
    dialog.SetButtons(::InfoDialog::OK, ::InfoDialog::OK);
  }
  return static_cast<int>(dialog.DoModal());
}

void ImportScreenUserInterface::DetailsDialog(CWnd* parent, const char* message, const char* details,
                                              const char* title) {
  ::DetailsDialog(parent, message, details, title, MB_ICONERROR);
}

int ImportScreenUserInterface::ChooseItem(const char* title, const char* text, const char* heading,
                                          const std::vector<std::string>& items) {
  // The first item is selected to begin with; an empty list has none, so it starts at -1, which is
  // also the answer after a cancel.
  int selected = items.empty() ? -1 : 0;
  if (OvSingleSelectItemDialog(title, text, heading, items, &selected, false) != IDOK) return -1;
  return selected;
}

bool ImportScreenUserInterface::ChooseItems(const char* title, const char* text, const char* heading,
                                            const std::vector<std::string>& items,
                                            const std::vector<std::string>& options, std::vector<int>& checked,
                                            int& option) {
  // With fewer than two options there is nothing to choose between, so the simpler dialog is shown
  // and option keeps its value.
  if (options.size() < 2) return OvMultiSelectItemDialog(title, text, heading, items, &checked, false) == IDOK;
  // The caller counts options from 0 and the dialog from 1: option 0 goes in as 1, and an answer
  // of 3 comes back as option 2.
  int chosen = option + 1;
  // The dialog works on a copy, so a cancel leaves the caller's checked rows as they were.
  std::vector<int> rows = checked;
  if (OvOptionMultiSelectItemDialog(title, text, heading, items, &rows, options, &chosen, false, false) != IDOK)
    return false;
  checked = rows;
  option = chosen - 1;
  return true;
}

bool ImportScreenUserInterface::SortFiles(std::vector<std::string>& paths, bool& dontShowAgain) {
  // Cleared first, so that it is also false after a cancel or when no dialog is shown.
  dontShowAgain = false;
  // One file or none has no order to choose, which counts as agreement.
  if (paths.size() < 2) return true;
  RegisterTemplates();
  ScreenSortFilesDialog dialog(paths, OvSafeOwner(nullptr));
  if (dialog.DoModal() != IDOK) return false;
  paths = dialog.Paths();
  dontShowAgain = dialog.DontShowAgain();
  return true;
}

bool ImportScreenUserInterface::AskDatabaseQuery(
    CWnd* parent, const std::vector<std::string>& sources,
    const std::function<bool(const std::string&, const std::string&)>& run) {
  // The dialog receives run and makes the queries through it; the result here only tells whether
  // the user closed it with OK.
  DatabaseQueryDialog dialog(sources, run, OvSafeOwner(parent));
  return dialog.DoModal() == IDOK;
}

bool ImportScreenUserInterface::TextImportWizard(TextFile& reader, std::string& delimiter, bool& ignoreConsecutive) {
  RegisterTemplates();
  // The page is declared before the sheet, which holds a pointer to it, and so is destroyed after
  // it.
  DelimiterPage page(reader);
  CPropertySheet sheet("Text Import Wizard", OvSafeOwner(nullptr));
  sheet.AddPage(&page);
  sheet.SetWizardMode();
  const INT_PTR result = sheet.DoModal();
  // A sheet in wizard mode ends with ID_WIZFINISH instead of IDOK. Any other result is a cancel
  // and leaves delimiter and ignoreConsecutive untouched.
  if (result != IDOK && result != ID_WIZFINISH) return false;
  delimiter = page.Model().GetDelimiter();
  ignoreConsecutive = page.Model().GetIgnoreConsecutive();
  return true;
}

std::unique_ptr<ImportProgress> ImportScreenUserInterface::CreateProgress(CWnd* parent, const char* text,
                                                                          float minimum, float maximum) {
  return std::make_unique<ScreenProgress>(parent, text, minimum, maximum);
}

int ImportScreenUserInterface::GetProfileInt(const char* section, const char* key, int defaultValue) {
  // Settings go to the application's profile if there is an application object, otherwise to the
  // base class. WriteProfileInt chooses in the same way, so a stored value is looked for where it
  // was written.
  if (CWinApp* app = AfxGetApp()) return static_cast<int>(app->GetProfileInt(section, key, defaultValue));
  return ImportUserInterface::GetProfileInt(section, key, defaultValue);
}

void ImportScreenUserInterface::WriteProfileInt(const char* section, const char* key, int value) {
  if (CWinApp* app = AfxGetApp()) {
    app->WriteProfileInt(section, key, value);
    return;
  }
  ImportUserInterface::WriteProfileInt(section, key, value);
}

std::string ImportScreenUserInterface::GetPluginFolder() {
  // The cast gives null both when there is no application and when it is not an OvApp; the base
  // class then supplies the folder.
  if (auto* app = dynamic_cast<OvApp*>(AfxGetApp())) return app->GetPluginDirectory().str();
  return ImportUserInterface::GetPluginFolder();
}
