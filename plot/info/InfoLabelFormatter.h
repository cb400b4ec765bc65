#pragma once
// What the plot windows show about the point under the mouse: a list of
// text lines, each marked for the brief form or not, with empty lines
// separating the blocks of several points. Formatted as plain text for tool
// tips or as an HTML table; in the HTML form the texts are escaped, so that
// a name such as "<b>&" reads as itself.
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "plot/plots/PlotTypes.h"

class CPoint;
class Plot2D;
class Plot3D;
class PlotTrigContour;

class InfoLabelFormatter {
public:
  class InfoLabelData {
  public:
    InfoLabelData() = default;
    InfoLabelData(const InfoLabelData&) = default;
    InfoLabelData& operator=(const InfoLabelData&) = default;
    virtual ~InfoLabelData();

    // Plain text: lines joined by "\n". Without all, only brief lines, and
    // at the fourth separator "..." ends the text.
    virtual CString FormatData(bool all) const;
    // One table per point, tables divided by "<HR>"; the brief flag is not
    // looked at, but without all the fourth separator ends the list.
    virtual CString FormatHTMLData(bool all) const;

    void AddData(const CString& text, bool brief);
    void AddSeparator(bool brief);
    void Clear() { m_lines.clear(); }
    void MergeData(const InfoLabelData& other);
    bool IsSeparator(const CString& text) const { return text.IsEmpty(); }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    const CString& GetText(int index) const { return m_lines.at(index).first; }
    bool IsBrief(int index) const { return m_lines.at(index).second; }

  private:
    std::vector<std::pair<CString, bool>> m_lines;
  };

  InfoLabelFormatter();
  InfoLabelFormatter(const InfoLabelFormatter& other);
  InfoLabelFormatter& operator=(const InfoLabelFormatter& other);
  virtual ~InfoLabelFormatter();

  // (series, point) pairs, 1-based; the first point's lines are brief.
  virtual void AddIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points);
  // The entries as near the pixel as the first one.
  virtual void AddIndexVectorData(const Plot2D* plot, const std::vector<OvPlotIndexData>& points);
  virtual void AddInfoLabelData(const Plot2D* plot, int series, int point, bool brief);
  // The coordinates under a pixel of a 3D plot ("Z = --" for a missing
  // value); a mixture contour plot gives its three components and z.
  virtual void AddInfoLabelData(const Plot3D* plot, const CPoint& pixel, bool brief);
  virtual void AddTrigContourData(const PlotTrigContour* plot, const CPoint& pixel);

  // Each clears the lines, adds the point(s) and gives FormatData(false).
  virtual CString FormatIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points);
  virtual CString FormatIndexVector(const Plot2D* plot, const std::vector<OvPlotIndexData>& points);
  virtual CString Format(const Plot2D* plot, int series, int point);
  virtual CString Format(const Plot3D* plot, const CPoint& pixel);
  virtual CString FormatTrigContour(const PlotTrigContour* plot, const CPoint& pixel);

  InfoLabelData* GetInfoLabelData() { return m_data; }
  const InfoLabelData* GetInfoLabelData() const { return m_data; }
  // Takes ownership.
  void SetInfoLabelData(InfoLabelData* data);

private:
  InfoLabelData* m_data;
};

namespace OvPlot {
// The text with & < > " ' written as character references.
CString EscapeHtml(const CString& text);
}  // namespace OvPlot
