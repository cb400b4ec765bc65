/*
 * Collects text lines about a plot point and joins them into a tip or an HTML table. The Format
 * functions clear the shared line list, let an Add function query the plot and append "name =
 * value" lines, and return the brief plain text. The full list stays in the data object
 * afterwards, where it can be formatted again with all lines or as HTML until the next Format call
 * clears it. The Add functions alone do not clear, so several calls build up one list.
 */
#include "plot/info/InfoLabelFormatter.h"

#include "platform/classlib/MarkupEscape.h"
#include "platform/window/WinDefs.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotTrigContour.h"
#include "utilities/Exception.h"

namespace {

constexpr int kSeparatorsShown = 4;

// An axis title as the label names it: "X"/"Y" when empty or too long to
// sit in a tip.
CString AxisName(const CString& title, const char* fallback) {
  // A title of 20 characters is still used; one of 21 gives way to the fallback.
  if (title.IsEmpty() || title.GetLength() > 20) return fallback;
  return title;
}

// "name = value" built without handing outside text to a format.
CString Assign(const CString& name, const CString& value) {
  CString out = name;
  out += " = ";
  out += value;
  return out;
}

CString Number(double value) {
  CString out;
  // Six significant digits: 1234567 reads "1.23457e+06".
  out.Format("%g", value);
  return out;
}

}  // namespace

namespace OvPlot {

CString EscapeHtml(const CString& text) {
  // Both kinds of quotes are escaped, so the result also fits inside an attribute value.
  return CString(markup::Escaped(text.GetString(), markup::Quotes::DoubleAndSingle).c_str());
}

}  // namespace OvPlot

InfoLabelFormatter::InfoLabelData::~InfoLabelData() = default;

void InfoLabelFormatter::InfoLabelData::AddData(const CString& text, bool brief) { m_lines.emplace_back(text, brief); }

void InfoLabelFormatter::InfoLabelData::AddSeparator(bool brief) { m_lines.emplace_back(CString(), brief); }

void InfoLabelFormatter::InfoLabelData::MergeData(const InfoLabelData& other) {
  // A vector must not be given a range of its own elements to insert, hence the copy.
  const auto lines = other.m_lines;  // other may be this object
  m_lines.insert(m_lines.end(), lines.begin(), lines.end());
}

CString InfoLabelFormatter::InfoLabelData::FormatData(bool all) const {
  CString out;
  bool first = true;
  int separators = 0;
  // A separator adds one line break and the next text adds its own, which leaves an empty line
  // between blocks: "a", separator, "b" becomes "a\n\nb".
  for (const auto& [text, brief] : m_lines) {
    if (!all && !brief) continue;
    // The first line is the text as it stands, a separator too: only the
    // separators after it count towards the ones shown.
    if (first) {
      out = text;
      first = false;
      continue;
    }
    if (!IsSeparator(text)) {
      out += "\n";
      out += text;
      continue;
    }
    // The count goes up before all is looked at, but it ends the text in the short form alone.
    if (++separators == kSeparatorsShown && !all) {
      out += "\n...";
      break;
    }
    out += "\n";
  }
  return out;
}

CString InfoLabelFormatter::InfoLabelData::FormatHTMLData(bool all) const {
  CString out;
  if (m_lines.empty()) return out;
  bool open = false;
  int separators = 0;
  for (const auto& [text, brief] : m_lines) {
    (void)brief;
    if (IsSeparator(text)) {
      // With five points there are four separators, so four tables are shown and the dots become
      // the last row of the fourth, which is closed here.
      if (++separators == kSeparatorsShown && !all) {
        out += "<TR><TD>...</TD></TR></TABLE><BR>";
        return out;
      }
      out += "</TABLE><HR>";
      open = false;
      continue;
    }
    // A table is opened by the first text line of a block, not by the separator, so a separator at
    // the end leaves no empty table behind.
    if (!open) {
      out += "<TABLE CELLSPACING='0' CELLPADDING='0' width='100%'>";
      open = true;
    }
    out += "<TR><TD noWrap>";
    out += OvPlot::EscapeHtml(text);
    out += "</TD></TR>";
  }
  if (open) out += "</TABLE>";
  return out;
}

InfoLabelFormatter::InfoLabelFormatter() : m_data(new InfoLabelData) {}

// The copy gets a data object of its own, because each formatter deletes the one it holds.
InfoLabelFormatter::InfoLabelFormatter(const InfoLabelFormatter& other) : m_data(new InfoLabelData(*other.m_data)) {}

InfoLabelFormatter& InfoLabelFormatter::operator=(const InfoLabelFormatter& other) {
  // The lines are copied into the existing object, so a pointer obtained from GetInfoLabelData
  // stays valid.
  if (this != &other) *m_data = *other.m_data;
  return *this;
}

InfoLabelFormatter::~InfoLabelFormatter() { delete m_data; }

void InfoLabelFormatter::SetInfoLabelData(InfoLabelData* data) {
  // Handing back the object already held must do nothing, or it would be deleted and then kept. A
  // null gives a fresh empty list, so m_data is never null and the other methods use it without a
  // test.
  if (data == m_data) return;
  delete m_data;
  m_data = data ? data : new InfoLabelData;
}

void InfoLabelFormatter::AddInfoLabelData(const Plot2D* constPlot, int series, int point, bool brief) {
  if (!constPlot) return;
  // The handle's readers are not const; reading changes nothing.
  Plot2D* plot = const_cast<Plot2D*>(constPlot);
  try {
    const CString label = plot->GetYLabel(series, point);
    if (!label.IsEmpty()) m_data->AddData(label, brief);
  } catch (const InvalidArgument&) {
    // No label for this point: the other lines still follow.
  }
  const CString seriesName = plot->GetSeriesName(series, false);
  if (!seriesName.IsEmpty()) m_data->AddData(Assign("Series", seriesName), brief);
  const CString xName = AxisName(plot->GetXAxis(), "X");
  const CString yName = AxisName(plot->GetYAxis(), "Y");
  const CString xLabel = plot->GetXLabel(point);
  // The x value is shown in the best form there is: the point's own label, then a formatted time
  // on a time axis, then the plain number.
  if (!xLabel.IsEmpty())
    m_data->AddData(Assign(xName, xLabel), brief);
  else if (plot->IsXAxisTime())
    m_data->AddData(Assign(xName, plot->GetFormattedTime(plot->GetXVal(series, point))), brief);
  else
    m_data->AddData(Assign(xName, Number(plot->GetXVal(series, point))), brief);
  m_data->AddData(Assign(yName, Number(plot->GetYVal(series, point))), brief);
}

void InfoLabelFormatter::AddIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    // The separator and the points after the first are not brief, so FormatData(false) shows the
    // first point; the others appear with all or in the HTML form.
    if (i > 0) m_data->AddSeparator(false);
    AddInfoLabelData(plot, points[i].first, points[i].second, i == 0);
  }
}

void InfoLabelFormatter::AddIndexVectorData(const Plot2D* plot, const std::vector<OvPlotIndexData>& points) {
  std::vector<std::pair<int, int>> nearest;
  for (const OvPlotIndexData& entry : points) {
    // Expects the nearest entries first: distances 2, 2, 5 keep two entries and stop at the third.
    // An empty vector never enters the loop, so front() is not reached.
    if (entry.distance != points.front().distance) break;
    nearest.emplace_back(entry.series, entry.row);
  }
  AddIndexVectorData(plot, nearest);
}

CString InfoLabelFormatter::FormatIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points) {
  m_data->Clear();
  AddIndexVectorData(plot, points);
  return m_data->FormatData(false);
}

CString InfoLabelFormatter::FormatIndexVector(const Plot2D* plot, const std::vector<OvPlotIndexData>& points) {
  m_data->Clear();
  AddIndexVectorData(plot, points);
  return m_data->FormatData(false);
}

CString InfoLabelFormatter::Format(const Plot2D* plot, int series, int point) {
  m_data->Clear();
  AddInfoLabelData(plot, series, point, true);
  return m_data->FormatData(false);
}

void InfoLabelFormatter::AddInfoLabelData(const Plot3D* plot, const CPoint& pixel, bool brief) {
  if (plot == nullptr) return;
  // This test comes first because a mixture plot is a Plot3D as well and would otherwise be read
  // by x and y. Its lines are always brief, whatever the caller passed.
  if (const auto* mixture = dynamic_cast<const PlotTrigContour*>(plot)) {
    AddTrigContourData(mixture, pixel);
    return;
  }
  // The plot's queries change no drawing; they are not declared const.
  auto* surface = const_cast<Plot3D*>(plot);
  double x = 0, y = 0, z = 0;
  // Outside the plot no line is added, and Format then returns an empty text.
  if (!surface->GetCoord(pixel, x, y, z)) return;
  const auto line = [&](const CString& title, const char* fallback, double value) {
    m_data->AddData(Assign(title.IsEmpty() ? CString(fallback) : title, value == -99 ? CString("--") : Number(value)),
                    brief);
  };
  line(surface->GetXAxis(), "X", x);
  line(surface->GetYAxis(), "Y", y);
  line(surface->GetZAxis(), "Z", z);
}

void InfoLabelFormatter::AddTrigContourData(const PlotTrigContour* plot, const CPoint& pixel) {
  if (plot == nullptr) return;
  auto* mixture = const_cast<PlotTrigContour*>(plot);
  double x1 = 0, x2 = 0, x3 = 0, z = 0;
  if (!mixture->GetTrigCoord(pixel, x1, x2, x3, z)) return;
  const auto line = [&](const CString& title, const char* fallback, double value) {
    CString text;
    // Three significant digits: a third reads "0.333".
    text.Format("%.3g", value);
    m_data->AddData(Assign(title.IsEmpty() ? CString(fallback) : title, text), true);
  };
  const char* x1Title = mixture->GetX1Axis();
  const char* x2Title = mixture->GetX2Axis();
  const char* x3Title = mixture->GetX3Axis();
  // These titles are plain pointers that may be null; an empty text in their place selects the
  // fallback name.
  line(x1Title ? x1Title : "", "X1", x1);
  line(x2Title ? x2Title : "", "X2", x2);
  line(x3Title ? x3Title : "", "X3", x3);
  line(mixture->GetZAxis(), "Z", z);
}

CString InfoLabelFormatter::Format(const Plot3D* plot, const CPoint& pixel) {
  m_data->Clear();
  // The lines have to be marked brief, since FormatData(false) drops the others.
  AddInfoLabelData(plot, pixel, true);
  return m_data->FormatData(false);
}

CString InfoLabelFormatter::FormatTrigContour(const PlotTrigContour* plot, const CPoint& pixel) {
  m_data->Clear();
  AddTrigContourData(plot, pixel);
  return m_data->FormatData(false);
}
