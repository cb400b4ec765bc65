/*
 * Rewrites the requests held by a data series when a choice is made in a list, and reads the
 * current choices back out of them. Requests are created by name from the registry, filled in, and
 * then handed to the series as raw pointers. Small edits change requests in place, while the
 * phase, observation and variable choices empty groups and build them anew. Those rebuilds copy
 * what they need from the first request of group 0 beforehand, so that request has to exist.
 * Indexes stored in requests are 1-based, while items of the variable list are 0-based.
 */
#include "app/plottasks/SeriesChoices.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "app/dataseries/OzDataSeries.h"
#include "app/projectdata/OzProjectData.h"
#include "numeric/containers/MissingValue.h"

namespace {

OzProjectData* NewSeriesRequest(const char* name) { return OzProjectDataRegistry::Instance().Create(name); }

bool IsXAxisChoiceName(const CString& name) { return name == "CoeffCS" || name == "WStar" || name == "p"; }

// A request by name with the prototype's settings and its components
// lowered to limit.
OzProjectData* NewPhaseRequest(const CString& name, const OzProjectData& prototype, int limit) {
  OzProjectData* request = NewSeriesRequest(name);
  if (request == nullptr) return nullptr;
  request->CopySettings(prototype);
  // The limit only lowers: with limit 3, components 5 and 2 become 3 and 2. A component of -1 is
  // below any real limit and so stays -1.
  if (limit != -1) {
    request->miComponent1 = std::min(request->miComponent1, limit);
    request->miComponent2 = std::min(request->miComponent2, limit);
  }
  return request;
}

void EmptyAllGroups(OzDataSeries& series) {
  for (int g = 0; g < series.GetGroupCount(); ++g) series.ClearGroup(g);
  series.KeepFirstGroup();
}

bool SetNumAxis(OzDataSeries& series, int group) {
  OzProjectData* num = NewSeriesRequest("Num");
  if (num == nullptr) return false;
  series.SetXAxisSeries(group, num);
  return true;
}

// The per-phase rebuild shared by the phase list and the "Aligned" box.
// alignedState: -1 keeps the prototype's state (the phase list), else the
// box's state.
bool RebuildPerPhase(OzDataSeries& series, const std::vector<int>& phases, int limit, int alignedState) {
  const OzProjectData* first = series.GetSeries(0, 0);
  if (first == nullptr) return false;
  const CString name = first->GetName();
  // The name and settings are copied into a separate prototype because first belongs to group 0,
  // which is emptied before the new requests are made.
  std::unique_ptr<OzProjectData> prototype(NewSeriesRequest(name));
  if (!prototype) return false;
  prototype->CopySettings(*first);
  const bool vip = alignedState < 0 && name == "BatchVIP";
  EmptyAllGroups(series);
  int g = 0;
  for (size_t i = 0; i < phases.size(); ++i) {
    const int p = phases[i];
    // For "BatchVIP" g stays 0 through the whole loop, so the "Num" axis is set for the first
    // phase only.
    if (!(vip && i > 0) && !SetNumAxis(series, g)) return false;
    OzProjectData* a = NewPhaseRequest(name, *prototype, limit);
    if (a == nullptr) return false;
    a->mIndexes2 = {p};
    if (alignedState >= 0) a->mbAligned = alignedState != 0;
    // Read before the request is handed to the series, as it decides below whether the twin needs
    // a group of its own.
    const bool aligned = a->mbAligned;
    series.AddSeries(a, g);
    if (vip) continue;
    if (!aligned) {
      ++g;
      if (!SetNumAxis(series, g)) return false;
    }
    OzProjectData* b = NewPhaseRequest(name, *prototype, limit);
    if (b == nullptr) return false;
    // The twin differs from a in its Indexes1: {0} replaces the prototype's list, which a keeps.
    // ApplyBatchChoice relies on this entry to leave twins alone.
    b->mIndexes1 = {0};
    b->mIndexes2 = {p};
    b->mbAligned = true;
    series.AddSeries(b, g);
    ++g;
  }
  return true;
}

// Group 0 emptied and refilled by make; when make adds nothing the old
// first request goes back.
template <class Make>
bool RefillFirstGroup(OzDataSeries& series, Make make) {
  const OzProjectData* first = series.GetSeries(0, 0);
  if (first == nullptr) return false;
  // The copy outlives ClearGroup, so make can still read the old settings from it. It is released
  // to the series only if make added nothing; otherwise it is deleted on return.
  std::unique_ptr<OzProjectData> kept(first->Clone());
  kept->CopySettings(*first);
  series.ClearGroup(0);
  if (!make(*kept)) return false;
  if (series.GetSeriesCount(0) == 0) series.AddSeries(kept.release(), 0);
  return true;
}

}  // namespace

bool OffersXAxisChoices(const OzDataSeries& series) {
  if (series.GetGroupCount() < 1 || series.GetSeriesCount(0) != 1) return false;
  const OzProjectData* first = series.GetSeries(0, 0);
  const OzProjectData* x = series.GetXAxisSeries(0);
  return first != nullptr && first->GetName() == "PCorr" && x != nullptr && IsXAxisChoiceName(x->GetName());
}

std::vector<AxisChoice> GetXAxisChoices(const OzDataSeries& series) {
  if (!OffersXAxisChoices(series)) return {};
  return {{"CoeffCS", -1}, {"WStar", 1}, {"p", 1}};
}

CString AxisChoiceText(const CString& name) {
  if (name == "WStar") return "w* (Covariance)";
  if (name == "CoeffCS") return "CoeffCS (X Effects)";
  if (name == "p") return "p (Loadings)";
  return name;
}

// The request is made before the axis is touched, so an unknown name leaves the series as it was.
bool ApplyAxisChoice(OzDataSeries& series, const AxisChoice& choice) {
  OzProjectData* request = NewSeriesRequest(choice.Name);
  if (request == nullptr) return false;
  request->miIndex1 = 1;
  request->miComponent1 = choice.Number;
  series.SetXAxisSeries(0, request);
  return true;
}

bool IsCorrelationPair(const OzDataSeries& series) {
  const OzProjectData* first = series.GetSeries(0, 0);
  const OzProjectData* x = series.GetXAxisSeries(0);
  if (first == nullptr || x == nullptr) return false;
  const CString a = first->GetName(), b = x->GetName();
  return (a.CompareNoCase("TCorr") == 0 && b.CompareNoCase("PCorr") == 0) ||
         (a.CompareNoCase("PCorr") == 0 && b.CompareNoCase("TCorr") == 0);
}

// Modes 1 and 2 both look at the first request of group 0 and differ only in which of its
// components they return. An unknown mode finds no request and gives 0.
int GetComponentOfMode(const OzDataSeries& series, int mode) {
  const OzProjectData* request = nullptr;
  switch (mode) {
    case ComponentOfXAxis: request = series.GetXAxisSeries(0); break;
    case FirstComponent:
    case SecondComponent: request = series.GetSeries(0, 0); break;
    case ComponentOf3DAxis: request = series.GetAxis3DSeries(0); break;
    default: break;
  }
  if (request == nullptr) return 0;
  return mode == SecondComponent ? request->miComponent2 : request->miComponent1;
}

void ApplyComponentChoice(OzDataSeries& series, int mode, int d) {
  // Decided once from group 0 for the whole series; tcorr then checks in each group that the first
  // request is the "TCorr" one.
  const bool pair = IsCorrelationPair(series);
  for (int g = 0; g < series.GetGroupCount(); ++g) {
    OzProjectData* first = series.GetSeries(g, 0);
    const bool tcorr = pair && first != nullptr && first->GetName().CompareNoCase("TCorr") == 0;
    switch (mode) {
      case ComponentOfXAxis:
        // In a pair led by "TCorr" the two requests hold the same components crosswise. Choosing 3
        // here sets component2 of the first request and component1 of the X-axis request to 3.
        // Choosing 2 as the first component then leaves the first request at (2, 3) and the X axis
        // at (3, 2).
        if (tcorr) first->miComponent2 = d;
        if (OzProjectData* x = series.GetXAxisSeries(g)) x->miComponent1 = d;
        break;
      case FirstComponent:
        for (int i = 0; i < series.GetSeriesCount(g); ++i) series.GetSeries(g, i)->miComponent1 = d;
        if (tcorr)
          if (OzProjectData* x = series.GetXAxisSeries(g)) x->miComponent2 = d;
        break;
      case SecondComponent:
        for (int i = 0; i < series.GetSeriesCount(g); ++i) series.GetSeries(g, i)->miComponent2 = d;
        break;
      case ComponentOf3DAxis:
        if (OzProjectData* z = series.GetAxis3DSeries(g)) z->miComponent1 = d;
        break;
      default: break;
    }
  }
}

// Both lists must already be sorted, as std::set_intersection requires: {1, 2, 4} and {2, 4, 5}
// give {2, 4}.
std::vector<int> IntersectAscending(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

void ApplyBatchChoice(OzDataSeries& series, const std::vector<int>& batches) {
  for (int g = 0; g < series.GetGroupCount(); ++g) {
    OzProjectData* first = series.GetSeries(g, 0);
    // A first entry of 0 marks the aligned twins built by RebuildPerPhase, and an empty list names
    // no batch; both are left unchanged. Only the first request of a group is looked at.
    if (first != nullptr && !first->mIndexes1.empty() && first->mIndexes1.front() > 0) first->mIndexes1 = batches;
  }
}

bool ApplyPhaseChoice(OzDataSeries& series, const std::vector<int>& phases, int limit) {
  return RebuildPerPhase(series, phases, limit, -1);
}

bool ApplyAlignedChoice(OzDataSeries& series, const std::vector<int>& phases, bool aligned) {
  // A state of 0 or 1 also switches off the "BatchVIP" special case, so here those requests get
  // twins and groups like any other.
  return RebuildPerPhase(series, phases, -1, aligned ? 1 : 0);
}

bool ApplyObservationChoice(OzDataSeries& series, const std::vector<int>& observations) {
  return RefillFirstGroup(series, [&](const OzProjectData& kept) {
    // Adding nothing but returning true makes RefillFirstGroup put the old request back.
    if (observations.empty()) return true;
    OzProjectData* request = NewSeriesRequest("XObs");
    if (request == nullptr) return false;
    request->mIndexes1 = observations;
    request->miPredictionSet = kept.miPredictionSet;
    request->mbConnectedProject = kept.mbConnectedProject;
    series.AddSeries(request, 0);
    return true;
  });
}

// Maps requests to list positions, the reverse of ApplyVariableChoice. With X 4, Y 2 and
// Components 3 there are 11 items: 0-3 are X, 4-5 Y, 6-7 predicted Y and 8-10 scores. "YPred" with
// index 1 gives 4 + 2 + 1 - 1 = 6, and "t" with component 2 gives 4 + 4 + 2 - 1 = 9.
std::vector<int> GetCheckedVariableItems(const OzDataSeries& series, const VariableListCounts& n, int lastComponent) {
  std::vector<int> checked;
  const OzProjectData* first = series.GetSeries(0, 0);
  if (first == nullptr) return checked;
  const int count = n.X + 2 * n.Y + n.Components;
  auto check = [&](int item) {
    // Items outside the list are dropped, and an item named by two requests is kept once.
    if (item >= 0 && item < count && std::find(checked.begin(), checked.end(), item) == checked.end())
      checked.push_back(item);
  };
  if (first->GetName() == "BatchVIP") {
    // A "BatchVIP" request carries all its variables in one index list, so the first request alone
    // tells the checked items.
    for (int v : first->mIndexes1) check(v - 1);
  } else {
    for (int i = 0; i < series.GetSeriesCount(0); ++i) {
      const OzProjectData* r = series.GetSeries(0, i);
      const CString name = r->GetName();
      if (name == "XVar" || name == "XVarPS") {
        check(r->miIndex1 - 1);
      } else if (name == "YVar" || name == "YVarPS") {
        check(n.X + r->miIndex1 - 1);
      } else if (name == "YPred" || name == "YPredPS") {
        // Index 0 stands for all predicted Y variables and checks the whole block.
        if (r->miIndex1 == 0)
          for (int y = 0; y < n.Y; ++y) check(n.X + n.Y + y);
        else
          check(n.X + n.Y + r->miIndex1 - 1);
      } else if (name == "t" || name == "tPS") {
        const int c = r->miComponent1 == -1 ? lastComponent : r->miComponent1;
        check(n.X + 2 * n.Y + c - 1);
      }
    }
  }
  std::sort(checked.begin(), checked.end());
  return checked;
}

bool ApplyVariableChoice(OzDataSeries& series, const std::vector<int>& checked, const VariableListCounts& n) {
  const OzProjectData* first = series.GetSeries(0, 0);
  if (first == nullptr) return false;
  if (first->GetName() == "BatchVIP") {
    std::vector<int> positions;
    for (int i : checked) positions.push_back(i + 1);
    // Every request of every group gets the same list, since for "BatchVIP" the groups' requests
    // differ by phase and not by variable.
    for (int g = 0; g < series.GetGroupCount(); ++g)
      for (int i = 0; i < series.GetSeriesCount(g); ++i) series.GetSeries(g, i)->mIndexes1 = positions;
    return true;
  }
  return RefillFirstGroup(series, [&](const OzProjectData&) {
    // Each range test relies on the ones before it having failed, so the order of the branches
    // matters. With the counts 4, 2 and 3, item 9 becomes "t" with component 9 - 4 - 4 + 1 = 2.
    // Negative items are skipped, while an item past the last score leaves request null and ends
    // with false.
    for (int i : checked) {
      OzProjectData* request = nullptr;
      if (i < 0) continue;
      if (i < n.X) {
        if ((request = NewSeriesRequest("XVar"))) request->miIndex1 = i + 1;
      } else if (i < n.X + n.Y) {
        if ((request = NewSeriesRequest("YVar"))) request->miIndex1 = i - n.X + 1;
      } else if (i < n.X + 2 * n.Y) {
        if ((request = NewSeriesRequest("YPred"))) {
          request->miComponent1 = -1;
          request->miIndex1 = i - n.X - n.Y + 1;
        }
      } else if (i < n.X + 2 * n.Y + n.Components) {
        if ((request = NewSeriesRequest("t"))) request->miComponent1 = i - n.X - 2 * n.Y + 1;
      }
      if (request == nullptr) return false;
      series.AddSeries(request, 0);
    }
    return true;
  });
}

std::vector<int> SPlotDefaultMarks(std::vector<float> x, const std::vector<float>& y, bool dropFirstX) {
  // Dropping the value shifts x by one, so the returned positions count along y. The parameter is
  // taken by value, so the caller's vector keeps its first element.
  if (dropFirstX && !x.empty()) x.erase(x.begin());
  const size_t n = std::min(x.size(), y.size());
  auto scaledRange = [n](const std::vector<float>& v, float& low, float& high) {
    bool any = false;
    for (size_t j = 0; j < n; ++j) {
      // Missing values must not widen the range. If an axis has no other values, any stays false
      // and no marks are returned.
      if (IsNCMisVal(v[j])) continue;
      low = any ? std::min(low, v[j]) : v[j];
      high = any ? std::max(high, v[j]) : v[j];
      any = true;
    }
    low *= 0.666f;
    high *= 0.666f;
    return any;
  };
  float xl = 0, xh = 0, yl = 0, yh = 0;
  std::vector<int> marks;
  if (!scaledRange(x, xl, xh) || !scaledRange(y, yl, yh)) return marks;
  for (size_t j = 0; j < n; ++j) {
    // A missing value lies nowhere on the plot and is never marked.
    if (IsNCMisVal(x[j]) || IsNCMisVal(y[j])) continue;
    if ((x[j] < xl || x[j] > xh) && (y[j] < yl || y[j] > yh)) marks.push_back(static_cast<int>(j) + 1);
  }
  return marks;
}
