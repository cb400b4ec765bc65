/*
 * Moves the appearance of series and labels between chart objects and plain records, fills a
 * contour's levels and colours, and formats times. GetSeriesDataType classifies a series, and the
 * type it returns steers GetSeriesData and SetSeriesData. The three functors work on one label at
 * a time; SeriesOf, which rests on the test in IsYLabel, tells them the series, and labels of no
 * series are skipped. Series, styles and levels count from 1, the vectors from 0.
 */
#include "plot/chart/ChartUtilities.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "plot/chart/ChartMessages.h"
#include "plot/views/CompareDoubles.h"
#include "utilities/datetime/OvTime.h"

namespace ChartUtilities {

// The chart type is tested first, so the line of a series in a type 2 group is not looked at. The
// style count comes next because a group without styles has none to ask.
SeriesData::DataType GetSeriesDataType(ChartGroup& group, int n) {
  if (group.GetChartType() == 2) return SeriesData::GroupType2;
  if (group.GetNumChartStyles() == 0) return SeriesData::NoLine;
  return group.GetChartStyle(n).GetLine().IsVisible() ? SeriesData::WithLine : SeriesData::NoLine;
}

void GetSeriesData(const ChartStyle& style, SeriesData& out, SeriesData::DataType type) {
  // A style that has only one of the two colours lends it to the other field as well.
  out.symbolColor = style.HasSymbolColor() ? style.GetSymbolColor() : style.GetFillColor();
  out.fillColor = style.HasFillColor() ? style.GetFillColor() : style.GetSymbolColor();
  out.lineColor = style.GetLine().GetColor();
  switch (type) {
    case SeriesData::WithLine: out.mainColor = out.lineColor; break;
    case SeriesData::GroupType2: out.mainColor = out.fillColor; break;
    default: out.mainColor = out.symbolColor; break;
  }
  out.shape = style.GetSymbolShape();
  out.size = style.GetSymbolSize();
  out.linePattern = style.GetLine().GetPattern();
  out.lineWidth = style.GetLine().GetWidth();
}

void SetSeriesData(ChartStyle& style, const SeriesData& data, SeriesData::DataType type) {
  if (type == SeriesData::NoLine || type == SeriesData::GroupType2) {
    style.SetSymbolColor(data.symbolColor);
    style.SetSymbolShape(data.shape);
    style.SetSymbolSize(data.size);
    style.GetLine().SetPattern(data.linePattern);
    style.GetLine().SetWidth(data.lineWidth);
    style.GetLine().SetColor(data.lineColor);
  }
  if (type == SeriesData::WithLine || type == SeriesData::GroupType2) {
    style.SetFillColor(data.fillColor);
    // GetSeriesData does not set fillPattern, so fill that field in before writing a record back
    // with type 1 or 2.
    style.SetFillStyle(data.fillPattern);
  }
}

bool IsYLabel::operator()(const BaseChartLabel& label) const {
  if (label.GetAttachType() != 2) return false;
  int set = -1, point = -1;
  label.GetAttachDataIndex(&set, &point);
  // For set 2 and point 7 the expected name is "l2,7". A renamed label fails the test although it
  // is still attached to its point.
  CString expected;
  expected.Format("l%d,%d", set, point);
  return label.GetName() == expected;
}

namespace {
// The series (1-based) of a data-point label, or 0 for any other label.
int SeriesOf(const BaseChartLabel& label) {
  if (!IsYLabel()(label)) return 0;
  int set = -1, point = -1;
  label.GetAttachDataIndex(&set, &point);
  return set;
}
}  // namespace

void SymbolSeriesColorFunctor::operator()(BaseChartLabel& label) {
  const int s = SeriesOf(label);
  // A label of a series without a style of its own is left as it is.
  if (s < 1 || s > m_group.GetNumChartStyles() || !label.GetImp()) return;
  label.GetImp()->GetInterior().SetForegroundColor(m_group.GetChartStyle(s).GetSymbolColor());
}

void GetSeriesLabelFunctor::operator()(BaseChartLabel& label) {
  const int s = SeriesOf(label);
  if (s < 1 || s > static_cast<int>(m_labels.size())) return;
  const auto index = static_cast<std::size_t>(s - 1);
  // m_done was sized from the vector at construction, so the vector must keep its size while the
  // functor is in use.
  if (m_done[index]) return;
  auto* label2D = dynamic_cast<Chart2DLabel*>(&label);
  if (!label2D || !m_labels[index].Get2DImp()) return;
  m_labels[index].Get2DImp()->CopyFrom(*label2D);
  // Set only after a copy took place, so a label that is not a Chart2DLabel leaves the series open
  // for the next one.
  m_done[index] = true;
}

void UpdateSeriesLabelFunctor::operator()(BaseChartLabel& label) {
  const int s = SeriesOf(label);
  if (s < 1 || s > static_cast<int>(m_labels.size())) return;
  Chart2DLabel& series = m_labels[static_cast<std::size_t>(s - 1)];
  auto* label2D = dynamic_cast<Chart2DLabel*>(&label);
  Chart2DLabel::Chart2DLabelImp* target = label2D ? label2D->Get2DImp() : nullptr;
  const Chart2DLabel::Chart2DLabelImp* source = series.Get2DImp();
  if (!target || !source) return;
  // Only the look is carried over. Name and attachment are not set here, so IsYLabel still
  // recognises the label afterwards.
  target->SetAnchor(source->GetAnchor());
  target->SetOffset(source->GetOffset());
  target->SetRotation(source->GetRotation());
  target->SetAdjust(source->GetAdjust());
  target->GetBorder().CopyFrom(source->GetBorder());
  target->GetInterior().CopyFrom(source->GetInterior());
  target->SetConnected(source->IsConnected());
  label.SetVisible(series.IsVisible());
}

}  // namespace ChartUtilities

// ---- Contour helpers --------------------------------------------------------

void Contour::SetLevelsAndColors(const std::vector<COLORREF>& colours, double minimum, double maximum, double step) {
  // Colour i, or the last one given when the caller passed fewer.
  auto colour = [&](int i) -> COLORREF {
    if (colours.empty()) return 0;
    const auto last = colours.size() - 1;
    return colours[static_cast<std::size_t>(i) < last ? static_cast<std::size_t>(i) : last];
  };
  const bool automatic = step == -99.0;
  // Read before ClearLevels, because the automatic case keeps the present number of levels, and so
  // does an explicit step that is unusable.
  int count = GetNumLevels();
  // The number of steps is rounded to the nearest whole: 0 to 10 by 2.5 gives 5 levels, while 0 to
  // 10 by 4 gives 4, the last of them at 12.
  if (!automatic) {
    // An explicit step: the count follows from the range, starting at the minimum.
    if (step > 0.0 && std::isfinite(step) && std::isfinite(maximum - minimum) && maximum >= minimum)
      count = static_cast<int>(std::floor((maximum - minimum) / step + 0.5)) + 1;
  } else {
    step = count == 1 ? 0.0 : (maximum - minimum) / (count - 1);
  }
  ClearLevels();
  GetContourStyles().RemoveAllStyles();
  if (count < 1) return;
  // A range of width 0 (or none at all) gives a step of 1, so the levels
  // stay finite and distinct.
  if (!(step > 0.0) || !std::isfinite(step)) step = 1.0;
  double first = minimum;
  if (automatic) {
    // Automatic levels are rounded to tidy numbers. From 3 to 97 with 5 levels the step is 23.5
    // and m is 1, so the levels become 0, 20, 40, 60 and 80. Smaller steps keep decimals: 2.375
    // becomes 2.4 and 0.0237 becomes 0.024.
    const int m = static_cast<int>(std::floor(std::log10(step)));
    if (m >= 1) {
      const double g = std::pow(10.0, m);
      step = std::floor(step / g + 0.5) * g;
      first = std::floor(minimum / g + 0.5) * g;
    } else {
      const double g = std::pow(10.0, std::abs(m) + 1);
      step = std::floor(step * g + 0.5) / g;
      first = std::floor(minimum * g + 0.5) / g;
    }
  }
  if (!std::isfinite(first)) first = 0.0;
  // One style more than there are levels is added. With 3 levels the styles take colours 0, 1, 2
  // and 2.
  GetContourStyles().AddStyle(-1).SetColor(colour(0));
  GetContourStyles().AddStyle(-1).SetColor(colour(1));
  AddLevel(first);
  if (count == 1) return;
  double x = first + step;
  for (int i = 2; i <= count - 1; ++i) {
    // Repeated addition leaves a tiny remainder where a level should be 0, as from -0.3 in steps
    // of 0.1; it is set to exactly 0.
    if (CompareDoubles(x, 0.0, chartlayer::kLevelTolerance) == 0) x = 0.0;
    GetContourStyles().AddStyle(-1).SetColor(colour(i));
    AddLevel(x);
    x += step;
  }
  AddLevel(x);
  GetContourStyles().AddStyle(-1).SetColor(colour(count - 1));
}

void Contour::CopyLevels(const Contour& other) {
  // Copying onto itself would remove the styles before they were read.
  if (&other == this) return;
  Contour& o = const_cast<Contour&>(other);
  ContourStyles& styles = GetContourStyles();
  styles.RemoveAllStyles();
  ContourStyles& source = o.GetContourStyles();
  for (int i = 1; i <= source.GetNumStyles(); ++i) {
    ContourStyle& added = styles.AddStyle(-1);
    added.SetColor(source.GetStyle(i).GetColor());
    added.GetLine().CopyFrom(source.GetStyle(i).GetLine());
  }
  ClearLevels();
  const int levels = o.GetNumLevels();
  for (int i = 1; i <= levels; ++i) AddLevel(o.GetLevel(i));
}

// ---- TimeScale::FormatTime --------------------------------------------------

CString TimeScale::FormatTime(std::int64_t time) const {
  if (!m_imp) return CString();
  CString format = m_imp->GetTimeFormat();
  // A negative time is formatted as its magnitude with a minus sign in front: -3600 gives the text
  // for 3600 after "-".
  const std::int64_t magnitude = time < 0 ? -time : time;
  struct tm calendar {};
  if (!ovlocaltime_r(&magnitude, &calendar)) return CString();
  if (time < 0) format = CString("-") + format;
  // 511 characters and the terminator; a longer text gives the empty text.
  char buffer[512];
  // strftime returns 0 when the text does not fit, and the buffer's contents are then unspecified,
  // so it must not be read.
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &calendar);
  if (length == 0) return CString();
  return CString(buffer);
}
