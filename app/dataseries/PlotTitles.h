#pragma once
// Helpers of the plot titles of a data series (PlotTitles.cpp); the titles
// themselves are OzDataSeries::GetPlotTitle and FinishTitle.
#include <list>
#include <map>
#include <string>

#include "platform/classlib/CString.h"

#include <vector>

class OzDataSeriesHolder;
class OzmiraModel;
class OzProjectData;

// "" when component is the last one, " after 1 Component", or
// " after %d Components".
CString GetComponentSuffix(int component, int componentCount);
// " (Class %s = -1, Class %s = 1)" / " (%s = -1, %s = 1)" for a two-class
// discriminant model of the O2PLS family; empty otherwise.
CString GetClassPairSuffix(OzmiraModel* model);
// out: the distinct texts of chosen, sorted; true when chosen consists of
// whole groups of all.
bool CountsMatch(const std::list<CString>& all, const std::list<CString>& chosen, std::list<CString>& out);
// Whether the holder is the active view of one of the open child windows
// (a holder that was closed is not: only its address is compared).
bool IsHolderShown(const OzDataSeriesHolder* holder);
// "$if{$(Name);text}" kept only where the placeholder has a value, then the
// placeholders replaced and the terminology expanded.
CString ExpandTitleTemplate(const char* format, const std::map<std::string, CString>& values);
// Double blanks and double line breaks made single, blanks before a line
// break dropped, "[]" and "()" removed,
// blanks trimmed at both ends.
void TidyTitle(CString& title);
// The two parts of a scores contribution's texts for a request of an
// aligned or a batch plot, which names its points by batch and time (the
// first part the points, the second the reference): false for any other
// request. A batch plot's batches are named from the list of the data
// source's dataset (source 0, the workset: the primary dataset).
bool BatchContributionParts(const OzProjectData& request, std::vector<CString>& first, std::vector<CString>& second,
                            int source = 0);
// The points of a DModX contribution of a batch plot: "batch:time", or
// "batch:Group" for several; empty without a project.
std::vector<CString> BatchDModXContributionNames(const OzProjectData& request, int source = 0);
