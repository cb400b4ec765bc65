#include "app/core/feedback/BreakWindowProgress.h"

#include <cmath>
#include <stdexcept>

#include "platform/window/UiContext.h"
#include "winframework/progress/Progress.h"

BreakWindowProgress::BreakWindowProgress(CWnd* parent, const char* text)
    : m_progress(std::make_unique<Progress>(parent, text, 0.0f, 1.0f, false, true, true, nullptr, nullptr, "Cancel")) {
  m_previous = NCProgress::SetObserver(this);
}

BreakWindowProgress::~BreakWindowProgress() {
  // Only the observer in place is replaced: one installed after this one
  // stays.
  NCProgressObserver* current = NCProgress::SetObserver(m_previous);
  if (current != this) NCProgress::SetObserver(current);
  // The break asked for here was this work's: the next work starts afresh.
  if (m_progress->IsBreakPressed()) NCProgress::ClearBreak();
  m_progress.reset();
}

bool BreakWindowProgress::WasCancelled() const { return m_progress->IsBreakPressed(); }

bool BreakWindowProgress::OnUiThread() const {
  // The work's helper threads report too; only the UI thread touches the window.
  try {
    ui::Context::Get().AssertUiThread();
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

void BreakWindowProgress::Answer(bool goOn) {
  if (!goOn) NCProgress::RequestBreak();
}

void BreakWindowProgress::Started(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->Started(progress);
  // The outermost progress is the run's, which names its stages as texts;
  // the steps inside it name themselves when they start.
  if (m_outermost == nullptr) {
    m_outermost = &progress;
    return;
  }
  if (OnUiThread() && !progress.GetText().empty()) Answer(m_progress->SetInfoStr(progress.GetText().c_str()));
}

void BreakWindowProgress::Finished(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->Finished(progress);
  if (&progress == m_outermost) m_outermost = nullptr;
}

void BreakWindowProgress::TextChanged(const NCProgress& progress, const char* text) {
  if (m_previous != nullptr) m_previous->TextChanged(progress, text);
  if (OnUiThread() && text != nullptr && *text != '\0') Answer(m_progress->SetInfoStr(text));
}

void BreakWindowProgress::RangeChanged(const NCProgress& progress, float from, float to) {
  if (m_previous != nullptr) m_previous->RangeChanged(progress, from, to);
}

void BreakWindowProgress::ValueChanged(const NCProgress& progress, float value, float fraction) {
  if (m_previous != nullptr) m_previous->ValueChanged(progress, value, fraction);
  if (!OnUiThread()) return;
  // The bar shows how far the step in course has come.
  const float clamped = std::isfinite(fraction) ? std::fmin(std::fmax(fraction, 0.0f), 1.0f) : 0.0f;
  Answer(m_progress->Set(clamped));
}

void BreakWindowProgress::Spun(const NCProgress& progress, int step) {
  if (m_previous != nullptr) m_previous->Spun(progress, step);
  if (OnUiThread()) Answer(m_progress->NextSpin());
}

void BreakWindowProgress::SpinEnded(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->SpinEnded(progress);
}

void BreakWindowProgress::VisibilityChanged(bool visible) {
  if (m_previous != nullptr) m_previous->VisibilityChanged(visible);
}
