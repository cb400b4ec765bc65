#pragma once
// Which controls the plot task pane shows for the active data-series view,
// section by section, with their captions.
#include <list>

#include "platform/classlib/CString.h"

class OzDataSeries;
class OzDataSeriesHolder;

struct PlotSectionContext {
  OzDataSeriesHolder* Holder = nullptr;
  OzDataSeries* Series = nullptr;
  bool XEnabled = true;
  bool YEnabled = true;
  bool ZEnabled = true;
};

struct SectionChoice {
  CString Name;
  int Component = 0;
  bool operator==(const SectionChoice&) const = default;
};

// An S-plot view (holder title "S-Plot") offers no component choices.
bool IsXSectionEnabled(PlotSectionContext& context);
bool IsYSectionEnabled(PlotSectionContext& context);
bool IsZSectionEnabled(PlotSectionContext& context);
CString GetXAxisCaption(PlotSectionContext& context);
bool HasXComponentChoice(PlotSectionContext& context);
std::list<SectionChoice> GetSPlotXChoices(PlotSectionContext& context);
CString GetZAxisCaption(PlotSectionContext& context);
// caption and id (0: no control) of one section number.
void GetSectionCaption(PlotSectionContext& context, CString& caption, int section, int& id);
