// Colour classes of a data series: by a secondary observation identifier,
// by a qualitative or quantitative dataset variable, or by classes the
// template's group-by settings form from either.
#include "app/dataseries/ColorByClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/ColorObservationData.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/Lingo.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/stats/CompareWithTolerance.h"
#include "numeric/containers/NCDataVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/strings/OvString.h"

// Gives one name per category, in the same order, so the result can be indexed by class number. A
// bound shared with a neighbour that holds points is marked: 0 to 5 and 5 to 10, both with points,
// become "0 - 5)" and "[5 - 10". If one of them is empty, the other gets no mark.
std::vector<CString> RangeClassNames(const std::vector<PlotStyleItem>& categories, const std::vector<int>& counts) {
  // Bounds are compared as these texts, not as numbers, so two that differ only beyond seven
  // significant digits count as shared, just as they look the same in the names.
  auto text = [](double value) {
    CString out;
    out.Format("%.7g", value);
    return out;
  };
  // A category beyond the end of counts is taken as empty, so a shorter counts vector is allowed.
  auto holdsPoints = [&](size_t i) {
    return categories[i].kind == PlotStyleItem::Ordinary && i < counts.size() && counts[i] > 0;
  };
  std::vector<CString> names;
  for (size_t i = 0; i < categories.size(); ++i) {
    const PlotStyleItem& item = categories[i];
    switch (item.kind) {
      case PlotStyleItem::OutsideAbove:
        names.push_back("Outside Above Range");
        continue;
      case PlotStyleItem::OutsideBelow:
        names.push_back("Outside Below Range");
        continue;
      case PlotStyleItem::Missing:
        names.push_back("Missing");
        continue;
      default:
        break;
    }
    CString low = text(item.lowerBound), high = text(item.upperBound);
    if (i > 0 && holdsPoints(i - 1) && text(categories[i - 1].upperBound) == low) low = "[" + low;
    if (i + 1 < categories.size() && holdsPoints(i + 1) && text(categories[i + 1].lowerBound) == high) high += ")";
    names.push_back(low + " - " + high);
  }
  return names;
}

namespace {

// Compared exactly, and before the tolerance searches, so a missing value is not placed in a
// category that happens to lie near it.
const int kMissingValue = -99;

// What every step of the colour-by calculation needs of the series, its
// project and the data source.
struct ColorContext {
  // The pointers are borrowed, not owned. CalculateColorBy fills the fields in order, because the
  // plotted observations depend on the entry and the dataset number; GetColorByValues sets only
  // what VariableValues reads without a restriction.
  OzmiraProject* project = nullptr;
  NCProject* nc = nullptr;
  CString firstName;
  bool varDS = false;
  int entry = 0;           // the data source's Predictions entry
  int datasetNumber = 1;   // the dataset the entry stands for
  ColumnIDs plotted{nullptr};  // the plotted observations, in data order
};

// The plotted observations of the source: the model's workset for entry 0,
// the dataset itself for a raw-data ("VarDS") series or the primary dataset,
// and the observations the active model predicted for a prediction set.
ColumnIDs PlottedObservations(const ColorContext& context) {
  GetProjectData accessor(context.nc, nullptr);
  if (context.entry == 0) return accessor.GetTColumnIDs(context.project->GetActiveModelNumber(), -1);
  if (context.varDS || context.entry == 1) return accessor.GetVarDSColumnIDs(context.datasetNumber, -1, -1);
  PredictionSetSource* source = context.project->GetPredictions(context.project->GetActiveModelNumber(), context.entry, true);
  // Without usable predictions the observations of the entry's whole dataset are used instead, so
  // the colouring still has identifiers to work from.
  if (source == nullptr || source->predictions.Get() == nullptr || source->predictions->GetObsIDs() == nullptr)
    return accessor.GetVarDSColumnIDs(context.datasetNumber, -1, -1);
  return ColumnIDs(ColumnIDs::ObsDSSource, *source->predictions->GetObsIDs(), context.nc, context.project->GetActiveModelNumber());
}

// The column of a variable in a dataset, found by its unique identifier;
// 0 when the dataset does not have it.
int FindVariableColumn(NCProject* project, int datasetNumber, unsigned long variable) {
  NCDataSet* dataSet = project->GetDataSet(datasetNumber);
  if (dataSet == nullptr) return 0;
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetVarIDs();
  // The identifier vector comes from the dataset, so the search is finished before the use count
  // is given back. Any result below 1 is turned into 0, the value callers test for.
  const int found = ids != nullptr ? ids->Find(variable, Unsorted, 1, -1) : 0;
  const int column = found >= 1 ? found : 0;
  dataSet->DecrementUseCount();
  return column;
}

// The values of a dataset variable for the plotted observations (restrict)
// or for every observation of the dataset; null when the dataset lacks it.
std::unique_ptr<ProjectData> VariableValues(const ColorContext& context, unsigned long variable, bool restrict) {
  const int column = FindVariableColumn(context.nc, context.datasetNumber, variable);
  if (column < 1) return nullptr;
  GetProjectData accessor(context.nc, nullptr);
  // Only this one column is asked for, so the variable is row 1 of the result and the observations
  // are its columns; callers read the values as GetData(1, j).
  const std::list<int> one{column};
  std::unique_ptr<ProjectData> values = accessor.GetVarDS(context.datasetNumber, &one, 0, 0);
  if (!restrict || values == nullptr) return values;
  return values->UseOnly(context.plotted);
}

// Each ordinary category's class, the missing class and the lookup of an
// identifier text ignoring case.
struct TextClasses {
  // The order ignores case, so labels that differ only in case are one key, and emplace keeps the
  // class of the first.
  std::map<CString, int, bool (*)(const CString&, const CString&)> lookup{
      [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }};
  int missing = -1;
};

// Appends one name per category in category order, so names, counts and categories share one
// index. It relies on ClassNames being empty on entry, which CalculateColorBy ensures by clearing
// the result first.
TextClasses NameTextClasses(const ColorObservationData& coloring, ColorByClasses& out) {
  TextClasses classes;
  const std::vector<PlotStyleItem>& categories = coloring.Categories();
  out.ClassCounts.assign(categories.size(), 0);
  for (size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].kind == PlotStyleItem::Missing) {
      out.ClassNames.push_back("Missing");
      classes.missing = static_cast<int>(i);
      continue;
    }
    out.ClassNames.push_back(categories[i].label);
    classes.lookup.emplace(categories[i].label, static_cast<int>(i));
  }
  return classes;
}

void AssignText(const TextClasses& classes, const CString& text, int point, ColorByClasses& out) {
  const auto found = classes.lookup.find(text);
  const int cls = found != classes.lookup.end() ? found->second : classes.missing;
  // A text that matches no label goes to the missing class. If there is none either, the point
  // keeps the class it was given at the start and is not counted.
  if (cls < 0) return;
  out.PointClasses[point] = cls;
  ++out.ClassCounts[cls];
}

void ColorByObservationID(const ColorContext& context, int column, ColorByClasses& out,
                          ColorObservationData& coloring) {
  coloring.SetColorByIdentifier(&context.plotted, column);
  // The missing category has to exist before the names are made, since NameTextClasses takes the
  // fallback class for unmatched texts from the category list.
  coloring.AddMissingCategory();
  const TextClasses classes = NameTextClasses(coloring, out);
  // The smaller of the two sizes keeps the writes inside PointClasses. Observations count from 1
  // and points from 0, hence m - 1.
  const int n = std::min<int>(context.plotted.Size(), static_cast<int>(out.PointClasses.size()));
  for (int m = 1; m <= n; ++m) AssignText(classes, context.plotted.GetName(m, column), m - 1, out);
}

// Used for XObs series. Unlike ColorByObservationID it sizes PointClasses itself, and it forms the
// categories from the texts of the plotted observations in the given column.
void ComputeIdentifierClasses(const ColorContext& context, int column, ColorByClasses& out,
                              ColorObservationData& coloring) {
  std::vector<CString> texts;
  for (int m = 1; m <= context.plotted.Size(); ++m) texts.push_back(context.plotted.GetName(m, column));
  coloring.SetColorByTexts(texts);
  coloring.AddMissingCategory();
  out.PointClasses.assign(texts.size(), 0);
  const TextClasses classes = NameTextClasses(coloring, out);
  for (size_t m = 0; m < texts.size(); ++m) AssignText(classes, texts[m], static_cast<int>(m), out);
  // An observation plot draws one point per X variable of each observation.
  std::shared_ptr<OzmiraModel> model = context.project->GetActiveModel();
  const int xVariables = model ? CountTerms(model->GetXVariables()) : 0;
  // PointClasses keeps one entry per observation while the counts are in drawn points: 10
  // observations of a class with 4 X variables count as 40.
  for (int& count : out.ClassCounts) count *= xVariables;
}

void ColorByQualitativeVariable(const ColorContext& context, const QualitativeVariableInfo& variable,
                                ColorByClasses& out, ColorObservationData& coloring) {
  coloring.SetColorByQualitativeVariable(&variable);
  coloring.AddMissingCategory();
  const std::vector<PlotStyleItem>& categories = coloring.Categories();
  out.ClassCounts.assign(categories.size(), 0);
  int missing = -1;
  for (size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].kind == PlotStyleItem::Missing) {
      missing = static_cast<int>(i);
      out.ClassNames.push_back("Missing");
    } else {
      out.ClassNames.push_back(variable.GetSettingName(categories[i].position));
    }
  }
  const int n = static_cast<int>(out.PointClasses.size());
  // Used when the dataset has no values for the variable: every point goes to the missing class,
  // and its count is set to match.
  auto allMissing = [&]() {
    std::fill(out.PointClasses.begin(), out.PointClasses.end(), missing);
    if (missing >= 0) out.ClassCounts[missing] = n;
  };
  const bool restrict = !(context.entry < 1 && context.varDS);
  const std::unique_ptr<ProjectData> values = VariableValues(context, variable.GetUniqueID(), restrict);
  if (values == nullptr || values->SizeColumns() < 1) {
    allMissing();
    return;
  }
  for (int j = 1; j <= std::min(n, values->SizeColumns()); ++j) {
    const float value = values->GetData(1, j);
    int cls = missing;
    // The first category whose position equals the value within the tolerance wins. A value that
    // matches none stays in the missing class, like a missing value.
    if (value != kMissingValue)
      for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].kind == PlotStyleItem::Ordinary &&
            CompareWithTolerance(categories[i].position, value, kColorCategoryTolerance) == 0) {
          cls = static_cast<int>(i);
          break;
        }
    out.PointClasses[j - 1] = cls;
    if (cls >= 0) ++out.ClassCounts[cls];
  }
}

void ColorByQuantitativeVariable(const ColorContext& context, unsigned long variable, ColorByClasses& out,
                                 ColorObservationData& coloring) {
  // Set before the values are looked up, so the result is marked as a range even when there are
  // none. In that case no names or counts are made.
  out.IsRange = true;
  const std::unique_ptr<ProjectData> values = VariableValues(context, variable, !context.varDS);
  if (values == nullptr || values->SizeColumns() < 1) return;
  // The values are copied into a vector that counts from 1, and the categories are formed from
  // that vector. They can therefore be read only after SetColorByValues.
  NCDataVector<float> row(values->SizeColumns());
  for (int j = 1; j <= values->SizeColumns(); ++j) row(j, values->GetData(1, j));
  coloring.SetColorByValues(row);
  const std::vector<PlotStyleItem>& categories = coloring.Categories();
  int above = -1, below = -1, missing = -1;
  for (size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].kind == PlotStyleItem::OutsideAbove) above = static_cast<int>(i);
    if (categories[i].kind == PlotStyleItem::OutsideBelow) below = static_cast<int>(i);
    if (categories[i].kind == PlotStyleItem::Missing) missing = static_cast<int>(i);
  }
  double low = 0.0, high = 0.0;
  coloring.GetIntervalRange(low, high);
  out.ClassCounts.assign(categories.size(), 0);
  // Sized again from the values, because a VarDS series takes every observation of the dataset and
  // not just the plotted ones.
  out.PointClasses.assign(row.Size(), 0);
  for (int j = 1; j <= row.Size(); ++j) {
    const double x = row[j];
    int cls = -1;
    // Both bounds count as inside, within the tolerance, and the first interval that holds the
    // value wins.
    if (x != kMissingValue)
      for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].kind == PlotStyleItem::Ordinary &&
            CompareWithTolerance(categories[i].lowerBound, x, kColorCategoryTolerance) <= 0 &&
            CompareWithTolerance(x, categories[i].upperBound, kColorCategoryTolerance) <= 0) {
          cls = static_cast<int>(i);
          break;
        }
    // Handles what no interval took. With a range of 0 to 10, a value of 12 goes to the above
    // class and -3 to the below class if those categories exist; anything still unplaced goes to
    // the last category.
    if (cls < 0) {
      if (x == kMissingValue && missing >= 0)
        cls = missing;
      else if (x > high && above >= 0)
        cls = above;
      else if (x < low && below >= 0)
        cls = below;
      else
        cls = static_cast<int>(categories.size()) - 1;
    }
    out.PointClasses[j - 1] = cls;
    ++out.ClassCounts[cls];
  }
  // The names come last because the marks on shared bounds depend on the final counts.
  out.ClassNames = RangeClassNames(categories, out.ClassCounts);
}

// map is indexed by the old class number and gives the new one; class numbers outside it are left
// as they are. Names and counts must already be in the new numbering.
void Renumber(ColorByClasses& out, const std::vector<CString>& names, const std::vector<int>& counts,
              const std::vector<int>& map) {
  for (int& cls : out.PointClasses)
    if (cls >= 0 && cls < static_cast<int>(map.size())) cls = map[cls];
  out.ClassNames = names;
  out.ClassCounts = counts;
}

}  // namespace

// Reshapes finished classes in two optional steps: first the names are cut to a part and equal
// parts merged, then the result is sorted into named groups. The second step matches its patterns
// against the names the first one left.
void OzDataSeries::ApplyGroupBy(ColorByClasses& out, ColorObservationData& coloring) const {
  const GroupBySettings& settings = Configuration->groupBy;
  // Start 0 with length -1 means the whole name, so there is nothing to cut or merge.
  if (settings.start != 0 || settings.length != -1) {
    std::vector<CString> names;
    std::vector<int> counts, map;
    for (size_t i = 0; i < out.ClassNames.size(); ++i) {
      const CString& whole = out.ClassNames[i];
      // Start and length are limited to the name, so a short name gives a shorter or empty part.
      // With start 0 and length 1, the classes A01, A02 and B01 with 3, 4 and 5 points become A
      // with 7 and B with 5, and the map is 0, 0, 1.
      const int from = std::clamp(settings.start, 0, whole.GetLength());
      const int count = settings.length < 0 ? whole.GetLength() - from
                                            : std::min(settings.length, whole.GetLength() - from);
      const CString cut = whole.Mid(from, count);
      auto at = std::find(names.begin(), names.end(), cut);
      if (at == names.end()) {
        names.push_back(cut);
        counts.push_back(0);
        at = std::prev(names.end());
      }
      const int number = static_cast<int>(at - names.begin());
      counts[number] += i < out.ClassCounts.size() ? out.ClassCounts[i] : 0;
      map.push_back(number);
    }
    Renumber(out, names, counts, map);
  }
  if (!settings.groups.empty()) {
    const std::vector<int> old = out.PointClasses;
    // Class 0 keeps its number, name and count and is not matched against the patterns; groups
    // take the numbers from 1 on. With classes X, A1, A2, B1 and one group "As" matching A*, the
    // result is X, As and then B1, or the default group's name in place of B1 if one is set.
    std::vector<CString> names{out.ClassNames.empty() ? CString() : out.ClassNames[0]};
    std::vector<int> counts{out.ClassCounts.empty() ? 0 : out.ClassCounts[0]};
    // -1 marks a point no group has taken yet; the loop after the groups looks for it.
    std::vector<int> next(old.size(), -1);
    for (size_t g = 0; g < settings.groups.size(); ++g) {
      const int number = static_cast<int>(g) + 1;
      names.push_back(settings.groups[g].name);
      counts.push_back(0);
      for (const CString& pattern : settings.groups[g].matches)
        for (size_t i = 1; i < out.ClassNames.size(); ++i) {
          if (!OvString::WildCardCompare(pattern.GetString(), out.ClassNames[i].GetString(), false)) continue;
          counts[number] += out.ClassCounts[i];
          for (size_t p = 0; p < old.size(); ++p)
            if (old[p] == static_cast<int>(i)) next[p] = number;
        }
    }
    // What no group took goes to the default class, or keeps its own name.
    std::map<CString, int> further;
    for (size_t p = 0; p < old.size(); ++p) {
      if (old[p] == 0) {
        next[p] = 0;
        continue;
      }
      if (next[p] >= 0) continue;
      const CString name = !settings.defaultGroup.IsEmpty() ? settings.defaultGroup
                           : old[p] > 0 && old[p] < static_cast<int>(out.ClassNames.size()) ? out.ClassNames[old[p]]
                                                                                            : CString();
      // Points with the same leftover name share one class. New ones are numbered after the
      // groups, in the order in which points first need them.
      auto found = further.find(name);
      if (found == further.end()) {
        found = further.emplace(name, static_cast<int>(names.size())).first;
        names.push_back(name);
        counts.push_back(0);
      }
      next[p] = found->second;
      ++counts[found->second];
    }
    out.PointClasses = next;
    out.ClassNames = names;
    out.ClassCounts = counts;
  }
  // Gives the colouring one category per final class in the same order. CalculateColorBy relies on
  // this when it later removes empty classes and categories by the same index.
  coloring.SetCustomCategories(settings.column, out.ClassNames);
}

// Finds out what the colour-by number stands for, classifies the points in data order, regroups if
// asked, drops empty classes and finally applies the plot's sort order. False means no colouring
// applies; the result is cleared at the start, so nothing from an earlier call remains.
bool OzDataSeries::CalculateColorBy(int group, int source, ColorByClasses& out, ColorObservationData* given) {
  out.Clear();
  if (group != 0 || !IsColorByApplicable()) return false;
  const OzProjectData* first = GetSeries(0, 0);
  ColorContext context;
  context.firstName = first->GetName();
  context.varDS = context.firstName.CompareNoCase("VarDS") == 0;
  context.project = GetCurrentProject(first->mbConnectedProject);
  int c = GetColorBy();
  if (c < 1 || context.project == nullptr || context.project->GetProject() == nullptr) return false;
  context.nc = context.project->GetProject();
  const int identifiers = context.project->GetNumObservationIDLabels();
  const int variables = context.project->GetNumVariables();
  // The number runs through three ranges. With 3 identifiers and 10 variables, 1 and 2 are the
  // secondary identifiers, 3 to 12 the variables, and 13 upwards ask for regrouping, where 13
  // becomes 13 - 3 - 10 + 1 = 1 and is then read as a plain choice.
  const bool regroup = c > identifiers + variables - 1;
  if (regroup) c = Configuration->colorBy.type == 4 ? Configuration->colorBy.index : c - identifiers - variables + 1;
  if (c < 1) return false;

  if (source < 0 || source >= static_cast<int>(Predictions.size())) return false;
  context.entry = *std::next(Predictions.begin(), source);
  // Entry 0 would select the model's workset. A VarDS series reads a dataset, so it is moved to
  // entry 1, as is a series of the connected project when that is not a batch project.
  if ((context.varDS && context.entry == 0) || (first->mbConnectedProject && !context.project->IsBatchProject()))
    context.entry = 1;
  context.datasetNumber = context.nc->GetDataSetNumber(std::max(context.entry, 1));
  context.plotted = PlottedObservations(context);

  std::unique_ptr<ColorObservationData> temporary;
  ColorObservationData* coloring = given;
  // The classifiers need a colouring to form categories in. A caller that passes its own gets the
  // categories back in it; otherwise a temporary one serves for this call.
  if (coloring == nullptr) {
    temporary = std::make_unique<ColorObservationData>(context.nc);
    coloring = temporary.get();
  }

  if (context.firstName == "XObs") {
    ComputeIdentifierClasses(context, c + 1, out, *coloring);
  } else {
    out.PointClasses.assign(context.plotted.Size(), 0);
    // Column 1 is the primary identifier and is not offered, so choice c means column c + 1. Past
    // the identifiers, c = 3 with 3 identifiers gives variable 1.
    if (c <= identifiers - 1) {
      ColorByObservationID(context, c + 1, out, *coloring);
    } else {
      const int v = c - identifiers + 1;
      NCDataSet* primary = context.nc->GetDataSet(context.nc->GetDataSetNumber(1));
      if (primary == nullptr) return false;
      // A variable number past the end of the primary dataset, or a variable with an empty
      // identifier, gives no description, and the call then returns false.
      const char* id = v <= primary->SizeVariables() ? primary->GetVariableID(v, 1) : nullptr;
      const VariableInfo* info = id != nullptr && *id != '\0' ? primary->GetVariableInfo(v, -1) : nullptr;
      primary->DecrementUseCount();
      if (info == nullptr) return false;
      if (const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(info))
        ColorByQualitativeVariable(context, *qualitative, out, *coloring);
      else
        ColorByQuantitativeVariable(context, info->GetUniqueID(), out, *coloring);
    }
  }
  if (regroup) ApplyGroupBy(out, *coloring);

  // A class without a point is never shown: its category goes too.
  std::vector<PlotStyleItem>& categories = coloring->Categories();
  // Runs from the end so that a removal does not shift the indexes still to be visited. Points in
  // higher classes move down with it: counts of 3, 0, 2 lose class 1, and the points of class 2
  // become class 1.
  for (int i = static_cast<int>(out.ClassCounts.size()) - 1; i >= 0; --i) {
    if (out.ClassCounts[i] != 0) continue;
    out.ClassCounts.erase(out.ClassCounts.begin() + i);
    if (i < static_cast<int>(out.ClassNames.size())) out.ClassNames.erase(out.ClassNames.begin() + i);
    if (i < static_cast<int>(categories.size())) categories.erase(categories.begin() + i);
    for (int& cls : out.PointClasses)
      if (cls > i) --cls;
  }
  // Comes last because everything above works in data order. SortOrder holds positions that count
  // from 1: classes 0, 1, 2 with the order 3, 1, 2 become 2, 0, 1. A position outside the points
  // gives class 0.
  if (SortOrder.Size() > 0) {
    std::vector<int> sorted;
    for (int k = 1; k <= SortOrder.Size(); ++k) {
      const int from = SortOrder[k] - 1;
      sorted.push_back(from >= 0 && from < static_cast<int>(out.PointClasses.size()) ? out.PointClasses[from] : 0);
    }
    out.PointClasses = sorted;
  }
  return true;
}

// Returns the raw values only when the choice is directly a quantitative variable; identifiers,
// qualitative variables and regrouped choices give null. The choice is decoded with the same
// arithmetic as in CalculateColorBy, so the two have to change together.
std::unique_ptr<ProjectData> OzDataSeries::GetColorByValues(const ProjectData& groupData) const {
  if (!IsColorByApplicable()) return nullptr;
  const OzProjectData* first = GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
  if (project == nullptr || project->GetProject() == nullptr) return nullptr;
  const int identifiers = project->GetNumObservationIDLabels();
  const int c = GetColorBy();
  if (c <= identifiers - 1 || c > identifiers + project->GetNumVariables() - 1) return nullptr;
  NCProject* nc = project->GetProject();
  NCDataSet* primary = nc->GetDataSet(nc->GetDataSetNumber(1));
  if (primary == nullptr) return nullptr;
  const int v = c - identifiers + 1;
  const VariableInfo* info = v <= primary->SizeVariables() ? primary->GetVariableInfo(v, -1) : nullptr;
  // The identifier and the kind are copied out while the dataset is held, because the description
  // is not read after the use count is given back.
  const unsigned long variable = info != nullptr ? info->GetUniqueID() : 0;
  const bool qualitative = info != nullptr && info->IsQualitative();
  primary->DecrementUseCount();
  if (info == nullptr || qualitative) return nullptr;
  ColorContext context;
  context.nc = nc;
  const int entry = Predictions.empty() ? 0 : Predictions.front();
  context.datasetNumber = nc->GetDataSetNumber(std::max(entry, 1));
  std::unique_ptr<ProjectData> values = VariableValues(context, variable, false);
  if (values == nullptr) return nullptr;
  // Restricting to the group's own column identifiers makes the values follow the observations in
  // groupData rather than the whole dataset.
  return values->UseOnly(groupData.GetColumnIDs());
}

// Splits the columns of a 3D loadings plot into X variables followed by Y variables, using the
// model's number of X terms: 5 terms and 8 columns give counts of 5 and 3. Without a model the
// number is 0 and every column falls into the Y class.
bool OzDataSeries::GetVariableBlockClasses(const ProjectData& groupData, IntervalClasses& out) const {
  if (!IsLoadings3DPlot()) return false;
  const NCProject* project = groupData.GetProject();
  ProjectionModel* model =
      project != nullptr ? const_cast<NCProject*>(project)->GetModel(groupData.GetModelNumber()) : nullptr;
  const int terms = model != nullptr ? model->SizeXTerms() : 0;
  if (model != nullptr) model->DecrementUseCount();
  const int n = groupData.SizeColumns();
  // Limited to the columns present, so the Y count cannot become negative when the table has fewer
  // columns than the model has X terms.
  const int xs = std::min(terms, n);
  out = IntervalClasses();
  out.ClassNames = {ExpandLingo("$(XVariable;Pl)"), ExpandLingo("$(YVariable;Pl)")};
  for (int j = 0; j < n; ++j) out.PointClasses.push_back(j < xs ? 0 : 1);
  out.ClassCounts = {xs, n - xs};
  // 0x00BBGGRR to 0xRRGGBB; an unset colour stays -1.
  auto rgb = [](COLORREF c) {
    if (c == static_cast<COLORREF>(-1) || c == 0xFF000000u) return -1;
    // Red and blue change places: 0x00FF8000, with blue FF, green 80 and red 00, becomes 0x0080FF.
    return static_cast<int>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  };
  // Made without a project, only to read the default begin and end colours for the two classes.
  const ColorObservationData defaults(nullptr);
  out.Colors = {rgb(defaults.GetBeginColor()), rgb(defaults.GetEndColor())};
  return true;
}
