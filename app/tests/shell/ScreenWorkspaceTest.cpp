// The program on a real (virtual) X server with a project open: the ribbon's
// tab row shows the captions of the report workspace's four tabs in the
// caption colour; a real click on the Plots and Spreadsheets button shows
// the plots workspace (a fifth tab, Tools), and a real click on the Report
// tab goes back to the report workspace. On the scores plot of the shipped
// example, the mouse as a person uses it: the Hotelling ellipse lies on the
// curve of scipy's F quantile, a rectangle dragged over three points marks
// those three, a rest over a point shows its info label as lines of text, a
// right click opens the context menu whose Zoom entry gives a zoom drag that
// shows the dragged rectangle, the wheel zooms about the mouse, a
// double-click on a marked point opens its contribution plot, the dataset
// list shows the marked rows, free-form selection marks one point and
// Exclude and Refit draws the model fitted without it. Positions come from
// the model's scores read from the project and the plot's scale measured on
// its extreme symbols. The plot tool bar's reader, regression line and text
// tools, Re-include observations and Group Differences from marks have a
// tour of their own. Without a display, xdotool, import or the closing
// script's interpreter the tests skip; CI runs them under xvfb-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/core/ProgramRunner.h"
#include "app/tests/shell/ProjectScores.h"
#include "app/tests/shell/ScreenShot.h"
#include "app/tests/shell/ScreenTestSupport.h"
#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/window/SystemServices.h"

namespace {

using screentest::HasProgram;

using screentest::WindowShot;


// A plot's symbols in a screenshot: the centres of the 8-connected blobs of
// pixels that ink accepts, inside area.
struct Blob {
  double x = 0, y = 0;
  int count = 0, left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<Blob> Blobs(const WindowShot& s, const std::function<bool(std::uint32_t)>& ink, int left, int top,
                        int right, int bottom) {
  std::vector<Blob> blobs;
  std::set<std::pair<int, int>> seen;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      if (!ink(s.At(x, y)) || seen.count({x, y})) continue;
      Blob b;
      b.left = b.right = x;
      b.top = b.bottom = y;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen.insert({x, y});
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        b.x += px;
        b.y += py;
        ++b.count;
        b.left = std::min(b.left, px);
        b.right = std::max(b.right, px);
        b.top = std::min(b.top, py);
        b.bottom = std::max(b.bottom, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < left || ny < top || nx >= right || ny >= bottom || seen.count({nx, ny}) || !ink(s.At(nx, ny)))
              continue;
            seen.insert({nx, ny});
            todo.emplace_back(nx, ny);
          }
      }
      b.x /= b.count;
      b.y /= b.count;
      blobs.push_back(b);
    }
  return blobs;
}

// The frame's layout: the ribbon (its tab row of 24 pixels and its groups'
// 100) at the top, the pages' tab strip (24 pixels) below it, then the page.
constexpr int kRibbonHeight = 24 + 100;
constexpr int kPageTop = kRibbonHeight + 24;
// The middle row of the ribbon groups' captions and of their first row of
// small buttons.
constexpr int kGroupCaptionMiddle = 24 + 15;
constexpr int kFirstSmallButtonMiddle = 24 + 37;

// The captions of the ribbon's groups, left to right.
std::vector<std::pair<int, int>> GroupCaptions(const WindowShot& s) {
  return s.InkRuns(kGroupCaptionMiddle - 6, kGroupCaptionMiddle + 6, 9);
}

// Whether a menu opened at column x since before: its left edge is a column
// by x that changes over most of the menu's height (its entries are many,
// the page below it is white). The ribbon (its tabs follow the marks) and
// the rows from skipTop to skipBottom do not count.
bool MenuBeside(const WindowShot& s, const WindowShot& before, int x, int skipTop, int skipBottom) {
  for (int c = x - 3; c <= x + 6; ++c) {
    int changed = 0;
    for (int y = kRibbonHeight; y < s.height; ++y)
      changed += (y < skipTop || y > skipBottom) && s.At(c, y) != before.At(c, y);
    if (changed > 150) return true;
  }
  return false;
}

// The plain symbols of the scores plot: its series colour, strong red.
// Where the plot page begins: the ribbon's pictures above it hold red ink
// of their own.
constexpr int kBelowRibbon = 200;

bool SymbolInk(std::uint32_t p) {
  return ((p >> 16) & 0xFF) >= 0xB0 && ((p >> 8) & 0xFF) < 0x70 && (p & 0xFF) < 0x70;
}

// The marked symbols: the system's highlight colour.
bool MarkInk(std::uint32_t p) {
  const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
  const int dr = static_cast<int>((p >> 16) & 0xFF) - GetRValue(c), dg = static_cast<int>((p >> 8) & 0xFF) - GetGValue(c),
            db = static_cast<int>(p & 0xFF) - GetBValue(c);
  return std::abs(dr) + std::abs(dg) + std::abs(db) < 60;
}

// Whether a pixel that ink accepts lies within radius of (x, y).
bool InkNear(const WindowShot& s, const std::function<bool(std::uint32_t)>& ink, double x, double y, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (ink(s.At(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy))) return true;
  return false;
}

// The plot area's frame: the dark lines that run along most of the shot.
struct PlotFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame of the plot on the page between left and right, below top
// (the ribbon and the pages' tab strip hold long dark lines of their own).
PlotFrame FindFrame(const WindowShot& s, int left, int top, int right) {
  auto darkColumn = [&](int x) {
    int dark = 0;
    for (int y = top; y < s.height; ++y) dark += WindowShot::Sum(s.At(x, y)) < 150;
    return dark;
  };
  auto darkRow = [&](int y, int l, int r) {
    int dark = 0;
    for (int x = l; x <= r; ++x) dark += WindowShot::Sum(s.At(x, y)) < 150;
    return dark;
  };
  PlotFrame f;
  std::vector<int> columns;
  int most = 0;
  for (int x = left; x < right; ++x) most = std::max(most, darkColumn(x));
  for (int x = left; x < right; ++x)
    if (darkColumn(x) > most * 9 / 10) columns.push_back(x);
  if (columns.size() < 2) return f;
  f.left = columns.front();
  f.right = columns.back();
  std::vector<int> rows;
  for (int y = top; y < s.height; ++y)
    if (darkRow(y, f.left, f.right) > (f.right - f.left) * 9 / 10) rows.push_back(y);
  if (rows.size() < 2) return f;
  f.top = rows.front();
  f.bottom = rows.back();
  return f;
}

// Pixel = a * value + b along one axis of a plot.
struct AxisMap {
  double a = 0, b = 0;
  double Pixel(double value) const { return a * value + b; }
  double Value(double pixel) const { return (pixel - b) / a; }
};

class OzmiraScreenWorkspaceTest : public projectobjecttest::ProjectFolderTest {
protected:
  void TearDown() override {
    if (m_pid > 0) {
      screentest::EndProcesses({m_pid});
    }
    projectobjecttest::ProjectFolderTest::TearDown();
  }

  // Starts ozmira on path in private folders; the id of its visible frame.
  std::string Start(const std::string& path) {
    for (const char* sub : {"/config", "/data", "/tmp"}) std::filesystem::create_directories(folder + "/run" + sub);
    const std::string program = OZ_OZMIRA_PROGRAM;
    const std::string config = "XDG_CONFIG_HOME=" + folder + "/run/config";
    const std::string data = "XDG_DATA_HOME=" + folder + "/run/data";
    const std::string tmp = "TMPDIR=" + folder + "/run/tmp";
    const std::string err = folder + "/run/stderr.txt";
    const std::string fonts = screentest::TourFontsEnvironment();
    // Every run has the test channel, through which the ribbon's layout is
    // waited for before a click on a group.
    if (channel.empty()) {
      channel = folder + "/channel";
      std::filesystem::create_directories(channel);
    }
    const std::string channelEntry = "OZMIRA_TEST_CHANNEL=" + channel;
    m_pid = ::fork();
    if (m_pid == 0) {
      if (!fonts.empty()) ::putenv(const_cast<char*>(fonts.c_str()));
      if (!channel.empty()) ::putenv(const_cast<char*>(channelEntry.c_str()));
      ::putenv(const_cast<char*>(config.c_str()));
      ::putenv(const_cast<char*>(data.c_str()));
      ::putenv(const_cast<char*>(tmp.c_str()));
      if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Asked for until the window is there; the cap only ends a test
    // whose program never showed it.
    return screentest::VisibleWindowNamed("Ozmira");
  }

  // Screenshots of the window until check holds (the program draws when its
  // loop lets it); false when a minute of shots never showed it.
  bool ShotUntil(const std::string& window, const std::function<bool(const WindowShot&)>& check) {
    const std::string path = folder + "/shot.png";
    return screentest::AskUntil([&] {
      return (m_crop.empty() ? shot.Take(window, path) : shot.Take("root", path, false, m_crop)) && check(shot);
    });
  }

  // The window as it is now, kept among the build's screen artefacts under
  // name in tour's folder, for a person to look at after the run.
  void Keep(const std::string& window, const std::string& name, const std::string& tour = "scores-tour") {
    const std::string dir = std::string(OZ_SCREEN_ARTEFACTS) + "/" + tour;
    std::filesystem::create_directories(dir);
    WindowShot kept;
    const std::string path = dir + "/" + name + ".png";
    if (m_crop.empty()) kept.Take(window, path, true);
    else kept.Take("root", path, true, m_crop);
  }

  // From now on the shots are the screen over the window's client area, so
  // that they hold the popups (menus, tips) above it too; its place is
  // where the pointer goes for the window's origin.
  void ShootWithPopups(const std::string& window) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --window " + window + " 0 0").c_str()));
    const std::string location = screentest::CommandOutput("xdotool getmouselocation --shell");
    const std::string size = screentest::CommandOutput("xdotool getwindowgeometry --shell " + window);
    auto value = [](const std::string& text, const std::string& key) {
      const std::size_t at = text.find(key + "=");
      return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
    };
    const int x = value(location, "X"), y = value(location, "Y"), w = value(size, "WIDTH"), h = value(size, "HEIGHT");
    ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0) << location << "\n" << size;
    m_crop = "-crop " + std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
             std::to_string(y) + " +repage";
  }

  // The tab row's caption runs (the top 24 rows of the ribbon), after the
  // application button's ("File") at the row's left.
  static std::vector<std::pair<int, int>> TabCaptions(const WindowShot& s) {
    std::vector<std::pair<int, int>> runs = s.InkRuns(3, 22, 9);
    if (!runs.empty()) runs.erase(runs.begin());
    // The Quick Access buttons after the application button and About at
    // the row's end are pictures in colour; the tabs' captions are not.
    std::erase_if(runs, [&](const std::pair<int, int>& run) { return s.ColouredPixels(screentest::Box{run.first, 3, run.second, 21}) > 8; });
    return runs;
  }

  void Click(const std::string& window, int x, int y, int button = 1) {
    ASSERT_EQ(0, std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                              std::to_string(y) + " click " + std::to_string(button))
                                 .c_str()));
  }

  // A drag with the left button from (x, y) by (dx, dy) in the window,
  // with a move past the drag threshold on the way.
  void Drag(const std::string& window, int x, int y, int dx, int dy) {
    const auto at = [&](int px, int py) {
      return " mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py);
    };
    ASSERT_EQ(0, std::system(("xdotool" + at(x, y) + " mousedown 1" + at(x + dx / 4, y + dy / 4) +
                              at(x + dx / 2, y + dy / 2) + at(x + dx, y + dy) + " mouseup 1")
                                 .c_str()));
  }

  // A drag of a docked pane's splitter from (x, y) by dx, in four steps;
  // the splitter follows the mouse, so each step waits until the pane's
  // caption begins where the step has put it (captionLeft is where it
  // began), making the move again while the program has not seen it. A
  // busy machine makes the drag slower, never shorter.
  void DragSplitter(const std::string& window, int x, int y, int dx, int captionLeft) {
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
    for (int step = 1; step <= 4; ++step) {
      const int to = x + dx * step / 4, expected = captionLeft + dx * step / 4;
      bool jiggle = false;
      const bool followed = ShotUntil(window, [&](const WindowShot& s) {
        if (PaneCaption(s).first == expected) return true;
        Xdo("mousemove --window " + window + " " + std::to_string(to) + " " + std::to_string(y + (jiggle ? 1 : 0)));
        jiggle = !jiggle;
        return false;
      });
      if (!followed) {
        Xdo("mouseup 1");
        FAIL() << "the splitter did not follow the mouse to " << to << " (caption at " << PaneCaption(shot).first << ")";
      }
    }
    ASSERT_TRUE(Xdo("mouseup 1"));
  }

  // The Settings pane of the scores plot as a person uses it: a combo's
  // list opens below it on a click and its entry chosen with the keys
  // changes the plot; F4 opens it again and a click on an entry chooses;
  // in a window too short for the pane's content the wheel scrolls it,
  // and the pane's tab captions stay apart. (Whether GTK complained is in
  // the program's stderr, checked at the end.)
  // The shipped example's project at path, made as the README's command
  // makes it.
  // The repository's root, where the shipped example lives.
  static std::string Repository() { return std::string(OZ_TEST_DATA_DIR) + "/../../.."; }
  // A table of rows observations of columns measurements, "ID" first
  // ("O1", "O2", ...): three latent factors (spread 3, 2 and 1.2) times
  // loadings drawn from seed, plus noise; place may move row i's factors
  // (with normal numbers drawn from the table's own sequence).
  static void WriteLatentTable(const std::string& csv, int rows, int columns, unsigned seed,
                               const std::function<void(int, double*, const std::function<double()>&)>& place) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<std::array<double, 3>> loadings(static_cast<std::size_t>(columns));
    for (int k = 0; k < 3; ++k)
      for (auto& l : loadings) l[static_cast<std::size_t>(k)] = uniform(random);
    std::ofstream out(csv);
    out << "ID";
    for (int j = 1; j <= columns; ++j) out << ",x" << j;
    out << '\n';
    char cell[32];
    const std::function<double()> draw = [&] { return normal(random); };
    for (int i = 1; i <= rows; ++i) {
      double latent[3] = {3 * normal(random), 2 * normal(random), 1.2 * normal(random)};
      if (place) place(i, latent, draw);
      out << 'O' << i;
      for (const auto& l : loadings) {
        const double x = latent[0] * l[0] + latent[1] * l[1] + latent[2] * l[2] + 0.2 * normal(random) + 10;
        std::snprintf(cell, sizeof cell, ",%.5f", x);
        out << cell;
      }
      out << '\n';
    }
  }
  // Shots of the window until two in a row are alike (it has drawn what it
  // had to); false when that never came.
  bool Settled(const std::string& window) {
    std::vector<std::uint32_t> last;
    return ShotUntil(window, [&](const WindowShot& s) {
      const bool same = s.pixels == last;
      last = s.pixels;
      return same;
    });
  }
  // The project of the table csv at path, its model fitted as the benches'
  // overview fits it, made by the program without a display.
  void MakeProjectOf(const std::string& csv, const std::string& path) {
    for (const char* sub : {"/make/config", "/make/data", "/make/tmp"}) std::filesystem::create_directories(folder + sub);
    const programrunner::RunResult made = programrunner::RunWithoutDisplay(
        OZ_OZMIRA_PROGRAM, {"/i", csv, "/o", path, "/a", Repository() + "/bench/program/pca_overview.oztemplate", "/Y", "/hide"},
        {folder + "/make/config", folder + "/make/data", folder + "/make/tmp", folder + "/make", "", "", {}});
    ASSERT_EQ(0, made.status) << made.err;
  }
  // A template other than the example's own may be given.
  void MakeExampleProject(const std::string& path, std::string templatePath = std::string()) {
    const std::string repository = Repository();
    if (templatePath.empty()) templatePath = repository + "/examples/iris_overview.oztemplate";
    for (const char* sub : {"/make/config", "/make/data", "/make/tmp"}) std::filesystem::create_directories(folder + sub);
    const programrunner::RunResult made = programrunner::RunWithoutDisplay(
        OZ_OZMIRA_PROGRAM,
        {"/i", repository + "/examples/iris.csv", "/o", path, "/a", templatePath, "/Y", "/hide"},
        {folder + "/make/config", folder + "/make/data", folder + "/make/tmp", folder + "/make", "", "", {}});
    ASSERT_EQ(0, made.status) << made.err;
  }

  // ShotUntil, keeping the last shot as an artefact when check never held.
  bool StepUntil(const std::string& window, const std::string& name, const std::function<bool(const WindowShot&)>& check) {
    if (ShotUntil(window, check)) return true;
    std::filesystem::create_directories(OZ_SCREEN_ARTEFACTS);
    WindowShot kept;
    kept.Take(m_crop.empty() ? window : "root", std::string(OZ_SCREEN_ARTEFACTS) + "/workspace-" + name + ".png", true, m_crop);
    return false;
  }
  // A click on the ribbon's tab of index (from 0), once the tab row shows
  // it: the row is waited for, not read from the last shot, which a busy
  // machine may have taken while the row was drawn anew after a change of
  // workspace (its groups already those of the new tab, its captions not
  // all there yet). count, when given, is the number of tabs the row must
  // show (the workspace's own).
  void ClickRibbonTab(const std::string& window, std::size_t index, const std::string& step, std::size_t count = 0) {
    ASSERT_TRUE(StepUntil(window, step, [&](const WindowShot& s) {
      const std::size_t shown = TabCaptions(s).size();
      return count > 0 ? shown == count : shown > index;
    })) << step << ": the ribbon's tab row did not show " << (count > 0 ? count : index + 1) << " tabs but "
        << TabCaptions(shot).size();
    const std::vector<std::pair<int, int>> tabs = TabCaptions(shot);
    Click(window, (tabs[index].first + tabs[index].second) / 2, 12);
  }
  void SettingsPaneSteps(const std::string& window) {
    // The scores plot, from the Plots and Spreadsheets tab's orange button.
    ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, 3, "settings-pane-tab", 5));
    auto orange = [](std::uint32_t p) {
      return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 70 && ((p >> 8) & 0xFF) < 150 && (p & 0xFF) < 80;
    };
    const int paneLeft = PaneCaption(shot).first, paneTop = PaneCaption(shot).second;
    ASSERT_GT(paneLeft, 0);
    // A click that was lost is made again after a while.
    int shots = 0;
    ASSERT_TRUE(StepUntil(window, "settings-pane-1", [&](const WindowShot& s) {
      if (!ComboArrows(s, paneLeft, paneTop).empty()) return true;
      const std::vector<Blob> icons = Blobs(s, orange, 0, 30, paneLeft, kBelowRibbon);
      if (!icons.empty() && shots++ % 20 == 0) {
        const Blob* icon = &icons.front();
        for (const Blob& b : icons)
          if (b.count > icon->count) icon = &b;
        Click(window, static_cast<int>(icon->x), static_cast<int>(icon->y));
      }
      return false;
    })) << "the Settings pane shows no combo";
    ASSERT_NO_FATAL_FAILURE(ShootWithPopups(window));
    ASSERT_TRUE(StepUntil(window, "settings-pane-2", [&](const WindowShot& s) { return !ComboArrows(s, paneLeft, paneTop).empty(); }));
    // The first combo (the x axis' component): its arrow, its field and
    // the band below it where the list opens; the plot left of the pane.
    const Blob arrow = ComboArrows(shot, paneLeft, paneTop).front();
    const int fieldTop = static_cast<int>(arrow.y) - 8, fieldBottom = static_cast<int>(arrow.y) + 8;
    const WindowShot closed = shot;
    auto changed = [&](const WindowShot& a, const WindowShot& b, int l, int t, int r, int bottom) {
      int n = 0;
      for (int y = t; y < bottom; ++y)
        for (int x = l; x < r; ++x) n += a.At(x, y) != b.At(x, y);
      return n;
    };
    const int bandTop = fieldBottom + 14, bandBottom = fieldBottom + 34, right = static_cast<int>(arrow.x) - 12;
    const int bandArea = (bandBottom - bandTop) * (right - paneLeft - 12);
    auto listShown = [&](const WindowShot& s) {
      return changed(closed, s, paneLeft + 12, bandTop, right, bandBottom) > bandArea / 4;
    };
    auto plotChanged = [&](const WindowShot& s) {
      return changed(closed, s, 0, kBelowRibbon, paneLeft - 10, s.height - 40) > 200;
    };
    // The field shows the first entry's text again, in the look of a combo
    // that has the keys (its text highlighted in a focus frame): the same
    // strokes of text against the field's ground as at first.
    const auto textStrokes = [&](const WindowShot& s) {
      const int l = paneLeft + 12, r = right - 4, t = fieldTop + 2, b = fieldBottom - 2;
      const std::uint32_t ground = s.At(r - 1, t);
      std::vector<bool> strokes;
      for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
          const std::uint32_t p = s.At(x, y);
          int distance = 0;
          for (int shift : {0, 8, 16}) distance += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((ground >> shift) & 0xFF));
          strokes.push_back(distance > 200);
        }
      return strokes;
    };
    const std::vector<bool> firstText = textStrokes(closed);
    const long firstInk = std::count(firstText.begin(), firstText.end(), true);
    auto sameText = [&](const WindowShot& s) {
      const std::vector<bool> now = textStrokes(s);
      long differing = 0;
      for (std::size_t i = 0; i < now.size() && i < firstText.size(); ++i) differing += now[i] != firstText[i];
      return firstInk > 0 && differing <= firstInk / 4 + 2;
    };
    Click(window, static_cast<int>(arrow.x), static_cast<int>(arrow.y));
    ASSERT_TRUE(StepUntil(window, "settings-pane-3", listShown)) << "no list opened below the combo";
    // The next entry and Enter: the list closes and the plot is another.
    ASSERT_TRUE(Xdo("key Down Return"));
    EXPECT_TRUE(StepUntil(window, "settings-pane-4", [&](const WindowShot& s) { return !listShown(s) && plotChanged(s); }))
        << "choosing the entry did not change the plot";
    EXPECT_GT(changed(closed, shot, paneLeft + 8, fieldTop, right, fieldBottom), 4) << "the field shows the old entry";
    EXPECT_FALSE(sameText(shot)) << "the second entry's text reads as the first's";
    // F4 on the combo (which has the focus) opens it again; a click on the
    // first entry, right below the field, chooses it: the first plot again.
    ASSERT_TRUE(Xdo("key F4"));
    ASSERT_TRUE(StepUntil(window, "settings-pane-5", listShown)) << "F4 opened no list";
    Click(window, paneLeft + 30, fieldBottom + 14);
    EXPECT_TRUE(StepUntil(window, "settings-pane-6", [&](const WindowShot& s) {
      return !listShown(s) && !plotChanged(s) && sameText(s);
    })) << "the click on the first entry did not choose it";
    // The label combo (the third; its three entries None, Primary ID and
    // Flower) opens below its field, and GTK has nothing to complain of: a
    // list cut to fewer rows than its scroll bar needs made it print a
    // Gtk-CRITICAL about GtkScrollbar.
    const std::vector<Blob> combos = ComboArrows(shot, paneLeft, paneTop);
    ASSERT_GE(combos.size(), 3u) << "the Settings pane shows fewer than three combos";
    const Blob labelArrow = combos[2];
    const int labelBandTop = static_cast<int>(labelArrow.y) + 8 + 14, labelBandBottom = labelBandTop + 20;
    const WindowShot labelClosed = shot;
    auto labelListShown = [&](const WindowShot& s) {
      // The list's ground is the pane's: its first entry's text stands
      // where the "Color by:" label stood.
      return changed(labelClosed, s, paneLeft + 12, labelBandTop, right, labelBandBottom) > 100;
    };
    Click(window, static_cast<int>(labelArrow.x), static_cast<int>(labelArrow.y));
    EXPECT_TRUE(StepUntil(window, "settings-pane-label-open", labelListShown)) << "no list opened below the label combo at y " << labelArrow.y << ": "
        << changed(labelClosed, shot, paneLeft + 12, labelBandTop, right, labelBandBottom) << " pixels changed";
    {
      const std::string opened = StderrText();
      EXPECT_EQ(std::string::npos, opened.find("Gtk-CRITICAL")) << opened;
    }
    ASSERT_TRUE(Xdo("key Escape"));
    EXPECT_TRUE(StepUntil(window, "settings-pane-label-closed", [&](const WindowShot& s) { return !labelListShown(s); }))
        << "Escape left the label list open";

    // The Find tab: its first group is the condition form. The "where:"
    // label stands left of the field list; below it the first operator
    // and its value share one row, the operator's arrow near the middle
    // of the pane and the value's at its right edge.
    const std::vector<std::pair<int, int>> findTabs = PaneTabCaptions(shot, paneLeft);
    ASSERT_EQ(2u, findTabs.size());
    const int findX = (findTabs[0].first + findTabs[0].second) / 2, tabRow = PaneTabRow(shot, paneLeft);
    const int paneWidth = shot.width - paneLeft;
    // A click that was lost is made again after a while.
    int findShots = 0;
    EXPECT_TRUE(StepUntil(window, "find-form", [&](const WindowShot& s) {
      if (findShots++ % 20 == 0) Click(window, findX, tabRow);
      const std::vector<Blob> arrows = PaneArrows(s, paneLeft, paneTop);
      for (std::size_t f = 0; f < arrows.size(); ++f)
        for (std::size_t a = f + 1; a < arrows.size(); ++a)
          for (std::size_t b = f + 1; b < arrows.size(); ++b) {
            const Blob &field = arrows[f], &op = arrows[a], &value = arrows[b];
            if (std::abs(op.y - value.y) > 2 || op.y < field.y + 10 || field.right < s.width - 40) continue;
            if (value.right < s.width - 40 || op.x < paneLeft + paneWidth * 0.35 || op.x > paneLeft + paneWidth * 0.75)
              continue;
            // The label's ink at the left of the field's row.
            int ink = 0;
            for (int y = static_cast<int>(field.y) - 6; y <= static_cast<int>(field.y) + 6; ++y)
              for (int x = paneLeft + 4; x < paneLeft + 40; ++x) ink += WindowShot::Sum(s.At(x, y)) < 200;
            if (ink >= 8) return true;
          }
      return false;
    })) << "the Find pane shows no condition form";
    // Back to the Settings tab for the steps that follow.
    const std::vector<std::pair<int, int>> backTabs = PaneTabCaptions(shot, paneLeft);
    if (backTabs.size() == 2u) Click(window, (backTabs[1].first + backTabs[1].second) / 2, PaneTabRow(shot, paneLeft));
    // The Settings pane's combos fill its width: no arrow in its middle.
    ASSERT_TRUE(StepUntil(window, "settings-again", [&](const WindowShot& s) {
      if (ComboArrows(s, paneLeft, paneTop).empty()) return false;
      for (const Blob& b : PaneArrows(s, paneLeft, paneTop))
        if (b.x > paneLeft + paneWidth * 0.35 && b.x < paneLeft + paneWidth * 0.75) return false;
      return true;
    })) << "the Settings tab did not come back";

    // A window too short for the pane's content: the wheel over the pane
    // scrolls it (the field moves up) and the tab captions stay apart.
    const std::string size = screentest::CommandOutput("xdotool getwindowgeometry --shell " + window);
    const auto value = [&](const std::string& key) {
      const std::size_t at = size.find(key + "=");
      return at == std::string::npos ? -1 : std::atoi(size.c_str() + at + key.size() + 1);
    };
    const int width = value("WIDTH"), height = value("HEIGHT");
    ASSERT_GT(height, 0);
    ASSERT_TRUE(Xdo("windowsize " + window + " " + std::to_string(width) + " 420"));
    m_crop.clear();
    ASSERT_TRUE(StepUntil(window, "settings-pane-7", [](const WindowShot& s) { return s.height <= 420 && PaneCaption(s).first > 0; }));
    ASSERT_TRUE(StepUntil(window, "settings-pane-8", [&](const WindowShot& s) { return !ComboArrows(s, paneLeft, paneTop).empty(); }));
    const double before = ComboArrows(shot, paneLeft, paneTop).front().y;
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + std::to_string((paneLeft + shot.width) / 2) + " " +
                    std::to_string(static_cast<int>(before) + 30)));
    EXPECT_TRUE(StepUntil(window, "settings-pane-9", [&](const WindowShot& s) {
      const std::vector<Blob> arrows = ComboArrows(s, paneLeft, paneTop);
      if (!arrows.empty() && arrows.front().y < before - 5) return true;
      Xdo("click 5");
      return false;
    })) << "the wheel did not scroll the pane";
    const std::vector<std::pair<int, int>> captions = PaneTabCaptions(shot, paneLeft);
    ASSERT_EQ(2u, captions.size()) << "the Find and Settings tab captions are not two apart";
    EXPECT_LT(captions[0].second + 4, captions[1].first);
    EXPECT_LT(captions[0].second - captions[0].first, captions[1].second - captions[1].first)
        << "\"Find\" is the narrower caption";
    ASSERT_TRUE(Xdo("windowsize " + window + " " + std::to_string(width) + " " + std::to_string(height)));
    ASSERT_TRUE(StepUntil(window, "settings-pane-10", [&](const WindowShot& s) { return s.height == height; }));
  }
  // The first component's loadings as columns, from the first picture of
  // the Loadings drop-down (the first button of the Variable plots group):
  // each bar runs from 0 to its variable's loading, and the whisker beyond
  // its end reaches the end of the loading's confidence interval, both read
  // from the project; the plot's scale is measured on the bars' ends.
  // (p and ci read from the project before the program holds it.)
  void LoadingsWhiskersSteps(const std::string& window, const std::vector<double>& p, const std::vector<double>& ci) {
    ASSERT_EQ(p.size(), ci.size());
    ASSERT_GE(p.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ShootWithPopups(window));
    ASSERT_TRUE(StepUntil(window, "loadings-1", [](const WindowShot& s) { return GroupCaptions(s).size() >= 2; }));
    const std::pair<int, int> group = GroupCaptions(shot)[1];
    const WindowShot before = shot;
    auto green = [](std::uint32_t c) {
      return ((c >> 16) & 0xFF) < 40 && ((c >> 8) & 0xFF) > 100 && ((c >> 8) & 0xFF) < 160 && (c & 0xFF) > 70 &&
             (c & 0xFF) < 130;
    };
    // The drop-down's arrow under the button's caption; its pictures below
    // the ribbon, the first one "Comp 1" of "Loadings vs. Num".
    int tries = 0;
    Blob first;
    ASSERT_TRUE(StepUntil(window, "loadings-2", [&](const WindowShot& s) {
      if (tries++ % 20 == 0) Click(window, group.first + 30, kRibbonHeight - 11);
      std::vector<Blob> icons = Blobs(s, green, std::max(0, group.first - 40), kRibbonHeight + 2,
                                      std::min(s.width, group.first + 260), std::min(s.height, kRibbonHeight + 200));
      std::erase_if(icons, [](const Blob& b) { return b.count < 100; });
      if (icons.empty()) return false;
      first = *std::min_element(icons.begin(), icons.end(), [](const Blob& a, const Blob& b) {
        return std::abs(a.y - b.y) > 8 ? a.y < b.y : a.x < b.x;
      });
      return true;
    })) << "the Loadings drop-down did not open";
    Click(window, static_cast<int>(first.x), static_cast<int>(first.y));
    // The bars: wide blobs of the series colour; the whiskers: thin ones at
    // a bar's middle, above a positive bar or below a negative one (a line
    // of one pixel on a pixel edge, drawn over two in a paler red).
    auto whiskerInk = [](std::uint32_t c) {
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      return r >= 0xB0 && g < 0xA0 && b < 0xA0 && r - g > 60;
    };
    const int right = PaneCaption(before).first > 0 ? PaneCaption(before).first - 6 : before.width;
    std::vector<Blob> bars, whiskers;
    ASSERT_TRUE(StepUntil(window, "loadings-3", [&](const WindowShot& s) {
      bars.clear();
      whiskers.clear();
      for (const Blob& b : Blobs(s, whiskerInk, 0, kPageTop, right, s.height - kToolBarSearch)) {
        if (b.right - b.left >= 20 && b.count >= 300) bars.push_back(b);
        else if (b.right - b.left <= 14 && b.bottom - b.top >= 3) whiskers.push_back(b);
      }
      return bars.size() == p.size();
    })) << bars.size() << " bars for " << p.size() << " loadings";
    Keep(window, "loadings-whiskers", "settings-tour");
    std::sort(bars.begin(), bars.end(), [](const Blob& a, const Blob& b) { return a.x < b.x; });
    // A bar's ink lies inside its outline: the edges are a pixel beyond,
    // read off a column clear of its whisker.
    double zero = 0, scale = 0;
    std::vector<std::pair<int, int>> ends;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const int x = bars[i].left + 3;
      int top = bars[i].bottom, bottom = bars[i].top;
      for (int y = bars[i].top; y <= bars[i].bottom; ++y)
        if (SymbolInk(shot.At(x, y))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      ends.emplace_back(top - 1, bottom + 1);
      const double zeroEdge = p[i] > 0 ? bottom + 1 : top - 1, valueEdge = p[i] > 0 ? top - 1 : bottom + 1;
      zero += zeroEdge / bars.size();
      scale += (valueEdge - zeroEdge) / p[i] / bars.size();
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
      SCOPED_TRACE("loading " + std::to_string(i + 1));
      const double middle = (bars[i].left + bars[i].right) / 2.0;
      const Blob* whisker = nullptr;
      for (const Blob& w : whiskers)
        if (std::abs(w.x - middle) <= 4 && (p[i] > 0 ? w.bottom <= ends[i].first + 2 : w.top >= ends[i].second - 2))
          whisker = &w;
      std::string seen;
      for (const Blob& w : whiskers)
        seen += " (" + std::to_string(w.left) + "-" + std::to_string(w.right) + ", " + std::to_string(w.top) + "-" +
                std::to_string(w.bottom) + ")";
      ASSERT_NE(nullptr, whisker) << "no whisker beyond the bar " << bars[i].left << "-" << bars[i].right << ", "
                                  << ends[i].first << "-" << ends[i].second << "; thin blobs:" << seen;
      const double expected = zero + scale * (p[i] > 0 ? p[i] + ci[i] : p[i] - ci[i]);
      EXPECT_NEAR(p[i] > 0 ? whisker->top : whisker->bottom, expected, 3.0)
          << "loading " << p[i] << ", interval " << ci[i];
      // The bar's own end, against the scale the others give.
      EXPECT_NEAR(p[i] > 0 ? ends[i].first : ends[i].second, zero + scale * p[i], 3.0);
    }
    m_crop.clear();
  }

  // Every combo arrow of the pane below its caption, wherever it stands
  // across the pane, top first.
  static std::vector<Blob> PaneArrows(const WindowShot& s, int paneLeft, int paneTop) {
    std::vector<Blob> arrows;
    for (const Blob& b : Blobs(s, [](std::uint32_t p) { return WindowShot::Sum(p) < 40; }, paneLeft, paneTop + 12,
                               s.width, s.height))
      if (b.right - b.left >= 6 && b.right - b.left <= 12 && b.bottom - b.top >= 2 && b.bottom - b.top <= 6 &&
          b.count >= 12)
        arrows.push_back(b);
    std::sort(arrows.begin(), arrows.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });
    return arrows;
  }
  // The middle row of the pane's tab strip, -1 without one.
  static int PaneTabRow(const WindowShot& s, int paneLeft) {
    int top = -1, bottom = -1;
    return PaneTabStrip(s, paneLeft, top, bottom) ? (top + bottom) / 2 : -1;
  }
  // The arrows of the combos in the pane below its caption: small black
  // triangles at the pane's right edge, top first.
  static std::vector<Blob> ComboArrows(const WindowShot& s, int paneLeft, int paneTop) {
    std::vector<Blob> arrows = PaneArrows(s, paneLeft, paneTop);
    std::erase_if(arrows, [&](const Blob& b) { return b.right <= s.width - 40; });
    return arrows;
  }
  // The caption runs of the pane's tab strip: the lowest rows of the pane
  // where the tabs' grey frame runs, the dark ink between them.
  static std::vector<std::pair<int, int>> PaneTabCaptions(const WindowShot& s, int paneLeft) {
    int top = -1, bottom = -1;
    if (!PaneTabStrip(s, paneLeft, top, bottom)) return {};
    return s.InkRuns(top + 2, bottom - 1, 5, paneLeft, s.width);
  }
  // The tab strip's upper and lower grey frame rows.
  static bool PaneTabStrip(const WindowShot& s, int paneLeft, int& top, int& bottom) {
    std::vector<int> frameRows;
    for (int y = 0; y < s.height; ++y) {
      int grey = 0;
      for (int x = paneLeft; x < std::min(s.width, paneLeft + 120); ++x) grey += s.At(x, y) == 0xA0A0A0;
      if (grey >= 40) frameRows.push_back(y);
    }
    if (frameRows.size() < 2) return false;
    bottom = frameRows.back();
    top = -1;
    for (int y : frameRows)
      if (y < bottom - 10) top = y;
    return top >= 0;
  }

  // The docked pane's caption bar in the shot: its left end and middle
  // row (-1 when no row of the window holds the caption's colour).
  static std::pair<int, int> PaneCaption(const WindowShot& s) {
    for (int y = 0; y < s.height; ++y) {
      int run = 0;
      for (int x = 0; x < s.width; ++x) {
        run = s.At(x, y) == kCaptionColour ? run + 1 : 0;
        if (run == 40) return {x - 39, y + kCaptionMiddle};
      }
    }
    return {-1, -1};
  }
  // The caption's colour, and how far its first row is from its middle.
  static constexpr std::uint32_t kCaptionColour = 0x4D6082;
  static constexpr int kCaptionMiddle = 10;

  std::string StderrText() const {
    std::ifstream in(folder + "/run/stderr.txt");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // From the report workspace (its tab row showing): the Plots and
  // Spreadsheets button of the report tab's last group, whose group may be
  // folded into one button whose popup holds it.
  // The shot is taken again until the last group's ink lies in the last
  // group the program has laid out (the test channel's ribbon): the tab
  // captions show before the ribbon has its final width, and under load a
  // click by an earlier shot's ink went to a group that had moved since.
  void ShowPlotsWorkspace(const std::string& window) {
    std::vector<std::pair<int, int>> groups;
    if (channel.empty()) {
      groups = shot.InkRuns(70, 86, 9);
    } else {
      const std::pair<int, int> origin = WindowOrigin(window);
      ASSERT_GE(origin.first, 0);
      std::vector<std::pair<int, int>> panels;
      const bool laidOut = ShotUntil(window, [&](const WindowShot& s) {
        groups = s.InkRuns(70, 86, 9);
        panels = RibbonGroups(origin);
        if (groups.empty() || panels.empty()) return false;
        const int middle = (groups.back().first + groups.back().second) / 2;
        return middle >= panels.back().first && middle <= panels.back().second;
      });
      ASSERT_TRUE(laidOut) << groups.size() << " groups of ink, " << panels.size() << " groups laid out";
    }
    ASSERT_FALSE(groups.empty());
    const int groupX = (groups.back().first + groups.back().second) / 2;
    Click(window, groupX, 78);
    const bool plots = ShotUntil(window, [&](const WindowShot& s) {
      if (TabCaptions(s).size() == 5) return true;
      // The folded group's popup: the button's picture below the ribbon.
      const auto ink = s.InkRuns(140, 185, 3, groups.back().first, groups.back().second + 1);
      if (ink.empty()) return false;
      Click(window, (ink.front().first + ink.back().second) / 2, 165);
      return false;
    });
    ASSERT_TRUE(plots) << TabCaptions(shot).size() << " captions";
  }

  // Where the window's corner is on the screen.
  static std::pair<int, int> WindowOrigin(const std::string& window) {
    if (std::system(("xdotool mousemove --window " + window + " 0 0").c_str()) != 0) return {-1, -1};
    const std::string location = screentest::CommandOutput("xdotool getmouselocation --shell");
    auto value = [&](const std::string& key) {
      const std::size_t at = location.find(key + "=");
      return at == std::string::npos ? -1 : std::atoi(location.c_str() + at + key.size() + 1);
    };
    return {value("X"), value("Y")};
  }
  // The groups of the ribbon's shown page on its group row, as the program
  // has laid them out: their left and right edges in the window, left to
  // right (a folded group's popup lies below the row and is left out).
  std::vector<std::pair<int, int>> RibbonGroups(const std::pair<int, int>& origin) const {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    std::vector<std::pair<int, int>> panels;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
      if (fields.size() < 6 || fields[0] != "panel") continue;
      const int x = std::atoi(fields[2].c_str()) - origin.first, y = std::atoi(fields[3].c_str()) - origin.second;
      const int w = std::atoi(fields[4].c_str()), h = std::atoi(fields[5].c_str());
      if (y <= 78 && y + h > 78) panels.emplace_back(x, x + w - 1);
    }
    std::sort(panels.begin(), panels.end());
    return panels;
  }

  // answer: the key that answers the program's question on closing (a
  // changed project asks whether to keep it), none when it asks nothing.
  int Close(const std::string& window, const std::string& answer = std::string()) {
    const std::string script = std::string(OZ_TEST_DATA_DIR) + "/../tools/close_window.py";
    EXPECT_EQ(0, std::system(("/usr/bin/python3 " + script + " " + window).c_str()));
    if (!answer.empty()) {
      // The question's box beside the frame; the frame alone again, or
      // none, once it is answered.
      // The key goes to the box itself: without a window manager nothing
      // gives the new box the focus, and a key sent to the frame is lost.
      std::string box;
      screentest::AskUntil([&box] { return !(box = ShownDialogBox()).empty(); });
      Xdo(box.empty() ? "key " + answer : "windowfocus --sync " + box + " key " + answer);
    }
    // Bounded: a program that never ends fails the step and is killed.
    const int status = screentest::ExitStatus(m_pid);
    m_pid = -1;
    return status;
  }

  static bool Xdo(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }
  // The first shown window of the dialog type (the question box is titled
  // with the program's name, as the frame is); empty when there is none.
  static std::string ShownDialogBox() {
    std::istringstream ids(screentest::CommandOutput("xdotool search --onlyvisible --name . 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && screentest::CommandOutput("xprop -id " + id + " _NET_WM_WINDOW_TYPE")
                                 .find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
        return id;
    return {};
  }
  static int VisibleWindows() {
    return std::atoi(screentest::CommandOutput("xdotool search --onlyvisible --name . 2>/dev/null | wc -l").c_str());
  }
  // key to the program's question box, given the focus first (without a
  // window manager nothing else gives it, and a key sent before it has it
  // goes to the frame and is lost); false while no box shows, so that the
  // caller asks again on its next shot.
  static bool KeyToTheBox(const std::string& key) {
    const std::string box = ShownDialogBox();
    return !box.empty() && Xdo("windowfocus --sync " + box + " key " + key);
  }
  static std::string Pos(double v) { return std::to_string(static_cast<int>(std::lround(v))); }

  // A drag with the left button from (x0, y0) to (x1, y1) through the
  // middle; the plot tools draw their rectangle tinted (half the highlight
  // colour over the plot, outlined) as the mouse moves, and each move waits
  // until it is shown before the next, so that none is lost before the
  // press took the mouse. The screen in the middle of the drag is kept as
  // workspace-dragging.png.
  void Drag(const std::string& window, double x0, double y0, double x1, double y1) {
    ASSERT_TRUE(ShotUntil(window, [](const WindowShot&) { return true; }));
    const WindowShot before = shot;
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(x0) + " " + Pos(y0) + " mousedown 1"));
    for (const double f : {0.5, 1.0}) {
      const double x = x0 + (x1 - x0) * f, y = y0 + (y1 - y0) * f;
      bool jiggle = false;
      const bool shown = ShotUntil(window, [&](const WindowShot& s) {
        if (RectangleShown(before, s, x0, y0, x, y)) return true;
        // A move that was lost is made again.
        Xdo("mousemove --window " + window + " " + Pos(x + (jiggle ? 1 : 0)) + " " + Pos(y));
        jiggle = !jiggle;
        return false;
      });
      if (!shown) {
        Xdo("mouseup 1");
        // What the screen showed instead, for the reader of the failure.
        WindowShot kept;
        kept.Take(m_crop.empty() ? window : "root", std::string(OZ_SCREEN_ARTEFACTS) + "/workspace-drag.png", true, m_crop);
        FAIL() << "no rectangle is drawn to " << x << ", " << y << " (the screen: workspace-drag.png)";
      }
      if (f == 0.5) {
        WindowShot middle;
        middle.Take(m_crop.empty() ? window : "root", std::string(OZ_SCREEN_ARTEFACTS) + "/workspace-dragging.png", true,
                    m_crop);
      }
    }
    ASSERT_TRUE(Xdo("mouseup 1"));
  }
  // Whether the top and bottom edges of the rectangle are drawn (outlined:
  // changed from the picture before the drag) over most of their length.
  static bool RectangleShown(const WindowShot& before, const WindowShot& s, double x0, double y0, double x1,
                             double y1) {
    const int l = static_cast<int>(std::lround(std::min(x0, x1))) + 2;
    const int r = static_cast<int>(std::lround(std::max(x0, x1))) - 2;
    if (r - l < 4) return false;
    for (const double edge : {y0, y1}) {
      const int y = static_cast<int>(std::lround(edge));
      int drawn = 0;
      for (int x = l; x <= r; ++x) {
        bool changed = false;
        for (int dy = -1; dy <= 1; ++dy) changed = changed || s.At(x, y + dy) != before.At(x, y + dy);
        drawn += changed;
      }
      if (drawn < (r - l + 1) * 4 / 5) return false;
    }
    // Inside, the plot's white ground shows tinted: all of it in one colour
    // (half the highlight's, or the new alarm zone's, over the white).
    const int t = static_cast<int>(std::lround(std::min(y0, y1))) + 3;
    const int b = static_cast<int>(std::lround(std::max(y0, y1))) - 3;
    std::map<std::uint32_t, int> tints;
    int ground = 0;
    for (int y = t; y <= b; ++y)
      for (int x = l + 1; x <= r - 1; ++x)
        if (before.At(x, y) == 0xFFFFFF) ++ground, ++tints[s.At(x, y)];
    if (b - t < 2 || ground == 0) return true;
    int most = 0;
    std::uint32_t tint = 0xFFFFFF;
    for (const auto& [colour, count] : tints)
      if (count > most) most = count, tint = colour;
    return tint != 0xFFFFFF && most >= ground * 9 / 10;
  }

  // The plot tool bar's buttons, left to right, as the column runs of their
  // pictures (dark grey glyphs, lighter when disabled) in the band between
  // the page's bottom edge and the status bar; middle is the row through
  // their middles.
  static bool ToolBarButtons(const WindowShot& s, std::vector<std::pair<int, int>>& buttons, int& middle) {
    auto glyph = [&](std::uint32_t p) {
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      return std::max({r, g, b}) - std::min({r, g, b}) < 16 && r + g + b < 560;
    };
    // The bar's band: below the page's bottom edge, a line across.
    const int bottom = s.height - kStatusBarHeight;
    int top = bottom - 1;
    for (int line = 0; top > s.height - kToolBarSearch && line < 200; --top) {
      line = 0;
      for (int x = 0; x < std::min(s.width, 260); ++x) line += glyph(s.At(x, top)) ? 1 : 0;
    }
    top += 2;
    buttons.clear();
    int gap = 4, first = -1, last = -1;
    for (int x = 0; x < std::min(s.width, 260); ++x) {
      bool ink = false;
      for (int y = top; y < bottom && !ink; ++y) {
        if (!glyph(s.At(x, y))) continue;
        ink = true;
        first = first < 0 ? y : std::min(first, y);
        last = std::max(last, y);
      }
      if (ink && gap >= 4) buttons.emplace_back(x, x);
      if (ink) buttons.back().second = x;
      gap = ink ? 0 : gap + 1;
    }
    middle = (first + last) / 2;
    return buttons.size() == 8;
  }
  // The status bar's height and how far above the window's bottom the
  // tool bar's band is looked for.
  static constexpr int kStatusBarHeight = 26;
  static constexpr int kToolBarSearch = 64;

  // From the program's first screen with a project open: the plots
  // workspace, then the scores plot from the Plots and Spreadsheets tab,
  // whose first group, Observation plots, holds the Scores button, the one
  // orange picture below the ribbon. The plot drawn is kept as name of tour.
  void OpenScoresPlot(const std::string& window, const std::string& tour, const std::string& name) {
    ASSERT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }));
    ASSERT_NO_FATAL_FAILURE(ShootWithPopups(window));
    ASSERT_NO_FATAL_FAILURE(ShowPlotsWorkspace(window));
    ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, 3, "scores-plots-tab"));
    auto orange = [](std::uint32_t p) {
      return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 70 && ((p >> 8) & 0xFF) < 150 && (p & 0xFF) < 80;
    };
    bool asked = false;
    const bool scores = ShotUntil(window, [&](const WindowShot& s) {
      if (Blobs(s, SymbolInk, 0, kBelowRibbon, s.width, s.height).size() >= 100) return true;
      const std::vector<Blob> icons = Blobs(s, orange, 0, 90, s.width, s.height);
      if (!icons.empty()) {
        const Blob* icon = &icons.front();
        for (const Blob& b : icons)
          if (b.count > icon->count) icon = &b;
        Click(window, static_cast<int>(icon->x), static_cast<int>(icon->y));
      } else if (!asked) {
        // The group's popup.
        const std::vector<std::pair<int, int>> groups = s.InkRuns(70, 86, 9);
        if (!groups.empty()) {
          Click(window, (groups.front().first + groups.front().second) / 2, 78);
          asked = true;
        }
      }
      return false;
    });
    Keep(window, name, tour);
    ASSERT_TRUE(scores) << "no scores plot appeared";
  }

  // The scores of the example's 150 flowers from the project at path, then
  // the program on it (its frame's id in window) showing its scores plot.
  void StartOnScoresPlot(const std::string& path, const std::string& tour, std::vector<double>& t1,
                         std::vector<double>& t2, std::string& window) {
    ASSERT_NO_FATAL_FAILURE(screentest::ReadFirstTwoScores(path, t1, t2));
    ASSERT_EQ(150u, t1.size());
    window = Start(path);
    // Whether the program still runs and what it said tell a start that
    // hangs from one that ends before its window.
    ASSERT_FALSE(window.empty()) << "no window of the program appeared; the program "
                                 << (::kill(m_pid, 0) == 0 ? "still runs" : "has ended") << ", its standard error:\n"
                                 << screentest::ReadFile(folder + "/run/stderr.txt");
    ASSERT_NO_FATAL_FAILURE(OpenScoresPlot(window, tour, "01-scores"));
  }

  // The places of the scores (t1, t2) on the plot in the last shot, through
  // the plot's scale measured on its extreme symbols: the leftmost blob is
  // the smallest t1, the topmost the largest t2.
  std::vector<std::pair<double, double>> ScorePlaces(const std::vector<double>& t1, const std::vector<double>& t2,
                                                     AxisMap& xMap, AxisMap& yMap) const {
    const std::vector<Blob> symbols = Blobs(shot, SymbolInk, 0, kBelowRibbon, shot.width, shot.height);
    if (symbols.empty()) return {};
    ScaleOfExtremes(symbols, t1, t2, xMap, yMap);
    std::vector<std::pair<double, double>> at;
    for (std::size_t i = 0; i < t1.size(); ++i) at.emplace_back(xMap.Pixel(t1[i]), yMap.Pixel(t2[i]));
    return at;
  }
  // The scale of the symbols (the middles of their ink) of the points
  // (t1, t2), from the extreme ones: the leftmost is the smallest t1, the
  // topmost the largest t2.
  static void ScaleOfExtremes(const std::vector<Blob>& symbols, const std::vector<double>& t1,
                              const std::vector<double>& t2, AxisMap& xMap, AxisMap& yMap) {
    if (symbols.empty() || t1.empty() || t2.empty()) return;
    auto extreme = [&](auto better) {
      const Blob* best = &symbols.front();
      for (const Blob& b : symbols)
        if (better(b, *best)) best = &b;
      return *best;
    };
    const Blob left = extreme([](const Blob& a, const Blob& b) { return a.left < b.left; });
    const Blob right = extreme([](const Blob& a, const Blob& b) { return a.right > b.right; });
    const Blob top = extreme([](const Blob& a, const Blob& b) { return a.top < b.top; });
    const Blob bottom = extreme([](const Blob& a, const Blob& b) { return a.bottom > b.bottom; });
    const auto [t1Min, t1Max] = std::minmax_element(t1.begin(), t1.end());
    const auto [t2Min, t2Max] = std::minmax_element(t2.begin(), t2.end());
    xMap.a = (right.x - left.x) / (*t1Max - *t1Min);
    xMap.b = left.x - xMap.a * *t1Min;
    yMap.a = (bottom.y - top.y) / (*t2Min - *t2Max);
    yMap.b = top.y - yMap.a * *t2Max;
  }

  WindowShot shot;
  // The program's test channel's folder, when a test asks through it.
  std::string channel;

private:
  pid_t m_pid = -1;
  std::string m_crop;
};

TEST_F(OzmiraScreenWorkspaceTest, TheTabRowShowsTheWorkspacesTabsAndTheirCaptionsSwitchIt) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3"))
    GTEST_SKIP() << "xdotool, import or python3 is missing";
  // The shipped example's project, whose model has the two components a
  // scores plot shows.
  const std::string path = folder + "/iris.otp";
  ASSERT_NO_FATAL_FAILURE(MakeExampleProject(path));
  std::vector<double> loadings, intervals;
  ASSERT_NO_FATAL_FAILURE(screentest::ReadLoadingsWithIntervals(path, 1, loadings, intervals));
  const std::string window = Start(path);
  ASSERT_FALSE(window.empty()) << "no window of the program appeared";

  // The report workspace: Report, Model, Predictions, Plots and
  // Spreadsheets, the last caption the widest, in dark caption ink on the
  // light tab row.
  ASSERT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }))
      << TabCaptions(shot).size() << " captions";
  std::vector<std::pair<int, int>> tabs = TabCaptions(shot);
  for (std::size_t i = 1; i < tabs.size(); ++i) EXPECT_LT(tabs[i - 1].second, tabs[i].first);
  for (std::size_t i = 0; i + 1 < tabs.size(); ++i)
    EXPECT_GT(tabs[3].second - tabs[3].first, tabs[i].second - tabs[i].first);
  int darkest = 765, lightest = 0;
  for (int y = 3; y < 22; ++y)
    for (int x = tabs[0].first; x <= tabs[3].second; ++x) {
      darkest = std::min(darkest, WindowShot::Sum(shot.At(x, y)));
      lightest = std::max(lightest, WindowShot::Sum(shot.At(x, y)));
    }
  EXPECT_LT(darkest, 200) << "captions are drawn in a dark colour";
  EXPECT_GT(lightest, 550) << "on a light tab row";

  ASSERT_NO_FATAL_FAILURE(ShowPlotsWorkspace(window));

  // The plots workspace shows the Settings and Find panes docked at the
  // right, their caption in the caption colour.
  ASSERT_TRUE(ShotUntil(window, [](const WindowShot& s) { return PaneCaption(s).first > 0; })) << "no pane caption";
  const auto caption = PaneCaption(shot);
  // Its splitter (left of the caption) dragged 100 pixels to the left: the
  // pane is 100 pixels wider.
  DragSplitter(window, caption.first - CXTPDockingPaneTabbedContainer::kSplitterSize / 2, caption.second + 200, -100,
               caption.first);
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return PaneCaption(s).first == caption.first - 100; }))
      << PaneCaption(shot).first << " instead of " << caption.first - 100;
  // Its caption dragged into the workspace: the pane floats in a frame of
  // its own, titled with its caption, and leaves the edge.
  const auto wide = PaneCaption(shot);
  Drag(window, wide.first + 30, wide.second, -300, 150);
  const std::string mini = screentest::VisibleWindowNamed("^Settings$");
  EXPECT_FALSE(mini.empty()) << "no floating pane";
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
    const auto c = PaneCaption(s);
    return c.first < 0 || c.first < wide.first - 200;
  }));
  // Dragged back by its caption to the right edge: docked there again.
  if (!mini.empty()) {
    const std::string place = screentest::CommandOutput("xdotool getwindowgeometry " + mini);
    const std::string frame = screentest::CommandOutput("xdotool getwindowgeometry " + window);
    EXPECT_FALSE(place.empty()) << frame;
    int miniX = 0, miniY = 0, frameX = 0, frameY = 0;
    std::sscanf(place.substr(place.find("Position:")).c_str(), "Position: %d,%d", &miniX, &miniY);
    std::sscanf(frame.substr(frame.find("Position:")).c_str(), "Position: %d,%d", &frameX, &frameY);
    const int toRightEdge = frameX + shot.width - 8 - (miniX + 30);
    Drag(mini, 30, kCaptionMiddle, toRightEdge, 0);
    EXPECT_TRUE(screentest::AskUntil([&] {
      return screentest::CommandOutput("xdotool search --onlyvisible --name '^Settings$'").empty();
    })) << "the floating pane stayed";
    EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return PaneCaption(s).first >= wide.first - 2; }))
        << PaneCaption(shot).first;
  }

  ASSERT_NO_FATAL_FAILURE(SettingsPaneSteps(window));
  ASSERT_NO_FATAL_FAILURE(LoadingsWhiskersSteps(window, loadings, intervals));

  // A click on the Report tab: the report workspace again.
  ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, 0, "report-tab-again"));
  EXPECT_TRUE(ShotUntil(window, [](const WindowShot& s) { return TabCaptions(s).size() == 4; }))
      << TabCaptions(shot).size() << " captions";
  EXPECT_EQ(0, Close(window));
  const std::string errors = StderrText();
  EXPECT_EQ(std::string::npos, errors.find("Gtk-CRITICAL")) << errors;
  EXPECT_EQ(std::string::npos, errors.find("Gtk-WARNING")) << errors;
}


TEST_F(OzmiraScreenWorkspaceTest, TheScoresPlotAnswersTheMouse) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3"))
    GTEST_SKIP() << "xdotool, import or python3 is missing";
  // The shipped example's project, made as the README's command makes it.
  const std::string repository = Repository();
  const std::string path = folder + "/iris.otp";
  ASSERT_NO_FATAL_FAILURE(MakeExampleProject(path));
  // The model's scores of its first two components, read from the project.
  std::vector<double> t1, t2;
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartOnScoresPlot(path, "scores-tour", t1, t2, window));
  const int points = static_cast<int>(t1.size());

  // The plot's scale, from its extreme symbols.
  AxisMap xMap, yMap;
  const std::vector<std::pair<double, double>> at = ScorePlaces(t1, t2, xMap, yMap);
  int found = 0;
  for (const auto& [x, y] : at)
    if (InkNear(shot, SymbolInk, x, y, 1)) ++found;
  // Labels drawn over a few symbols hide them.
  EXPECT_GE(found, points * 9 / 10) << "the symbols are not where the scores and the scale put them";

  // The Hotelling T2 ellipse of the two components at 95 %: half-axes
  // sqrt(s2 F(0.95; 2, N - 2) 2 (N - 1) / (N - 2)), s2 a component's sum of
  // squared scores over N - 1, about the scores' centre; F from scipy. Its
  // outline (dark ink) lies within a pixel of that curve wherever no symbol
  // is drawn over it, and at its four vertices.
  {
    const std::string quantile = screentest::CommandOutput(
        "/usr/bin/python3 -c 'import scipy.stats as s; print(repr(s.f.ppf(0.95, 2, " + std::to_string(points - 2) +
        ")))'");
    const double f = std::atof(quantile.c_str());
    ASSERT_GT(f, 1.0) << "scipy gave " << quantile;
    double c1 = 0, c2 = 0, s1 = 0, s2 = 0;
    for (int i = 0; i < points; ++i) c1 += t1[i], c2 += t2[i], s1 += t1[i] * t1[i], s2 += t2[i] * t2[i];
    c1 /= points;
    c2 /= points;
    const double n = points, factor = f * 2 * (n - 1) / (n - 2);
    const double r1 = std::sqrt(s1 / (n - 1) * factor), r2 = std::sqrt(s2 / (n - 1) * factor);
    auto outline = [](std::uint32_t p) { return WindowShot::Sum(p) < 300; };
    int missing = 0, samples = 0;
    std::string vertices;
    for (int degree = 0; degree < 360; degree += 3) {
      const double a = degree * M_PI / 180;
      const double x = xMap.Pixel(c1 + r1 * std::cos(a)), y = yMap.Pixel(c2 + r2 * std::sin(a));
      ++samples;
      if (InkNear(shot, outline, x, y, 1)) continue;
      ++missing;
      if (degree % 90 == 0) vertices += " " + std::to_string(degree);
    }
    EXPECT_TRUE(vertices.empty()) << "no outline within a pixel of the ellipse's vertices at" << vertices
                                  << " degrees (half-axes " << r1 << ", " << r2 << ")";
    EXPECT_LE(missing, samples / 10) << missing << " of " << samples << " points of the ellipse have no outline";
  }

  // Three points close together, the others well away from the rectangle
  // around them: the smallest such rectangle.
  auto distance = [&](int i, int j) { return std::hypot(at[i].first - at[j].first, at[i].second - at[j].second); };
  std::vector<int> three;
  double bestArea = 1e18;
  double box[4] = {0, 0, 0, 0};
  for (int i = 0; i < points; ++i) {
    std::vector<int> order;
    for (int j = 0; j < points; ++j)
      if (j != i) order.push_back(j);
    std::partial_sort(order.begin(), order.begin() + 2, order.end(),
                      [&](int a, int b) { return distance(i, a) < distance(i, b); });
    const std::vector<int> group = {i, order[0], order[1]};
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (int k : group) {
      l = std::min(l, at[k].first);
      r = std::max(r, at[k].first);
      t = std::min(t, at[k].second);
      b = std::max(b, at[k].second);
    }
    l -= 5;
    t -= 5;
    r += 5;
    b += 5;
    bool clear = true;
    for (int j = 0; j < points && clear; ++j)
      if (j != group[0] && j != group[1] && j != group[2])
        clear = at[j].first < l - 10 || at[j].first > r + 10 || at[j].second < t - 10 || at[j].second > b + 10;
    const double area = (r - l) * (b - t);
    if (clear && area < bestArea) {
      bestArea = area;
      three = group;
      box[0] = l, box[1] = t, box[2] = r, box[3] = b;
    }
  }
  ASSERT_EQ(3u, three.size()) << "no three points stand apart";
  auto isMarked = [&](int i) { return std::find(three.begin(), three.end(), i) != three.end(); };

  // The rectangle dragged over them with the marking tool a plot opens
  // with: exactly those three in the marking colour, hollow squares about
  // their places.
  ASSERT_NO_FATAL_FAILURE(Drag(window, box[0], box[1], box[2], box[3]));
  auto marks = [&](const WindowShot& s, std::vector<int>& wrong) {
    wrong.clear();
    for (int i = 0; i < points; ++i) {
      bool nearThree = false;
      for (int k : three) nearThree = nearThree || (!isMarked(i) && distance(i, k) < 12);
      if (nearThree) continue;
      if (InkNear(s, MarkInk, at[i].first, at[i].second, isMarked(i) ? 6 : 0) != isMarked(i)) wrong.push_back(i);
    }
    return wrong.empty();
  };
  std::vector<int> wrong;
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return marks(s, wrong); }))
      << wrong.size() << " points are shown wrongly, the first observation " << (wrong.empty() ? 0 : wrong[0] + 1);
  Keep(window, "02-marked");

  // A rest over an unmarked point apart from the others: a tip, in the
  // tips' colour, with text.
  int lone = -1;
  for (int i = 0; i < points && lone < 0; ++i) {
    bool apart = !isMarked(i) && at[i].second > 60 && at[i].second < shot.height - 120;
    for (int j = 0; j < points && apart; ++j) apart = j == i || distance(i, j) > 20;
    for (int k : three) apart = apart && distance(i, k) > 60;
    if (apart) lone = i;
  }
  ASSERT_GE(lone, 0);
  auto tip = [](const WindowShot& s) {
    int paper = 0, text = 0;
    for (std::uint32_t p : s.pixels) {
      paper += p == 0xFFFFE1;
      text += WindowShot::Sum(p) < 100;
    }
    return paper > 300 && text > 0;
  };
  // The tip comes once the pointer has rested for the tips' delay and goes
  // again after their own, whether or not a shot has seen it: the shots are
  // taken while the program's test channel says it is up, and a tip that
  // went before one held it (the shots of a busy machine are slow) is
  // brought back by the pointer leaving the point and resting on it again.
  // The tip up is the point's, whose primary ID is its number, not the tip
  // of the point the pointer came from.
  const std::string itsName = "Primary ID = " + std::to_string(lone + 1) + " ";
  std::string tipText;  // the program's tip, as the channel last told it
  auto tipUp = [&] {
    bool answered = false;
    const std::string tips = screentest::AskChannel(channel, "tips", answered);
    const std::size_t at = tips.find("tip\tprogram\t");
    if (at == std::string::npos) return false;
    tipText = tips.substr(at, tips.find('\n', at) - at);
    return tipText.find(itsName) != std::string::npos;
  };
  // Where the pointer goes between rests: the nearest place in the plot
  // well away from every symbol, so that the tip's tool is left.
  std::pair<double, double> aside{at[lone].first, at[lone].second};
  double asideClearance = 0;
  for (int radius = 20; radius <= 200 && asideClearance < 40; radius += 10)
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
      const double x = at[lone].first + dx * radius, y = at[lone].second + dy * radius;
      if (x < 20 || x > shot.width - 20 || y < 60 || y > shot.height - 120) continue;
      double clearance = 1e9;
      for (const auto& [px, py] : at) clearance = std::min(clearance, std::hypot(px - x, py - y));
      if (clearance > asideClearance && asideClearance < 40) {
        aside = {x, y};
        asideClearance = clearance;
      }
    }
  bool tipSeen = false;
  for (int rest = 0; rest < 20 && !tipSeen; ++rest) {
    if (rest > 0) {
      ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(aside.first) + " " + Pos(aside.second)));
    }
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(at[lone].first - 1) + " " + Pos(at[lone].second) +
                    " mousemove --window " + window + " " + Pos(at[lone].first) + " " + Pos(at[lone].second)));
    // A tip the program never puts up is a fault, not a slow machine.
    if (!screentest::AskUntil(tipUp)) break;
    bool gone = false;
    const bool shown = ShotUntil(window, [&](const WindowShot& s) { return tip(s) || (gone = !tipUp()); });
    tipSeen = shown && !gone;
    if (!shown) break;  // up all along and never drawn
  }
  EXPECT_TRUE(tipSeen) << "no tip over observation " << lone + 1 << "; the program's last: " << tipText;
  Keep(window, "03-tip");
  // The tip is the point's info label as text, one line each: its ID
  // columns, its label, its series, then the X and Y values. Markup shown
  // as it is would be one long line.
  screentest::Box paper;
  {
    paper.left = shot.width, paper.top = shot.height;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.At(x, y) == 0xFFFFE1) {
          paper.left = std::min(paper.left, x), paper.right = std::max(paper.right, x);
          paper.top = std::min(paper.top, y), paper.bottom = std::max(paper.bottom, y);
        }
    const std::size_t lines = shot.InkLines(paper, 2).size();
    EXPECT_EQ(5u, lines) << "the tip shows " << lines << " lines in " << paper.Width() << " x " << paper.Height()
                         << " pixels";
    EXPECT_LT(paper.Width(), shot.width / 2);
  }

  // A right click: the context menu, whose Zoom entry's first item is the
  // zoom tool.
  const WindowShot plain = shot;
  const int menuX = static_cast<int>(at[lone].first) + 30, menuY = static_cast<int>(at[lone].second);
  // The menu opens at the click, or above it where there is no room below.
  // The tip that the click hides does not count.
  auto menuShown = [&](const WindowShot& s) { return MenuBeside(s, plain, menuX, paper.top - 2, paper.bottom + 2); };
  Click(window, menuX, menuY, 3);
  EXPECT_TRUE(ShotUntil(window, menuShown)) << "no context menu";
  Keep(window, "04-menu");
  ASSERT_TRUE(Xdo("key Down Down Right Return"));
  ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return !menuShown(s); })) << "the menu stays";
  Keep(window, "05-zoom-chosen");
  // The page: below the tab strip, left of the docked pane.
  const int pageRight = PaneCaption(shot).first > 0 ? PaneCaption(shot).first - 6 : shot.width;

  // A zoom drag over the marked points: the plot area then shows the
  // dragged rectangle, so each marked point lies where its place in the
  // rectangle maps to in the frame.
  PlotFrame frame = FindFrame(shot, 0, kPageTop, pageRight);
  ASSERT_GT(frame.right - frame.left, 100);
  // The mouse goes to whole pixels: the rectangle is the one dragged.
  const double zl = std::lround(box[0] - 10), zt = std::lround(box[1] - 10), zr = std::lround(box[2] + 10),
               zb = std::lround(box[3] + 10);
  ASSERT_NO_FATAL_FAILURE(Drag(window, zl, zt, zr, zb));
  // Each marked square's middle (the box of its ink near where the zoom
  // puts the point), mapped back through the dragged rectangle to the
  // unzoomed picture: within a pixel of the point's place there.
  std::vector<double> misses;
  auto zoomed = [&](const WindowShot& s) {
    // Tick texts of other widths and the scroll bars move the frame.
    frame = FindFrame(s, 0, kPageTop, pageRight);
    misses.clear();
    const double sx = (frame.right - frame.left) / (zr - zl), sy = (frame.bottom - frame.top) / (zb - zt);
    for (int k : three) {
      const double px = frame.left + (at[k].first - zl) * sx, py = frame.top + (at[k].second - zt) * sy;
      int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
      for (int y = static_cast<int>(py) - 12; y <= static_cast<int>(py) + 12; ++y)
        for (int x = static_cast<int>(px) - 12; x <= static_cast<int>(px) + 12; ++x)
          if (MarkInk(s.At(x, y))) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      if (r < 0) return false;
      const double x = zl + ((l + r) / 2.0 - frame.left) / sx, y = zt + ((t + b) / 2.0 - frame.top) / sy;
      misses.push_back(std::hypot(x - at[k].first, y - at[k].second));
    }
    return *std::max_element(misses.begin(), misses.end()) <= 1.0;
  };
  const bool zoomShown = ShotUntil(window, zoomed);
  Keep(window, "05-zoomed");
  EXPECT_TRUE(zoomShown) << "the zoomed plot does not show the dragged rectangle; misses "
                                         << (misses.empty() ? -1.0 : *std::max_element(misses.begin(), misses.end()))
                                         << " pixels";
  // The labels of the points the zoom left out go with them: no text
  // along the frame's inner edges, where they would pile up if they were
  // kept inside.
  {
    int edgeInk = 0;
    for (int y = frame.top + 3; y < frame.bottom - 2; ++y)
      for (const int x0 : {frame.left + 3, frame.right - 16})
        for (int x = x0; x < x0 + 14; ++x) edgeInk += WindowShot::Sum(shot.At(x, y)) < 300;
    EXPECT_EQ(0, edgeInk) << "dark pixels along the zoomed frame's inner edges";
  }

  // The wheel turned back over the middle: the zoom tool zooms out about
  // the mouse, so the marked points come closer together.
  auto spread = [&](const WindowShot& s) {
    const std::vector<Blob> b = Blobs(s, MarkInk, frame.left, frame.top, frame.right, frame.bottom);
    double l = 1e9, r = -1e9;
    for (const Blob& one : b) {
      l = std::min(l, one.x);
      r = std::max(r, one.x);
    }
    return b.size() >= 2 ? r - l : 0.0;
  };
  const double before = spread(shot);
  ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos((frame.left + frame.right) / 2.0) + " " +
                  Pos((frame.top + frame.bottom) / 2.0) + " click 5"));
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
    const double now = spread(s);
    return now > 0 && now < before * 0.9;
  })) << "the marked points stay " << before << " pixels apart";
  Keep(window, "06-wheel");

  // A double-click on a marked point opens its contribution plot: a page
  // of its own beside the scores plot's in the tab row.
  auto tabRow = [&](const WindowShot& s) { return s.InkRuns(kRibbonHeight + 4, kPageTop - 4, 12, 0, pageRight).size(); };
  const std::size_t pages = tabRow(shot);
  const std::vector<Blob> squares = Blobs(shot, MarkInk, frame.left, frame.top, frame.right, frame.bottom);
  ASSERT_FALSE(squares.empty());
  const Blob& square = *std::max_element(squares.begin(), squares.end(),
                                         [](const Blob& a, const Blob& b) { return a.count < b.count; });
  ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos((square.left + square.right) / 2.0) + " " +
                  Pos((square.top + square.bottom) / 2.0) + " click --repeat 2 1"));
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return tabRow(s) > pages; }))
      << "no contribution plot opened";
  Keep(window, "07-contribution");

  bool unscrolled = false;
  // The dataset list, from the Spreadsheets group of the Plots and
  // Spreadsheets tab: the marked observations' rows in the marking colour.
  {
    const std::size_t before = tabRow(shot);
    ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, 3, "marking-plots-tab"));
    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return GroupCaptions(s).size() == 5; }));
    Click(window, GroupCaptions(shot)[3].first + 30, kFirstSmallButtonMiddle);
    EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return tabRow(s) > before; })) << "no dataset list";
    screentest::Box page;
    page.left = 0, page.top = kPageTop + 4, page.right = pageRight, page.bottom = shot.height - 40;
    // Drawn: its cells' white paper covers much of the page.
    EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
      int paper = 0;
      for (int y = page.top; y <= page.bottom; ++y)
        for (int x = page.left; x <= page.right; ++x) paper += s.At(x, y) == 0xFFFFFF;
      return paper > page.Width() * page.Height() / 5;
    }));
    Keep(window, "08-dataset");
    // The list scrolled down with the wheel a notch at a time to its end;
    // each notch's shift is where the new picture matches the old one, so
    // every marked (orange) row gets its place in the whole list.
    auto orangeRows = [&](const WindowShot& s) {
      std::vector<int> rows;
      for (int y = page.top; y <= page.bottom; ++y) {
        int orange = 0;
        for (int x = page.left; x <= page.right; ++x) {
          const std::uint32_t p = s.At(x, y);
          const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
          orange += r >= 230 && g >= 150 && g <= 225 && b <= 160;
        }
        if (orange > 60) rows.push_back(y);
      }
      return rows;
    };
    // Below the list's fixed top rows (its column header and name row, two
    // rows' room is enough): 0 when nothing moved, else the shift whose
    // picture matches best (the rows look much alike, the shifted picture
    // matches exactly).
    auto shift = [&](const WindowShot& from, const WindowShot& to) {
      const int top = page.top + 60;
      bool changed = false;
      for (int y = top; y <= page.bottom && !changed; ++y)
        for (int x = page.left; x <= page.right && !changed; ++x) changed = to.At(x, y) != from.At(x, y);
      if (!changed) return 0;
      int best = 0;
      long fewest = -1;
      for (int d = 1; d < (page.bottom - top) / 2; ++d) {
        long wrong = 0;
        for (int y = top; y + d <= page.bottom; ++y)
          for (int x = page.left; x <= page.right; x += 2) wrong += to.At(x, y) != from.At(x, y + d);
        if (fewest < 0 || wrong < fewest) fewest = wrong, best = d;
      }
      return best;
    };
    // The name row's top: the first row of the green column headers.
    int namesTop = -1;
    for (int y = page.top; y <= page.bottom && namesTop < 0; ++y) {
      int green = 0;
      for (int x = page.left; x <= page.right; ++x) {
        const std::uint32_t p = shot.At(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        green += g > r + 40 && g > b + 40;
      }
      if (green > 30) namesTop = y;
    }
    ASSERT_GE(namesTop, 0) << "no name row";
    std::set<int> marked;  // rows of the whole list, in pixels from its top
    int scrolled = 0;
    // The wheel turns the window under the pointer. A click would not do:
    // a click in the list chooses its rows, which clears the plot's marks.
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + std::to_string(page.right - 10) + " " +
                    std::to_string(page.bottom - 10)));
    // The list opens with its first marked row in view; the sweep below
    // starts from the list's top, so the wheel first turns it back there.
    const bool openedAtMark = !orangeRows(shot).empty();
    if (openedAtMark) Keep(window, "09-dataset-opened");
    // One notch of the wheel, up or down: the pixels the picture moved, 0
    // at the list's end, -1 when the mouse or the screenshots failed.
    auto turn = [&](bool up) {
      const WindowShot before = shot;
      if (!Xdo(up ? "click 4" : "click 5")) return -1;
      int moved = 0;
      for (int ask = 0; ask < 10 && moved == 0; ++ask) {
        if (!ShotUntil(window, [](const WindowShot&) { return true; })) return -1;
        moved = up ? shift(shot, before) : shift(before, shot);
      }
      return moved;
    };
    for (int notch = 0, moved = 1; notch < 100 && moved != 0; ++notch) {
      moved = turn(true);
      ASSERT_GE(moved, 0);
    }
    for (int notch = 0; notch < 100; ++notch) {
      const std::vector<int> rows = orangeRows(shot);
      if (!rows.empty() && marked.empty()) Keep(window, "09-dataset-marked");
      for (int y : rows) marked.insert(y + scrolled);
      const int moved = turn(false);
      ASSERT_GE(moved, 0);
      if (moved == 0) break;
      scrolled += moved;
    }
    // Runs of rows: one per marked observation; row o of the list (after
    // the name row) starts o row heights below the name row's top.
    std::vector<std::pair<int, int>> bands;
    for (int y : marked)
      if (bands.empty() || y > bands.back().second + 1) bands.emplace_back(y, y);
      else bands.back().second = y;
    std::vector<int> expected;
    for (int k : three) expected.push_back(k + 1);
    std::sort(expected.begin(), expected.end());
    // Rows in view before any scrolling: of the usual height, 18 pixels.
    const int inView = (page.bottom - namesTop) / 18 - 1;
    unscrolled = scrolled == 0 && bands.empty() && expected[0] > inView;
    if (!unscrolled) {
      EXPECT_TRUE(openedAtMark) << "the list opened without its first marked row in view";
      ASSERT_EQ(3u, bands.size()) << "the list shows " << bands.size() << " marked rows, scrolled " << scrolled;
      const double height = static_cast<double>(bands[2].first - bands[0].first) / (expected[2] - expected[0]);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(namesTop + expected[i] * height, bands[i].first, 2.0)
            << "observation " << expected[i] << "'s row is not marked (rows " << height << " pixels high)";
    }
  }

  // Back on the scores page, unzoomed: the context menu's Select entry's
  // first item, free-form selection, and a closed path drawn about the
  // lone point mark that point alone.
  {
    const std::vector<std::pair<int, int>> pageTabs = shot.InkRuns(kRibbonHeight + 4, kPageTop - 4, 12, 0, pageRight);
    ASSERT_FALSE(pageTabs.empty());
    Click(window, (pageTabs.front().first + pageTabs.front().second) / 2, kRibbonHeight + 12);
    int shown = 0;
    const bool unzoomed = ShotUntil(window, [&](const WindowShot& s) {
      shown = 0;
      for (int i = 0; i < points; ++i) shown += InkNear(s, SymbolInk, at[i].first, at[i].second, 1) ? 1 : 0;
      return shown >= points * 8 / 10;
    });
    Keep(window, "10-scores-again");
    ASSERT_TRUE(unzoomed) << shown << " symbols where the unzoomed plot has them";
    const WindowShot before = shot;
    const int x = static_cast<int>(at[lone].first), y = static_cast<int>(at[lone].second);
    Click(window, x + 30, y, 3);
    auto menuAt = [&](const WindowShot& s) { return MenuBeside(s, before, x + 30, 0, -1); };
    ASSERT_TRUE(ShotUntil(window, menuAt)) << "no context menu";
    ASSERT_TRUE(Xdo("key Down Right Return"));
    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return !menuAt(s); })) << "the menu stays";
    // The path: eight corners about the point, each move shown (the tool
    // draws its path as the mouse goes) before the next.
    const WindowShot plainPage = shot;
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(x + 10) + " " + Pos(y) + " mousedown 1"));
    for (int k = 1; k <= 8; ++k) {
      const double a = k * M_PI / 4;
      const int px = static_cast<int>(std::lround(x + 10 * std::cos(a))), py = static_cast<int>(std::lround(y + 10 * std::sin(a)));
      bool jiggle = false;
      const bool drawn = ShotUntil(window, [&](const WindowShot& s) {
        // The path's last piece ends at the mouse.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (s.At(px + dx, py + dy) != plainPage.At(px + dx, py + dy)) return true;
        Xdo("mousemove --window " + window + " " + Pos(px + (jiggle ? 1 : 0)) + " " + Pos(py));
        jiggle = !jiggle;
        return false;
      });
      if (!drawn) {
        Xdo("mouseup 1");
        FAIL() << "no path is drawn to corner " << k;
      }
    }
    ASSERT_TRUE(Xdo("mouseup 1"));
    std::vector<int> wrongFree;
    const bool freeMarked = ShotUntil(window, [&](const WindowShot& s) {
      wrongFree.clear();
      for (int i = 0; i < points; ++i) {
        if (i != lone && distance(i, lone) < 20) continue;
        if (InkNear(s, MarkInk, at[i].first, at[i].second, i == lone ? 6 : 0) != (i == lone)) wrongFree.push_back(i);
      }
      return wrongFree.empty();
    });
    Keep(window, "11-free-form");
    EXPECT_TRUE(freeMarked) << wrongFree.size() << " points are shown wrongly, the first observation "
                            << (wrongFree.empty() ? 0 : wrongFree[0] + 1);
  }

  // Exclude and Refit from the Marked Points tab, its question answered
  // Yes: every marked point goes, the lone point (red) and the three the
  // free-form marking replaced (kept as the blue marks). The scores plot
  // then shows the scores of the model fitted without them, computed here
  // with numpy from the example's data (centred, scaled to unit variance;
  // a component's sign follows the old one's).
  {
    std::vector<int> excluded = three;
    excluded.push_back(lone);
    std::sort(excluded.begin(), excluded.end());
    std::string rows;
    for (int i : excluded) rows += (rows.empty() ? "" : ", ") + std::to_string(i);
    auto isExcluded = [&](int i) { return std::find(excluded.begin(), excluded.end(), i) != excluded.end(); };
    std::vector<double> n1, n2;
    const std::string script = "import numpy as np, csv; r = list(csv.reader(open('" + repository +
                               "/examples/iris.csv')))[1:]; x = np.array([[float(v) for v in row[1:5]] for row in r]); "
                               "x = np.delete(x, [" + rows + "], 0); x = (x - x.mean(0)) / x.std(0, ddof=1); "
                               "u, s, vt = np.linalg.svd(x, full_matrices=False); t = u * s; "
                               "print(' '.join('%r %r' % (a, b) for a, b in t[:, :2]))";
    std::istringstream values(screentest::CommandOutput("/usr/bin/python3 -c \"" + script + "\""));
    for (double a, b; values >> a >> b;) n1.push_back(a), n2.push_back(b);
    ASSERT_EQ(static_cast<std::size_t>(points) - excluded.size(), n1.size());
    double same1 = 0, same2 = 0;
    for (int i = 0, j = 0; i < points; ++i)
      if (!isExcluded(i)) same1 += n1[j] * t1[i], same2 += n2[j] * t2[i], ++j;
    for (std::size_t j = 0; j < n1.size(); ++j) n1[j] *= same1 < 0 ? -1 : 1, n2[j] *= same2 < 0 ? -1 : 1;

    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return TabCaptions(s).size() == 6; }))
        << "no Marked Points tab";
    const std::vector<std::pair<int, int>> captions = TabCaptions(shot);
    Click(window, (captions[5].first + captions[5].second) / 2, 12);
    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return GroupCaptions(s).size() == 4; }));
    Keep(window, "12-marked-points-tab");
    Click(window, GroupCaptions(shot)[2].first + 30, kFirstSmallButtonMiddle);
    // The question's box, then the plot of the new model: its symbols an
    // affine image of the new scores, the scale measured on its extremes.
    bool answered = false;
    int refitFound = 0;
    const bool refitted = ShotUntil(window, [&](const WindowShot& s) {
      if (!answered && VisibleWindows() > 1) {
        Keep(window, "13-question");
        answered = KeyToTheBox("Return");
      }
      const std::vector<Blob> now = Blobs(s, SymbolInk, 0, kPageTop, pageRight, s.height);
      if (now.size() < 100) return false;
      const Blob* l = &now.front(); const Blob* r = l; const Blob* t = l; const Blob* b = l;
      for (const Blob& one : now) {
        if (one.left < l->left) l = &one;
        if (one.right > r->right) r = &one;
        if (one.top < t->top) t = &one;
        if (one.bottom > b->bottom) b = &one;
      }
      const auto [lo1, hi1] = std::minmax_element(n1.begin(), n1.end());
      const auto [lo2, hi2] = std::minmax_element(n2.begin(), n2.end());
      AxisMap nx, ny;
      nx.a = (r->x - l->x) / (*hi1 - *lo1);
      nx.b = l->x - nx.a * *lo1;
      ny.a = (b->y - t->y) / (*lo2 - *hi2);
      ny.b = t->y - ny.a * *hi2;
      refitFound = 0;
      for (std::size_t j = 0; j < n1.size(); ++j) refitFound += InkNear(s, SymbolInk, nx.Pixel(n1[j]), ny.Pixel(n2[j]), 1);
      // The lone point is gone (four points move the others by little:
      // that alone tells the refit).
      const bool gone = !InkNear(s, SymbolInk, at[lone].first, at[lone].second, 3) &&
                        !InkNear(s, MarkInk, at[lone].first, at[lone].second, 6);
      return gone && refitFound >= static_cast<int>(n1.size()) * 9 / 10;
    });
    Keep(window, "14-refitted");
    EXPECT_TRUE(refitted) << refitFound << " of " << n1.size()
                          << " symbols where the refitted model's scores put them, or observation " << lone + 1
                          << " is still drawn";
  }

  EXPECT_EQ(0, Close(window, "Return"));
  const std::string err = programrunner::ReadAll(folder + "/run/stderr.txt");
  EXPECT_EQ(std::string::npos, err.find("Gtk-CRITICAL")) << err;
  EXPECT_EQ(std::string::npos, err.find("Gtk-WARNING")) << err;
  // The marked rows lie below the list's first screen, and the list on
  // screen neither shows a scroll bar nor turns with the wheel.
  if (unscrolled) GTEST_SKIP() << "the dataset list does not scroll, so its marked rows cannot be brought into view";
}

// A scores plot of 100,000 observations answers the mouse at once: a
// rectangle dragged around a small group of observations that stands apart
// marks exactly the observations whose symbols lie in it (the ribbon's
// Marked Points tab counts them), and a rest over a lone observation shows
// its tip. The table is made here: 20 measurements of three latent factors
// with noise, a tight group of 55 observations away from the cloud and four
// outliers at its ends, which stand alone so that the plot's scale can be
// measured on them. Each observation's place comes from the model's scores
// read from the project and that scale. A hover used to take a minute on
// such a plot, a drag three, and the drag marked one of the 55. Then the
// Label combo puts an identifier on every point, and a rest still shows
// its tip.
TEST_F(OzmiraScreenWorkspaceTest, AScoresPlotOfOneHundredThousandRowsMarksEveryPointOfARectangle) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3"))
    GTEST_SKIP() << "xdotool, import or python3 is missing";
  constexpr int kRows = 100000, kColumns = 20, kGroup = 55, kGroupFirst = 50001;
  const std::string csv = folder + "/large.csv", path = folder + "/large.otp";
  WriteLatentTable(csv, kRows, kColumns, 177, [&](int i, double* latent, const std::function<double()>& normal) {
    if (i >= kGroupFirst && i < kGroupFirst + kGroup) {
      latent[0] = -9 + 0.05 * normal(), latent[1] = 9 + 0.05 * normal(), latent[2] = 0;
    }
    // The outliers: rows 1 to 4.
    const double ends[4][2] = {{-20, 0}, {20, 0}, {0, -15}, {0, 15}};
    if (i <= 4) latent[0] = ends[i - 1][0], latent[1] = ends[i - 1][1], latent[2] = 0;
  });
  ASSERT_NO_FATAL_FAILURE(MakeProjectOf(csv, path));
  std::vector<double> t1, t2;
  ASSERT_NO_FATAL_FAILURE(screentest::ReadFirstTwoScores(path, t1, t2));
  ASSERT_EQ(static_cast<std::size_t>(kRows), t1.size());

  channel = folder + "/channel";
  std::filesystem::create_directories(channel);
  const std::string window = Start(path);
  ASSERT_FALSE(window.empty()) << "no window of the program appeared; its standard error:\n"
                               << screentest::ReadFile(folder + "/run/stderr.txt");
  ASSERT_NO_FATAL_FAILURE(OpenScoresPlot(window, "large-scores-tour", "01-scores"));
  // The plot settled: two shots alike.
  ASSERT_TRUE(Settled(window));
  // The scale from the extreme symbols that stand alone: the cloud and the
  // zero lines through it (in the series colour too) are blobs far larger
  // than a symbol.
  std::vector<Blob> symbols = Blobs(shot, SymbolInk, 0, kPageTop + 2, shot.width, shot.height);
  std::erase_if(symbols, [](const Blob& b) { return b.right - b.left > 16 || b.bottom - b.top > 16; });
  AxisMap xMap, yMap;
  ScaleOfExtremes(symbols, t1, t2, xMap, yMap);
  std::vector<std::pair<double, double>> at;
  for (std::size_t i = 0; i < t1.size(); ++i) at.emplace_back(xMap.Pixel(t1[i]), yMap.Pixel(t2[i]));
  // The scale put the outliers on their own symbols.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(InkNear(shot, SymbolInk, at[i].first, at[i].second, 1)) << "outlier " << i + 1 << " is not where its scores put it";

  // The rectangle: around the group, as tight as leaves no symbol within
  // three pixels of its edges (where the measured scale could put it on
  // either side).
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  for (int i = kGroupFirst - 1; i < kGroupFirst - 1 + kGroup; ++i) {
    l = std::min(l, at[i].first), r = std::max(r, at[i].first);
    t = std::min(t, at[i].second), b = std::max(b, at[i].second);
  }
  int expected = -1;
  double box[4] = {0, 0, 0, 0};
  for (int margin = 6; margin <= 40 && expected < 0; ++margin) {
    box[0] = std::floor(l) - margin, box[1] = std::floor(t) - margin, box[2] = std::ceil(r) + margin,
    box[3] = std::ceil(b) + margin;
    int inside = 0;
    bool clear = true;
    for (const auto& [x, y] : at) {
      const bool in = x > box[0] + 3 && x < box[2] - 3 && y > box[1] + 3 && y < box[3] - 3;
      const bool out = x < box[0] - 3 || x > box[2] + 3 || y < box[1] - 3 || y > box[3] + 3;
      if (!in && !out) {
        clear = false;
        break;
      }
      inside += in;
    }
    if (clear) expected = inside;
  }
  ASSERT_GE(expected, kGroup) << "no rectangle around the group leaves its edges clear";

  ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(box[0]) + " " + Pos(box[1]) + " mousedown 1" +
                  " mousemove --window " + window + " " + Pos((box[0] + box[2]) / 2) + " " + Pos((box[1] + box[3]) / 2) +
                  " mousemove --window " + window + " " + Pos(box[2]) + " " + Pos(box[3]) + " mouseup 1"));
  const std::string counted = "Marked Points (" + std::to_string(expected) + ")";
  std::vector<std::string> pages;
  auto askRibbon = [&] {
    bool answered = false;
    std::istringstream lines(screentest::AskChannel(channel, "ribbon", answered));
    pages.clear();
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
      if (fields.size() == 4 && fields[0] == "page") pages.push_back(fields[3]);
    }
    return std::find(pages.begin(), pages.end(), counted) != pages.end();
  };
  EXPECT_TRUE(screentest::AskUntil(askRibbon)) << "expected " << counted << "; the ribbon shows "
                                               << ::testing::PrintToString(pages);
  // The group's symbols show in the marking colour.
  int shown = 0;
  EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
    shown = 0;
    for (int i = kGroupFirst - 1; i < kGroupFirst - 1 + kGroup; ++i) shown += InkNear(s, MarkInk, at[i].first, at[i].second, 4);
    return shown == kGroup;
  })) << shown << " of the group's " << kGroup << " symbols show the marking colour";
  Keep(window, "02-marked", "large-scores-tour");

  // A second rectangle over the cloud's fringe, where the symbols thin
  // out: the one (of those on a grid of places and sizes) that holds the
  // most symbols with none within three pixels of its edges. It marks
  // exactly those it holds.
  {
    // Symbols per whole pixel, summed from the top left (a summed-area
    // table), for the candidates; the chosen one is checked point by point.
    int x0 = shot.width, y0 = shot.height, x1 = 0, y1 = 0;
    for (const auto& [x, y] : at) {
      x0 = std::min(x0, static_cast<int>(x)), x1 = std::max(x1, static_cast<int>(x) + 1);
      y0 = std::min(y0, static_cast<int>(y)), y1 = std::max(y1, static_cast<int>(y) + 1);
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    std::vector<int> sums(static_cast<std::size_t>((w + 1) * (h + 1)), 0);
    auto cell = [&](int x, int y) -> int& { return sums[static_cast<std::size_t>(y * (w + 1) + x)]; };
    for (const auto& [x, y] : at) ++cell(static_cast<int>(std::lround(x)) - x0 + 1, static_cast<int>(std::lround(y)) - y0 + 1);
    for (int y = 1; y <= h; ++y)
      for (int x = 1; x <= w; ++x) cell(x, y) += cell(x - 1, y) + cell(x, y - 1) - cell(x - 1, y - 1);
    // Symbols whose whole pixel lies in [l, r] x [t, b] (window pixels).
    auto count = [&](int l, int t, int r, int b) {
      l = std::clamp(l - x0 + 1, 1, w + 1), r = std::clamp(r - x0 + 1, 0, w);
      t = std::clamp(t - y0 + 1, 1, h + 1), b = std::clamp(b - y0 + 1, 0, h);
      if (l > r || t > b) return 0;
      return cell(r, b) - cell(l - 1, b) - cell(r, t - 1) + cell(l - 1, t - 1);
    };
    struct Candidate {
      int inside = 0;
      int box[4] = {0, 0, 0, 0};
    };
    std::vector<Candidate> candidates;
    for (int size : {20, 30, 45, 60, 80, 100})
      for (int t = y0 + 4; t + size < y1 - 4; t += 3)
        for (int l = x0 + 4; l + size < x1 - 4; l += 3) {
          const int r = l + size, b = t + size;
          // Edges clear: nothing from 4 pixels outside to 4 inside.
          const int inner = count(l + 4, t + 4, r - 4, b - 4);
          if (count(l - 4, t - 4, r + 4, b + 4) != inner || inner < 3) continue;
          // Not the group's rectangle again.
          if (r > box[0] && l < box[2] && b > box[1] && t < box[3]) continue;
          candidates.push_back({inner, {l, t, r, b}});
        }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.inside > b.inside; });
    int fringe = -1;
    const int* chosen = nullptr;
    for (const Candidate& c : candidates) {
      int inside = 0;
      bool clear = true;
      for (const auto& [x, y] : at) {
        const bool in = x > c.box[0] + 3 && x < c.box[2] - 3 && y > c.box[1] + 3 && y < c.box[3] - 3;
        const bool out = x < c.box[0] - 3 || x > c.box[2] + 3 || y < c.box[1] - 3 || y > c.box[3] + 3;
        if (!in && !out) {
          clear = false;
          break;
        }
        inside += in;
      }
      if (!clear) continue;
      fringe = inside;
      chosen = c.box;
      break;
    }
    ASSERT_GE(fringe, 3) << "no rectangle over the fringe leaves its edges clear (" << candidates.size()
                         << " candidates)";
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(chosen[0]) + " " + Pos(chosen[1]) + " mousedown 1" +
                    " mousemove --window " + window + " " + Pos((chosen[0] + chosen[2]) / 2) + " " +
                    Pos((chosen[1] + chosen[3]) / 2) + " mousemove --window " + window + " " + Pos(chosen[2]) + " " +
                    Pos(chosen[3]) + " mouseup 1"));
    // The group's marks become the secondary ones (for a comparison of the
    // two), and the tab counts both.
    const std::string again = "Marked Points (" + std::to_string(expected + fringe) + ")";
    EXPECT_TRUE(screentest::AskUntil([&] {
      askRibbon();
      return std::find(pages.begin(), pages.end(), again) != pages.end();
    })) << "expected " << again << " for the rectangle " << chosen[0] << ", " << chosen[1] << " to " << chosen[2] << ", "
        << chosen[3] << "; the ribbon shows " << ::testing::PrintToString(pages);
    Keep(window, "02-fringe-marked", "large-scores-tour");
  }

  // A rest over the outlier of the largest t2 shows its tip.
  const std::size_t top = static_cast<std::size_t>(std::max_element(t2.begin(), t2.end()) - t2.begin());
  auto restShowsTip = [&](const std::string& step, const std::string& when) {
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(at[top].first - 1) + " " + Pos(at[top].second) +
                    " mousemove --window " + window + " " + Pos(at[top].first) + " " + Pos(at[top].second)));
    EXPECT_TRUE(ShotUntil(window, [](const WindowShot& s) {
      int paper = 0;
      for (std::uint32_t p : s.pixels) paper += p == 0xFFFFE1;
      return paper > 300;
    })) << "no tip over observation " << top + 1 << when;
    Keep(window, step, "large-scores-tour");
  };
  ASSERT_NO_FATAL_FAILURE(restShowsTip("03-tip", ""));

  // Labels on every one of the 100,000 points, as a person turns them on:
  // the Settings pane's Label combo (its third) and the entry after None
  // (Primary ID), with no point marked. Each outlier's identifier shows beside it, and the plot
  // still answers: a rest over the top outlier shows its tip again (a paint
  // with the labels took over two seconds).
  {
    // The identifiers are the row numbers: the outliers' are single digits.
    auto dark = [](std::uint32_t p) { return WindowShot::Sum(p) < 450; };
    auto inkBeside = [&](const WindowShot& s, std::size_t i) {
      int n = 0;
      const int cx = static_cast<int>(at[i].first), cy = static_cast<int>(at[i].second);
      for (int y = cy - 9; y <= cy + 9; ++y)
        for (int x = cx - 60; x <= cx + 60; ++x)
          if (std::abs(x - cx) > 4 && x >= 0 && y >= 0 && x < s.width && y < s.height) n += dark(s.At(x, y));
      return n;
    };
    // With points marked only the marked ones are labelled: a click on an
    // empty corner of the plot takes the marks away first.
    const double cornerX = xMap.Pixel(-19), cornerY = yMap.Pixel(17);
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + Pos(cornerX) + " " + Pos(cornerY) + " click 1"));
    EXPECT_TRUE(screentest::AskUntil([&] {
      askRibbon();
      return std::none_of(pages.begin(), pages.end(), [](const std::string& p) { return p.rfind("Marked Points (", 0) == 0; });
    })) << "the click on an empty corner left points marked; the ribbon shows " << ::testing::PrintToString(pages);
    // Away from the tip: the pointer rests in the pane's caption row.
    const int paneLeft = PaneCaption(shot).first, paneTop = PaneCaption(shot).second;
    ASSERT_GT(paneLeft, 0);
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + std::to_string(paneLeft + 40) + " " + std::to_string(paneTop)));
    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) { return ComboArrows(s, paneLeft, paneTop).size() >= 3; }))
        << "the Settings pane shows fewer than three combos";
    int before[4];
    for (std::size_t i = 0; i < 4; ++i) before[i] = inkBeside(shot, i);
    const Blob labelArrow = ComboArrows(shot, paneLeft, paneTop)[2];
    const WindowShot closed = shot;
    const int bandTop = static_cast<int>(labelArrow.y) + 22, bandBottom = bandTop + 20;
    Click(window, static_cast<int>(labelArrow.x), static_cast<int>(labelArrow.y));
    ASSERT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
      int n = 0;
      for (int y = bandTop; y < bandBottom; ++y)
        for (int x = paneLeft + 12; x < static_cast<int>(labelArrow.x) - 12; ++x) n += closed.At(x, y) != s.At(x, y);
      return n > 100;
    })) << "no list opened below the Label combo";
    ASSERT_TRUE(Xdo("key Down Return"));
    int beside[4] = {0, 0, 0, 0};
    EXPECT_TRUE(ShotUntil(window, [&](const WindowShot& s) {
      // Each grows ("1" is a thin stroke), the four by more than a few
      // digits' ink.
      bool all = true;
      int grown = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        beside[i] = inkBeside(s, i);
        all = all && beside[i] > before[i];
        grown += beside[i] - before[i];
      }
      return all && grown > 20;
    })) << "labels beside the outliers: dark pixels " << beside[0] << ", " << beside[1] << ", " << beside[2] << ", "
        << beside[3] << " (before " << before[0] << ", " << before[1] << ", " << before[2] << ", " << before[3] << ")";
    Keep(window, "04-labels", "large-scores-tour");
    ASSERT_NO_FATAL_FAILURE(restShowsTip("05-labels-tip", " with the labels on"));
  }
  const std::string err = programrunner::ReadAll(folder + "/run/stderr.txt");
  EXPECT_EQ(std::string::npos, err.find("Gtk-CRITICAL")) << err;
  EXPECT_EQ(std::string::npos, err.find("Gtk-WARNING")) << err;
}


// The plot tool bar of the scores plot as a person uses it, and the two
// model commands that work from what is marked: the reader tool shows the
// crosshair through a point and its coordinates beside it; the regression
// line button draws the line fitted to the scores and shows checked; the
// text tool puts a typed label where the plot was clicked; the alarm zone
// tool asks for a dragged zone's name and fills the zone; Re-include
// observations brings the flowers that Exclude and Refit left out back
// into the model; Group Differences proposes the marked species' name and
// column. The flowers' species are the project's second identifier
// column, made from the shipped example with its template's identifier
// list extended by it.
// A flick spins a 3D plot on; on 100,000 points the software renderer
// draws a step far slower than the flick's moves came. The spin used to
// take every turn of the loop, step after picture after step: no command
// ran any more until the next click into the plot. A command asked for
// while it spins runs, and the plot stands still after it.
TEST_F(OzmiraScreenWorkspaceTest, AFlickedThreeDimensionalPlotOfOneHundredThousandRowsLeavesTheCommandsLive) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import")) GTEST_SKIP() << "xdotool or import is missing";
  constexpr int kRows = 100000, kColumns = 20, kScores3D = 32889, kLoadings3D = 32882;
  const std::string csv = folder + "/large3d.csv", path = folder + "/large3d.otp";
  WriteLatentTable(csv, kRows, kColumns, 193, nullptr);
  ASSERT_NO_FATAL_FAILURE(MakeProjectOf(csv, path));
  channel = folder + "/channel";
  std::filesystem::create_directories(channel);
  const std::string window = Start(path);
  ASSERT_FALSE(window.empty()) << "no window of the program appeared; its standard error:\n"
                               << screentest::ReadFile(folder + "/run/stderr.txt");
  const auto ask = [&](const std::string& request) {
    bool answered = false;
    const std::string answer = screentest::AskChannel(channel, request, answered);
    return answered ? answer : std::string("(no answer)");
  };
  ASSERT_TRUE(screentest::AskUntil([&] { return !ask("pages").empty(); }));
  ASSERT_EQ("done", ask("command " + std::to_string(kScores3D)));
  ASSERT_TRUE(Settled(window)) << "the 3D scores plot did not settle";
  Keep(window, "01-scores3d", "large-3d-tour");
  // The flick over the middle of the plot: six moves of 10 pixels as fast
  // as they come, until a shot after it differs from the one before (a
  // busy machine may make the moves too slow for a spin; then again).
  const std::string geometry = screentest::CommandOutput("xdotool getwindowgeometry --shell " + window);
  const auto value = [&](const std::string& key) {
    const std::size_t at = geometry.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size() + 1);
  };
  const int x = value("WIDTH") / 2 - 60, y = value("HEIGHT") / 2 + 40;
  ASSERT_GT(x, 0) << geometry;
  std::string moves;
  for (int move = 0; move < 6; ++move) moves += " mousemove_relative -- 10 0";
  int flicks = 0;
  const bool spinning = screentest::AskUntil([&] {
    ++flicks;
    if (!Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1" + moves +
             " mouseup 1"))
      return false;
    WindowShot before, after;
    const std::string shotPath = folder + "/spin.png";
    // Two shots a picture apart (the second taken once the first is read).
    for (int turn = 0; turn < 10; ++turn) {
      if (!before.Take(window, shotPath) || !after.Take(window, shotPath)) return false;
      if (before.pixels != after.pixels) return true;
    }
    return false;
  }, 20);
  ASSERT_TRUE(spinning) << "the plot did not spin after " << flicks << " flicks";
  Keep(window, "02-spinning", "large-3d-tour");
  // The command runs while it spins.
  EXPECT_EQ("done", ask("command " + std::to_string(kLoadings3D))) << "the command did not run while the plot spun";
  // And the program is quiet again after it: two shots alike.
  EXPECT_TRUE(Settled(window)) << "the window kept changing after the command";
  Keep(window, "03-after-the-command", "large-3d-tour");
}

TEST_F(OzmiraScreenWorkspaceTest, ThePlotToolBarAndTheMarkedPointsCommandsWork) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3") || !HasProgram("xclip"))
    GTEST_SKIP() << "xdotool, import, xclip or python3 is missing";
  // The example's template with the species as the second identifier
  // column in place of a qualitative one.
  const std::string templatePath = folder + "/iris_species.oztemplate";
  {
    std::ifstream in(Repository() + "/examples/iris_overview.oztemplate");
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"ID=\"Flower\"", "ID=\"Flower;Species\""},
                                   {"Qualitative=\"Species\"", "Qualitative=\"\""}}) {
      const std::size_t at = page.find(from);
      ASSERT_NE(std::string::npos, at) << from;
      page.replace(at, from.size(), to);
    }
    std::ofstream(templatePath) << page;
  }
  const std::string path = folder + "/iris.otp";
  ASSERT_NO_FATAL_FAILURE(MakeExampleProject(path, templatePath));
  std::vector<double> t1, t2;
  std::string window;
  ASSERT_NO_FATAL_FAILURE(StartOnScoresPlot(path, "plot-tools", t1, t2, window));
  const int points = static_cast<int>(t1.size());
  AxisMap xMap, yMap;
  const std::vector<std::pair<double, double>> at = ScorePlaces(t1, t2, xMap, yMap);
  ASSERT_EQ(static_cast<std::size_t>(points), at.size());

  // The plot's tool bar above the status bar: eight buttons in a row, the
  // select tool's checked.
  std::vector<std::pair<int, int>> buttons;
  int barMiddle = 0;
  ASSERT_TRUE(StepUntil(window, "tools-bar", [&](const WindowShot& s) { return ToolBarButtons(s, buttons, barMiddle); }))
      << buttons.size() << " buttons on the plot tool bar";
  Keep(window, "02-toolbar", "plot-tools");
  const int buttonTop = barMiddle - 10, buttonBottom = barMiddle + 10;
  auto buttonX = [&](int i) { return (buttons[i].first + buttons[i].second) / 2; };
  // A button shows checked when its face differs from the bar's plain face
  // (the one the button had before it was pressed).
  auto faceChanged = [&](const WindowShot& a, const WindowShot& b, int i) {
    int n = 0;
    for (int y = buttonTop; y <= buttonBottom; ++y)
      for (int x = buttonX(i) - 10; x <= buttonX(i) + 10; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  };
  auto press = [&](int i) {
    Click(window, buttonX(i), barMiddle);
    // The mouse off the bar, so that no hover look stays on the button.
    Xdo("mousemove --window " + window + " " + std::to_string(buttonX(7) + 60) + " " + std::to_string(barMiddle));
  };
  const std::string page = "mousemove --window " + window + " ";
  const int pageRight = PaneCaption(shot).first > 0 ? PaneCaption(shot).first - 6 : shot.width;
  const PlotFrame frame = FindFrame(shot, 0, kPageTop, pageRight);
  ASSERT_GT(frame.right - frame.left, 100);
  auto distance = [&](int i, int j) { return std::hypot(at[i].first - at[j].first, at[i].second - at[j].second); };

  // The reader: its button checked; over a point apart from the others the
  // crosshair runs through the point across the plot area, and the label
  // of its coordinates shows beside it.
  {
    const WindowShot plain = shot;
    press(4);
    ASSERT_TRUE(StepUntil(window, "tools-reader-1", [&](const WindowShot& s) { return faceChanged(plain, s, 4) > 20; }))
        << "the reader's button does not show checked";
    EXPECT_GT(faceChanged(plain, shot, 0), 20) << "the select button still shows checked";
    int lone = -1;
    for (int i = 0; i < points && lone < 0; ++i) {
      bool apart = at[i].first > frame.left + 40 && at[i].first < frame.right - 100 && at[i].second > frame.top + 40 &&
                   at[i].second < frame.bottom - 40;
      for (int j = 0; j < points && apart; ++j) apart = j == i || distance(i, j) > 15;
      if (apart) lone = i;
    }
    ASSERT_GE(lone, 0);
    const int x = static_cast<int>(std::lround(at[lone].first)), y = static_cast<int>(std::lround(at[lone].second));
    const WindowShot before = shot;
    int across = 0, down = 0, label = 0;
    const bool read = StepUntil(window, "tools-reader-2", [&](const WindowShot& s) {
      // The rest after the last move places the label; a move lost is made again.
      Xdo(page + std::to_string(x - 1) + " " + std::to_string(y) + " " + page + std::to_string(x) + " " + std::to_string(y));
      across = down = label = 0;
      // The lines lie within a pixel of the point.
      for (int c = frame.left + 4; c < frame.right - 4; ++c) {
        bool changed = false;
        for (int d = -1; d <= 1; ++d) changed = changed || s.At(c, y + d) != before.At(c, y + d);
        across += changed;
      }
      for (int r = frame.top + 4; r < frame.bottom - 4; ++r) {
        bool changed = false;
        for (int d = -1; d <= 1; ++d) changed = changed || s.At(x + d, r) != before.At(x + d, r);
        down += changed;
      }
      for (int r = y - 40; r <= y + 40; ++r)
        for (int c = x - 150; c <= x + 150; ++c)
          if (std::abs(r - y) > 2 && std::abs(c - x) > 2 && WindowShot::Sum(s.At(c, r)) < 300 &&
              s.At(c, r) != before.At(c, r))
            ++label;
      return across > (frame.right - frame.left) * 3 / 4 && down > (frame.bottom - frame.top) * 3 / 4 && label > 30;
    });
    Keep(window, "03-reader", "plot-tools");
    EXPECT_TRUE(read) << "over observation " << lone + 1 << ": " << across << " pixels of the crosshair's row and "
                      << down << " of its column changed, " << label << " of the label's text";
    // Pressed again: the default tool, without crosshair or label.
    const WindowShot reading = shot;
    press(4);
    EXPECT_TRUE(StepUntil(window, "tools-reader-3", [&](const WindowShot& s) {
      int left = 0;
      for (int c = frame.left + 4; c < frame.right - 4; ++c) left += s.At(c, y) != before.At(c, y);
      return faceChanged(plain, s, 4) < 20 && faceChanged(plain, s, 0) < 20 && left < 10;
    })) << "the reader stays";
    (void)reading;
  }

  // The regression line of t2 on t1, least squares over the scores: on, its
  // button checked, the line drawn across the plot where the fit puts it
  // and the fit's equation in the plot's upper corner; off again, the plot
  // as before. (The scores of two components are uncorrelated: the line
  // lies on the plot's zero line, so its pixels are those of a line, not
  // new ones.)
  {
    double mx = 0, my = 0;
    for (int i = 0; i < points; ++i) mx += t1[i], my += t2[i];
    mx /= points;
    my /= points;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < points; ++i) sxy += (t1[i] - mx) * (t2[i] - my), sxx += (t1[i] - mx) * (t1[i] - mx);
    const double slope = sxy / sxx, intercept = my - slope * mx;
    std::vector<std::pair<int, int>> line;
    for (int x = frame.left + 8; x < frame.right - 8; x += 3) {
      const double y = yMap.Pixel(intercept + slope * xMap.Value(x));
      // Where no symbol or label is drawn over it.
      bool clear = true;
      for (const auto& [px, py] : at) clear = clear && std::hypot(px - x, py - y) > 12;
      if (clear) line.emplace_back(x, static_cast<int>(std::lround(y)));
    }
    ASSERT_GT(line.size(), 40u);
    const WindowShot plain = shot;
    auto onLine = [&](const WindowShot& s) {
      std::size_t n = 0;
      for (const auto& [x, y] : line) {
        bool ink = false;
        for (int dy = -1; dy <= 1; ++dy) ink = ink || WindowShot::Sum(s.At(x, y + dy)) < 600;
        n += ink;
      }
      return n;
    };
    // The equation's text: the fit's slope is below 0, so it goes to the
    // upper right corner, which the line leaves free.
    auto equation = [&](const WindowShot& s) {
      int n = 0;
      for (int y = frame.top + 2; y < frame.top + 40; ++y)
        for (int x = frame.right - 200; x < frame.right - 2; ++x)
          n += WindowShot::Sum(s.At(x, y)) < 300 && s.At(x, y) != plain.At(x, y);
      return n;
    };
    ASSERT_LT(slope, 0.0);
    press(5);
    ASSERT_TRUE(StepUntil(window, "tools-regression-1", [&](const WindowShot& s) {
      return faceChanged(plain, s, 5) > 20 && onLine(s) >= line.size() * 9 / 10 && equation(s) > 40;
    })) << "with the regression line (slope " << slope << ", intercept " << intercept << ") " << onLine(shot)
        << " of " << line.size() << " places of the line are drawn, " << equation(shot)
        << " pixels of its equation; the button changed " << faceChanged(plain, shot, 5) << " pixels";
    Keep(window, "04-regression", "plot-tools");
    press(5);
    EXPECT_TRUE(StepUntil(window, "tools-regression-2", [&](const WindowShot& s) {
      return faceChanged(plain, s, 5) < 20 && equation(s) == 0;
    })) << "the regression line stays: " << equation(shot) << " pixels of its equation";
  }

  // The text tool: a click on an empty place opens a box there; the text
  // typed and Enter leave it on the plot as a label.
  {
    int x = -1, y = -1;
    for (int cy = frame.top + 30; cy < frame.bottom - 20 && x < 0; cy += 10)
      for (int cx = frame.left + 20; cx < frame.right - 100 && x < 0; cx += 10) {
        bool empty = true;
        for (int r = cy - 30; r <= cy + 10 && empty; ++r)
          for (int c = cx - 10; c <= cx + 90 && empty; ++c) empty = WindowShot::Sum(shot.At(c, r)) > 600;
        if (empty) x = cx, y = cy;
      }
    ASSERT_GE(x, 0) << "no empty place on the plot";
    const WindowShot plain = shot;
    press(1);
    ASSERT_TRUE(StepUntil(window, "tools-text-1", [&](const WindowShot& s) { return faceChanged(plain, s, 1) > 20; }))
        << "the text tool's button does not show checked";
    const WindowShot chosen = shot;
    Click(window, x, y);
    auto inkIn = [&](const WindowShot& s) {
      int n = 0;
      for (int r = y - 30; r <= y + 10; ++r)
        for (int c = x - 10; c <= x + 90; ++c) n += WindowShot::Sum(s.At(c, r)) < 300;
      return n;
    };
    ASSERT_TRUE(StepUntil(window, "tools-text-2", [&](const WindowShot& s) {
      int n = 0;
      for (int r = y - 30; r <= y + 10; ++r)
        for (int c = x - 10; c <= x + 90; ++c) n += s.At(c, r) != chosen.At(c, r);
      return n > 60;
    })) << "no box opened where the plot was clicked";
    Keep(window, "05-text-box", "plot-tools");
    ASSERT_TRUE(Xdo("type --delay 50 Iris"));
    ASSERT_TRUE(Xdo("key Return"));
    const WindowShot box = shot;
    // The text tool reads the plot as the reader does: while the pointer
    // rests on the plot area its crosshair and the label of its
    // coordinates stand there, around the click, and they would be taken
    // for the box. The pointer goes to the plot's margin, where the
    // crosshair and that label go away.
    const std::string margin = page + std::to_string(frame.left / 2) + " " + std::to_string((frame.top + frame.bottom) / 2);
    // The box goes (the pixels its frame changed are the plot's again,
    // but where the text lies) and the text stays.
    std::vector<std::pair<int, int>> boxFrame;
    for (int r = y - 30; r <= y + 10; ++r)
      for (int c = x - 10; c <= x + 90; ++c)
        if (box.At(c, r) != chosen.At(c, r)) boxFrame.emplace_back(c, r);
    auto frameLeft = [&](const WindowShot& s) {
      std::size_t n = 0;
      for (const auto& [c, r] : boxFrame) n += s.At(c, r) != chosen.At(c, r);
      return n;
    };
    bool jiggle = false;
    EXPECT_TRUE(StepUntil(window, "tools-text-3", [&](const WindowShot& s) {
      if (frameLeft(s) < boxFrame.size() / 4 && inkIn(s) > 15) return true;
      // A move lost on the way is made again (a pixel aside, so that it
      // is a move).
      Xdo(margin + (jiggle ? " mousemove_relative 1 0" : ""));
      jiggle = !jiggle;
      return false;
    })) << "no label where the plot was clicked: " << inkIn(shot) << " pixels of text, " << frameLeft(shot) << " of "
        << boxFrame.size() << " of the box";
    Keep(window, "06-text-label", "plot-tools");
    press(1);

    // A double click on the label with the select tool opens the plot
    // area's dialog on that label: the label's entry, the last of the
    // tree, is the selected one (the series' entry, near the top, would
    // be chosen for a click beside it).
    int inkLeft = x + 90, inkRight = x - 10, inkTop = y + 10, inkBottom = y - 30;
    for (int r = y - 30; r <= y + 10; ++r)
      for (int c = x - 10; c <= x + 90; ++c)
        if (WindowShot::Sum(shot.At(c, r)) < 300) {
          inkLeft = std::min(inkLeft, c), inkRight = std::max(inkRight, c);
          inkTop = std::min(inkTop, r), inkBottom = std::max(inkBottom, r);
        }
    ASSERT_LE(inkLeft, inkRight) << "no ink of the label to click";
    ASSERT_TRUE(Xdo(page + std::to_string((inkLeft + inkRight) / 2) + " " + std::to_string((inkTop + inkBottom) / 2) +
                    " click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(screentest::AskUntil([] {
      return !screentest::CommandOutput("xdotool search --onlyvisible --name '^Format Plot Area$' 2>/dev/null").empty();
    })) << "a double click on the label opens no plot area dialog";
    const std::string opened =
        screentest::CommandOutput("xdotool search --onlyvisible --name '^Format Plot Area$' 2>/dev/null");
    const std::string dialogId = opened.substr(0, opened.find('\n'));
    // The selected row of the tree (the left third): the selection's blue.
    auto selectedRow = [](const WindowShot& d) {
      int best = -1, most = 0;
      for (int r = 0; r < d.height; ++r) {
        int n = 0;
        for (int c = 0; c < d.width / 3; ++c) {
          const std::uint32_t p = d.At(c, r);
          n += (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 90;
        }
        if (n > most) most = n, best = r;
      }
      return most > 20 ? best : -1;
    };
    WindowShot dialogShot;
    int row = -1;
    EXPECT_TRUE(screentest::AskUntil([&] {
      if (!dialogShot.Take(dialogId, folder + "/dialog.png")) return false;
      row = selectedRow(dialogShot);
      return row > dialogShot.height * 2 / 5;
    })) << "the dialog opens on row " << row << " of " << dialogShot.height << ", not on the label's entry";
    dialogShot.Take(dialogId, std::string(OZ_SCREEN_ARTEFACTS) + "/plot-tools/06a-label-settings.png", true);
    ASSERT_TRUE(Xdo("windowfocus --sync " + dialogId + " key Escape"));
    ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() == 1; })) << "the plot area dialog stays";
    ASSERT_TRUE(Xdo("windowfocus --sync " + window));
    ASSERT_TRUE(StepUntil(window, "tools-text-4", [](const WindowShot&) { return true; }));
  }

  // The alarm zone tool: a rectangle dragged over an empty corner of the
  // plot asks for the zone's name ("Enter name") and, after Enter, the plot
  // shows the zone filled there in one colour. The tool's button again
  // gives the marking back (the zone stays, beyond the flowers).
  {
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // Up right, beyond the flowers (t[1] above 3, t[2] above 1.5).
    const double x0 = frame.left + w * 0.84, y0 = frame.top + h * 0.08, x1 = frame.left + w * 0.96,
                 y1 = frame.top + h * 0.2;
    const WindowShot plain = shot;
    press(7);
    ASSERT_TRUE(StepUntil(window, "tools-zone-1", [&](const WindowShot& s) { return faceChanged(plain, s, 7) > 20; }))
        << "the alarm zone tool's button does not show checked";
    ASSERT_NO_FATAL_FAILURE(Drag(window, x0, y0, x1, y1));
    ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() > 1; })) << "no name was asked for the zone";
    const std::string asked = screentest::CommandOutput("xdotool search --onlyvisible --name '^Enter name$' 2>/dev/null");
    ASSERT_FALSE(asked.empty()) << "the window shown is not the zone's name dialog";
    // Into the name field (dialog units 50-179 by 7-19, 6 by 13 to four
    // and eight of them), then the name.
    const std::string dialogId = asked.substr(0, asked.find('\n'));
    ASSERT_TRUE(Xdo("mousemove --window " + dialogId + " 120 20 click 1 type --delay 50 Far"));
    ASSERT_TRUE(Xdo("key Return"));
    ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() == 1; })) << "the name dialog stays";
    // The click gave the dialog the keyboard; the main window takes it back,
    // as a window manager would give it when the dialog goes.
    ASSERT_TRUE(Xdo("windowfocus --sync " + window));
    // The inside, 4 pixels in from the rectangle: most of it one colour
    // that is not the page's white.
    auto filled = [&](const WindowShot& s) {
      std::map<std::uint32_t, int> colours;
      int all = 0;
      for (int r = static_cast<int>(y0) + 4; r <= static_cast<int>(y1) - 4; ++r)
        for (int c = static_cast<int>(x0) + 4; c <= static_cast<int>(x1) - 4; ++c, ++all) ++colours[s.At(c, r)];
      int most = 0;
      for (const auto& [colour, n] : colours)
        if (WindowShot::Sum(colour) < 760 && n > most) most = n;
      return all > 0 ? static_cast<double>(most) / all : 0.0;
    };
    EXPECT_TRUE(StepUntil(window, "tools-zone-2", [&](const WindowShot& s) { return filled(s) > 0.6; }))
        << "the zone is not drawn: " << filled(shot) << " of its inside in one colour";
    Keep(window, "06b-alarm-zone", "plot-tools");
    const WindowShot zoned = shot;
    press(7);
    EXPECT_TRUE(StepUntil(window, "tools-zone-3", [&](const WindowShot& s) { return faceChanged(zoned, s, 7) > 20; }))
        << "the alarm zone tool's button stays checked";

    // "No Mark", the last entry of the Tools tab's Select drop-down: a
    // click in the zone (away from its name) picks it and Delete takes it
    // away, so its inside is the page's white again. No Mark chosen once
    // more gives the marking tool back.
    const std::vector<std::pair<int, int>> groupsBefore = GroupCaptions(shot);
    auto chooseNoMark = [&](const std::string& step) {
      ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, 4, step + "-tools"));
      ASSERT_TRUE(StepUntil(window, step + "-tab", [&](const WindowShot& s) {
        const std::vector<std::pair<int, int>> groups = GroupCaptions(s);
        return groups.size() >= 4 && groups != groupsBefore;
      })) << "no Tools tab";
      // The Select button's arrow: the lowest ink below its caption.
      const int left = GroupCaptions(shot)[0].first - 4, right = GroupCaptions(shot)[0].first + 40;
      const std::vector<std::pair<int, int>> lines =
          shot.InkLines(screentest::Box{left, kFirstSmallButtonMiddle, right, kRibbonHeight - 2}, 1);
      ASSERT_FALSE(lines.empty());
      const std::vector<std::pair<int, int>> arrow = shot.InkRuns(lines.back().first, lines.back().second + 1, 4, left, right);
      ASSERT_FALSE(arrow.empty());
      Click(window, (arrow.front().first + arrow.front().second) / 2, (lines.back().first + lines.back().second) / 2);
      ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() > 1; })) << step << ": the Select drop-down did not open";
      ASSERT_TRUE(Xdo("key Up Return"));
      ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() == 1; })) << step << ": the drop-down stays";
    };
    ASSERT_NO_FATAL_FAILURE(chooseNoMark("tools-nomark-1"));
    Click(window, static_cast<int>(x0 + (x1 - x0) * 0.85), static_cast<int>(y0 + (y1 - y0) * 0.8));
    ASSERT_TRUE(Xdo("key Delete"));
    EXPECT_TRUE(StepUntil(window, "tools-zone-4", [&](const WindowShot& s) { return filled(s) < 0.1; }))
        << "the zone is still drawn: " << filled(shot) << " of its inside in one colour";
    Keep(window, "06c-alarm-zone-deleted", "plot-tools");
    ASSERT_NO_FATAL_FAILURE(chooseNoMark("tools-nomark-2"));
  }

  // The species from the example's data: its last column.
  std::vector<std::string> species;
  {
    std::ifstream in(Repository() + "/examples/iris.csv");
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) species.push_back(row.substr(row.rfind(',') + 1));
    ASSERT_EQ(static_cast<std::size_t>(points), species.size());
  }
  // Rectangles that each hold only flowers of one species: grown from a
  // flower by its nearest flowers of the species while no other flower
  // comes within 4 pixels of the rectangle.
  auto rectanglesOf = [&](const std::string& kind) {
    std::vector<std::array<double, 4>> boxes;
    std::set<int> covered;
    for (int seed = 0; seed < points; ++seed) {
      if (species[seed] != kind || covered.count(seed)) continue;
      std::vector<int> order;
      for (int j = 0; j < points; ++j)
        if (species[j] == kind) order.push_back(j);
      std::sort(order.begin(), order.end(), [&](int a, int b) { return distance(seed, a) < distance(seed, b); });
      std::array<double, 4> box{at[seed].first - 4, at[seed].second - 4, at[seed].first + 4, at[seed].second + 4};
      for (int j : order) {
        const std::array<double, 4> grown{std::min(box[0], at[j].first - 4), std::min(box[1], at[j].second - 4),
                                          std::max(box[2], at[j].first + 4), std::max(box[3], at[j].second + 4)};
        bool alone = true;
        for (int o = 0; o < points && alone; ++o)
          alone = species[o] == kind || at[o].first < grown[0] - 4 || at[o].first > grown[2] + 4 ||
                  at[o].second < grown[1] - 4 || at[o].second > grown[3] + 4;
        if (!alone) continue;
        box = grown;
        covered.insert(j);
      }
      covered.insert(seed);
      boxes.push_back(box);
    }
    return boxes;
  };
  auto symbolsAt = [&](const WindowShot& s, const std::vector<std::pair<double, double>>& places) {
    int n = 0;
    for (const auto& [x, y] : places) n += InkNear(s, SymbolInk, x, y, 1);
    return n;
  };
  auto ribbonTab = [&](int index) {
    ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, static_cast<std::size_t>(index), "tools-tab"));
  };

  // Exclude and Refit of the setosa flowers, one rectangle; then
  // Re-include observations on the Model tab: the plot shows the scores
  // of the whole model again.
  {
    const std::vector<std::array<double, 4>> setosa = rectanglesOf(species.front());
    ASSERT_EQ(1u, setosa.size()) << "the setosa flowers do not lie apart";
    ASSERT_NO_FATAL_FAILURE(Drag(window, setosa[0][0], setosa[0][1], setosa[0][2], setosa[0][3]));
    ASSERT_TRUE(StepUntil(window, "tools-exclude-1", [](const WindowShot& s) { return TabCaptions(s).size() == 6; }))
        << "no Marked Points tab";
    ribbonTab(5);
    ASSERT_TRUE(StepUntil(window, "tools-exclude-2", [](const WindowShot& s) { return GroupCaptions(s).size() == 4; }));
    Keep(window, "07-marked-points-tab", "plot-tools");
    Click(window, GroupCaptions(shot)[2].first + 30, kFirstSmallButtonMiddle);
    bool answered = false;
    EXPECT_TRUE(StepUntil(window, "tools-exclude-3", [&](const WindowShot& s) {
      if (!answered && VisibleWindows() > 1) answered = KeyToTheBox("Return");
      return answered && VisibleWindows() == 1 && Blobs(s, SymbolInk, 0, kPageTop, pageRight, s.height).size() < 110 &&
             Blobs(s, SymbolInk, 0, kPageTop, pageRight, s.height).size() > 80;
    })) << "the setosa flowers are still drawn";
    Keep(window, "08-excluded", "plot-tools");
    // The Model tab is read once its groups have taken the place of the
    // tab shown before: a shot taken before the switch has groups too.
    const std::vector<std::pair<int, int>> groupsBefore = GroupCaptions(shot);
    ribbonTab(1);
    ASSERT_TRUE(StepUntil(window, "tools-reinclude-1", [&](const WindowShot& s) {
      const std::vector<std::pair<int, int>> groups = GroupCaptions(s);
      return groups.size() >= 3 && groups != groupsBefore;
    }));
    // The Modify the model group, folded into one button in a narrow
    // window: its popup below the ribbon, where Re-include observations is
    // the last of the large pictures (the group's commands share their
    // tiles' green).
    auto tile = [](std::uint32_t p) {
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      return r > 40 && r < 80 && g > 100 && g < 140 && b > 20 && b < 60;
    };
    // A click that was lost (made while the tab was still being laid out)
    // is made again after a while.
    int captionShots = 0;
    const bool reincluded = StepUntil(window, "tools-reinclude-2", [&](const WindowShot& s) {
      const std::vector<Blob> tiles = Blobs(s, tile, 0, kRibbonHeight + 2, s.width, kRibbonHeight + 80);
      const Blob* icon = nullptr;
      for (const Blob& b : tiles)
        if (b.count >= 400 && (icon == nullptr || b.x > icon->x)) icon = &b;
      if (icon != nullptr) {
        Keep(window, "10-reinclude-button", "plot-tools");
        Click(window, static_cast<int>(icon->x), static_cast<int>(icon->y));
        return true;
      }
      // The folded group's button is clicked once it is drawn: the first
      // shots may come while the tab's groups are still being laid out. Its
      // caption, "Modify the model", is the widest ink in the band of the
      // folded buttons' captions (the other runs there are the pictures of
      // the large buttons and the shorter "Summary"), whichever of them are
      // drawn yet.
      {
        const std::vector<std::pair<int, int>> folded = s.InkRuns(70, 86, 9);
        const std::pair<int, int>* caption = nullptr;
        for (const auto& run : folded)
          if (run.second - run.first > 80 && (caption == nullptr || run.second - run.first > caption->second - caption->first))
            caption = &run;
        if (caption != nullptr && captionShots++ % 20 == 0) Click(window, (caption->first + caption->second) / 2, 78);
      }
      return false;
    });
    ASSERT_TRUE(reincluded) << "no Re-include observations button";
    int back = 0;
    EXPECT_TRUE(StepUntil(window, "tools-reinclude-3", [&](const WindowShot& s) {
      back = symbolsAt(s, at);
      return back >= points * 9 / 10;
    })) << back << " of " << points << " symbols where the whole model's scores put them";
    Keep(window, "11-reincluded", "plot-tools");
  }

  // Group Differences from the marked setosa flowers, labelled by their
  // species (the Settings pane's Label combo, its entry after "Flower"):
  // the dialog proposes the species as the group's name and its column as
  // the groups' column, so that the model it makes classifies the flowers
  // by the species column and no new column is made.
  {
    ribbonTab(3);
    const int paneLeft = PaneCaption(shot).first, paneTop = PaneCaption(shot).second;
    ASSERT_GT(paneLeft, 0);
    ASSERT_TRUE(StepUntil(window, "tools-groups-1", [&](const WindowShot& s) { return ComboArrows(s, paneLeft, paneTop).size() >= 3; }));
    const Blob arrow = ComboArrows(shot, paneLeft, paneTop)[2];
    const WindowShot flowers = shot;
    Click(window, static_cast<int>(arrow.x), static_cast<int>(arrow.y));
    ASSERT_TRUE(StepUntil(window, "tools-groups-2", [&](const WindowShot& s) {
      int n = 0;
      for (int y = static_cast<int>(arrow.y) + 14; y < static_cast<int>(arrow.y) + 34; ++y)
        for (int x = paneLeft + 12; x < static_cast<int>(arrow.x) - 12; ++x) n += s.At(x, y) != flowers.At(x, y);
      return n > 200;
    })) << "no list opened below the Label combo";
    ASSERT_TRUE(Xdo("key Down Return"));
    ASSERT_TRUE(StepUntil(window, "tools-groups-3", [&](const WindowShot& s) {
      int n = 0;
      for (int y = frame.top; y < frame.bottom; ++y)
        for (int x = frame.left; x < frame.right; ++x) n += s.At(x, y) != flowers.At(x, y);
      return n > 2000;
    })) << "the plot's labels stay";
    Keep(window, "12-species-labels", "plot-tools");

    const std::vector<std::array<double, 4>> setosa = rectanglesOf(species.front());
    ASSERT_EQ(1u, setosa.size());
    ASSERT_NO_FATAL_FAILURE(Drag(window, setosa[0][0], setosa[0][1], setosa[0][2], setosa[0][3]));
    Keep(window, "13-setosa-marked", "plot-tools");
    ASSERT_TRUE(StepUntil(window, "tools-groups-4", [](const WindowShot& s) { return TabCaptions(s).size() == 6; }));
    ribbonTab(5);
    // The group's two large pictures: Exclude and Refit, Group Differences. The
    // captions can be drawn before the pictures, so the wait is for both.
    auto modifyPictures = [](const WindowShot& s) {
      auto tile = [](std::uint32_t p) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 40 && r < 80 && g > 100 && g < 140 && b > 20 && b < 60;
      };
      std::vector<Blob> found;
      const std::vector<std::pair<int, int>> groups = GroupCaptions(s);
      if (groups.size() != 4) return found;
      for (const Blob& b : Blobs(s, tile, groups[2].first - 10, kGroupCaptionMiddle + 8, groups[3].first, kRibbonHeight))
        if (b.count >= 400) found.push_back(b);
      std::sort(found.begin(), found.end(), [](const Blob& a, const Blob& b) { return a.x < b.x; });
      return found;
    };
    ASSERT_TRUE(StepUntil(window, "tools-groups-5", [&](const WindowShot& s) { return modifyPictures(s).size() == 2; }))
        << "the Modify the Model group's pictures";
    const std::vector<Blob> pictures = modifyPictures(shot);
    ASSERT_EQ(2u, pictures.size()) << "the Modify the Model group's pictures";
    Click(window, static_cast<int>(pictures[1].x), static_cast<int>(pictures[1].y));
    ASSERT_TRUE(screentest::AskUntil([] { return VisibleWindows() > 1; })) << "no Group Differences dialog";
    Keep(window, "14-group-differences", "plot-tools");
    {
      WindowShot screen;
      screen.Take("root", std::string(OZ_SCREEN_ARTEFACTS) + "/plot-tools/15-group-differences-dialog.png", true);
    }
    // OK, the left of the two buttons along the dialog's bottom (their
    // captions the dark runs there): the model of the groups is made.
    std::string dialogWindow;
    for (std::istringstream ids(screentest::CommandOutput("xdotool search --onlyvisible --name . 2>/dev/null"));
         ids >> dialogWindow;)
      if (dialogWindow != window) break;
    ASSERT_NE(dialogWindow, window);
    WindowShot dialog;
    std::vector<std::pair<int, int>> captions;
    ASSERT_TRUE(screentest::AskUntil([&] {
      if (!dialog.Take(dialogWindow, folder + "/dialog.png")) return false;
      captions = dialog.InkRuns(dialog.height - 30, dialog.height - 8, 15, dialog.width / 3, dialog.width);
      return captions.size() == 2;
    })) << captions.size() << " button captions along the dialog's bottom";
    ASSERT_TRUE(Xdo("mousemove --window " + dialogWindow + " " + std::to_string((captions[0].first + captions[0].second) / 2) +
                    " " + std::to_string(dialog.height - 19) + " click 1"));
    EXPECT_TRUE(screentest::AskUntil([] { return VisibleWindows() == 1; })) << "the dialog stays";
    ASSERT_TRUE(StepUntil(window, "tools-groups-6", [&](const WindowShot& s) {
      return Blobs(s, SymbolInk, 0, kPageTop, pageRight, s.height).size() < 30 || symbolsAt(s, at) < points / 2;
    })) << "no other plot after Group Differences";
    Keep(window, "16-groups-model", "plot-tools");
  }

  EXPECT_EQ(0, Close(window, "Return"));
  const std::string err = programrunner::ReadAll(folder + "/run/stderr.txt");
  EXPECT_EQ(std::string::npos, err.find("Gtk-CRITICAL")) << err;
  EXPECT_EQ(std::string::npos, err.find("Gtk-WARNING")) << err;
  // The saved project's active model is the groups' model: its classes
  // from the species column, over all the flowers (the unmarked ones are
  // the second group).
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  const std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_TRUE(model != nullptr);
  EXPECT_EQ(CString("Species"), model->groupBy.column);
  EXPECT_EQ(points, model->GetNumObservations());
  EXPECT_EQ(-1, project.FindObservationIDLabel("Group")) << "a new group column was made";
  project.Close();
}

// The plot tools of a PLS model of the flowers' petal width on the other
// three measurements, in a window as large as the screen: Scores, then
// Loadings, then a click back on the Scores page, and the zoom tool from
// the plot's tool bar zooms to the rectangle dragged: three nested drags,
// each giving the axes the data range of its rectangle within a pixel
// (the ranges read from where the plot then draws the flowers, the
// rectangle's range from the drag's pixels through the scale of the plot
// it was dragged on). Zoom out from the context menu goes back one step
// each time, to the rectangle before and at last to the whole plot; the
// menu key and Shift+F10 open that menu at the view's corner. The Observed vs. Predicted plot shows the
// least-squares line of the observed on the predicted widths (predictions
// of a two-component PLS fit made here with numpy): its pixels lie on that
// line through the plot's scale (measured on its zero lines and symbols);
// the tool bar's regression button takes it away and brings it back.
TEST_F(OzmiraScreenWorkspaceTest, TheZoomToolAfterATabSwitchAndThePlsRegressionLine) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
  if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("/usr/bin/python3"))
    GTEST_SKIP() << "xdotool, import or python3 is missing";
  const std::string tour = "pls-tools";
  const std::string templatePath = folder + "/iris_pls.oztemplate";
  {
    std::ifstream in(Repository() + "/examples/iris_overview.oztemplate");
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    const std::string from = "YVariables=\"\"", to = "YVariables=\"Petal.Width\"";
    const std::size_t at = page.find(from);
    ASSERT_NE(std::string::npos, at);
    page.replace(at, from.size(), to);
    std::ofstream(templatePath) << page;
  }
  const std::string path = folder + "/iris_pls.otp";
  ASSERT_NO_FATAL_FAILURE(MakeExampleProject(path, templatePath));
  std::vector<double> t1, t2;
  ASSERT_NO_FATAL_FAILURE(screentest::ReadFirstTwoScores(path, t1, t2));
  ASSERT_EQ(150u, t1.size());
  const int points = static_cast<int>(t1.size());
  const std::string window = Start(path);
  ASSERT_FALSE(window.empty()) << "no window of the program appeared";
  ASSERT_NO_FATAL_FAILURE(OpenScoresPlot(window, tour, "01-scores"));
  // Then the whole screen: the ribbon's groups show their buttons unfolded
  // and the plot has room.
  {
    std::istringstream size(screentest::CommandOutput("xdotool getdisplaygeometry"));
    int w = 0, h = 0;
    size >> w >> h;
    ASSERT_GT(w, 0);
    ASSERT_TRUE(Xdo("windowmove " + window + " 0 0 windowsize " + window + " " + std::to_string(w) + " " +
                    std::to_string(h)));
    ASSERT_NO_FATAL_FAILURE(ShootWithPopups(window));
    // Laid out anew and drawn: two shots alike in a row.
    WindowShot last;
    ASSERT_TRUE(StepUntil(window, "pls-size", [&](const WindowShot& s) {
      const bool settled = s.width == last.width && s.height == last.height && s.pixels == last.pixels;
      last = s;
      return settled && s.width == w && s.height == h &&
             Blobs(s, SymbolInk, 0, kBelowRibbon, s.width, s.height).size() >= 100 &&
             FindFrame(s, 0, kPageTop, PaneCaption(s).first > 0 ? PaneCaption(s).first - 6 : s.width).right > w / 2;
    }));
    Keep(window, "01-scores-large", tour);
  }
  const int pageRight = PaneCaption(shot).first > 0 ? PaneCaption(shot).first - 6 : shot.width;
  auto pageTabs = [&](const WindowShot& s) { return s.InkRuns(kRibbonHeight + 4, kPageTop - 4, 12, 0, pageRight); };
  auto ribbonTab = [&](std::size_t index) { ASSERT_NO_FATAL_FAILURE(ClickRibbonTab(window, index, "pls-tab")); };

  // A plot's scale along both axes: coordinate = a * value + b, in the
  // plot's coordinates, where pixel i spans i .. i + 1: the mouse at pixel
  // i is at i, the frame's 1-pixel line along the plot's left edge at x
  // fills column x, and a symbol centred at x has the middle of its ink at
  // pixel x - 0.5.
  struct Scale {
    AxisMap x, y;
  };
  // The symbols (red ink) near where scale puts each point of (xs, ys):
  // the middle of the ink's box within 4 pixels, for each point that has
  // no other point within 10 pixels, lies inside the frame and away from
  // the red zero line; refit is the least-squares scale through them.
  struct Found {
    int used = 0, missing = 0;
    double worst = 0;
    Scale refit;
    // Enough symbols found, each within worst of its place; a few may be
    // hidden (under the regression line or a label).
    bool Holds(int least, double within) const {
      return used >= least && this->worst <= within && missing <= std::max(1, used / 10);
    }
  };
  auto measure = [&](const WindowShot& s, const PlotFrame& frame, const Scale& scale, const std::vector<double>& xs,
                     const std::vector<double>& ys) {
    Found f;
    std::vector<std::array<double, 4>> pairs;  // value x, pixel x, value y, pixel y
    const double zero = scale.x.Pixel(0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // Where the symbol's ink has its middle.
      const double px = scale.x.Pixel(xs[i]) - 0.5, py = scale.y.Pixel(ys[i]) - 0.5;
      if (px < frame.left + 8 || px > frame.right - 8 || py < frame.top + 8 || py > frame.bottom - 8) continue;
      if (std::abs(px - zero) < 7) continue;
      bool alone = true;
      for (std::size_t j = 0; j < xs.size() && alone; ++j)
        alone = j == i || std::hypot(scale.x.Pixel(xs[j]) - px, scale.y.Pixel(ys[j]) - py) > 10;
      if (!alone) continue;
      int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
      for (int y = static_cast<int>(py) - 4; y <= static_cast<int>(py) + 4; ++y)
        for (int x = static_cast<int>(px) - 4; x <= static_cast<int>(px) + 4; ++x)
          if (SymbolInk(s.At(x, y))) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      if (r < 0) {
        ++f.missing;
        continue;
      }
      const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
      f.worst = std::max(f.worst, std::hypot(cx - px, cy - py));
      pairs.push_back({xs[i], cx + 0.5, ys[i], cy + 0.5});
      ++f.used;
    }
    // Least squares of pixel on value, per axis.
    auto fit = [&](int v, int p, AxisMap& m) {
      double sv = 0, sp = 0, svv = 0, svp = 0;
      const double n = static_cast<double>(pairs.size());
      for (const auto& q : pairs) sv += q[v], sp += q[p], svv += q[v] * q[v], svp += q[v] * q[p];
      const double d = n * svv - sv * sv;
      m.a = d != 0 ? (n * svp - sv * sp) / d : 0;
      m.b = n > 0 ? (sp - m.a * sv) / n : 0;
    };
    if (pairs.size() >= 2) {
      fit(0, 1, f.refit.x);
      fit(2, 3, f.refit.y);
    }
    return f;
  };
  // The unzoomed scores plot's scale: first from its extreme symbols (the
  // zero line, a tall red run, does not count), then refitted on all the
  // symbols that stand alone.
  auto smallBlobs = [&](const WindowShot& s, const PlotFrame& frame) {
    std::vector<Blob> small;
    for (const Blob& b : Blobs(s, SymbolInk, frame.left + 1, frame.top + 1, frame.right, frame.bottom))
      if (b.right - b.left <= 8 && b.bottom - b.top <= 8) small.push_back(b);
    return small;
  };
  PlotFrame frame = FindFrame(shot, 0, kPageTop, pageRight);
  ASSERT_GT(frame.right - frame.left, 200);
  Scale whole;
  {
    const std::vector<Blob> small = smallBlobs(shot, frame);
    ASSERT_GT(small.size(), 60u);
    ScaleOfExtremes(small, t1, t2, whole.x, whole.y);
    // From the middles of pixels to the plot's coordinates.
    whole.x.b += 0.5;
    whole.y.b += 0.5;
    const Found f = measure(shot, frame, whole, t1, t2);
    ASSERT_GT(f.used, 30) << "symbols where the scores put them";
    ASSERT_LE(f.missing, f.used / 10) << "symbols missing where the scores put them";
    whole = f.refit;
  }
  // Whether the last shot shows the scores through scale: every lone
  // symbol within a pixel and a half of its place (the middle of a
  // symbol's smoothed ink is that exact).
  auto drawnAt = [&](const Scale& scale, Found& f) {
    frame = FindFrame(shot, 0, kPageTop, pageRight);
    f = measure(shot, frame, scale, t1, t2);
    return f.Holds(30, 1.5);
  };

  // Loadings, the Variable plots group's first button: a second page; then
  // the Scores page's tab again, the scores where they were.
  const std::size_t pagesBefore = pageTabs(shot).size();
  ASSERT_NO_FATAL_FAILURE(ribbonTab(3));
  ASSERT_TRUE(StepUntil(window, "pls-plots-tab", [](const WindowShot& s) { return GroupCaptions(s).size() == 5; }));
  Click(window, GroupCaptions(shot)[1].first + 30, kFirstSmallButtonMiddle);
  ASSERT_TRUE(StepUntil(window, "pls-loadings", [&](const WindowShot& s) {
    return pageTabs(s).size() > pagesBefore && Blobs(s, SymbolInk, 0, kBelowRibbon, pageRight, s.height).size() < 30;
  })) << "no loadings page";
  Keep(window, "02-loadings", tour);
  {
    const std::vector<std::pair<int, int>> tabs = pageTabs(shot);
    Click(window, (tabs.front().first + tabs.front().second) / 2, kRibbonHeight + 12);
  }
  Found found;
  ASSERT_TRUE(StepUntil(window, "pls-scores-again", [&](const WindowShot&) { return drawnAt(whole, found); }))
      << found.used << " lone symbols, " << found.missing << " missing, the worst " << found.worst
      << " pixels from its place";
  Keep(window, "03-scores-again", tour);

  // The zoom tool, the third button of the plot's tool bar: checked.
  std::vector<std::pair<int, int>> buttons;
  int barMiddle = 0;
  ASSERT_TRUE(StepUntil(window, "pls-bar", [&](const WindowShot& s) { return ToolBarButtons(s, buttons, barMiddle); }));
  {
    const WindowShot plain = shot;
    const int x = (buttons[2].first + buttons[2].second) / 2;
    Click(window, x, barMiddle);
    Xdo("mousemove --window " + window + " " + std::to_string(buttons[7].second + 60) + " " + std::to_string(barMiddle));
    ASSERT_TRUE(StepUntil(window, "pls-zoom-tool", [&](const WindowShot& s) {
      int n = 0;
      for (int y = barMiddle - 10; y <= barMiddle + 10; ++y)
        for (int c = x - 10; c <= x + 10; ++c) n += s.At(c, y) != plain.At(c, y);
      return n > 20;
    })) << "the zoom tool's button does not show checked";
  }

  // Three nested drags about the flowers' densest place: a data range
  // each, from the dragged pixels through the scale of the plot dragged on.
  struct Range {
    double xl, xh, yl, yh;
  };
  // The scale a plot whose axes have the range r draws with in the frame
  // (whose lines fill the columns and rows of the plot's edges).
  auto scaleOf = [&](const Range& r) {
    Scale s;
    s.x.a = (frame.right - frame.left) / (r.xh - r.xl);
    s.x.b = frame.left - s.x.a * r.xl;
    s.y.a = (frame.top - frame.bottom) / (r.yh - r.yl);
    s.y.b = frame.bottom - s.y.a * r.yl;
    return s;
  };
  // The axis ends of the plot drawn now against r, in pixels of the frame:
  // where the symbols' scale puts r's ends against the frame's edges.
  auto endMisses = [&](const Scale& drawn, const Range& r) {
    return std::max({std::abs(drawn.x.Pixel(r.xl) - frame.left), std::abs(drawn.x.Pixel(r.xh) - frame.right),
                     std::abs(drawn.y.Pixel(r.yl) - frame.bottom), std::abs(drawn.y.Pixel(r.yh) - frame.top)});
  };
  int densest = 0;
  {
    double best = 1e18;
    for (int i = 0; i < points; ++i) {
      std::vector<double> d;
      for (int j = 0; j < points; ++j) d.push_back(std::hypot(t1[j] - t1[i], t2[j] - t2[i]));
      std::nth_element(d.begin(), d.begin() + 12, d.end());
      if (d[12] < best) best = d[12], densest = i;
    }
  }
  const auto [lo1, hi1] = std::minmax_element(t1.begin(), t1.end());
  const auto [lo2, hi2] = std::minmax_element(t2.begin(), t2.end());
  // Whether the plot shows the range r: its axes end within a pixel of
  // r's ends, read from where it draws the flowers; kept as step.
  auto shows = [&](const std::string& step, const Range& r) {
    double miss = -1;
    const bool shown = StepUntil(window, "pls-" + step, [&](const WindowShot&) {
      frame = FindFrame(shot, 0, kPageTop, pageRight);
      if (frame.right - frame.left < 200) return false;
      found = measure(shot, frame, scaleOf(r), t1, t2);
      if (!found.Holds(3, 2.5)) return false;
      miss = endMisses(found.refit, r);
      return miss <= 1.0;
    });
    Keep(window, step, tour);
    return ::testing::AssertionResult(shown) << step << ": the axes miss (" << r.xl << " .. " << r.xh << ", " << r.yl
                                             << " .. " << r.yh << ") by " << miss << " pixels";
  };
  std::vector<Range> steps;
  Scale current = whole;
  for (const double share : {0.55, 0.3, 0.18}) {
    // The rectangle about the place, its corners on whole pixels.
    const double hx = (*hi1 - *lo1) * share / 2, hy = (*hi2 - *lo2) * share / 2;
    auto pixelX = [&](double v) { return static_cast<double>(std::lround(current.x.Pixel(v))); };
    auto pixelY = [&](double v) { return static_cast<double>(std::lround(current.y.Pixel(v))); };
    const double x0 = std::clamp(pixelX(t1[densest] - hx), frame.left + 4.0, frame.right - 4.0);
    const double x1 = std::clamp(pixelX(t1[densest] + hx), frame.left + 4.0, frame.right - 4.0);
    const double y0 = std::clamp(pixelY(t2[densest] + hy), frame.top + 4.0, frame.bottom - 4.0);
    const double y1 = std::clamp(pixelY(t2[densest] - hy), frame.top + 4.0, frame.bottom - 4.0);
    const Range r{current.x.Value(x0), current.x.Value(x1), current.y.Value(y1), current.y.Value(y0)};
    ASSERT_NO_FATAL_FAILURE(Drag(window, x0, y0, x1, y1));
    const std::string step = "04-zoom-" + std::to_string(steps.size() + 1);
    const ::testing::AssertionResult zoomed = shows(step, r);
    ASSERT_TRUE(zoomed) << "after drag " << steps.size() + 1 << " from (" << x0 << ", " << y0 << ") to (" << x1 << ", "
                        << y1 << "), " << found.used << " lone symbols: left " << found.refit.x.Pixel(r.xl) - frame.left
                        << ", right " << found.refit.x.Pixel(r.xh) - frame.right << ", bottom "
                        << found.refit.y.Pixel(r.yl) - frame.bottom << ", top " << found.refit.y.Pixel(r.yh) - frame.top;
    steps.push_back(r);
    current = found.refit;
  }

  // Zoom out from the context menu (its third entry), three times: one
  // step back each time, to the second rectangle, the first, then the
  // whole plot.
  for (int round = 0; round < 3; ++round) {
    const WindowShot before = shot;
    const int mx = (frame.left + frame.right) / 2 + 40, my = (frame.top + frame.bottom) / 2;
    Click(window, mx, my, 3);
    auto menuAt = [&](const WindowShot& s) { return MenuBeside(s, before, mx, 0, -1); };
    ASSERT_TRUE(StepUntil(window, "pls-menu", menuAt)) << "no context menu";
    Keep(window, "05-menu-" + std::to_string(round + 1), tour);
    ASSERT_TRUE(Xdo("key Down Down Down Return"));
    ASSERT_TRUE(StepUntil(window, "pls-menu-closed", [&](const WindowShot& s) { return !menuAt(s); }));
    if (round < 2) {
      EXPECT_TRUE(shows("06-zoom-out-" + std::to_string(round + 1), steps[1 - round]));
    } else {
      const bool unzoomed = StepUntil(window, "pls-unzoomed", [&](const WindowShot&) { return drawnAt(whole, found); });
      Keep(window, "07-whole-plot", tour);
      EXPECT_TRUE(unzoomed) << "the whole plot again: " << found.used << " lone symbols, the worst " << found.worst
                            << " pixels from its place";
    }
  }

  // The same menu from the keyboard (the plot has the focus from the
  // drags): the menu key and Shift+F10 open it at the view's top left
  // corner, below the page's tab row, and Escape closes it. The menu's
  // left border is a long run of changed rows in one of the window's first
  // columns (its inside is as white as the plot), starting below the tab
  // row; a menu at the screen's corner would have it at the window's edge.
  for (const char* key : {"shift+F10", "Menu"}) {
    const WindowShot before = shot;
    auto borderBelowTabs = [&](const WindowShot& s) {
      for (int x = 2; x <= 10; ++x) {
        int start = -1;
        for (int y = 0; y <= s.height; ++y) {
          const bool changed = y < s.height && s.At(x, y) != before.At(x, y);
          if (changed && start < 0) start = y;
          if (!changed && start >= 0) {
            if (y - start > 150 && start >= kPageTop - 2) return true;
            start = -1;
          }
        }
      }
      return false;
    };
    ASSERT_TRUE(Xdo(std::string("key ") + key));
    ASSERT_TRUE(StepUntil(window, "pls-menu-key", borderBelowTabs)) << "no context menu at the view's corner from " << key;
    Keep(window, std::string("07-menu-from-") + key, tour);
    ASSERT_TRUE(Xdo("key Escape"));
    ASSERT_TRUE(StepUntil(window, "pls-menu-key-closed", [&](const WindowShot& s) { return !borderBelowTabs(s); }));
  }

  // The view visited before the plot leaves the plot its tools: after the
  // dataset list, a list made from the plot's menu (Create > List), the
  // report, another plot, or Close Plots and the plot opened again, back on
  // the scores page the zoom button of the plot's tool bar is enabled (its
  // glyph as dark as an enabled one's, where a disabled one is light grey)
  // and, with the select tool chosen first, a click on it and a drag give
  // the axes the data range of the dragged rectangle; Zoom out from the
  // context menu brings the whole plot back.
  {
    auto toScores = [&] {
      const std::vector<std::pair<int, int>> tabs = pageTabs(shot);
      ASSERT_FALSE(tabs.empty());
      Click(window, (tabs.front().first + tabs.front().second) / 2, kRibbonHeight + 12);
    };
    auto newPage = [&](const std::string& name, const std::function<void()>& open) {
      const std::size_t before = pageTabs(shot).size();
      ASSERT_NO_FATAL_FAILURE(open());
      ASSERT_TRUE(StepUntil(window, "pls-" + name, [&](const WindowShot& s) { return pageTabs(s).size() > before; }))
          << name << ": no new page";
    };
    auto plotsTab = [&] {
      ASSERT_NO_FATAL_FAILURE(ribbonTab(3));
      ASSERT_TRUE(StepUntil(window, "pls-plots-tab", [](const WindowShot& s) { return GroupCaptions(s).size() == 5; }));
    };
    struct Visit {
      const char* name;
      std::function<void()> go;
    };
    const Visit visits[] = {
        {"dataset",
         [&] {
           ASSERT_NO_FATAL_FAILURE(plotsTab());
           ASSERT_NO_FATAL_FAILURE(newPage("dataset", [&] { Click(window, GroupCaptions(shot)[3].first + 20, kFirstSmallButtonMiddle); }));
           ASSERT_NO_FATAL_FAILURE(toScores());
         }},
        {"list",
         [&] {
           // The menu's Create (its sixth entry that takes the keys: Zoom
           // out and Sort are grey on the whole plot), then List.
           ASSERT_NO_FATAL_FAILURE(newPage("list", [&] {
             Click(window, (frame.left + frame.right) / 2 + 40, (frame.top + frame.bottom) / 2, 3);
             const WindowShot before = shot;
             ASSERT_TRUE(StepUntil(window, "pls-list-menu", [&](const WindowShot& s) {
               return MenuBeside(s, before, (frame.left + frame.right) / 2 + 40, 0, -1);
             }));
             // Return once the submenu is up: a key before it goes to the
             // menu above.
             const WindowShot menu = shot;
             ASSERT_TRUE(Xdo("key Down Down Down Down Down Down Right"));
             ASSERT_TRUE(StepUntil(window, "pls-list-submenu", [&](const WindowShot& s) {
               int changed = 0;
               for (int y = kRibbonHeight; y < s.height; y += 2)
                 for (int x = 0; x < s.width; x += 2) changed += s.At(x, y) != menu.At(x, y);
               return changed > 200;
             })) << "no Create submenu";
             ASSERT_TRUE(Xdo("key Return"));
           }));
           ASSERT_NO_FATAL_FAILURE(toScores());
         }},
        {"report",
         [&] {
           // The Report tab's groups stand elsewhere than the Plots tab's
           // (on a wide screen there are five of each).
           const auto plotsGroups = GroupCaptions(shot);
           ASSERT_NO_FATAL_FAILURE(ribbonTab(0));
           ASSERT_TRUE(StepUntil(window, "pls-report", [&](const WindowShot& s) {
             return GroupCaptions(s) != plotsGroups && TabCaptions(s).size() == 4;
           })) << "the report workspace's groups and its four tabs";
           ASSERT_NO_FATAL_FAILURE(plotsTab());
           ASSERT_NO_FATAL_FAILURE(toScores());
         }},
        {"loadings",
         [&] {
           const std::vector<std::pair<int, int>> tabs = pageTabs(shot);
           ASSERT_GE(tabs.size(), 2u);
           Click(window, (tabs[1].first + tabs[1].second) / 2, kRibbonHeight + 12);
           ASSERT_TRUE(StepUntil(window, "pls-loadings-again", [&](const WindowShot& s) {
             return Blobs(s, SymbolInk, 0, kBelowRibbon, pageRight, s.height).size() < 30;
           }));
           ASSERT_NO_FATAL_FAILURE(toScores());
         }},
        {"reopened",
         [&] {
           // Close Plots and Spreadsheets, the Close group's button: the
           // report again; then the scores plot as the first time.
           ASSERT_NO_FATAL_FAILURE(plotsTab());
           Click(window, GroupCaptions(shot)[4].first + 30, kFirstSmallButtonMiddle);
           ASSERT_TRUE(StepUntil(window, "pls-closed", [&](const WindowShot& s) {
             return TabCaptions(s).size() == 4 && Blobs(s, SymbolInk, 0, kBelowRibbon, pageRight, s.height).size() < 30;
           }));
           // Scores, the Observation plots group's first button (its
           // picture, not its arrow).
           ASSERT_NO_FATAL_FAILURE(plotsTab());
           Click(window, GroupCaptions(shot)[0].first + 10, kFirstSmallButtonMiddle);
           Keep(window, "08-reopened", tour);
         }},
    };
    for (const Visit& visit : visits) {
      SCOPED_TRACE(std::string("after the ") + visit.name);
      // The select tool, so that only the zoom button's click can zoom.
      ASSERT_TRUE(StepUntil(window, "pls-bar-before", [&](const WindowShot& s) { return ToolBarButtons(s, buttons, barMiddle); }));
      Click(window, (buttons[0].first + buttons[0].second) / 2, barMiddle);
      ASSERT_NO_FATAL_FAILURE(visit.go());
      ASSERT_TRUE(StepUntil(window, std::string("pls-back-") + visit.name, [&](const WindowShot&) { return drawnAt(whole, found); }))
          << "the scores plot again: " << found.used << " lone symbols";
      auto zoomEnabled = [&](const WindowShot& s) {
        if (!ToolBarButtons(s, buttons, barMiddle)) return false;
        int dark = 0;
        for (int y = barMiddle - 8; y <= barMiddle + 8; ++y)
          for (int x = buttons[2].first; x <= buttons[2].second; ++x) {
            const std::uint32_t p = s.At(x, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 250;
          }
        return dark > 3;
      };
      EXPECT_TRUE(StepUntil(window, std::string("pls-zoom-enabled-") + visit.name, zoomEnabled))
          << "the zoom button is grey";
      Keep(window, std::string("08-tools-after-") + visit.name, tour);
      Click(window, (buttons[2].first + buttons[2].second) / 2, barMiddle);
      const double hx = (*hi1 - *lo1) * 0.35 / 2, hy = (*hi2 - *lo2) * 0.35 / 2;
      auto pixelX = [&](double v) { return static_cast<double>(std::lround(whole.x.Pixel(v))); };
      auto pixelY = [&](double v) { return static_cast<double>(std::lround(whole.y.Pixel(v))); };
      const double x0 = std::clamp(pixelX(t1[densest] - hx), frame.left + 4.0, frame.right - 4.0);
      const double x1 = std::clamp(pixelX(t1[densest] + hx), frame.left + 4.0, frame.right - 4.0);
      const double y0 = std::clamp(pixelY(t2[densest] + hy), frame.top + 4.0, frame.bottom - 4.0);
      const double y1 = std::clamp(pixelY(t2[densest] - hy), frame.top + 4.0, frame.bottom - 4.0);
      const Range r{whole.x.Value(x0), whole.x.Value(x1), whole.y.Value(y1), whole.y.Value(y0)};
      ASSERT_NO_FATAL_FAILURE(Drag(window, x0, y0, x1, y1));
      EXPECT_TRUE(shows(std::string("08-zoomed-after-") + visit.name, r));
      // Zoom out, the menu's third entry, for the next visit.
      const WindowShot before = shot;
      const int mx = (frame.left + frame.right) / 2 + 40, my = (frame.top + frame.bottom) / 2;
      Click(window, mx, my, 3);
      ASSERT_TRUE(StepUntil(window, "pls-menu", [&](const WindowShot& s) { return MenuBeside(s, before, mx, 0, -1); }));
      ASSERT_TRUE(Xdo("key Down Down Down Return"));
      ASSERT_TRUE(StepUntil(window, std::string("pls-whole-") + visit.name, [&](const WindowShot&) { return drawnAt(whole, found); }))
          << "zoom out did not bring the whole plot back";
    }
  }

  // Observed vs. Predicted: the second orange picture of the Observation
  // plots group's top row, after Scores (large buttons side by side, or
  // small ones in columns).
  ASSERT_NO_FATAL_FAILURE(ribbonTab(3));
  auto orange = [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 70 && ((p >> 8) & 0xFF) < 150 && (p & 0xFF) < 80;
  };
  Blob icon;
  ASSERT_TRUE(StepUntil(window, "pls-observed-button", [&](const WindowShot& s) {
    if (GroupCaptions(s).size() != 5) return false;
    std::vector<Blob> icons;
    for (const Blob& b : Blobs(s, orange, 0, kGroupCaptionMiddle + 8, GroupCaptions(s)[1].first, kRibbonHeight))
      if (b.count >= 30) icons.push_back(b);
    if (icons.size() < 2) return false;
    double top = 1e9;
    for (const Blob& b : icons) top = std::min(top, b.y);
    std::erase_if(icons, [&](const Blob& b) { return b.y > top + 6; });
    std::sort(icons.begin(), icons.end(), [](const Blob& a, const Blob& b) { return a.x < b.x; });
    if (icons.size() < 2) return false;
    icon = icons[1];
    return true;
  })) << "no Observed vs. Predicted button";
  const std::size_t pagesNow = pageTabs(shot).size();
  Click(window, static_cast<int>(icon.x), static_cast<int>(icon.y));

  // The fit and the plot's points, from the example's data with numpy.
  std::vector<double> observed, predicted;
  {
    const std::string script =
        "import numpy as np, csv; r = list(csv.reader(open('" + Repository() +
        "/examples/iris.csv')))[1:]; x = np.array([[float(v) for v in row[1:4]] for row in r]); "
        "y = np.array([float(row[4]) for row in r]); e = (x - x.mean(0)) / x.std(0, ddof=1); "
        "f = (y - y.mean()) / y.std(ddof=1); fit = np.zeros_like(f)\n"
        "for a in range(2):\n"
        "    w = e.T @ f; w /= np.linalg.norm(w); t = e @ w; p = e.T @ t / (t @ t); c = f @ t / (t @ t)\n"
        "    e = e - np.outer(t, p); fit = fit + c * t; f = f - c * t\n"
        "print(' '.join('%r %r' % (a, b) for a, b in zip(y, fit * y.std(ddof=1) + y.mean())))\n";
    const std::string scriptPath = folder + "/pls_fit.py";
    std::ofstream(scriptPath) << script;
    std::istringstream values(screentest::CommandOutput("/usr/bin/python3 " + scriptPath));
    for (double o, p; values >> o >> p;) observed.push_back(o), predicted.push_back(p);
    ASSERT_EQ(static_cast<std::size_t>(points), predicted.size());
  }
  double slope = 0, intercept = 0;
  {
    double mx = 0, my = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < points; ++i) mx += predicted[i], my += observed[i];
    mx /= points;
    my /= points;
    for (int i = 0; i < points; ++i)
      sxy += (predicted[i] - mx) * (observed[i] - my), sxx += (predicted[i] - mx) * (predicted[i] - mx);
    slope = sxy / sxx;
    intercept = my - slope * mx;
  }
  // The plot's scale: x = 0 on its red zero line, y = 0 on its green one,
  // the largest prediction and the largest observation on the rightmost
  // and topmost symbols; then refitted on the lone symbols.
  Scale fitScale;
  ASSERT_TRUE(StepUntil(window, "pls-observed", [&](const WindowShot& s) {
    if (pageTabs(s).size() <= pagesNow) return false;
    frame = FindFrame(s, 0, kPageTop, pageRight);
    if (frame.right - frame.left < 200) return false;
    // A zero line's place: the middle, weighted by its tint, of the
    // columns (rows) most tinted in its colour along the frame, a line
    // between two pixels tinting both.
    auto linePlace = [&](bool vertical) {
      const int from = vertical ? frame.left + 1 : frame.top + 1, to = vertical ? frame.right : frame.bottom;
      std::vector<double> tint;
      for (int k = from; k < to; ++k) {
        double sum = 0;
        const int a = vertical ? frame.top + 1 : frame.left + 1, b = vertical ? frame.bottom : frame.right;
        for (int m = a; m < b; ++m) {
          const std::uint32_t p = vertical ? s.At(k, m) : s.At(m, k);
          const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
          sum += std::max(0, vertical ? std::min(r - g, r - bl) : std::min(g - r, g - bl));
        }
        tint.push_back(sum / (b - a));
      }
      const auto most = std::max_element(tint.begin(), tint.end());
      if (most == tint.end() || *most < 40) return -1.0;
      const int at = static_cast<int>(most - tint.begin());
      double weight = 0, place = 0;
      for (int k = std::max(0, at - 1); k <= std::min(static_cast<int>(tint.size()) - 1, at + 1); ++k)
        weight += tint[k], place += tint[k] * (from + k + 0.5);
      return place / weight;
    };
    const double zeroX = linePlace(true), zeroY = linePlace(false);
    // The symbols: the small red blobs off the red zero line (whose ends
    // leave a few pixels of full red).
    std::vector<Blob> small = smallBlobs(s, frame);
    std::erase_if(small, [&](const Blob& b) { return std::abs(b.x + 0.5 - zeroX) < 4; });
    if (zeroX < 0 || zeroY < 0 || small.size() < 40) return false;
    const Blob* right = &small.front();
    const Blob* top = &small.front();
    for (const Blob& b : small) {
      if (b.x > right->x) right = &b;
      if (b.y < top->y) top = &b;
    }
    fitScale.x.b = zeroX;
    fitScale.x.a = (right->x + 0.5 - zeroX) / *std::max_element(predicted.begin(), predicted.end());
    fitScale.y.b = zeroY;
    fitScale.y.a = (top->y + 0.5 - zeroY) / *std::max_element(observed.begin(), observed.end());
    found = measure(s, frame, fitScale, predicted, observed);
    if (!found.Holds(10, 2.0)) return false;
    fitScale = found.refit;
    return true;
  })) << "no Observed vs. Predicted plot of the fit's points: " << found.used << " lone symbols, the worst "
      << found.worst << " pixels from its place";
  Keep(window, "09-observed-vs-predicted", tour);
  // Places of the line every 3 pixels across the plot, where no symbol or
  // text is drawn over it; the line's blue within a pixel of each, and
  // not 6 pixels above or below.
  std::vector<std::pair<int, int>> line;
  const WindowShot plot = shot;
  for (int x = frame.left + 6; x < frame.right - 6; x += 3) {
    // The middle of pixel column x, and the row the line crosses it in.
    const double y = fitScale.y.Pixel(intercept + slope * fitScale.x.Value(x + 0.5)) - 0.5;
    if (y < frame.top + 6 || y > frame.bottom - 6) continue;
    bool clear = true;
    for (int i = 0; i < points && clear; ++i)
      clear = std::hypot(fitScale.x.Pixel(predicted[i]) - x, fitScale.y.Pixel(observed[i]) - y) > 10;
    for (int dy = -9; dy <= 9 && clear; ++dy)
      for (int dx = -2; dx <= 2 && clear; ++dx) clear = WindowShot::Sum(plot.At(x + dx, static_cast<int>(y) + dy)) > 200;
    if (clear) line.emplace_back(x, static_cast<int>(std::lround(y)));
  }
  ASSERT_GT(line.size(), 40u);
  auto blue = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return b > r + 80 && b > g + 80;
  };
  auto onLine = [&](const WindowShot& s, int offset) {
    std::size_t n = 0;
    for (const auto& [x, y] : line) {
      bool ink = false;
      for (int dy = -1; dy <= 1; ++dy) ink = ink || blue(s.At(x, y + offset + dy));
      n += ink;
    }
    return n;
  };
  auto lineDrawn = [&](const WindowShot& s) {
    return onLine(s, 0) >= line.size() * 9 / 10 && onLine(s, 6) <= line.size() / 10 && onLine(s, -6) <= line.size() / 10;
  };
  // The plot opens with the line shown; the regression button (the tool
  // bar's sixth) shows it checked, takes it away and brings it back.
  std::vector<std::pair<int, int>> bar;
  int middle = 0;
  ASSERT_TRUE(StepUntil(window, "pls-regression-bar", [&](const WindowShot& s) { return ToolBarButtons(s, bar, middle); }));
  EXPECT_TRUE(StepUntil(window, "pls-regression-1", lineDrawn))
      << "the line y = " << slope << " x + " << intercept << ": " << onLine(shot, 0) << " of " << line.size()
      << " of its places in blue, " << onLine(shot, 6) << " and " << onLine(shot, -6) << " 6 pixels below and above";
  for (const bool shown : {false, true}) {
    Click(window, (bar[5].first + bar[5].second) / 2, middle);
    Xdo("mousemove --window " + window + " " + std::to_string(bar[7].second + 60) + " " + std::to_string(middle));
    EXPECT_TRUE(StepUntil(window, shown ? "pls-regression-3" : "pls-regression-2", [&](const WindowShot& s) {
      return shown ? lineDrawn(s) : onLine(s, 0) <= line.size() / 10;
    })) << (shown ? "the line did not come back: " : "the line stays: ") << onLine(shot, 0) << " of " << line.size();
    Keep(window, shown ? "11-regression-again" : "10-regression-off", tour);
  }

  EXPECT_EQ(0, Close(window, "Return"));
  const std::string err = programrunner::ReadAll(folder + "/run/stderr.txt");
  EXPECT_EQ(std::string::npos, err.find("Gtk-CRITICAL")) << err;
  EXPECT_EQ(std::string::npos, err.find("Gtk-WARNING")) << err;
}

}  // namespace
