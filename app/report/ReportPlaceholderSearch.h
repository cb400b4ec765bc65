#pragma once
// The placeholders of a report page that show results of the S-plot's
// selection: lists and plots filtered by it and the variable averages.
// When variables are marked, the settings pane offers to regenerate them
// from the marks ("selection") in place of the S-plot's default marks.
#include <memory>

class GenerateReportHelper;
class HtmlDocument;
class HtmlElement;
class PlaceholderItem;

// What a search gives: the element was found (S_OK), the page holds none
// or has no elements (S_FALSE), or the page's SPAN elements could not be
// read (the failure code of the document).
constexpr long kPlaceholderFound = 0;
constexpr long kPlaceholderNotFound = 1;
constexpr long kPlaceholderSearchFailed = static_cast<long>(0x80004005u);

// The first SPAN element of the page, in document order, whose placeholder
// passes IsVarAvgPlaceholder or IsSPlotFilteredPlaceholder; element is
// written only when one is found.
long FindVarAvgPlaceholder(HtmlDocument* document, std::shared_ptr<HtmlElement>& element);
long FindFilteredSeriesPlaceholder(HtmlDocument* document, std::shared_ptr<HtmlElement>& element);

// Finds that element again and lets generator fill it anew from item;
// false when the page holds no such placeholder.
bool ReplaceVarAvgPlaceholder(HtmlDocument* document, PlaceholderItem& item, GenerateReportHelper* generator);
bool ReplaceFilteredSeriesPlaceholder(HtmlDocument* document, PlaceholderItem& item, GenerateReportHelper* generator);

// Whether the page holds a placeholder of either kind.
bool HasSPlotRelatedPlaceholder(HtmlDocument* document);
// The report update of the marks: the first filtered placeholder and the
// first variable-average placeholder take the marks ("'S-Plot'" becomes
// "'selection'" in their data) and are filled again. The number of
// placeholders regenerated.
int UpdateSPlotRelatedPlaceholders(HtmlDocument* document, GenerateReportHelper* generator);
