// A scatter plot of scores saved as SVG: each symbol's centre where the
// ideal-scale rule and the chart layout put it (pixels worked out by
// tests/reference/make_plot2d_reference.py), no symbol for the missing
// value, and the axis titles centred on the plot rectangle's sides.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotTestSupport.h"

namespace {

using plottest::PlotWindow;

struct Box {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  double CentreX() const { return (left + right) / 2; }
  double CentreY() const { return (top + bottom) / 2; }
};

// The numbers of an SVG path's d attribute, taken in x, y pairs.
Box PathBox(const std::string& d) {
  Box box;
  static const std::regex number(R"(-?[0-9]*\.?[0-9]+(?:e-?[0-9]+)?)");
  std::vector<double> values;
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
    values.push_back(std::stod(it->str()));
  for (size_t i = 0; i + 1 < values.size(); i += 2) box.Add(values[i], values[i + 1]);
  return box;
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

void Walk(xmlNode* node, const std::function<void(xmlNode*)>& visit) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) visit(n);
    Walk(n->children, visit);
  }
}

// "rgb(r,g,b)" or "#rrggbb" in a fill attribute or style.
std::string FillOf(xmlNode* node) {
  std::string fill = Attribute(node, "fill");
  if (fill.empty()) {
    const std::string style = Attribute(node, "style");
    const auto at = style.find("fill:");
    if (at != std::string::npos) fill = style.substr(at + 5, style.find(';', at) - at - 5);
  }
  fill.erase(std::remove(fill.begin(), fill.end(), ' '), fill.end());
  return fill;
}

}  // namespace

TEST_F(PlotWindow, ScatterPlotSymbolsLieWhereTheScaleAndLayoutRulesPutThem) {
  // Three series, each in a colour of its own so that its symbols can be told apart.
  const COLORREF colours[] = {0x000000C8, 0x0000C800, 0x00C80000};
  const char* svgColours[] = {"rgb(78.431373%,0%,0%)", "rgb(0%,78.431373%,0%)", "rgb(0%,0%,78.431373%)"};
  std::ifstream input(plottest::DataFile("scatter_input.txt"));
  std::vector<std::tuple<int, int, double, double>> values;
  std::string tag;
  int s, r;
  double x, y;
  while (input >> tag >> s >> r >> x >> y) values.emplace_back(s, r, x, y);
  ASSERT_EQ(values.size(), 30u);

  Plot2D& plot = *m_plot;
  plot.SetUpdatePlot(false, false);
  plot.SetValuesAsVector(1);
  plot.SetNumSeries(3);
  for (int series = 1; series <= 3; ++series) {
    plot.SetNumRows(series, 10);
    plot.SetSeriesColor(series, colours[series - 1]);
    plot.SetSeriesSymbolStyle(series, 2, 8);  // a filled box
    plot.SetSeriesLineVisible(series, false);
  }
  for (const auto& [series, row, vx, vy] : values) {
    plot.SetXVal(series, row, vx);
    plot.SetYVal(series, row, vy);
  }
  plot.SetXAxis("t[1]");
  plot.SetYAxis("t[2]");
  plot.SetUpdatePlot(true, true);

  plottest::TempDir dir;
  const std::string path = dir.File("scores.svg");
  ASSERT_TRUE(plot.SaveImage(path.c_str())) << "an SVG name gives the vector picture";

  std::map<std::string, int> seriesOfColour;
  for (int i = 0; i < 3; ++i) seriesOfColour[svgColours[i]] = i + 1;
  std::map<int, std::vector<Box>> symbols;
  // Cairo writes text as runs of glyph references: one group per text.
  std::vector<std::vector<std::pair<double, double>>> runs;
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr) << "the picture is well-formed XML";
  Walk(xmlDocGetRootElement(doc), [&](xmlNode* node) {
    const std::string element = reinterpret_cast<const char*>(node->name);
    if (element == "g") {
      std::vector<std::pair<double, double>> run;
      for (xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "use")
          run.emplace_back(std::stod(Attribute(c, "x")), std::stod(Attribute(c, "y")));
      if (!run.empty()) runs.push_back(run);
      return;
    }
    if (element != "path") return;
    auto it = seriesOfColour.find(FillOf(node));
    if (it != seriesOfColour.end()) symbols[it->second].push_back(PathBox(Attribute(node, "d")));
  });
  xmlFreeDoc(doc);

  std::ifstream expected(plottest::DataFile("scatter_pixels.txt"));
  std::map<int, std::vector<std::pair<double, double>>> want;
  std::string line;
  while (std::getline(expected, line)) {
    std::istringstream f(line);
    double px, py;
    if (f >> tag >> s >> r >> px >> py && tag == "p") want[s].emplace_back(px, py);
  }
  ASSERT_EQ(want[1].size() + want[2].size() + want[3].size(), 29u) << "29 points with both values";
  for (int series = 1; series <= 3; ++series) {
    ASSERT_EQ(symbols[series].size(), want[series].size()) << "series " << series << ": one symbol per point";
    std::vector<bool> used(want[series].size(), false);
    for (const Box& b : symbols[series]) {
      bool matched = false;
      for (size_t i = 0; i < want[series].size() && !matched; ++i) {
        if (used[i]) continue;
        if (std::fabs(b.CentreX() - want[series][i].first) <= 0.5 &&
            std::fabs(b.CentreY() - want[series][i].second) <= 0.5) {
          used[i] = matched = true;
        }
      }
      EXPECT_TRUE(matched) << "series " << series << ": a symbol at (" << b.CentreX() << ", " << b.CentreY()
                           << ") where no point belongs";
    }
  }
  // The plot rectangle of the layout: 64, 12, 580, 352. "t[1]" is a run of
  // four glyphs on one line below the axis numbers, "t[2]" four glyphs on one
  // column left of them (turned upright).
  const double plotLeft = 64, plotTop = 12, plotRight = 580, plotBottom = 352;
  int xTitles = 0, yTitles = 0;
  for (const auto& run : runs) {
    if (run.size() != 4) continue;
    Box box;
    for (const auto& [gx, gy] : run) box.Add(gx, gy);
    if (box.top == box.bottom && box.top > plotBottom + 24) {
      ++xTitles;
      EXPECT_NEAR(box.CentreX(), (plotLeft + plotRight) / 2, 4.0) << "the x title centred below the plot";
    } else if (box.left == box.right && box.left < plotLeft - 30) {
      ++yTitles;
      EXPECT_NEAR(box.CentreY(), (plotTop + plotBottom) / 2, 4.0) << "the y title centred beside the plot";
    }
  }
  EXPECT_EQ(xTitles, 1);
  EXPECT_EQ(yTitles, 1);
  EXPECT_EQ(plot.GetXAxis(), CString("t[1]"));
  EXPECT_EQ(plot.GetYAxis(), CString("t[2]"));
}
