// Arbitrary bytes as a report template: the page is parsed by the HTML
// layer, its placeholders are counted, filled by the report generator's own
// helper, reset and filled again, and the bytes are also read as the
// condition of a conditional section. Nothing may crash, hang or run away
// (a template that includes itself ends after its bounded passes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "reportgen/ConditionalCalculator.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderUtilities.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/UserComm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (UserComm::SetDefaultUserCommType<MuteUserComm>(), true);
  (void)quiet;
  if (size > (1 << 16)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    ConditionalCalculator calculator;
    if (calculator.Convert_From_Infix_To_Postfix(bytes.substr(0, 512))) calculator.Evaluate();
  } catch (const Exception&) {
  }
  std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(bytes);
  if (!page) return 0;
  static GenerateReportHelper helper;
  try {
    int notUpdated = 0;
    PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated);
    PlaceholderUtilities::HasPlaceholders(page.get());
    PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false);
    PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, false, false);
    PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, true);
    (void)page->Serialize();
  } catch (const Exception&) {
  }
  return 0;
}
