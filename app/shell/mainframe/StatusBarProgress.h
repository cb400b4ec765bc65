#pragma once
// Long work's progress in the main window's status bar: while a progress
// object lives (a fit, a cross-validation, a report being built), its text
// stands in the message pane and its place shows as a bar beside it; when
// the outermost one finishes, the bar goes and the pane's text comes back.
// Nested progress objects report into the outermost one's bar. The
// observer installed before (the headless program's terminal bar) is
// told everything too.
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCProgress.h"

class CXTPStatusBar;

class StatusBarProgress : public NCProgressObserver {
public:
  explicit StatusBarProgress(CXTPStatusBar& bar);
  ~StatusBarProgress() override;
  StatusBarProgress(const StatusBarProgress&) = delete;
  StatusBarProgress& operator=(const StatusBarProgress&) = delete;

  // Becomes the process's progress observer (once); Uninstall gives the
  // place back to the one before.
  void Install();
  void Uninstall();

  void Started(const NCProgress& progress) override;
  void Finished(const NCProgress& progress) override;
  void TextChanged(const NCProgress& progress, const char* text) override;
  void RangeChanged(const NCProgress& progress, float from, float to) override;
  void ValueChanged(const NCProgress& progress, float value, float fraction) override;
  void Spun(const NCProgress& progress, int step) override;
  void SpinEnded(const NCProgress& progress) override;
  void VisibilityChanged(bool visible) override;

private:
  CXTPStatusBar& m_bar;
  NCProgressObserver* m_previous = nullptr;
  bool m_installed = false;
  const NCProgress* m_outermost = nullptr;
  CString m_paneText;  // the message pane's text before the work
};
