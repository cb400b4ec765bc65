// The scores plot with its T2 ellipse and observation names, saved as SVG:
// symbol centres, the name labels' text positions and the ellipse outline
// where the scale, layout and outline rules put them (pixels worked out by
// tests/reference/make_scores_reference.py).
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

using Pixel = std::pair<double, double>;

std::string ScoresAttribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

void ScoresWalk(xmlNode* node, const std::function<void(xmlNode*)>& visit) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) visit(n);
    ScoresWalk(n->children, visit);
  }
}

std::vector<Pixel> PathVertices(const std::string& d) {
  static const std::regex number(R"(-?[0-9]*\.?[0-9]+(?:e-?[0-9]+)?)");
  std::vector<double> values;
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
    values.push_back(std::stod(it->str()));
  std::vector<Pixel> out;
  for (size_t i = 0; i + 1 < values.size(); i += 2) out.emplace_back(values[i], values[i + 1]);
  return out;
}

double SegmentDistance(const Pixel& p, const Pixel& a, const Pixel& b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
}

}  // namespace

TEST(ScoresPicture, EllipseAndObservationNamesLieWhereTheRulesPutThem) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  Plot2D plot(&parent, CRect(0, 0, 600, 450), 1, WS_VISIBLE);

  std::ifstream input(plottest::DataFile("scores_input.txt"));
  struct Obs {
    int row;
    double x, y;
    std::string name;
  };
  std::vector<Obs> obs;
  std::string tag;
  for (Obs o; input >> tag >> o.row >> o.x >> o.y >> o.name;) obs.push_back(o);
  ASSERT_EQ(obs.size(), 12u);

  // Data labels take their look from the default label: north-east, 5 px.
  ChartLabels& labels = plot.GetChart()->GetChartLabels();
  {
    Chart2DLabel look = labels.AddLabel("look", false);
    look.Get2DImp()->SetAnchor(6);
    look.Get2DImp()->SetOffset(5);
    labels.SetDefaultLabel(look);
    labels.RemoveAll();
  }

  // The outline's look, as the plot settings give it.
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteInt("LimitLineEllipse", 0);  // solid
  section->WriteInt("LimitColorEllipse", 0x00FF0000);
  plot.GetImp2D()->AdoptSettingsSection(*section);

  plot.SetUpdatePlot(false, false);
  plot.SetNumSeries(1);
  plot.SetNumRows(1, 12);
  plot.SetSeriesColor(1, 0x000000C8);
  plot.SetSeriesSymbolStyle(1, 2, 8);
  plot.SetSeriesLineVisible(1, false);
  for (const Obs& o : obs) {
    plot.SetXVal(1, o.row, o.x);
    plot.SetYVal(1, o.row, o.y);
  }
  plot.SetEllipse(1, 2.5, 1.8, 0, 0, "T2");
  for (const Obs& o : obs) plot.SetYLabel(1, o.row, o.name.c_str(), 0);
  plot.SetXAxis("t[1]");
  plot.SetYAxis("t[2]");
  plot.SetUpdatePlot(true, true);
  ASSERT_EQ(labels.GetNumLabels(), 12);

  plottest::TempDir dir;
  const std::string path = dir.File("scores.svg");
  ASSERT_TRUE(plot.SaveImage(path.c_str()));

  std::vector<Pixel> symbols;
  std::vector<std::vector<Pixel>> runs;
  std::vector<Pixel> outline;
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  ScoresWalk(xmlDocGetRootElement(doc), [&](xmlNode* node) {
    const std::string element = reinterpret_cast<const char*>(node->name);
    if (element == "g") {
      std::vector<Pixel> run;
      for (xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "use")
          run.emplace_back(std::stod(ScoresAttribute(c, "x")), std::stod(ScoresAttribute(c, "y")));
      if (!run.empty()) runs.push_back(run);
      return;
    }
    if (element != "path") return;
    const std::string d = ScoresAttribute(node, "d");
    std::string fill = ScoresAttribute(node, "fill") + ScoresAttribute(node, "style");
    fill.erase(std::remove(fill.begin(), fill.end(), ' '), fill.end());
    if (fill.find("rgb(78.431373%,0%,0%)") != std::string::npos) {
      const auto v = PathVertices(d);
      double l = 1e9, r = -1e9, t = 1e9, b = -1e9;
      for (const auto& [x, y] : v) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      symbols.emplace_back((l + r) / 2, (t + b) / 2);
      return;
    }
    // The outline is the one long line of the picture.
    if (std::string(ScoresAttribute(node, "style")).find("fill:none") == std::string::npos) return;
    auto v = PathVertices(d);
    if (v.size() > outline.size()) outline = v;
  });
  xmlFreeDoc(doc);

  std::ifstream expected(plottest::DataFile("scores_pixels.txt"));
  std::map<int, Pixel> wantSymbol, wantLabel;
  std::vector<Pixel> wantOutline;
  std::string line;
  while (std::getline(expected, line)) {
    std::istringstream f(line);
    int n;
    double px, py;
    if (!(f >> tag >> n >> px >> py)) continue;
    if (tag == "p") wantSymbol[n] = {px, py};
    else if (tag == "l") wantLabel[n] = {px, py};
    else if (tag == "e") wantOutline.emplace_back(px, py);
  }
  ASSERT_EQ(wantOutline.size(), 480u);

  // One symbol per observation, each on its point's pixel.
  ASSERT_EQ(symbols.size(), 12u);
  for (const auto& [row, want] : wantSymbol) {
    bool found = false;
    for (const Pixel& s : symbols)
      found = found || (std::fabs(s.first - want.first) <= 0.5 && std::fabs(s.second - want.second) <= 0.5);
    EXPECT_TRUE(found) << "no symbol at observation " << row << "'s pixel";
  }

  // Each name starts at its label's anchor pixel and sits above it: the
  // first glyph's origin on the anchor's x, its baseline within one line
  // above the anchor's y. A name that would run past the plot's right edge
  // is moved left until it ends inside the plot (within the label's 6-pixel
  // frame allowance).
  CPoint corner;
  ASSERT_TRUE(plot.GetPixel(plot.GetXMax(), plot.GetYMax(), corner));
  for (const Obs& o : obs) {
    const Pixel want = wantLabel[o.row];
    int matches = 0;
    for (const auto& run : runs) {
      if (run.size() != o.name.size() || run[0].second > want.second + 0.5 || run[0].second < want.second - 24) continue;
      const bool atAnchor = std::fabs(run[0].first - want.first) <= 0.5;
      const bool movedInside = run[0].first < want.first && run[0].first > want.first - 30 && run.back().first < corner.x;
      if (atAnchor || movedInside) ++matches;
    }
    EXPECT_EQ(matches, 1) << o.name << " at (" << want.first << ", " << want.second << ")";
  }

  // The outline: every drawn vertex is one of the 480 in order (the drawing
  // may merge points on one straight run), it passes within half a pixel of
  // each of them, and it starts and ends at the top.
  ASSERT_GE(outline.size(), 100u);
  auto nearTop = [&](const Pixel& p) {
    return std::fabs(p.first - wantOutline[0].first) <= 0.5 && std::fabs(p.second - wantOutline[0].second) <= 0.5;
  };
  EXPECT_TRUE(nearTop(outline.front()));
  EXPECT_TRUE(nearTop(outline.back()));
  size_t k = 0;
  for (const Pixel& p : outline) {
    while (k < wantOutline.size() &&
           !(std::fabs(p.first - wantOutline[k].first) <= 0.5 && std::fabs(p.second - wantOutline[k].second) <= 0.5))
      ++k;
    ASSERT_LT(k, wantOutline.size()) << "a drawn vertex (" << p.first << ", " << p.second << ") off the outline";
  }
  for (const Pixel& w : wantOutline) {
    double best = 1e9;
    for (size_t i = 0; i + 1 < outline.size(); ++i) best = std::min(best, SegmentDistance(w, outline[i], outline[i + 1]));
    EXPECT_LE(best, 0.5) << "the outline misses (" << w.first << ", " << w.second << ")";
  }
}
