#include "app/core/feedback/RunStage.h"

#include <cctype>

#include "platform/ncutil/NCProgress.h"
#include "utilities/Exception.h"

namespace {
RunProgress* g_currentRun = nullptr;
}  // namespace

RunProgress::RunProgress() : m_previous(g_currentRun) {
  // Nested inside another run (a run started from a run's own code), the
  // outer one shows the stages.
  if (m_previous == nullptr) {
    // A Ctrl-C before the run began still counts: the new progress would
    // clear it.
    const bool asked = NCProgress::IsBreakRequested();
    m_progress = std::make_unique<NCProgress>("Starting", 0.0f, 1.0f, true, true);
    if (asked) NCProgress::RequestBreak();
  }
  g_currentRun = this;
}

RunProgress::~RunProgress() { g_currentRun = m_previous; }

RunProgress* RunProgress::Current() { return g_currentRun; }

RunStage::RunStage(const char* name) {
  CheckRunBreak();
  RunProgress* run = RunProgress::Current();
  while (run != nullptr && !run->m_progress) run = run->m_previous;
  if (run == nullptr) return;
  run->m_stage = name != nullptr ? name : "";
  for (RunProgress* inner = RunProgress::Current(); inner != nullptr && inner != run; inner = inner->m_previous)
    inner->m_stage = run->m_stage;
  // The stage starts its bar empty: the previous stage's full bar beside
  // the new name would tell that the new stage's work is already done.
  run->m_progress->SetValue(0.0f);
  run->m_progress->SetText(run->m_stage.c_str());
}

void CheckRunBreak() {
  if (NCProgress::IsBreakRequested()) throw CancelException(CancelledRunReason().c_str());
}

std::string CancelledRunReason() {
  const RunProgress* run = RunProgress::Current();
  std::string stage = run != nullptr ? run->StageName() : std::string();
  // The progress line shows "Fitting the model"; the sentence goes on in lower case.
  if (!stage.empty()) stage[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(stage[0])));
  return stage.empty() ? "Cancelled." : "Cancelled while " + stage + ".";
}
