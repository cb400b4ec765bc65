/*
 * Lets up to three data files feed one project: each file is read into a slot, tables whose key
 * values repeat are aggregated, and the results are merged on an identifier column they share. The
 * slots in m_inputs, m_templateConfig and m_selectedObjective are the shared state behind the page
 * handlers. Loading, clearing or editing a slot refreshes the option lists, and the summary and
 * the creation read the user's choices back from those lists. The lists therefore have to be
 * filled before either of them asks for the merge column or the aggregation kind. A chosen
 * objective gives columns or whole files their X, Y or group role, and OnCreateProject turns these
 * roles into the table the project is made from.
 */
#include "app/projectcreation/CreateProjectViewForVORKE.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/ObjectiveButtons.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/projectcreation/TableMerging.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "dataset/components/DatasetComponents.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WinDefs.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/OvString.h"

namespace {

// UTF-8 with its byte-order mark; the pictures are the normal page's.
const char kMergingPage[] = "\xEF\xBB\xBF" R"PAGE(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="MSThemeCompatible" content="Yes">
<title>Create New Project</title>
<style type="text/css">
* { font-family: "Segoe UI", Verdana, Tahoma; font-size: 9pt; }
.step_header { font-size: 16pt; border-bottom: 3px solid #3E93D0; }
.section_summary { color: gray; }
a { color: #004e98; }
.help_button span { display: none; }
.help_button:hover span { display: block; position: absolute; width: 400px; border: 1px solid #ACCEF7; background-color: #EAF2FD; }
</style>
<script type="text/javascript">
var selectedObjective = null;
function hide(e) { e.style.display = "none"; e.style.visibility = "hidden"; }
function show(e) { e.style.display = "inline"; e.style.visibility = "visible"; }
function mouseclick(e) { if (selectedObjective) selectedObjective.className = "objective_button"; selectedObjective = e; e.className = "objective_button_selected"; }
function unselect(e) { e.className = "objective_button"; if (selectedObjective == e) selectedObjective = null; }
function setInnerHTML(id, text) { document.getElementById(id).innerHTML = text; }
</script>
</head>
<body scroll="yes" oncontextmenu="return false;">
<table><tr><td valign="top"><img src="res:21101" width="66" alt=""></td><td>
<div class="step_header">Provide your data</div>
<div id="SelectedApplicationBlock" style="float: right">Application: <span id="SelectedApplication" style="font-weight: bold">Generic</span> <a href="app:SelectApplication">(change)</a></div>
<p>Enter the paths to the files you want to import. Files will be merged side by side and aggregated if needed.</p>
<p>Individual data: <a href="app:info" class="help_button" tabindex="-1"><img src="res:21104" alt=""><span>Individual scores data: the file should contain several observations for each product. VORKE will average these observation to one observation and then merge it with any other input data sets.</span></a>
<input id="InputFileEdit" type="text" size="60" value=""> <button id="InputFileBrowseButton">...</button> <button id="InputFileSpreadsheet">Edit</button> <button id="ClearInputFile">Clear</button></p>
<div id="ImportSummary" class="section_summary"></div>
<p>Mean data file 1: <a href="app:info" class="help_button" tabindex="-1"><img src="res:21104" alt=""><span>Mean scores data: the file should contain one observation for each product. </span></a>
<input id="InputFileEdit2" type="text" size="60" value=""> <button id="InputFileBrowseButton2">...</button> <button id="InputFileSpreadsheet2">Edit</button> <button id="ClearInputFile2">Clear</button></p>
<div id="ImportSummary2" class="section_summary"></div>
<p>Mean data file 2: <a href="app:info" class="help_button" tabindex="-1"><img src="res:21104" alt=""><span>Mean scores data: the file should contain one observation for each product. </span></a>
<input id="InputFileEdit3" type="text" size="60" value=""> <button id="InputFileBrowseButton3">...</button> <button id="InputFileSpreadsheet3">Edit</button> <button id="ClearInputFile3">Clear</button></p>
<div id="ImportSummary3" class="section_summary"></div>
<div id="InputFileOptions"><hr>
<span id="MergeBy">Merge/aggregate data by : <select id="MergeByCombo"></select></span>
<span id="AggregateData">Aggregate indivdual data using: <select id="AggregateCombo"><option value="0">complete data</option><option value="1">likers only</option><option value="2">non-likers only</option></select>
<span id="AggregateEdit"><label id="Label1">T-Limit:</label> <input id="TLimit" type="text" size="1" value="0.4"></span></span>
</div>
<div id="InputFileOptionsError" style="color: red"><hr>The files cannot be merged. Please make sure you have a common observation ID in your data sets.</div>
</td></tr></table>
<table><tr><td valign="top"><img src="res:21102" width="66" alt=""></td><td>
<div class="step_header">Select template</div>
<p>Select either one of the default templates or one of your previously saved templates:</p>
<div id="CustomApplicationObjectivesBlock"><table><tr><th>Application Templates</th></tr><tr><td><input id="Image2" type="image" src="res:21115"></td></tr></table></div>
<div id="CustomObjectiveBlock">Other templates <span id="NumCustomObjectives">(0)</span> <input id="ObjectiveCustom" type="image" class="objective_button" src="res:21115"></div>
<div id="ObjectiveSummary" class="section_summary"></div>
</td></tr></table>
<table><tr><td valign="top"><img src="res:21103" width="66" alt=""></td><td>
<div class="step_header">Get the results</div>
<p>Location: <input id="DestinationFolderEdit" type="text" size="70" value=""> <button id="DestinationFolderBrowseButton">...</button> <span id="ProjectFolderInfo"></span></p>
<p>File name: <input id="ProjectNameEdit" type="text" style="width: 250px" value=""> <span id="ProjectNameInfo"></span></p>
<p><button id="Finish" style="width: 190px">Finish and View Report</button> <button id="Cancel">Cancel</button></p>
</td></tr></table>
</body>
</html>
)PAGE";

// The size leaves out the terminating null of the string literal, so the resource ends with the
// last character of the page.
const OvHtmlResource kMergingResources[] = {{CreateProjectViewForVORKE::kPageResource, kMergingPage,
                                             sizeof(kMergingPage) - 1}};
// A namespace-scope object, so its constructor runs during static initialization. The 1 is the
// number of entries in the table above and has to grow with it.
const OvHtmlResourceRegistrar kMergingRegistrar(kMergingResources, 1);

// The values go to a printf-style format whose types the compiler does not check here. Callers
// pass text as GetString() pointers and numbers as int, and a new caller has to do the same.
CString Format(const char* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return text;
}

// Column names are matched without regard to case, so "Product" in one file and "product" in
// another count as the same column.
bool HoldsNoCase(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

// The names of the first list that the second holds, ignoring case; an
// empty (unloaded) list leaves the other as it is.
std::vector<CString> Common(const std::vector<CString>& a, const std::vector<CString>& b, bool aLoaded,
                            bool bLoaded) {
  // The loaded flags separate "no table seen yet" from "a table without matching names". Judging
  // by an empty list alone would let the next table's names replace an intersection that had
  // already come out empty.
  if (!bLoaded) return a;
  if (!aLoaded) return b;
  std::vector<CString> out;
  // Order and spelling come from the first list: {Product, Judge} against {product, Batch} gives
  // {Product}.
  for (const CString& name : a)
    if (HoldsNoCase(b, name)) out.push_back(name);
  return out;
}

}  // namespace

// Supplies the runtime class that PageClassForApplication returns; creation through it uses the
// default constructor, so that one has to prepare the three slots as well.
IMPLEMENT_DYNCREATE(CreateProjectViewForVORKE, CreateProjectView)

CreateProjectViewForVORKE::CreateProjectViewForVORKE() { InitVariant(); }

// The base constructor ties the page to the document first. InitVariant then replaces the slots
// and builds the event map, just as in the default constructor.
CreateProjectViewForVORKE::CreateProjectViewForVORKE(OzmiraDoc* document) : CreateProjectView(document) {
  InitVariant();
}

// Picks the view class for an application. An unknown id, an empty setting or a text that does not
// start with this page's resource number leads to the normal page; atoi gives 0 for text without a
// leading number.
CRuntimeClass* CreateProjectViewForVORKE::PageClassForApplication(int applicationId) {
  const ApplicationPackage* package = ApplicationRegistry::Instance().FindById(applicationId);
  if (package == nullptr) return RUNTIME_CLASS(CreateProjectView);
  // The setting is a text that names the page by its resource number.
  CString path = package->settings.createProjectPage;
  path.Trim();
  return !path.IsEmpty() && std::atoi(path) == kPageResource ? RUNTIME_CLASS(CreateProjectViewForVORKE)
                                                             : RUNTIME_CLASS(CreateProjectView);
}

// Called from both constructors. It sets up three empty slots, matching the three input rows of
// the page, and copies the base page's events before adding its own, so the handlers for slot 0
// and the common buttons stay in force.
void CreateProjectViewForVORKE::InitVariant() {
  m_inputs.clear();
  m_inputs.resize(3);
  SetLingoTerm("$(InputFileTitle)", "", false);
  // The qualified call reads the base class's map itself, whichever override the object has. The
  // copy can then be changed without touching the base's own list.
  m_variantEvents = CreateProjectView::GetDHtmlEventMap();
  // The variant's Finish merges its files first (below).
  std::erase_if(m_variantEvents, [](const DHtmlEventEntry& entry) { return entry.name == "Finish"; });
  // The page passes the element to an event handler, but these handlers do not need it, so the
  // wrapper drops it. They capture this, which is sound because the map is a member of the same
  // view.
  auto add = [this](EventKind kind, const char* event, const CString& id, std::function<void()> handler) {
    m_variantEvents.push_back({kind, event, id, [handler](HtmlElement*) { handler(); }});
  };
  // Slot 0 is left to the copied base events; the loop adds handlers for slots 1 and 2. The slot
  // number is captured by value because the handlers run long after the loop has ended.
  for (int slot = 1; slot < 3; ++slot) {
    add(ById, "click", MakeElementId(slot, "ClearInputFile"), [this, slot] { ClearInput(slot); });
    add(ById, "focusout", MakeElementId(slot, "InputFileEdit"), [this, slot] { OnSlotFileChanged(slot); });
    add(OnElement, "change", MakeElementId(slot, "InputFileEdit"), [this, slot] { OnSlotFileChanged(slot); });
  }
  // Binds "Objective0" to "Objective19", the same limit as kMaxApplicationObjectives. A button
  // whose number has no template is harmless to click, since LoadApplicationTemplate refuses the
  // number.
  for (int n = 0; n < 20; ++n) {
    const CString id = Format("Objective%d", n);
    add(ById, "click", id, [this, id] { OnApplicationObjective(id); });
  }
  add(OnElement, "change", "MergeByCombo", [this] { OnMergeByChanged(); });
  add(OnElement, "change", "AggregateCombo", [this] { OnAggregateChanged(); });
  // Creation runs to its end inside the click handler. The project is opened just when it
  // succeeded, because m_createdPath is filled in at that point and not before.
  add(ById, "click", "Finish", [this] {
    if (!OnCreateProject()) return;
    // The new project is opened as the normal page's is.
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(m_createdPath);
  });
}

bool CreateProjectViewForVORKE::LoadPage() { return LoadFromResource(kPageResource); }

// A saved edit may have added, removed or renamed identifier columns, so the buttons, the merge
// list and the aggregation list are rebuilt from the tables before the base class brings its
// summaries up to date.
void CreateProjectViewForVORKE::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  UpdateInputOptions();
  CreateProjectView::OnUpdate(sender, hint, hintObject);
}

// The base call starts the slots and the configuration again, so the variables of the first
// template have to be copied in after it; set earlier, they would be lost. An application without
// templates keeps what the base call left.
void CreateProjectViewForVORKE::SelectApplication(int id) {
  CreateProjectView::SelectApplication(id);
  // The columns the application's files identify their products by.
  TemplateConfiguration first;
  if (!LoadApplicationTemplate(0, first, nullptr)) return;
  m_templateConfig.SetIdVariables(first.GetIdVariables());
  m_templateConfig.SetQualitativeVariables(first.GetQualitativeVariables());
}

// A freshly loaded page holds just its static markup, so the select lists and the buttons are
// filled again from the slots before the base class writes its fields.
void CreateProjectViewForVORKE::DoDataExchange() {
  UpdateInputOptions();
  ShowElement("InputFileOptionsError", false);
  CreateProjectView::DoDataExchange();
}

// ---- select elements: the value attribute holds the selected index ----

int CreateProjectViewForVORKE::SelectedIndex(const char* id) const {
  // An empty value on an element that exists means the first option, index 0. A missing element
  // gives -1, which callers treat as no choice.
  const CString value = GetElementValue(id);
  if (value.IsEmpty()) return GetElement(id) ? 0 : -1;
  return std::atoi(value);
}

void CreateProjectViewForVORKE::SelectOption(const char* id, int index) {
  SetElementValue(id, Format("%d", index));
}

// The element reports an index and not a text, so the texts are remembered here to let
// GetMergeByColumn translate the index back. Refilling also resets the choice: to the first
// option, or to -1 when the list is empty.
void CreateProjectViewForVORKE::SetSelectOptions(const char* id, const std::vector<CString>& texts) {
  FillSelectElement(id, texts);
  m_selectOptions[CString(id)] = texts;
  SelectOption(id, texts.empty() ? -1 : 0);
}

// Returns the remembered text at the selected index. A list that was never filled, an empty list
// or an index out of range gives an empty name, which callers read as "no merge column".
CString CreateProjectViewForVORKE::GetMergeByColumn() const {
  const auto it = m_selectOptions.find("MergeByCombo");
  if (it == m_selectOptions.end()) return CString();
  const int index = SelectedIndex("MergeByCombo");
  return index >= 0 && index < static_cast<int>(it->second.size()) ? it->second[static_cast<std::size_t>(index)]
                                                                    : CString();
}

// Turns the list position into the aggregation kind. With one file the list starts with "none", so
// positions 0, 1, 2, 3 become -1 (no aggregation), 0 (complete data), 1 (likers) and 2
// (non-likers). With several files there is no "none", and the position is the kind itself. A new
// option has to keep this shift in step with FillAggregateCombo.
int CreateProjectViewForVORKE::GetAggregateKind() const {
  const int index = SelectedIndex("AggregateCombo");
  return LoadedSlots().size() == 1 ? index - 1 : index;
}

// ---- the options ----

std::vector<int> CreateProjectViewForVORKE::LoadedSlots() const {
  std::vector<int> slots;
  for (int i = 0; i < static_cast<int>(m_inputs.size()); ++i)
    if (m_inputs[static_cast<std::size_t>(i)].sheet) slots.push_back(i);
  return slots;
}

bool CreateProjectViewForVORKE::AnyLoadedTableRepeats(const char* column) const {
  for (const InputSlot& slot : m_inputs)
    if (slot.sheet && CanAggregateBy(slot.sheet.get(), column)) return true;
  return false;
}

// Brings buttons and options in line with the slots. Two or more files need a merge column, so the
// options show; a single file shows them when at least one of its identifier columns can be
// aggregated by.
void CreateProjectViewForVORKE::UpdateInputOptions() {
  for (int i = 0; i < static_cast<int>(m_inputs.size()); ++i) {
    const bool loaded = m_inputs[static_cast<std::size_t>(i)].sheet != nullptr;
    ShowElement(MakeElementId(i, "ImportSummary"), loaded);
    ShowElement(MakeElementId(i, "InputFileSpreadsheet"), loaded);
    ShowElement(MakeElementId(i, "ClearInputFile"), loaded);
  }
  const std::vector<int> loaded = LoadedSlots();
  bool show = loaded.size() >= 2;
  if (loaded.size() == 1) {
    const OzmiraSpreadSheet* table = m_inputs[static_cast<std::size_t>(loaded.front())].sheet.get();
    for (const CString& name : table->GetIdentifierColumnNames()) show = show || CanAggregateBy(table, name);
  }
  ShowElement("InputFileOptions", show);
  if (show) ShowElement("AggregateData", true);
  // The error is hidden before the list is filled, because FillMergeByCombo shows it again when
  // the loaded files share no identifier column. In the reverse order the message would vanish at
  // once.
  ShowElement("InputFileOptionsError", false);
  FillMergeByCombo();
}

// Offers the identifier columns that all loaded tables share, by intersecting their names slot by
// slot. Names keep the spelling and order of the first loaded table. With no table loaded the list
// stays untouched.
void CreateProjectViewForVORKE::FillMergeByCombo() {
  const std::vector<int> loaded = LoadedSlots();
  if (loaded.empty()) return;
  std::vector<CString> common;
  bool commonLoaded = false, none = false;
  for (const InputSlot& slot : m_inputs) {
    if (!slot.sheet) continue;
    const std::vector<CString> names = slot.sheet->GetIdentifierColumnNames();
    if (names.empty()) none = true;
    common = Common(common, names, commonLoaded, true);
    commonLoaded = true;
  }
  if (none) common.clear();
  // An empty intersection is an error just for two or more files, which then have nothing to be
  // merged on. A single file without identifiers can still become a project unaggregated.
  if (common.empty() && loaded.size() >= 2) {
    ShowElement("InputFileOptionsError", true);
    ShowElement("InputFileOptions", false);
  }
  SetSelectOptions("MergeByCombo", common);
  if (common.empty()) return;
  // A product column is the usual key.
  int chosen = -1;
  // An exact "product" wins over a name that merely contains it, wherever the two stand: {Judge,
  // Product ID, Product} selects index 2, {Judge, Product ID} selects 1, and {Judge, Batch} falls
  // back to 0.
  for (int i = 0; i < static_cast<int>(common.size()) && chosen < 0; ++i)
    if (common[static_cast<std::size_t>(i)].CompareNoCase("product") == 0) chosen = i;
  for (int i = 0; i < static_cast<int>(common.size()) && chosen < 0; ++i) {
    CString lower = common[static_cast<std::size_t>(i)];
    lower.MakeLower();
    if (lower.Find("product") >= 0) chosen = i;
  }
  SelectOption("MergeByCombo", chosen < 0 ? 0 : chosen);
  FillAggregateCombo();
}

// Has to run after the merge column is selected, since the column decides whether any table can be
// aggregated. Rebuilding the list puts the choice back to its first entry, so the T-limit field is
// hidden with it.
void CreateProjectViewForVORKE::FillAggregateCombo() {
  const CString column = GetMergeByColumn();
  const bool possible = !column.IsEmpty() && AnyLoadedTableRepeats(column);
  if (possible) {
    std::vector<CString> options;
    // This extra first entry is what GetAggregateKind and OnAggregateChanged allow for when one
    // file is loaded.
    if (LoadedSlots().size() == 1) options.push_back("none");
    for (const char* text : {"complete data", "likers only", "non-likers only"}) options.push_back(text);
    SetSelectOptions("AggregateCombo", options);
    ShowElement("AggregateEdit", false);
  }
  ShowElement("AggregateData", possible);
}

// Changes just the visibility of the aggregation choice. Unlike FillAggregateCombo it does not
// rebuild the list, so the user's choice survives a change of merge column.
void CreateProjectViewForVORKE::OnMergeByChanged() {
  const CString column = GetMergeByColumn();
  ShowElement("AggregateData", !column.IsEmpty() && AnyLoadedTableRepeats(column));
  UpdateMergedSummary();
}

void CreateProjectViewForVORKE::OnAggregateChanged() {
  const int index = SelectedIndex("AggregateCombo");
  // The liker entries start at position 2 with one file, after "none" and "complete data", and at
  // position 1 with several files.
  bool liking = LoadedSlots().size() == 1 ? index > 1 : index > 0;
  // Likers cannot be told apart without liking columns, so cancelling the selection puts the list
  // back to its first entry and keeps the T-limit hidden. The summary is refreshed afterwards so
  // that it describes the final choice.
  if (liking && !SelectLikingColumns()) {
    SelectOption("AggregateCombo", 0);
    liking = false;
  }
  ShowElement("AggregateEdit", liking);
  UpdateMergedSummary();
}

// Offers the variable columns of the first loaded table, with the earlier choice checked by name.
// Cancel returns false and leaves m_likingColumns as it was, because the list is replaced after OK
// alone.
bool CreateProjectViewForVORKE::SelectLikingColumns() {
  std::shared_ptr<OzmiraSpreadSheet> table = GetFirstLoadedSheet();
  if (!table) return false;
  const std::vector<CString> candidates = table->GetVariableColumnNames();
  std::vector<std::string> items;
  std::vector<int> checked;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    items.emplace_back(candidates[i].GetString());
    if (HoldsNoCase(m_likingColumns, candidates[i])) checked.push_back(static_cast<int>(i));
  }
  if (OvMultiSelectItemDialog(ExpandLingo("Select Overall 'Liking' Columns"),
                              ExpandLingo("To aggregate data using likers/non-likers, you need to specify the columns "
                                          "that defines 'liking' in your dataset. Please select these columns."),
                              "Available Columns", items, &checked, false) != IDOK)
    return false;
  // Sorted positions put the chosen columns in the table's order, and the range check below guards
  // the lookup into candidates.
  std::sort(checked.begin(), checked.end());
  m_likingColumns.clear();
  for (int i : checked)
    if (i >= 0 && i < static_cast<int>(candidates.size())) m_likingColumns.push_back(candidates[static_cast<std::size_t>(i)]);
  return true;
}

// ---- slots ----

void CreateProjectViewForVORKE::OnSlotFileChanged(int slot) {
  CString path = GetElementValue(MakeElementId(slot, "InputFileEdit"));
  path.Trim();
  if (path.IsEmpty()) return;
  const InputSlot& input = m_inputs[static_cast<std::size_t>(slot)];
  if (!input.files.empty() && input.files.front() == path) return;
  LoadInputFiles({path}, -1, slot);
}

// Reads files into one slot and then refreshes whatever depends on the set of loaded slots.
// Missing files are found before anything is read. On success the options are rebuilt before the
// merged summary, because that summary takes the merge column from the option list.
bool CreateProjectViewForVORKE::LoadInputFiles(const std::vector<CString>& files, int filterIndex, int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_inputs.size())) return false;
  // Other slots without data may still show a path and an error from an earlier failed read; these
  // are wiped. Slots holding a sheet are skipped.
  for (int i = 0; i < static_cast<int>(m_inputs.size()); ++i) {
    if (i == slot || m_inputs[static_cast<std::size_t>(i)].sheet) continue;
    SetElementValue(MakeElementId(i, "InputFileEdit"), "");
    SetElementHtml(MakeElementId(i, "ImportSummary"), "");
    ShowElement(MakeElementId(i, "InputFileSpreadsheet"), false);
    ShowElement(MakeElementId(i, "ClearInputFile"), false);
  }
  // Counted before the read, so that the step from one file to two can be recognised afterwards.
  // Counting later would include the new table.
  const std::size_t before = LoadedSlots().size();
  if (files.empty()) {
    ClearInput(slot);
    return false;
  }
  for (const CString& file : files)
    if (!OvFile::FileExists(file)) {
      // The old table is dropped, so a wrong path cannot leave earlier data behind it unnoticed.
      // The names are kept, and the Clear button stays available to remove them and the message.
      m_inputs[static_cast<std::size_t>(slot)].Reset();
      m_inputs[static_cast<std::size_t>(slot)].files = files;
      ShowPageMessage(HtmlEscape(Format("The file '%s' does not exist.", file.GetString())),
                      MakeElementId(slot, "ImportSummary"), false);
      CString joined;
      for (const CString& f : files) joined += (joined.IsEmpty() ? "" : ", ") + f;
      SetElementValue(MakeElementId(slot, "InputFileEdit"), joined);
      ShowElement(MakeElementId(slot, "InputFileSpreadsheet"), false);
      ShowElement(MakeElementId(slot, "ClearInputFile"), true);
      return false;
    }
  if (!CreateProjectView::LoadInputFiles(files, filterIndex, slot)) return false;
  m_selectedObjective = "Objective0";
  const std::vector<int> loaded = LoadedSlots();
  // Example: slot 0 holds data and slot 1 is read, so before is 1 and loaded is {0, 1}; slot 0
  // becomes the Y block and the second template is selected. The order of reading does not matter.
  // With {1, 2} there is no slot 0, and the first template stays selected.
  if (before == 1 && loaded.size() == 2 && std::find(loaded.begin(), loaded.end(), 0) != loaded.end()) {
    // A mean file next to the individual data: the individual judgements
    // are what the means are to explain.
    m_inputs[0].used = true;
    m_selectedObjective = "Objective1";
  }
  UpdateInputOptions();
  CString joined;
  for (const CString& f : files) joined += (joined.IsEmpty() ? "" : ", ") + f;
  SetElementValue(MakeElementId(slot, "InputFileEdit"), joined);
  RefreshImportSummary(slot);
  UpdateMergedSummary();
  UpdateUserTemplateCount(*this);
  return true;
}

// Empties one slot and lets the rest of the page follow from the slots that remain. Slot 0 takes
// the chosen liking columns with it.
void CreateProjectViewForVORKE::ClearInput(int slot) {
  if (slot < 0 || slot >= static_cast<int>(m_inputs.size())) return;
  // The page's configuration stays: the other files still use it.
  m_inputs[static_cast<std::size_t>(slot)].Reset();
  if (slot == 0) m_likingColumns.clear();
  SetElementValue(MakeElementId(slot, "InputFileEdit"), "");
  SetElementHtml(MakeElementId(slot, "ImportSummary"), "");
  ShowElement(MakeElementId(slot, "InputFileSpreadsheet"), false);
  ShowElement(MakeElementId(slot, "ClearInputFile"), false);
  const std::vector<int> loaded = LoadedSlots();
  // With nothing loaded no objective is selected. With one file left, a configuration that names Y
  // variables keeps the second template, otherwise the first is selected. With two files left the
  // selection stays.
  if (loaded.empty()) m_selectedObjective.Empty();
  else if (loaded.size() == 1) m_selectedObjective = m_templateConfig.GetYVariables().empty() ? "Objective0" : "Objective1";
  UpdateMergedSummary();
  UpdateUserTemplateCount(*this);
  UpdateInputOptions();
  // Location and name are emptied once the last file is gone. The destination is checked after
  // that, so its messages fit the fields as they now stand.
  if (loaded.empty()) {
    SetElementValue("DestinationFolderEdit", "");
    SetElementValue("ProjectNameEdit", "");
  }
  ValidateDestination();
}

// Shows either the counts or the first problem found, tested in this order: too few rows, no X or
// Y column, empty names, repeated names. A null sheet hides the element. Names are escaped because
// they come from the data file.
void CreateProjectViewForVORKE::ShowImportSummary(const char* id, const OzmiraSpreadSheet* sheet) {
  if (sheet == nullptr) {
    ShowElement(id, false);
    return;
  }
  const int rows = sheet->CountRowsOfType(DataRow);
  int x = 0, y = 0, group = 0;
  sheet->CountXYColumns(x, y, group);
  const std::vector<CString> variables = sheet->GetVariableColumnNames();
  std::vector<CString> repeated;
  CString html("<div class='section_summary'>");
  // Closes the span and also the div opened in html above, so a message built with it must not add
  // its own closing tag. The branch without a problem replaces html as a whole.
  auto red = [](const CString& text) { return "<span style='color: red'>" + text + "</span></div>"; };
  if (rows < 3) {
    html += red("Minimum of three rows need to be included as data.");
  } else if (x + y == 0) {
    html += red("At least one column need to be included.");
  } else if (HasEmptyName(variables)) {
    html += red("Some columns have missing variable names.");
  } else if (FindDuplicateNames(variables, repeated)) {
    std::vector<CString> shown;
    // At most ten repeated names are listed, which keeps the message short for a table with many
    // of them.
    for (std::size_t i = 0; i < repeated.size() && i < 10; ++i) shown.push_back(HtmlEscape(repeated[i]));
    CString list;
    for (std::size_t i = 0; i < shown.size(); ++i) list += (i > 0 ? ", " : "") + shown[i];
    html += red(Format("The following column names appear more than once: %s.", list.GetString()));
  } else {
    std::vector<CString> ids;
    for (const CString& name : sheet->GetIdentifierColumnNames()) ids.push_back(HtmlEscape(name));
    html = Format("<div class='section_summary'>Summary: %d observations, %d variables, observation ids: %s</div>", rows,
                  x + y, OvString::JoinWithAnd(ids, 10).GetString());
  }
  SetElementHtml(id, html);
  ShowElement(id, true);
}

// ---- creation ----

bool CreateProjectViewForVORKE::OnCreateProject() {
  const std::vector<int> loaded = LoadedSlots();
  if (loaded.empty()) return false;
  // Emptied at the start of an attempt, so that one which fails later does not leave the path of
  // an earlier project.
  m_createdPath.Empty();
  try {
    const CString path = GetProjectPath();
    CString name = GetElementValue("ProjectNameEdit"), folder = GetElementValue("DestinationFolderEdit");
    name.Trim();
    folder.Trim();
    if (name.IsEmpty()) throw Exception("Please enter the project name.");
    if (folder.IsEmpty()) throw Exception("Please enter the output directory.");
    if (!ValidateDestination()) {
      OvMessageBox(nullptr,
                   "The project cannot be created at the given location. Please review the error messages on the "
                   "page.",
                   nullptr, MB_OK | MB_ICONERROR);
      return false;
    }
    for (int slot : loaded)
      if (!ValidateSpreadsheetIDs(*m_inputs[static_cast<std::size_t>(slot)].sheet, false)) return false;
    // Asked after the checks of location and identifiers, so the user is not troubled about
    // replacing a project when one of those would have stopped the creation.
    if (OvFile::FileExists(path)) {
      CString question;
      question.Format("The project %s already exists. Do you want to replace it?", path.GetString());
      if (OvMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }

    const CString column = GetMergeByColumn();
    if (loaded.size() >= 2 && column.IsEmpty()) {
      OvMessageBox(nullptr, "The selected files cannot be merged.", nullptr, MB_OK | MB_ICONINFORMATION);
      return false;
    }
    const int kind = GetAggregateKind();
    // Several files are aggregated wherever CanAggregateBy allows it, even when no kind could be
    // read. A single file is aggregated just when the user chose something other than "none",
    // which is kind 0 or higher.
    const bool aggregate = loaded.size() >= 2 || kind >= 0;
    float limit = 0.0f;
    if (aggregate && (kind == AggregateLikers || kind == AggregateNonLikers)) {
      // The liking columns are asked for here if none are stored, for example after slot 0 was
      // cleared and filled again. The T-limit is read for the two liker kinds alone; otherwise
      // limit stays 0.
      if (m_likingColumns.empty() && !SelectLikingColumns()) return false;
      CString text = GetElementValue("TLimit");
      text.Trim();
      if (!OvString::ToFloat(text, limit)) {
        OvMessageBox(nullptr, "Please enter a valid number for the T-Limit.", nullptr, MB_OK | MB_ICONINFORMATION);
        return false;
      }
    }
    // Indexed by slot number like m_inputs, so entries of empty slots stay null and the loops
    // below go through loaded.
    std::vector<std::shared_ptr<OzmiraSpreadSheet>> prepared(m_inputs.size());
    for (int slot : loaded) {
      InputSlot& input = m_inputs[static_cast<std::size_t>(slot)];
      if (aggregate && CanAggregateBy(input.sheet.get(), column)) {
        // The kind can be -1 with several files when the list element is missing; max turns that
        // into 0, complete data.
        prepared[static_cast<std::size_t>(slot)] = AggregateTable(*this, input.sheet, column, std::max(kind, 0), limit);
        const OzmiraSpreadSheet* result = prepared[static_cast<std::size_t>(slot)].get();
        // The same minimum of three data rows as in ShowImportSummary, tested again because
        // aggregation reduces rows: twelve rows of two products may come down to two.
        if (result == nullptr || result->CountRowsOfType(DataRow) < 3) {
          OvMessageBox(nullptr,
                       loaded.size() == 1
                           ? "The project could not be created. Aggregating the dataset results in a dataset with too "
                             "few observations. "
                           : "The resulting merged dataset contains too few observations. Check whether the "
                             "'Merge/aggregate data by column' is correct.",
                       nullptr, MB_OK | MB_ICONINFORMATION);
          return false;
        }
      } else {
        // Without aggregation the entry shares the slot's own table and is no copy, so a change
        // made through it is a change to the slot's data.
        prepared[static_cast<std::size_t>(slot)] = input.sheet;
      }
      // The slot takes a share of the prepared table, which keeps it alive beyond this call.
      input.options = prepared[static_cast<std::size_t>(slot)];
    }

    std::shared_ptr<OzmiraSpreadSheet> merged;
    for (int slot : loaded) {
      InputSlot& input = m_inputs[static_cast<std::size_t>(slot)];
      std::shared_ptr<OzmiraSpreadSheet> table = prepared[static_cast<std::size_t>(slot)];
      if (input.used) {
        // In a file chosen as the Y block, continuous X columns become Y and categorical X columns
        // are excluded. This has to come before the merge, after which the columns can no longer
        // be told apart by file.
        for (int& type : table->mColumnTypes) {
          if (type == CategoricalX) type = CategoricalExcluded;
          else if (type == ContinuousX) type = ContinuousY;
        }
        std::vector<CString> ys = m_templateConfig.GetYVariables();
        for (const CString& y : input.sheet->GetColumnNames(ContinuousY))
          if (!HoldsNoCase(ys, y)) ys.push_back(y);
        m_templateConfig.SetYVariables(ys);
      }
      // The first loaded table starts the result, and each later one is merged into it. A single
      // file passes through without any merge.
      if (!merged) {
        merged = table;
        continue;
      }
      // A refused merge stops the creation: a project of some of the files
      // only is not what the user asked for.
      merged = MergeTables(table, merged, column);
      if (!merged) return false;
    }
    if (!merged) return false;
    // The identifiers are checked a second time because the rows of an aggregated or merged table
    // are not those of the tables checked above.
    if (!ValidateSpreadsheetIDs(*merged, true)) return false;
    CString opened;
    if (!CreateShowingProgress(*merged, path, opened)) return false;
    // The path to open comes from the creation and can differ from path: with spectral filters in
    // the template it is the filtered project.
    m_createdPath = opened;
    return true;
  } catch (const CancelException&) {
    return false;
  } catch (const Exception& e) {
    if (!CString(e.Why()).IsEmpty()) OvMessageBox(nullptr, e.Why(), nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
}

// ---- objectives ----

bool CreateProjectViewForVORKE::LoadApplicationTemplate(int n, TemplateConfiguration& configuration, CString* label) {
  auto* document = dynamic_cast<OzmiraDoc*>(GetDocument());
  ApplicationPackage* package =
      document != nullptr ? ApplicationRegistry::Instance().FindById(document->GetSelectedApplication()) : nullptr;
  if (package == nullptr || n < 0 || n >= static_cast<int>(package->templates.size())) return false;
  const ApplicationTemplate& entry = package->templates[static_cast<std::size_t>(n)];
  // The cast takes just the configuration part of the entry; its objective label is handed over
  // separately.
  configuration = static_cast<const TemplateConfiguration&>(entry);
  if (label != nullptr) *label = entry.GetObjective();
  return true;
}

// A null element applies the current objective again, which makes changed false. The template is
// prepared in a local copy and stored after ApplyObjectiveToInputs agrees, so a cancelled dialog
// leaves the page's configuration and selection alone.
void CreateProjectViewForVORKE::OnApplicationObjective(const char* element) {
  if (LoadedSlots().empty()) return;
  const CString id = element != nullptr ? CString(element) : m_selectedObjective;
  const bool changed = id != m_selectedObjective;
  CString rest = id;
  // The number after the prefix is the template index: "Objective3" loads template 3.
  rest.Replace("Objective", "");
  const int n = std::atoi(rest);
  TemplateConfiguration configuration;
  CString label;
  if (!LoadApplicationTemplate(n, configuration, &label)) return;
  if (ApplyObjectiveToInputs(configuration, label, changed)) {
    m_templateConfig = configuration;
    m_selectedObjective = id;
    for (int slot = 0; slot < static_cast<int>(m_inputs.size()); ++slot) {
      ApplyTemplateRolesToColumns(m_templateConfig, m_inputs[static_cast<std::size_t>(slot)].sheet.get());
      RefreshImportSummary(slot);
    }
  }
  UpdateMergedSummary();
}

// Fits a template to the loaded data, asking the user where the template does not settle the
// roles. The label decides the road: grouping for "DA", Y data for "PLS", neither for others.
// False means cancelled or impossible, and then the slots and the page's configuration are
// unchanged.
bool CreateProjectViewForVORKE::ApplyObjectiveToInputs(TemplateConfiguration& configuration, const char* label,
                                                       bool changed) {
  std::shared_ptr<OzmiraSpreadSheet> first = GetFirstLoadedSheet();
  if (!first) return false;
  std::map<CString, ColumnInfo> infos;
  first->GetGroupingColumns(infos);
  ColumnNameSet columns;
  for (const auto& [name, info] : infos) columns.insert(name);
  const CString objective(label != nullptr ? label : "");
  const std::vector<int> loaded = LoadedSlots();
  // Tested before "PLS", because "PLS-DA" and "OPLS-DA" contain both texts and need groups, not Y
  // columns.
  if (objective.Find("DA") >= 0) {
    configuration.SetYVariables({});
    // A newly chosen template whose group column exists in the data is taken without a question.
    // Choosing the same objective again makes changed false, so the dialog opens and the groups
    // can be altered.
    if (changed && configuration.HasGroupByColumn(columns)) return true;
    std::map<CString, GroupingColumn> grouping;
    for (const auto& [name, info] : infos) {
      GroupingColumn column;
      // The column types are tested as bits. The identifier test comes first, so a column matching
      // both tests is offered as observation ID; columns matching neither are not offered.
      if ((info.type & (PrimaryObsID | SecondaryObsID | ObsIDGroup)) != 0) column.kind = GroupingColumn::ObservationID;
      else if ((info.type & (CategoricalX | CategoricalGroup)) != 0) column.kind = GroupingColumn::XQualitative;
      else continue;
      column.values = info.values;
      grouping.emplace(name, column);
    }
    if (!HasGroupingColumn(grouping)) {
      OvMessageBox(nullptr,
                   "This objective is only available when there is a column in the dataset specifying groups in the "
                   "data. This column must either contain observation names or categorical data.",
                   nullptr, MB_OK | MB_ICONINFORMATION);
      return false;
    }
    // The dialog starts from the page's present groups but edits a copy, so Cancel loses nothing.
    GroupBySettings groups = m_templateConfig.groupBy;
    OzmiraVariableSelection dialog(&groups, grouping);
    if (dialog.DoModal() != IDOK) return false;
    configuration.groupBy = groups;
    return true;
  }
  configuration.groupBy.Reset();
  // An objective with neither "DA" nor "PLS" has no Y side, so the Y variables go and no file
  // stays marked as Y block.
  if (objective.Find("PLS") < 0) {
    configuration.SetYVariables({});
    for (InputSlot& slot : m_inputs) slot.used = false;
    return true;
  }
  // For one file, a new template that already names a Y column of the data needs no question. With
  // several files the Y block is always asked for, since it is chosen by file and not by column.
  bool anyY = configuration.HasAnyYVariable(columns);
  if (changed && anyY && loaded.size() < 2) return true;
  if (loaded.size() >= 2) {
    std::vector<std::string> items;
    std::vector<int> checked;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      const InputSlot& slot = m_inputs[static_cast<std::size_t>(loaded[i])];
      items.emplace_back(Format("%d. %s", loaded[i] + 1, OvGetFileTitle(slot.files.empty() ? CString() : slot.files.front()).GetString()).GetString());
      // The dialog works with positions in loaded, not slot numbers. With slots {0, 2} loaded, the
      // second item reads "3. ..." and checking it gives position 1, which is translated back to
      // slot 2 below.
      if (slot.used) checked.push_back(static_cast<int>(i));
    }
    if (OvMultiSelectItemDialog(ExpandLingo("Select Y-Block"), "Select which data file you want to use as the Y-block. ",
                                "Data file", items, &checked, false) != IDOK)
      return false;
    // Checking all files would leave nothing for X. This is refused before the old marks are
    // cleared, so they survive the refusal.
    if (checked.size() >= loaded.size()) {
      OvMessageBox(nullptr, "At least one data file need to belong to the X-Block.", nullptr,
                   MB_OK | MB_ICONINFORMATION);
      return false;
    }
    for (InputSlot& slot : m_inputs) slot.used = false;
    for (int i : checked)
      if (i >= 0 && i < static_cast<int>(loaded.size())) m_inputs[static_cast<std::size_t>(loaded[static_cast<std::size_t>(i)])].used = true;
    return true;
  }
  // One file: its Y columns, by name in character order.
  std::vector<CString> candidates, selected;
  // Columns are numbered from 1. Excluded continuous columns are offered too, so a column left out
  // earlier can still be chosen as Y.
  for (int c = 1; c <= first->ColumnCount(); ++c) {
    const int type = first->GetColumnType(c);
    if (type == ContinuousX || type == ContinuousY || type == ContinuousExcluded) candidates.push_back(first->GetVariableName(c));
  }
  // Comparing the characters themselves puts capitals before small letters: "Zeta" comes before
  // "alpha". The checked positions refer to this sorted list, so they are worked out after the
  // sort.
  std::sort(candidates.begin(), candidates.end(), [](const CString& a, const CString& b) {
    return std::string(a.GetString()) < std::string(b.GetString());
  });
  std::vector<std::string> items;
  std::vector<int> checked;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    items.emplace_back(candidates[i].GetString());
    const int c = first->FindColumn(candidates[i]);
    if (c > 0 && first->GetColumnType(c) == ContinuousY) checked.push_back(static_cast<int>(i));
  }
  if (OvMultiSelectItemDialog(ExpandLingo("Select $(YVariable;Pl) (Y)"),
                              ExpandLingo("This objective requires one or more columns in your spreadsheet to be "
                                          "defined as $(YVariable;pl) (Y). Please select these columns."),
                              "Available Columns", items, &checked, false) != IDOK)
    return false;
  std::sort(checked.begin(), checked.end());
  for (int i : checked)
    if (i >= 0 && i < static_cast<int>(candidates.size())) selected.push_back(candidates[static_cast<std::size_t>(i)]);
  // The grouping was reset above, so columns that still carry a group type get an X type again.
  // This changes the loaded table itself.
  for (int& type : first->mColumnTypes) {
    if (type == ObsIDGroup) type = ContinuousX;
    else if (type == CategoricalGroup) type = CategoricalX;
  }
  configuration.SetYVariables(selected);
  return true;
}

// Describes what the creation would use, without aggregating or merging anything. With no file the
// text is emptied; one file without aggregation takes the ordinary summary.
void CreateProjectViewForVORKE::UpdateMergedSummary() {
  const std::vector<int> loaded = LoadedSlots();
  if (loaded.empty()) {
    SetElementHtml("ObjectiveSummary", "");
    return;
  }
  const int kind = GetAggregateKind();
  if (loaded.size() == 1 && kind < 0) {
    UpdateObjectiveSummary(*this);
    return;
  }
  int x = 0, y = 0;
  CString groupName;
  bool twoClasses = false;
  for (int slot : loaded) {
    const InputSlot& input = m_inputs[static_cast<std::size_t>(slot)];
    int sx = 0, sy = 0, group = -1;
    input.sheet->CountXYColumns(sx, sy, group);
    // The first group column found across the slots names the grouping. Column numbers start at 1,
    // so the -1 set above means none.
    if (group > 0 && groupName.IsEmpty()) {
      groupName = input.sheet->GetVariableName(group);
      twoClasses = input.sheet->HasAtMostTwoClasses(group);
      if (m_templateConfig.IsQualitativeVariable(groupName)) --sx;
    }
    if (loaded.size() == 1) {
      x += sx;
      y += sy;
    } else if (input.used) {
      y += sx + sy;
    } else {
      x += sx;
    }
  }
  // PCA stands when there is neither group nor Y. With useOPLS set, a group column of at most two
  // classes gives "OPLS-DA" and a single Y gives "OPLS"; otherwise the names are "PLS-DA" and
  // "PLS".
  CString objective("PCA");
  if (!groupName.IsEmpty())
    objective = m_templateConfig.useOPLS && (m_templateConfig.groupBy.GetNumberOfGroups() == 2 || twoClasses)
                    ? "OPLS-DA"
                    : "PLS-DA";
  else if (y > 0)
    objective = m_templateConfig.useOPLS && y == 1 ? "OPLS" : "PLS";
  for (const CString& name : m_templateConfig.generatedVariables.names) {
    if (m_templateConfig.IsYVariable(name)) {
      ++y;
      objective = m_templateConfig.useOPLS ? "OPLS" : "PLS";
    } else {
      ++x;
    }
  }
  const CString column = GetMergeByColumn();
  if (column.IsEmpty()) {
    SetElementHtml("ObjectiveSummary", "");
    return;
  }
  // The $(...) terms remain as placeholders while the text is put together and are expanded at the
  // end. A count of 1 takes the "lc" form and others, 0 included, take "pl".
  CString text = Format("Summary: %d $(XVariable;%s)", x, x == 1 ? "lc" : "pl");
  if (y > 0) {
    text += Format(", %d $(YVariable;%s)", y, y == 1 ? "lc" : "pl");
    if (loaded.size() == 1) text += Format(" (%s)", HtmlEscape(OvString::JoinWithAnd(m_templateConfig.GetYVariables(), 3)).GetString());
  }
  if (!groupName.IsEmpty()) text += Format(", group by <strong>%s</strong>", HtmlEscape(groupName).GetString());
  static const char* const kAggregateTexts[] = {", aggregate data by %s", ", aggregate likers by %s",
                                                 ", aggregate non-likers by %s"};
  // The check keeps a negative kind, which stands for no aggregation or a missing list, from
  // indexing the array.
  if (kind >= 0 && kind <= 2) text += Format(kAggregateTexts[kind], HtmlEscape(column).GetString());
  if (loaded.size() >= 2) {
    std::vector<CString> titles;
    for (int slot : loaded)
      if (slot >= 1 && !m_inputs[static_cast<std::size_t>(slot)].files.empty())
        titles.push_back(HtmlEscape(OvGetFileTitle(m_inputs[static_cast<std::size_t>(slot)].files.front())));
    text += ", merge with " + OvString::JoinWithAnd(titles, titles.size());
  }
  text += Format(", objective = <strong>%s</strong> ", objective.GetString());
  SetElementHtml("ObjectiveSummary", ExpandLingo(text));
}
