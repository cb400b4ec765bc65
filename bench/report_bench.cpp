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
// BM_CommandStates: what an idle pass of the program asks of an open report
// (the state of every report command on the ribbon and the command bars) on
// a filled page of many placeholders. The main window runs that pass after
// every event it takes, a pointer resting over a plot included, so it is a
// part of every hover's cost while a report is open.
//
// The program's road to a report (a real project, the conditional section
// over its observations and a scores plot of a million points drawn into its
// PNG) is bench/report_road.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/editor/GenerateReportView.h"
#include "platform/window/headless/Driver.h"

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

// A report of `placeholders` filled placeholders, each a heading, a
// sentence and a small table of numbers, as an overview report's plots'
// and lists' captions and tables are.
std::string FilledReport(int placeholders) {
  std::string html = "<html><head><title>Overview</title></head><body><h1>Overview</h1>";
  for (int i = 1; i <= placeholders; ++i) {
    const std::string n = std::to_string(i);
    html += "<h2>Section " + n + "</h2><p>The model's summary:</p><span class=\"OvUpdatedPlaceholder\" placeholderid=\"Item" +
            n + "\"><table><tr><td>R2X</td><td>0." + n + "</td></tr><tr><td>Q2</td><td>0." + n +
            "</td></tr></table></span><p>Comment " + n + ".</p>";
  }
  return html + "</body></html>";
}

void BM_CommandStates(benchmark::State& state) {
  using namespace ReportCommand;
  ui::test::Driver driver{false};
  char folder[] = "/tmp/report-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(folder) + "/report.htm";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    const std::string page = FilledReport(static_cast<int>(state.range(0)));
    std::fwrite(page.data(), 1, page.size(), f);
    std::fclose(f);
  }
  int enabled = 0;
  {
    GenerateReportView view;
    view.Open(path.c_str(), false);
    if (view.GetHtmlDocument() == nullptr) {
      state.SkipWithError("the report did not open");
    } else {
      // The commands the report's ribbon tab and command bars show.
      const UINT ids[] = {Copy, Cut, Paste, PasteUnformatted, Erase, SelectAll, Find, Undo, Redo, Bold, Italic,
                          Underline, AlignLeft, Center, AlignRight, Indent, Outdent, OrderedList, UnorderedList,
                          Hyperlink, Image, ShowTags, ApplyStylesheet, Print, PrintPreview, SaveAs, SaveAs2,
                          ViewInBrowser, InsertFile, Font, ReportProperties, FontDialog, UpdateReport, ResetAll,
                          UpdatePlaceholder, ResetPlaceholder, RemovePlaceholder, RemoveAll, FormatBox, FontNameBox,
                          FontSizeBox, ColorSelector, AutomaticColor, MoreColors, ColorButton, FirstBlockFormat};
      for (auto _ : state) {
        enabled = 0;
        for (UINT id : ids) enabled += view.QueryReportCommand(id).enabled ? 1 : 0;
      }
    }
  }
  std::remove(path.c_str());
  rmdir(folder);
  state.counters["enabled"] = enabled;
}

}  // namespace

BENCHMARK(BM_CommandStates)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConditionalCopies)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
