/*
 * Passes each progress notice on to the observer that was in place before, if there was one, and
 * shows the notices of one progress object, the outermost, in the status bar. Started picks that
 * object and saves the pane's text, the change handlers compare addresses to ignore nested
 * objects, and Finished restores the text. Install has to come first, as it supplies the observer
 * to forward to.
 */
#include "app/shell/mainframe/StatusBarProgress.h"

#include <cmath>

#include "platform/toolkit/docking/StatusBar.h"

StatusBarProgress::StatusBarProgress(CXTPStatusBar& bar) : m_bar(bar) {}

StatusBarProgress::~StatusBarProgress() { Uninstall(); }

void StatusBarProgress::Install() {
  if (m_installed) return;
  m_previous = NCProgress::SetObserver(this);
  m_installed = true;
}

void StatusBarProgress::Uninstall() {
  if (!m_installed) return;
  // Only the observer in place is replaced: one installed after this one
  // stays.
  NCProgressObserver* current = NCProgress::SetObserver(m_previous);
  if (current != this) NCProgress::SetObserver(current);
  m_previous = nullptr;
  m_installed = false;
  m_outermost = nullptr;
}

void StatusBarProgress::Started(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->Started(progress);
  // While m_outermost is set, further objects count as nested and leave the bar alone. Without a
  // window or a pane it stays null, so an object started later can still take the bar.
  if (m_outermost != nullptr || m_bar.GetSafeHwnd() == nullptr || m_bar.GetCount() == 0) return;
  m_outermost = &progress;
  m_paneText = m_bar.GetPaneText(0);
  m_bar.SetPaneText(0, progress.GetText().c_str());
  m_bar.SetProgress(0);
}

void StatusBarProgress::Finished(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->Finished(progress);
  if (&progress != m_outermost) return;
  // Cleared before the window check, so that a bar destroyed during the work does not keep later
  // progress objects out.
  m_outermost = nullptr;
  if (m_bar.GetSafeHwnd() == nullptr || m_bar.GetCount() == 0) return;
  m_bar.SetProgress(-1);
  m_bar.SetPaneText(0, m_paneText);
}

void StatusBarProgress::TextChanged(const NCProgress& progress, const char* text) {
  if (m_previous != nullptr) m_previous->TextChanged(progress, text);
  if (&progress == m_outermost && m_bar.GetSafeHwnd() != nullptr) m_bar.SetPaneText(0, text != nullptr ? text : "");
}

void StatusBarProgress::RangeChanged(const NCProgress& progress, float from, float to) {
  if (m_previous != nullptr) m_previous->RangeChanged(progress, from, to);
}

void StatusBarProgress::ValueChanged(const NCProgress& progress, float value, float fraction) {
  if (m_previous != nullptr) m_previous->ValueChanged(progress, value, fraction);
  if (&progress != m_outermost || m_bar.GetSafeHwnd() == nullptr) return;
  // The bar moves by whole percents (the widget is redrawn only then).
  const float clamped = std::isfinite(fraction) ? std::fmin(std::fmax(fraction, 0.0f), 1.0f) : 0.0f;
  // A fraction of 0.426 gives 43 and 1.7 is held at 100; NaN and infinity count as 0.
  m_bar.SetProgress(static_cast<int>(std::lround(clamped * 100.0f)));
}

void StatusBarProgress::Spun(const NCProgress& progress, int step) {
  if (m_previous != nullptr) m_previous->Spun(progress, step);
}

void StatusBarProgress::SpinEnded(const NCProgress& progress) {
  if (m_previous != nullptr) m_previous->SpinEnded(progress);
}

void StatusBarProgress::VisibilityChanged(bool visible) {
  if (m_previous != nullptr) m_previous->VisibilityChanged(visible);
}
