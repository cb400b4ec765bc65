/*
 * Finds the report page's S-plot related placeholders among its SPAN elements and has them filled
 * again. Searches, replacements and regenerations all go through FindPlaceholderElementPassing,
 * and the test handed to it decides which of the two kinds is meant. No element is kept between
 * calls: a regeneration searches once to read and change the item, then its replace function
 * searches again for the element to fill. Only the first match of a kind is handled, so later ones
 * on the page stay as they are.
 */
#include "app/report/ReportPlaceholderSearch.h"

#include "app/plottasks/SPlotPlaceholders.h"
#include "platform/html/HtmlDocument.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"

namespace {

typedef bool (*PlaceholderTest)(const PlaceholderItem&);

long FindPlaceholderElementPassing(HtmlDocument* document, PlaceholderTest test, std::shared_ptr<HtmlElement>& element) {
  const std::shared_ptr<HtmlElementCollection> all = document != nullptr ? document->All() : nullptr;
  if (!all) return kPlaceholderNotFound;
  const std::shared_ptr<HtmlElementCollection> spans = all->Tags(L"SPAN");
  if (!spans) return kPlaceholderSearchFailed;
  PlaceholderItem item;
  for (long i = 0, n = spans->Length(); i < n; ++i) {
    HtmlElementPtr span = spans->Item(i);
    // The catalogue is not asked: only the element's own data counts.
    if (!span || !PlaceholderUtilities::GetPlaceholderFromElement(nullptr, span.get(), item)) continue;
    if (test(item)) {
      element = std::move(span);
      return kPlaceholderFound;
    }
  }
  return kPlaceholderNotFound;
}

bool ReplacePlaceholderPassing(HtmlDocument* document, PlaceholderTest test, PlaceholderItem& item,
                               GenerateReportHelper* generator) {
  std::shared_ptr<HtmlElement> element;
  // The generator is checked before the search, so a null one ends the call early and never
  // reaches ReplacePlaceholder.
  if (generator == nullptr || FindPlaceholderElementPassing(document, test, element) != kPlaceholderFound)
    return false;
  PlaceholderUtilities::ReplacePlaceholder(generator, element.get(), item, true, nullptr);
  return true;
}

// The placeholder found by test takes the marks in place of the S-plot's
// default selection and is filled again.
bool RegenerateWithMarks(HtmlDocument* document, PlaceholderTest test,
                         bool (*replace)(HtmlDocument*, PlaceholderItem&, GenerateReportHelper*),
                         GenerateReportHelper* generator) {
  std::shared_ptr<HtmlElement> element;
  PlaceholderItem item;
  // The search reads items without a generator and does not hand its item out, so the element
  // found is read once more, this time with the generator.
  if (FindPlaceholderElementPassing(document, test, element) != kPlaceholderFound ||
      !PlaceholderUtilities::GetPlaceholderFromElement(generator, element.get(), item))
    return false;
  CString data = item.GetData();
  // The quotes are part of the match. Data without the quoted name stays unchanged, yet the
  // placeholder is still refilled and counted.
  data.Replace("'S-Plot'", "'selection'");
  item.SetData(data);
  // replace must search with the same test as above, or this item would fill a placeholder of the
  // other kind.
  return replace(document, item, generator);
}

}  // namespace

long FindVarAvgPlaceholder(HtmlDocument* document, std::shared_ptr<HtmlElement>& element) {
  return FindPlaceholderElementPassing(document, &IsVarAvgPlaceholder, element);
}

long FindFilteredSeriesPlaceholder(HtmlDocument* document, std::shared_ptr<HtmlElement>& element) {
  return FindPlaceholderElementPassing(document, &IsSPlotFilteredPlaceholder, element);
}

bool ReplaceVarAvgPlaceholder(HtmlDocument* document, PlaceholderItem& item, GenerateReportHelper* generator) {
  return ReplacePlaceholderPassing(document, &IsVarAvgPlaceholder, item, generator);
}

bool ReplaceFilteredSeriesPlaceholder(HtmlDocument* document, PlaceholderItem& item, GenerateReportHelper* generator) {
  return ReplacePlaceholderPassing(document, &IsSPlotFilteredPlaceholder, item, generator);
}

bool HasSPlotRelatedPlaceholder(HtmlDocument* document) {
  std::shared_ptr<HtmlElement> element;
  return FindVarAvgPlaceholder(document, element) == kPlaceholderFound ||
         FindFilteredSeriesPlaceholder(document, element) == kPlaceholderFound;
}

int UpdateSPlotRelatedPlaceholders(HtmlDocument* document, GenerateReportHelper* generator) {
  int regenerated = 0;
  // The two kinds are independent: a page without the first still gets the second, and the result
  // runs from 0 to 2.
  if (RegenerateWithMarks(document, &IsSPlotFilteredPlaceholder, &ReplaceFilteredSeriesPlaceholder, generator))
    ++regenerated;
  if (RegenerateWithMarks(document, &IsVarAvgPlaceholder, &ReplaceVarAvgPlaceholder, generator)) ++regenerated;
  return regenerated;
}
