#pragma once
// The Stop window of a shown progress that asked for one. It is a window
// of the UI thread: the progress' message pump hands it its input, so Stop
// works while the operation runs. It shows the progress text as its title,
// a Stop button and, by the progress' flags, a gauge, a spinner or the
// pictures of the picture catalogue. It is made when the progress is shown
// and stays invisible until its delay has passed on the window layer's
// clock, or it is asked to show itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/CDialog.h"

class Progress;
class OvGauge;
class Spinner;
class CStatic;
class CButton;

class BreakDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 13098;
  static constexpr UINT kSpinnerId = 13065;
  static constexpr UINT kPlaceholderId = 13090;
  static constexpr UINT kArtistLabelId = 13039;
  static constexpr UINT kPaintingLabelId = 13059;
  static constexpr UINT kGaugeId = 13048;
  static constexpr UINT_PTR kNextPictureTimer = 7635;
  static constexpr UINT_PTR kAppearTimer = 7636;

  BreakDialog(Progress* progress, unsigned int delayMs);
  ~BreakDialog() override;

  // Creates the (hidden) window and starts the appearance delay.
  bool CreateHidden();
  BOOL OnInitDialog() override;

  // What the progress tells the window.
  void Close();
  void StepSpinner();
  void SpinnerDone();
  void SetTitle(const char* text);
  void SetGaugeValue(float value);
  void SetGaugeRange(float low, float high);
  // show: show now; !show: show once and hide. Either way the delayed
  // appearance is cancelled.
  void ShowMessage(bool show);
  // Shows the window once its delay has passed on the clock (the progress'
  // pump calls it, so the window appears while the UI thread computes).
  void CheckDelay();

  bool MayShow() const { return m_mayShow; }
  bool PicturesShown() const { return m_picturesShown; }
  OvGauge& Gauge() { return *m_gauge; }
  Spinner& SpinnerControl() { return *m_spinner; }
  const std::vector<int>& PictureOrder() const { return m_pictureOrder; }
  int PictureIndex() const { return m_pictureIndex; }
  void NextPicture();

  // The seed of the picture shuffle (0: the clock), a test's hook.
  static void SetShuffleSeed(std::uint32_t seed);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  void OnOK() override;
  void OnCancel() override;

private:
  void AskStop(bool fromButton);
  void Appear();

  Progress* m_progress;
  std::unique_ptr<OvGauge> m_gauge;
  std::unique_ptr<Spinner> m_spinner;
  bool m_useSpinner, m_useBreakWindow, m_showValue;
  bool m_picturesShown = false;
  bool m_mayShow = false;
  bool m_noPictures = false;
  bool m_delayRunning = false;
  unsigned int m_showDelay;
  std::uint64_t m_createdAt = 0;
  int m_pictureIndex = 0;
  int m_pictureCount = 0;
  std::vector<int> m_pictureOrder;
  CRect m_paintingArea;
  CRect m_portraitArea;
  HBITMAP m_painting = nullptr;
  HBITMAP m_portrait = nullptr;
};

// Registers the break window's template unless a program registered one.
void OvRegisterProgressTemplates();
