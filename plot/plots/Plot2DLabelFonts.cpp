// Fonts of the chart labels of a 2D plot: single data labels, the default
// label new labels take their look from, every label at once, and the one
// label that follows the mouse (the pixel label).
#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/LabelFunctors.h"
#include "plot/plots/Plot2DImp.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

constexpr int kAnchorNorthwest = 5;

// Searches by the built name, such as "l2,7" for series 2 and row 7, and does not consult the
// point table. A found label without an implementation counts as missing, so callers can use
// Get2DImp() unchecked after a true result.
bool FindDataLabel(ChartLabels& labels, int series, int row, Chart2DLabel& out) {
  CString name;
  name.Format("l%d,%d", series, row);
  return labels.FindLabel(name, &out) > 0 && out.Get2DImp();
}

}  // namespace

bool Plot2DImp::SetYLabelFont(int series, int row, const LOGFONT& font, COLORREF colour) {
  Chart2DLabel label;
  if (!FindDataLabel(m_xrt->GetChartLabels(), series, row, label)) return false;
  label.Get2DImp()->GetFont().SetLogFont(font);
  // A colour of -1 means the text keeps the colour it has; the font is set either way.
  if (colour != static_cast<COLORREF>(-1)) label.Get2DImp()->GetInterior().SetForegroundColor(colour);
  return true;
}

// Both outputs stay untouched when the result is false.
bool Plot2DImp::GetYLabelFont(int series, int row, LOGFONT& font, COLORREF& colour) {
  Chart2DLabel label;
  if (!FindDataLabel(m_xrt->GetChartLabels(), series, row, label)) return false;
  label.Get2DImp()->GetFont().GetLogFont(&font);
  colour = label.Get2DImp()->GetInterior().GetForegroundColor();
  return true;
}

void Plot2DImp::SetDefaultYLabel(const LOGFONT& font) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  // Starting from the present default keeps its other settings, so only the font is replaced.
  // Labels already in the chart are not visited here.
  Chart2DLabel label(labels.HasDefaultLabel() ? new DummyChartLabelImp(labels.GetDefaultLabel()) : new DummyChartLabelImp);
  label.Get2DImp()->GetFont().SetLogFont(font);
  labels.SetDefaultLabel(label);
}

void Plot2DImp::SetDefaultFont(const LOGFONT& font, COLORREF colour) {
  ChartDrawingHold hold(*m_xrt);
  ChartLabels& labels = m_xrt->GetChartLabels();
  Chart2DLabel label(new DummyChartLabelImp);
  labels.ApplyDefaultLabel(label);
  label.Get2DImp()->GetInterior().SetForegroundColor(colour);
  label.Get2DImp()->GetFont().SetLogFont(font);
  labels.SetDefaultLabel(label);
  SetLabelDefaultFontFunctor apply(font, colour);
  // The new default serves labels that take their look from it later; the ones already in the
  // chart are changed by this pass.
  labels.ForEach(apply);
}

bool Plot2DImp::GetDefaultFont(LOGFONT& font) {
  ChartLabels& labels = m_xrt->GetChartLabels();
  if (!labels.HasDefaultLabel() || !labels.GetDefaultLabel().Get2DImp()) return false;
  labels.GetDefaultLabel().Get2DImp()->GetFont().GetLogFont(&font);
  return true;
}

void Plot2DImp::SetPixelLabel(const char* name, const CPoint& pixel, const char* text) {
  RECT plot{};
  m_xrt->GetChart2DArea().GetPlotAreaRect(&plot);
  ChartDrawingHold hold(*m_xrt);
  ChartLabels& labels = m_xrt->GetChartLabels();
  Chart2DLabel label;
  // A label of this name is reused, so repeated calls move and retext one label. The stored look
  // is read only when the label is first made.
  if (labels.FindLabel(name, &label) == 0) {
    label = labels.AddLabel(name, true);
    // Only a stored "InfoLabel" is read: asking for a missing one would add
    // it to the settings document.
    if (m_settings && m_settings->HasSection("InfoLabel", 1)) {
      Chart2DLabel stored(new ConfigDataChartLabelImp(*m_settings, "InfoLabel"));
      label.Get2DImp()->CopyFrom(stored);
    }
  }
  Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
  imp.SetText(text);
  imp.AttachPixel(pixel.x, pixel.y);
  const int cx = plot.left + (plot.right - plot.left) / 2;
  const int cy = plot.top + (plot.bottom - plot.top) / 2;
  // The anchor runs from 5 to 8 by quadrant. With a plot from 100 to 500 across and 20 to 220
  // down, the centre is (300, 120); pixel (150, 50) lies left and above, giving 5 + 1 + 2 = 8. A
  // pixel exactly on a centre line counts as right or below.
  imp.SetAnchor(kAnchorNorthwest + (pixel.x < cx ? 1 : 0) + (pixel.y < cy ? 2 : 0));
}

bool Plot2DImp::RemovePixelLabel(const char* name) {
  const int at = m_xrt->GetChartLabels().FindLabel(name, nullptr);
  if (at == 0) return false;
  // Other labels may lie behind this one, so the removal goes through the method that also
  // renumbers the point table.
  RemoveLabelsByPosition({at});
  return true;
}
