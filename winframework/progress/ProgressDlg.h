#pragma once
// A modeless, topmost window with a plain progress bar, made visible as
// soon as it is constructed; its modal run is disabled.
#include <string>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"

// The bar: a 16-bit range, a position and a step.
class OvProgressBar : public CStatic {
public:
  void SetRange(short low, short high);
  void GetRange(int& low, int& high) const;
  int SetPos(int position);
  int GetPos() const { return m_position; }
  int SetStep(int step);
  int StepIt();

protected:
  void DrawDefault(CDC& dc) override;

private:
  int m_low = 0, m_high = 100, m_position = 0, m_step = 10;
};

class ProgressDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 13112;
  static constexpr UINT kBarId = 13350;
  ProgressDlg(const char* text, CWnd* parent);
  ~ProgressDlg() override;
  INT_PTR DoModal() override { return 0; }
  BOOL OnInitDialog() override;

  void SetRange(short low, short high) { m_bar.SetRange(low, high); }
  int SetPos(int position) { return m_bar.SetPos(position); }
  int GetPos() const { return m_bar.GetPos(); }
  int SetStep(int step) { return m_bar.SetStep(step); }
  int StepIt() { return m_bar.StepIt(); }
  void GetRange(int& low, int& high) const { m_bar.GetRange(low, high); }

private:
  std::string m_text;
  OvProgressBar m_bar;
};
