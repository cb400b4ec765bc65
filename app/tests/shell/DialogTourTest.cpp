// The dialog tour: on the shipped example's project (made first with the
// command line) every command the program registers as opening a dialog
// (app/core/DialogCommands.h: the ribbon's, the File menu's and the plot
// and list menus') is run through the program's test channel
// (OZMIRA_TEST_CHANNEL), each group once the window it needs is active: the
// report page, then the scores plot, the 3D scores plot and the dataset
// list. Each must bring up a modal dialog (or the modeless one it is
// registered to show); one of the program's own is read
// back as its window tree, and on every page of its element tree and every
// tab of its property sheets each control the page's model shows must be
// shown by its widget, not empty, inside its dialog, with the label its
// model gives (no "&" shown); Cancel (a mouse click on it, Escape for the
// desktop's own dialogs) then closes it and leaves no other window behind.
// The header and footer dialog's alignment bar moves the header's text.
// On the report page, the "Template Settings" tab's grid takes a click
// (its row selected, its editor shown), the arrow keys and its "..."
// button. On the scores plot, the plot area dialog's line pages then
// switch the Hotelling ellipse and the limit lines off and on again, which
// the screen shows, its symbol colour opens a borderless grid right below
// its button that takes the keys, a ribbon button hovered when the dialog
// came up shows no hover after it, the Find pane opens its second group
// and picks a value with its sliders, and the observations' spectrum lists the observations
// by their identifiers; on the 3D scores plot, closing the plot's window
// empties its settings dialog.
// Last, Change Model makes a second model: "Create new model" takes the
// first click after Y had the focus, and a later refit's new number is told.
// The cases come from the program's own registry, so a new dialog joins the
// tour by its registration; a menu command captioned as opening a dialog
// ("...") that is not registered fails without a display. Nothing may write
// a Gtk-CRITICAL or Gtk-WARNING line. CTest runs it as app_tests.xvfb_dialogs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/DialogCommands.h"
#include "app/taskpane/find/FindValuePicker.h"
#include "app/shell/mainframe/RibbonLayout.h"
#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/classlib/CMenu.h"

namespace {

using screentest::AskUntil;
using screentest::CommandOutput;
using screentest::HasProgram;

using screentest::AsTheProgramWritesIt;
using screentest::ReadFile;

// One window of the channel's "dialogs" answer.
struct Win {
  int depth = 0;
  std::uintptr_t handle = 0;
  int id = 0;
  std::string kind;
  bool model = false, shown = false;
  int x = 0, y = 0, width = 0, height = 0, items = 0;
  std::string text;
  bool modal = false;      // a dialog the window manager holds modal
  bool hasLabel = false;   // the widget shows a label,
  std::string label;       // this one
  int modelX = 0, modelY = 0;  // where the model says it is on the screen
  int needWidth = -1, needHeight = -1;  // a label's text, broken to its width
  bool sensitive = true;  // the widget takes input on the screen (not greyed)
  bool Inside(const Win& outer) const {
    return x >= outer.x - 1 && y >= outer.y - 1 && x + width <= outer.x + outer.width + 1 &&
           y + height <= outer.y + outer.height + 1;
  }
};

// A dialog of the desktop's own: its title and whether it is modal.
struct NativeDialog {
  std::string title;
  bool modal = false;
};

struct Dump {
  std::string text;
  std::vector<Win> windows;
  std::vector<NativeDialog> natives;
  bool Empty() const { return windows.empty() && natives.empty(); }
};

// The fields of one line of a channel's answer (separated by tabs).
std::vector<std::string> ChannelFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

Dump ParseDump(const std::string& text) {
  Dump dump;
  dump.text = text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> fields = ChannelFields(line);
    if (fields[0] == "native" && fields.size() >= 7) {
      dump.natives.push_back({fields[6], fields[5] == "1"});
      continue;
    }
    if (fields[0] != "win" || fields.size() < 16) continue;
    Win w;
    w.depth = std::stoi(fields[1]);
    w.handle = std::stoull(fields[2]);
    w.id = std::stoi(fields[3]);
    w.kind = fields[4];
    w.model = fields[5] == "1";
    w.shown = fields[6] == "1";
    w.x = std::stoi(fields[7]);
    w.y = std::stoi(fields[8]);
    w.width = std::stoi(fields[9]);
    w.height = std::stoi(fields[10]);
    w.items = std::stoi(fields[11]);
    w.text = fields[12];
    w.modal = fields[13] == "1";
    w.hasLabel = fields[14] == "1";
    w.label = fields[15];
    if (fields.size() >= 18) {
      w.modelX = std::stoi(fields[16]);
      w.modelY = std::stoi(fields[17]);
    }
    if (fields.size() >= 20) {
      w.needWidth = std::stoi(fields[18]);
      w.needHeight = std::stoi(fields[19]);
    }
    if (fields.size() >= 21) w.sensitive = fields[20] == "1";
    dump.windows.push_back(w);
  }
  return dump;
}

// A property grid as the channel's "grids" answer shows it: its rows (in
// the order shown) and the in-place editors its widget has made.
struct GridRow {
  std::string label;
  bool selected = false;
  int x = 0, y = 0, width = 0, height = 0;
  int valueX = 0;  // where the value column starts
};
struct GridEditor {
  std::string kind;
  bool shown = false;
  int x = 0, y = 0, width = 0, height = 0;
};
struct GridSight {
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // the rows' area
  bool focused = false;                      // the focus in the grid
  std::vector<GridRow> rows;
  std::vector<GridEditor> editors;
  const GridRow* Row(const std::string& label) const {
    for (const GridRow& r : rows)
      if (r.label == label) return &r;
    return nullptr;
  }
  std::string Selected() const {
    for (const GridRow& r : rows)
      if (r.selected) return r.label;
    return {};
  }
  // Whether the row lies whole in the rows' area.
  bool Shows(const GridRow& r) const { return r.height > 0 && r.y >= y && r.y + r.height <= y + height; }
  int ShownEditors() const {
    return static_cast<int>(std::count_if(editors.begin(), editors.end(), [](const GridEditor& e) {
      return e.shown && e.width > 0 && e.height > 0;
    }));
  }
};

GridSight ParseGrids(const std::string& text) {
  GridSight sight;
  sight.text = text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "grid" && f.size() >= 6) {
      sight.x = std::stoi(f[1]);
      sight.y = std::stoi(f[2]);
      sight.width = std::stoi(f[3]);
      sight.height = std::stoi(f[4]);
      sight.focused = f[5] == "1";
    } else if (f[0] == "row" && f.size() >= 8) {
      sight.rows.push_back({f[1], f[2] == "1", std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6]),
                            std::stoi(f[7])});
    } else if (f[0] == "editor" && f.size() >= 7) {
      sight.editors.push_back({f[1], f[2] == "1", std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6])});
    }
  }
  return sight;
}

// A command of the program's menus that opens a dialog by its caption.
struct DialogCommand {
  UINT id = 0;
  std::string caption;
  int menu = 0;
};

std::vector<DialogCommand> DialogCommandsOf(int menuId) {
  std::vector<DialogCommand> found;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return found;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return found;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    const UINT id = popup->GetMenuItemID(i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    CString caption;
    popup->GetMenuString(id, caption, MF_BYCOMMAND);
    const std::string text(caption.GetString());
    if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0) found.push_back({id, text, menuId});
  }
  return found;
}

// The text a label shows for a model's text: each "&" that marks a
// mnemonic taken away, "&&" shown as one "&".
std::string ShownLabelOf(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    shown += text[i];
  }
  return shown;
}

const char* NeedsName(dialogcommands::Needs needs) {
  switch (needs) {
    case dialogcommands::Needs::Project: return "the report page";
    case dialogcommands::Needs::Plot: return "a plot";
    case dialogcommands::Needs::Plot3D: return "a 3D plot";
    case dialogcommands::Needs::List: return "a list";
  }
  return "?";
}

// Every command of the program's menus captioned as opening a dialog
// ("...") is registered as one, under the window its menu belongs to, so
// the tour opens it.
TEST(DialogCommandRegistry, EveryMenuCommandCaptionedAsOpeningADialogIsRegistered) {
  using dialogcommands::Needs;
  const std::vector<dialogcommands::Entry> registered = dialogcommands::All();
  struct Menu {
    int id;
    Needs needs;
  };
  constexpr int kPrintPage = 176;  // the File menu's Print page
  for (const Menu menu : {Menu{ribbonlayout::kMainMenu, Needs::Project}, Menu{kPrintPage, Needs::Project},
                          Menu{ribbonlayout::kPlotContextMenu, Needs::Plot},
                          Menu{ribbonlayout::kPlot3DContextMenu, Needs::Plot3D},
                          Menu{ribbonlayout::kListContextMenu, Needs::List}})
    for (const DialogCommand& command : DialogCommandsOf(menu.id)) {
      const bool found = std::any_of(registered.begin(), registered.end(), [&](const dialogcommands::Entry& e) {
        return e.id == command.id && e.needs == menu.needs;
      });
      EXPECT_TRUE(found) << "\"" << command.caption << "\" (" << command.id << ") of menu " << menu.id
                         << " is not registered as a dialog command on " << NeedsName(menu.needs);
    }
  // The ribbon's and the menus' dialogs, at least those of the plot's menu.
  EXPECT_GE(registered.size(), 5u);
}

class OzmiraDialogTour : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozdialogs-XXXXXX").string();
    ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
    root = pattern;
    for (const char* sub : {"/home", "/config", "/data", "/cache", "/tmp", "/work", "/channel"})
      std::filesystem::create_directories(root + sub);
    channel = root + "/channel";
    environment = {"HOME=" + root + "/home",         "XDG_CONFIG_HOME=" + root + "/config",
                   "XDG_DATA_HOME=" + root + "/data", "XDG_CACHE_HOME=" + root + "/cache",
                   "TMPDIR=" + root + "/tmp"};
    artefacts = std::string(OZ_SCREEN_ARTEFACTS) + "/dialog-tour";
    std::filesystem::remove_all(artefacts);
    std::filesystem::create_directories(artefacts);
    if (const std::string why = screentest::WhyNoDesktop({"openbox", "xdotool", "xprop"}); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    screentest::EndProcesses({program, windowManager});
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& errPath,
              const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env = environment;
    env.insert(env.end(), extra.begin(), extra.end());
    return screentest::Spawn(argv, env, root + "/work", errPath);
  }
  std::string Ask(const std::string& request) {
    bool answered = false;
    const std::string text = screentest::AskChannel(channel, request, answered);
    EXPECT_TRUE(answered) << "no answer to " << request;
    return text;
  }
  Dump Dialogs() { return ParseDump(Ask("dialogs")); }
  // The dialogs once they stand where the screen shows them: a dialog is
  // in the program's tree as soon as it is made, but the window manager
  // maps and places it after that, so places read from an earlier answer
  // (a tab to click, a tree item, a shot's box) may be those of a window
  // that is not there yet. Settled when the dialog's window is viewable
  // on the X server and two answers in a row agree; empty when no dialog
  // comes up (AskUntil's cap).
  Dump SettledDialogs() {
    Dump dump, last;
    AskUntil([&] {
      dump = Dialogs();
      if (dump.Empty()) return false;
      if (!dump.windows.empty()) {
        const std::string shown =
            CommandOutput("xdotool search --onlyvisible --name '^" + TitlePattern(dump.windows.front().text) +
                          "$' 2>/dev/null");
        if (shown.empty()) return false;
      }
      const bool same = dump.text == last.text;
      last = dump;
      return same;
    });
    return dump;
  }
  // A window title as a regular expression that matches it alone.
  static std::string TitlePattern(const std::string& title) {
    std::string pattern;
    for (const char c : title) {
      if (c == '\'') {
        pattern += ".";
        continue;
      }
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
      pattern += c;
    }
    return pattern;
  }

  // Every window of the dialogs that its model shows is shown by its
  // widget, has a size and lies inside each window that holds it (a page's
  // control that its page or the dialog cuts off cannot be used).
  void ExpectShownAsTheModelSays(const Dump& dump, const std::string& where) {
    // What was seen, for a reader of a failure.
    std::ofstream(artefacts + "/pages.txt", std::ios::app) << "== " << where << '\n' << dump.text;
    std::vector<const Win*> holders;  // the window's parent chain
    int checked = 0;
    for (const Win& w : dump.windows) {
      holders.resize(std::min<std::size_t>(holders.size(), static_cast<std::size_t>(w.depth)));
      holders.push_back(&w);
      if (!w.model) continue;
      ++checked;
      const std::string name = w.kind + " " + std::to_string(w.id) + " \"" + w.text + "\"";
      EXPECT_TRUE(w.shown && w.width > 0 && w.height > 0)
          << where << ": " << name << " is not on screen (" << w.width << "x" << w.height << ")";
      if (w.hasLabel) {
        EXPECT_EQ(ShownLabelOf(w.text), w.label) << where << ": " << name << " shows another label";
      }
      // A label shows its whole text: no line wider than its box, no line
      // below it.
      if (w.kind == "Static" && w.needWidth >= 0 && w.width > 0) {
        EXPECT_TRUE(w.needWidth <= w.width && w.needHeight <= w.height)
            << where << ": " << name << " needs " << w.needWidth << "x" << w.needHeight << " for its text in a box of "
            << w.width << "x" << w.height;
      }
      // A group box's caption lies above what the box holds: the controls
      // beside it in the dialog that lie inside its frame begin below the
      // caption's bottom.
      if (w.kind == "Button" && w.needHeight > 0 && w.width > 0 && w.shown) {
        for (const Win& inside : dump.windows)
          if (inside.depth == w.depth && &inside != &w && inside.model && inside.shown && inside.width > 0 &&
              inside.x >= w.x && inside.x + inside.width <= w.x + w.width && inside.y >= w.y &&
              inside.y + inside.height <= w.y + w.height) {
            EXPECT_GE(inside.y, w.y + w.needHeight)
                << where << ": " << inside.kind << " " << inside.id << " \"" << inside.text << "\" at " << inside.y
                << " lies under the caption of group box \"" << w.text << "\", which ends at " << w.y + w.needHeight;
          }
      }
      if (w.width <= 0 || w.height <= 0) continue;
      for (std::size_t h = 0; h + 1 < holders.size(); ++h)
        EXPECT_TRUE(w.Inside(*holders[h])) << where << ": " << name << " at " << w.x << "," << w.y << " " << w.width
                                           << "x" << w.height << " is cut off by " << holders[h]->kind << " \""
                                           << holders[h]->text << "\" at " << holders[h]->x << "," << holders[h]->y
                                           << " " << holders[h]->width << "x" << holders[h]->height;
    }
    EXPECT_GT(checked, 1) << where << ": the dialog shows nothing";
  }

  // Every tab of every property sheet the dialog shows now.
  void VisitTabs(const std::string& where) {
    const Dump dump = Dialogs();
    ExpectShownAsTheModelSays(dump, where);
    ++pagesVisited;
    for (const Win& sheet : dump.windows) {
      if (sheet.kind != "Dialog" || !sheet.model || sheet.items < 2) continue;
      for (int tab = 0; tab < sheet.items; ++tab) {
        EXPECT_EQ("picked", Ask("pick " + std::to_string(sheet.handle) + " " + std::to_string(tab)));
        ExpectShownAsTheModelSays(Dialogs(), where + ", tab " + std::to_string(tab));
        ++pagesVisited;
      }
    }
  }

  // Each node of the dialog's element tree (each shows its page), and on
  // each the tabs.
  void VisitPages(const std::string& where) {
    const Dump dump = Dialogs();
    bool hadTree = false;
    for (const Win& tree : dump.windows) {
      if (tree.kind != "TreeCtrl" || !tree.model || tree.items == 0) continue;
      hadTree = true;
      for (int item = 0; item < tree.items; ++item) {
        EXPECT_EQ("picked", Ask("pick " + std::to_string(tree.handle) + " " + std::to_string(item)));
        VisitTabs(where + ", tree node " + std::to_string(item));
      }
    }
    if (!hadTree) VisitTabs(where);
  }

  // Cancel (or Close), clicked as a person does; Escape for a dialog of the
  // desktop's own (a file or print dialog, a message box) or a task dialog.
  void Cancel(const Dump& shown, const std::string& where) {
    // The button is clicked where the placed dialog shows it.
    const Dump settled = SettledDialogs();
    const Dump& dump = settled.Empty() ? shown : settled;
    const Win* cancel = nullptr;
    for (const Win& w : dump.windows)
      if (w.kind == "Button" && w.id == 2 && w.model && w.shown) cancel = &w;
    // A dialog that acts at once has Close in place of Cancel.
    for (const Win& w : dump.windows)
      if (cancel == nullptr && w.kind == "Button" && w.model && w.shown && ShownLabelOf(w.text) == "Close") cancel = &w;
    if (cancel != nullptr) {
      const std::string click = "xdotool mousemove --sync " + std::to_string(cancel->x + cancel->width / 2) + " " +
                                std::to_string(cancel->y + cancel->height / 2) + " click 1";
      ASSERT_EQ(0, std::system(click.c_str())) << where;
    } else {
      ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape")) << where;
    }
    EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": Cancel did not close the dialog";
  }

  // A click at the middle of a window of the dump, as a person clicks.
  static void ClickOn(const Win& w) {
    const std::string click = "xdotool mousemove --sync " + std::to_string(w.x + w.width / 2) + " " +
                              std::to_string(w.y + w.height / 2) + " click 1";
    ASSERT_EQ(0, std::system(click.c_str()));
  }
  static const Win* Find(const Dump& dump, const std::string& kind, int id) {
    for (const Win& w : dump.windows)
      if (w.kind == kind && w.id == id && w.model && w.shown) return &w;
    return nullptr;
  }
  // The index of the line of its kind ("item", "tab") with text after the
  // window of handle; -1 when there is none.
  static int IndexOf(const Dump& dump, std::uintptr_t handle, const std::string& kind, const std::string& text) {
    std::istringstream lines(dump.text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) {
        inside = line.find("\t" + std::to_string(handle) + "\t") != std::string::npos;
        continue;
      }
      if (inside && line.rfind(kind + "\t", 0) == 0) {
        const std::size_t tab = line.find('\t', kind.size() + 1);
        if (line.substr(tab + 1) == text) return std::stoi(line.substr(kind.size() + 1, tab - kind.size() - 1));
      }
    }
    return -1;
  }
  // The texts of the lines of its kind after the window of handle.
  static std::vector<std::string> EntriesOf(const Dump& dump, std::uintptr_t handle) {
    std::vector<std::string> texts;
    std::istringstream lines(dump.text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) {
        inside = line.find("\t" + std::to_string(handle) + "\t") != std::string::npos;
        continue;
      }
      if (inside && line.rfind("entry\t", 0) == 0) texts.push_back(line.substr(line.find('\t', 6) + 1));
    }
    return texts;
  }
  // The screen as two shots in a row show it alike (what changed has
  // redrawn), kept as an artefact under name.
  screentest::WindowShot SteadyShot(const std::string& name) {
    screentest::WindowShot shot;
    std::vector<std::uint32_t> last;
    EXPECT_TRUE(AskUntil([&] {
      if (!shot.Take("root", artefacts + "/" + name + ".png", true)) return false;
      const bool same = shot.pixels == last;
      last = shot.pixels;
      return same;
    }));
    return shot;
  }
  // Pixels of the screen near colour (each channel within 48), counted on
  // a picture that two shots in a row show alike (the plot has redrawn).
  int ColourOnScreen(std::uint32_t colour, const std::string& name) {
    // The pointer away from the plot, whose points show tips under it.
    EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
    const screentest::WindowShot shot = SteadyShot(name);
    int n = 0;
    for (std::uint32_t p : shot.pixels) {
      bool near = true;
      for (int shift : {0, 8, 16})
        near = near && std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) < 48;
      n += near;
    }
    return n;
  }

  // The plot area dialog (12672) of the active plot, up, and its element
  // tree (copied: the dump is read again by the callers).
  void OpenThePlotAreaDialog(Dump& dump, Win& tree) {
    ASSERT_EQ("dialog", Ask("command 12672"));
    dump = SettledDialogs();
    ASSERT_FALSE(dump.windows.empty()) << "no plot area dialog came up";
    const Win* found = nullptr;
    for (const Win& w : dump.windows)
      if (w.kind == "TreeCtrl" && w.model) found = &w;
    ASSERT_NE(nullptr, found) << dump.text;
    tree = *found;
  }
  void SwitchTheLinesOffAndOn();
  void TheFocusIsMarkedInTheTreeAndOnTheTabRow();
  void RenameASeriesFromTheTreeMenu();
  void AlignTheHeaderFromItsBar();
  void TypeThePlotsTextsIntoTheirFields();
  void TypeASizeOfAtMostFourCharacters();
  void CloseThe3DPlotUnderItsSettings();
  void UseTheFindPane();
  void ChooseObservationsOfTheSpectrum();
  void SaveThePlotSettingsFromThePlotMenu();
  void TheTemplateSettingsGridAnswersTheMouseAndKeys();
  void TheStylesSheetDrawsItsTabRow();
  void TabRoundTheCheckList(const Dump& dump, const std::string& where);
  void WidenTheListSelectionByShiftDown(const Dump& dump, const std::string& where);
  void ATipGoesWhenADialogOpens();
  void FOneInADialogShowsTheGuide();
  void TabGoesThroughChangeModelAsItIsRead();
  void OpenTheGroupByGalleryFromChangeModel();
  void TheFindMenuButtonIsPushedWhileItsMenuIsUp();
  void RestoreThePlotSettingsFromTheOptions();
  void AutomaticScalesKeepTheLimitsInView();
  void TheFirstClickOnCreateNewModelCounts();
  void LagAVariableWithTheKeysAndTheMouse();
  void PickASymbolColourFromTheGridUnderItsButton();
  void NoRibbonHoverStaysBehindADialog();
  void CloseThePlotsAndSpreadsheetsFromTheRibbon();
  void TheFontGalleryDropsBelowTheFontBox();
  std::pair<int, int> PlotHeaderInk(const std::string& name);
  void AlignThePlotHeader(int button);
  void SwitchBackToTheDefaultPlotSettings(const Win& saveDialog);
  int plotViewMiddle = 0;  // of the plot's view, as PlotHeaderInk found it

  std::string root, channel, artefacts;
  int pagesVisited = 0;  // the pages and tabs looked at so far
  int checkListsToured = 0;  // dialogs with a check list gone round by Tab
  int listsWidened = 0;  // dialogs whose list of several selected rows Shift+Down widened
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
};

// A list's rows as the channel's "listrow" lines after the list's window
// give them: selected, and the text of each column.
struct TourReportRow {
  bool selected = false;
  std::vector<std::string> columns;
};
std::vector<TourReportRow> TourReportRows(const std::string& dumpText, std::uintptr_t handle) {
  std::vector<TourReportRow> rows;
  std::istringstream lines(dumpText);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "win") {
      inside = f.size() > 2 && f[2] == std::to_string(handle);
      continue;
    }
    if (!inside || f[0] != "listrow" || f.size() < 8) continue;
    rows.push_back({f[2] == "1", std::vector<std::string>(f.begin() + 7, f.end())});
  }
  return rows;
}

// The Model tab's "Individual..." transformations and lags of the iris
// model: the list has the focus, Down chooses the second variable, a click
// in "Lags:", a typed lag and Alt+S (Set) show the lag in its row; the
// constant fields of the untransformed rows are greyed on the screen, and
// Shift+Tab from "Lags:" passes them by; OK refits the model, and the
// dialog opened again shows the lag the model now has.
void OzmiraDialogTour::LagAVariableWithTheKeysAndTheMouse() {
  const std::string where = "Individual transformations and lags";
  ASSERT_EQ("dialog", Ask("command 33015")) << where;
  Dump dump = SettledDialogs();
  const Win* found = Find(dump, "ListCtrl", 1300);
  ASSERT_NE(nullptr, found) << dump.text;
  const std::uintptr_t list = found->handle;
  std::vector<TourReportRow> rows = TourReportRows(dump.text, list);
  ASSERT_EQ(rows.size(), 4u) << "the four measurements:\n" << dump.text;
  EXPECT_EQ(rows[1].columns.front(), "Sepal.Width");
  EXPECT_TRUE(rows[0].selected);
  // The chosen row is untransformed: its formula has no constant, and the
  // three constant fields are greyed on the screen.
  for (int id : {1302, 1303, 1304}) {
    const Win* constant = Find(dump, "Edit", id);
    ASSERT_NE(nullptr, constant) << dump.text;
    EXPECT_FALSE(constant->sensitive) << where << ": constant field " << id << " takes input for no formula";
  }
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Down"));
  EXPECT_TRUE(AskUntil([&] {
    rows = TourReportRows(Ask("dialogs"), list);
    return rows.size() == 4 && rows[1].selected && !rows[0].selected;
  })) << where << ": Down did not choose the second row";
  const Win* lags = Find(dump, "Edit", 1305);
  ASSERT_NE(nullptr, lags) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*lags));
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 '1' && "
                           "xdotool key --clearmodifiers alt+s"));
  EXPECT_TRUE(AskUntil([&] {
    rows = TourReportRows(Ask("dialogs"), list);
    return rows.size() == 4 && rows[1].columns.size() >= 3 && rows[1].columns[2] == "1";
  })) << where << ": Set did not give Sepal.Width the lag:\n" << Ask("dialogs");
  // From "Lags:" Shift+Tab goes back past the greyed constants (the row's
  // formula has none) to the list of formulas.
  ASSERT_NO_FATAL_FAILURE(ClickOn(*lags));
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers shift+Tab"));
  EXPECT_TRUE(AskUntil([&] {
    const std::vector<std::string> f = ChannelFields(Ask("focus"));
    return f.size() >= 5 && f[0] == "focus" && f[2] == "1301" && f[4] == "1";
  })) << where << ": Shift+Tab from Lags did not reach the formulas past the greyed constants:\n" << Ask("focus");
  const Win* ok = Find(dump, "Button", 1);
  ASSERT_NE(nullptr, ok) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": OK did not close the dialog";

  ASSERT_EQ("dialog", Ask("command 33015")) << where << ", again";
  dump = SettledDialogs();
  found = Find(dump, "ListCtrl", 1300);
  ASSERT_NE(nullptr, found) << dump.text;
  rows = TourReportRows(dump.text, found->handle);
  ASSERT_EQ(rows.size(), 4u) << dump.text;
  ASSERT_GE(rows[1].columns.size(), 3u);
  EXPECT_EQ(rows[1].columns[2], "1") << where << ": the refitted model has no lag of Sepal.Width";
  ASSERT_NO_FATAL_FAILURE(Cancel(dump, where + ", again"));
}

// The pointer rests on the tab row's Print button until its tip shows; a
// click opens the print dialog. While the dialog is up no tip shows: not
// the Print button's (it came back over the dialog when the dialog's
// window mapped under the resting pointer), nor that of any tab row button
// the pointer then rests on. How long the toolkit took to show the tip
// before the dialog came up is the measure: each look for a tip while the
// dialog is up lasts well beyond it, so a build whose tips come back fails
// here, and a sound one never does.
void OzmiraDialogTour::ATipGoesWhenADialogOpens() {
  struct RowButton {
    int x, y;
    std::string tip;
  };
  std::vector<RowButton> buttons;
  std::istringstream lines(Ask("ribbon"));
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "rowbutton" && f.size() >= 6 && !f[5].empty())
      buttons.push_back({std::stoi(f[1]) + std::stoi(f[3]) / 2, std::stoi(f[2]) + std::stoi(f[4]) / 2, f[5]});
  }
  const auto print = std::find_if(buttons.begin(), buttons.end(), [](const RowButton& b) { return b.tip == "Print"; });
  ASSERT_NE(print, buttons.end()) << "no Print button on the tab row";
  const auto restOn = [](const RowButton& b) {
    return std::system(("xdotool mousemove --sync " + std::to_string(b.x - 1) + " " + std::to_string(b.y - 1) +
                        " mousemove --sync " + std::to_string(b.x) + " " + std::to_string(b.y))
                           .c_str());
  };
  ASSERT_EQ(0, restOn(*print));
  std::string tips;
  int looks = 0;
  ASSERT_TRUE(AskUntil([&] {
    ++looks;
    return !(tips = Ask("tips")).empty();
  })) << "no tip over the Print button";
  const int patience = 3 * looks + 10;
  ASSERT_EQ(0, std::system("xdotool click 1"));
  ASSERT_TRUE(AskUntil([&] { return !Dialogs().Empty(); })) << "the Print button opened no dialog";
  const auto aTipShows = [&] { return !(tips = Ask("tips")).empty(); };
  EXPECT_FALSE(AskUntil(aTipShows, patience)) << "a tip over the print dialog, the pointer on Print:\n" << tips;
  for (const RowButton& b : buttons) {
    ASSERT_EQ(0, restOn(b));
    EXPECT_FALSE(AskUntil(aTipShows, patience))
        << "the tab row's " << b.tip << " shows a tip behind the print dialog:\n" << tips;
  }
  ASSERT_FALSE(Dialogs().Empty()) << "the print dialog went while the tab row was hovered";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the tab row's Print"));
}

// F1 in the Change Model dialog: the guide's pages come up in the
// program's help window, its contents pane listing the guide's sections
// (looked at in the shot); the help window closes by Alt+F4 while the
// dialog runs and comes back by F1; the dialog closes by Cancel, and the
// help window then closes by Alt+F4.
void OzmiraDialogTour::FOneInADialogShowsTheGuide() {
  const std::string where = "F1 in Change Model";
  ASSERT_EQ("dialog", Ask("command 32795")) << where;
  ASSERT_FALSE(SettledDialogs().Empty()) << where;
  const std::string dialog = screentest::VisibleWindowNamed("^Change Model$");
  ASSERT_FALSE(dialog.empty()) << where;
  const std::string before = Ask("toplevels");
  ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + dialog + " key --clearmodifiers F1").c_str()));
  // The help window is captioned with the guide's title, on the screen as
  // in the program: the caption the window had before its book was read
  // ("Help") is not the one shown.
  const auto helpShown = [](const std::string& tops) {
    return tops.find("top\tOzmira User's Guide\n") != std::string::npos;
  };
  std::string tops;
  ASSERT_FALSE(helpShown(before)) << before;
  EXPECT_TRUE(AskUntil([&] { return helpShown(tops = Ask("toplevels")); })) << where << ": no help window among\n" << tops;
  SteadyShot("f1-change-model-guide");
  ASSERT_FALSE(Dialogs().Empty()) << where << ": the dialog went with the help";
  // The help window is usable while the dialog runs: Alt+F4 closes it and
  // leaves the dialog, and F1 brings it back.
  std::string guide = screentest::VisibleWindowNamed("^Ozmira User.s Guide$");
  ASSERT_FALSE(guide.empty()) << where;
  EXPECT_EQ(0, std::system(("timeout 20 xdotool windowactivate --sync " + guide + " key --clearmodifiers alt+F4").c_str()))
      << where << ": the help window takes no focus beside the dialog";
  EXPECT_TRUE(AskUntil([&] { return !helpShown(tops = Ask("toplevels")); }))
      << where << ": the help window could not be closed while the dialog runs:\n" << tops;
  ASSERT_FALSE(Dialogs().Empty()) << where << ": the dialog went with the help window";
  SteadyShot("f1-change-model-guide-closed");
  ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + dialog + " key --clearmodifiers F1").c_str()));
  EXPECT_TRUE(AskUntil([&] { return helpShown(tops = Ask("toplevels")); })) << where << ": F1 again showed no help among\n"
                                                                             << tops;
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
  // The help window outlives the dialog; it closes as any window does.
  guide = screentest::VisibleWindowNamed("^Ozmira User.s Guide$");
  ASSERT_FALSE(guide.empty()) << where;
  ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + guide + " key --clearmodifiers alt+F4").c_str()));
  EXPECT_TRUE(AskUntil([&] { return !helpShown(tops = Ask("toplevels")); }))
      << where << ": the help window stayed:\n" << tops;
}

// On the report, the Report tab's Font box drops its gallery of the font
// families, each family's name written in that family (looked at in the
// shot: the serif families with serifs, the mono ones monospaced); Escape
// closes it and leaves the screen as it was.
void OzmiraDialogTour::TheFontGalleryDropsBelowTheFontBox() {
  const std::string where = "the font gallery";
  int x = -1, y = -1;
  const std::string ribbon = Ask("ribbon");
  std::istringstream lines(ribbon);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "button" && f.size() >= 6 && f[1] == "29321") {
      x = std::stoi(f[2]) + std::stoi(f[4]) / 2;
      y = std::stoi(f[3]) + std::stoi(f[5]) / 2;
    }
  }
  ASSERT_GE(x, 0) << where << ": no Font box on the ribbon:\n" << ribbon;
  ASSERT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  const screentest::WindowShot before = SteadyShot("font-gallery-before");
  // Only where the gallery drops (below the box, as wide and high as it
  // may be): a window of an earlier step that goes while this one runs
  // (the guide F1 brought back) changes the screen elsewhere.
  const auto changed = [&](const screentest::WindowShot& now) {
    int n = 0;
    if (now.width != before.width || now.height != before.height) return -1;
    for (int py = std::max(0, y); py < std::min(now.height, y + 540); ++py)
      for (int px = std::max(0, x - 320); px < std::min(now.width, x + 320); ++px) {
        const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(now.width) + static_cast<std::size_t>(px);
        n += now.pixels[i] != before.pixels[i];
      }
    return n;
  };
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()));
  screentest::WindowShot shot;
  // The gallery is 290 by 508 pixels, most of it its items' names.
  EXPECT_TRUE(AskUntil([&] {
    shot = SteadyShot("font-gallery");
    return changed(shot) > 20000;
  })) << where << ": no gallery below the Font box (" << changed(shot) << " pixels changed)";
  // However many families the machine has, the gallery stays on the
  // screen: what does not fit is scrolled to.
  const std::string popup = CommandOutput("xdotool search --onlyvisible --name '^Font$' 2>/dev/null");
  if (!popup.empty()) {
    int top = -1, height = 0;
    std::istringstream geometry(CommandOutput("xdotool getwindowgeometry --shell " + popup.substr(0, popup.find('\n'))));
    for (std::string line; std::getline(geometry, line);) {
      std::sscanf(line.c_str(), "Y=%d", &top);
      std::sscanf(line.c_str(), "HEIGHT=%d", &height);
    }
    EXPECT_GE(top, 0) << where;
    EXPECT_LE(top + height, shot.height) << where << ": the gallery runs past the screen's bottom";
  }
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape"));
  EXPECT_TRUE(AskUntil([&] {
    if (std::system("xdotool mousemove --sync 2 2") != 0) return false;
    const int left = changed(SteadyShot("font-gallery-closed"));
    return left >= 0 && left < 2000;
  })) << where << ": the gallery stays after Escape";
}

// With the scores plot and the dataset list open and the Tools tab chosen,
// a click on the ribbon's "Close Plots and Spreadsheets" (the tab's group
// 32838) where the ribbon shows it leaves the report's workspace: its tab
// row without Tools and the Report tab selected,
// and the Settings pane (the plot tasks, window 184) gone from the screen
// with the windows whose settings it showed (looked at in the shot).
void OzmiraDialogTour::CloseThePlotsAndSpreadsheetsFromTheRibbon() {
  const std::string where = "Close Plots and Spreadsheets";
  const auto pages = [this] {
    std::vector<std::string> labels;
    std::istringstream lines(Ask("ribbon"));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = ChannelFields(line);
      if (f[0] == "page" && f.size() >= 4) labels.push_back(f[3]);
    }
    return labels;
  };
  const auto has = [](const std::vector<std::string>& labels, const char* label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  };
  const auto settingsShown = [this] {
    for (const Win& w : ParseDump(Ask("windows")).windows)
      if (w.id == 184 && w.model && w.shown && w.width > 0) return true;
    return false;
  };
  std::vector<std::string> now = pages();
  ASSERT_TRUE(has(now, "Tools")) << where << ": no Tools tab beside the plot and the list: "
                                 << ::testing::PrintToString(now);
  // From the Tools tab, whose own copy of the group is pressed: its caption
  // is the fifth of the tab row's (the runs of ink along the row's top
  // after the application button's, less the Quick Access pictures in
  // colour).
  const std::string main = screentest::VisibleWindowNamed("^Ozmira - iris$");
  ASSERT_FALSE(main.empty()) << where;
  const auto toolsSelected = [this] {
    std::istringstream shown(Ask("ribbon"));
    for (std::string line; std::getline(shown, line);) {
      const std::vector<std::string> f = ChannelFields(line);
      if (f[0] == "page" && f.size() >= 4 && f[2] == "1") return f[3] == "Tools";
    }
    return false;
  };
  EXPECT_TRUE(AskUntil([&] {
    if (toolsSelected()) return true;
    screentest::WindowShot row;
    if (!row.Take(main, artefacts + "/tab-row.png")) return false;
    std::vector<std::pair<int, int>> runs = row.InkRuns(3, 22, 9);
    if (!runs.empty()) runs.erase(runs.begin());
    std::erase_if(runs, [&](const std::pair<int, int>& run) {
      return row.ColouredPixels(screentest::Box{run.first, 3, run.second, 21}) > 8;
    });
    if (runs.size() < 5) return false;
    return std::system(("xdotool mousemove --window " + main + " " + std::to_string((runs[4].first + runs[4].second) / 2) +
                        " 12 click 1")
                           .c_str()) == 0 &&
           AskUntil([&] { return toolsSelected(); }, 20);
  })) << where << ": the Tools tab could not be selected";
  int x = -1, y = -1;
  const std::string ribbon = Ask("ribbon");
  std::istringstream lines(ribbon);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "button" && f.size() >= 6 && f[1] == "33021") {
      x = std::stoi(f[2]) + std::stoi(f[4]) / 2;
      y = std::stoi(f[3]) + std::stoi(f[5]) / 2;
    }
  }
  ASSERT_GE(x, 0) << where << ": the button is not on the ribbon:\n" << ribbon;
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()));
  EXPECT_TRUE(AskUntil([&] {
    now = pages();
    return has(now, "Report") && !has(now, "Tools");
  })) << where << ": the tab row shows " << ::testing::PrintToString(now);
  std::string selected;
  {
    std::istringstream shown(Ask("ribbon"));
    for (std::string line; std::getline(shown, line);) {
      const std::vector<std::string> f = ChannelFields(line);
      if (f[0] == "page" && f.size() >= 4 && f[2] == "1") selected = f[3];
    }
  }
  EXPECT_EQ(selected, "Report") << where << ": the selection falls back to the first tab";
  EXPECT_TRUE(AskUntil([&] { return !settingsShown(); })) << where << ": the Settings pane stays on the screen";
  SteadyShot("close-plots-and-spreadsheets");
  // Nothing brings the plots' workspace back once the windows have gone.
  now = pages();
  EXPECT_FALSE(has(now, "Tools")) << where << ": the Tools tab came back: " << ::testing::PrintToString(now);
  EXPECT_FALSE(settingsShown()) << where << ": the Settings pane came back";
}

// The keyboard's focus as the channel tells it: the focused window and
// whether the toolkit's focus (where the keys go) lies in its widget.
struct TourFocus {
  std::uintptr_t handle = 0;
  std::string kind;
  bool keysThere = false;
  std::string widget;
};
TourFocus ParseTourFocus(const std::string& text) {
  TourFocus focus;
  const std::vector<std::string> f = ChannelFields(text.substr(0, text.find('\n')));
  if (f.size() >= 6 && f[0] == "focus") {
    focus.handle = std::stoull(f[1]);
    focus.kind = f[3];
    focus.keysThere = f[4] == "1";
    focus.widget = f[5];
  }
  return focus;
}

// Tab in the Change Model dialog stops on the controls that take keys (no
// label, no frame) as the dialog is read: row by row from the top, each
// row from the left, so the roles list before the buttons at its right;
// at every stop the keys go to that control (shots kept of each), and from
// Cancel it comes round to the list again.
void OzmiraDialogTour::TabGoesThroughChangeModelAsItIsRead() {
  const std::string where = "Tab in Change Model";
  ASSERT_EQ("dialog", Ask("command 32795")) << where;
  const Dump dump = SettledDialogs();
  ASSERT_FALSE(dump.windows.empty()) << where;
  std::vector<Win> stops;
  for (const Win& w : dump.windows) {
    const bool keys = w.kind == "ListCtrl" || w.kind == "Edit" || w.kind == "ComboBox" ||
                      (w.kind == "Button" && w.needWidth < 0);  // a frame's caption has a need
    if (w.depth == 1 && w.model && w.shown && w.sensitive && w.width > 0 && keys) stops.push_back(w);
  }
  std::sort(stops.begin(), stops.end(), [](const Win& a, const Win& b) { return a.y < b.y; });
  // Rows: a control whose top lies within a few pixels of the row's first
  // belongs to it.
  std::vector<Win> order;
  for (std::size_t i = 0; i < stops.size();) {
    std::size_t end = i + 1;
    while (end < stops.size() && stops[end].y <= stops[i].y + 8) ++end;
    std::vector<Win> row(stops.begin() + static_cast<long>(i), stops.begin() + static_cast<long>(end));
    std::sort(row.begin(), row.end(), [](const Win& a, const Win& b) { return a.x < b.x; });
    order.insert(order.end(), row.begin(), row.end());
    i = end;
  }
  ASSERT_GE(order.size(), 6u) << dump.text;
  ASSERT_EQ("ListCtrl", order.front().kind) << where << ": the roles list is not read first";
  auto describe = [&](std::uintptr_t handle) {
    for (const Win& w : dump.windows)
      if (w.handle == handle) return w.kind + " " + std::to_string(w.id) + " \"" + w.text + "\"";
    return std::string("a window not in the dialog");
  };
  TourFocus focus = ParseTourFocus(Ask("focus"));
  auto press = [&]() {
    const TourFocus before = focus;
    EXPECT_EQ(0, std::system("xdotool key --clearmodifiers Tab"));
    EXPECT_TRUE(AskUntil([&] {
      focus = ParseTourFocus(Ask("focus"));
      return focus.handle != before.handle;
    })) << where << ": Tab left the focus on " << describe(before.handle);
  };
  for (int i = 0; i < 30 && focus.handle != order.front().handle; ++i) press();
  ASSERT_EQ(focus.handle, order.front().handle) << where << ": Tab never reached the roles list";
  // The focus shows: the control Tab came to looks otherwise than it did
  // a moment before, when another had the focus.
  auto looksAlike = [](const screentest::WindowShot& a, const screentest::WindowShot& b, const Win& w) {
    for (int y = w.y; y < w.y + w.height; ++y)
      for (int x = w.x; x < w.x + w.width; ++x)
        if (a.At(x, y) != b.At(x, y)) return false;
    return true;
  };
  ASSERT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  screentest::WindowShot before = SteadyShot("change-model-tab-00");
  std::string seen, wanted;
  for (std::size_t i = 1; i <= order.size(); ++i) {
    press();
    const Win& next = order[i % order.size()];
    seen += describe(focus.handle) + "\n";
    wanted += describe(next.handle) + "\n";
    EXPECT_TRUE(focus.keysThere) << where << ": at " << describe(focus.handle) << " the keys go to a " << focus.widget;
    char name[48];
    std::snprintf(name, sizeof name, "change-model-tab-%02zu", i);
    const screentest::WindowShot shot = SteadyShot(name);
    if (focus.handle == next.handle) {
      EXPECT_FALSE(looksAlike(before, shot, next)) << where << ": " << describe(next.handle) << " shows no focus (" << name << ")";
    }
    before = shot;
  }
  EXPECT_EQ(seen, wanted) << where << ": Tab went another way than the dialog reads";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
}
// Change Model's "Specify groups" opens the group selection, whose
// group-by box shows the chosen column with its number of groups; a click
// on it opens the gallery of the columns right-aligned with the box, 2
// pixels below it. Escape closes the gallery, Cancel both dialogs.
void OzmiraDialogTour::OpenTheGroupByGalleryFromChangeModel() {
  const std::string where = "the group-by gallery of Change Model";
  ASSERT_EQ("dialog", Ask("command 32795")) << where;
  Dump dump = SettledDialogs();
  const Win* analyze = Find(dump, "Button", 1019);
  ASSERT_NE(nullptr, analyze) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*analyze));
  const Win* specify = nullptr;
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    specify = Find(dump, "Button", 1096);
    return specify != nullptr && specify->sensitive;
  })) << where << ": Analyze groups left Specify groups greyed:\n" << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*specify));
  const Win* box = nullptr;
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    box = Find(dump, "ComboBox", 1087);
    return box != nullptr && !screentest::VisibleWindowNamed("^Specify Groups$").empty();
  })) << where << ": no group selection came up:\n" << dump.text;
  dump = SettledDialogs();
  box = Find(dump, "ComboBox", 1087);
  ASSERT_NE(nullptr, box) << dump.text;
  // The iris flowers' one grouping column: three species.
  EXPECT_EQ(box->text, "Species  (3 groups)") << where;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*box));
  std::string popup;
  ASSERT_TRUE(AskUntil([&] {
    popup = CommandOutput("xdotool search --onlyvisible --name '^Group by$' 2>/dev/null");
    return !popup.empty();
  })) << where << ": a click on the box opened no gallery";
  popup = popup.substr(0, popup.find('\n'));
  int x = -1, y = -1, width = 0, height = 0;
  std::istringstream geometry(CommandOutput("xdotool getwindowgeometry --shell " + popup));
  for (std::string line; std::getline(geometry, line);) {
    std::sscanf(line.c_str(), "X=%d", &x);
    std::sscanf(line.c_str(), "Y=%d", &y);
    std::sscanf(line.c_str(), "WIDTH=%d", &width);
    std::sscanf(line.c_str(), "HEIGHT=%d", &height);
  }
  // Right-aligned with the box (its border a pixel either way), 2 pixels
  // below it, an item of 22 pixels for each of the two columns that can
  // group the flowers (their names and their species).
  EXPECT_NEAR(x + width, box->x + box->width, 2) << where << ": the gallery at " << x << "," << y << " " << width << "x" << height;
  EXPECT_NEAR(y, box->y + box->height + 2, 2) << where;
  EXPECT_NEAR(height, 2 * 22, 3) << where;
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  SteadyShot("group-by-gallery");
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape"));
  EXPECT_TRUE(AskUntil([] {
    return CommandOutput("xdotool search --onlyvisible --name '^Group by$' 2>/dev/null").empty();
  })) << where << ": Escape did not close the gallery";
  // Cancel of the group selection, then of Change Model.
  dump = SettledDialogs();
  const Win* cancel = nullptr;
  bool inSelection = false;
  for (const Win& w : dump.windows) {
    if (w.depth == 0) inSelection = w.text == "Specify Groups";
    if (inSelection && w.kind == "Button" && w.id == 2 && w.model && w.shown) cancel = &w;
  }
  ASSERT_NE(nullptr, cancel) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*cancel));
  EXPECT_TRUE(AskUntil([] {
    return CommandOutput("xdotool search --onlyvisible --name '^Specify Groups$' 2>/dev/null").empty();
  }))
      << where << ": Cancel left the group selection open";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
}

// The arrow button at the end of Change Model's find box opens its menu
// and is drawn pushed in (its face darker) while the menu is up; Escape
// closes the menu and the button comes up again, as it was.
void OzmiraDialogTour::TheFindMenuButtonIsPushedWhileItsMenuIsUp() {
  const std::string where = "the find box's menu button in Change Model";
  ASSERT_EQ("dialog", Ask("command 32795")) << where;
  const Dump dump = SettledDialogs();
  const Win* found = nullptr;
  for (const Win& w : dump.windows)
    if (w.kind == "Button" && w.text == "8" && w.model && w.shown && w.width > 0) found = &w;
  ASSERT_NE(nullptr, found) << where << ": no menu button:\n" << dump.text;
  const Win button = *found;
  // Inside its frame, at the lower left, away from the arrow and from the
  // menu, which opens at its right.
  const auto face = [&](const screentest::WindowShot& s) { return s.At(button.x + 3, button.y + button.height - 3); };
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  const std::uint32_t up = face(SteadyShot("find-button-up"));
  ASSERT_NO_FATAL_FAILURE(ClickOn(button));
  screentest::WindowShot shot;
  EXPECT_TRUE(AskUntil([&] {
    return shot.Take("root", artefacts + "/find-button-pushed.png", true) &&
           screentest::WindowShot::Sum(face(shot)) + 60 < screentest::WindowShot::Sum(up);
  })) << where << ": not drawn pushed while its menu was up";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape"));
  EXPECT_TRUE(AskUntil([&] { return shot.Take("root", artefacts + "/find-button-released.png", true) && face(shot) == up; }))
      << where << ": still pushed after Escape closed the menu";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
}

// Options' "Restore plot settings", ticked with the mouse, copies the
// plot settings the program ships over the user's edited ones when OK
// closes the dialog, and says nothing: no message box comes up.
void OzmiraDialogTour::RestoreThePlotSettingsFromTheOptions() {
  const std::string where = "Restore plot settings in the options";
  const std::string user = root + "/config/ozmira/plotsettings.oxl";
  const std::string shipped = ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../plot/data/nordveilplotsettings.oxl");
  ASSERT_FALSE(shipped.empty()) << where;
  EXPECT_EQ(ReadFile(user), shipped) << where << ": the first start did not seed the user's plot settings";
  std::ofstream(user, std::ios::trunc) << "<PlotSettings><Plot HeaderText=\"edited\"/></PlotSettings>\n";
  ASSERT_EQ("dialog", Ask("command 33027")) << where;
  Dump dump = SettledDialogs();
  GridSight grid;
  ASSERT_TRUE(AskUntil([&] {
    grid = ParseGrids(Ask("grids"));
    return grid.Row("Restore plot settings") != nullptr && grid.height > 0;
  })) << where << ": the grid has no such row:\n" << grid.text;
  // The last row, brought into sight with the wheel over the grid.
  const std::string wheel = "xdotool mousemove --sync " + std::to_string(grid.x + grid.width / 2) + " " +
                            std::to_string(grid.y + grid.height / 2) + " click --repeat 5 5";
  ASSERT_EQ(0, std::system(wheel.c_str()));
  ASSERT_TRUE(AskUntil([&] {
    grid = ParseGrids(Ask("grids"));
    const GridRow* row = grid.Row("Restore plot settings");
    return row != nullptr && grid.Shows(*row);
  })) << where << ": the wheel did not bring the row into sight:\n" << grid.text;
  const GridRow row = *grid.Row("Restore plot settings");
  // The check box at the start of the value column.
  const std::string click = "xdotool mousemove --sync " + std::to_string(row.valueX + 8) + " " +
                            std::to_string(row.y + row.height / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  SteadyShot("restore-plot-settings-ticked");
  dump = SettledDialogs();
  const Win* ok = Find(dump, "Button", 1);
  ASSERT_NE(nullptr, ok) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  EXPECT_TRUE(AskUntil([&] { return (dump = Dialogs()).Empty(); }))
      << where << ": something answered OK:\n" << dump.text;
  SteadyShot("restore-plot-settings-done");
  EXPECT_EQ(ReadFile(user), shipped) << where << ": the shipped settings were not copied";
}

// The trend of the first score against the observations has its limits
// at three standard deviations, above and below every point. The axis
// dialog's "Recalculate Scale" (the automatic scale) of the y axis keeps
// the range the plot opened with, which holds them; OK shows the plot with
// both in view.
void OzmiraDialogTour::AutomaticScalesKeepTheLimitsInView() {
  const std::string where = "the automatic y scale of t[1] against the observations";
  ASSERT_EQ("done", Ask("command 32890")) << where;
  ASSERT_EQ("dialog", Ask("command 12670")) << where;
  Dump dump = SettledDialogs();
  std::ofstream(artefacts + "/axis-dialog.txt") << dump.text;
  // The y axis' node, where the dialog has a tree of axes.
  for (const Win& tree : dump.windows) {
    if (tree.kind != "TreeCtrl" || !tree.model) continue;
    int node = -1;
    for (const char* name : {"Y Axis", "Y axis", "Y-axis", "Y"})
      if (node < 0) node = IndexOf(dump, tree.handle, "item", name);
    ASSERT_GE(node, 0) << where << ": no y axis in the tree:\n" << dump.text;
    ASSERT_EQ("picked", Ask("pick " + std::to_string(tree.handle) + " " + std::to_string(node)));
    break;
  }
  dump = SettledDialogs();
  for (const Win& sheet : dump.windows) {
    if (sheet.kind != "Dialog" || !sheet.model || sheet.items < 2) continue;
    const int tab = IndexOf(dump, sheet.handle, "tab", "Scale");
    if (tab >= 0) {
      ASSERT_EQ("picked", Ask("pick " + std::to_string(sheet.handle) + " " + std::to_string(tab)));
      break;
    }
  }
  dump = SettledDialogs();
  std::ofstream(artefacts + "/axis-dialog.txt", std::ios::app) << "== scale\n" << dump.text;
  const Win* low = Find(dump, "Edit", 12132);
  const Win* high = Find(dump, "Edit", 12126);
  const Win* recalculate = Find(dump, "Button", 12145);
  ASSERT_TRUE(low != nullptr && high != nullptr && recalculate != nullptr) << where << ":\n" << dump.text;
  const double openedLow = std::atof(low->text.c_str()), openedHigh = std::atof(high->text.c_str());
  const double span = openedHigh - openedLow;
  ASSERT_GT(span, 0) << where << ": " << low->text << " to " << high->text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*recalculate));
  double shownLow = 0, shownHigh = 0;
  EXPECT_TRUE(AskUntil([&] {
    dump = Dialogs();
    const Win* l = Find(dump, "Edit", 12132);
    const Win* h = Find(dump, "Edit", 12126);
    if (l == nullptr || h == nullptr) return false;
    shownLow = std::atof(l->text.c_str());
    shownHigh = std::atof(h->text.c_str());
    return std::abs(shownLow - openedLow) <= span * 1e-3 && std::abs(shownHigh - openedHigh) <= span * 1e-3;
  })) << where << ": the automatic range " << shownLow << " to " << shownHigh << " leaves the limits of the opened "
      << openedLow << " to " << openedHigh;
  const Win* ok = Find(dump, "Button", 1);
  ASSERT_NE(nullptr, ok) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": OK did not close the axis dialog";
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  SteadyShot("limits-kept-after-automatic");
}

// A check box's check as the channel tells it after the box's window; -1
// when it tells none.
int TourCheckOf(const std::string& dumpText, std::uintptr_t handle) {
  std::istringstream lines(dumpText);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "win") inside = f.size() > 2 && f[2] == std::to_string(handle);
    else if (inside && f[0] == "checked" && f.size() >= 2) return std::stoi(f[1]);
  }
  return -1;
}

// Change Model as a user goes to a second model beside the first: a click
// on the first variable's row, then on Y, which takes the focus (the objective
// becomes PLS and ticks "Create new model" by itself); then the clicks on
// "Create new model": the first one counts (it unticks the box) and takes
// the focus there, the next ticks it again, and Space, where the keys now
// are, unticks it once more. A click on X, then Tab back to Y, and a click
// on the box again: the first click counts after the keyboard's focus too.
// With the box ticked, OK makes M2 beside M1: the report then tells of a
// PLS model, not of the principal component model of the template; a
// scaling change later refits M2 as M3, and the status bar tells so.
void OzmiraDialogTour::TheFirstClickOnCreateNewModelCounts() {
  const std::string where = "Create new model in Change Model";
  ASSERT_EQ("dialog", Ask("command 32795")) << where;
  Dump dump = SettledDialogs();
  const Win* list = Find(dump, "ListCtrl", 1083);
  const Win* y = Find(dump, "Button", 1007);
  const Win* x = Find(dump, "Button", 1006);
  const Win* box = Find(dump, "Button", 1194);
  const Win* ok = Find(dump, "Button", 1);
  ASSERT_TRUE(list && y && x && box && ok) << dump.text;
  const Win listW = *list, yW = *y, xW = *x, boxW = *box, okW = *ok;
  // The middle of each row, where the list lays it: the model's rows are
  // as tall as the screen draws them, so a row's place in the model is its
  // place on the screen.
  std::vector<int> rowMiddles;
  {
    std::istringstream lines(dump.text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = ChannelFields(line);
      if (f[0] == "win") inside = f.size() > 2 && f[2] == std::to_string(listW.handle);
      else if (inside && f[0] == "listrow" && f.size() >= 10 && f[1] == std::to_string(rowMiddles.size()))
        rowMiddles.push_back(std::stoi(f[4]) + std::stoi(f[6]) / 2);
    }
  }
  ASSERT_FALSE(rowMiddles.empty()) << where << ": no first row\n" << dump.text;
  const int rowY = listW.y + rowMiddles[0];
  const auto click = [](int cx, int cy) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(cx) + " " + std::to_string(cy) + " click 1")
                                 .c_str()));
  };
  const auto onlySelected = [&](std::size_t row) {
    const std::vector<TourReportRow> rows = TourReportRows(Ask("dialogs"), listW.handle);
    return row < rows.size() && rows[row].selected &&
           std::count_if(rows.begin(), rows.end(), [](const TourReportRow& r) { return r.selected; }) == 1;
  };
  // A click at the middle of a lower row that shows whole selects that
  // row, not one the model would have placed there with rows of another
  // height.
  std::size_t lower = std::min<std::size_t>(3, rowMiddles.size() - 1);
  while (lower > 0 && rowMiddles[lower] + (rowMiddles[1 % rowMiddles.size()] - rowMiddles[0]) / 2 >= listW.height) --lower;
  if (lower > 0) {
    ASSERT_NO_FATAL_FAILURE(click(listW.x + 60, listW.y + rowMiddles[lower]));
    EXPECT_TRUE(AskUntil([&] { return onlySelected(lower); }))
        << where << ": the click at row " << lower << "'s middle chose another row\n" << Ask("dialogs");
  }
  const auto clickOn = [&](const Win& w) { click(w.x + w.width / 2, w.y + w.height / 2); };
  const auto focusIs = [&](const Win& w) {
    const TourFocus focus = ParseTourFocus(Ask("focus"));
    return focus.handle == w.handle && focus.keysThere;
  };
  const auto checkIs = [&](int check) { return TourCheckOf(Ask("dialogs"), boxW.handle) == check; };
  ASSERT_NO_FATAL_FAILURE(click(listW.x + 60, rowY));
  EXPECT_TRUE(AskUntil([&] {
    const std::vector<TourReportRow> rows = TourReportRows(Ask("dialogs"), listW.handle);
    return !rows.empty() && rows[0].selected &&
           std::count_if(rows.begin(), rows.end(), [](const TourReportRow& r) { return r.selected; }) == 1;
  })) << where << ": the click did not choose the first variable";
  ASSERT_NO_FATAL_FAILURE(clickOn(yW));
  EXPECT_TRUE(AskUntil([&] { return focusIs(yW); })) << where << ": the click on Y left the focus elsewhere";
  EXPECT_TRUE(AskUntil([&] { return checkIs(1); })) << where << ": a PCA model with a Y did not preset a new model";
  // The box's left part, where its square is.
  const auto clickBox = [&] { click(boxW.x + 7, boxW.y + boxW.height / 2); };
  ASSERT_NO_FATAL_FAILURE(clickBox());
  EXPECT_TRUE(AskUntil([&] { return checkIs(0); })) << where << ": the first click after Y had the focus was lost";
  EXPECT_TRUE(AskUntil([&] { return focusIs(boxW); })) << where << ": the click left the focus on Y";
  SteadyShot("create-new-model-first-click");
  ASSERT_NO_FATAL_FAILURE(clickBox());
  EXPECT_TRUE(AskUntil([&] { return checkIs(1); })) << where << ": the second click";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers space"));
  EXPECT_TRUE(AskUntil([&] { return checkIs(0); })) << where << ": Space on the box that has the focus";
  // X (the row stays selected), then Tab to Y: the keyboard's focus on Y.
  ASSERT_NO_FATAL_FAILURE(clickOn(xW));
  EXPECT_TRUE(AskUntil([&] { return focusIs(xW); })) << where;
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Tab"));
  EXPECT_TRUE(AskUntil([&] { return focusIs(yW); })) << where << ": Tab from X did not reach Y";
  ASSERT_NO_FATAL_FAILURE(clickBox());
  EXPECT_TRUE(AskUntil([&] { return checkIs(1); })) << where << ": the first click after Tab to Y was lost";
  // Y again for the variable, the box kept as the user left it (ticked).
  ASSERT_NO_FATAL_FAILURE(clickOn(yW));
  EXPECT_TRUE(AskUntil([&] { return checkIs(1); })) << where << ": the user's tick was changed by Y";
  SteadyShot("create-new-model-ticked");
  ASSERT_NO_FATAL_FAILURE(clickOn(okW));
  EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": OK did not close the dialog";
  // The report of the new model: a PLS model; the template's fixed words
  // of a principal component model are gone with it.
  std::string report;
  EXPECT_TRUE(AskUntil([&] {
    bool answered = false;
    report = screentest::AskChannel(channel, "pages", answered);
    return report.find(">PLS<") != std::string::npos;
  })) << where << ": no page tells of the PLS model";
  EXPECT_EQ(report.find("model of the sepal and petal measurements"), std::string::npos)
      << where << ": the report still tells of the overview template's model";
  // The new model's name, as its report gives it (the tour's refits before
  // have moved the first model on from M1).
  std::smatch named;
  ASSERT_TRUE(std::regex_search(report, named, std::regex("placeholderid=\"ModelName\"[^>]*>M([0-9]+)<")))
      << where << ": the report names no model";
  const int made = std::stoi(named[1].str());
  // Pareto on the ribbon refits it, and it comes back under the next
  // number: the status bar says so.
  ASSERT_EQ("done", Ask("command 32939")) << where;
  const std::string said = "pane\t0\tM" + std::to_string(made) + " was refitted as M" + std::to_string(made + 1) +
                           "; M" + std::to_string(made) + " is no longer in the project.\n";
  std::string windows;
  EXPECT_TRUE(AskUntil([&] { return (windows = Ask("windows")).find(said) != std::string::npos; }))
      << where << ": the refit of M" << made << " was not told; the status bar:\n"
      << windows.substr(std::min(windows.size(), windows.find("pane\t")), 200);
}
// A check list's rows as the channel lists them after its window: checked
// and whether it is the focused row.
struct TourCheckRow {
  bool checked = false, focused = false;
};
std::vector<TourCheckRow> TourCheckRows(const Dump& dump, std::uintptr_t handle) {
  std::vector<TourCheckRow> rows;
  std::istringstream lines(dump.text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "win") inside = f.size() > 2 && f[2] == std::to_string(handle);
    else if (inside && f[0] == "check" && f.size() >= 4) rows.push_back({f[2] == "1", f[3] == "1"});
  }
  return rows;
}

// In a dialog with a check list, Tab goes round every control in the same
// order each time and back into the list, Shift+Tab the same way back, and
// the keys are where the focus is: the list reached again by Tab moves its
// focused row on Down and toggles that row's check on Space (Space again
// takes the check back, so the dialog is left as it was).
void OzmiraDialogTour::TabRoundTheCheckList(const Dump& dump, const std::string& where) {
  const Win* list = nullptr;
  for (const Win& w : dump.windows)
    if (w.kind == "ListCtrl" && w.model && w.shown && !TourCheckRows(dump, w.handle).empty()) list = &w;
  if (list == nullptr) return;
  ++checkListsToured;
  const std::uintptr_t listHandle = list->handle;
  TourFocus focus = ParseTourFocus(Ask("focus"));
  // One key, then the focus it moved to (a dialog of two or more stops
  // moves it each time).
  auto press = [&](const char* key) {
    const TourFocus before = focus;
    EXPECT_EQ(0, std::system((std::string("xdotool key --clearmodifiers ") + key).c_str()));
    EXPECT_TRUE(AskUntil([&] {
      focus = ParseTourFocus(Ask("focus"));
      return focus.handle != before.handle;
    })) << where << ": " << key << " left the focus on " << before.kind << " " << before.handle;
    EXPECT_TRUE(focus.keysThere) << where << ": after " << key << " the focus is on " << focus.kind
                                 << " but the keys go to a " << focus.widget;
  };
  for (int i = 0; i < 30 && focus.handle != listHandle; ++i) press("Tab");
  ASSERT_EQ(focus.handle, listHandle) << where << ": Tab never reached the check list";
  std::vector<std::uintptr_t> round, again, back;
  for (std::vector<std::uintptr_t>* seen : {&round, &again}) {
    do {
      press("Tab");
      seen->push_back(focus.handle);
    } while (focus.handle != listHandle && seen->size() < 30);
  }
  ASSERT_GE(round.size(), 2u) << where;
  EXPECT_EQ(round.back(), listHandle) << where << ": Tab did not come back to the check list";
  EXPECT_EQ(again, round) << where << ": the second round of Tab went another way";
  do {
    press("shift+Tab");
    back.push_back(focus.handle);
  } while (focus.handle != listHandle && back.size() < 30);
  // Shift+Tab visits the same stops in the opposite order.
  std::vector<std::uintptr_t> expected(round.rbegin() + 1, round.rend());
  expected.push_back(listHandle);
  EXPECT_EQ(back, expected) << where << ": Shift+Tab did not go back the way Tab came";
  ASSERT_EQ(focus.handle, listHandle) << where;
  // Once more round by Tab, then the keys in the list.
  for (std::size_t i = 0; i < round.size(); ++i) press("Tab");
  ASSERT_EQ(focus.handle, listHandle) << where;
  // Space checks the current row (the first, which the list shows current,
  // when none is yet) and takes the check back; Down moves on to the next.
  const std::vector<TourCheckRow> rows = TourCheckRows(Dialogs(), listHandle);
  std::size_t row = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].focused) row = i;
  for (const bool checked : {!rows[row].checked, rows[row].checked}) {
    EXPECT_EQ(0, std::system("xdotool key --clearmodifiers space"));
    EXPECT_TRUE(AskUntil([&] {
      const std::vector<TourCheckRow> now = TourCheckRows(Dialogs(), listHandle);
      return row < now.size() && now[row].checked == checked;
    })) << where << ": Space in the check list reached by Tab did not " << (checked ? "check" : "uncheck") << " row "
        << row;
  }
  if (row + 1 < rows.size()) {
    EXPECT_EQ(0, std::system("xdotool key --clearmodifiers Down"));
    EXPECT_TRUE(AskUntil([&] {
      const std::vector<TourCheckRow> now = TourCheckRows(Dialogs(), listHandle);
      return row + 1 < now.size() && now[row + 1].focused;
    })) << where << ": Down in the check list reached by Tab did not move to row " << row + 1;
  }
}

// The rows of a list that selects several, as the channel lists them after
// its window: selected, and whether it is the focused row.
struct TourListRow {
  bool selected = false, focused = false;
};
std::vector<TourListRow> TourListRows(const Dump& dump, std::uintptr_t handle) {
  std::vector<TourListRow> rows;
  std::istringstream lines(dump.text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "win") inside = f.size() > 2 && f[2] == std::to_string(handle);
    else if (inside && f[0] == "row" && f.size() >= 4) rows.push_back({f[2] == "1", f[3] == "1"});
  }
  return rows;
}

// In a dialog with a list that selects several rows (the variables of
// Change Model), the list reached by Tab takes Down to one row and
// Shift+Down widens the selection to the next, as in any toolkit list.
void OzmiraDialogTour::WidenTheListSelectionByShiftDown(const Dump& dump, const std::string& where) {
  std::uintptr_t listHandle = 0;
  for (const Win& w : dump.windows)
    if (w.kind == "ListCtrl" && w.model && w.shown && TourListRows(dump, w.handle).size() >= 2) listHandle = w.handle;
  if (listHandle == 0) return;
  TourFocus focus = ParseTourFocus(Ask("focus"));
  for (int i = 0; i < 30 && focus.handle != listHandle; ++i) {
    const std::uintptr_t before = focus.handle;
    ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Tab"));
    AskUntil([&] {
      focus = ParseTourFocus(Ask("focus"));
      return focus.handle != before;
    });
  }
  // A list the dialog's Tab order leaves out is not one the keys can reach.
  if (focus.handle != listHandle) return;
  ++listsWidened;
  const std::size_t count = TourListRows(Dialogs(), listHandle).size();
  std::size_t row = 0;
  auto selectedAndFocused = [&](const std::vector<std::size_t>& selected, std::size_t focused) {
    const std::vector<TourListRow> now = TourListRows(Dialogs(), listHandle);
    if (now.size() != count || !now[focused].focused) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].selected != (std::find(selected.begin(), selected.end(), i) != selected.end())) return false;
    return true;
  };
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Down"));
  ASSERT_TRUE(AskUntil([&] {
    const std::vector<TourListRow> now = TourListRows(Dialogs(), listHandle);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].focused && now[i].selected) row = i;
    return std::count_if(now.begin(), now.end(), [](const TourListRow& r) { return r.selected; }) == 1 &&
           now[row].focused && now[row].selected;
  })) << where << ": Down in the list reached by Tab did not select one row";
  if (row + 1 >= count) {
    ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Up"));
    ASSERT_TRUE(AskUntil([&] { return selectedAndFocused({row - 1}, row - 1); })) << where;
    --row;
  }
  ASSERT_EQ(0, std::system("xdotool key shift+Down"));
  EXPECT_TRUE(AskUntil([&] { return selectedAndFocused({row, row + 1}, row + 1); }))
      << where << ": Shift+Down in the list did not widen the selection from row " << row << " to row " << row + 1;
}

// On the scores plot, "Show line" of the line page of the plot area
// dialog's "Ellipses" (the Hotelling ellipse, black) and "Limits" (the
// zero lines, counted in the green of the horizontal one; the vertical
// one's red is the symbols' too) takes them off the screen with OK and puts them
// back: their colour's pixels drop, then come back to the count of the
// first picture.
void OzmiraDialogTour::SwitchTheLinesOffAndOn() {
  constexpr int kShowLine = 12060;
  struct Case {
    const char* node;
    std::uint32_t colour;
  };
  for (const Case c : {Case{"Ellipses", 0x000000u}, Case{"Limits", 0x50BE50u}}) {
    SCOPED_TRACE(c.node);
    const int first = ColourOnScreen(c.colour, std::string(c.node) + "-before");
    int counts[2] = {0, 0};
    for (const bool show : {false, true}) {
      Dump dump;
      Win tree;
      ASSERT_NO_FATAL_FAILURE(OpenThePlotAreaDialog(dump, tree));
      const int node = IndexOf(dump, tree.handle, "item", c.node);
      ASSERT_GE(node, 0) << dump.text;
      ASSERT_EQ("picked", Ask("pick " + std::to_string(tree.handle) + " " + std::to_string(node)));
      dump = Dialogs();
      const Win* sheet = nullptr;
      int tab = -1;
      for (const Win& w : dump.windows)
        if (w.kind == "Dialog" && w.model && w.items > 0 && (tab = IndexOf(dump, w.handle, "tab", "Line Style")) >= 0) {
          sheet = &w;
          break;
        }
      ASSERT_NE(nullptr, sheet) << dump.text;
      ASSERT_EQ("picked", Ask("pick " + std::to_string(sheet->handle) + " " + std::to_string(tab)));
      dump = Dialogs();
      const Win* box = Find(dump, "Button", kShowLine);
      ASSERT_NE(nullptr, box) << dump.text;
      ASSERT_NO_FATAL_FAILURE(ClickOn(*box));
      const Win* ok = Find(dump, "Button", 1);
      ASSERT_NE(nullptr, ok);
      ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
      ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "OK did not close the dialog";
      counts[show ? 1 : 0] = ColourOnScreen(c.colour, std::string(c.node) + (show ? "-shown" : "-hidden"));
    }
    // A line across a plot of some hundred pixels is at least a hundred.
    EXPECT_LT(counts[0], first - 100) << "hidden " << counts[0] << ", shown " << first;
    EXPECT_EQ(first, counts[1]) << "shown again " << counts[1] << ", at first " << first;
  }
}

// On the scores plot, the plot area dialog's element tree and its sheet's
// tab row show where the keyboard is: with "Ellipses" picked (the tree has
// the focus), its label carries a dotted frame in white over its blue
// highlight, every other pixel of the label's top row; Tab then goes from
// control to control until the tab row has the focus, whose shown tab then
// carries the dotted frame (dark dots along the top of the tab, inside its
// edge) while the tree's label has none. Cancel closes the dialog.
void OzmiraDialogTour::TheFocusIsMarkedInTheTreeAndOnTheTabRow() {
  Dump dump;
  Win tree;
  ASSERT_NO_FATAL_FAILURE(OpenThePlotAreaDialog(dump, tree));
  const int node = IndexOf(dump, tree.handle, "item", "Ellipses");
  ASSERT_GE(node, 0) << dump.text;
  ASSERT_EQ("picked", Ask("pick " + std::to_string(tree.handle) + " " + std::to_string(node)));
  dump = SettledDialogs();
  // The picked item's label and the sheet's shown tab, on the screen.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box label, tab;
  const Win* sheet = nullptr;
  for (const Win& w : dump.windows)
    if (w.kind == "Dialog" && w.model && w.depth > 0 && w.items >= 2) sheet = &w;
  ASSERT_NE(nullptr, sheet) << "no sheet of two tabs for the ellipses:\n" << dump.text;
  const Win shownSheet = *sheet;
  {
    std::istringstream lines(dump.text);
    std::uintptr_t inside = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) inside = std::stoull(ChannelFields(line)[2]);
      int index = -1, left = 0, top = 0, width = 0, height = 0, selected = 0;
      if (inside == tree.handle &&
          std::sscanf(line.c_str(), "itembox\t%d\t%d\t%d\t%d\t%d", &index, &left, &top, &width, &height) == 5 &&
          index == node)
        label = {tree.x + left, tree.y + top, width, height};
      if (inside == shownSheet.handle &&
          std::sscanf(line.c_str(), "tabbox\t%d\t%d\t%d\t%d\t%d\t%d", &index, &left, &top, &width, &height,
                      &selected) == 6 &&
          selected == 1)
        tab = {shownSheet.x + left, shownSheet.y + top, width, height};
    }
  }
  ASSERT_TRUE(label.width > 10 && tab.width > 10) << dump.text;
  const auto focusHandle = [&] {
    const std::vector<std::string> f = ChannelFields(Ask("focus"));
    return f.size() >= 2 && f[0] == "focus" ? std::stoull(f[1]) : 0ull;
  };
  ASSERT_EQ(tree.handle, focusHandle()) << "the picked tree has not the focus";
  // The dots along a row: pixels of the row that pass, from x to x+width.
  const auto dots = [](const screentest::WindowShot& shot, int x, int y, int width, bool light) {
    int n = 0;
    for (int at = x; at < x + width; ++at) {
      const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + at];
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      n += light ? (r > 200 && g > 200 && b > 200) : (r < 96 && g < 96 && b < 96);
    }
    return n;
  };
  // The tab's mark lies three pixels inside its edges.
  const int markWidth = tab.width - 6;
  {
    const screentest::WindowShot shot = SteadyShot("focus-on-the-tree");
    EXPECT_GE(dots(shot, label.x, label.y, label.width, true), label.width / 2 - 2)
        << "no dotted frame on the focused tree's label";
    EXPECT_LE(dots(shot, tab.x + 3, tab.y + 3, markWidth, false), 2) << "the tab row is marked without the focus";
  }
  // Tab by Tab to the tab row (a dialog has fewer stops than this).
  bool reached = false;
  for (int press = 0; press < 40 && !reached; ++press) {
    const std::uintptr_t before = focusHandle();
    ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Tab"));
    std::uintptr_t now = before;
    ASSERT_TRUE(AskUntil([&] { return (now = focusHandle()) != before; })) << "Tab did not move the focus";
    reached = now == shownSheet.handle;
  }
  ASSERT_TRUE(reached) << "Tab never reached the tab row";
  {
    const screentest::WindowShot shot = SteadyShot("focus-on-the-tab-row");
    EXPECT_GE(dots(shot, tab.x + 3, tab.y + 3, markWidth, false), markWidth / 2 - 2)
        << "no dotted frame on the focused tab row's shown tab";
    EXPECT_LE(dots(shot, label.x, label.y, label.width, true), 2) << "the tree's label is still marked";
  }
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the focus marks"));
}

// On the scores plot, a right-click on the first series of the plot area
// dialog's tree offers Rename; chosen, it puts a box over
// the label, and the typed name with Enter is the item's label while the
// dialog stays open (Enter is the box's, not OK's). Cancel writes nothing.
void OzmiraDialogTour::RenameASeriesFromTheTreeMenu() {
  Dump dump;
  Win treeWindow;
  ASSERT_NO_FATAL_FAILURE(OpenThePlotAreaDialog(dump, treeWindow));
  const std::uintptr_t treeHandle = treeWindow.handle;
  const int series = IndexOf(dump, treeHandle, "item", "Series");
  ASSERT_GE(series, 0) << dump.text;
  const int first = series + 1;
  // The label's box on the screen, from the tree's "itembox" lines (in
  // the tree's own pixels).
  int x = -1, y = -1;
  {
    std::istringstream lines(dump.text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) inside = line.find("\t" + std::to_string(treeHandle) + "\t") != std::string::npos;
      int index = -1, left = 0, top = 0, width = 0, height = 0;
      if (inside && std::sscanf(line.c_str(), "itembox\t%d\t%d\t%d\t%d\t%d", &index, &left, &top, &width, &height) == 5 &&
          index == first) {
        x = treeWindow.x + left + width / 2;
        y = treeWindow.y + top + height / 2;
      }
    }
  }
  ASSERT_GE(x, 0) << "no box for the first series:\n" << dump.text;
  // The menu is a window of its own on the screen, new after the click;
  // its one entry is clicked.
  const std::string shownBefore = CommandOutput("xdotool search --onlyvisible --class ozmira");
  const std::string click = "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 3";
  ASSERT_EQ(0, std::system(click.c_str()));
  std::string menu;
  ASSERT_TRUE(AskUntil([&] {
    std::istringstream shown(CommandOutput("xdotool search --onlyvisible --class ozmira"));
    for (std::string id; std::getline(shown, id);)
      if (!id.empty() && shownBefore.find(id) == std::string::npos) menu = id;
    return !menu.empty();
  })) << "the right click on a series showed no menu";
  int menuX = -1, menuY = -1, menuWidth = 0, menuHeight = 0;
  {
    std::istringstream geometry(CommandOutput("xdotool getwindowgeometry --shell " + menu));
    for (std::string line; std::getline(geometry, line);) {
      std::sscanf(line.c_str(), "X=%d", &menuX);
      std::sscanf(line.c_str(), "Y=%d", &menuY);
      std::sscanf(line.c_str(), "WIDTH=%d", &menuWidth);
      std::sscanf(line.c_str(), "HEIGHT=%d", &menuHeight);
    }
  }
  ASSERT_GE(menuX, 0) << "no place for the menu " << menu;
  const std::string choose = "xdotool mousemove --sync " + std::to_string(menuX + menuWidth / 2) + " " +
                             std::to_string(menuY + menuHeight / 2) + " click 1";
  ASSERT_EQ(0, std::system(choose.c_str()));
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    for (const Win& w : dump.windows)
      if (w.kind == "Edit" && w.model && w.shown && w.Inside(treeWindow)) return true;
    return false;
  })) << "Rename put no box over the label:\n" << dump.text;
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers ctrl+a"));
  ASSERT_EQ(0, std::system("xdotool type --delay 20 Renamed"));
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Return"));
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    return IndexOf(dump, treeHandle, "item", "Renamed") == first;
  })) << "the series does not show its new name:\n" << dump.text;
  ASSERT_FALSE(dump.windows.empty()) << "Enter closed the dialog";
  ASSERT_NO_FATAL_FAILURE(Cancel(dump, "the renamed series"));
}

// On the plot window in front, a right click in the plot opens its menu; its "Save
// plot settings as..." (second from the end) opens the settings
// configuration selector with its note, its two labels, the name field
// showing "Default", the list, the delete button, OK and Cancel, all inside
// the dialog. Cancel saves nothing.
void OzmiraDialogTour::SaveThePlotSettingsFromThePlotMenu() {
  // The plot's view: the largest shown view pane of the program.
  Win view;
  for (const Win& w : ParseDump(Ask("windows")).windows)
    if (w.id == 59648 && w.kind == "Window" && w.model && w.shown && w.width * w.height > view.width * view.height)
      view = w;
  ASSERT_GT(view.width, 100) << "no plot view on the screen";
  const std::string shownBefore = CommandOutput("xdotool search --onlyvisible --class ozmira");
  const std::string click = "xdotool mousemove --sync " + std::to_string(view.x + view.width - 40) + " " +
                            std::to_string(view.y + view.height - 40) + " click 3";
  ASSERT_EQ(0, std::system(click.c_str()));
  ASSERT_TRUE(AskUntil([&] {
    std::istringstream shown(CommandOutput("xdotool search --onlyvisible --class ozmira"));
    for (std::string id; std::getline(shown, id);)
      if (!id.empty() && shownBefore.find(id) == std::string::npos) return true;
    return false;
  })) << "the right click on the plot showed no menu";
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers End Up Return"));
  Dump dump;
  ASSERT_TRUE(AskUntil([&] {
    dump = SettledDialogs();
    return Find(dump, "ListBox", 12770) != nullptr;
  })) << "the plot menu's Save plot settings as... opened no selector:\n" << dump.text;
  ASSERT_FALSE(dump.windows.empty());
  const Win dialog = dump.windows.front();
  EXPECT_EQ("Plot Settings Configuration", dialog.text);
  const Win* note = Find(dump, "Static", 12767);
  ASSERT_NE(nullptr, note) << dump.text;
  EXPECT_EQ(0u, note->text.rfind("Enter the name of the new plot setting configuration", 0)) << note->text;
  std::vector<std::string> labels;
  for (const Win& w : dump.windows)
    if (w.kind == "Static" && w.shown && w.id != 12767) labels.push_back(w.text);
  EXPECT_EQ((std::vector<std::string>{"Currently selected:", "Available configurations:"}), labels);
  const Win* list = Find(dump, "ListBox", 12770);
  ASSERT_NE(nullptr, list);
  // The plot uses the default settings: the name field shows "Default".
  const Win* name = Find(dump, "Edit", 12768);
  ASSERT_NE(nullptr, name);
  EXPECT_EQ("Default", name->text);
  for (const auto& [kind, id] : std::vector<std::pair<std::string, int>>{
           {"Edit", 12768}, {"Button", 12765}, {"Button", 1}, {"Button", 2}}) {
    const Win* w = Find(dump, kind, id);
    ASSERT_NE(nullptr, w) << kind << " " << id << " missing:\n" << dump.text;
    EXPECT_TRUE(w->Inside(dialog)) << kind << " " << id;
  }
  EXPECT_TRUE(list->Inside(dialog));
  SteadyShot("plot-settings-selector");
  ASSERT_NO_FATAL_FAILURE(Cancel(dump, "the plot settings configuration selector"));
  ASSERT_NO_FATAL_FAILURE(SwitchBackToTheDefaultPlotSettings(dialog));
}

// The leftmost and rightmost columns of dark ink in the header band of the
// plot's view (the top 26 pixels of the largest view on the screen), on a
// steady shot kept as name; -1 when there is none.
std::pair<int, int> OzmiraDialogTour::PlotHeaderInk(const std::string& name) {
  Win view;
  for (const Win& w : ParseDump(Ask("windows")).windows)
    if (w.id == 59648 && w.kind == "Window" && w.model && w.shown && w.width * w.height > view.width * view.height)
      view = w;
  EXPECT_GT(view.width, 100) << "no plot view on the screen";
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  const screentest::WindowShot shot = SteadyShot(name);
  std::pair<int, int> ink{-1, -1};
  for (int y = view.y + 2; y < view.y + 26; ++y)
    for (int x = view.x + 2; x < view.x + view.width - 2; ++x) {
      const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
      if ((p >> 16 & 0xFF) < 96 && (p >> 8 & 0xFF) < 96 && (p & 0xFF) < 96) {
        if (ink.first < 0 || x < ink.first) ink.first = x;
        ink.second = std::max(ink.second, x);
      }
    }
  plotViewMiddle = view.x + view.width / 2;
  return ink;
}

// The header and footer dialog's alignment bar (12199) under the header's
// text: its button (0 left, 1 centre, 2 right) and OK.
void OzmiraDialogTour::AlignThePlotHeader(int button) {
  ASSERT_EQ("dialog", Ask("command 12671"));
  Dump dump;
  const Win* bar = nullptr;
  ASSERT_TRUE(AskUntil([&] {
    dump = SettledDialogs();
    bar = Find(dump, "ToolBar", 12199);
    return bar != nullptr;
  })) << "no alignment bar:\n" << dump.text;
  const std::string click = "xdotool mousemove --sync " + std::to_string(bar->x + bar->width * (2 * button + 1) / 6) +
                            " " + std::to_string(bar->y + bar->height / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  const Win* ok = Find(Dialogs(), "Button", 1);
  ASSERT_NE(nullptr, ok);
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "OK left the header dialog up";
}

// The plot's look saved as the default configuration (the plot menu's
// "Save As Default Plot Settings": a centred header), then the header put at
// the right and that look saved under a name of the user's in the selector;
// opened to switch, the selector names that configuration (the view kept
// it) and opens where the save left it; a click on "Default" (the arrows
// going to the next entry and back) and OK give the plot the default
// configuration's look again, the header centred as it was saved; a
// double click on the saved name switches back to it (a configuration
// holds the look, not the header's text, which is the plot's own).
void OzmiraDialogTour::SwitchBackToTheDefaultPlotSettings(const Win& saveDialog) {
  ASSERT_EQ("done", Ask("command 12673"));
  const std::pair<int, int> centred = PlotHeaderInk("plot-header-default-look");
  ASSERT_GE(centred.first, 0) << "the plot shows no header";
  const int middle = plotViewMiddle;
  ASSERT_NEAR((centred.first + centred.second) / 2, middle, 30) << "the header is not centred to begin with";
  ASSERT_NO_FATAL_FAILURE(AlignThePlotHeader(2));
  const std::pair<int, int> right = PlotHeaderInk("plot-header-saved-look");
  ASSERT_GT(right.second, centred.second + 40) << "the header did not go to the right";

  // Saved as "Tour look".
  ASSERT_EQ("dialog", Ask("command 12674"));
  Dump dump = SettledDialogs();
  const Win* name = Find(dump, "Edit", 12768);
  ASSERT_NE(nullptr, name) << dump.text;
  ASSERT_NO_FATAL_FAILURE(ClickOn(*name));
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 'Tour look'"));
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    const Win* typed = Find(dump, "Edit", 12768);
    return typed != nullptr && typed->text == "Tour look";
  })) << dump.text;
  const Win* ok = Find(dump, "Button", 1);
  ASSERT_NE(nullptr, ok);
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "OK left the selector up";

  // The selector to switch: on the saved name, where it was.
  ASSERT_EQ("dialog", Ask("command 12676"));
  dump = SettledDialogs();
  ASSERT_FALSE(dump.windows.empty());
  const Win switchDialog = dump.windows.front();
  EXPECT_EQ(saveDialog.x, switchDialog.x) << "the selector opened elsewhere than it was";
  EXPECT_EQ(saveDialog.y, switchDialog.y) << "the selector opened elsewhere than it was";
  name = Find(dump, "Edit", 12768);
  ASSERT_NE(nullptr, name) << dump.text;
  EXPECT_EQ("Tour look", name->text) << "the view forgot the configuration it saved";
  const Win* list = Find(dump, "ListBox", 12770);
  ASSERT_NE(nullptr, list) << dump.text;
  const Win shownList = *list;
  // The rows as the list lays them out.
  std::vector<std::pair<int, int>> rows;  // top, height, from the list's corner
  {
    std::istringstream lines(dump.text);
    std::uintptr_t inside = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) inside = std::stoull(ChannelFields(line)[2]);
      int index = -1, left = 0, top = 0, width = 0, height = 0;
      if (inside == shownList.handle &&
          std::sscanf(line.c_str(), "itembox\t%d\t%d\t%d\t%d\t%d", &index, &left, &top, &width, &height) == 5)
        rows.emplace_back(top, height);
    }
  }
  // Default and the saved name.
  ASSERT_EQ(rows.size(), 2u) << dump.text;
  const auto rowClick = [&](int row, const char* clicks) {
    return "xdotool mousemove --sync " + std::to_string(shownList.x + 12) + " " +
           std::to_string(shownList.y + rows[static_cast<std::size_t>(row)].first +
                          rows[static_cast<std::size_t>(row)].second / 2) +
           " " + clicks;
  };
  const auto nameShows = [&](const std::string& text) {
    return AskUntil([&] {
      dump = Dialogs();
      const Win* now = Find(dump, "Edit", 12768);
      return now != nullptr && now->text == text;
    });
  };
  ASSERT_EQ(0, std::system(rowClick(0, "click 1").c_str()));
  EXPECT_TRUE(nameShows("Default")) << "a click on Default selected nothing:\n" << dump.text;
  ASSERT_EQ(0, std::system("xdotool key Down"));
  EXPECT_TRUE(nameShows("Tour look")) << "Down selected nothing:\n" << dump.text;
  ASSERT_EQ(0, std::system("xdotool key Up"));
  EXPECT_TRUE(nameShows("Default")) << "Up selected nothing:\n" << dump.text;
  SteadyShot("plot-settings-switch-to-default");
  ok = Find(dump, "Button", 1);
  ASSERT_NE(nullptr, ok);
  ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
  ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "OK left the selector up";
  const std::pair<int, int> switched = PlotHeaderInk("plot-with-default-settings");
  EXPECT_NEAR((switched.first + switched.second) / 2, middle, 30)
      << "the plot kept the saved look after switching to Default: header ink " << switched.first << "-"
      << switched.second;
  EXPECT_NEAR(switched.second, centred.second, 3) << "the header is not where the default look has it";

  // A double click on the saved name is OK on it.
  ASSERT_EQ("dialog", Ask("command 12676"));
  dump = SettledDialogs();
  name = Find(dump, "Edit", 12768);
  ASSERT_NE(nullptr, name);
  EXPECT_EQ("Default", name->text);
  ASSERT_EQ(0, std::system(rowClick(1, "click --repeat 2 --delay 80 1").c_str()));
  EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "the double click did not end the selector";
  const std::pair<int, int> back = PlotHeaderInk("plot-with-saved-settings-again");
  EXPECT_NEAR(back.second, right.second, 3) << "the double click did not switch to the saved look";
}

// On the scores plot, the header and footer dialog (12671): below the
// header's text field, at its right end, the alignment bar; a click on its
// right button puts the text at the field's right edge, a click on its
// left button at the left edge (the dark text's columns in a shot of the
// field). Cancel writes nothing.
void OzmiraDialogTour::AlignTheHeaderFromItsBar() {
  ASSERT_EQ("dialog", Ask("command 12671"));
  Dump dump;
  const Win* bar = nullptr;
  const Win* field = nullptr;
  ASSERT_TRUE(AskUntil([&] {
    dump = SettledDialogs();
    bar = Find(dump, "ToolBar", 12199);
    field = Find(dump, "RichEdit", 12146);
    return bar != nullptr && field != nullptr;
  })) << "no alignment bar under the header's text:\n" << dump.text;
  EXPECT_NEAR(bar->x, field->x + field->width - 66, 2) << dump.text;
  EXPECT_NEAR(bar->y, field->y + field->height + 6, 2) << dump.text;
  const Win shownField = *field, shownBar = *bar;
  // The leftmost and rightmost columns of the field that hold dark pixels.
  const auto inkColumns = [&](const std::string& name) {
    std::pair<int, int> ink{-1, -1};
    const screentest::WindowShot shot = SteadyShot(name);
    for (int y = shownField.y + 2; y < shownField.y + shownField.height - 2; ++y)
      for (int x = shownField.x + 2; x < shownField.x + shownField.width - 2; ++x) {
        const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
        if ((p >> 16 & 0xFF) < 96 && (p >> 8 & 0xFF) < 96 && (p & 0xFF) < 96) {
          if (ink.first < 0 || x < ink.first) ink.first = x;
          ink.second = std::max(ink.second, x);
        }
      }
    return ink;
  };
  // A button is a third of the bar.
  const auto press = [&](int button) {
    const std::string click = "xdotool mousemove --sync " +
                              std::to_string(shownBar.x + shownBar.width * (2 * button + 1) / 6) + " " +
                              std::to_string(shownBar.y + shownBar.height / 2) + " click 1";
    ASSERT_EQ(0, std::system(click.c_str()));
  };
  ASSERT_NO_FATAL_FAILURE(press(2));
  const std::pair<int, int> right = inkColumns("header-right");
  ASSERT_GE(right.first, 0) << "the header's text shows nothing";
  EXPECT_GT(right.second, shownField.x + shownField.width - 30) << "the text does not end at the right edge";
  ASSERT_NO_FATAL_FAILURE(press(0));
  const std::pair<int, int> left = inkColumns("header-left");
  EXPECT_LT(left.first, shownField.x + 30) << "the text does not start at the left edge";
  // The text's end moved left with it (a caret may stand anywhere).
  EXPECT_LT(left.second, right.second - 30) << "the text stayed where it was";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the header's alignment"));
}

// On the scores plot, the plot dialogs' text fields as a person types in
// them: the header's and the footer's text (the header and footer dialog's
// Header and Footer items, its rich text field) and the X axis's title (the
// axis dialog's Title tab, which shows the scores' name t[1] first), each
// clicked, Ctrl+A and a new text typed: Apply is enabled, OK puts the text
// on the plot, and the dialog opened again shows the plot's text as typed.
void OzmiraDialogTour::TypeThePlotsTextsIntoTheirFields() {
  struct Case {
    const char* name;
    UINT command;
    const char* item;  // the tree's item to choose, or none
    const char* tab;   // the sheet's tab to choose, or none
    const char* kind;
    int id;
    const char* before;  // what the field shows first, or any
    const char* typed;
  };
  const Case cases[] = {
      {"header", 12671, "Header", nullptr, "RichEdit", 12146, nullptr, "Iris scores as typed"},
      {"footer", 12671, "Footer", nullptr, "RichEdit", 12146, nullptr, "A footer as typed"},
      {"X axis title", 12670, nullptr, "Title", "Edit", 12110, "t[1]", "First component as typed"},
  };
  for (const Case& c : cases) {
    const std::string where = std::string("the ") + c.name;
    // The dialog, at the case's tree item and tab; the field found.
    const auto open = [&](Win& field) {
      ASSERT_EQ("dialog", Ask("command " + std::to_string(c.command))) << where;
      Dump dump = SettledDialogs();
      if (c.item != nullptr) {
        int item = -1;
        std::uintptr_t tree = 0;
        for (const Win& w : dump.windows)
          if (w.kind == "TreeCtrl" && w.model && (item = IndexOf(dump, w.handle, "item", c.item)) >= 0) {
            tree = w.handle;
            break;
          }
        ASSERT_GE(item, 0) << where << ": no tree item " << c.item << ":\n" << dump.text;
        ASSERT_EQ("picked", Ask("pick " + std::to_string(tree) + " " + std::to_string(item)));
      }
      if (c.tab != nullptr) {
        int tab = -1;
        std::uintptr_t sheet = 0;
        for (const Win& w : dump.windows)
          if (w.kind == "Dialog" && w.model && w.items >= 2 && (tab = IndexOf(dump, w.handle, "tab", c.tab)) >= 0) {
            sheet = w.handle;
            break;
          }
        ASSERT_GE(tab, 0) << where << ": no tab " << c.tab << ":\n" << dump.text;
        ASSERT_EQ("picked", Ask("pick " + std::to_string(sheet) + " " + std::to_string(tab)));
      }
      const Win* found = nullptr;
      ASSERT_TRUE(AskUntil([&] {
        dump = SettledDialogs();
        found = Find(dump, c.kind, c.id);
        return found != nullptr && found->width > 0;
      })) << where << ": no text field:\n" << dump.text;
      field = *found;
    };
    Win field;
    ASSERT_NO_FATAL_FAILURE(open(field));
    if (c.before != nullptr) {
      EXPECT_EQ(field.text, c.before) << where;
    }
    const Win* apply = Find(SettledDialogs(), "Button", 12006);
    ASSERT_NE(nullptr, apply) << where;
    EXPECT_FALSE(apply->sensitive) << where << ": Apply is enabled before any change";
    ASSERT_NO_FATAL_FAILURE(ClickOn(field));
    ASSERT_EQ(0, std::system(("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 '" + std::string(c.typed) + "'")
                                 .c_str()));
    Dump dump;
    EXPECT_TRUE(AskUntil([&] {
      dump = Dialogs();
      const Win* now = Find(dump, "Button", 12006);
      const Win* typed = Find(dump, c.kind, c.id);
      return now != nullptr && now->sensitive && typed != nullptr && typed->text == c.typed;
    })) << where << ": after typing, Apply is grey or the field holds other text:\n" << dump.text;
    const Win* ok = Find(dump, "Button", 1);
    ASSERT_NE(nullptr, ok) << dump.text;
    ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
    ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": OK left the dialog up";
    // The plot's own text, as the dialog reads it from the plot again.
    ASSERT_NO_FATAL_FAILURE(open(field));
    EXPECT_EQ(field.text, c.typed) << where << ": the plot's text";
    ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
    ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); }));
  }
}

// On the scores plot, the symbol colour of the plot area dialog's first
// series (12031) opens its grid of colours as the desktop opens a
// drop-down: a borderless window the window manager neither frames nor
// moves (override-redirect, a child of the root window itself), its
// top-left corner at the button's bottom-left. While it is up it takes the
// keys, the dialog behind it being modal: Right twice goes from the
// series' colour (not one of the grid's, so "More Colors..." is the
// current entry) past "Automatic" to the first colour, black, which Return
// takes, and the button then names it. Opened again, Escape closes the
// grid and leaves black. Cancel leaves the plot as it was.
void OzmiraDialogTour::PickASymbolColourFromTheGridUnderItsButton() {
  constexpr int kSymbolColour = 12031;
  const std::string where = "the symbol colour's grid";
  Dump dump;
  Win tree;
  ASSERT_NO_FATAL_FAILURE(OpenThePlotAreaDialog(dump, tree));
  const Win* found = Find(dump, "Button", kSymbolColour);
  ASSERT_NE(nullptr, found) << dump.text;
  const Win button = *found;
  // The program's top-level windows without a frame kind of their own: the
  // grid while it is up.
  const auto grids = [&] {
    std::vector<Win> out;
    for (const Win& w : ParseDump(Ask("windows")).windows)
      if (w.depth == 0 && w.kind == "Window" && w.model && w.shown && w.width > 0) out.push_back(w);
    return out;
  };
  const auto openTheGrid = [&](Win& grid) {
    ASSERT_TRUE(grids().empty()) << where << ": a grid is up before the click";
    ASSERT_NO_FATAL_FAILURE(ClickOn(button));
    std::vector<Win> shown;
    ASSERT_TRUE(AskUntil([&] { return !(shown = grids()).empty(); })) << where << ": the click opened no grid";
    grid = shown.front();
  };
  Win grid;
  ASSERT_NO_FATAL_FAILURE(openTheGrid(grid));
  EXPECT_EQ(button.x, grid.x) << where << " is not under the button's left edge";
  EXPECT_EQ(button.y + button.height, grid.y) << where << " is not right below the button";
  // The X window at the grid's place, among the root window's own children.
  const std::string geometry = std::to_string(grid.width) + "x" + std::to_string(grid.height) + "+" +
                               std::to_string(grid.x) + "+" + std::to_string(grid.y) + " ";
  std::string onScreen;
  ASSERT_TRUE(AskUntil([&] {
    std::istringstream children(CommandOutput("xwininfo -root -children 2>/dev/null"));
    for (std::string line; std::getline(children, line);)
      if (line.find(geometry) != std::string::npos) onScreen = line;
    return !onScreen.empty();
  })) << where << " at " << geometry << "is no window of the root's own (the window manager framed it):\n"
      << CommandOutput("xwininfo -root -tree 2>/dev/null");
  const std::string id = onScreen.substr(onScreen.find("0x"), onScreen.find(' ', onScreen.find("0x")) - onScreen.find("0x"));
  EXPECT_NE(std::string::npos, CommandOutput("xwininfo -id " + id + " 2>/dev/null").find("Override Redirect State: yes"))
      << where << " is a window the window manager manages";
  ASSERT_EQ(0, std::system("xdotool key Right key Right key Return"));
  EXPECT_TRUE(AskUntil([&] { return grids().empty(); })) << where << ": Return did not take the colour";
  const auto buttonText = [&] {
    const Win* shown = Find(Dialogs(), "Button", kSymbolColour);
    return shown != nullptr ? shown->text : std::string("(no button)");
  };
  std::string text;
  EXPECT_TRUE(AskUntil([&] { return (text = buttonText()) == "Black"; }))
      << where << ": the keys chose \"" << text << "\", not black";
  ASSERT_NO_FATAL_FAILURE(openTheGrid(grid));
  ASSERT_EQ(0, std::system("xdotool key Escape"));
  EXPECT_TRUE(AskUntil([&] { return grids().empty(); })) << where << ": Escape did not close the grid";
  EXPECT_EQ("Black", buttonText()) << where << ": Escape changed the colour";
  ASSERT_FALSE(Dialogs().Empty()) << where << ": Escape closed the dialog as well";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
}

// On the scores plot, the pointer rests on a ribbon button when a modal
// dialog comes up (the plot area dialog, as the button that opens a dialog
// is under the pointer when it does), then leaves it for the dialog's
// Cancel. After the dialog, with the pointer resting on a button of
// another group, that button is the only one the ribbon shows hovered: the
// toolkit gave the pointer's leaving to the modal dialog alone, and the
// first button kept its hover look beside the new one.
void OzmiraDialogTour::NoRibbonHoverStaysBehindADialog() {
  struct Box {
    int id, x, y, width, height;
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  };
  std::vector<Box> panels, buttons;
  std::istringstream lines(Ask("ribbon"));
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = ChannelFields(line);
    if (f[0] == "panel" && f.size() >= 6 && f[1] == "0")
      panels.push_back({0, std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
    if (f[0] == "button" && f.size() >= 6)
      buttons.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
  }
  ASSERT_FALSE(buttons.empty()) << "no ribbon buttons";
  const auto panelOf = [&](const Box& b) {
    for (std::size_t i = 0; i < panels.size(); ++i)
      if (panels[i].Holds(b.x + b.width / 2, b.y + b.height / 2)) return static_cast<int>(i);
    return -1;
  };
  const Box first = buttons.front();
  const auto other = std::find_if(buttons.begin(), buttons.end(),
                                  [&](const Box& b) { return panelOf(b) >= 0 && panelOf(b) != panelOf(first); });
  ASSERT_NE(other, buttons.end()) << "the ribbon's page has one group";
  const Box second = *other;
  const auto restOn = [](const Box& b) {
    const int x = b.x + b.width / 2, y = b.y + b.height / 2;
    return std::system(("xdotool mousemove --sync " + std::to_string(x - 1) + " " + std::to_string(y - 1) +
                        " mousemove --sync " + std::to_string(x) + " " + std::to_string(y))
                           .c_str());
  };
  const auto hovered = [&] {
    std::vector<int> ids;
    std::istringstream shown(Ask("ribbon"));
    for (std::string line; std::getline(shown, line);) {
      const std::vector<std::string> f = ChannelFields(line);
      if (f[0] == "hovered" && f.size() >= 2) ids.push_back(std::stoi(f[1]));
    }
    return ids;
  };
  std::vector<int> now;
  ASSERT_EQ(0, restOn(first));
  ASSERT_TRUE(AskUntil([&] { return (now = hovered()) == std::vector<int>{first.id}; }))
      << "the button " << first.id << " under the pointer is not the hovered one: " << ::testing::PrintToString(now);
  Dump dump;
  Win tree;
  ASSERT_NO_FATAL_FAILURE(OpenThePlotAreaDialog(dump, tree));
  ASSERT_NO_FATAL_FAILURE(Cancel(dump, "the plot area dialog over a hovered ribbon button"));
  ASSERT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << "Cancel did not close the plot area dialog";
  ASSERT_EQ(0, restOn(second));
  EXPECT_TRUE(AskUntil([&] { return (now = hovered()) == std::vector<int>{second.id}; }))
      << "after the dialog the ribbon shows " << ::testing::PrintToString(now) << " hovered, the pointer resting on "
      << second.id << " (" << first.id << " was under it when the dialog came up)";
  ASSERT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
}

// On the scores plot, the header and footer dialog's font page: the face,
// style and size boxes show their lists open; a click into the size box's
// edit field takes the typing, and the box holds at most four characters
// ("123456" leaves "1234"); a click on a row of the style list chooses it.
// Cancel writes nothing.
void OzmiraDialogTour::TypeASizeOfAtMostFourCharacters() {
  ASSERT_EQ("dialog", Ask("command 12671"));
  Dump dump;
  const Win* sheet = nullptr;
  int fontTab = -1;
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    sheet = nullptr;
    for (const Win& w : dump.windows)
      if (w.kind == "Dialog" && w.model && w.items >= 2 && IndexOf(dump, w.handle, "tab", "Font") >= 0) sheet = &w;
    if (sheet != nullptr) fontTab = IndexOf(dump, sheet->handle, "tab", "Font");
    return sheet != nullptr;
  })) << "no sheet with a Font tab:\n" << dump.text;
  EXPECT_EQ("picked", Ask("pick " + std::to_string(sheet->handle) + " " + std::to_string(fontTab)));
  const Win* size = nullptr;
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    size = Find(dump, "ComboBox", 12055);
    return size != nullptr;
  })) << "the font page shows no size box:\n" << dump.text;
  // The box's edit field is its top row (21 pixels); its list stays open
  // below it, rows of 16 pixels.
  constexpr int kEditRow = 21, kListRow = 16;
  EXPECT_GT(size->height, kEditRow + 3 * kListRow) << "the size list is not open under its field:\n" << dump.text;
  const std::string click = "xdotool mousemove --sync " + std::to_string(size->x + 8) + " " +
                            std::to_string(size->y + kEditRow / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  ASSERT_EQ(0, std::system("xdotool type --delay 20 123456"));
  // The dialog's combo box of that identifier shows the text.
  auto boxShows = [&](int id, const std::string& text) {
    return AskUntil([&] {
      dump = Dialogs();
      const Win* box = Find(dump, "ComboBox", id);
      return box != nullptr && box->text == text;
    });
  };
  EXPECT_TRUE(boxShows(12055, "1234")) << "the size box does not hold the first four characters typed:\n"
                                       << dump.text;
  // A click on the second row of the open style list ("Regular", "Bold",
  // "Italic", "Bold Italic") chooses "Bold".
  const Win* style = Find(dump, "ComboBox", 12056);
  ASSERT_NE(nullptr, style) << dump.text;
  const std::string bold = "xdotool mousemove --sync " + std::to_string(style->x + 10) + " " +
                           std::to_string(style->y + kEditRow + 2 + kListRow + kListRow / 2) + " click 1";
  ASSERT_EQ(0, std::system(bold.c_str()));
  EXPECT_TRUE(boxShows(12056, "Bold")) << "a click on the style list's second row does not choose Bold:\n"
                                       << dump.text;
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  // At 1234 points the sample box holds only the room above the letters.
  SteadyShot("font-page-open-lists");
  // A size the box can show: the sample is drawn bold at 36 points.
  ASSERT_EQ(0, std::system(click.c_str()));
  ASSERT_EQ(0, std::system("xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace"));
  ASSERT_EQ(0, std::system("xdotool type --delay 20 36"));
  EXPECT_TRUE(boxShows(12055, "36")) << "the size box does not take a new size:\n" << dump.text;
  EXPECT_EQ(0, std::system("xdotool mousemove --sync 2 2"));
  SteadyShot("font-page-bold-sample");
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the typed font size"));
}

// The 3D plot's settings dialog (32771, "Plot settings...") edits the plot
// of the active window: when that window is closed with Ctrl+F4 the dialog
// stays, its tree empty and its page the no-properties one, and the program
// goes on; Cancel then closes it.
void OzmiraDialogTour::CloseThe3DPlotUnderItsSettings() {
  auto treeItems = [](const Dump& dump) {
    for (const Win& w : dump.windows)
      if (w.kind == "TreeCtrl" && w.model) return w.items;
    return -1;
  };
  ASSERT_EQ("done", Ask("command 32771"));
  Dump dump;
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    return treeItems(dump) > 0;
  })) << "the settings dialog shows no tree of the 3D plot:\n" << dump.text;
  const std::string main = screentest::VisibleWindowNamed("^Ozmira - iris$");
  ASSERT_FALSE(main.empty());
  ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + main + " key --clearmodifiers ctrl+F4").c_str()));
  EXPECT_TRUE(AskUntil([&] {
    dump = Dialogs();
    return treeItems(dump) == 0;
  })) << "the settings dialog still shows the closed plot's tree:\n" << dump.text;
  bool noProperties = false;
  for (const Win& w : dump.windows)
    noProperties = noProperties || (w.kind == "Dialog" && w.model && IndexOf(dump, w.handle, "tab", "Properties") >= 0);
  EXPECT_TRUE(noProperties) << dump.text;
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the settings of a closed 3D plot"));
}

// What the "windows" answer shows of the Find pane (window 182): the forms
// of its open groups, their field, operator and value boxes, and its
// two-groups box below the groups; only windows the screen shows.
struct FindPaneView {
  std::vector<Win> forms, fields, operators, values;
  // The "and"/"or" buttons and the second operators and values.
  std::vector<Win> radios, seconds;
  bool hasTwoGroups = false;
  Win twoGroups;
  Dump dump;
};

FindPaneView ViewOfFindPane(const std::string& answer) {
  FindPaneView v;
  v.dump = ParseDump(answer);
  int paneDepth = -1;
  for (const Win& w : v.dump.windows) {
    if (paneDepth >= 0 && w.depth <= paneDepth) paneDepth = -1;
    if (w.kind == "Window" && w.id == 182) {
      paneDepth = w.depth;
      continue;
    }
    if (paneDepth < 0 || !w.model || !w.shown || w.width <= 0) continue;
    if (w.kind == "Dialog") v.forms.push_back(w);
    if (w.kind == "ComboBox" && w.id == 1193) v.fields.push_back(w);
    if (w.kind == "ComboBox" && w.id == 1093) v.operators.push_back(w);
    if (w.kind == "ComboBox" && w.id == 1087) v.values.push_back(w);
    if (w.kind == "Button" && (w.id == 1090 || w.id == 1091)) v.radios.push_back(w);
    if (w.kind == "ComboBox" && (w.id == 1092 || w.id == 1088)) v.seconds.push_back(w);
  }
  for (const Win& w : v.dump.windows)
    if (w.kind == "Button" && w.id == 1188 && w.model && w.shown) {
      v.twoGroups = w;
      v.hasTwoGroups = true;
    }
  return v;
}

// The Find pane with the scores plot active, as a person uses it: the
// first group's form and the pane's buttons below it; a click on the
// caption between them ("And...") opens the second group, whose form
// offers the same fields. In the first group, "Sepal.Length" and "is
// greater than or equal to" chosen, a click on the value box opens the
// sliders; five steps of the value slider with the arrow key write the
// value it maps to over the data's range (the smallest and largest
// Sepal.Length of the shipped table); Escape closes them.
void OzmiraDialogTour::UseTheFindPane() {
  ASSERT_EQ("done", Ask("command 57636"));
  FindPaneView pane;
  ASSERT_TRUE(AskUntil([&] {
    pane = ViewOfFindPane(Ask("windows"));
    return pane.forms.size() == 1 && pane.hasTwoGroups;
  })) << "the Find pane shows " << pane.forms.size() << " forms:\n" << pane.dump.text;
  const Win first = pane.forms.front(), box = pane.twoGroups;
  EXPECT_GT(box.y, first.y + first.height) << "the pane's buttons are not below the first group";
  ASSERT_EQ(1u, pane.fields.size());
  // The boxes at the form's right end inside it: one reaching past its
  // edge is cut there.
  for (const std::vector<Win>* boxes : {&pane.fields, &pane.values})
    for (const Win& b : *boxes)
      EXPECT_LE(b.x + b.width, first.x + first.width) << "a box of the Find pane reaches past its form's right edge";
  const int fieldCount = IndexOf(pane.dump, pane.fields.front().handle, "entry", "Species") + 1;
  EXPECT_GT(fieldCount, 1) << "the field list holds no variables";

  // The second group's caption lies between the first group and the box.
  const std::string click = "xdotool mousemove --sync " + std::to_string(first.x + 30) + " " +
                            std::to_string((first.y + first.height + box.y) / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  ASSERT_TRUE(AskUntil([&] {
    pane = ViewOfFindPane(Ask("windows"));
    return pane.forms.size() == 2;
  })) << "the second group did not open:\n" << pane.dump.text;
  ASSERT_EQ(2u, pane.fields.size());
  EXPECT_EQ(fieldCount, IndexOf(pane.dump, pane.fields[1].handle, "entry", "Species") + 1);
  EXPECT_GT(pane.forms[1].y, pane.forms[0].y + pane.forms[0].height);
  ASSERT_TRUE(pane.hasTwoGroups);
  EXPECT_GT(pane.twoGroups.y, pane.forms[1].y + pane.forms[1].height);

  // The first group's condition.
  const int field = IndexOf(pane.dump, pane.fields.front().handle, "entry", "Sepal.Length");
  ASSERT_GE(field, 0) << pane.dump.text;
  ASSERT_EQ("picked", Ask("pick " + std::to_string(pane.fields.front().handle) + " " + std::to_string(field)));
  pane = ViewOfFindPane(Ask("windows"));
  ASSERT_FALSE(pane.operators.empty());
  const int op = IndexOf(pane.dump, pane.operators.front().handle, "entry", "is greater than or equal to");
  ASSERT_GE(op, 0) << pane.dump.text;
  ASSERT_EQ("picked", Ask("pick " + std::to_string(pane.operators.front().handle) + " " + std::to_string(op)));
  pane = ViewOfFindPane(Ask("windows"));
  ASSERT_FALSE(pane.values.empty());
  const Win value = pane.values.front();
  // The box's arrow opens the sliders (its text takes typing).
  const std::string arrow = "xdotool mousemove --sync " + std::to_string(value.x + value.width - 9) + " " +
                            std::to_string(value.y + value.height / 2) + " click 1";
  ASSERT_EQ(0, std::system(arrow.c_str()));
  EXPECT_FALSE(screentest::VisibleWindowNamed("^Find value sliders$").empty()) << "no sliders opened";

  // The data's range of the field.
  std::istringstream table(ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv"));
  std::string line;
  std::getline(table, line);
  float low = 1e9f, high = -1e9f;
  while (std::getline(table, line)) {
    std::istringstream cells(line);
    std::string id, length;
    std::getline(cells, id, ',');
    std::getline(cells, length, ',');
    low = std::min(low, std::stof(length));
    high = std::max(high, std::stof(length));
  }
  const std::string expected = AsTheProgramWritesIt(FindMappedValue(5, 0, 100, low, high));
  ASSERT_EQ(0, std::system("xdotool key Right Right Right Right Right"));
  std::string shown;
  EXPECT_TRUE(AskUntil([&] {
    const FindPaneView now = ViewOfFindPane(Ask("windows"));
    shown = now.values.empty() ? "(no value box)" : now.values.front().text;
    return shown == expected;
  })) << "the value box shows \"" << shown << "\", not " << expected;
  ASSERT_EQ(0, std::system("xdotool key Escape"));
  EXPECT_TRUE(AskUntil([] {
    return CommandOutput("xdotool search --onlyvisible --name '^Find value sliders$' 2>/dev/null").empty();
  })) << "Escape did not close the sliders";

  // A click into the box's text gives it the keys and opens nothing: a
  // typed 6.55 takes the place of the sliders' value, Backspace takes its
  // last digit back, the 6.5 left stays, and Return
  // (or the search a moment after the typing) marks the flowers whose
  // Sepal.Length is at least 6.5, as many as the group-differences dialog
  // then counts as marked.
  ASSERT_NO_FATAL_FAILURE(ClickOn(value));
  EXPECT_TRUE(CommandOutput("xdotool search --onlyvisible --name '^Find value sliders$' 2>/dev/null").empty())
      << "a click into the value box's text opened the sliders";
  ASSERT_EQ(0, std::system("xdotool type --delay 20 6.55"));
  ASSERT_EQ(0, std::system("xdotool key BackSpace"));
  ASSERT_EQ(0, std::system("xdotool key Return"));
  EXPECT_TRUE(AskUntil([&] {
    const FindPaneView now = ViewOfFindPane(Ask("windows"));
    shown = now.values.empty() ? "(no value box)" : now.values.front().text;
    return shown == "6.5";
  })) << "the value box shows \"" << shown << "\" after 6.5 was typed";
  const screentest::WindowShot shot = SteadyShot("find-pane-typed-value");
  // Each control of the first group has its room: the "and"/"or" buttons
  // between the operator rows, and the drop-downs' borders unbroken (the
  // group's remove button above the field box, the buttons below the
  // operator box).
  {
    const FindPaneView now = ViewOfFindPane(Ask("windows"));
    ASSERT_FALSE(now.fields.empty() || now.operators.empty() || now.values.empty());
    auto overlap = [](const Win& a, const Win& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const Win firstForm = now.forms.front();
    for (const Win& radio : now.radios) {
      if (!overlap(radio, firstForm)) continue;
      for (const std::vector<Win>* boxes : {&now.operators, &now.values, &now.seconds, &now.fields})
        for (const Win& b : *boxes)
          EXPECT_FALSE(overlap(radio, b)) << "the button " << radio.text << " at " << radio.x << "," << radio.y << " "
                                          << radio.width << "x" << radio.height << " covers the box at " << b.x << ","
                                          << b.y << " " << b.width << "x" << b.height;
    }
    auto unbroken = [&](const Win& b, int y) {
      if (y < 0 || y >= shot.height || b.x + b.width > shot.width) return false;
      const std::uint32_t border = shot.pixels[static_cast<std::size_t>(y * shot.width + b.x + 3)];
      for (int x = b.x + 3; x < b.x + b.width - 3; ++x)
        if (shot.pixels[static_cast<std::size_t>(y * shot.width + x)] != border) return false;
      return true;
    };
    EXPECT_TRUE(unbroken(now.fields.front(), now.fields.front().y)) << "the field box's top border is broken";
    const Win op = now.operators.front();
    EXPECT_TRUE(unbroken(op, op.y + op.height - 1)) << "the operator box's bottom border is broken";
  }
  int atLeast = 0;
  table.clear();
  table.str(ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv"));
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream cells(line);
    std::string id, length;
    std::getline(cells, id, ',');
    std::getline(cells, length, ',');
    atLeast += std::stof(length) >= 6.5f;
  }
  ASSERT_EQ("dialog", Ask("command 32797"));
  std::string counted;
  EXPECT_TRUE(AskUntil([&] {
    const Dump dump = Dialogs();
    const Win* count = Find(dump, "Static", 1070);
    counted = count != nullptr ? count->text : "(no count)";
    return counted.rfind(std::to_string(atLeast) + " ", 0) == 0;
  })) << "the marked flowers are \"" << counted << "\", not the " << atLeast << " of Sepal.Length >= 6.5";
  ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), "the group differences of the found flowers"));
}

// The observations' values as a spectrum (the filtered-spectrum command):
// the Settings pane's "Select observations" list offers, after "Select
// all" and "Select none", each observation by its identifier, in the
// table's order (the shipped table's flowers, numbered as its first
// column numbers them).
void OzmiraDialogTour::ChooseObservationsOfTheSpectrum() {
  std::vector<std::string> flowers{"Select all", "Select none"};
  std::istringstream table(ReadFile(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv"));
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) flowers.push_back(line.substr(0, line.find(',')));
  ASSERT_EQ("done", Ask("command 32892"));
  ASSERT_EQ("done", Ask("command 33034"));
  std::vector<std::string> entries;
  Dump dump;
  EXPECT_TRUE(AskUntil([&] {
    dump = ParseDump(Ask("windows"));
    for (const Win& w : dump.windows)
      if (w.kind == "ComboBox" && w.model && w.shown && IndexOf(dump, w.handle, "entry", "Select none") == 1) {
        entries = EntriesOf(dump, w.handle);
        return entries == flowers;
      }
    return false;
  })) << entries.size() << " entries for the " << flowers.size() - 2 << " flowers, the third \""
      << (entries.size() > 2 ? entries[2] : std::string()) << "\":\n" << dump.text;
}

// The report window's "Template Settings" tab: a click on the value of
// "Force number of components" selects its row and the grid shows its
// editor there, with the focus; Down then selects the rows one after the
// other as they are listed (the grid scrolling them into sight) down to
// "Color By", whose editor is its field and its "..." button; Up and Down
// step back and forth; the "..." button opens the colour-by dialog, which
// Cancel closes; the Report tab is then chosen again.
void OzmiraDialogTour::TheTemplateSettingsGridAnswersTheMouseAndKeys() {
  const Dump frame = ParseDump(Ask("windows"));
  const Win* tabs = nullptr;
  int tab = -1;
  for (const Win& w : frame.windows)
    if (w.items > 0 && (tab = IndexOf(frame, w.handle, "tab", "Template Settings")) >= 0) {
      tabs = &w;
      break;
    }
  ASSERT_NE(nullptr, tabs) << frame.text;
  const std::uintptr_t tabsHandle = tabs->handle;
  ASSERT_EQ("picked", Ask("pick " + std::to_string(tabsHandle) + " " + std::to_string(tab)));
  const std::string first = "Force number of components", last = "Color By";
  GridSight grid;
  ASSERT_TRUE(AskUntil([&] {
    grid = ParseGrids(Ask("grids"));
    const GridRow* row = grid.Row(first);
    return row != nullptr && grid.Shows(*row) && grid.Row(last) != nullptr;
  })) << grid.text;
  std::ofstream(artefacts + "/grid.txt", std::ios::app) << "== shown\n" << grid.text;
  std::vector<std::string> order;
  for (const GridRow& r : grid.rows) order.push_back(r.label);
  const auto from = std::find(order.begin(), order.end(), first), to = std::find(order.begin(), order.end(), last);
  ASSERT_TRUE(from < to) << grid.text;

  const GridRow row = *grid.Row(first);
  const std::string click = "xdotool mousemove --sync " + std::to_string(row.valueX + 30) + " " +
                            std::to_string(row.y + row.height / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  EXPECT_TRUE(AskUntil([&] {
    grid = ParseGrids(Ask("grids"));
    return grid.Selected() == first && grid.ShownEditors() >= 1 && grid.focused;
  })) << "a click on \"" << first << "\" showed no editor with the focus:\n" << grid.text;
  auto press = [&](const std::string& key, const std::string& wanted) {
    ASSERT_EQ(0, std::system(("xdotool key --clearmodifiers " + key).c_str()));
    EXPECT_TRUE(AskUntil([&] {
      grid = ParseGrids(Ask("grids"));
      const GridRow* selected = grid.Row(wanted);
      return grid.Selected() == wanted && selected != nullptr && grid.Shows(*selected);
    })) << key << " selected \"" << grid.Selected() << "\", not \"" << wanted << "\" in sight:\n" << grid.text;
  };
  for (auto at = from + 1; at <= to; ++at) ASSERT_NO_FATAL_FAILURE(press("Down", *at));
  ASSERT_NO_FATAL_FAILURE(press("Up", *(to - 1)));
  ASSERT_NO_FATAL_FAILURE(press("Down", last));
  // The field and the "..." button, the button at the row's right end.
  ASSERT_TRUE(AskUntil([&] {
    grid = ParseGrids(Ask("grids"));
    return grid.ShownEditors() >= 2;
  })) << "\"" << last << "\" shows no field and button:\n" << grid.text;
  std::ofstream(artefacts + "/grid.txt", std::ios::app) << "== " << last << "\n" << grid.text;
  const GridEditor* button = nullptr;
  for (const GridEditor& e : grid.editors)
    if (e.shown && (button == nullptr || e.x > button->x)) button = &e;
  ASSERT_NE(nullptr, button);
  const std::string buttonClick = "xdotool mousemove --sync " + std::to_string(button->x + button->width / 2) + " " +
                                  std::to_string(button->y + button->height / 2) + " click 1";
  ASSERT_EQ(0, std::system(buttonClick.c_str()));
  Dump dialog;
  ASSERT_TRUE(AskUntil([&] {
    dialog = Dialogs();
    return !dialog.windows.empty();
  })) << "the \"...\" button of \"" << last << "\" opened nothing";
  EXPECT_EQ(last, dialog.windows.front().text);
  EXPECT_TRUE(dialog.windows.front().modal);
  ASSERT_NO_FATAL_FAILURE(Cancel(dialog, "the colour-by dialog of the Template Settings tab"));
  ASSERT_EQ("picked", Ask("pick " + std::to_string(tabsHandle) + " 0"));
}

// On the report page, the "Styles And Formatting" sheet (29200), a
// top-level modal dialog: in a shot of the screen each tab of its tab row,
// where the sheet lays it ("tabbox" lines, in the sheet's client pixels),
// holds the dark ink of its caption on both sides of its middle, and the
// shown page's tab is drawn as selected (raised above the row, so its top
// edge is a line where the others show the sheet's face, and filled
// lighter than they are). A click on the second tab shows that page's
// controls in place of the first one's and moves the selection there.
// Cancel closes it.
void OzmiraDialogTour::TheStylesSheetDrawsItsTabRow() {
  struct TabBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool selected = false;
  };
  ASSERT_EQ("dialog", Ask("command 29200"));
  Dump dump;
  ASSERT_TRUE(AskUntil([&] {
    dump = SettledDialogs();
    return !dump.windows.empty() && dump.windows.front().items >= 2;
  })) << "no sheet of two tabs came up:\n" << dump.text;
  const Win sheet = dump.windows.front();
  EXPECT_EQ("Styles And Formatting", sheet.text);
  const auto boxesOf = [&](const Dump& d) {
    std::vector<TabBox> boxes;
    std::istringstream lines(d.text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("win\t", 0) == 0) inside = line.find("\t" + std::to_string(sheet.handle) + "\t") != std::string::npos;
      int index = -1, left = 0, top = 0, width = 0, height = 0, selected = 0;
      if (inside && std::sscanf(line.c_str(), "tabbox\t%d\t%d\t%d\t%d\t%d\t%d", &index, &left, &top, &width, &height,
                                &selected) == 6 &&
          index == static_cast<int>(boxes.size()))
        boxes.push_back({sheet.x + left, sheet.y + top, width, height, selected == 1});
    }
    return boxes;
  };
  const auto pixel = [](const screentest::WindowShot& shot, int x, int y) {
    const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
    return std::array<int, 3>{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
  };
  const auto brightness = [&](const screentest::WindowShot& shot, int x, int y) {
    const std::array<int, 3> c = pixel(shot, x, y);
    return c[0] + c[1] + c[2];
  };
  // Each tab's caption is drawn in its box, and only the tab of the page
  // up is drawn as selected.
  const auto expectTabRow = [&](const std::vector<TabBox>& boxes, int up, const std::string& name) {
    ASSERT_EQ(static_cast<std::size_t>(sheet.items), boxes.size()) << dump.text;
    const screentest::WindowShot shot = SteadyShot(name);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE("tab " + std::to_string(i));
      const TabBox& b = boxes[i];
      ASSERT_TRUE(b.width > 8 && b.height > 8 && b.x >= 0 && b.y >= 0 && b.x + b.width <= shot.width &&
                  b.y + b.height <= shot.height);
      EXPECT_EQ(static_cast<int>(i) == up, b.selected);
      int leftInk = 0, rightInk = 0;
      for (int y = b.y + 3; y < b.y + b.height - 2; ++y)
        for (int x = b.x + 2; x < b.x + b.width - 2; ++x) {
          const std::array<int, 3> c = pixel(shot, x, y);
          if (c[0] < 96 && c[1] < 96 && c[2] < 96) (x < b.x + b.width / 2 ? leftInk : rightInk) += 1;
        }
      // A caption of a few letters has tens of dark pixels on each side.
      EXPECT_GT(leftInk, 10) << name << ": no caption in the left half of the tab";
      EXPECT_GT(rightInk, 10) << name << ": no caption in the right half of the tab";
    }
    const TabBox& selected = boxes[static_cast<std::size_t>(up)];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (static_cast<int>(i) == up) continue;
      const TabBox& other = boxes[i];
      // The selected tab stands higher: its top edge is darker than the
      // same row over another tab, and its face is lighter than theirs.
      EXPECT_LT(brightness(shot, selected.x + 4, selected.y), brightness(shot, other.x + 4, other.y) - 60)
          << name << ": the selected tab is not raised above tab " << i;
      EXPECT_GT(brightness(shot, selected.x + 3, selected.y + selected.height - 4),
                brightness(shot, other.x + 3, other.y + other.height - 4))
          << name << ": the selected tab is not lighter than tab " << i;
    }
  };
  ASSERT_NO_FATAL_FAILURE(expectTabRow(boxesOf(dump), 0, "styles-first-tab"));
  // The second page's CSS field (29226) and the first page's selector
  // (29236) tell which page is up.
  constexpr int kCssField = 29226, kSelector = 29236;
  EXPECT_NE(nullptr, Find(dump, "ComboBox", kSelector)) << dump.text;
  EXPECT_EQ(nullptr, Find(dump, "Edit", kCssField)) << dump.text;
  const TabBox second = boxesOf(dump).at(1);
  const std::string click = "xdotool mousemove --sync " + std::to_string(second.x + second.width / 2) + " " +
                            std::to_string(second.y + second.height / 2) + " click 1";
  ASSERT_EQ(0, std::system(click.c_str()));
  ASSERT_TRUE(AskUntil([&] {
    dump = Dialogs();
    return Find(dump, "Edit", kCssField) != nullptr;
  })) << "the click on the second tab did not show its page:\n" << dump.text;
  EXPECT_EQ(nullptr, Find(dump, "ComboBox", kSelector)) << "the first page is still shown:\n" << dump.text;
  ExpectShownAsTheModelSays(dump, "the styles sheet's second tab");
  ASSERT_NO_FATAL_FAILURE(expectTabRow(boxesOf(dump), 1, "styles-second-tab"));
  ASSERT_NO_FATAL_FAILURE(Cancel(dump, "the styles sheet"));
}

TEST_F(OzmiraDialogTour, EveryRegisteredDialogShowsTheControlsOfEachOfItsPages) {
  using dialogcommands::Needs;
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  pid_t maker = Spawn({ozmira, "/i", examples + "/iris.csv", "/o", project, "/a",
                       examples + "/iris_overview.oztemplate", "/Y", "/hide"},
                      artefacts + "/make-stderr.txt");
  // A template of the user's own, so that "Delete Templates" shows its
  // check list of templates rather than the message that there are none.
  std::filesystem::create_directories(root + "/data/Ozmira/Templates");
  std::filesystem::copy_file(examples + "/iris_overview.oztemplate", root + "/data/Ozmira/Templates/mine.oztemplate");
  int status = -1;
  ASSERT_TRUE(screentest::WaitForExit(maker, status)) << "the headless run did not end";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(artefacts + "/make-stderr.txt");
  windowManager = Spawn({"openbox", "--sm-disable"}, artefacts + "/openbox-stderr.txt");
  ASSERT_TRUE(AskUntil([] {
    return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
  }));
  const std::string err = artefacts + "/ozmira-stderr.txt";
  program = Spawn({ozmira, project}, err, {"OZMIRA_TEST_CHANNEL=" + channel});
  ASSERT_FALSE(screentest::VisibleWindowNamed("^Ozmira - iris$").empty()) << ReadFile(err);

  // The window each group of commands acts on, opened (and so made the
  // active one) before the group: the report page the project opens on,
  // the scores plot, the 3D scores plot, the dataset list.
  struct Stage {
    Needs needs;
    UINT opens;  // the ribbon command that opens the window, 0 for none
  };
  const Stage stages[] = {{Needs::Project, 0}, {Needs::Plot, 32891}, {Needs::Plot3D, 32889}, {Needs::List, 33026}};
  const std::vector<dialogcommands::Entry> commands = dialogcommands::All();
  int dialogs = 0, pages = 0;
  for (const Stage& stage : stages) {
    if (stage.opens != 0) {
      ASSERT_EQ("done", Ask("command " + std::to_string(stage.opens)));
    }
    for (const dialogcommands::Entry& command : commands) {
      if (command.needs != stage.needs) continue;
      const std::string where = "command " + std::to_string(command.id) + " on " + NeedsName(stage.needs);
      const std::string windowsBefore = Ask("toplevels");
      const std::string answer = Ask("command " + std::to_string(command.id));
      std::ofstream(artefacts + "/cases.txt", std::ios::app) << where << ": " << answer << '\n';
      // A modal dialog holds its command until it ends; a modeless one is
      // shown when its command returns.
      const std::string expected = command.modeless ? "done" : "dialog";
      EXPECT_EQ(expected, answer) << where << " opens nothing";
      if (answer != expected) continue;
      ++dialogs;
      // Read once the window manager has placed the dialog: the controls'
      // places below are compared with the model's idea of the dialog's.
      const Dump dump = SettledDialogs();
      ASSERT_FALSE(dump.Empty()) << where << ": no dialog came up";
      for (const NativeDialog& native : dump.natives)
        EXPECT_TRUE(native.modal) << where << ": the desktop's dialog \"" << native.title << "\" is not modal";
      if (!dump.windows.empty()) {
        EXPECT_TRUE(command.modeless || dump.windows.front().modal) << where << ": \"" << dump.windows.front().text << "\" is not modal";
        // The dialog's controls are where their models place them on the
        // screen: a menu or drop-down a control opens at its own screen
        // rectangle comes up beside it.
        for (const Win& w : dump.windows)
          if (w.depth > 0 && w.model && w.shown && w.width > 0) {
            EXPECT_EQ(w.x, w.modelX) << where << ": " << w.kind << " " << w.id << " \"" << w.text << "\"";
            EXPECT_EQ(w.y, w.modelY) << where << ": " << w.kind << " " << w.id << " \"" << w.text << "\"";
          }
        const int before = pagesVisited;
        VisitPages(where);
        pages += pagesVisited - before;
        ASSERT_NO_FATAL_FAILURE(TabRoundTheCheckList(Dialogs(), where));
        ASSERT_NO_FATAL_FAILURE(WidenTheListSelectionByShiftDown(Dialogs(), where));
      }
      ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
      std::string windowsAfter;
      EXPECT_TRUE(AskUntil([&] { return (windowsAfter = Ask("toplevels")) == windowsBefore; }))
          << where << ": other windows are left after Cancel:\n" << windowsAfter << "where there were\n"
          << windowsBefore;
    }
    if (stage.needs == Needs::Project) {
      ASSERT_NO_FATAL_FAILURE(TheTemplateSettingsGridAnswersTheMouseAndKeys());
      ASSERT_NO_FATAL_FAILURE(TheStylesSheetDrawsItsTabRow());
      ASSERT_NO_FATAL_FAILURE(ATipGoesWhenADialogOpens());
      ASSERT_NO_FATAL_FAILURE(FOneInADialogShowsTheGuide());
      ASSERT_NO_FATAL_FAILURE(TheFontGalleryDropsBelowTheFontBox());
      ASSERT_NO_FATAL_FAILURE(TabGoesThroughChangeModelAsItIsRead());
      ASSERT_NO_FATAL_FAILURE(OpenTheGroupByGalleryFromChangeModel());
      ASSERT_NO_FATAL_FAILURE(TheFindMenuButtonIsPushedWhileItsMenuIsUp());
      ASSERT_NO_FATAL_FAILURE(RestoreThePlotSettingsFromTheOptions());
      ASSERT_NO_FATAL_FAILURE(LagAVariableWithTheKeysAndTheMouse());
    }
    if (stage.needs == Needs::Plot) {
      ASSERT_NO_FATAL_FAILURE(SwitchTheLinesOffAndOn());
      ASSERT_NO_FATAL_FAILURE(TheFocusIsMarkedInTheTreeAndOnTheTabRow());
      ASSERT_NO_FATAL_FAILURE(RenameASeriesFromTheTreeMenu());
      ASSERT_NO_FATAL_FAILURE(AlignTheHeaderFromItsBar());
      ASSERT_NO_FATAL_FAILURE(TypeThePlotsTextsIntoTheirFields());
      ASSERT_NO_FATAL_FAILURE(TypeASizeOfAtMostFourCharacters());
      ASSERT_NO_FATAL_FAILURE(NoRibbonHoverStaysBehindADialog());
      ASSERT_NO_FATAL_FAILURE(PickASymbolColourFromTheGridUnderItsButton());
      ASSERT_NO_FATAL_FAILURE(UseTheFindPane());
      ASSERT_NO_FATAL_FAILURE(ChooseObservationsOfTheSpectrum());
      ASSERT_NO_FATAL_FAILURE(SaveThePlotSettingsFromThePlotMenu());
      ASSERT_NO_FATAL_FAILURE(AutomaticScalesKeepTheLimitsInView());
    }
    if (stage.needs == Needs::Plot3D) {
      ASSERT_NO_FATAL_FAILURE(CloseThe3DPlotUnderItsSettings());
    }
  }
  ASSERT_NO_FATAL_FAILURE(CloseThePlotsAndSpreadsheetsFromTheRibbon());
  // Last, as it makes a second model the tour's other steps do not expect.
  ASSERT_NO_FATAL_FAILURE(TheFirstClickOnCreateNewModelCounts());
  std::ofstream(artefacts + "/cases.txt", std::ios::app)
      << dialogs << " dialogs, " << pages << " pages, " << checkListsToured << " check lists gone round by Tab, "
      << listsWidened << " lists widened by Shift+Down\n";
  // The plot's three format dialogs and the options at least.
  EXPECT_GE(dialogs, 4);
  // "Delete Templates" at least.
  EXPECT_GE(checkListsToured, 1);
  // Change Model's variables at least.
  EXPECT_GE(listsWidened, 1);

  std::istringstream lines(ReadFile(err));
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(std::string::npos, line.find("Gtk-CRITICAL")) << line;
    EXPECT_EQ(std::string::npos, line.find("Gtk-WARNING")) << line;
  }
}

}  // namespace
