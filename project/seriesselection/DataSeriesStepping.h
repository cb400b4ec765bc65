#pragma once
// The steps a plot or list takes through its data with the arrow keys: the
// next or previous component, X term, Y term, variable or observation.
// Each function object is applied to a selection and changes its series in
// place. The targets are visited as X axis, Y axis, then the listed series;
// each target steps by itself, so one that is already at its end keeps its
// value while the others move, and only a target that stepped is stored
// back (which marks the selection dirty and tells its listeners). No step
// wraps around; only the component steps go past the last component, to
// -1, "the last component", which follows the model when it is refitted.
//
// Errors of the project (a model, dataset or prediction set that cannot be
// loaded) pass through to the caller.
#include "project/seriestypes/ProjectVector.h"

class ColumnIDs;
class NCProject;
class ProjectVectorData;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

// Which targets of a selection a term step changes; a bit mask.
enum CheckType : int { CheckNone = 0, CheckXAxis = 1, CheckYAxis = 2, CheckSeries = 4 };

constexpr CheckType operator|(CheckType a, CheckType b) {
  return static_cast<CheckType>(static_cast<int>(a) | static_cast<int>(b));
}

// -1 as a bound: the series' own (first or last) component.
class SelectNextComponent {
public:
  SelectNextComponent(ProjectVector::ComponentType type, bool onXAxis, int maximum);
  // The X axis when onXAxis, else every listed series; then the reference
  // series of a subtracting transformation.
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool NextComponent(const NCProject* project, ProjectVectorData& series) const;

  ProjectVector::ComponentType type;
  bool onXAxis;
  int maximum;
};

class SelectPrevComponent {
public:
  SelectPrevComponent(ProjectVector::ComponentType type, bool onXAxis, int minimum, int maximum);
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool PrevComponent(const NCProject* project, ProjectVectorData& series) const;

  ProjectVector::ComponentType type;
  bool onXAxis;
  int minimum;
  int maximum;
};

// X terms. With a restriction (borrowed; it must outlive the object) the
// step goes to the term named by the neighbouring restriction column:
// position 0 or less looks the series' current term up among the
// restriction's terms, position p (from 1) takes column p + 1 (p - 1).
class SelectNextXVar {
public:
  SelectNextXVar(CheckType check, const ColumnIDs* restriction, int position);
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  CheckType check;
  const ColumnIDs* restriction;
  int position;
};

class SelectPrevXVar {
public:
  SelectPrevXVar(CheckType check, const ColumnIDs* restriction, int position);
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  CheckType check;
  const ColumnIDs* restriction;
  int position;
};

// Y terms, or the Y variable of a contribution series. Targets: the X
// axis (bit 1) and every listed series (bit 4).
class SelectNextYVar {
public:
  SelectNextYVar(CheckType check, const ColumnIDs* restriction);
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  CheckType check;
  const ColumnIDs* restriction;
};

class SelectPrevYVar {
public:
  SelectPrevYVar(CheckType check, const ColumnIDs* restriction);
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  CheckType check;
  const ColumnIDs* restriction;
};

// Variable and observation numbers step through the numbers of the data
// the series comes from, in its order; a number that is not among them
// does not move. The X axis when onXAxis, else every listed series.
class SelectNextVariable {
public:
  explicit SelectNextVariable(bool onXAxis = false) : onXAxis(onXAxis) {}
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  bool onXAxis;
};

class SelectPrevVariable {
public:
  explicit SelectPrevVariable(bool onXAxis = false) : onXAxis(onXAxis) {}
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  bool onXAxis;
};

class SelectNextObservation {
public:
  explicit SelectNextObservation(bool onXAxis = false) : onXAxis(onXAxis) {}
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectNext(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  bool onXAxis;
};

class SelectPrevObservation {
public:
  explicit SelectPrevObservation(bool onXAxis = false) : onXAxis(onXAxis) {}
  void operator()(SelectDataSeriesData* selection) const;

private:
  bool SelectPrev(NCProject* project, const ProjectVectorData& in, ProjectVectorData& out) const;

  bool onXAxis;
};

}  // namespace DataSeriesUtilities
