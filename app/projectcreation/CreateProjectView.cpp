#include "app/projectcreation/CreateProjectView.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/BreakWindowProgress.h"
#include "app/core/feedback/RunStage.h"
#include "app/core/Lingo.h"
#include "app/core/UserSettings.h"
#include "app/core/MainWindow.h"
#include "app/document/ChildFrames.h"
#include "app/projectcreation/BatchProjectColumns.h"
#include "app/projectcreation/CreateDatasetView.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WinDefs.h"
#include "app/projectcreation/ObjectiveButtons.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "fileimport/ImportHelper.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/database/ImportDatabase.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/TaskDialog.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/strings/OvString.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

constexpr int kPageResource = 134;
// The main window's command that shows the welcome page.
constexpr UINT kStartPageCommand = 33030;
// The main window's new-project command.
constexpr UINT kNewProjectCommand = 57600;
// What the template settings let the user change (TemplateSettingsView's
// permission bits): the model settings and the excluded columns always,
// and the Y columns for relationships or the groups for group differences.
constexpr int kSettingsForOverview = TemplateSettingsViewBase::kEditModel | TemplateSettingsViewBase::kEditExcluded;
constexpr int kSettingsForRelationships = kSettingsForOverview | TemplateSettingsViewBase::kEditY;
constexpr int kSettingsForGroups = kSettingsForOverview | TemplateSettingsViewBase::kEditGroupBy;

// Up to max names, escaped, as "a", "a and b" or "a, b and c"; names left
// out are counted ("a, b, c and 2 more"), so a shortened list does not
// read as the whole one.
CString JoinNames(const std::vector<CString>& names, std::size_t max) {
  std::vector<CString> escaped;
  for (std::size_t i = 0; i < names.size() && i < max; ++i) escaped.push_back(HtmlEscape(names[i]));
  if (names.size() <= max) return OvString::JoinWithAnd(escaped);
  CString more;
  more.Format("%d more", static_cast<int>(names.size() - max));
  escaped.push_back(more);
  return OvString::JoinWithAnd(escaped);
}

CString Format(const char* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return text;
}

// The name of the folder a file lies in.
CString FolderName(const CString& file) {
  CString folder = OvGetDirectory(file);
  folder.TrimRight("/\\");
  return OvGetFileName(folder);
}

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

// What the reader did with cells that did not fit the table, one item per
// row or cell (up to kMostNotes of each kind, then a count of the rest),
// escaped for the page: a text in a numeric column becomes a missing value,
// a row shorter than the header gets missing values for the fields it
// lacks, and the fields of a row longer than the header fall into columns
// without a name, which are left out. The page said nothing of them before
// and the file read as clean; the user saw them only as missing values
// after Finish.
std::vector<CString> ReaderNotes(const OzmiraSpreadSheet& sheet) {
  constexpr int kMostNotes = 10;
  std::vector<CString> notes;
  const int nameRow = sheet.GetPrimaryVariableRow();
  const int columns = sheet.ColumnCount();
  if (nameRow < 1 || columns < 1) return notes;
  auto filled = [&](int col, int row) { return sheet.HasValue(col, row) || !sheet.GetCellText(row, col).IsEmpty(); };
  // The header's width: its last name, or a column right of it that is
  // imported all the same (the detection takes a column under no name that
  // fills most rows for one of the table).
  int lastNamed = 0;
  for (int c = 1; c <= columns; ++c)
    if (!sheet.GetCellText(nameRow, c).IsEmpty() ||
        (sheet.GetColumnType(c) != 0 && sheet.GetColumnType(c) != ExcludedColumn))
      lastNamed = c;
  auto columnName = [&](int col) {
    const CString name = sheet.GetCellText(nameRow, col);
    return name.IsEmpty() ? Format("%d (no name)", col) : HtmlEscape(name);
  };
  int texts = 0, shortRows = 0, longRows = 0, emptyRows = 0;
  for (int r = nameRow + 1; r <= sheet.RowCount(); ++r) {
    // A row the reader left out because it holds no value of the data
    // columns (a name alone): one observation fewer than the file's rows.
    if (sheet.GetRowType(r) == ExcludedRow) {
      bool values = false;
      for (int c = 1; c <= columns && !values; ++c)
        values = (sheet.GetColumnType(c) & (ContinuousX | ContinuousY)) != 0 && sheet.HasValue(c, r);
      bool any = false;
      for (int c = 1; c <= columns && !any; ++c) any = filled(c, r);
      if (any && !values && ++emptyRows <= kMostNotes)
        notes.push_back(Format("Row %d has no values in the data columns and is left out.", r));
      continue;
    }
    if ((sheet.GetRowType(r) & DataRow) == 0) continue;
    int last = 0;
    for (int c = 1; c <= columns; ++c)
      if (filled(c, r)) last = c;
    for (int c = 1; c <= std::min(lastNamed, columns); ++c) {
      const bool numeric = (sheet.GetColumnType(c) & (ContinuousX | ContinuousY | ContinuousExcluded)) != 0;
      if (!numeric || sheet.HasValue(c, r) || sheet.IsMissingValue(c, r)) continue;
      const CString text = sheet.GetCellText(r, c);
      if (text.IsEmpty()) continue;
      if (++texts <= kMostNotes)
        notes.push_back(Format("Row %d, column %s: the text '%s' is no number and becomes a missing value.", r,
                               columnName(c).GetString(), HtmlEscape(text).GetString()));
    }
    if (last > 0 && last < lastNamed) {
      if (++shortRows <= kMostNotes) {
        std::vector<CString> lacking;
        for (int c = last + 1; c <= lastNamed; ++c) lacking.push_back(sheet.GetCellText(nameRow, c));
        notes.push_back(Format("Row %d has %d fields where the header names %d: %s %s %s.", r, last, lastNamed,
                               lacking.size() == 1 ? "column" : "columns", JoinNames(lacking, 3).GetString(),
                               lacking.size() == 1 ? "gets a missing value" : "get missing values"));
      }
    }
    if (last > lastNamed) {
      if (++longRows <= kMostNotes) {
        std::vector<CString> extra;
        for (int c = lastNamed + 1; c <= last; ++c)
          if (filled(c, r)) extra.push_back(sheet.GetCellText(r, c));
        notes.push_back(Format("Row %d has %d fields where the header names %d: the extra %s (%s) %s left out.", r,
                               last, lastNamed, extra.size() == 1 ? "field" : "fields",
                               JoinNames(extra, 3).GetString(), extra.size() == 1 ? "is" : "are"));
      }
    }
  }
  auto more = [&](int count, const char* what) {
    if (count > kMostNotes) notes.push_back(Format("... and %d more %s like these.", count - kMostNotes, what));
  };
  more(texts, "cells");
  more(shortRows, "short rows");
  more(longRows, "long rows");
  more(emptyRows, "rows without values");
  return notes;
}

// The template settings view hands its configuration to this page.
const bool kCreateProjectPageInstalled = [] {
  CreateProjectPageHooks hooks;
  hooks.pageOf = [](CView* view) { return dynamic_cast<CreateProjectView*>(view); };
  hooks.takeConfiguration = [](CreateProjectView& page, const TemplateConfiguration& configuration) {
    page.m_templateConfig = configuration;
    // The edited roles (Y columns, groups, exclusions) mark the data as a
    // chosen objective does, so the summary and the project follow them.
    if (!page.m_inputs.empty() && page.m_inputs[0].sheet)
      ApplyTemplateRolesToColumns(page.m_templateConfig, page.m_inputs[0].sheet.get());
  };
  InstallCreateProjectPageHooks(hooks);
  return true;
}();

}  // namespace

void InputSlot::Reset() {
  files.clear();
  sheet.reset();
  options.reset();
  used = false;
}

IMPLEMENT_DYNCREATE(CreateProjectView, CView)

CreateProjectView::CreateProjectView() { Init(); }

CreateProjectView::CreateProjectView(OzmiraDoc* document) {
  m_pDocument = document;
  m_detachDocument = true;
  Init();
}

void CreateProjectView::Init() {
  m_inputs.resize(1);
  SetAppCommands({{"Home", CmdHome},
                  {"TemplateSettings", CmdTemplateSettings},
                  {"EmptySpreadsheet", CmdEditSpreadsheet},
                  {"CreateFolder", CmdCreateFolder},
                  {"RemoveIllegalChars", CmdRemoveIllegalChars},
                  {"Transpose", CmdTranspose},
                  {"SelectApplication", CmdSelectApplication},
                  {"ImportDatabase", CmdImportDatabase}});
  auto byId = [this](const char* id, const char* event, void (CreateProjectView::*handler)()) {
    m_eventMap.push_back({ById, event, id, [this, handler](HtmlElement*) { (this->*handler)(); }});
  };
  auto onElement = [this](const char* id, const char* event, void (CreateProjectView::*handler)()) {
    m_eventMap.push_back({OnElement, event, id, [this, handler](HtmlElement*) { (this->*handler)(); }});
  };
  byId("ClearInputFile", "click", &CreateProjectView::OnClearInputFile);
  m_eventMap.push_back({ById, "click", "InputFileSpreadsheet", [this](HtmlElement*) { EditInSpreadsheet(0); }});
  byId("Finish", "click", &CreateProjectView::OnFinish);
  byId("Cancel", "click", &CreateProjectView::OnCancel);
  m_eventMap.push_back({ById, "click", "InputFileBrowseButton", [this](HtmlElement*) { OnBrowseInputFile(); }});
  byId("DestinationFolderBrowseButton", "click", &CreateProjectView::OnBrowseDestinationFolder);
  // The objective buttons ask their questions (see ObjectiveButtons.h).
  for (const auto& objective : {std::pair<const char*, void (*)(CreateProjectView&)>{"ObjectivePCA", &OnObjectivePca},
                                 {"ObjectivePLS", &OnObjectivePls},
                                 {"ObjectivePLSDA", &OnObjectivePlsDa},
                                 {"ObjectiveCustom", &OnObjectiveCustom}}) {
    void (*handler)(CreateProjectView&) = objective.second;
    m_eventMap.push_back({ById, "click", objective.first, [this, handler](HtmlElement*) { handler(*this); }});
  }
  // The buttons of the selected application's templates.
  for (int n = 0; n < kMaxApplicationObjectives; ++n) {
    const CString id = Format("Objective%d", n);
    m_eventMap.push_back({ById, "click", id, [this, id](HtmlElement*) { OnApplicationObjective(*this, id); }});
  }
  byId("InputFileEdit", "focusout", &CreateProjectView::OnInputFileChanged);
  onElement("InputFileEdit", "change", &CreateProjectView::OnInputFileChanged);
  onElement("ProjectNameEdit", "change", &CreateProjectView::OnProjectNameChanged);
  onElement("ProjectNameEdit", "blur", &CreateProjectView::OnProjectNameChanged);
  onElement("DestinationFolderEdit", "blur", &CreateProjectView::OnDestinationFolderLeft);
}

CreateProjectView::~CreateProjectView() {
  // A detached page never joined the document's views.
  if (m_detachDocument) m_pDocument = nullptr;
}

std::unique_ptr<CreateProjectView> CreateProjectView::CreateDetached(OzmiraDoc* document) {
  return std::make_unique<CreateProjectView>(document);
}

const std::vector<CDHTMLView::DHtmlEventEntry>& CreateProjectView::GetDHtmlEventMap() const { return m_eventMap; }

bool CreateProjectView::LoadPage() { return LoadFromResource(kPageResource); }

CString CreateProjectView::MakeElementId(int slot, const char* base) {
  return slot <= 0 ? CString(base) : Format("%s%d", base, slot + 1);
}

int CreateProjectView::ElementSlot(const char* id, const char* base) {
  CString rest(id);
  rest.Replace(base, "");
  const int n = std::atoi(rest);
  return n > 0 ? n - 1 : 0;
}

std::shared_ptr<OzmiraSpreadSheet> CreateProjectView::GetFirstLoadedSheet() const {
  for (const InputSlot& slot : m_inputs)
    if (slot.sheet) return slot.sheet;
  return nullptr;
}

int CreateProjectView::CountLoadedInputs() const {
  int n = 0;
  for (const InputSlot& slot : m_inputs) n += slot.sheet ? 1 : 0;
  return n;
}

void CreateProjectView::SetFirstSheet(const OzmiraSpreadSheet& sheet) {
  if (m_inputs.empty()) m_inputs.resize(1);
  m_inputs[0].sheet = std::make_shared<OzmiraSpreadSheet>(sheet);
}

void CreateProjectView::ResetInputs() {
  for (InputSlot& slot : m_inputs) slot.Reset();
  m_templateConfig = TemplateConfiguration();
  LoadPage();
}

// A table read from the command line or a drop leads the destination to
// its folder as one picked in the file dialog does, so that the new project
// lands in the same place whichever way the data came.
void CreateProjectView::RememberInputFolder(const CString& file) {
  const CString folder = OvGetDirectory(file);
  if (folder.IsEmpty()) return;
  const bool sameAsExport = OvComparePaths(OvFileDialog::GetDefaultFolder(OvFileDialog::Import),
                                           OvFileDialog::GetDefaultFolder(OvFileDialog::Export));
  OvFileDialog::SetDefaultFolder(OvFileDialog::Import, folder);
  if (sameAsExport) OvFileDialog::SetDefaultFolder(OvFileDialog::Export, folder);
}

bool CreateProjectView::LoadInputFiles(const std::vector<CString>& files, int filterIndex, int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_inputs.size()) || files.empty()) return false;
  const CString summary = MakeElementId(slot, "ImportSummary");
  ClearInput(slot);
  for (const CString& file : files) {
    if (OvFile::FileExists(file)) continue;
    // The field keeps what was asked for, so the user can mend the name.
    m_inputs[slot].files = files;
    SetElementValue(MakeElementId(slot, "InputFileEdit"), OvString::FormatStringVector(files, ", ", ", "));
    ShowSlotButtons(slot);
    ShowPageMessage(HtmlEscape(Format("The file '%s' does not exist.", file.GetString())), summary, false);
    return false;
  }
  // A file another program has locked is not read on any road to the page
  // (chosen, dropped, named on the command line): it may be half written.
  for (const CString& file : files) {
    if (OvShareLock::FindForeignLock(file.GetString(), true) == OvShareLock::ForeignLock::None) continue;
    m_inputs[slot].files = files;
    SetElementValue(MakeElementId(slot, "InputFileEdit"), OvString::FormatStringVector(files, ", ", ", "));
    ShowSlotButtons(slot);
    ShowPageMessage(HtmlEscape(Format("The file '%s' is already opened in another program. Please close the file "
                                      "and try again.",
                                      file.GetString())),
                    summary, false);
    return false;
  }
  // The status bar tells of the reading until it ends, one way or another.
  struct LoadingText {
    bool done = false;
    LoadingText() { SetMessageBarText("Please wait while the file is loading... "); }
    ~LoadingText() {
      if (done)
        SetMessageBarText("Done");
      else
        ResetMessageBarText();
    }
  } loading;
  try {
    std::unique_ptr<OzmiraSpreadSheet> sheet =
        ReadSpreadsheetFile(files, m_templateConfig, nullptr, nullptr, false, filterIndex < 0 ? 0 : filterIndex);
    if (!sheet) {
      // The reader's reason (the line of a broken table, the format's
      // refusal) stays on the page after its message box is gone.
      if (!WasLastReadCancelled()) {
        const CString why = GetLastReadFailure();
        ShowPageMessage(HtmlEscape(why.IsEmpty() ? Format("The file %s could not be read.", files.front().GetString())
                                                 : Format("The file %s could not be read: %s",
                                                          files.front().GetString(), why.GetString())),
                        summary, false);
      }
      return false;
    }
    RememberInputFolder(files.front());
    TakeLoadedSheet(slot, files, std::move(sheet));
    loading.done = true;
  } catch (const Exception& e) {
    ClearInput(slot);
    const Exception* inner = e.GetInnerException();
    CString why = inner != nullptr && !CString(inner->Why()).IsEmpty() ? CString(inner->Why()) : CString(e.Why());
    if (why.IsEmpty()) why = "Could not import the selected file.";
    ShowPageMessage(HtmlEscape(why), summary, false);
    return false;
  }
  return true;
}

void CreateProjectView::TakeLoadedSheet(int slot, const std::vector<CString>& files,
                                        std::unique_ptr<OzmiraSpreadSheet> sheet) {
  m_inputs[slot].files = files;
  m_inputs[slot].sheet = std::move(sheet);
  ShowSlotButtons(slot);
  // The proposed project name is made from this (the "FileNameFormat"
  // setting): the file's title, the folder of several files, or nothing for
  // data that came from no file.
  SetLingoTerm("$(InputFileTitle)",
               files.empty() ? CString() : files.size() == 1 ? OvGetFileTitle(files.front()) : FolderName(files.front()),
               true);
  SetElementValue(MakeElementId(slot, "InputFileEdit"), OvString::FormatStringVector(files, ", ", ", "));
  // New data starts from the objective's default: the overview, or the
  // first template of the selected application.
  m_selectedObjective.Empty();
  if (m_selectedApplicationId != 0) {
    m_selectedObjective = "Objective0";
    FillDestination();
    OnApplicationObjective(*this, nullptr);
  } else {
    bool changed = false;
    ApplyOverviewObjective(*this, changed);
    RefreshImportSummary(slot);
    UpdateObjectiveSummary(*this);
    FillDestination();
  }
  UpdateUserTemplateCount(*this);
}

bool CreateProjectView::ImportFromDatabase() {
  auto sheet = std::make_unique<OzmiraSpreadSheet>();
  // The import's messages (a refused connection, a bad query) are shown
  // over the dialog while it stays open; a table it did not finish is
  // dropped with the sheet.
  ImportDatabase import(this, sheet.get(), true);
  if (!import.Init()) return false;
  ClearInput(0);
  PrepareImportedSheet(*sheet, m_templateConfig, nullptr, nullptr, false);
  TakeLoadedSheet(0, {}, std::move(sheet));
  return true;
}

void CreateProjectView::ShowSlotButtons(int slot) {
  // "Edit" for data the slot holds, "Clear" also for files named but
  // missing; an empty slot offers neither (the "spreadsheet" link starts
  // an empty sheet).
  const InputSlot& input = m_inputs[static_cast<std::size_t>(slot)];
  ShowElement(MakeElementId(slot, "InputFileSpreadsheet"), input.sheet != nullptr);
  ShowElement(MakeElementId(slot, "ClearInputFile"), input.sheet != nullptr || !input.files.empty());
}

void CreateProjectView::ClearInput(int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_inputs.size())) return;
  m_inputs[slot].Reset();
  SetElementHtml(MakeElementId(slot, "ImportSummary"), "");
  ShowSlotButtons(slot);
  if (CountLoadedInputs() == 0) FillDestination();
}

void CreateProjectView::RefreshImportSummary(int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_inputs.size())) return;
  ShowImportSummary(MakeElementId(slot, "ImportSummary"), m_inputs[slot].sheet.get());
}

void CreateProjectView::ShowImportSummary(const char* id, const OzmiraSpreadSheet* sheet) {
  if (sheet == nullptr) {
    SetElementHtml(id, "");
    ShowElement(id, true);
    return;
  }
  const int dataRows = sheet->CountRowsOfType(DataRow);
  int x = 0, y = 0, group = 0;
  sheet->CountXYColumns(x, y, group);
  const int dataColumns = x + y;
  const int nameRows = sheet->CountRowsOfType(PrimaryVarID | SecondaryVarID);
  const std::vector<CString> identifiers = sheet->GetIdentifierColumnNames();
  const std::vector<CString> variables = sheet->GetVariableColumnNames();
  const std::vector<CString> categorical = sheet->GetCategoricalColumnNames();
  bool error = false;

  CString html = "Summary:<div><ul>";
  if (nameRows == 0) {
    html += "<span class='tooltip' title='The dataset must have at least one row with uniqe variable names'><li "
            "style='color: red'>No primary variable names have been identified.</li></span>";
    error = true;
  } else if (nameRows == 1) {
    html += Format("<li style='color: gray'>1 row with variable names (%s)</li>", JoinNames(variables, 3).GetString());
  } else {
    html += Format("<li style='color: gray'>1 row with variable names (%s) ", JoinNames(variables, 3).GetString());
    html += nameRows == 2 ? CString("and 1 row with secondary variable names</li>")
                          : Format("and %d rows with secondary variable names</li>", nameRows - 1);
  }
  // Which rows those are, so that a row of data taken for names is seen.
  const CString identifierRows = DescribeVariableIdentifierRows(*sheet);
  if (!identifierRows.IsEmpty()) html += "<li>" + HtmlEscape(identifierRows) + "</li>";
  // And which rows and columns are left out though they hold something.
  for (const CString& setApart : DescribeSetApartRowsAndColumns(*sheet)) html += "<li>" + HtmlEscape(setApart) + "</li>";

  if (identifiers.empty())
    html += "<li style='color: gray'>No observation names (observation names will be automatically generated)</li>";
  else if (identifiers.size() == 1)
    html += Format("<li style='color: gray'>1 column with observation names (%s)</li>",
                   JoinNames(identifiers, 10).GetString());
  else
    html += Format("<li style='color: gray'>%d columns with observation names (%s)</li>",
                   static_cast<int>(identifiers.size()), JoinNames(identifiers, 10).GetString());
  // A marked batch column makes a batch project: the page says so before
  // Finish, with the phases when a column holds them.
  const int batchColumn = FindColumnOfType(*sheet, BatchID);
  if (batchColumn > 0) {
    const int phaseColumn = FindColumnOfType(*sheet, PhaseID);
    html += Format("<li style='color: gray'>Batches in column %s", JoinNames({sheet->GetVariableName(batchColumn)}, 1).GetString());
    if (phaseColumn > 0)
      html += Format(", phases in column %s", JoinNames({sheet->GetVariableName(phaseColumn)}, 1).GetString());
    html += "</li>";
  }

  static const char kSizeSpan[] =
      "<span class='tooltip' title='At least two rows and two columns need to be included. View your spreadsheet "
      "and make sure that you have at least two rows and columns marked as data.'>";
  auto tooFew = [](int n, const char* what) {
    if (n == 0) return Format("<li style='color: red'>No %s containing data</li>", what);
    if (n == 1) return Format("<li style='color: red'>Only one %s containing data</li>", what[0] == 'c' ? "column" : "row");
    return Format("<li style='color: red'>Only %d %s containing data</li>", n, what);
  };
  if (dataColumns < 3 || dataRows < 3) {
    if (dataColumns < 3) html += CString(kSizeSpan) + tooFew(dataColumns, "columns") + "</span>";
    if (dataRows < 3) html += CString(kSizeSpan) + tooFew(dataRows, "rows") + "</span>";
    error = true;
  } else if (!categorical.empty()) {
    const int n = static_cast<int>(categorical.size());
    html += Format("<li style='color: gray'>%d rows and %d columns containing data (including %d column%s with "
                   "categorical data (%s)) </li>",
                   dataRows, dataColumns, n, n == 1 ? "" : "s", JoinNames(categorical, 3).GetString());
  } else {
    html += Format("<li style='color: gray'>%d rows and %d columns containing data </li>", dataRows, dataColumns);
  }

  if (sheet->mTransposed)
    html += "<li style='color: gray'>The dataset has been transposed (<a href='App:Transpose'>undo</a>)</li>";

  if (nameRows > 0 && HasEmptyName(variables)) {
    html += Format("<span class='tooltip' title='All columns need to have a name. View your spreadsheet and enter "
                   "names or let %s generate names automatically when you press the View Report and Finish "
                   "button'>",
                   HtmlEscape(OvGetAppName()).GetString());
    html += "<li style='color: red'>Some columns have missing variable names.</li></span>.";
    error = true;
  }
  // What the reader made of cells that did not fit: the user sees it here,
  // before the project is made, with the row and the column.
  for (const CString& note : ReaderNotes(*sheet)) {
    html += "<li style='color: red'>" + note + "</li>";
    error = true;
  }
  std::vector<CString> repeated;
  std::vector<CString> named;
  for (const CString& v : variables)
    if (!v.IsEmpty()) named.push_back(v);
  if (FindDuplicateNames(named, repeated)) {
    CString list;
    for (std::size_t i = 0; i < repeated.size() && i < 10; ++i) list += (i > 0 ? ", " : "") + HtmlEscape(repeated[i]);
    html += "<span class='tooltip' title='Primary variable names must be unique. View your spreadsheet and make "
            "corrections.'>";
    html += Format("<li style='color: red'>The following column names appear more than once: %s.</li></span>",
                   list.GetString());
    error = true;
  }
  html += "</ul>";
  html += error ? "<a href='App:EmptySpreadsheet'>View spreadsheet and make corrections</a>."
                : "Does this seem correct? If not, <a href='App:EmptySpreadsheet'>view spreadsheet and make "
                  "corrections</a>.";
  html += "</div>";
  SetElementHtml(id, html);
  ShowElement(id, true);
}

void CreateProjectView::ShowPageMessage(const char* html, const char* id, bool plain) {
  if (plain)
    SetElementHtml(id, html);
  else
    SetElementHtml(id, Format("<SPAN style='color: red'>%s</SPAN>", html));
  ShowElement(id, true);
}

void CreateProjectView::GetColumnInfos(std::map<CString, ColumnInfo>& columns) {
  columns.clear();
  if (!m_inputs.empty() && m_inputs[0].sheet) m_inputs[0].sheet->GetGroupingColumns(columns);
}

CString CreateProjectView::FirstInputFolder() const {
  for (const InputSlot& slot : m_inputs)
    if (slot.sheet && !slot.files.empty()) {
      const CString folder = OvGetDirectory(slot.files.front());
      // A folder the user may not write to (a shared examples folder) is
      // no place for the project.
      if (!folder.IsEmpty() && FileExist(folder) == 1 && ::access(folder, W_OK | X_OK) == 0)
        return folder;
    }
  return CString();
}

CString CreateProjectView::GetFirstInputTitle() const {
  for (const InputSlot& slot : m_inputs)
    if (!slot.files.empty()) return OvGetFileTitle(slot.files.front());
  return CString();
}

void CreateProjectView::FillDestination() {
  if (CountLoadedInputs() == 0) {
    SetElementValue("DestinationFolderEdit", "");
    SetElementValue("ProjectNameEdit", "");
    return;
  }
  if (!m_presetProjectPath.IsEmpty()) {
    SetElementValue("DestinationFolderEdit", OvGetDirectory(m_presetProjectPath));
    SetElementValue("ProjectNameEdit", OvGetFileName(m_presetProjectPath));
    m_presetProjectPath.Empty();
  } else {
    // A project made from a data file lands beside it; data typed into
    // the spreadsheet go to the last folder a project went to. (The
    // remembered folders alone offered the user's home when the data came
    // by another road than the page's own file dialog.)
    const CString dataFolder = FirstInputFolder();
    SetElementValue("DestinationFolderEdit",
                    dataFolder.IsEmpty() ? OvFileDialog::GetDefaultFolder(OvFileDialog::Export) : dataFolder);
    CString format;
    UserSettings::Instance().GetFileNameFormat(format);
    CString name = Trimmed(ExpandLingo(format));
    if (name.IsEmpty()) name = GetFirstInputTitle();
    SetElementValue("ProjectNameEdit", name);
  }
  ValidateDestination();
}

CString CreateProjectView::GetProjectPath() const {
  const CString folder = Trimmed(GetElementValue("DestinationFolderEdit"));
  const CString name = Trimmed(GetElementValue("ProjectNameEdit"));
  if (name.IsEmpty()) return CString();
  return OvPathAppend(folder, OvGetFileTitle(name, "otp")) + ".otp";
}

bool CreateProjectView::ValidateDestination() {
  SetElementHtml("ProjectFolderInfo", "");
  SetElementHtml("ProjectNameInfo", "");
  ShowElement("ProjectFolderInfo", true);
  ShowElement("ProjectNameInfo", true);
  const CString folder = Trimmed(GetElementValue("DestinationFolderEdit"));
  const bool folderMissing = folder.IsEmpty() || FileExist(folder) != 1;
  if (!folder.IsEmpty() && FileExist(folder) != 1)
    ShowPageMessage("The folder does not exist. <a href='App:CreateFolder'>(Create it)</a>", "ProjectFolderInfo",
                    false);
  const CString name = Trimmed(GetElementValue("ProjectNameEdit"));
  if (name.IsEmpty()) return false;
  if (!OvFile::IsValidFileName(name)) {
    ShowPageMessage("A file name may not contain any of the following characters: *\\/?&lt;&gt;:&quot;| <a "
                    "href='App:RemoveIllegalChars'>(Remove these characters)</a>",
                    "ProjectNameInfo", false);
    return false;
  }
  if (folderMissing) return false;
  const CString path = GetProjectPath();
  if (path.IsEmpty()) return false;
  if (OvFile::FileExists(path)) {
    ShowPageMessage("A file with the same name already exists.", "ProjectNameInfo", true);
    return true;
  }
  if (!OvCanCreateFile(path)) {
    ShowPageMessage("The project cannot be saved at this location. (<span class='tooltip' title='You might not "
                    "have enough permissions to create and modify files here, or the folder is "
                    "read-only.'>More</span>)",
                    "ProjectFolderInfo", false);
    return false;
  }
  return true;
}

void CreateProjectView::OnInputFileChanged() {
  const CString text = Trimmed(GetElementValue("InputFileEdit"));
  if (text.IsEmpty()) return;
  // Several files stand in the field as the page writes them: ", " apart.
  const std::vector<CString> files = OvString::FormatStringToVector(text, ", ", ", ");
  if (files == m_inputs[0].files) return;
  LoadInputFiles(files, -1, 0);
}

void CreateProjectView::OnClearInputFile() {
  ClearInput(0);
  SetElementValue("InputFileEdit", "");
}

void CreateProjectView::OnProjectNameChanged() { ValidateDestination(); }
void CreateProjectView::OnDestinationFolderLeft() { ValidateDestination(); }

void CreateProjectView::OnCreateFolder() {
  const CString folder = Trimmed(GetElementValue("DestinationFolderEdit"));
  const bool made = !folder.IsEmpty() && CreateFolder(folder);
  if (made)
    ShowPageMessage("The folder was created.", "ProjectFolderInfo", true);
  else
    ShowPageMessage("The folder could not be created.", "ProjectFolderInfo", false);
}

void CreateProjectView::OnRemoveIllegalChars() {
  CString name = GetElementValue("ProjectNameEdit");
  for (const char* c = kForbiddenFileNameCharacters; *c != 0; ++c) name.Remove(*c);
  SetElementValue("ProjectNameEdit", name);
  ValidateDestination();
}

void CreateProjectView::AskForData() {
  constexpr int kEnterData = 101, kLoadFile = 102;
  CXTPTaskDialog dialog(this);
  dialog.SetWindowTitle(OvSystemInfo::GetApplicationName());
  dialog.SetMainIcon(TD_WARNING_ICON);
  dialog.SetContent("Please provide your data by either entering it in a spreadsheet or load from a file.");
  dialog.EnableCommandLinks(TRUE);
  dialog.SetCommonButtons(TDCBF_CANCEL_BUTTON);
  dialog.SetDefaultButton(IDCANCEL);
  dialog.AddButton("Enter data in a spreadsheet\nCopy and paste from Microsoft Excel or similar programs.", kEnterData);
  dialog.AddButton("Load data from a file\nLoad from text, CSV, DIF or Excel files among other supported file formats.",
                   kLoadFile);
  const INT_PTR choice = dialog.DoModal();
  if (choice == kEnterData)
    EditInSpreadsheet(0);
  else if (choice == kLoadFile)
    OnBrowseInputFile();
}

bool CreateProjectView::RunCommand(UINT command) {
  switch (command) {
    case CmdCreateFolder: OnCreateFolder(); return true;
    case CmdRemoveIllegalChars: OnRemoveIllegalChars(); return true;
    case CmdImportDatabase: ImportFromDatabase(); return true;
    case CmdEditSpreadsheet: EditInSpreadsheet(0); return true;
    case CmdSelectApplication: OnChangeApplication(); return true;
    case CmdTemplateSettings: OnShowTemplateSettings(); return true;
    case CmdTranspose: OnTransposeData(); return true;
    case CmdHome:
      // The welcome page is the main window's.
      if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != this) main->PostMessage(WM_COMMAND, CmdHome, 0);
      return true;
    default: return false;
  }
}

void CreateProjectView::OnChangeApplication() {
  // An empty default makes the new project ask for the application again.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "DefaultApplication", "");
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != this) main->PostMessage(WM_COMMAND, kNewProjectCommand, 0);
}

void CreateProjectView::SelectApplication(int id) {
  for (InputSlot& slot : m_inputs) slot.Reset();
  m_selectedApplicationId = id;
  m_templateConfig.Reset();
  m_selectedObjective.Empty();
  m_presetProjectPath.Empty();
  m_reloadPending = true;
  LoadPage();
}

void CreateProjectView::OnShowTemplateSettings() {
  auto* document = dynamic_cast<OzmiraDoc*>(m_pDocument);
  if (document == nullptr || m_detachDocument) return;
  std::map<CString, ColumnInfo> infos;
  GetColumnInfos(infos);
  TemplateColumnKinds kinds;
  for (const auto& [name, info] : infos) kinds[name] = info.type;
  // What the settings may change follows the objective: Y columns for
  // relationships, the groups for group differences.
  int yColumns = 0, group = -1;
  bool relationships = false, groups = false;
  CString title;
  if (m_templateConfig.generic || IsDefaultTemplateName(m_templateConfig.name)) {
    if (std::shared_ptr<OzmiraSpreadSheet> sheet = GetFirstLoadedSheet()) {
      int x = 0;
      sheet->CountXYColumns(x, yColumns, group);
    }
    relationships = yColumns > 0;
    groups = !relationships && group > 0;
    title = GetFirstInputTitle();
    if (title.IsEmpty()) title = "Untitled";
  } else {
    relationships = m_templateConfig.IsPLS() || m_templateConfig.IsOPLS();
    groups = m_templateConfig.IsPLSDA() || m_templateConfig.IsOPLSDA();
  }
  TemplateSettingsView::ViewArgs args;
  args.columnKinds = &kinds;
  args.editPermissions = relationships ? kSettingsForRelationships : groups ? kSettingsForGroups : kSettingsForOverview;
  args.configuration = &m_templateConfig;
  args.name = title;
  OpenTemplateSettingsView(document, args);
}

void CreateProjectView::OnTransposeData() {
  std::shared_ptr<OzmiraSpreadSheet> sheet = GetFirstLoadedSheet();
  if (!sheet) return;
  sheet->Transpose();
  if (m_templateConfig.generic || IsDefaultTemplateName(m_templateConfig.name))
    DetectSpreadsheetLayout(*sheet, m_templateConfig, nullptr, nullptr, false, false);
  else
    ApplyTemplateRolesToColumns(m_templateConfig, sheet.get());
  ShowImportSummary("ImportSummary", sheet.get());
  UpdateObjectiveSummary(*this);
}

CreateDatasetView* CreateProjectView::EditInSpreadsheet(int slot) {
  auto* document = dynamic_cast<OzmiraDoc*>(m_pDocument);
  if (document == nullptr || m_detachDocument || slot < 0 || slot >= static_cast<int>(m_inputs.size())) return nullptr;
  CFrameWnd* frame = OpenChildFrame(nullptr, RUNTIME_CLASS(CreateDatasetView), document, "Dataset", nullptr, nullptr);
  auto* editor = frame != nullptr ? dynamic_cast<CreateDatasetView*>(frame->GetActiveView()) : nullptr;
  if (editor == nullptr) return nullptr;
  editor->SetInput(m_inputs[slot], this);
  if (OzmiraMainWindow* main = GetOzmiraMainWindow()) main->SetWorkspaceMode(1, 0);
  return editor;
}

void CreateProjectView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  if (sender == nullptr && hint == OzmiraDoc::kHintApplicationSelected) {
    auto* document = dynamic_cast<OzmiraDoc*>(m_pDocument);
    SelectApplication(document != nullptr ? document->GetSelectedApplication() : 0);
    return;
  }
  if (dynamic_cast<CreateDatasetView*>(sender) == nullptr && dynamic_cast<TemplateSettingsView*>(sender) == nullptr) {
    CDHTMLView::OnUpdate(sender, hint, hintObject);
    return;
  }
  for (int slot = 0; slot < static_cast<int>(m_inputs.size()); ++slot) {
    RefreshImportSummary(slot);
    const bool holds = m_inputs[slot].sheet != nullptr;
    ShowElement(MakeElementId(slot, "InputFileSpreadsheet"), holds);
    ShowElement(MakeElementId(slot, "ClearInputFile"), holds);
  }
  UpdateObjectiveSummary(*this);
}

void CreateProjectView::OnInitialUpdate() {
  CDHTMLView::OnInitialUpdate();
  // The page's links are the page's commands, not the main window's.
  if (m_hWnd != nullptr) SetAppCommandMap(GetAppCommands(), this);
  LoadPage();
}

BOOL CreateProjectView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  if (command == CmdCreateProject) {
    OnCreateProject();
    return TRUE;
  }
  for (const auto& [name, id] : GetAppCommands()) {
    if (id != command) continue;
    RunCommand(command);
    return TRUE;
  }
  return CDHTMLView::OnCommand(wParam, lParam);
}

namespace {

// Whether the file may be read and written now: the user may, and no other
// program (nor another window of this one) holds it with a share that
// keeps others from reading or writing it, as an editor that has the table
// open does, nor with a lock of its own (flock, fcntl, lockf).
bool OpenForReadingAndWriting(const CString& path) {
  if (::access(path.GetString(), R_OK | W_OK) != 0) return false;
  if (OvShareLock::FindForeignLock(path.GetString(), true) != OvShareLock::ForeignLock::None) return false;
  OvShareLock probe;
  return probe.Acquire(path.GetString(), true, true, false, false) || !probe.WasRefused();
}

}  // namespace

bool CreateProjectView::OnBrowseInputFile() {
  const CString import = OvFileDialog::GetDefaultFolder(OvFileDialog::Import);
  const bool sameAsExport = OvComparePaths(import, OvFileDialog::GetDefaultFolder(OvFileDialog::Export));
  ImportDialogData data;
  ImportHelper::GetFileData(data, true);
  OvFileDialog dialog(sameAsExport ? OvFileDialog::Export : OvFileDialog::Import, TRUE, nullptr, nullptr,
                      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING,
                      data.PipeFilter().c_str(), this);
  dialog.GetOFN().nFilterIndex = static_cast<DWORD>(data.filterIndex);
  if (dialog.DoModal() != IDOK) return true;
  std::vector<CString> paths;
  dialog.GetFileNames(paths);
  if (paths.empty()) return true;
  // The chosen format decides whether several files may be read together.
  {
    std::vector<std::string> names;
    for (const CString& path : paths) names.emplace_back(path.GetString());
    std::unique_ptr<char[]> joined(OvFile::GetFileNames(names));
    int fileType = static_cast<int>(dialog.GetOFN().nFilterIndex);
    ImportHelper helper;
    ImportHelper::ReadErrors error = ImportHelper::NoError;
    if (!helper.CheckFilesBeforeRead(joined.get(), fileType, this, error, false)) {
      if (error == ImportHelper::OneFileAtATime)
        OvMessageBox(nullptr, "This file type can only be imported one at a time.", nullptr, MB_OK | MB_ICONERROR);
      return false;
    }
  }
  if (!OpenForReadingAndWriting(paths.front())) {
    OvMessageBox(nullptr, "The file is already opened in another program. Please close the file and try again.",
                 nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  m_inputs[0].files.clear();
  // The format is found from the files: every entry of the filter reads
  // what its patterns name.
  return LoadInputFiles(paths, -1, 0);
}

void CreateProjectView::OnBrowseDestinationFolder() {
  CString folder = Trimmed(GetElementValue("DestinationFolderEdit"));
  if (folder.IsEmpty()) folder = OvFileDialog::GetDefaultFolder(OvFileDialog::Export);
  CSelectFolderDialog dialog(FALSE, folder, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
  if (dialog.DoModal() == IDOK && !dialog.GetSelectedPath().IsEmpty()) {
    SetElementValue("DestinationFolderEdit", dialog.GetSelectedPath());
    OvFileDialog::SetDefaultFolder(OvFileDialog::Export, dialog.GetSelectedPath());
  }
  ValidateDestination();
}

void CreateProjectView::OnCancel() {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kStartPageCommand, 0);
  for (InputSlot& slot : m_inputs) slot.Reset();
}

void CreateProjectView::OnFinish() {
  if (auto* document = dynamic_cast<OzmiraDoc*>(m_pDocument)) SetDocumentTemplateConfiguration(m_templateConfig, document);
  if (m_hWnd != nullptr) {
    PostMessage(WM_COMMAND, CmdCreateProject, 0);
    return;
  }
  OnCreateProject();
}

bool CreateProjectView::CheckDestinationFolder(const CString& folder) {
  if (FileExist(folder) == 1) return true;
  const CString question = Format("The directory %s does not exists. Do you want to create it?", folder.GetString());
  if (OvMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  errno = 0;
  if (CreateFolder(folder)) return true;
  // The system's reason follows. Something other than a folder in the way
  // leaves no error number: the name itself (it exists), or one of the
  // folders above it (not a folder).
  int why = errno;
  if (why == 0) why = FileExist(folder) == 2 ? EEXIST : ENOTDIR;
  OvMessageBox(nullptr,
               WithFailureReason("The folder could not be created. Please check the folder name and that you have "
                                 "permissions to create a folder where specified.",
                                 std::strerror(why)),
               nullptr, MB_OK | MB_ICONERROR);
  return false;
}

bool CreateProjectView::ConfirmReplacing(const CString& path) {
  if (!OvFile::FileExists(path)) return true;
  const std::vector<CString> filtered = ListFilteredProjects(path);
  CString question = Format("The file '%s' already exists. Do you want to replace it?", path.GetString());
  if (!filtered.empty()) {
    question += " This will also remove the following filtered project(s) in the same folder:\n\n";
    for (const CString& file : filtered) question += Format("* %s\n", OvGetFileName(file).GetString());
    question += "\nIf you do not want to replace the file, change the path or the project name.";
  }
  return OvMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CreateProjectView::CreateShowingProgress(OzmiraSpreadSheet& sheet, const CString& path, CString& opened) {
  // A large table takes long: the work shows in a window of its own, whose
  // Cancel ends it with no project written and the page as it was. The
  // window goes before the new project opens.
  BreakWindowProgress window(m_hWnd != nullptr ? this : nullptr, "Creating project...");
  RunProgress run;
  return CreateProjectFromSheet(sheet, path, m_templateConfig, &opened);
}

bool CreateProjectView::OnCreateProject() {
  m_createdProjectPath.Empty();
  OzmiraSpreadSheet* sheet = m_inputs.empty() ? nullptr : m_inputs[0].sheet.get();
  if (sheet == nullptr) {
    AskForData();
    return false;
  }
  struct MessageBarReset {
    ~MessageBarReset() { ResetMessageBarText(); }
  } reset;
  SetMessageBarText("Creating project...");
  try {
    const CString input = m_inputs[0].files.empty() ? CString() : Trimmed(m_inputs[0].files.front());
    const CString path = GetProjectPath();
    const CString name = Trimmed(GetElementValue("ProjectNameEdit"));
    const CString folder = Trimmed(GetElementValue("DestinationFolderEdit"));
    if (name.IsEmpty()) throw Exception("Please enter the project name.");
    if (folder.IsEmpty()) throw Exception("Please enter the output directory.");
    // A missing folder is offered for creation below; every other fault of
    // the fields stops here.
    const bool fieldsPass = FileExist(folder) == 1 ? ValidateDestination() : OvFile::IsValidFileName(name);
    if (!fieldsPass) {
      OvMessageBox(nullptr,
                   "The project cannot be created at the given location. Please review the error messages on the "
                   "page.",
                   nullptr, MB_OK | MB_ICONERROR);
      return false;
    }
    OvFileDialog::SetDefaultFolder(OvFileDialog::Project, folder);
    OvFileDialog::SetDefaultFolder(OvFileDialog::Export, folder);
    if (!input.IsEmpty()) OvFileDialog::SetDefaultFolder(OvFileDialog::Import, OvGetDirectory(input));
    SetMessageBarText("Creating project... validating input file");
    if (!ValidateSpreadsheetIDs(*sheet, false)) return false;
    if (!CheckDestinationFolder(folder)) return false;
    if (!ConfirmReplacing(path)) return false;
    SetMessageBarText("Creating project... reading data from spreadsheet...");
    CString opened;
    if (!CreateShowingProgress(*sheet, path, opened)) return false;
    m_createdProjectPath = opened;
  } catch (const CancelException&) {
    return false;
  } catch (const Exception& e) {
    if (!CString(e.Why()).IsEmpty()) OvMessageBox(nullptr, e.Why(), nullptr, MB_OK | MB_ICONERROR);
    return false;
  } catch (...) {
    return false;
  }
  // Opened like any project file: the document takes it and shows its
  // report, which is filled for the new model and saved with it once. The
  // page goes with the document's old contents.
  auto* document = dynamic_cast<OzmiraDoc*>(m_pDocument);
  if (document) document->SetSaveAfterReportLoad(true);
  CWinApp* app = AfxGetApp();
  if (!app || !app->OpenDocumentFile(m_createdProjectPath)) {
    if (document) document->SetSaveAfterReportLoad(false);
  }
  return true;
}

void CreateProjectView::OnAppCmd(const CString& command) {
  // A detached page has no window to post to: its commands run at once.
  if (m_detachDocument && m_hWnd == nullptr) {
    const auto found = GetAppCommands().find(command);
    if (found != GetAppCommands().end()) RunCommand(found->second);
    return;
  }
  CDHTMLView::OnAppCmd(command);
}

void CreateProjectView::OnPageLoaded(const CString& url) {
  if (url.CompareNoCase("about:blank") == 0) return;
  DoDataExchange();
  if (m_reloadPending) {
    m_reloadPending = false;
    return;
  }
  if (!m_pendingFiles.empty()) {
    std::vector<CString> files;
    files.swap(m_pendingFiles);
    LoadInputFiles(files, -1, 0);
    // The options a command line installed served this read.
    SpreadsheetOpenOptions::DeleteOpenOptions(ProcessImportOpenOptions().release());
  }
}

void CreateProjectView::DoDataExchange() {
  ShowApplicationObjectives(*this);
  UpdateUserTemplateCount(*this);
  for (std::size_t slot = 0; slot < m_inputs.size(); ++slot) {
    const int n = static_cast<int>(slot);
    if (!m_inputs[slot].files.empty()) SetElementValue(MakeElementId(n, "InputFileEdit"), m_inputs[slot].files.front());
    ShowImportSummary(MakeElementId(n, "ImportSummary"), m_inputs[slot].sheet.get());
    ShowSlotButtons(n);
  }
  UpdateObjectiveSummary(*this);
  FillDestination();
}

bool CreateProjectView::CreateProjectFromFile(const char* projectPath, const char* inputPath, bool overwrite,
                                              TemplateConfiguration& configuration) {
  return ::CreateProjectFromFile(projectPath, inputPath, overwrite, configuration);
}

CreateProjectView* ShowCreateProjectPageWithFiles(const std::vector<CString>& files) {
  auto* page = dynamic_cast<CreateProjectView*>(ShowCreateProjectPage());
  if (page == nullptr || files.empty()) return page;
  if (page->GetHtmlDocument() != nullptr) page->LoadInputFiles(files, -1, 0);
  else page->SetPendingFiles(files);
  return page;
}
