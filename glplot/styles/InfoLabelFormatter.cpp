/*
 * Collects the lines that describe data points and writes them as plain text or HTML. The Format
 * functions clear the shared InfoLabelData, let the virtual AddInfoLabelData append lines, and
 * then return the brief text. An empty line acts as a separator, and a flag on each line decides
 * whether it belongs to the brief text. Compound formatters make their parts write into one common
 * InfoLabelData, and inner calls pass notify as false so that listeners hear once, after the last
 * line.
 */
#include "glplot/styles/InfoLabelFormatter.h"

#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/ColorByDataStyleMapper.h"
#include "platform/classlib/MarkupEscape.h"

#include <locale>
#include <sstream>

namespace OvPlot {

std::string InfoNumber(float v) {
  std::ostringstream out;
  // The classic locale keeps the decimal point and omits digit grouping whatever the user's
  // settings. Default stream precision is six digits, so 1234567 becomes 1.23457e+06.
  out.imbue(std::locale::classic());
  out << v;
  return out.str();
}

std::string ColoringInfoLine(ColorData& colors, unsigned index) {
  std::string line = "Colored by: " + colors.GetColorName();
  const float v = colors.GetColorValue(index);
  // A value of -99 stands for missing. The exact comparison works because a float holds -99
  // without rounding.
  line += v != -99.0f ? " with value: " + InfoNumber(v) : " with missing value";
  return line;
}

namespace {

// Long or empty axis titles give way to the dimension's letter.
std::string InfoAxisTitle(const std::string& title, int dimension) {
  // A title of 20 bytes is kept, one of 21 gives way to the letter.
  if (!title.empty() && title.size() <= 20) return title;
  return dimension == 0 ? "X" : dimension == 1 ? "Y" : "Z";
}

std::string InfoEscapeHTML(const std::string& text) {
  return markup::Escaped(text, markup::Quotes::DoubleAndSingle);
}

}  // namespace

// Joins the entries with line breaks. A separator adds just a break, so "A", "", "B" becomes "A",
// a blank line, then "B". The brief form skips entries not flagged brief, and a skipped separator
// is not counted either.
std::string InfoLabelFormatter::InfoLabelData::FormatData(bool full) const {
  std::string out;
  bool first = true;
  int separators = 0;
  for (const auto& [text, brief] : entries_) {
    if (!full && !brief) continue;
    // The first written entry gets no break in front, so the text never starts with one on its
    // account.
    if (first) {
      first = false;
      out += text;
      continue;
    }
    if (!text.empty()) {
      out += "\n" + text;
      continue;
    }
    ++separators;
    // The brief form shows the blocks before the fourth counted separator and puts dots in place
    // of the rest.
    if (!full && separators == 4) {
      out += "\n...";
      break;
    }
    out += "\n";
  }
  return out;
}

std::string InfoLabelFormatter::InfoLabelData::FormatHTMLData(bool full) const {
  std::string out;
  // Tells whether a table is open, which decides if the next text starts a new table or just adds
  // a row. A separator closes the table, so "A", "", "B" gives two tables with a rule between
  // them.
  bool open = false;
  int separators = 0;
  for (const auto& entry : entries_) {
    const std::string& text = entry.first;
    if (!text.empty()) {
      out += open ? "<TR><TD noWrap>" : "<TABLE CELLSPACING='0' CELLPADDING='0' width='100%%'><TR><TD noWrap>";
      out += InfoEscapeHTML(text) + "</TD></TR>";
      open = true;
      continue;
    }
    ++separators;
    if (!full && separators == 4) return out + "<TR><TD>...</TD></TR></TABLE><BR>";
    out += "</TABLE><HR>";
    open = false;
  }
  if (open) out += "</TABLE>";
  return out;
}

// Appends the entries with their brief flags and puts no separator in between. The argument must
// be another object, because a vector cannot insert a range of its own elements.
void InfoLabelFormatter::InfoLabelData::MergeData(const InfoLabelData& other) {
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

// Starts with an empty data object because data_ is used without a null check. SetInfoLabelData
// has to keep it non-null.
InfoLabelFormatter::InfoLabelFormatter() : data_(new InfoLabelData) {}
InfoLabelFormatter::~InfoLabelFormatter() = default;

template <class Plot>
void InfoLabelFormatter::AddIndexVector(const Plot& plot, const std::vector<unsigned>& indices) {
  // With no indices nothing is added and no signal is sent.
  if (indices.empty()) return;
  // The first briefItems_ points are flagged brief: with 2, points 0 and 1 are, and with 0 none
  // is.
  AddInfoLabelData(plot, indices[0], briefItems_ > 0, false);
  for (size_t k = 1; k < indices.size(); ++k) {
    // These separators are not brief, so in the brief text several points follow each other
    // without a blank line.
    data_->AddSeparator(false);
    AddInfoLabelData(plot, indices[k], int(k) < briefItems_, false);
  }
  InfoLabelDataChanged(*data_);
}

void InfoLabelFormatter::AddIndexVectorData(const Plot2D& plot, const std::vector<unsigned>& indices) {
  AddIndexVector(plot, indices);
}

void InfoLabelFormatter::AddIndexVectorData(const Plot3D& plot, const std::vector<unsigned>& indices) {
  AddIndexVector(plot, indices);
}

void InfoLabelFormatter::AddInfoLabelData(const Plot2D& plot, unsigned index, bool brief, bool notify) {
  boost::shared_ptr<Plot2DData> data = plot.GetPlotData();
  if (data) {
    const std::string text = data->GetPointLabel(index);
    if (!text.empty()) data_->AddData(text, brief);
    const std::string series = data->GetValueTitle(index);
    if (!series.empty()) data_->AddData("Series = " + series, brief);
    float x = 0, y = 0;
    // When the data reports no value for the index, both coordinate lines are left out.
    if (data->GetValue(index, x, y)) {
      data_->AddData(InfoAxisTitle(plot.GetAxisTitle(0), 0) + " = " + InfoNumber(x), brief);
      data_->AddData(InfoAxisTitle(plot.GetAxisTitle(1), 1) + " = " + InfoNumber(y), brief);
    }
  }
  // The signal is sent even if the plot has no data and nothing was added.
  if (notify) InfoLabelDataChanged(*data_);
}

void InfoLabelFormatter::AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify) {
  boost::shared_ptr<Plot3DData> data = plot.GetData();
  if (data) {
    const std::string text = data->GetLabel(index);
    if (!text.empty()) data_->AddData(text, brief);
    const std::string series = data->GetValueTitle(index);
    if (!series.empty()) data_->AddData("Series = " + series, brief);
    // Goes through the virtual per-axis method, so a derived class can change the coordinate lines
    // alone.
    for (int d = 0; d < 3; ++d) AddAxisInfoLabelData(plot, d, index, brief);
  }
  if (notify) InfoLabelDataChanged(*data_);
}

void InfoLabelFormatter::AddAxisInfoLabelData(const Plot3D& plot, int dimension, unsigned index, bool brief) {
  boost::shared_ptr<Plot3DData> data = plot.GetData();
  if (!data) return;
  const float v = dimension == 0 ? data->GetXVal(index) : dimension == 1 ? data->GetYVal(index) : data->GetZVal(index);
  data_->AddData(InfoAxisTitle(plot.GetAxisTitle(dimension), dimension) + " = " + InfoNumber(v), brief);
}

std::string InfoLabelFormatter::Format(const Plot2D& plot, unsigned index) {
  Clear();
  AddInfoLabelData(plot, index, true, true);
  return data_->FormatData(false);
}

// Listeners are notified inside AddInfoLabelData, before the text is built.
std::string InfoLabelFormatter::Format(const Plot3D& plot, unsigned index) {
  Clear();
  AddInfoLabelData(plot, index, true, true);
  return data_->FormatData(false);
}

// An empty index list returns an empty string, since Clear has already dropped the previous lines.
std::string InfoLabelFormatter::FormatIndexVector(const Plot2D& plot, const std::vector<unsigned>& indices) {
  Clear();
  AddIndexVectorData(plot, indices);
  return data_->FormatData(false);
}

std::string InfoLabelFormatter::FormatIndexVector(const Plot3D& plot, const std::vector<unsigned>& indices) {
  Clear();
  AddIndexVectorData(plot, indices);
  return data_->FormatData(false);
}

void CompoundInfoLabelFormatter::AddFormatter(const boost::shared_ptr<InfoLabelFormatter>& part) {
  // From here on the part writes into the compound's data, so lines appear in the order the parts
  // were added. The part must not be null.
  part->SetInfoLabelData(GetInfoLabelData());
  parts_.push_back(part);
}

void CompoundInfoLabelFormatter::AddInfoLabelData(const Plot2D& plot, unsigned index, bool brief, bool notify) {
  for (const auto& part : parts_) part->AddInfoLabelData(plot, index, brief, false);
  if (notify) InfoLabelDataChanged(*GetInfoLabelData());
}

void CompoundInfoLabelFormatter::AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify) {
  for (const auto& part : parts_) part->AddInfoLabelData(plot, index, brief, false);
  if (notify) InfoLabelDataChanged(*GetInfoLabelData());
}

void CompoundInfoLabelFormatter::SetInfoLabelData(const boost::shared_ptr<InfoLabelData>& data) {
  InfoLabelFormatter::SetInfoLabelData(data);
  // The parts must follow to the new data object, otherwise they would go on filling the old one.
  // A part that is itself a compound passes it on to its own parts.
  for (const auto& part : parts_) part->SetInfoLabelData(data);
}

void ColorDataInfoLabelFormatter::AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify) {
  // The base class is told not to notify, so listeners see the colour line as well.
  InfoLabelFormatter::AddInfoLabelData(plot, index, brief, false);
  // Without colour data the label is the ordinary one.
  if (colors_) GetInfoLabelData()->AddData(ColoringInfoLine(*colors_, index), brief);
  if (notify) InfoLabelDataChanged(*GetInfoLabelData());
}

}  // namespace OvPlot
