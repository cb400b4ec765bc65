#pragma once
// The striped spinner of the status bar: 45-degree stripes 5 pixels wide
// that move one pixel per step and slowly turn through the hues. It draws
// on a UI timer of the window layer every 50 ms; with auto-step it steps by
// itself on every second frame.
#include <cstdint>

#include "platform/window/BasicControls.h"

class SpinWindow : public CStatic {
public:
  SpinWindow();
  ~SpinWindow() override;

  // Advances the step (0..9, cyclic) when more than 100 ms have passed on
  // the window layer's clock since the last step.
  void Step();
  void SetAutoStep(bool on) { m_autoStep = on; }
  bool GetAutoStep() const { return m_autoStep; }
  void SetStepIndex(int index) { m_step = index; }
  int GetStepIndex() const { return m_step; }
  int GetHue() const { return m_hue; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  void PreSubclassWindow() override;

private:
  int m_step = 0;
  int m_hue = 0;
  bool m_autoStep = false;
  bool m_oddPass = false;
  bool m_timer = false;
  std::uint64_t m_lastStep = 0;
};

// The spinner of the break window: six pictures of a turning wheel and a
// seventh, still one. It turns at most four times a second however often
// it is asked.
class Spinner : public CStatic {
public:
  Spinner();
  void Step();
  void Stop();
  int GetPicture() const { return m_picture; }
  // The window size whose client area is the picture's size.
  CSize GetFitSize() const;
  static constexpr int kPictureSize = 32;

protected:
  void DrawDefault(CDC& dc) override;
  void PreSubclassWindow() override;

private:
  int m_picture = 0;
  std::uint64_t m_lastStep = 0;
};
