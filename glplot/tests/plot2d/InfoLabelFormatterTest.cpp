/*
 * Checks the texts that InfoLabelFormatter makes for points of 3D and 2D plots, and the plain and
 * HTML forms of the InfoLabelData it fills. Two small tables hand fixed points to real plots; a
 * formatter takes a plot and one or several indices and returns the text. Expected strings are
 * compared whole, so line order, separators and number format all count. Escaping is judged by
 * parsing the HTML, and a compound formatter must gather its parts in one label.
 */
#include "glplot/axes/GLAxis2D.h"
#include "glplot/camera/Camera.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/InfoLabelFormatter.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

struct Point {
  float x, y, z;
  std::string label, series;
};

class TableData3D : public Plot3DData {
public:
  explicit TableData3D(std::vector<Point> p) : p_(std::move(p)) {}
  Plot3DData* copy() const override { return new TableData3D(p_); }
  unsigned size() const override { return unsigned(p_.size()); }
  float GetXVal(unsigned i) const override { return p_[i].x; }
  float GetYVal(unsigned i) const override { return p_[i].y; }
  float GetZVal(unsigned i) const override { return p_[i].z; }
  std::string GetValueTitle(unsigned i) override { return p_[i].series; }
  // True even when no point has a label; HasLabel then decides per point, with an empty string
  // counting as none.
  bool HasAnyLabels() const override { return true; }
  bool HasLabel(unsigned i) const override { return !p_[i].label.empty(); }
  std::string GetLabel(unsigned i) override { return p_[i].label; }

private:
  std::vector<Point> p_;
};

class TableData2D : public Plot2DData {
public:
  explicit TableData2D(std::vector<Point> p) : p_(std::move(p)) {}
  unsigned size() const override { return unsigned(p_.size()); }
  // A point whose x is missing has no values.
  bool GetValue(unsigned i, float& x, float& y) const override {
    // -99 has an exact float form, so the comparison holds; x and y stay untouched on false. The
    // 3D table has no such rule, so a z of -99 comes out as a plain value.
    if (p_[i].x == -99.0f) return false;
    x = p_[i].x, y = p_[i].y;
    return true;
  }
  std::string GetPointLabel(unsigned i) override { return p_[i].label; }
  std::string GetValueTitle(unsigned i) override { return p_[i].series; }

private:
  std::vector<Point> p_;
};

struct Plot3DFixture {
  // Declared before plot, which is built with the camera's address and is therefore destroyed
  // first.
  Camera camera;
  Plot3D plot{&camera};
  explicit Plot3DFixture(std::vector<Point> p) { plot.SetData(boost::shared_ptr<Plot3DData>(new TableData3D(std::move(p)))); }
};

}  // namespace

TEST(InfoLabelFormatter, PlainLinesOfA3DPoint) {
  // An empty label or series gives no line. Numbers carry six significant digits: 123456789
  // becomes 1.23457e+08.
  Plot3DFixture f({{1.5f, -2.0f, 0.25f, "", ""}, {1e-7f, 123456789.0f, -99.0f, "obs 7", "Batch A"}});
  InfoLabelFormatter formatter;
  EXPECT_EQ(formatter.Format(f.plot, 0), "X = 1.5\nY = -2\nZ = 0.25");
  EXPECT_EQ(formatter.Format(f.plot, 1), "obs 7\nSeries = Batch A\nX = 1e-07\nY = 1.23457e+08\nZ = -99");
}

TEST(InfoLabelFormatter, AxisTitlesLongerThanTwentyCharactersGiveTheLetter) {
  Plot3DFixture f({{1, 2, 3, "", ""}});
  // Twenty characters still pass as a title; with 21 the Y axis falls back to its letter.
  f.plot.GetAxis()->GetAxis(0).SetTitle(std::string(20, 't'));
  f.plot.GetAxis()->GetAxis(1).SetTitle(std::string(21, 'u'));
  InfoLabelFormatter formatter;
  EXPECT_EQ(formatter.Format(f.plot, 0), std::string(20, 't') + " = 1\nY = 2\nZ = 3");
}

TEST(InfoLabelFormatter, SeveralPointsBriefAndFull) {
  Plot3DFixture f({{1, 1, 1, "", ""}, {2, 2, 2, "", ""}, {3, 3, 3, "", ""}});
  InfoLabelFormatter formatter;
  int signals = 0;
  formatter.InfoLabelDataChanged.connect([&](const InfoLabelFormatter::InfoLabelData&) { ++signals; });
  // Three indices but one brief item by default, so the text holds the first point alone.
  EXPECT_EQ(formatter.FormatIndexVector(f.plot, {0, 1, 2}), "X = 1\nY = 1\nZ = 1");
  EXPECT_EQ(signals, 1);
  formatter.SetNumberOfBriefItems(3);
  EXPECT_EQ(formatter.FormatIndexVector(f.plot, {0, 1, 2}), "X = 1\nY = 1\nZ = 1\nX = 2\nY = 2\nZ = 2\nX = 3\nY = 3\nZ = 3");
  // The full form parts points with a blank line where the returned text has a plain line break.
  // Three blocks and no more show that a call starts the data anew.
  EXPECT_EQ(formatter.GetInfoLabelData()->FormatData(true),
            "X = 1\nY = 1\nZ = 1\n\nX = 2\nY = 2\nZ = 2\n\nX = 3\nY = 3\nZ = 3");
  formatter.FormatIndexVector(f.plot, {});
  EXPECT_EQ(signals, 2);  // the empty list emits nothing
}

TEST(InfoLabelFormatter, TwoDPointsWithAndWithoutValues) {
  Plot2D plot;
  // The second point's x of -99 makes GetValue return false, so its text is the label alone,
  // without value lines.
  plot.SetPlotData(boost::shared_ptr<Plot2DData>(new TableData2D({{0.5f, 3, 0, "a", "S1"}, {-99, 1, 0, "b", ""}})));
  plot.GetAxis()->GetAxis(1).SetTitle("Height");
  InfoLabelFormatter formatter;
  EXPECT_EQ(formatter.Format(plot, 0), "a\nSeries = S1\nX = 0.5\nHeight = 3");
  EXPECT_EQ(formatter.Format(plot, 1), "b");
}

TEST(InfoLabelData, BriefFormStopsAtTheFourthSeparator) {
  InfoLabelFormatter::InfoLabelData d;
  for (int i = 0; i < 5; ++i) {
    // Separators stand between items, so five items have four; the brief form ends at the fourth
    // and puts dots in place of p4.
    if (i) d.AddSeparator(true);
    d.AddData("p" + std::to_string(i), true);
  }
  EXPECT_EQ(d.FormatData(false), "p0\n\np1\n\np2\n\np3\n...");
  EXPECT_EQ(d.FormatData(true), "p0\n\np1\n\np2\n\np3\n\np4");
  const std::string open = "<TABLE CELLSPACING='0' CELLPADDING='0' width='100%%'><TR><TD noWrap>";
  EXPECT_EQ(d.FormatHTMLData(false), open + "p0</TD></TR></TABLE><HR>" + open + "p1</TD></TR></TABLE><HR>" + open +
                                         "p2</TD></TR></TABLE><HR>" + open + "p3</TD></TR><TR><TD>...</TD></TR></TABLE><BR>");
  std::string full;
  // Every block after the first closes the table before it, so the last one is left open here and
  // gets its closing tag in the comparison.
  for (int i = 0; i < 5; ++i) full += (i ? "</TABLE><HR>" : "") + open + "p" + std::to_string(i) + "</TD></TR>";
  EXPECT_EQ(d.FormatHTMLData(true), full + "</TABLE>");
  EXPECT_EQ(InfoLabelFormatter::InfoLabelData().FormatHTMLData(true), "");
}

// Names come from the data: the HTML form shows them as text.
TEST(InfoLabelData, HTMLFormEscapesNames) {
  InfoLabelFormatter::InfoLabelData d;
  d.AddData("<b>&", true);
  d.AddData("Series = it's \"x\"", true);
  const std::string html = "<html><body>" + d.FormatHTMLData(true) + "</body></html>";
  // Comparing parsed cells instead of the raw string accepts any valid way of escaping the
  // characters.
  htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  std::vector<std::string> cells;
  std::vector<std::string> elements;
  std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr n) {
    for (; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE) {
        elements.push_back(reinterpret_cast<const char*>(n->name));
        if (elements.back() == "td") {
          // xmlNodeGetContent returns a newly allocated string with entities decoded; the caller
          // has to release it with xmlFree.
          xmlChar* t = xmlNodeGetContent(n);
          cells.push_back(reinterpret_cast<const char*>(t));
          xmlFree(t);
        }
      }
      // Siblings are walked by the loop and children by recursion; a node without children passes
      // null, which ends the call at once.
      walk(n->children);
    }
  };
  walk(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  EXPECT_EQ(cells, (std::vector<std::string>{"<b>&", "Series = it's \"x\""}));
  // An unescaped name would have turned up as a b element instead of cell text.
  EXPECT_EQ(std::count(elements.begin(), elements.end(), "b"), 0);
}

TEST(CompoundInfoLabelFormatter, PartsWriteIntoOneLabel) {
  Plot3DFixture f({{1, 2, 3, "", ""}});
  auto compound = boost::shared_ptr<CompoundInfoLabelFormatter>(new CompoundInfoLabelFormatter);
  compound->AddFormatter(boost::shared_ptr<InfoLabelFormatter>(new InfoLabelFormatter));
  compound->AddFormatter(boost::shared_ptr<InfoLabelFormatter>(new InfoLabelFormatter));
  // Two equal parts write the same three lines one after the other, so the second adds to the
  // label and does not replace it.
  EXPECT_EQ(compound->Format(f.plot, 0), "X = 1\nY = 2\nZ = 3\nX = 1\nY = 2\nZ = 3");
  // A replaced label reaches the parts too.
  auto other = boost::shared_ptr<InfoLabelFormatter::InfoLabelData>(new InfoLabelFormatter::InfoLabelData);
  compound->SetInfoLabelData(other);
  compound->AddInfoLabelData(f.plot, 0, true, false);
  EXPECT_EQ(other->FormatData(false), "X = 1\nY = 2\nZ = 3\nX = 1\nY = 2\nZ = 3");
}
