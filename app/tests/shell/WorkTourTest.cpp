// Four pieces of work by the real program on a virtual X server with a
// window manager (openbox), in fresh home folders, driven with xdotool and
// read through the program's test channel (OZMIRA_TEST_CHANNEL):
// - the example project's report: its text selected, the Report tab's
//   Text Color drop-down opened by a click on its arrow shows the toolkit's
//   colour popup (the automatic colour, the grid, "More Colors..."), and a
//   click on the grid's blue cell colours the selected text blue in the
//   report's HTML;
// - a creation of a project from a table of 200,000 rows and 20 columns on
//   the create page: its progress window comes up over the work with the
//   step in course as its title, a bar and Cancel; a click on Cancel and
//   Yes to the question end the work with no project file (nor work file)
//   in the folder, the page as it was, and the program alive;
// - the main window of an open project destroyed on the X server by
//   another client (xdotool windowclose) after a change the user has not
//   saved: the program ends on its own with a failure and its reason on
//   standard error, no X error, the project's file as it was and no lock
//   left on it;
// - a model of a new, never saved project rebuilt by the default template
//   comes back under another number, and the message bar says so once the
//   report is filled again.
// Screenshots stay under screen-artefacts/work-tour. CTest runs the tour as
// app_tests.xvfb_work; without a display or the desktop tools it skips.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/shell/ProgramTourFixture.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/win/ShareLock.h"

namespace {

namespace fs = std::filesystem;
using screentest::AskUntil;
using screentest::CommandOutput;

constexpr int kTextColor = 29323, kCreateProject = 1025, kDefaultTemplate = 2124;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream fields(line);
  for (std::string w; std::getline(fields, w, '\t');) f.push_back(w);
  return f;
}

// A window's place and size on the screen, as xdotool tells them.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry GeometryOf(const std::string& window) {
  Geometry g;
  std::istringstream lines(CommandOutput("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("X=", 0) == 0) g.x = std::atoi(line.c_str() + 2);
    if (line.rfind("Y=", 0) == 0) g.y = std::atoi(line.c_str() + 2);
    if (line.rfind("WIDTH=", 0) == 0) g.width = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) g.height = std::atoi(line.c_str() + 7);
  }
  return g;
}

// The middle of the longest word of the first line of plain text between
// top and bottom on the screen: a line of dark ink 8 to 20 pixels high,
// its words the runs of ink with gaps of at most four pixels. False when
// there is none.
bool FindAWord(const std::string& png, int top, int bottomEnd, int& x, int& y, int& width) {
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS) return false;
  const int w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const auto dark = [&](int px, int py) {
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + py * stride)[px];
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 250;
  };
  const auto inked = [&](int py) {
    for (int px = 20; px < w - 20; ++px)
      if (dark(px, py)) return true;
    return false;
  };
  bool found = false;
  for (int py = top; py < std::min(h - 40, bottomEnd) && !found; ++py) {
    if (!inked(py)) continue;
    int bottom = py;
    while (bottom < h && inked(bottom)) ++bottom;
    const int middle = (py + bottom) / 2;
    if (bottom - py >= 8 && bottom - py <= 20) {
      // Words along the line's middle band.
      int best = 0, runStart = -1, lastInk = -100;
      for (int px = 20; px < w - 20; ++px) {
        bool any = false;
        for (int band = py; band < bottom && !any; ++band) any = dark(px, band);
        if (!any) continue;
        if (px - lastInk > 4) runStart = px;
        lastInk = px;
        if (px - runStart > best) {
          best = px - runStart;
          x = (runStart + px) / 2;
          width = best;
        }
      }
      // A word of some letters in a line of several words: text, not a rule.
      if (best >= 40 && best <= 200) {
        y = middle;
        found = true;
      }
    }
    py = bottom;
  }
  cairo_surface_destroy(shot);
  return found;
}

class OzmiraWorkTour : public ProgramTour {
protected:
  void SetUp() override {
    if (const std::string why = screentest::WhyNoDesktop({"openbox", "xdotool", "import"}); !why.empty())
      GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(MakeHome("ozwork", {"/home", "/config", "/data", "/cache", "/tmp", "/work", "/channel"},
                                     false, "work-tour", false));
  }

  void Shot(const std::string& name) {
    EXPECT_EQ(0, std::system(("import -window root " + Quoted(artefacts + "/" + name + ".png")).c_str())) << name;
  }
  static void Click(int x, int y) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()))
        << x << "," << y;
  }
  // The first shown window whose name matches pattern, or empty.
  static std::string ShownWindow(const std::string& pattern) {
    return CommandOutput("xdotool search --onlyvisible --name " + Quoted(pattern) + " 2>/dev/null | head -1");
  }

  // The program on argument, its main window (titled as pattern says)
  // placed at the screen's corner.
  void Start(const std::string& argument, const std::string& titlePattern, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
    std::vector<std::string> env = environment;
    env.push_back("OZMIRA_TEST_CHANNEL=" + root + "/channel");
    err = artefacts + "/" + name + "-stderr.txt";
    program = screentest::Spawn({OZ_OZMIRA_PROGRAM, argument}, env, root + "/work", err);
    ASSERT_TRUE(AskUntil([&] { return !(mainWindow = ShownWindow(titlePattern)).empty() || !Alive(); }));
    ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
    ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + mainWindow + " 0 0 windowsize --sync " + mainWindow +
                              " 1280 960").c_str()));
  }
  // The shown HTML pages: handle and HTML of each.
  std::vector<std::pair<std::string, std::string>> ShownPages() {
    std::vector<std::pair<std::string, std::string>> pages;
    std::istringstream lines(Ask("pages"));
    std::string handle;
    bool shown = false;
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = Fields(line);
      if (f.size() >= 3 && f[0] == "page") {
        handle = f[1];
        shown = f[2] == "1";
      } else if (f.size() >= 2 && f[0] == "html" && shown) {
        pages.emplace_back(handle, line.substr(5));
      }
    }
    return pages;
  }
  std::string PageHolding(const std::string& text) {
    for (const auto& [handle, html] : ShownPages())
      if (html.find(text) != std::string::npos) return handle;
    return {};
  }
  // The screen rectangle of a ribbon button, once the ribbon shows it.
  bool RibbonButton(int id, Geometry& g) {
    std::istringstream lines(Ask("ribbon"));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = Fields(line);
      if (f.size() >= 6 && f[0] == "button" && std::atoi(f[1].c_str()) == id) {
        g = {std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str()), std::atoi(f[5].c_str())};
        return g.width > 0;
      }
    }
    return false;
  }
  void ExpectNoToolkitComplaints() {
    std::istringstream lines(screentest::ReadFile(err));
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(std::string::npos, line.find("Gtk-CRITICAL")) << line;
      EXPECT_EQ(std::string::npos, line.find("Gtk-WARNING")) << line;
    }
  }

};

}  // namespace

TEST_F(OzmiraWorkTour, TheTextColourDropDownShowsItsGridAndColoursTheSelectedReportText) {
  const std::string project = MakeIrisProject("colour");
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(Start(project, "^Ozmira - iris$", "colour"));

  // The report is shown with the Report tab and its Text Color button.
  Geometry button;
  ASSERT_TRUE(AskUntil([&] { return RibbonButton(kTextColor, button) && !PageHolding("Iris overview").empty(); }))
      << "no Text Color button on the ribbon beside a shown report";
  // A word of the report's text selected with a double click: the longest
  // word of the first line of plain text below the report's headers, once
  // the page shows.
  int wordX = 0, wordY = 0, wordWidth = 0;
  ASSERT_TRUE(AskUntil([&] {
    Shot("report");
    // Below the report's header, above the plot and the window's tabs.
    return FindAWord(artefacts + "/report.png", 360, 700, wordX, wordY, wordWidth);
  })) << "no line of text in the report";
  ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(wordX) + " " + std::to_string(wordY) +
                            " click --repeat 2 --delay 80 1").c_str()));
  // The button's arrow opens the drop-down.
  std::string popup;
  ASSERT_TRUE(AskUntil([&] {
    // Where the ribbon lays the button out now.
    if (!RibbonButton(kTextColor, button)) return false;
    Click(button.x + button.width - 3, button.y + button.height / 2);
    return AskUntil([&] { return !(popup = ShownWindow("^Text Color$")).empty(); }, 15);
  }, 10)) << "no Text Color popup after clicks on the button's arrow at " << button.x + button.width - 3 << ","
          << button.y + button.height / 2;
  const Geometry at = GeometryOf(popup);
  Shot("text-colour-popup");
  // The automatic colour's row, the grid of five rows of eight cells and
  // "More Colors..." (the toolkit's layout: rows 22 high, cells 18 with a
  // margin of 4), within a border.
  EXPECT_GE(at.width, 8 * 18 + 2 * 4) << "the popup is " << at.width << " x " << at.height;
  EXPECT_GE(at.height, 22 + 5 * 18 + 2 * 4 + 22) << "the popup is " << at.width << " x " << at.height;
  // The blue cell: row 2, column 6.
  ASSERT_NO_FATAL_FAILURE(Click(at.x + 1 + 4 + 5 * 18 + 9, at.y + 1 + 22 + 4 + 1 * 18 + 9));
  EXPECT_TRUE(AskUntil([&] { return ShownWindow("^Text Color$").empty(); })) << "the popup stays";
  // The word, and only it, in blue.
  const std::regex blue("<font color=\"#0000ff\">([A-Za-z]{3,})</font>");
  std::smatch word;
  std::string coloured;
  EXPECT_TRUE(AskUntil([&] {
    for (const auto& [handle, html] : ShownPages())
      if (std::regex_search(html, word, blue)) {
        coloured = word[1];
        return true;
      }
    return false;
  })) << "no word coloured blue in the report after a double click at " << wordX << "," << wordY;
  std::cout << "coloured \"" << coloured << "\" blue\n";
  Shot("text-coloured");
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
  ExpectNoToolkitComplaints();
}

TEST_F(OzmiraWorkTour, AMainWindowDestroyedOnTheServerEndsTheProgramAndLeavesTheProjectAsItWas) {
  const std::string project = MakeIrisProject("gone");
  ASSERT_FALSE(HasFailure());
  const std::string saved = screentest::ReadFile(project);
  ASSERT_FALSE(saved.empty());
  ASSERT_NO_FATAL_FAILURE(Start(project, "^Ozmira - iris$", "gone"));
  // Whether another opener could have the file to itself: not while a
  // program holds it.
  const auto heldByAnother = [&] {
    OvShareLock probe;
    return !probe.Acquire(project, true, false, true, true) && probe.WasRefused();
  };
  ASSERT_TRUE(AskUntil([&] { return !Alive() || heldByAnother(); })) << "the open project holds no lock on its file";
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
  // Work the user has not saved: Pareto on the ribbon refits the model.
  ASSERT_EQ("done", Ask("command 32939"));
  ASSERT_TRUE(AskUntil([&] { return Ask("windows").find("was refitted as") != std::string::npos; }))
      << "the refit did not end";
  Shot("gone-before");
  ASSERT_EQ(0, std::system(("xdotool windowclose " + mainWindow).c_str()));
  // The wait ends with the program; its cap only names the state.
  EXPECT_TRUE(AskUntil([&] { return !Alive(); }, 300)) << "the program still runs without its window";
  EXPECT_EQ(ended, "with status 1");
  const std::string errors = screentest::ReadFile(err);
  EXPECT_NE(errors.find("Ozmira: The main window was destroyed by the window system. The project was closed without "
                        "saving its changes."),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("X Window System error"), std::string::npos) << errors;
  // Compared whole, told in a word: the file's bytes are no text.
  EXPECT_TRUE(screentest::ReadFile(project) == saved) << "the project's file changed";
  EXPECT_FALSE(heldByAnother()) << "the project's file is still held";
  // Nothing of the run is left beside the project.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root + "/work")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"iris.otp"});
}

TEST_F(OzmiraWorkTour, AnUntitledModelRebuiltUnderAnotherNumberIsToldOnTheMessageBar) {
  const std::string examples = std::string(OZ_TEST_DATA_DIR) + "/../../../examples";
  fs::copy_file(examples + "/iris.csv", root + "/work/iris.csv");
  ASSERT_NO_FATAL_FAILURE(Start(root + "/work/iris.csv", "^Ozmira", "renumber"));
  std::string handle;
  ASSERT_TRUE(AskUntil([&] { return !(handle = PageHolding("rows and")).empty(); }, 900))
      << "the create page does not show the table's summary";
  ASSERT_EQ("posted", Ask("post " + handle + " " + std::to_string(kCreateProject)));
  const auto modelName = [&] {
    std::smatch named;
    for (const auto& [page, html] : ShownPages())
      if (std::regex_search(html, named, std::regex("placeholderid=\"ModelName\"[^>]*>(M[0-9]+)<"))) return named[1].str();
    return std::string();
  };
  ASSERT_TRUE(AskUntil([&] { return modelName() == "M1"; }, 900)) << "no report of M1";
  // The ribbon's default template; in its question "Apply Model
  // Specifications and Report", the second of its links.
  ASSERT_EQ("dialog", Ask("command " + std::to_string(kDefaultTemplate)));
  int x = -1, y = -1;
  ASSERT_TRUE(AskUntil([&] {
    std::istringstream lines(Ask("dialogs"));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = Fields(line);
      if (f.size() >= 6 && f[0] == "native" && f[5] == "1" && line.find("Apply Template") != std::string::npos) {
        x = std::atoi(f[1].c_str());
        y = std::atoi(f[2].c_str());
      }
    }
    return x >= 0;
  })) << "no Apply Template question";
  Shot("renumber-question");
  ASSERT_NO_FATAL_FAILURE(Click(x + 160, y + 116));
  const std::string said = "pane\t0\tM1 was refitted as M2; M1 is no longer in the project.\n";
  std::string windows;
  EXPECT_TRUE(AskUntil([&] {
    windows = Ask("windows");
    return modelName() == "M2" && windows.find(said) != std::string::npos;
  }, 900)) << "the rebuild is not told: the report names " << modelName() << ", the message bar says "
           << windows.substr(std::min(windows.size(), windows.find("pane\t")), 200);
  Shot("renumber-told");
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
}

TEST_F(OzmiraWorkTour, ALargeCreationIsCancelledFromItsProgressWindow) {
  // 1,000,000 rows of twelve factors seen through thirty columns: seconds
  // of work even on a fast machine.
  const std::string table = root + "/work/big.csv";
  {
    std::FILE* out = std::fopen(table.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "Name");
    for (int k = 1; k <= 30; ++k) std::fprintf(out, ",v%d", k);
    std::fprintf(out, "\n");
    double factors[12];
    for (long r = 1; r <= 1000000; ++r) {
      for (int j = 0; j < 12; ++j) factors[j] = static_cast<double>(r * (2 * j + 3) * 7919 % 1009) / 1009.0 - 0.5;
      std::fprintf(out, "o%ld", r);
      for (int k = 1; k <= 30; ++k) {
        double v = static_cast<double>(r * k * 31 % 101) / 1010.0;
        for (int j = 0; j < 12; ++j) v += factors[j] * (12 - j) * ((k * (j + 5)) % 7 - 3);
        std::fprintf(out, ",%.3f", v);
      }
      std::fprintf(out, "\n");
    }
    ASSERT_EQ(0, std::fclose(out));
  }
  ASSERT_NO_FATAL_FAILURE(Start(table, "^Ozmira", "cancel"));
  const std::string summary = "1000000 rows and 30 columns containing data";
  std::string handle;
  ASSERT_TRUE(AskUntil([&] { return !(handle = PageHolding(summary)).empty(); }, 900))
      << "the create page does not show the table's summary";
  Shot("create-page-before");
  const auto projectFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root + "/work"))
      if (entry.path().filename() != "big.csv") names.push_back(entry.path().filename().string());
    return names;
  };
  ASSERT_TRUE(projectFiles().empty());

  // Finish's command: the creation runs.
  ASSERT_EQ("posted", Ask("post " + handle + " " + std::to_string(kCreateProject)));
  // The progress window over the work, as the program's model of it shows
  // it: its title, its bar and its Cancel button on the screen.
  std::string title, gauge;
  int cancelX = -1, cancelY = -1;
  std::string buttonLabel;
  ASSERT_TRUE(AskUntil([&] {
    if (!Alive()) return true;
    title.clear();
    gauge.clear();
    cancelX = -1;
    std::istringstream lines(Ask("dialogs"));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = Fields(line);
      if (f.size() < 16 || f[0] != "win" || f[5] != "1" || f[6] != "1") continue;
      if (f[1] == "0" && f[4] == "Dialog") title = f[12];
      if (f[1] == "1" && f[3] == "13048") gauge = f[7] + "," + f[8];
      if (f[1] == "1" && f[3] == "1") {
        cancelX = std::atoi(f[7].c_str()) + std::atoi(f[9].c_str()) / 2;
        cancelY = std::atoi(f[8].c_str()) + std::atoi(f[10].c_str()) / 2;
        buttonLabel = f[12];
      }
    }
    return cancelX > 0 && !title.empty() && !gauge.empty();
  }, 1500)) << "no progress window with its title, bar and Cancel";
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
  Shot("progress-window");
  std::cout << "progress window \"" << title << "\"\n";
  EXPECT_EQ(buttonLabel, "Cancel");
  EXPECT_NE(title, "Stop");
  ASSERT_NO_FATAL_FAILURE(Click(cancelX, cancelY));
  // The question, then Yes (its default button).
  ASSERT_TRUE(AskUntil([&] { return !Alive() || Ask("dialogs").find("native\t") != std::string::npos; }))
      << "no question after Cancel; files: " << projectFiles().size();
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
  Shot("cancel-question");
  ASSERT_EQ(0, std::system("xdotool key --clearmodifiers Return"));
  // The work ends: the window goes, the page is back as it was, and no
  // project nor work file is left.
  EXPECT_TRUE(AskUntil([&] {
    if (!Alive()) return true;
    const std::string shown = Ask("dialogs");
    return shown.find("win\t0\t") == std::string::npos && shown.find("native\t") == std::string::npos;
  }, 900)) << "the progress window stays";
  ASSERT_TRUE(Alive()) << "the program ended " << ended << "\n" << screentest::ReadFile(err);
  EXPECT_TRUE(AskUntil([&] { return PageHolding(summary) == handle; })) << "the create page is not back";
  EXPECT_EQ(TopLevels().size(), 1u);
  Shot("create-page-after");
  const std::vector<std::string> left = projectFiles();
  EXPECT_TRUE(left.empty()) << left.front();
  ExpectNoToolkitComplaints();
}
