// Every dialog the program's classes name has its template, with the
// controls the class reads, and opens; every menu, accelerator table and
// toolbar the code loads by number is there; and every command a message
// map handles can be reached from a ribbon control, a menu, a context menu,
// an accelerator, a toolbar or a dialog's own button, or is one of the few
// commands that no control is meant to reach; and every key of a shown
// window's accelerator table has a handler. The resources are those the
// program's libraries register when they load; this test registers none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/RibbonLayout.h"
#include "app/tests/core/ShellTestSupport.h"
#include "app/tests/shell/SourceScan.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/ResourceIds.h"
#include "platform/window/Accelerators.h"
#include "platform/window/CDialog.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"

namespace {

// The toolkit folders give the window classes the program's classes derive
// from (which tells a window from other code).
const std::vector<std::string> kFolders = {"app",        "plot",          "guicomponents",   "winframework",
                                           "glplot",     "glplotviews",   "worksheet",       "reportgen",
                                           "fileimport", "platform/toolkit", "platform/window", "platform/html",
                                           "platform/charts"};

const sourcescan::SourceTree& Tree() {
  static const sourcescan::SourceTree tree(std::string(OZ_TEST_DATA_DIR) + "/../../..", kFolders);
  return tree;
}

// Controls a class reads that its code makes itself rather than finding them
// in its template: (class, control id) and why.
struct MadeControl {
  const char* className;
  unsigned id;
  const char* reason;
};
const MadeControl kMadeControls[] = {
    {"PropertiesDialog", 12024, "the tab control is created at run time around the pages"},
    {"OzmiraObsSelectionDialog", 1024, "the groups' report control, made by the dialog's set-up helper"},
    {"OzmiraObsSelectionDialog", 1067, "the observations' report control, made by the dialog's set-up helper"},
};

bool IsMade(const std::string& className, unsigned id) {
  for (const MadeControl& m : kMadeControls)
    if (className == m.className && id == m.id) return true;
  return false;
}

// The templates the program's own registering functions give (those named
// at load in a source of the program: not in a test's file, whose
// registrations share the process's table), and for the other ids of the
// table, who else gave them.
struct ProgramTemplates {
  std::vector<UINT> ids;
  std::map<UINT, std::set<std::string>> others;  // id -> files of other registering functions
};

std::string ProgramSource(const std::string& compiled) {
  for (const auto& f : Tree().Files())
    if (compiled == f.path ||
        (compiled.size() > f.path.size() && compiled.compare(compiled.size() - f.path.size(), f.path.size(), f.path) == 0 &&
         compiled[compiled.size() - f.path.size() - 1] == '/'))
      return f.path;
  return std::string();
}

ProgramTemplates ProgramsOwnTemplates() {
  ProgramTemplates result;
  std::set<UINT> own;
  const std::string root = std::filesystem::weakly_canonical(std::string(OZ_TEST_DATA_DIR) + "/../../..").generic_string();
  for (const auto& r : ui::DialogTemplateRegistrar::Registrations()) {
    const std::string file = r.file != nullptr ? r.file : "";
    const bool program = !ProgramSource(file).empty();
    std::string shown = std::filesystem::path(file).lexically_normal().generic_string();
    if (shown.rfind(root + "/", 0) == 0) shown = shown.substr(root.size() + 1);
    while (shown.rfind("../", 0) == 0) shown = shown.substr(3);
    for (UINT id : r.ids) {
      if (program)
        own.insert(id);
      else
        result.others[id].insert(shown);
    }
  }
  // What else the table holds came from a test's own registration.
  for (UINT id : ui::DialogTemplateRegistrar::Registered())
    if (!own.count(id) && !result.others.count(id)) result.others[id].insert("a test, when it ran");
  result.ids.assign(own.begin(), own.end());
  return result;
}

// What the dialog check found: the templates a class names that the
// program does not register, the controls a class reads that its templates
// lack, the registered templates that do not open (or open without a control
// of theirs), and how many opened.
struct DialogFindings {
  std::vector<std::string> missing, unread, lacking, unopened;
  int opened = 0;
  std::string Report() const {
    std::ostringstream report;
    for (const auto& m : missing) report << "  no template the program registers: " << m << "\n";
    for (const auto& u : unread) report << "  a template id not read: " << u << "\n";
    for (const auto& l : lacking) report << "  " << l << "\n";
    for (const auto& u : unopened) report << "  does not open: " << u << "\n";
    return report.str();
  }
};

// Every template id a dialog class names is one the program registers
// (registered, the list the program gives: a template some test registered
// does not count), with the controls the class reads; and every registered
// template opens with all of its controls.
DialogFindings CheckDialogs(const std::vector<sourcescan::DialogClass>& classes, const ProgramTemplates& templates) {
  DialogFindings found;
  const std::vector<UINT>& registered = templates.ids;
  const std::set<UINT> program(registered.begin(), registered.end());
  for (const auto& d : classes) {
    for (const std::string& u : d.unreadTemplates) found.unread.push_back(d.name + ": " + u);
    // Classes naming several templates (one per mode) read the controls of
    // their union.
    std::set<unsigned> have;
    for (unsigned other : d.templates)
      if (program.count(other))
        if (const ui::DialogTemplate* o = ui::DialogTemplates::Find(other))
          for (const auto& c : o->controls) have.insert(c.id);
    for (unsigned id : d.templates) {
      if (!program.count(id)) {
        std::string by;
        const auto other = templates.others.find(id);
        if (other != templates.others.end())
          for (const std::string& file : other->second) by += (by.empty() ? ", registered only by " : ", ") + file;
        found.missing.push_back(std::to_string(id) + " (" + d.name + ")" + by);
        continue;
      }
      for (const auto& read : d.controls)
        if (!have.count(read.first) && read.first != IDOK && read.first != IDCANCEL && !IsMade(d.name, read.first))
          found.lacking.push_back(d.name + " reads " + std::to_string(read.first) + " missing from template " +
                                  std::to_string(id) + " [" + read.second + "]");
    }
  }
  for (UINT id : registered) {
    const ui::DialogTemplate* t = ui::DialogTemplates::Find(id);
    CDialog dialog(id);
    if (t == nullptr || !dialog.Create(id, nullptr)) {
      found.unopened.push_back(std::to_string(id));
      continue;
    }
    ++found.opened;
    for (const auto& c : t->controls)
      if (c.id != IDC_STATIC && c.id != 0 && dialog.GetDlgItem(static_cast<int>(c.id)) == nullptr)
        found.unopened.push_back(std::to_string(id) + " without control " + std::to_string(c.id));
    dialog.DestroyWindow();
  }
  std::sort(found.missing.begin(), found.missing.end());
  found.missing.erase(std::unique(found.missing.begin(), found.missing.end()), found.missing.end());
  return found;
}

TEST(ResourceRoads, EveryDialogTemplateIsRegisteredWithTheControlsItsClassReadsAndOpens) {
  ui::test::Driver driver;
  const auto classes = Tree().DialogClasses();
  ASSERT_GT(classes.size(), 100u) << "the scan found too few dialog classes to be reading the sources";
  // The templates the program's libraries register, at load or when their
  // first dialog is made: the libraries name their registrations at load.
  const ProgramTemplates templates = ProgramsOwnTemplates();
  const DialogFindings found = CheckDialogs(classes, templates);
  EXPECT_TRUE(found.missing.empty() && found.unread.empty() && found.lacking.empty() && found.unopened.empty())
      << found.Report();
  EXPECT_EQ(found.opened, static_cast<int>(templates.ids.size())) << "every registered template opens";
  std::size_t named = 0;
  for (const auto& d : classes) named += d.templates.size();
  std::cout << "dialog classes with a template: " << classes.size() << ", template ids they name: " << named
            << ", templates the program registers: " << templates.ids.size() << ", opened: " << found.opened
            << ", in the table from elsewhere: " << templates.others.size() << "\n";
}

// Planted sources the check must fail on: a class in the codebase's usual
// constructor style whose template only this test registers, at load as the
// libraries do; a class whose template id is handed over only by its
// constructor, defined out of class; two classes of one file with an IDD
// each, the second's constructor naming its own bare IDD; and classes whose
// template id is a parameter of their out-of-class constructor, one called
// with an id registered nowhere, one called by nothing.
void RegisterPlantedUsualTemplate() {
  ui::DialogTemplate planted;
  planted.id = 91001;
  planted.caption = "Planted";
  ui::DialogTemplates::Register(planted);
}
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterPlantedUsualTemplate);

class PlantedTree : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozplantedXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::create_directories(root + "/planted");
    Write("planted/PlantedDialogs.h", R"(#pragma once
class PlantedUsualDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 91001;
  explicit PlantedUsualDialog(CWnd* parent);
};
class PlantedFirstDialog : public CDialog {
public:
  enum { IDD = 91004 };
  PlantedFirstDialog(CWnd* parent) : CDialog(IDD, parent) {}
};
class PlantedOutOfClassDialog : public CDialog {
public:
  enum { IDD = 91003 };
  PlantedOutOfClassDialog(CWnd* parent);
  void OnOK() override;
};
class PlantedHandedDialog : public CDialog {
public:
  explicit PlantedHandedDialog(CWnd* parent);
};
class OvDialog : public CDialog {
public:
  OvDialog(UINT templateId, CWnd* parent, int flags);
};
class PlantedParameterDialog : public OvDialog {
public:
  PlantedParameterDialog(UINT templateId, CWnd* parent);
};
class PlantedUncalledDialog : public OvDialog {
public:
  PlantedUncalledDialog(UINT templateId, CWnd* parent);
};
)");
    Write("planted/PlantedDialogs.cpp", R"(#include "planted/PlantedDialogs.h"
namespace {
constexpr UINT kHandedTemplate = 91002;
void RegisterPlantedTemplate() {}
}  // namespace
PlantedUsualDialog::PlantedUsualDialog(CWnd* parent) : CDialog((RegisterPlantedTemplate(), kTemplateId), parent) {}
PlantedHandedDialog::PlantedHandedDialog(CWnd* parent)
    : CDialog(kHandedTemplate, parent) {}
PlantedOutOfClassDialog::PlantedOutOfClassDialog(CWnd* parent)
    : CDialog(IDD, parent) {}
void PlantedOutOfClassDialog::OnOK() {}
BEGIN_MESSAGE_MAP(PlantedOutOfClassDialog, CDialog)
  ON_COMMAND(91101, &PlantedOutOfClassDialog::OnOK)
END_MESSAGE_MAP()
PlantedParameterDialog::PlantedParameterDialog(UINT templateId, CWnd* parent) : OvDialog(templateId, parent, 0) {}
PlantedUncalledDialog::PlantedUncalledDialog(UINT templateId, CWnd* parent)
    : OvDialog(templateId, parent, 0) {}
void ShowPlanted(CWnd* parent) {
  PlantedParameterDialog dialog(91005, parent);
  dialog.DoModal();
}
int main() { ShowPlanted(nullptr); }
)");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(root + "/" + name, std::ios::binary);
    out << text;
  }
  std::map<std::string, std::set<unsigned>> TemplatesOf(const sourcescan::SourceTree& tree) {
    std::map<std::string, std::set<unsigned>> templates;
    for (const auto& d : tree.DialogClasses()) templates[d.name] = d.templates;
    return templates;
  }
  std::string root;
};

TEST_F(PlantedTree, DialogClassesInEveryConstructorStyleAreFoundAndTheirTemplatesMustBeTheProgramsOwn) {
  const sourcescan::SourceTree tree(root, {"planted"});
  const std::map<std::string, std::set<unsigned>> templates = TemplatesOf(tree);
  EXPECT_EQ(templates, (std::map<std::string, std::set<unsigned>>{{"PlantedFirstDialog", {91004}},
                                                                   {"PlantedHandedDialog", {91002}},
                                                                   {"PlantedOutOfClassDialog", {91003}},
                                                                   {"PlantedParameterDialog", {91005}},
                                                                   {"PlantedUncalledDialog", {}},
                                                                   {"PlantedUsualDialog", {91001}}}));
  ui::test::Driver driver;
  const DialogFindings found = CheckDialogs(tree.DialogClasses(), ProgramsOwnTemplates());
  EXPECT_EQ(found.missing,
            (std::vector<std::string>{"91001 (PlantedUsualDialog), registered only by app/tests/shell/ResourceRoadsTest.cpp",
                                      "91002 (PlantedHandedDialog)", "91003 (PlantedOutOfClassDialog)",
                                      "91004 (PlantedFirstDialog)", "91005 (PlantedParameterDialog)"}))
      << found.Report();
}

// A template that only a test's registering function gives, at load as the
// program's libraries do, is in the process's table but none of the
// program's.
TEST_F(PlantedTree, ATemplateOnlyATestRegistersAtLoadIsNoneOfTheProgramsOwn) {
  ui::test::Driver driver;
  const ProgramTemplates templates = ProgramsOwnTemplates();
  ASSERT_NE(ui::DialogTemplates::Find(91001), nullptr) << "the test's registration is in the table";
  EXPECT_FALSE(std::count(templates.ids.begin(), templates.ids.end(), 91001u));
  EXPECT_EQ(templates.others.at(91001), (std::set<std::string>{"app/tests/shell/ResourceRoadsTest.cpp"}));
  const sourcescan::SourceTree tree(root, {"planted"});
  const DialogFindings found = CheckDialogs(tree.DialogClasses(), templates);
  EXPECT_NE(found.Report().find(
                "no template the program registers: 91001 (PlantedUsualDialog), registered only by "
                "app/tests/shell/ResourceRoadsTest.cpp"),
            std::string::npos)
      << found.Report();
}

// An out-of-class constructor that hands its template parameter to its
// base: the ids are read where it is called; a constructor nothing calls
// makes no dialog, and is named as such.
TEST_F(PlantedTree, ATemplateHandedThroughAConstructorParameterIsReadAtItsCallers) {
  ui::test::Driver driver;
  const sourcescan::SourceTree tree(root, {"planted"});
  const DialogFindings found = CheckDialogs(tree.DialogClasses(), ProgramsOwnTemplates());
  const std::string report = found.Report();
  EXPECT_NE(report.find("no template the program registers: 91005 (PlantedParameterDialog)"), std::string::npos)
      << report;
  EXPECT_EQ(found.unread, std::vector<std::string>{}) << report;
  std::map<std::string, std::vector<std::string>> uncalled;
  for (const auto& d : tree.DialogClasses())
    if (!d.uncalledTemplates.empty()) uncalled[d.name] = d.uncalledTemplates;
  EXPECT_EQ(uncalled, (std::map<std::string, std::vector<std::string>>{
                          {"PlantedUncalledDialog",
                           {"templateId, a parameter of PlantedUncalledDialog (planted/PlantedDialogs.cpp:16) that "
                            "no call gives"}}}));
}

// Resources loaded by number that the program does not have by design, and
// why.
struct Absent {
  const char* kind;
  unsigned id;
  const char* reason;
};
const Absent kAbsent[] = {
    {"accelerators", 21514,
     "the HTML views' accelerator table: absent in this program, so no accelerators apply"},
    {"accelerators", 22050, "the small import page's keys: its own table is used when the program holds none"},
};

// Loads whose id is a variable, and where the ids come from. The scan reads
// each one's ids through the parameters, members and locals it comes from
// (a parameter at its function's calls), and every id it finds must be a
// registered resource of its kind. Those marked "not an id" load a menu
// taken from another one or show one at a point: their token must be
// declared as something other than an integer.
struct VariableLoad {
  const char* file;
  const char* token;
  bool id;
  const char* from;
};
const VariableLoad kVariableLoads[] = {
    {"app/plotviews/OzmiraPlotView.cpp", "popupId", true, "ShowContextMiniToolBar's callers"},
    {"app/shell/PlainMainFrame.cpp", "idResource", true, "LoadFrame's callers"},
    {"app/shell/childframe/OzmiraChildFrame.cpp", "idResource", true, "LoadFrame's callers"},
    {"app/shell/mainframe/MainFrame.cpp", "idResource", true, "LoadFrame's callers"},
    {"winframework/frame/NordveMDIFrame.cpp", "idResource", true, "LoadFrame's callers"},
    {"app/shell/mainframe/RibbonLayout.cpp", "id", true, "PopupFromMenu's callers"},
    {"app/shell/mainframe/RibbonLayout.cpp", "menuId", true, "MakePage's, MenuButton's and AddMenuPopup's callers"},
    {"app/shell/mainframe/RibbonLayout.cpp", "popup", false, "a popup of a menu loaded just before"},
    {"app/shell/mainframe/RibbonLayout.cpp", "file", false, "the File popup of the main menu, loaded just before"},
    {"guicomponents/BrowseButtons.cpp", "m_menuId", true, "the browse buttons' Create with BROWSE_MENU"},
    {"guicomponents/GuiUtilities.cpp", "menuId", true, "DisplayContextMenu's callers"},
    {"guicomponents/GuiUtilities.cpp", "point", false, "the point of the overload that shows a menu built in code"},
    {"guicomponents/favourites/AddCommandToFavouritesDlg.cpp", "id", true,
     "the menus whose commands the dialog lists for choosing, given by its caller"},
    {"guicomponents/favourites/FavouritesTree.cpp", "at", false,
     "the point of the overload that shows the favourites' menu, copied from its loaded one"},
    {"guicomponents/html/OvHtmlView.cpp", "menuId", true, "DisplayContextMenu's callers"},
    {"guicomponents/html/OvHtmlView.cpp", "m_popupMenuId", true,
     "the view's popup menu: its default, and what SetPopupMenuID is given"},
    {"guicomponents/workspace/TabbedWorkspace.cpp", "menuId", true, "the tab menus the workspace's identifiers give"},
    {"worksheet/miniimport/MiniImportPage.cpp", "m_menuId", true, "the menu id its page is given"},
    {"worksheet/interface/BaseWorksheetInterfaceCommands.cpp", "menuId", true,
     "SetPopupMenu's callers: the small import page hands it the menu id it is given"},
    {"winframework/services/SystemTray.cpp", "m_data.uID", true,
     "the tray icon's own id, which is also its menu's: Create's callers"},
};

bool IntegerType(const std::string& type) {
  static const std::set<std::string> integers = {"UINT", "unsigned", "int", "WORD", "DWORD", "UINT_PTR", "long",
                                                 "const UINT", "const unsigned", "const int", "unsigned int"};
  return integers.count(type) != 0;
}

// Whether id names a registered resource of kind: in the resource table
// now, or registered by the program's sources when first needed.
bool RegisteredResource(const std::string& kind, unsigned id) {
  if (kind == "frame") return true;
  const LPCTSTR type = kind == "menu" ? RT_MENU : kind == "toolbar" ? RT_TOOLBAR : RT_ACCELERATOR;
  return AfxFindResourceHandle(MAKEINTRESOURCE(id), type) != nullptr || Tree().RegisteredResourceIds(kind).count(id);
}

// What the variable loads' check finds in a tree: loads no entry names,
// entries that name no load, ids not registered, ids not read, and "not an
// id" entries whose token is an integer. Loads in code that never runs (a
// window the program never makes) need their entry, and their ids are
// reported as not shown rather than checked.
struct VariableFindings {
  std::vector<std::string> problems, notShown, uncalled;
  std::size_t ids = 0;
};
VariableFindings CheckVariableLoads(const sourcescan::SourceTree& tree, const VariableLoad* list, std::size_t count) {
  VariableFindings found;
  tree.LoadedResources();
  std::vector<bool> used(count, false);
  for (const auto& load : tree.VariableLoadSites()) {
    const std::string& token = load.where;
    const std::string at = load.file + " (" + load.kind + " " + token + ")";
    const VariableLoad* entry = nullptr;
    for (std::size_t i = 0; i < count; ++i)
      if (load.file == list[i].file && token == list[i].token) entry = &list[i], used[i] = true;
    if (entry == nullptr) {
      found.problems.push_back("a load by a variable id that no entry names: " + at);
      continue;
    }
    if (!entry->id) {
      const std::string type = tree.TypeOf(token, load.file, load.offset);
      if (type.empty() || IntegerType(type))
        found.problems.push_back("listed as not an id, but declared \"" + type + "\": " + at);
      continue;
    }
    if (!tree.Runs(load.file, load.offset)) {
      found.notShown.push_back(at);
      continue;
    }
    // A frame's resource id needs no resource of its own (the program's
    // frames show the ribbon and tabs, not a menu bar): named, not read.
    if (load.kind == "frame") continue;
    const sourcescan::Values& values = tree.LoadValues(load);
    // A function that no running code calls loads nothing: named, not a
    // problem.
    std::size_t uncalled = 0;
    for (const std::string& u : values.unread) {
      const bool none = u.ends_with("that no call gives");
      uncalled += none;
      (none ? found.uncalled : found.problems).push_back("an id not read: " + at + ": " + u);
    }
    if (values.ids.empty() && values.unread.empty()) found.problems.push_back("no id found for " + at);
    if (values.ids.empty() && uncalled > 0 && uncalled == values.unread.size())
      found.notShown.push_back(at + ", called by nothing that runs");
    for (unsigned id : values.ids) {
      ++found.ids;
      if (id != 0 && !RegisteredResource(load.kind, id))
        found.problems.push_back(load.kind + " " + std::to_string(id) + " registered nowhere, loaded by " + at);
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (!used[i])
      found.problems.push_back(std::string("an entry that names no load: ") + list[i].file + " " + list[i].token);
  std::sort(found.problems.begin(), found.problems.end());
  found.problems.erase(std::unique(found.problems.begin(), found.problems.end()), found.problems.end());
  return found;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const auto& l : lines) out << "  " << l << "\n";
  return out.str();
}

TEST(ResourceRoads, EveryMenuAcceleratorTableAndToolbarLoadedByNumberIsRegistered) {
  std::vector<std::string> missing;
  std::map<std::string, std::set<unsigned>> registeredLater;
  for (const char* kind : {"menu", "accelerators", "toolbar"}) registeredLater[kind] = Tree().RegisteredResourceIds(kind);
  const auto loads = Tree().LoadedResources();
  ASSERT_GT(loads.size(), 10u) << "the scan found too few loads to be reading the sources";
  for (const auto& load : loads) {
    // A frame loads the menu of its resource id (the program's frames show
    // the ribbon and tabs instead of a menu bar: its absence is no fault).
    if (load.kind == "frame") continue;
    const LPCTSTR type = load.kind == "menu" ? RT_MENU : load.kind == "toolbar" ? RT_TOOLBAR : RT_ACCELERATOR;
    bool absent = false;
    for (const Absent& a : kAbsent) absent = absent || (load.kind == a.kind && load.id == a.id);
    if (absent) continue;
    if (AfxFindResourceHandle(MAKEINTRESOURCE(load.id), type) == nullptr && !registeredLater[load.kind].count(load.id))
      missing.push_back(load.kind + " " + std::to_string(load.id) + " at " + load.where);
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  std::ostringstream report;
  for (const auto& m : missing) report << "  " << m << "\n";
  EXPECT_TRUE(missing.empty()) << report.str();
  // Every load by a variable id is named, and its ids are read and
  // registered.
  const VariableFindings variable = CheckVariableLoads(Tree(), kVariableLoads, std::size(kVariableLoads));
  EXPECT_TRUE(variable.problems.empty()) << Lines(variable.problems);
  std::set<std::string> menus;
  for (const auto& load : loads) menus.insert(load.kind + " " + std::to_string(load.id));
  for (const auto& load : Tree().TracedLoads()) menus.insert(load.kind + " " + std::to_string(load.id));
  std::set<unsigned> registeredMenus;
  for (unsigned id : OvRegisteredResourceIds(RT_MENU)) registeredMenus.insert(id);
  std::size_t loadedMenus = 0;
  std::ostringstream unloaded;
  for (unsigned id : registeredMenus) {
    const bool loaded = menus.count("menu " + std::to_string(id)) != 0;
    loadedMenus += loaded;
    if (!loaded) unloaded << " " << id;
  }
  std::cout << "resources loaded by number: " << menus.size() << "; menus registered: " << registeredMenus.size()
            << ", loaded by a window: " << loadedMenus << ", loaded by none:" << unloaded.str()
            << "; loads by a variable id: " << Tree().VariableLoadSites().size() << ", the ids read for them: "
            << variable.ids << ", in code of windows never made:\n"
            << Lines(variable.notShown);
}

// Commands with a handler whose control the program makes only while it
// runs, and why no static walk finds it.
struct NoControl {
  unsigned id;
  const char* reason;
};
const NoControl kMadeAtRunTime[] = {
    {2024, "the prediction-set list entries, made each time the Predictionset drop-down opens"},
    {2074, "the classification list entries, made each time the Classification list drop-down opens"},
    {2124, "the built-in default templates, made each time the Templates drop-down opens"},
    {2144, "the custom default templates, made each time the Templates drop-down opens"},
    {2224, "the registered templates, made each time the Templates drop-down opens"},
    {2294, "the applications' templates, made each time the Templates drop-down opens"},
    {2374, "the wavelength correlation references, made each time the Wavelength Correlation drop-down opens"},
    {33021, "Close Plots and Spreadsheets: group 32838, added to the selected tab by the tab-row rule in mode 3"},
    {33033, "Plots and Spreadsheets: group 32845, added to the selected tab by the tab-row rule in mode 2"},
    {33059, "Create Batch Level: the button of group 33059, added to the Model tab the first time it shows a batch "
            "project's observation level"},
    {57616, "the recent files: the application menu's recent-file list makes an entry for each file it holds"},
    {16179, "Treat Folder as Item: inserted into the favourites' context menu right after Open when exactly one "
            "folder is selected"},
    {1027, "Select Complement of the Reference Spectra dialog's list: the last entry of the context menu it makes "
           "each time the list is right-clicked"},
    {1036, "the Change Model dialog's find box: its menu, made each time it opens, has an entry per column of the "
           "list (1036 on)"},
    {1067, "the Change Model dialog's find box: the match options (beginning, containing, exact) follow the "
           "columns in the menu made each time it opens"},
    {12321, "Apply of a property sheet: a button the sheet makes with its window, not one of a template"},
    {12323, "Back of a wizard sheet: a button the sheet makes with its window"},
    {12324, "Next of a wizard sheet: a button the sheet makes with its window"},
    {12325, "Finish of a wizard sheet: a button the sheet makes with its window"},
    {32930, "Revert to the default template: an entry of the Templates drop-down, made each time it opens"},
    {32929, "Revert to last saved version: an entry of the Templates drop-down, made each time it opens"},
    {32999, "Save as default: an entry of the Templates drop-down, made each time it opens"},
    {32998, "Restore template: an entry of the Templates drop-down, made each time it opens"},
};

// Controls a window makes with itself, whose commands its OnCommand
// override takes, and which no resource lists.
struct MadeByTheirWindow {
  std::vector<unsigned> ids;
  const char* reason;
};
const MadeByTheirWindow kMadeByTheirWindow[] = {
    {{1038, 1039, 1042, 1045, 1046, 1065, 1066, 1068, 1070, 1071, 1072, 1073},
     "the plot task pane's check boxes and buttons (error bars, model statistics, filtered data, aligned, legend, "
     "the statistics boxes, Apply), added to its groups when it is built; PlotTasks::OnCommand takes them"},
    {{1188, 1189, 1190, 1191},
     "the find task pane's two check boxes and its Find now and reset buttons, made with its window; "
     "FindTasks::OnCommand takes them"},
    {{4317}, "the tree combo box's drop-down button, a child it makes beside its edit; its OnCommand takes it"},
};

// Commands with a handler that no control of the layout carries by design:
// other code sends them, or another control does their work.
const NoControl kWithoutControl[] = {
    {32794, "Change model title...: sent by the model summary's hyperlink on the ribbon"},
    {33086, "Delete models: the last entry of the model chooser, made each time it opens"},
    {33029, "the start page: posted by the create-project page"},
    {33030, "the welcome page: posted by the create-project page"},
    {33036, "the report page: posted when a project that is already open is opened again"},
    {32890, "Scores t[1]: the ribbon places no control; the Scores gallery's \"Comp 1\" of \"Scores vs. Num\" opens "
            "the same plot"},
    {32896, "Scores t[1] vs u[1]: the ribbon places no control; the Scores gallery's \"Comp 1\" of \"t Scores vs. u "
            "Scores\" opens the same plot"},
    {32889, "Scores 3D: the ribbon places no control; the Scores gallery's \"Scores 3D\" items open the same plots"},
    {32884, "Loadings Comp 1: the ribbon places no control; the Loadings gallery's \"Comp 1\" of \"Loadings vs. "
            "Num\" opens the same plot"},
    {32882, "Loadings 3D: the ribbon places no control; the Loadings gallery's \"Loadings 3D\" items open the same "
            "plots"},
    {32902, "Y-variance: the ribbon's Spectral plots group holds only the spectra and the wavelength correlation"},
    {33046, "Close all: the tab menu holds Close, Close all but this, Rename and the workspace actions"},
    {57670, "help of a property page: the Help button of a property sheet sends it to the page on screen, whose "
            "OnHelp opens the page's help topic"},
    {32782, "Scatter 3D of the active window's whole series: \"its ribbon control is always hidden\", and the Create "
            "drop-down leaves it out"},
    {12656, "plot settings of the plot views: the plot context menu holds \"Plot &Settings\" with \"&Axis...\", "
            "\"&Header and Footer...\", \"&Plot Area...\", the default plot settings, \"&Maximise Plot Area\" "
            "and \"P&roperties...\"; 12656 has no text and no item"},
    {12664, "sub-plot tool of the multi-plot view: the tool table registers \"ZoomSubPlotTool\" under 12666, the "
            "Zoom button's command, so the Zoom split buttons reach it and no menu, tool bar or tab lists 12664"},
    {13358, "the audit trail view's command 13358 \"(does nothing)\""},
    {67, "the browser's own find: \"posts WM_COMMAND with word parameter 67 (the MSHTML find command)\" when "
         "Find is chosen"},
    {32823, "\"Send Project File by E-Mail\" \"shows 'Not implemented'\": the \"Send by e-mail\" page holds "
            "the report, the templates and PowerPoint only"},
    {32869, "zoom tool of the program's plot view: the Tools tab's and the mini tool bar's Zoom split buttons "
            "(12666, 12661, 12660, 12662) zoom; no layout places 32869"},
    {33009, "\"Show/Hide Legend\" of the program's plot view: no tab, tool bar or context menu lists it"},
    {33012, "\"Zoom Out All\" of the program's plot view: the Tools tab's and the mini tool bar's \"Zoom out\" "
            "(12667) zoom out; no layout places 33012"},
    {57608, "print direct: the views take the class library's \"print, print direct\" handlers; the \"Preview "
            "and print\" page holds Print, Print Setup and Print Preview"},
    {57648, "the window list of the kit's MDI frame, which opens the \"Windows\" dialog \"when it receives its "
            "window-list command\"; the program's frame is the tabbed one and has none"},
    {12708, "\"&Maximise Plot Area\" of the chart views: only in their own context menu (12201); the program's "
            "plot views show the plot context menu 175 (copy, add to report, save, print, the format pages, the "
            "default plot settings), which has no such item"},
    {21505, "\"P&roperties...\" of the chart views: only in their own context menu (12201); the program's plot "
            "context menus 175 and 130 have no properties item"},
    {12701, "next plot of the multi-plot view: on its sub-plot tool bar (12696); the program never makes a "
            "multi-plot view"},
    {12704, "previous plot of the multi-plot view: on its sub-plot tool bar (12696); the program never makes a "
            "multi-plot view"},
    {16269, "Back of the help control: on the context menu its browser view registers at run time (16240); the "
            "program never places the help control"},
};

// Commands with a handler and no control yet: known gaps, each to be given
// its way in; a command that gains one must leave this list.
// None is left; the list stays for the next one found.
const std::vector<NoControl> kNoControlYet = {};

// Windows whose handlers the check leaves out, and why: the program never
// makes them, so their commands reach no user until it does. The check
// holds each to being made nowhere.
struct NeverMade {
  const char* className;
  const char* reason;
};
const NeverMade kNeverMade[] = {
    {"FavouritesTree",
     "the favourites pane's tree: only FavouritesView (which nothing makes) holds one, and "
     "FavouritesUtilities::CreateFavouritesTree, which nothing calls, makes one; its twelve commands (open, rename, "
     "delete, add command, new folder, export, import, bold, the four moves) and their menus 16093 and 16094 and "
     "keys 16260 reach no user"},
};

// Loads in the code of windows the program never shows, and why: what
// they load reaches no user.
struct NotShown {
  const char* kind;
  unsigned id;
  const char* where;  // the file that loads it
  const char* reason;
};
const NotShown kNotShown[] = {
    {"menu", 12201, "plot/window/BasePlotView.cpp",
     "the chart views' own context menu: the program's plot views show the plot tool bar with its popup "
     "(ShowContextMenuBars) instead"},
    {"toolbar", 12696, "plot/factory/PlotFactory.cpp",
     "the sub-plot tool bar of the multi-plot view, which the program never makes"},
};

bool IsNotShown(const sourcescan::LoadedResource& load) {
  for (const NotShown& n : kNotShown)
    if (load.kind == n.kind && load.id == n.id && load.where.rfind(n.where, 0) == 0) return true;
  return false;
}

void AddMenu(const CMenu* menu, std::set<unsigned>& reached) {
  for (int i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i) {
    if (CMenu* sub = menu->GetSubMenu(i))
      AddMenu(sub, reached);
    else
      reached.insert(menu->GetMenuItemID(i));
  }
}
// The items of the menus, accelerator tables and toolbars that the
// program's windows load: a load counts where its code runs, in a window
// the program makes (or a subclass of one) or in code that is no window's,
// and is not one of the loads above that such a window never reaches. A
// resource merely registered, or loaded by a window nothing makes, reaches
// nothing. The loads left out are added to notShown.
std::map<std::string, std::set<unsigned>> ShownLoads(const sourcescan::SourceTree& tree,
                                                     const std::vector<sourcescan::LoadedResource>& loads,
                                                     std::vector<std::string>* notShown = nullptr) {
  std::map<std::string, std::set<unsigned>> shown;
  // Loads by a variable id count for the ids the scan reads for them.
  std::vector<sourcescan::LoadedResource> all = loads;
  for (const auto& load : tree.TracedLoads()) all.push_back(load);
  for (const auto& load : all) {
    if (IsNotShown(load)) continue;
    if (!tree.Runs(load.file, load.offset)) {
      if (notShown != nullptr)
        notShown->push_back(load.kind + " " + std::to_string(load.id) + " at " + load.where + " (" +
                            tree.OwnerAt(load.file, load.offset).className + ")");
      continue;
    }
    shown[load.kind].insert(load.id);
  }
  return shown;
}

// The commands of an accelerator table in the resource table.
std::vector<unsigned> AcceleratorCommands(unsigned id) {
  std::vector<unsigned> commands;
  HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(id));
  if (table == nullptr) return commands;
  std::vector<ACCEL> entries(static_cast<std::size_t>(CopyAcceleratorTable(table, nullptr, 0)));
  CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
  for (const ACCEL& a : entries) commands.push_back(a.cmd);
  DestroyAcceleratorTable(table);
  return commands;
}

void AddShown(const sourcescan::SourceTree& tree, const std::vector<sourcescan::LoadedResource>& loads,
              std::set<unsigned>& reached, std::vector<std::string>* notShown = nullptr) {
  std::map<std::string, std::set<unsigned>> shown = ShownLoads(tree, loads, notShown);
  for (unsigned id : shown["menu"]) {
    CMenu menu;
    if (menu.LoadMenu(id)) AddMenu(&menu, reached);
  }
  for (unsigned id : shown["accelerators"])
    for (unsigned command : AcceleratorCommands(id)) reached.insert(command);
  for (unsigned id : shown["toolbar"]) {
    OvToolBarLayout layout;
    if (OvLoadToolBarResource(MAKEINTRESOURCE(id), layout))
      reached.insert(layout.commands.begin(), layout.commands.end());
  }
}

// The keys of the accelerator tables the program's windows load whose
// command no handler takes: a key that does nothing.
std::vector<std::string> KeysNoHandlerTakes(const sourcescan::SourceTree& tree) {
  std::set<unsigned> handled;
  for (const auto& h : tree.CommandHandlers())
    for (unsigned id = h.first; id <= h.last && id - h.first < 4096; ++id) handled.insert(id);
  std::vector<std::string> found;
  std::map<std::string, std::set<unsigned>> shown = ShownLoads(tree, tree.LoadedResources());
  for (unsigned table : shown["accelerators"])
    for (unsigned command : AcceleratorCommands(table))
      if (!handled.count(command))
        found.push_back("accelerator table " + std::to_string(table) + ": a key for command " +
                        std::to_string(command) + ", which no handler takes");
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// The handled commands that nothing reached sends, with their handlers:
// those of dialogs reached by their own templates' controls, the listed
// ones and those of windows never made left out.
std::map<unsigned, std::set<std::string>> CommandsWithoutAWayIn(
    const sourcescan::SourceTree& tree, const std::set<unsigned>& reached,
    const std::map<std::string, std::set<unsigned>>& dialogControls, const std::set<unsigned>& listed,
    const std::set<std::string>& neverMade) {
  std::map<unsigned, std::set<std::string>> unreached;
  for (const auto& h : tree.CommandHandlers()) {
    if (listed.count(h.first) || neverMade.count(h.className)) continue;
    const auto dialog = dialogControls.find(h.className);
    // A range of fixed commands (not one whose entries are made while the
    // program runs, which are listed above) is reached id by id: a number
    // in it that nothing sends is a case of its handler no user reaches.
    for (unsigned id = h.first; id <= h.last; ++id) {
      if (reached.count(id) || id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) continue;
      if (dialog != dialogControls.end() && dialog->second.count(id)) continue;
      unreached[id].insert(h.className + (h.first != h.last ? " range " + h.token : "") +
                           (h.via.empty() ? "" : " in " + h.via) + " (" + h.file + ")");
    }
  }
  return unreached;
}

std::string Report(const std::map<unsigned, std::set<std::string>>& unreached) {
  std::ostringstream report;
  for (const auto& u : unreached) {
    report << "  " << u.first << ":";
    for (const auto& where : u.second) report << " " << where;
    report << "\n";
  }
  return report.str();
}

class CommandRoads : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraResourceRoadsTest");
    OvSetAppName("Ozmira");
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
  }

  void AddControls(CXTPControls* controls, std::set<unsigned>& reached, int depth = 0) {
    if (controls == nullptr || depth > 8) return;
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* c = controls->GetAt(i);
      reached.insert(static_cast<unsigned>(c->GetID()));
      if (CXTPCommandBar* bar = c->GetCommandBar()) AddControls(bar->GetControls(), reached, depth + 1);
    }
  }


  // Every id some control, menu item, accelerator or toolbar button of a
  // window the program shows sends.
  std::set<unsigned> Reached() {
    std::set<unsigned> reached;
    // The libraries' registrations first: some register a dialog's menus
    // beside its templates.
    ui::DialogTemplateRegistrar::Registered();
    frame = new CMainFrame;
    EXPECT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
    CXTPRibbonBar* ribbon = frame->GetRibbonBar();
    for (int t = 0; ribbon != nullptr && t < ribbon->GetTabCount(); ++t) {
      CXTPRibbonTab* tab = ribbon->GetTab(t);
      for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
        CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
        for (int i = 0; i < group->GetCount(); ++i) {
          CXTPControl* c = group->GetAt(i);
          reached.insert(static_cast<unsigned>(c->GetID()));
          if (CXTPCommandBar* bar = c->GetCommandBar()) AddControls(bar->GetControls(), reached);
        }
      }
    }
    if (ribbon != nullptr) {
      AddControls(ribbon->GetControls(), reached);
      AddControls(ribbon->GetQuickAccessControls(), reached);
      if (CXTPPopupBar* customize = ribbon->GetCustomizePopup()) AddControls(customize->GetControls(), reached);
      if (CXTPControlPopup* system = ribbon->GetSystemButton())
        if (system->GetCommandBar() != nullptr) AddControls(system->GetCommandBar()->GetControls(), reached);
      CXTPCommandBarsContextMenus* menus = ribbon->GetCommandBars()->GetContextMenus();
      for (int i = 0; i < menus->GetCount(); ++i) AddControls(menus->GetAt(i)->GetControls(), reached);
    }
    AddShown(Tree(), Tree().LoadedResources(), reached, &notShown);
    return reached;
  }

  std::vector<std::string> notShown;
  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
};

TEST_F(CommandRoads, EveryHandledCommandHasAControlOrIsListedWithItsReason) {
  const std::set<unsigned> reached = Reached();
  // Each load listed as never reaching a user is still one of the sources'.
  const auto loads = Tree().LoadedResources();
  for (const NotShown& n : kNotShown)
    EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [&](const auto& load) {
      return load.kind == n.kind && load.id == n.id && load.where.rfind(n.where, 0) == 0;
    })) << n.kind << " " << n.id << " is no longer loaded in " << n.where << ": its entry goes";
  // A dialog's or form's handler for a control of its own template is
  // reached by that control.
  // Most dialogs register their templates when the first one is made, so
  // a dialog's handlers are taken as its own buttons'; the dialog check
  // above holds their templates to the controls the classes read.
  // A dialog's handler is reached by a control of its own templates (or,
  // for a base class that takes its template from its subclasses, of any
  // template the program registers).
  std::map<std::string, std::set<unsigned>> dialogControls;
  std::set<unsigned> anyTemplateControl;
  const ProgramTemplates templates = ProgramsOwnTemplates();
  for (UINT id : templates.ids)
    if (const ui::DialogTemplate* t = ui::DialogTemplates::Find(id))
      for (const auto& c : t->controls) anyTemplateControl.insert(c.id);
  for (const auto& d : Tree().DialogClasses(true)) {
    std::set<unsigned>& own = dialogControls[d.name];
    if (d.templates.empty()) own = anyTemplateControl;
    own.insert(d.menuItems.begin(), d.menuItems.end());
    for (unsigned id : d.templates)
      if (const ui::DialogTemplate* t = ui::DialogTemplates::Find(id))
        for (const auto& c : t->controls) own.insert(c.id);
  }
  std::set<unsigned> listed;
  for (const NoControl& n : kMadeAtRunTime) listed.insert(n.id);
  for (const NoControl& n : kWithoutControl) listed.insert(n.id);
  for (const NoControl& n : kNoControlYet) listed.insert(n.id);
  for (const MadeByTheirWindow& m : kMadeByTheirWindow) listed.insert(m.ids.begin(), m.ids.end());

  std::map<unsigned, std::set<std::string>> unreached;
  std::set<std::string> neverMade;
  for (const NeverMade& n : kNeverMade) {
    EXPECT_FALSE(Tree().MadeWindows().count(n.className)) << n.className << " is made: its commands need their way in";
    neverMade.insert(n.className);
  }
  unreached = CommandsWithoutAWayIn(Tree(), reached, dialogControls, listed, neverMade);
  EXPECT_TRUE(unreached.empty()) << unreached.size() << " commands without a way in:\n" << Report(unreached);
  std::set<unsigned> handled;
  for (const auto& h : Tree().CommandHandlers())
    for (unsigned id = h.first; id <= h.last && id - h.first < 4096; ++id) handled.insert(id);
  std::size_t handledReached = 0;
  for (unsigned id : handled) handledReached += reached.count(id);
  std::cout << "handled commands: " << handled.size() << ", reached by a shown window's menu, bar, key or ribbon: "
            << handledReached << ", ids sent by those: " << reached.size() << "\n";
  std::cout << "loads left out, in code of windows the program never makes:\n" << Lines(notShown);
  // A listed command that gained a control no longer belongs on the list.
  const auto noneReached = [&](const auto& list) {
    for (const NoControl& n : list)
      EXPECT_FALSE(reached.count(n.id)) << n.id << " is listed as without a control but has one";
  };
  noneReached(kWithoutControl);
  noneReached(kNoControlYet);
  // Ids the scan could not read stand for handlers it cannot check.
  std::ostringstream unresolved;
  for (const auto& u : Tree().Unresolved()) unresolved << " [" << u << "]";
  EXPECT_TRUE(Tree().Unresolved().empty()) << "ids the scan cannot resolve:" << unresolved.str();
  // Every key of a shown window's accelerator table does something.
  EXPECT_EQ(KeysNoHandlerTakes(Tree()), std::vector<std::string>{}) << "keys whose command no handler takes";
}

// A planted command that only a registered menu no window loads holds:
// the menu is in the resource table, so counting registered menus would
// call it reached; only the load of a window gives it its way in.
const OvMenuTemplateItem kPlantedMenu[] = {
    {MF_POPUP | MF_END, 0, "Planted"},
    {MF_STRING | MF_END, 91101, "&Planted command"},
};
const OvResource kPlantedMenuResources[] = {{RT_MENU, 91100, nullptr, kPlantedMenu, sizeof kPlantedMenu}};

TEST_F(PlantedTree, ACommandOnlyInAMenuNoWindowLoadsIsNotReached) {
  Write("planted/PlantedView.cpp", R"(#include "planted/PlantedDialogs.h"
BEGIN_MESSAGE_MAP(PlantedView, CView)
  ON_COMMAND(91101, &PlantedView::OnPlanted)
END_MESSAGE_MAP()
)");
  OvRegisterResources(nullptr, kPlantedMenuResources, std::size(kPlantedMenuResources));
  CMenu registered;
  ASSERT_TRUE(registered.LoadMenu(91100)) << "the planted menu is registered";
  const sourcescan::SourceTree unloaded(root, {"planted"});
  std::vector<unsigned> handled;
  for (const auto& h : unloaded.CommandHandlers()) handled.push_back(h.first);
  EXPECT_EQ(handled, (std::vector<unsigned>{91101, 91101})) << "the planted view's and dialog's handlers";
  std::set<unsigned> reached;
  AddShown(unloaded, unloaded.LoadedResources(), reached);
  EXPECT_EQ(reached.count(91101), 0u) << "reached through a menu that no window loads";
  // Loaded by a window, its items are reached.
  Write("planted/PlantedMenu.cpp", R"(void PlantedView::OnContextMenu(CWnd*, CPoint) {
  CMenu menu;
  menu.LoadMenu(91100);
}
)");
  const sourcescan::SourceTree loaded(root, {"planted"});
  AddShown(loaded, loaded.LoadedResources(), reached);
  EXPECT_EQ(reached.count(91101), 1u);
}

// A command handled only in the context menu of a view: the load counts
// when the program makes the view, not when the view's code merely loads
// it. Made nowhere, made only by a window nothing makes, or only by a
// function nothing calls, the view's menu reaches no one.
TEST_F(PlantedTree, ACommandOnlyInTheContextMenuOfAViewTheProgramNeverMakesIsNotReached) {
  OvRegisterResources(nullptr, kPlantedMenuResources, std::size(kPlantedMenuResources));
  Write("planted/PlantedViews.h", R"(#pragma once
class CView : public CWnd {};
class PlantedMenuView : public CView {
  DECLARE_MESSAGE_MAP()
  void OnPlanted();
  void OnContextMenu(CWnd* window, CPoint point);
};
class PlantedHolderView : public CView {
  PlantedMenuView m_inner;
};
class PlantedFactory {
public:
  static CView* MakePlantedView();
};
)");
  Write("planted/PlantedViews.cpp", R"(#include "planted/PlantedViews.h"
BEGIN_MESSAGE_MAP(PlantedMenuView, CView)
  ON_COMMAND(91101, &PlantedMenuView::OnPlanted)
END_MESSAGE_MAP()
void PlantedMenuView::OnPlanted() {}
void PlantedMenuView::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (menu.LoadMenu(91100)) menu.GetSubMenu(0)->TrackPopupMenu(0, point.x, point.y, this);
}
CView* PlantedFactory::MakePlantedView() { return new PlantedMenuView; }
)");
  const auto reachedIn = [&](std::vector<std::string>& notShown) {
    const sourcescan::SourceTree tree(root, {"planted"});
    std::set<unsigned> reached;
    AddShown(tree, tree.LoadedResources(), reached, &notShown);
    return reached.count(91101) != 0;
  };
  std::vector<std::string> notShown;
  EXPECT_FALSE(reachedIn(notShown)) << "made only by a view nothing makes and a function nothing calls";
  EXPECT_EQ(notShown, (std::vector<std::string>{"menu 91100 at planted/PlantedViews.cpp:8 (PlantedMenuView)"}));
  // The program makes the holder, which makes the view.
  Write("planted/PlantedApp.cpp", R"(void OpenPlanted(CFrameWnd* frame) {
  auto* view = new PlantedHolderView;
  view->Create(frame);
}
)");
  notShown.clear();
  EXPECT_TRUE(reachedIn(notShown));
  // The program calls the function that makes the view.
  Write("planted/PlantedApp.cpp", R"(void OpenPlanted(CFrameWnd* frame) {
  CView* view = PlantedFactory::MakePlantedView();
  view->Create(frame);
}
)");
  EXPECT_TRUE(reachedIn(notShown));
}

// A menu loaded by a variable id, with the one entry a developer adds for
// it: the entry is checked, its ids read at the callers and held to the
// registered menus; a load no entry names, an entry that names no load and
// an entry that calls an integer "not an id" are each found.
TEST_F(PlantedTree, AListedMenuLoadByAVariableIdMustLoadRegisteredMenus) {
  Write("planted/PlantedPane.cpp", R"(class PlantedPane : public CWnd {
  void ShowMenu(UINT menuId, CPoint point);
  void OnContextMenu(CWnd* window, CPoint point);
};
void PlantedPane::ShowMenu(UINT menuId, CPoint point) {
  CMenu menu;
  if (menu.LoadMenu(menuId)) menu.GetSubMenu(0)->TrackPopupMenu(0, point.x, point.y, this);
}
void PlantedPane::OnContextMenu(CWnd*, CPoint point) { ShowMenu(91200, point); }
void OpenPane() { new PlantedPane; }
)");
  const sourcescan::SourceTree tree(root, {"planted"});
  const VariableLoad listed[] = {{"planted/PlantedPane.cpp", "menuId", true, "ShowMenu's callers"}};
  VariableFindings found = CheckVariableLoads(tree, listed, std::size(listed));
  EXPECT_EQ(found.problems, (std::vector<std::string>{
                                "menu 91200 registered nowhere, loaded by planted/PlantedPane.cpp (menu menuId)"}));
  found = CheckVariableLoads(tree, nullptr, 0);
  EXPECT_EQ(found.problems, (std::vector<std::string>{
                                "a load by a variable id that no entry names: planted/PlantedPane.cpp (menu menuId)"}));
  const VariableLoad notAnId[] = {{"planted/PlantedPane.cpp", "menuId", false, "said to be a menu"},
                                  {"planted/PlantedPane.cpp", "gone", true, "a load that was removed"}};
  found = CheckVariableLoads(tree, notAnId, std::size(notAnId));
  EXPECT_EQ(found.problems,
            (std::vector<std::string>{"an entry that names no load: planted/PlantedPane.cpp gone",
                                      "listed as not an id, but declared \"UINT\": planted/PlantedPane.cpp (menu menuId)"}));
  // Its caller's id registered, the load passes.
  Write("planted/PlantedPane.cpp", R"(class PlantedPane : public CWnd {
  void ShowMenu(UINT menuId, CPoint point);
  void OnContextMenu(CWnd* window, CPoint point);
};
void PlantedPane::ShowMenu(UINT menuId, CPoint point) {
  CMenu menu;
  if (menu.LoadMenu(menuId)) menu.GetSubMenu(0)->TrackPopupMenu(0, point.x, point.y, this);
}
void PlantedPane::OnContextMenu(CWnd*, CPoint point) { ShowMenu(91100, point); }
void OpenPane() { new PlantedPane; }
)");
  OvRegisterResources(nullptr, kPlantedMenuResources, std::size(kPlantedMenuResources));
  const sourcescan::SourceTree registered(root, {"planted"});
  EXPECT_EQ(CheckVariableLoads(registered, listed, std::size(listed)).problems, std::vector<std::string>{});
}

// The program's HTML view, copied into the planted tree, given a popup menu
// id that nothing registers: the view's member is read through its setter's
// calls.
TEST_F(PlantedTree, AnHtmlViewsPopupMenuMustBeRegistered) {
  const std::string source = std::string(OZ_TEST_DATA_DIR) + "/../../../";
  std::filesystem::create_directories(root + "/guicomponents/html");
  for (const char* name : {"guicomponents/html/OvHtmlView.h", "guicomponents/html/OvHtmlView.cpp"})
    std::filesystem::copy_file(source + name, root + "/" + name);
  Write("planted/PlantedReport.cpp", R"(#include "guicomponents/html/OvHtmlView.h"
class CHtmlView : public CWnd {};
void OpenPlantedReport(CWnd* parent) {
  auto* view = new OvHtmlView;
  view->SetPopupMenuID(91300);
  view->Create(parent);
}
int main() { OpenPlantedReport(nullptr); }
)");
  const sourcescan::SourceTree tree(root, {"planted", "guicomponents/html"});
  std::vector<VariableLoad> listed;
  for (const VariableLoad& l : kVariableLoads)
    if (std::string(l.file) == "guicomponents/html/OvHtmlView.cpp") listed.push_back(l);
  ASSERT_EQ(listed.size(), 2u);
  const VariableFindings found = CheckVariableLoads(tree, listed.data(), listed.size());
  EXPECT_EQ(found.problems,
            (std::vector<std::string>{
                "menu 91300 registered nowhere, loaded by guicomponents/html/OvHtmlView.cpp (menu m_popupMenuId)",
                "menu 91300 registered nowhere, loaded by guicomponents/html/OvHtmlView.cpp (menu menuId)"}));
}

// Handlers a message map takes through macros: a table of entries handed
// an entry macro, a macro of entries, and an entry written out. Nothing
// sends their commands, and each is named as without a way in.
TEST_F(PlantedTree, HandlersAMessageMapTakesThroughMacrosAreRead) {
  Write("planted/PlantedTable.cpp", R"(class PlantedTableView : public CView {
  DECLARE_MESSAGE_MAP()
  void OnFirst();
  void OnSecond();
  void OnThird();
  void OnFourth();
};
#define PLANTED_COMMANDS(X) \
  X(91501, OnFirst)         \
  X(91502, OnSecond)
#define PLANTED_ENTRY(id, fn) ON_COMMAND(id, &PlantedTableView::fn)
#define PLANTED_MORE ON_COMMAND(91503, &PlantedTableView::OnThird)
BEGIN_MESSAGE_MAP(PlantedTableView, CView)
  PLANTED_COMMANDS(PLANTED_ENTRY)
  PLANTED_MORE
  {WM_COMMAND, CN_COMMAND, (UINT)(91504), (UINT)(91504), OZ_THUNK(OZ_THIS(t)->OnFourth(); return TRUE;)},
END_MESSAGE_MAP()
void OpenPlantedTable() { new PlantedTableView; }
)");
  const sourcescan::SourceTree tree(root, {"planted"});
  const auto unreached = CommandsWithoutAWayIn(tree, {}, {}, {91101}, {});
  std::map<unsigned, std::set<std::string>> expected;
  for (unsigned id : {91501u, 91502u, 91503u, 91504u})
    expected[id] = {"PlantedTableView (planted/PlantedTable.cpp)"};
  EXPECT_EQ(unreached, expected) << Report(unreached);
}

// Commands an override of OnCommand or OnCmdMsg takes itself are handled
// commands like those of a map: nothing sends these, and each is named.
TEST_F(PlantedTree, CommandsAnOnCommandOrOnCmdMsgOverrideTakesAreRead) {
  Write("planted/PlantedOverrides.cpp", R"(class PlantedCommandView : public CView {
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  enum : UINT { kPlantedOwn = 91803 };
};
BOOL PlantedCommandView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 91801: return TRUE;
    default: break;
  }
  return CView::OnCommand(wParam, lParam);
}
BOOL PlantedCommandView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (id == 91802 || kPlantedOwn == id) return TRUE;
  return CView::OnCmdMsg(id, code, extra, info);
}
void OpenPlantedCommands() { new PlantedCommandView; }
)");
  const sourcescan::SourceTree tree(root, {"planted"});
  const auto unreached = CommandsWithoutAWayIn(tree, {}, {}, {91101}, {});
  EXPECT_EQ(unreached, (std::map<unsigned, std::set<std::string>>{
                           {91801, {"PlantedCommandView in OnCommand (planted/PlantedOverrides.cpp)"}},
                           {91802, {"PlantedCommandView in OnCmdMsg (planted/PlantedOverrides.cpp)"}},
                           {91803, {"PlantedCommandView in OnCmdMsg (planted/PlantedOverrides.cpp)"}}}))
      << Report(unreached);
}

// A menu loaded only by a free function: its items are reached when code
// that runs calls the function, not when nothing does, nor when only a
// test does (the tests are not read).
TEST_F(PlantedTree, AMenuLoadedByAFreeFunctionCountsOnlyWhenRunningCodeCallsIt) {
  OvRegisterResources(nullptr, kPlantedMenuResources, std::size(kPlantedMenuResources));
  Write("planted/PlantedFree.cpp", R"(class PlantedFreeView : public CView {
  DECLARE_MESSAGE_MAP()
  void OnPlanted();
};
BEGIN_MESSAGE_MAP(PlantedFreeView, CView)
  ON_COMMAND(91101, &PlantedFreeView::OnPlanted)
END_MESSAGE_MAP()
void OpenPlantedFree() { new PlantedFreeView; }
void ShowPlantedMenu(CWnd* window, CPoint point) {
  CMenu menu;
  if (menu.LoadMenu(91100)) menu.GetSubMenu(0)->TrackPopupMenu(0, point.x, point.y, window);
}
)");
  const auto unreached = [&](std::vector<std::string>& notShown) {
    const sourcescan::SourceTree tree(root, {"planted"});
    std::set<unsigned> reached;
    AddShown(tree, tree.LoadedResources(), reached, &notShown);
    std::map<unsigned, std::set<std::string>> found;
    for (const auto& [id, where] : CommandsWithoutAWayIn(tree, reached, {}, {}, {}))
      if (id == 91101) found[id] = where;
    return found;
  };
  const std::map<unsigned, std::set<std::string>> none = {
      {91101,
       {"PlantedFreeView (planted/PlantedFree.cpp)", "PlantedOutOfClassDialog (planted/PlantedDialogs.cpp)"}}};
  std::vector<std::string> notShown;
  EXPECT_EQ(unreached(notShown), none) << "nothing calls the function";
  EXPECT_EQ(notShown, (std::vector<std::string>{"menu 91100 at planted/PlantedFree.cpp:11 ()"}));
  std::filesystem::create_directories(root + "/planted/tests");
  Write("planted/tests/PlantedFreeTest.cpp", R"(void ShowForTest() { ShowPlantedMenu(nullptr, CPoint()); }
int main() { ShowForTest(); }
)");
  notShown.clear();
  EXPECT_EQ(unreached(notShown), none) << "only a test calls the function";
  Write("planted/PlantedMain.cpp", R"(void OnPlantedRightClick(CWnd* window) { ShowPlantedMenu(window, CPoint()); }
int main() { OnPlantedRightClick(nullptr); }
)");
  notShown.clear();
  EXPECT_EQ(unreached(notShown), (std::map<unsigned, std::set<std::string>>{})) << "the program calls it";
  EXPECT_EQ(notShown, std::vector<std::string>{});
}

// A key of a shown window's accelerator table whose command no handler
// takes is named; the key of a handled command is not.
const ACCEL kPlantedKeys[] = {{FVIRTKEY | FCONTROL, 'Q', 61601}, {FVIRTKEY | FCONTROL, 'W', 61602}};
const OvResource kPlantedKeyResources[] = {{RT_ACCELERATOR, 61600, nullptr, kPlantedKeys, sizeof kPlantedKeys}};

TEST_F(PlantedTree, AKeyWhoseCommandNoHandlerTakesIsNamed) {
  OvRegisterResources(nullptr, kPlantedKeyResources, std::size(kPlantedKeyResources));
  Write("planted/PlantedKeys.cpp", R"(class PlantedKeyView : public CView {
  DECLARE_MESSAGE_MAP()
  void OnInitialUpdate() override;
  void OnHandled();
};
BEGIN_MESSAGE_MAP(PlantedKeyView, CView)
  ON_COMMAND(61601, &PlantedKeyView::OnHandled)
END_MESSAGE_MAP()
void PlantedKeyView::OnInitialUpdate() {
  m_keys = LoadAccelerators(nullptr, MAKEINTRESOURCE(61600));
}
void OpenPlantedKeys() { new PlantedKeyView; }
)");
  const sourcescan::SourceTree tree(root, {"planted"});
  EXPECT_EQ(KeysNoHandlerTakes(tree),
            std::vector<std::string>{"accelerator table 61600: a key for command 61602, which no handler takes"});
}

// A menu loaded by an id held in a field of a member, as the tray icon
// holds its own: the id is read where the field is set and the menu counts
// as loaded, its items reached; an id there that nothing registers is
// named at the load.
TEST_F(PlantedTree, AMenuLoadedByAnIdInAMembersFieldIsSeen) {
  OvRegisterResources(nullptr, kPlantedMenuResources, std::size(kPlantedMenuResources));
  const auto tray = [&](const char* id) {
    Write("planted/PlantedTray.cpp", std::string(R"(class PlantedTray : public CWnd {
  DECLARE_MESSAGE_MAP()
  void OnPlanted();
  struct Data { UINT uID; } m_data;
public:
  BOOL Create(UINT id);
  LRESULT OnTrayNotification(WPARAM, LPARAM);
};
BEGIN_MESSAGE_MAP(PlantedTray, CWnd)
  ON_COMMAND(91101, &PlantedTray::OnPlanted)
END_MESSAGE_MAP()
BOOL PlantedTray::Create(UINT id) {
  m_data.uID = id;
  return TRUE;
}
LRESULT PlantedTray::OnTrayNotification(WPARAM, LPARAM) {
  CMenu menu;
  if (!menu.LoadMenu(m_data.uID)) return 0;
  return 1;
}
void StartPlantedTray() {
  PlantedTray* icon = new PlantedTray;
  icon->Create()") + id + R"();
}
int main() { StartPlantedTray(); }
)");
    return sourcescan::SourceTree(root, {"planted"});
  };
  const VariableLoad listed[] = {{"planted/PlantedTray.cpp", "m_data.uID", true, "Create's callers"}};
  {
    const sourcescan::SourceTree tree = tray("91700");
    EXPECT_EQ(CheckVariableLoads(tree, listed, std::size(listed)).problems,
              (std::vector<std::string>{
                  "menu 91700 registered nowhere, loaded by planted/PlantedTray.cpp (menu m_data.uID)"}));
    EXPECT_EQ(CheckVariableLoads(tree, nullptr, 0).problems,
              (std::vector<std::string>{
                  "a load by a variable id that no entry names: planted/PlantedTray.cpp (menu m_data.uID)"}));
  }
  const sourcescan::SourceTree tree = tray("91100");
  EXPECT_EQ(CheckVariableLoads(tree, listed, std::size(listed)).problems, std::vector<std::string>{});
  std::vector<unsigned> traced;
  for (const auto& load : tree.TracedLoads()) traced.push_back(load.id);
  EXPECT_EQ(traced, std::vector<unsigned>{91100});
  std::set<unsigned> reached;
  AddShown(tree, tree.LoadedResources(), reached);
  EXPECT_EQ(reached.count(91101), 1u) << "the tray's menu reaches its command";
}

}  // namespace
