// Colour categories of a plot for one project.
#include "app/dataseries/ColorObservationData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/NCDataVector.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/NamedColors.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/utilities/ProjectQueries.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/ColumnTerm.h"

namespace {

// RGB() leaves the top byte zero, so this all-ones value can never equal a colour made by RGB().
// GetBeginColor and GetEndColor use it to tell a colour that was set, black included, from one
// that was not.
const COLORREF kUnset = static_cast<COLORREF>(-1);
const COLORREF kMissingColor = RGB(119, 119, 119);
// Seven ranges whatever the number of values: the legend stays readable.
const int kValueRanges = 7;
// Text order with numbers is too slow to offer beyond this many columns.
const int kNumericTextOrderLimit = 10000;

// Interpolates into an unsigned long buffer because that is what InterpolateColors fills, then
// copies to COLORREF. The result has exactly n entries, so callers may index it up to n - 1; zero
// or negative n gives an empty ramp.
std::vector<COLORREF> Ramp(COLORREF begin, COLORREF end, int n) {
  std::vector<unsigned long> colours(std::max(n, 0), 0);
  if (n > 0) OvPlot::InterpolateColors(begin, end, colours.data(), n);
  return std::vector<COLORREF>(colours.begin(), colours.end());
}

// Number of identifier columns behind the names: variable and term columns are counted in the
// project's variable list, observation columns in its observation list. Other name sources, a
// missing project or a missing list count as 0, which makes GetIdentifierSortType skip its numeric
// test.
int IdentifierCount(const ColumnIDs& ids) {
  const NCProject* project = ids.GetProject();
  if (project == nullptr) return 0;
  switch (ids.GetNameSource()) {
    case ColumnIDs::VarDSSource:
    case ColumnIDs::ColumnTermSource:
      return project->GetVariables() != nullptr ? project->GetVariables()->GetNumVarObsIDs() : 0;
    case ColumnIDs::ObsDSSource:
      return project->GetObservations() != nullptr ? project->GetObservations()->GetNumVarObsIDs() : 0;
    default:
      return 0;
  }
}

// Inserts text at its sorted place unless an equal text is there.
template <class Less>
void InsertSorted(std::vector<CString>& texts, const CString& text, Less less) {
  // The binary search needs texts to be ordered already by this same less. SetColorByIdentifier
  // ensures that by starting from an empty list and keeping one comparator for the whole loop.
  auto at = std::lower_bound(texts.begin(), texts.end(), text, less);
  if (at != texts.end() && *at == text) return;
  texts.insert(at, text);
}

// Cuts out length characters from the 0-based start, or everything to the end when length is
// negative. Both are clamped to the text, so short identifiers are cut rather than read past their
// end: "Sample12" with start 6 gives "12" for length -1 and for length 5, and start 20 gives an
// empty text.
CString IdentifierPart(const CString& text, int start, int length) {
  const int size = text.GetLength();
  const int from = std::clamp(start, 0, size);
  const int count = length < 0 ? size - from : std::min(length, size - from);
  return text.Mid(from, count);
}

}  // namespace

// Strict "less than" for the sort types GetIdentifierSortType returns: 1 compares whole numbers, 2
// floating-point numbers, 3 text with embedded numbers, and any other value plain bytes. It must
// return false for equal texts, since std::lower_bound relies on that.
bool CompareIdentifiers(int sortType, const CString& a, const CString& b) {
  switch (sortType) {
    case 1: {
      // Checked conversion: an identifier that is no number sorts as 0.
      auto number = [](const CString& text) {
        // strtol sets errno only on failure and never clears it, so a stale value would turn a
        // good number into 0. A number out of range for long also compares as 0, while "12ab"
        // compares as 12 because parsing stops at the first non-digit.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.GetString(), &end, 10);
        return errno == 0 ? value : 0L;
      };
      return number(a) < number(b);
    }
    case 2:
      return OvString::ovstrtod(a.GetString(), nullptr) < OvString::ovstrtod(b.GetString(), nullptr);
    case 3:
      return OvString::ovstrnumbericmp(a.GetString(), b.GetString()) < 0;
    default:
      return std::strcmp(a.GetString(), b.GetString()) < 0;
  }
}

ColorObservationData::ColorObservationData(NCProject* owner) : project(owner) {
  // The default configuration of the plot settings file: the colouring is
  // made before any plot exists to take styles from.
  styles = std::make_unique<DefaultPlot2DSettings>();
  // Start from the second identifier when observations have more than one; SetIdentifierColumn may
  // replace this later, and uses it when asked for column -1.
  if (project != nullptr && project->GetObservations() != nullptr &&
      project->GetObservations()->GetNumVarObsIDs() > 1)
    identifierColumn = 2;
}

ColorObservationData::~ColorObservationData() = default;

// An explicitly set colour wins, then the "BeginColor" style of the plot settings, then the fixed
// fallback. GetEndColor follows the same order.
COLORREF ColorObservationData::GetBeginColor() const {
  if (beginColor != kUnset) return beginColor;
  SeriesData style;
  if (styles->GetNamedSeriesData(&style, "BeginColor")) return style.symbolColor;
  return RGB(0, 226, 255);
}

COLORREF ColorObservationData::GetEndColor() const {
  if (endColor != kUnset) return endColor;
  SeriesData style;
  if (styles->GetNamedSeriesData(&style, "EndColor")) return style.symbolColor;
  return RGB(255, 113, 0);
}

// Index of the first category of this kind, or -1. The index is stale as soon as categories are
// inserted or erased.
int ColorObservationData::PositionOfKind(int kind) const {
  for (size_t i = 0; i < categories.size(); ++i)
    if (categories[i].kind == kind) return static_cast<int>(i);
  return -1;
}

// Ensures there is a Missing category. An existing one keeps its place but gets its name and grey
// colour back; a new one goes to the front, which AddOutsideRangeCategories counts on when it
// inserts at index 1.
void ColorObservationData::AddMissingCategory() {
  const int at = PositionOfKind(PlotStyleItem::Missing);
  if (at >= 0) {
    categories[at].name = "Missing";
    categories[at].colour = kMissingColor;
    return;
  }
  PlotStyleItem missing;
  missing.kind = PlotStyleItem::Missing;
  missing.colour = kMissingColor;
  missing.name = "Missing";
  categories.insert(categories.begin(), missing);
}

void ColorObservationData::AddOutsideRangeCategories() {
  AddMissingCategory();
  // One record for both lookups: a failed second lookup keeps the colour
  // the first one found, as the stored settings have always shown it.
  SeriesData style;
  auto insert = [&](int kind, const char* name) {
    if (PositionOfKind(kind) >= 0) return;
    PlotStyleItem item;
    item.kind = kind;
    item.name = name;
    styles->GetNamedSeriesData(&style, name);
    item.colour = style.symbolColor;
    // Both kinds go in at index 1, so the later one pushes the earlier one back. Starting from an
    // empty list the order becomes Missing, Outside Below Range, Outside Above Range, and the
    // value ranges are appended after them.
    const size_t at = std::min<size_t>(1, categories.size());
    categories.insert(categories.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  insert(PlotStyleItem::OutsideAbove, "Outside Above Range");
  insert(PlotStyleItem::OutsideBelow, "Outside Below Range");
}

// With all false the Missing category survives with its current name and colour, and everything
// else goes.
void ColorObservationData::ClearCategories(bool all) {
  if (all) {
    categories.clear();
    return;
  }
  categories.erase(std::remove_if(categories.begin(), categories.end(),
                                  [](const PlotStyleItem& item) { return item.kind != PlotStyleItem::Missing; }),
                   categories.end());
}

// The reference points into the categories vector, so it must not be kept across a call that adds
// or clears categories. Throws if there is no Missing category.
PlotStyleItem& ColorObservationData::GetMissingCategory() {
  const int at = PositionOfKind(PlotStyleItem::Missing);
  if (at < 0) throw Exception("No Missing category");
  return categories[at];
}

void ColorObservationData::GetIntervalRange(double& low, double& high) const {
  low = -99.0;
  high = -99.0;
  for (const PlotStyleItem& item : categories) {
    // Missing and the outside-range categories are given no bounds here, so only Ordinary ones may
    // widen the range.
    if (item.kind != PlotStyleItem::Ordinary) continue;
    if (low == -99.0 || item.lowerBound < low) low = item.lowerBound;
    if (high == -99.0 || item.upperBound > high) high = item.upperBound;
  }
}

// Entering ByValues from an unrelated mode drops the old variable, so GetColoringText can't name a
// variable left over from an earlier colouring.
void ColorObservationData::SetMode(int next) {
  if (next == ByValues && mode != 1 && mode != ByValues) variableID = 0;
  mode = next;
}

// Appends n equal ranges from low to high without clearing first, so callers prepare the list.
// With n 7, low 0 and high 14 the step is 2 and the ranges run 0 to 2, 2 to 4, up to 12 to 14.
void ColorObservationData::BuildIntervalCategories(int n, double low, double high) {
  if (n < 1) return;
  const double step = (high - low) / n;
  const std::vector<COLORREF> colours = Ramp(GetBeginColor(), GetEndColor(), n);
  for (int i = 0; i < n; ++i) {
    PlotStyleItem item;
    item.lowerBound = low + i * step;
    // Computed with the same expression as the next range's lowerBound, so neighbours meet at the
    // same value. Adding step repeatedly would let rounding errors build up.
    item.upperBound = low + (i + 1) * step;
    item.colour = colours[i];
    // The end ranges carry the style names that GetBeginColor and GetEndColor look up. A single
    // category counts as the first, so it becomes "BeginColor".
    if (i == 0)
      item.name = "BeginColor";
    else if (i == n - 1)
      item.name = "EndColor";
    categories.push_back(item);
  }
}

// Rebuilds the whole list, Missing included, then adds the ranges last so that they follow the
// special categories. With no values low and high both stay 0, and the seven ranges all have zero
// width.
void ColorObservationData::SetColorByValues(const NCDataVector<float>& values) {
  SetMode(ByValues);
  ClearCategories(true);
  AddOutsideRangeCategories();
  byModelTerm = false;
  byPredictionSet = false;
  float low = 0.0f, high = 0.0f;
  if (values.Size() > 0) values.GetMinMax(low, high);
  BuildIntervalCategories(kValueRanges, low, high);
}

void ColorObservationData::SetColorByQualitativeVariable(const QualitativeVariableInfo* variable) {
  if (variable == nullptr) return;
  // Must come before variableID is set, because SetMode may reset it to 0.
  SetMode(ByValues);
  variableID = static_cast<int>(variable->GetUniqueID());
  valuesFromModel = false;
  const int n = variable->SizeSettings();
  const std::vector<COLORREF> colours = Ramp(GetBeginColor(), GetEndColor(), n);
  ClearCategories(false);
  // Settings are numbered from 1 and the ramp from 0, hence colours[i - 1]; position keeps the
  // 1-based setting number.
  for (int i = 1; i <= n; ++i) {
    PlotStyleItem item;
    item.position = i;
    item.colour = colours[i - 1];
    if (i == 1)
      item.name = "BeginColor";
    else if (i == n)
      item.name = "EndColor";
    categories.push_back(item);
  }
}

void ColorObservationData::SetIdentifierColumn(int identifier, const ColumnIDs* ids) {
  if (identifier == -1) identifier = identifierColumn;
  if (ids == nullptr) {
    identifierColumn = 1;
    return;
  }
  switch (ids->GetNameSource()) {
    case ColumnIDs::VarDSSource:
    case ColumnIDs::ColumnTermSource:
    case ColumnIDs::ObsDSSource: {
      const int count = IdentifierCount(*ids);
      // A column beyond those available falls back to the second at most: asking for 4 gives 2
      // when there are three identifiers and 1 when there is one.
      identifierColumn = count >= identifier ? identifier : std::min(count, 2);
      break;
    }
    default:
      identifierColumn = 1;
  }
}

// Picks the order CompareIdentifiers will use. Numeric identifiers get type 1 and aligned sources
// type 2; anything else gets number-aware text order below the column limit and plain byte order
// from there on.
int ColorObservationData::GetIdentifierSortType(const ColumnIDs& ids, int identifier) const {
  int type = 0;
  switch (ids.GetNameSource()) {
    case ColumnIDs::VarDSSource:
    case ColumnIDs::ColumnTermSource:
    case ColumnIDs::ObsDSSource:
      if (identifier >= 1 && identifier <= IdentifierCount(ids) && ids.IsIDNumeric(identifier)) type = 1;
      break;
    case ColumnIDs::AlignedSource:
      type = 2;
      break;
    default:
      break;
  }
  if (type == 0 && ids.Size() < kNumericTextOrderLimit) type = 3;
  return type;
}

// Makes one category per identifier text, in sorted order after Missing. With null ids only
// Missing remains and the identifier column is left unchanged.
void ColorObservationData::SetColorByIdentifier(const ColumnIDs* ids, int identifier) {
  mode = ByIdentifier;
  ClearCategories(false);
  AddMissingCategory();
  if (ids == nullptr) return;
  SetIdentifierColumn(identifier, ids);

  std::vector<CString> texts;
  const ColumnIDs::Source source = ids->GetNameSource();
  const bool variables = source == ColumnIDs::VarDSSource || source == ColumnIDs::ColumnTermSource;
  if (variables && identifier == 4 && ProjectUtilities::HasNonSpecialVariables(*ids)) {
    const int type = GetIdentifierSortType(*ids, 4);
    auto less = [type](const CString& a, const CString& b) { return CompareIdentifiers(type, a, b); };
    const NCVariables* list = project != nullptr ? project->GetVariables() : nullptr;
    for (int i = 1; i <= ids->Size(); ++i) {
      unsigned long number = 0;
      if (source == ColumnIDs::ColumnTermSource) {
        const ColumnTerm* term = ids->GetColumnTerm(i);
        // Only first-order terms stand for a single variable, so interaction and higher-order
        // terms add no category.
        if (term == nullptr || term->GetTermOrder() != 1) continue;
        number = term->GetMotherVariable(1);
      } else {
        number = ids->GetColumnID(i);
      }
      const VariableInfo* info = list != nullptr ? dynamic_cast<const VariableInfo*>((*list)[number]) : nullptr;
      if (info == nullptr || ProjectUtilities::IsSpecialULVariable(*info) ||
          ProjectUtilities::IsHierarchicalVariable(*info))
        continue;
      // Special and hierarchical variables were skipped above, so their names get no category of
      // their own.
      InsertSorted(texts, ids->GetName(i, 4), less);
    }
  } else if (labelStart < 1 && labelLength == -1) {
    const int type = GetIdentifierSortType(*ids, identifierColumn);
    auto less = [type](const CString& a, const CString& b) { return CompareIdentifiers(type, a, b); };
    for (int i = 1; i <= ids->Size(); ++i) InsertSorted(texts, ids->GetName(i, identifierColumn), less);
  } else {
    // The sort type describes whole identifiers, not pieces of them, so cut labels are compared
    // byte by byte.
    auto less = [](const CString& a, const CString& b) { return CompareIdentifiers(0, a, b); };
    for (int i = 1; i <= ids->Size(); ++i)
      InsertSorted(texts, IdentifierPart(ids->GetName(i, identifierColumn), labelStart, labelLength), less);
  }

  const std::vector<SeriesData> found = GetDefaultSeriesStyles(static_cast<int>(texts.size()));
  for (size_t i = 1; i <= texts.size(); ++i) {
    PlotStyleItem item;
    item.label = texts[i - 1];
    // The modulo reuses styles when fewer were found than there are texts. Counting starts at 1,
    // so with three styles the texts take entries 1, 2, 0, 1 and so on.
    item.colour = found.empty() ? 0 : found[i % found.size()].symbolColor;
    item.name.Format("Secondary %d", static_cast<int>(i));
    categories.push_back(item);
  }
}

// Categories follow the first appearance of each text, not sorted order, and empty texts get none:
// "B", "", "A", "B" gives B then A. The linear search for repeats suits a small number of distinct
// texts.
void ColorObservationData::SetColorByTexts(const std::vector<CString>& texts) {
  mode = ByTexts;
  ClearCategories(false);
  AddMissingCategory();
  std::vector<CString> distinct;
  for (const CString& text : texts)
    if (!text.IsEmpty() && std::find(distinct.begin(), distinct.end(), text) == distinct.end())
      distinct.push_back(text);
  const std::vector<SeriesData> found = GetDefaultSeriesStyles(static_cast<int>(distinct.size()));
  for (size_t i = 1; i <= distinct.size(); ++i) {
    PlotStyleItem item;
    item.label = distinct[i - 1];
    item.colour = found.empty() ? 0 : found[i % found.size()].symbolColor;
    categories.push_back(item);
  }
}

// Replaces everything, Missing included, with one category per name, duplicates kept. An empty
// list turns colouring off and returns false.
bool ColorObservationData::SetCustomCategories(const CString& title, const std::vector<CString>& names) {
  if (names.empty()) {
    categories.clear();
    mode = NoColoring;
    return false;
  }
  customTitle = title;
  mode = CustomCategories;
  categories.clear();
  const std::vector<SeriesData> found = GetSeriesStyles(static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    PlotStyleItem item;
    item.name = names[i];
    // Custom categories take the line colour of the styles, whereas identifier and text categories
    // take the symbol colour.
    item.colour = found.empty() ? 0 : found[i % found.size()].lineColor;
    categories.push_back(item);
  }
  return true;
}

// Fetches up to k styles, first from the plot's own settings and then, if those run short and are
// not the defaults, from the default settings. The result may hold fewer than k, or none, so
// callers check for empty before taking a modulo by its size.
std::vector<SeriesData> ColorObservationData::TopUpStyles(int k, int first, bool fromDefaultOrder) const {
  std::vector<SeriesData> out(std::max(k, 0));
  if (k < 1) return out;
  int m = fromDefaultOrder ? styles->GetDefault2DSeriesData(out.data(), k) : styles->GetSeriesData(out.data(), first, k);
  // The returned count is used as an offset into out and as its final size, so it is forced into 0
  // to k.
  m = std::clamp(m, 0, k);
  if (m < k && !styles->IsDefault()) {
    // Continues the numbering where the first source stopped: with k 5, first 2 and three styles
    // found, two more are read from number 5 on into out[3] and out[4].
    const int more = DefaultPlot2DSettings::Instance()->GetSeriesData(out.data() + m, m + first, k - m);
    m += std::clamp(more, 0, k - m);
  }
  out.resize(m);
  return out;
}

std::vector<SeriesData> ColorObservationData::GetDefaultSeriesStyles(int k) const { return TopUpStyles(k, 1, true); }

std::vector<SeriesData> ColorObservationData::GetSeriesStyles(int k) const { return TopUpStyles(k, 2, false); }

// Legend line naming what the colours stand for. Model terms are tested first, then prediction
// sets, then plain variables; the text is empty without a project or when no variable can be
// named. Each text begins with a newline so it can follow other text.
CString ColorObservationData::GetColoringText() const {
  CString text;
  if (project == nullptr) return text;
  const NCVariables* variables = project->GetVariables();
  if (byModelTerm && valuesFromModel) {
    // The unique_ptr takes over the object GetModelInfo returns and frees it on leaving this
    // block. With no model number the name stays empty and only the term is shown.
    const std::unique_ptr<ModelInfo> info(modelNumber > 0 ? project->GetModelInfo(modelNumber) : nullptr);
    const CString name = info != nullptr ? info->name : CString();
    text.Format("\nColored according to values in %s(%s)", name.GetString(), modelTermID.GetString());
    return text;
  }
  const char* id = variables != nullptr && variableID > 0 ? variables->GetUserID(variableID, 1) : nullptr;
  if (byPredictionSet) {
    text.Format("\nColored according to value in variable PS(%s)", id != nullptr ? id : "");
    return text;
  }
  if (id != nullptr)
    text.Format("\nColored according to value in variable %s(%s)", project->GetDataSetName(datasetNumber).GetString(),
                id);
  return text;
}
