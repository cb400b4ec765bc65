#pragma once
// Long work the user may cancel from a window of its own (the create
// page's creation): while the object lives, the work's progress shows in
// the framework's break window (Progress with a break window) above parent:
// the text of the step in course as its title, a bar and a Cancel button.
// The window appears after its delay and takes its input while the work
// runs; Cancel, confirmed, asks the work for a break (NCProgress::
// RequestBreak), which the work meets at its next progress call. The
// observer installed before (the status bar's) is told everything too.
#include <memory>

#include "platform/ncutil/NCProgress.h"

class CWnd;
class Progress;

class BreakWindowProgress : public NCProgressObserver {
public:
  BreakWindowProgress(CWnd* parent, const char* text);
  ~BreakWindowProgress() override;
  BreakWindowProgress(const BreakWindowProgress&) = delete;
  BreakWindowProgress& operator=(const BreakWindowProgress&) = delete;

  // The framework's progress behind the window (its break window for
  // tests).
  Progress& GetProgress() const { return *m_progress; }
  // Whether the user confirmed Cancel.
  bool WasCancelled() const;

  void Started(const NCProgress& progress) override;
  void Finished(const NCProgress& progress) override;
  void TextChanged(const NCProgress& progress, const char* text) override;
  void RangeChanged(const NCProgress& progress, float from, float to) override;
  void ValueChanged(const NCProgress& progress, float value, float fraction) override;
  void Spun(const NCProgress& progress, int step) override;
  void SpinEnded(const NCProgress& progress) override;
  void VisibilityChanged(bool visible) override;

private:
  // The window's answer to a progress call: a confirmed Cancel becomes the
  // work's break request.
  void Answer(bool goOn);
  bool OnUiThread() const;

  std::unique_ptr<Progress> m_progress;
  NCProgressObserver* m_previous = nullptr;
  const NCProgress* m_outermost = nullptr;
};
