// The dialog tour: on the shipped example's project (made first with the
// command line), with its scores plot and its dataset list open, every
// command of the File menu and of the plot and list context menus whose
// caption ends in "..." (the desktop's mark of a command that opens a
// dialog) is run through the program's test channel (OZMIRA_TEST_CHANNEL);
// the dialog it opens is read back as its window tree, and on every page
// of its element tree and every tab of its property sheets each control
// the page's model shows must be shown by its widget, not empty and inside
// its dialog; Cancel (a mouse click on it) then closes it. A command that
// opens no dialog here (it needs a state the project lacks) is left out.
// The cases come from the program's own menus, so a new dialog joins the
// tour without a new test. Nothing may write a Gtk-CRITICAL or Gtk-WARNING
// line. CTest runs it as app_tests.xvfb_dialogs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/mainframe/RibbonLayout.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/classlib/CMenu.h"

namespace {

using screentest::AskUntil;
using screentest::CommandOutput;
using screentest::HasProgram;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One window of the channel's "dialogs" answer.
struct Win {
  int depth = 0;
  std::uintptr_t handle = 0;
  int id = 0;
  std::string kind;
  bool model = false, shown = false;
  int x = 0, y = 0, width = 0, height = 0, items = 0;
  std::string text;
  bool Inside(const Win& outer) const {
    return x >= outer.x - 1 && y >= outer.y - 1 && x + width <= outer.x + outer.width + 1 &&
           y + height <= outer.y + outer.height + 1;
  }
};

struct Dump {
  std::string text;
  std::vector<Win> windows;
  std::vector<std::string> natives;
  bool Empty() const { return windows.empty() && natives.empty(); }
};

Dump ParseDump(const std::string& text) {
  Dump dump;
  dump.text = text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields[0] == "native") {
      dump.natives.push_back(line);
      continue;
    }
    if (fields[0] != "win" || fields.size() < 13) continue;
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
    dump.windows.push_back(w);
  }
  return dump;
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
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    for (const char* tool : {"openbox", "xdotool", "xprop"})
      if (!HasProgram(tool)) GTEST_SKIP() << tool << " is missing";
  }
  void TearDown() override {
    for (pid_t pid : {program, windowManager})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& errPath,
              const std::vector<std::string>& extra = {}) {
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    std::vector<std::string> env = environment;
    env.insert(env.end(), extra.begin(), extra.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (auto& e : env) ::putenv(e.data());
      if (::chdir((root + "/work").c_str()) != 0) ::_exit(125);
      if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) ::_exit(126);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    return pid;
  }
  // One request through the channel and its answer: the request is made
  // under another name and renamed, so the program never reads half of it.
  std::string Ask(const std::string& request) {
    const std::string answer = channel + "/answer";
    std::filesystem::remove(answer);
    {
      std::ofstream out(channel + "/request.part");
      out << request << '\n';
    }
    std::filesystem::rename(channel + "/request.part", channel + "/request");
    std::string text;
    const bool answered = AskUntil([&] {
      if (!std::filesystem::exists(answer)) return false;
      text = ReadFile(answer);
      return true;
    });
    EXPECT_TRUE(answered) << "no answer to " << request;
    std::filesystem::remove(answer);
    return text;
  }
  Dump Dialogs() { return ParseDump(Ask("dialogs")); }

  // Every window of the dialogs that its model shows is shown by its
  // widget, has a size and lies inside its dialog (a page's control cut off
  // by the dialog's edge cannot be used).
  void ExpectShownAsTheModelSays(const Dump& dump, const std::string& where) {
    // What was seen, for a reader of a failure.
    std::ofstream(artefacts + "/pages.txt", std::ios::app) << "== " << where << '\n' << dump.text;
    const Win* dialog = nullptr;
    int checked = 0;
    for (const Win& w : dump.windows) {
      if (w.depth == 0) dialog = &w;
      if (!w.model || dialog == nullptr) continue;
      ++checked;
      EXPECT_TRUE(w.shown && w.width > 0 && w.height > 0)
          << where << ": " << w.kind << " " << w.id << " \"" << w.text << "\" is not on screen (" << w.width << "x"
          << w.height << ")";
      if (w.depth > 0 && w.width > 0 && w.height > 0)
        EXPECT_TRUE(w.Inside(*dialog)) << where << ": " << w.kind << " " << w.id << " \"" << w.text << "\" at "
                                       << w.x << "," << w.y << " " << w.width << "x" << w.height
                                       << " lies outside its dialog " << dialog->x << "," << dialog->y << " "
                                       << dialog->width << "x" << dialog->height;
    }
    EXPECT_GT(checked, 1) << where << ": the dialog shows nothing";
  }

  // Every tab of every property sheet the dialog shows now.
  void VisitTabs(const std::string& where) {
    const Dump dump = Dialogs();
    ExpectShownAsTheModelSays(dump, where);
    for (const Win& sheet : dump.windows) {
      if (sheet.kind != "Dialog" || !sheet.model || sheet.items < 2) continue;
      for (int tab = 0; tab < sheet.items; ++tab) {
        EXPECT_EQ("picked", Ask("pick " + std::to_string(sheet.handle) + " " + std::to_string(tab)));
        ExpectShownAsTheModelSays(Dialogs(), where + ", tab " + std::to_string(tab));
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

  // Cancel, clicked as a person does; Escape for a dialog of the desktop's
  // own (a file or print dialog).
  void Cancel(const Dump& dump, const std::string& where) {
    const Win* cancel = nullptr;
    for (const Win& w : dump.windows)
      if (w.kind == "Button" && w.id == 2 && w.model && w.shown) cancel = &w;
    if (cancel != nullptr) {
      const std::string click = "xdotool mousemove --sync " + std::to_string(cancel->x + cancel->width / 2) + " " +
                                std::to_string(cancel->y + cancel->height / 2) + " click 1";
      ASSERT_EQ(0, std::system(click.c_str())) << where;
    } else {
      ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Escape")) << where;
    }
    EXPECT_TRUE(AskUntil([&] { return Dialogs().Empty(); })) << where << ": Cancel did not close the dialog";
  }

  std::string root, channel, artefacts;
  std::vector<std::string> environment;
  pid_t program = -1, windowManager = -1;
};

TEST_F(OzmiraDialogTour, EveryDialogOfTheMenusShowsTheControlsOfEachOfItsPages) {
  const std::string ozmira = OZ_OZMIRA_PROGRAM;
  const std::string project = root + "/work/iris.otp";
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  pid_t maker = Spawn({ozmira, "/i", examples + "/iris.csv", "/o", project, "/a",
                       examples + "/iris_overview.oztemplate", "/Y", "/hide"},
                      artefacts + "/make-stderr.txt");
  int status = -1;
  ASSERT_EQ(maker, ::waitpid(maker, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(artefacts + "/make-stderr.txt");
  windowManager = Spawn({"openbox", "--sm-disable"}, artefacts + "/openbox-stderr.txt");
  ASSERT_TRUE(AskUntil([] {
    return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
  }));
  const std::string err = artefacts + "/ozmira-stderr.txt";
  program = Spawn({ozmira, project}, err, {"OZMIRA_TEST_CHANNEL=" + channel});
  ASSERT_FALSE(screentest::VisibleWindowNamed("^Ozmira - iris$").empty()) << ReadFile(err);

  // The plot's and the list's menus act on the active window: the scores
  // plot for the one, the dataset list (opened after it) for the other.
  struct Stage {
    UINT opens;  // the ribbon command that opens the window the menus act on
    std::vector<int> menus;
  };
  const std::vector<Stage> stages = {
      {0, {ribbonlayout::kMainMenu}},
      {32891, {ribbonlayout::kPlotContextMenu, ribbonlayout::kPlot3DContextMenu}},
      {33026, {ribbonlayout::kListContextMenu}},
  };
  int dialogs = 0;
  for (const Stage& stage : stages) {
    if (stage.opens != 0) {
      ASSERT_EQ("done", Ask("command " + std::to_string(stage.opens)));
    }
    for (int menu : stage.menus)
      for (const DialogCommand& command : DialogCommandsOf(menu)) {
        const std::string where = "\"" + command.caption + "\" (" + std::to_string(command.id) + ") of menu " +
                                  std::to_string(menu);
        const std::string answer = Ask("command " + std::to_string(command.id));
        if (answer == "done") continue;  // no dialog for this project or window
        ASSERT_EQ("dialog", answer) << where;
        ++dialogs;
        Dump dump;
        ASSERT_TRUE(AskUntil([&] {
          dump = Dialogs();
          return !dump.Empty();
        })) << where << ": no dialog came up";
        if (!dump.windows.empty()) VisitPages(where);
        ASSERT_NO_FATAL_FAILURE(Cancel(Dialogs(), where));
      }
  }
  // The plot's three format dialogs at least.
  EXPECT_GE(dialogs, 3);

  std::istringstream lines(ReadFile(err));
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(std::string::npos, line.find("Gtk-CRITICAL")) << line;
    EXPECT_EQ(std::string::npos, line.find("Gtk-WARNING")) << line;
  }
}

}  // namespace
