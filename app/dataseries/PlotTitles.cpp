// The default header of a 2D plot, derived from its data series alone, and
// the finishing every title of a series passes through.
#include "app/dataseries/PlotTitles.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "guicomponents/GuiUtilities.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CDocument.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/strings/OvString.h"

namespace {

// The typographic apostrophe of the T2 titles, in UTF-8.
const char* const kHotelling = "Hotelling\xE2\x80\x99s T2 Range";

// What a filtered project's plots say of the filters their data went
// through; a project without filters, or one whose only step filters
// nothing, says nothing.
CString SpectralFilterNote(const FilterSettings& settings) {
  const std::vector<SpectralFilter>& chain = settings.filters;
  // An empty result lets FinishTitle append the note without a test of its own.
  if (chain.empty() || (chain.size() == 1 && chain.front().type == kFilterNone)) return CString();
  // Several filters are described as one chained filter whatever their types; only a single filter
  // is named by its own type. A type outside the known range matches no branch below and leaves
  // the note empty.
  const int type = chain.size() > 1 ? static_cast<int>(kFilterChained) : chain.front().type;
  CString note;
  if (type == kFilterDerivatives)
    note.Format(" (using %s %s)", GetDerivativeOrderName(chain.front().derivativeOrder).GetString(),
                GetSpectralFilterName(1, type).GetString());
  else if (type == kFilterChained)
    note.Format(" (using %s filters)", GetSpectralFilterName(1, type).GetString());
  else if (type >= 0 && type < kFilterChained)
    note.Format(" (%s filtered)", GetSpectralFilterName(1, type).GetString());
  return note;
}

CString TitleFormat(const char* format, int a) {
  CString out;
  out.Format(format, a);
  return out;
}
CString TitleFormat(const char* format, int a, int b) {
  CString out;
  out.Format(format, a, b);
  return out;
}

bool TitleNameIn(const CString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

CString JoinNames(const std::vector<CString>& names, int maximum) {
  return OvString::FormatStringVector(names, ", ", " and ", maximum);
}

// The name of batch number (1-based) of the project's primary dataset; ""
// when the project, its batches or that batch are not there.
// The name of batch number of the batch list of the data source's dataset
// (the primary dataset's for the workset): a prediction set's batch charts
// number their batches by its own list.
CString BatchNameOf(OzmiraProject* project, int number, int source = 0) {
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  // Source 0, the workset, is looked up as 1. GetDataSet hands out a counted reference, which has
  // to be given back before this function returns.
  NCDataSet* dataSet = nc != nullptr ? nc->GetDataSet(nc->GetDataSetNumber(source > 0 ? source : 1)) : nullptr;
  if (dataSet == nullptr) return CString();
  CString name;
  if (const BatchInfoVector* batches = dataSet->GetBatchInfoVector();
      batches != nullptr && number >= 1 && number <= static_cast<int>(batches->size()))
    name = (*batches)[static_cast<unsigned long>(number - 1)]->GetBatchName();
  // The name has been copied by now. The count is dropped last because the batch list is reached
  // through the dataset.
  dataSet->DecrementUseCount();
  return name;
}

// "batch:time", how a batch plot names one of its points.
CString BatchAtTime(const CString& batch, int time) {
  CString text;
  text.Format("%s:%d", batch.GetString(), time);
  return text;
}

// The time of a batch plot's point list: its second entry holds the bit
// pattern of a 32-bit float, truncated towards zero here.
int BatchTimeOf(const std::vector<int>& pairs) {
  // The list stores ints, so the float's bits must be reinterpreted, not converted: 1084227584 is
  // the pattern of 5.0 and gives 5, and a stored 5.7 also gives 5. A list with fewer than two
  // entries gives time 0.
  return pairs.size() >= 2 ? static_cast<int>(std::bit_cast<float>(pairs[1])) : 0;
}

// The two parts of a scores contribution's title for a request of an
// aligned or a batch plot, which names points by batch and time: false for
// any other request.
bool BatchParts(const OzProjectData& r, std::vector<CString>& p, std::vector<CString>& q, int source) {
  // For aligned and batch requests the result is true even when no project is open. The parts are
  // then single empty strings, so the caller neither looks up observation names nor writes the
  // model average as the second part.
  if (!r.mbAligned && !r.mbFromBatchPlot) return false;
  OzmiraProject* project = GetCurrentProject(false);
  CString first, second;
  if (r.mbAligned) {
    OzmiraProject* raw = GetCurrentProject(true);
    const NCVariables* variables = raw != nullptr && raw->GetProject() != nullptr ? raw->GetProject()->GetVariables()
                                                                                   : nullptr;
    if (!r.mIndexes1.empty() && !r.mIndexes2.empty() && variables != nullptr && project != nullptr &&
        project->GetProject() != nullptr) {
      // An aligned request gives its time through a variable of the raw-data project: the third
      // user identifier, read as a number. A negative index or a missing variable gives time 0.
      // The comparison is the average at that same time.
      const VariableInfo* v = r.mIndexes2[0] >= 0 ? (*variables)[static_cast<unsigned long>(r.mIndexes2[0])] : nullptr;
      const int time = v != nullptr ? static_cast<int>(v->GetUserFloatID(3)) : 0;
      first = BatchAtTime(BatchNameOf(project, r.mIndexes1[0]), time);
      second = TitleFormat("Avg:%d", time);
    }
  } else if (project != nullptr && project->GetProject() != nullptr) {
    const std::vector<int>& a = r.mIndexes1;
    const std::vector<int>& b = r.mIndexes2;
    const CString batchA = BatchNameOf(project, a.empty() ? 0 : a[0], source);
    // The length of a list tells what it means: two entries are a batch and a time, more are a
    // group named after its first batch.
    first = a.size() > 2 ? batchA + ":Group" : BatchAtTime(batchA, BatchTimeOf(a));
    // Without a point or group to compare with, the second part is the average. With a = {3, bits
    // of 5.0} and b empty, the parts are the third batch's name followed by :5, and Avg:5.
    if (b.size() == 2) second = BatchAtTime(BatchNameOf(project, b[0], source), BatchTimeOf(b));
    else if (b.size() > 2) second = BatchNameOf(project, b[0], source) + ":Group";
    else second = a.size() > 2 ? CString("Avg:Group") : TitleFormat("Avg:%d", BatchTimeOf(a));
  }
  p = {first};
  q = {second};
  return true;
}

// Entry k (1-based) of the first identifier row of a name table.
CString FirstIDName(const std::vector<std::vector<CString>>& rows, int k) {
  // Callers pass numbers taken from requests without checking them, so an empty table or a number
  // outside 1 to the row's length gives an empty name.
  if (rows.empty() || k < 1 || k > static_cast<int>(rows.front().size())) return CString();
  return rows.front()[k - 1];
}

// The row name as a title shows it: the current model's prefix dropped.
CString TitleText(const CString& name, int model) {
  CString prefix;
  prefix.Format("M%d.", model);
  // The name must be longer than the prefix, so a bare M2. is kept instead of becoming empty. For
  // model 2, M2.t[1] becomes t[1], while M3.t[1] keeps its prefix and shows that it comes from
  // another model.
  if (name.GetLength() > prefix.GetLength() && name.Left(prefix.GetLength()) == prefix)
    return name.Mid(prefix.GetLength());
  return name;
}

}  // namespace

// The full model needs no suffix, and this is tested first, so component 1 of a one-component
// model gives no text. With three components, 3 gives nothing, 1 gives after 1 Component and 2
// gives after 2 Components.
CString GetComponentSuffix(int component, int componentCount) {
  if (component == componentCount) return CString();
  if (component == 1) return " after 1 Component";
  return TitleFormat(" after %d Components", component);
}

CString GetClassPairSuffix(OzmiraModel* model) {
  if (model == nullptr) return CString();
  const int type = model->GetModelType(false);
  // Between 80 and 95 only 88 has the low four bits equal to 8, so the three tests together let
  // through just that type.
  if ((type & 0xF) != 8 || type < 80 || type > 95) return CString();
  const std::vector<CString> classes = model->GetClasses(false);
  if (classes.size() != 2) return CString();
  const CString d = model->GetDAVariableName();
  // Picks the class that is not the discriminant variable, ignoring case. If neither class carries
  // that name, the first one is taken.
  const CString o = classes[0].CompareNoCase(d) == 0 ? classes[1] : classes[0];
  int number = 0;
  CString out;
  // The conversion only tests whether both names are whole numbers; the value is not used. Numeric
  // names get the word Class in front, since 2 = -1 would read as a false equation.
  if (OvString::ToInt(o, number) && OvString::ToInt(d, number))
    out.Format(" (Class %s = -1, Class %s = 1)", d.GetString(), o.GetString());
  else
    out.Format(" (%s = -1, %s = 1)", d.GetString(), o.GetString());
  return out;
}

// Tells whether chosen holds each of its names as often as all does, which means that it consists
// of whole groups. For all = A, A, B the choice A, A gives true and the choice A gives false. out
// receives the distinct names in sorted order in both cases, so a caller that gets false must not
// keep it.
bool CountsMatch(const std::list<CString>& all, const std::list<CString>& chosen, std::list<CString>& out) {
  std::map<CString, int> inAll, inChosen;
  for (const CString& t : all) ++inAll[t];
  for (const CString& t : chosen) ++inChosen[t];
  out.clear();
  bool whole = true;
  for (const auto& [text, count] : inChosen) {
    out.push_back(text);
    // A name that all does not contain is inserted here with count 0 and so fails the comparison.
    if (inAll[text] != count) whole = false;
  }
  return whole;
}

// A block has the form $if{name;text}, where name is a complete key of values such as $(ColorBy).
// The text stays only when that value is known and not empty. A null format counts as empty.
CString ExpandTitleTemplate(const char* format, const std::map<std::string, CString>& values) {
  std::string text = format != nullptr ? format : "";
  // Conditional blocks first; a block whose placeholder is empty vanishes.
  for (std::size_t at = text.find("$if{"); at != std::string::npos; at = text.find("$if{", at)) {
    const std::size_t semicolon = text.find(';', at);
    // The block ends at the first closing brace behind the semicolon, so its text cannot contain a
    // brace or another block. A block that is not closed ends the search and stays in the text as
    // written.
    const std::size_t close = semicolon == std::string::npos ? std::string::npos : text.find('}', semicolon);
    if (close == std::string::npos) break;
    const std::string name = text.substr(at + 4, semicolon - at - 4);
    const auto found = values.find(name);
    const bool keep = found != values.end() && !found->second.IsEmpty();
    const std::string inner = keep ? text.substr(semicolon + 1, close - semicolon - 1) : std::string();
    text.replace(at, close - at + 1, inner);
    // Moves past the text that was kept, so the search goes on behind it.
    at += inner.size();
  }
  // Values are inserted once, left to right, so a value that happens to
  // hold a placeholder is not expanded again.
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text.compare(i, 2, "$(") == 0) {
      for (const auto& [name, value] : values) {
        // The keys include their closing parenthesis, so one key cannot match as the beginning of
        // a longer one. A $( that matches no key is copied character by character and left for
        // ExpandLingo.
        if (text.compare(i, name.size(), name) == 0) {
          out += static_cast<const char*>(value);
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  // Runs after the values are in, because a title passed as a value may itself hold a term such as
  // $(Observation;Pl).
  return ExpandLingo(out.c_str());
}

void TidyTitle(CString& title) {
  bool changed = true;
  // Removing one thing can expose another, so the passes repeat until nothing changes. A [()] B
  // loses the round brackets, then the square ones, then the double blank, and ends as A B. Each
  // replacement shortens the text, so the loop ends.
  while (changed) {
    changed = false;
    // A blank left before a line break by a vanished block goes too.
    const std::pair<const char*, const char*> pairs[] = {{"  ", " "}, {"\n\n", "\n"}, {" \n", "\n"}};
    for (const auto& [from, to] : pairs) {
      while (title.Find(from) >= 0) {
        title.Replace(from, to);
        changed = true;
      }
    }
    for (const char* empty : {"[]", "()"}) {
      while (title.Find(empty) >= 0) {
        title.Replace(empty, "");
        changed = true;
      }
    }
  }
  title.Trim();
}

// The order of the two series matters, R2 first and Q2 second, and both must be of the same kind,
// Y or X. GetPlotTitle relies on this to tell the overview from other two-series plots.
bool OzDataSeries::IsR2VQ2VPlot() const {
  if (!HasSeries() || GetSeriesCount(0) != 2) return false;
  const OzProjectData* x = GetXAxisSeries(0);
  if (x == nullptr || x->GetName() != "Num") return false;
  const CString a = GetSeries(0, 0)->GetName(), b = GetSeries(0, 1)->GetName();
  return (a == "R2VYCum" && b == "Q2VYCum") || (a == "R2VXCum" && b == "Q2VXCum");
}

bool OzDataSeries::IsGoodnessOfFitPlot() const {
  if (!HasSeries() || GetSeriesCount(0) != 2) return false;
  const OzProjectData* x = GetXAxisSeries(0);
  if (x == nullptr || x->GetName() != "Num") return false;
  return TitleNameIn(GetSeries(0, 0)->GetName(), {"R2X", "R2Y", "R2XCumOrR2YCum", "R2XCum", "R2YCum"}) &&
         GetSeries(0, 1)->GetName() == "Q2Cum";
}

bool OzDataSeries::IsSPlot() const {
  // HasSeries is tested first because the first series is used without a null check.
  if (!HasSeries() || GetSeriesCount(0) != 1 || GetSeries(0, 0)->GetName() != "PCorr") return false;
  const OzProjectData* x = GetXAxisSeries(0);
  return x != nullptr && TitleNameIn(x->GetName(), {"CoeffCS", "WStar", "p"});
}

bool OzDataSeries::IsLoadings3DPlot() const {
  return HasSeries() && ViewType == Scatter3D && TitleNameIn(GetSeries(0, 0)->GetName(), {"WStarC", "p"});
}

void OzDataSeries::GetComponentChoices(bool& allowZero, bool& allowLast, bool& allowOrthogonal) const {
  // Without a series the three flags are left untouched, so the caller must have set them
  // beforehand.
  if (!HasSeries()) return;
  allowZero = allowLast = allowOrthogonal = true;
  // Zero components stay allowed only if the first series of each group has DModX in its name; one
  // other group is enough to rule it out. The remaining flags look at the first group alone.
  for (int g = 0; g < GetGroupCount(); ++g) {
    const OzProjectData* first = GetSeries(g, 0);
    if (first == nullptr || first->GetName().Find("DModX") < 0) allowZero = false;
  }
  const CString y = GetSeries(0, 0)->GetName();
  if (TitleNameIn(y, {"t", "u", "p", "WStar", "WStarC"}) || IsLoadingsBiPlot()) allowLast = false;
  if (TitleNameIn(y, {"VIP", "CoeffCS", "YVar", "YPred", "u"}) || y.Find("DModX") >= 0 || y.Find("T2Range") >= 0)
    allowOrthogonal = false;
}

// Finds the title by the names on the axes and the number of series, testing special combinations
// before general ones; the first match wins. found carries the search from one block to the next,
// so a new case must stand before any broader case that would also accept it. Most results then
// pass through FinishTitle.
CString OzDataSeries::GetPlotTitle() {
  if (GetGroupCount() < 1 || GetSeriesCount(0) < 1) return CString();
  const OzProjectData* r = GetSeries(0, 0);
  const OzProjectData* xr = GetXAxisSeries(0);
  const CString y = r->GetName();
  const CString x = xr != nullptr ? xr->GetName() : CString();
  const int n = GetSeriesCount(0);
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  ProjectionModel* fitted = model ? model->GetModel() : nullptr;
  // Without a fitted model this is 0, and suffix then leaves out its text only for component 0.
  const int a = fitted != nullptr ? fitted->GetComponents() : 0;
  const bool o2pls = model && (model->GetModelType(true) & 0xF) == 8;
  // Components are resolved through the first y series, also for the x series; a missing series
  // gives 0.
  const auto comp = [&](const OzProjectData* q) { return q != nullptr ? r->ResolveComponent(q->miComponent1) : 0; };
  const auto comp2 = [&]() { return r->ResolveComponent(r->miComponent2); };
  const auto yName = [&](int k) { return model ? GetYVariableName(*model, k) : CString(); };
  const auto suffix = [&](int c) { return GetComponentSuffix(c, a); };
  const auto classes = [&]() { return GetClassPairSuffix(model.get()); };
  const bool againstNum = x == "Num";

  CString base;
  bool found = true;
  if (n == 1 && y == "t" && x == "t") {
    // The x component is named first: t[2] plotted against t[1] reads Scores Comp[1] vs. Comp[2].
    base = o2pls ? CString("Scores") : TitleFormat("Scores Comp[%d] vs. Comp[%d]", comp(xr), comp(r));
  } else if (y == "BatchScores") {
    base = TitleFormat("Scores Control Chart for Component %d", comp(r));
  } else if (n == 1 && y == "ContScores" && againstNum) {
    std::vector<CString> p, q;
    if (!BatchParts(*r, p, q, Predictions.empty() ? 0 : Predictions.front())) {
      std::list<CString> from, to;
      GetContributionNames(from, to);
      // The names are crossed on purpose: the title reads as the target minus its reference, so
      // the to list becomes the first part and the from list the second.
      p.assign(to.begin(), to.end());
      q.assign(from.begin(), from.end());
    }
    // std::unique removes only neighbouring duplicates, so the names must be sorted first.
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    std::sort(q.begin(), q.end());
    q.erase(std::unique(q.begin(), q.end()), q.end());
    // An empty reference list means that the contribution is measured against the model average.
    // The batch branch always supplies one entry, so this text belongs to the other requests.
    const CString second = q.empty() ? CString("model average") : JoinNames(q, 4);
    const CString first = JoinNames(p, 4);
    if (r->mType == "CoeffCS")
      base.Format("YPred Contribution (%s - %s)(%s)", first.GetString(), second.GetString(),
                  yName(r->miIndex1).GetString());
    else
      base.Format("Scores Contribution (%s - %s)", first.GetString(), second.GetString());
  } else if (n == 1 && y == "ContDModX" && againstNum) {
    std::vector<CString> names;
    if (r->mbFromBatchPlot) {
      names = BatchDModXContributionNames(*r, Predictions.empty() ? 0 : Predictions.front());
    } else {
      std::list<CString> from, to;
      GetContributionNames(from, to);
      names.assign(from.begin(), from.end());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    base.Format("DModX Contribution (%s)", JoinNames(names, 4).GetString());
  } else if (n == 1 && y == "u" && x == "t") {
    base = TitleFormat("Scores t[%d] vs. u[%d]", comp(xr), comp(r));
  } else if (n == 1 && y == "t" && againstNum) {
    base = TitleFormat("Scores t[%d]", comp(r));
  } else if (n == 1 && y == "u" && againstNum) {
    base = TitleFormat("u[%d]", comp(r));
  } else if (n == 1 && y == "tcv" && againstNum) {
    base = TitleFormat("Cross Validation for Scores t[%d]", comp(r));
  } else if (n == 1 && y == "T2Range" && againstNum) {
    // The two components may come in either order. With a = 3, the pair 3 and 1 covers the whole
    // model and adds nothing, while 3 and 2 adds for Components 2 to 3.
    const int c = std::min(comp(r), comp2()), d = std::max(comp(r), comp2());
    base = kHotelling;
    if (!o2pls && !(c == 1 && d == a)) base += TitleFormat(" for Components %d to %d", c, d);
  } else {
    found = false;
  }
  if (!found) {
    found = true;
    if (y == "BatchT2Range" && againstNum) {
      base = TitleFormat("Hotelling\xE2\x80\x99s T2 Range Control Chart for Components %d to %d",
                       std::min(comp(r), comp2()), std::max(comp(r), comp2()));
    } else if (n == 1 && y == "DModX" && againstNum) {
      base = "Distance to Model" + suffix(comp(r));
    } else if (y == "BatchDModX" && againstNum) {
      base = "Distance to Model X Control Chart" + suffix(comp(r));
    } else if (n == 1 && y == "DModXPS+" && againstNum) {
      base = "Distance to Model Combined" + suffix(comp(r));
    } else if (y == "BatchVariable" && againstNum) {
      base = "Variable Trend Control Chart";
    } else if (y == "BatchObsVSTimeMat" && againstNum) {
      base = "Observation vs. Predicted $Time(normalized)";
    } else if ((n == 1 || n == 2) && xr != nullptr && ((y == "p" && x == "p") || (y == "WStar" && x == "WStar"))) {
      if (o2pls)
        base = "Loadings" + classes();
      else
        base = TitleFormat(ViewType == Column ? "Loadings Comp[%d] and Comp[%d]" : "Loadings Comp[%d] vs. Comp[%d]",
                         comp(xr), comp(r));
    } else if (n == 1 && xr != nullptr && TitleNameIn(y, {"p", "WStarC", "WStar"}) && againstNum) {
      base.Format("Loadings for Component %d%s", comp(r), classes().GetString());
    } else if (n == 1 && y == "YVar" && x == "YPred") {
      base = "Observed vs. Predicted " + yName(xr->miIndex1) + suffix(comp(xr));
    } else if (n == 1 && y == "CoeffCS" && againstNum) {
      base = "Coefficients";
      const CString name = yName(r->miIndex1);
      if (!name.IsEmpty()) base += " for " + name;
      base += suffix(comp(r)) + classes();
    } else if (IsGoodnessOfFitPlot()) {
      base = "Goodness of Fit";
    } else if (IsR2VQ2VPlot()) {
      base = "X/Y Overview" + suffix(comp(r));
    } else if (IsLoadingsBiPlot()) {
      base = o2pls ? CString("Loadings Bi Plot") : TitleFormat("Loadings Bi Plot Comp[%d] vs. Comp[%d]", comp(xr), comp(r));
    } else if (n == 1 && y == "VarDS" && x == "VarDS" && project != nullptr) {
      // The numbers are 1-based, and one that is out of range contributes an empty name.
      const auto names = [&](const std::vector<int>& numbers) {
        std::vector<CString> out;
        for (int k : numbers) out.push_back(FirstIDName(project->GetVariableNames(), k));
        return JoinNames(out, 3);
      };
      base.Format("Variable Plot %s vs. %s", names(r->mIndexes1).GetString(), names(xr->mIndexes1).GetString());
    } else if (n == 1 && y == "ObsDS" && x == "ObsDS" && project != nullptr) {
      const auto first = [&](const OzProjectData* q) {
        return q->mIndexes1.empty() ? CString() : FirstIDName(project->GetObservationNames(), q->mIndexes1.front());
      };
      base.Format("Observation Plot %s vs. %s", first(r).GetString(), first(xr).GetString());
    } else if ((y == "VarDS" || y == "ObsDS") && againstNum) {
      bool same = true;
      // The branch is entered on the first series alone, so the others are checked here; a mixture
      // of variables and observations is simply called a trend.
      for (int i = 0; i < n; ++i) same = same && GetSeries(0, i)->GetName() == y;
      if (!same)
        base = "Trend";
      else if (y == "ObsDS")
        base = n == 1 ? "$(Observation;sc)" : "$(Observation;Pl)";
      else if (n > 1)
        base = "Variable";
      else if (project != nullptr && !r->mIndexes1.empty())
        base = FirstIDName(project->GetVariableNames(), r->mIndexes1.front());
    } else {
      found = false;
    }
  }
  // From here the cases need a single series against Num, which lets them test the y name alone.
  if (!found && n == 1 && againstNum) {
    found = true;
    if (y == "VIP") {
      base = "Variable Importance" + suffix(comp(r));
    } else if (y == "XVar") {
      base = model ? FirstIDName(model->GetXVariables(), r->miIndex1) : CString();
    } else if (y == "YVar") {
      base = yName(r->miIndex1);
    } else if (y == "YVarRes") {
      base = (MakeNormalProbabilityPlot ? "Residual Normal Probability for " : "Residuals for ") + yName(r->miIndex1);
    } else if (y == "YPred" || (y == "YPredPS" && r->miIndex1 != 0)) {
      // YPredPS without a Y variable index does not match here. It falls through to the general
      // titles for plots against Num further down.
      base = "Predicted " + yName(r->miIndex1) + suffix(comp(r));
    } else if (y == "YPredPScvSE") {
      const int c = comp(r);
      const CString name = yName(r->miIndex1);
      // The complete model is tested first, so a one-component model gets the text without a
      // component count.
      if (c == a)
        base.Format("Standard Error of Cross Validation for Predicted %s", name.GetString());
      else if (c == 1)
        base.Format("Standard Error of Cross Validation for %s after 1 Component", name.GetString());
      else
        base.Format("Standard Error of Cross Validation for %s after %d Components", name.GetString(), c);
    } else if (y == "YPredcv") {
      base = "Cross Validation for Predicted " + yName(r->miIndex1) + suffix(comp(r));
    } else if (y == "VarAvg") {
      // The two texts are the whole title, without the finishing notes.
      return model && model->GetClasses(false).size() > 1 ? "Variable Averages by Group" : "Variable Averages";
    } else if (y == "SSY") {
      base = "Y Variance vs. Components";
    } else {
      found = false;
    }
  }
  if (!found) {
    if (y == "XObs" && againstNum) {
      base = ExpandLingo("$(Observation;Pl)");
    } else if (n == 1 && y == "VIP" && x == "CoeffCS") {
      base = "Coefficients vs. VIP";
    } else if (y == "BatchVIP") {
      OzmiraProject* raw = GetCurrentProject(true);
      std::shared_ptr<OzmiraModel> rawModel = raw != nullptr ? raw->GetActiveModel() : nullptr;
      const int low = rawModel ? rawModel->GetModelType(false) & 0xF : 0;
      base = TitleFormat("Batch Variable Importance for Component %d", comp(r));
      // The Y variable is named only if the raw-data project's model has Y variables, by the same
      // three bases that the plot sections test.
      if (low == 2 || low == 4 || low == 8) base += ", " + yName(r->miIndex1);
    } else if (IsSPlot()) {
      const int scaling = Configuration->scaling.kind;
      // For any other scaling the title still appears, with the requirement on a second line;
      // TidyTitle keeps single line breaks.
      if (scaling == 2 || scaling == 3)
        base = "S-Plot" + classes();
      else
        base.Format("S-Plot%s\n(Pareto or Center scaling is required for the S-Plot.)", classes().GetString());
    } else if (againstNum) {
      bool raw = true;
      // One series that is not raw data is enough to change the title for the whole plot.
      for (int i = 0; i < n; ++i) raw = raw && IsRawDataSeriesName(GetSeries(0, i)->GetName());
      base = raw ? "Variable Trends" : "Variables and Scores";
    } else if (y.Find("Batch") >= 0) {
      // Such a plot has no derived name. The title is then whatever the header format gives with
      // an empty long name.
      base.Empty();
    } else {
      std::vector<CString> names;
      CString xName;
      std::shared_ptr<ProjectData> data;
      // As a last resort the title is built from the row names of the plotted data: the first n
      // rows are the y series and the row after them is the x axis. Both reads are bounded by the
      // number of rows, so missing data leaves the names empty.
      GetGroupData(data, 0, 0, false, false);
      const int m = project != nullptr ? project->GetActiveModelNumber() : 0;
      if (data) {
        for (int i = 1; i <= std::min(n, data->SizeRows()); ++i) names.push_back(TitleText(data->GetRowName(i, 1), m));
        if (data->SizeRows() > n) xName = TitleText(data->GetRowName(n + 1, 1), m);
      }
      base.Format("%s vs. %s", JoinNames(names, -1).GetString(), xName.GetString());
    }
  }
  return FinishTitle(base);
}

// Puts the base title into the configured header format with the colouring and data sources, then
// tidies the result. A plot without series gets the base back unchanged.
CString OzDataSeries::FinishTitle(const char* base) const {
  if (!HasSeries()) return base;
  const OzProjectData* r = GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  const CString y = r->GetName();
  CString format = Configuration->plotSettings.GetHeaderFormat();
  CString longName = CalculateHistogram ? CString("Histogram for ") : CString();
  longName += base;

  CString colorBy;
  if (IsColorByApplicable() && project != nullptr) {
    int h = GetColorBy();
    const int ids = project->GetNumObservationIDLabels();
    const int variables = project->GetNumVariables();
    // With colour type 4, an index beyond the variables is replaced by the configured one before
    // it is looked up.
    if (Configuration->colorBy.type == 4 && h > variables + ids - 1) h = Configuration->colorBy.index;
    if (h >= 1) {
      // The index runs through identifiers first, then variables, then the variables once more.
      // With 3 identifiers and 10 variables, 2 is a label, 3 to 12 are variables 1 to 10, and 13
      // is variable 1 again. Index 0 or less gives no colour text.
      if (h <= ids - 1) {
        const std::vector<CString>& labels = project->GetObservationIDLabels();
        if (h < static_cast<int>(labels.size())) colorBy = labels[h];
      } else if (h > variables + ids - 1) {
        colorBy = FirstIDName(project->GetVariableNames(), h - ids - variables + 1);
      } else {
        colorBy = FirstIDName(project->GetVariableNames(), h - ids + 1);
      }
    }
  }

  CString sources;
  // A plot of the workset alone, a single 0, says nothing of its source, so the blocks of the
  // header format that depend on it vanish.
  if (!(Predictions.size() == 1 && Predictions.front() == 0) && project != nullptr) {
    sources = Predictions.size() > 1 ? "Data sources: " : "Data source: ";
    const bool columnOrList = ViewType == Column || ViewType == List;
    std::size_t index = 0;
    for (int s : Predictions) {
      ++index;
      if (s < 0) continue;
      sources += project->GetDataSetName(s == 0 ? 1 : s, s == 0);
      // A column plot or list names only its first usable source, without the short name.
      if (columnOrList) break;
      if (Predictions.size() > 1) sources += " (" + GetDataSetShortName(s == 0 ? 1 : s) + ")";
      if (index != Predictions.size()) sources += ", ";
    }
    if (columnOrList && Predictions.front() == 0) sources.Empty();
    // The separator is written before it is known whether another name follows. For the sources 2
    // and -1 the negative one is skipped, and the comma and blank left behind are cut here.
    sources.TrimRight(", ");
  }

  // Series with Batch in their name get no level text; their own titles already speak of batches.
  if (y.Find("Batch") < 0 && project != nullptr && project->GetProject() != nullptr) {
    if (project->GetProject()->IsBatchProject())
      longName += " for the Observation Level";
    else if (project->GetProject()->IsUpperLevel() && project->IsBatchProject())
      longName += " for the Batch Level";
  }
  CString title = ExpandTitleTemplate(
      format, {{"$(ColorBy)", colorBy}, {"$(DataSources)", sources}, {"$(PlotLongName)", longName}});
  TidyTitle(title);
  // Added after TidyTitle, so the note's leading blank and brackets are not touched. A series from
  // the connected project gets no note, as these are the filters of the current project.
  if (project != nullptr && !r->mbConnectedProject) title += SpectralFilterNote(project->GetFilterSettings());
  return title;
}

// Names the points on both sides of a contribution, from mIndexes1 into from and mIndexes2 into
// to. Both lists are emptied first, so they are empty when no series or project is there.
void OzDataSeries::GetContributionNames(std::list<CString>& from, std::list<CString>& to, bool byGroups) const {
  from.clear();
  to.clear();
  if (!HasSeries()) return;
  const OzProjectData* r = GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  if (nc == nullptr) return;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  const int ids = project->GetNumObservationIDLabels();
  // The column the points are labelled by, and the one they are grouped by:
  // the source plot's colour-by identifier while that plot is shown.
  int label = ObservationLabelChoice.Column;
  // The explicit choice comes first, then the plot's label column; a column outside 1 to ids falls
  // back to the primary identifier.
  if (label <= 0) label = GetLabelColumn(true);
  if (label <= 0 || label > ids) label = 1;
  int group = label;
  auto* holder = static_cast<OzDataSeriesHolder*>(Owner);
  // The owner may have been closed since this series was made. IsHolderShown only compares its
  // address with the open views, so the pointer is not followed until a match is found.
  if (holder != nullptr && IsHolderShown(holder))
    if (const OzDataSeries* source = holder->GetDataSeries()) {
      // Colour indexes count identifiers from 0 and columns from 1, so index 1 is column 2. An
      // index that stands for a variable lies above ids and leaves the grouping at the label
      // column.
      const int c = source->GetColorBy() + 1;
      if (c >= 1 && c <= ids) group = c;
    }
  const NCObservations* observations = nc->GetObservations();
  const auto userID = [observations](unsigned long id, int column) {
    const VarObsInfo* info = observations != nullptr && id != 0 ? (*observations)[id] : nullptr;
    return info != nullptr ? CString(info->GetUserID(column)) : CString();
  };
  // Two parallel lists over all observations of the fitted model. They give the full size of each
  // group, against which CountsMatch measures the chosen points. Without a fitted model they stay
  // empty.
  std::list<CString> modelLabels, modelGroups;
  if (ProjectionModel* fitted = model ? model->GetModel() : nullptr)
    if (const NCIntegralVector<unsigned long, 0>* obs = fitted->GetObsIDs())
      for (int i = 1; i <= obs->Size(); ++i) {
        modelLabels.push_back(userID((*obs)[i], label));
        modelGroups.push_back(userID((*obs)[i], group));
      }
  // Set 0 means the workset and is read from dataset 1. The reference is held until both lists are
  // named, because rows points into the dataset.
  NCDataSet* dataSet = nc->GetDataSet(nc->GetDataSetNumber(r->miPredictionSet != 0 ? r->miPredictionSet : 1));
  const NCIntegralVector<unsigned long, 0>* rows = dataSet != nullptr ? dataSet->GetObsIDs() : nullptr;
  const auto name = [&](const std::vector<int>& list, std::list<CString>& out) {
    std::list<CString> groups, labels, primary;
    for (int e : list) {
      // Workset indexes count the model's observations and must be mapped to dataset rows; those
      // of a prediction set are dataset rows already. A row outside the dataset gets id 0 and an
      // empty name but still takes its place in the list.
      const int row = r->miPredictionSet == 0 && model ? model->ModelToDatasetObservation(e, r->miPhaseNumber) : e;
      const unsigned long id = rows != nullptr && row >= 1 && row <= rows->Size() ? (*rows)[row] : 0;
      groups.push_back(userID(id, group));
      labels.push_back(userID(id, label));
      primary.push_back(userID(id, 1));
    }
    // Whole groups are named by the group, else the observations by their
    // primary identifiers.
    if (byGroups && group != 1 && CountsMatch(modelGroups, groups, out)) return;
    // The colour grouping is tried before the labels, and column 1 is left out because it is the
    // primary identifier used below anyway. A failed attempt has already filled out, which the
    // assignment after it overwrites.
    if (byGroups && label != 1 && CountsMatch(modelLabels, labels, out)) return;
    out = primary;
  };
  name(r->mIndexes1, from);
  name(r->mIndexes2, to);
  // The early returns above leave only the lambda, so this line is reached after both lists and
  // gives back the one reference.
  if (dataSet != nullptr) dataSet->DecrementUseCount();
}

// Compares addresses only and never uses the holder itself, so it may be called with a pointer to
// a view that is gone. A frame counts only by its active view: a holder in another pane is
// reported as not shown.
bool IsHolderShown(const OzDataSeriesHolder* holder) {
  if (holder == nullptr) return false;
  std::vector<CMDIChildWnd*> frames;
  GUIUtilities::GetMDIChildWnds(&frames, false);
  for (CMDIChildWnd* frame : frames)
    if (frame != nullptr && dynamic_cast<OzDataSeriesHolder*>(frame->GetActiveView()) == holder) return true;
  return false;
}

// Opens the file-local BatchParts to other callers under the same contract: false leaves both
// lists untouched.
bool BatchContributionParts(const OzProjectData& request, std::vector<CString>& first, std::vector<CString>& second,
                            int source) {
  return BatchParts(request, first, second, source);
}

std::vector<CString> BatchDModXContributionNames(const OzProjectData& request, int source) {
  // A batch plot's point is a batch at a time, several points a group.
  std::vector<CString> names;
  OzmiraProject* current = GetCurrentProject(false);
  const std::vector<int>& a = request.mIndexes1;
  if (current == nullptr || current->GetProject() == nullptr) return names;
  const CString batch = BatchNameOf(current, a.empty() ? 0 : a[0], source);
  // Gives a single name: up to two entries are read as a batch and its time, more as a group named
  // after the first entry's batch. An empty list gives an empty batch name and time 0, not an
  // empty result.
  names.push_back(a.size() <= 2 ? BatchAtTime(batch, BatchTimeOf(a)) : batch + ":Group");
  return names;
}
