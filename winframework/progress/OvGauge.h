#pragma once
// A progress bar: a range, a position and a caption centred over the bar.
// It redraws on a UI timer of the window layer every 50 ms (the highlight
// spot and the pulse move between frames); the UI thread only stores
// numbers, so SetValue costs nothing while nothing is drawn.
#include <cstdint>
#include <string>

#include "platform/window/BasicControls.h"

class OvGauge : public CStatic {
public:
  OvGauge();
  ~OvGauge() override;

  // The smaller bound becomes the minimum.
  void SetRange(float a, float b);
  // Stored as given; the drawing clamps.
  void SetValue(float value);
  // At most 199 characters are kept.
  void SetCaption(const char* text);
  void ShowBorder(bool show) { m_border = show; }
  void UseSpot(bool on) { m_useSpot = on; }
  // The window height the caption needs.
  int GetDesiredHeight() const;

  float GetMinimum() const { return m_minimum; }
  float GetMaximum() const { return m_maximum; }
  float GetValue() const { return m_value; }
  const std::string& GetCaption() const { return m_caption; }
  bool GetUseSpot() const { return m_useSpot; }
  // The filled share of the bar, 0..1; an empty range is an empty bar.
  double GetFillFraction() const;
  // Filled pixels of a bar width pixels wide.
  int GetFillEnd(int width) const;

  // The seed of the chance that decides the spot and moves it (a test's
  // hook); 0 takes the clock.
  static void SetRandomSeed(std::uint32_t seed);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  void PreSubclassWindow() override;

private:
  void StartTimer();
  void StepFrame();

  float m_minimum = 0, m_maximum = 100, m_value = 0;
  std::string m_caption;
  bool m_border = false;
  bool m_useSpot = false;
  bool m_timer = false;
  int m_spot = -20, m_spotDirection = 1, m_spotSpeed = 1;
  int m_phase = 0;
};
