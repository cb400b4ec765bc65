// The report generator's fill of a page whose conditional section repeats
// once per observation: the section's copies (each with a placeholder of its
// own, as a copy that names the observation's value has) are inserted by the
// first pass over the page and filled by the second. Both passes should grow
// with the number of copies, not with its square: the time per copy
// ("per_copy") stays about the same from 10,000 to 100,000 copies.
//
//   cmake --build build-rel --target report_bench
//   build-rel/bin/report_bench
//
// The program's road to a report (a real project, the conditional section
// over its observations and a scores plot of a million points drawn into its
// PNG) is bench/report_road.sh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"

namespace {

// Answers the conditional section with `copies` paragraphs, each holding a
// placeholder "Value" that it answers with a number.
class CopiesHelper : public GenerateReportHelper {
 public:
  explicit CopiesHelper(int copies) : m_copies(copies) {}

  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    if (item.GetType() == Conditional) {
      std::string html;
      html.reserve(static_cast<std::size_t>(m_copies) * 96);
      for (int i = 1; i <= m_copies; ++i)
        html += "<p>Observation " + std::to_string(i) +
                " lies beyond: <span class=\"OvPlaceholder\" placeholderid=\"Value\"></span></p>";
      return CString(html.c_str());
    }
    if (item.GetPlaceholderID() == "Value") return CString(std::to_string(++m_values).c_str());
    return GenerateReportHelper::OnUpdatePlaceholder(item);
  }

  int Values() const { return m_values; }

 private:
  int m_copies;
  int m_values = 0;
};

const char kPage[] =
    "<html><head><title>Copies</title></head><body><h1>Observations</h1>"
    "<span class=\"OvPlaceholder\" type=\"Conditional\" data=\"[DModXPS+] &gt; [DCrit]\">"
    "<p>Observation iObs lies beyond.</p></span>"
    "<p>End</p></body></html>";

void BM_ConditionalCopies(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  int filled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(kPage);
    CopiesHelper helper(copies);
    state.ResumeTiming();
    const long result = PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false);
    state.PauseTiming();
    if (result != HtmlResult::Ok || helper.Values() != copies) {
      state.SkipWithError("the copies were not all filled");
      break;
    }
    filled = helper.Values();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["copies"] = filled;
  // Seconds per copy, shown with its prefix (us, ms).
  state.counters["per_copy"] = benchmark::Counter(
      static_cast<double>(copies), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ConditionalCopies)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
