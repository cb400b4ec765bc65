#pragma once
// The modal dialog of ExecuteWithProgress and its bar of unknown length.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"

// Bands of 45-degree lines in five shades of the highlight colour that
// move one pixel per tick (timer 13, 50 ms) and repeat every 25 ticks.
class IndeterminateProgressCtrl : public CStatic {
public:
  int GetStep() const { return m_step; }
  // The five pen colours and the background, derived from the highlight.
  static COLORREF Shade(COLORREF highlight, int amount);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void PreSubclassWindow() override;
  void DrawDefault(CDC& dc) override;

private:
  int m_step = 0;
};

class ProgressDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 13365;
  static constexpr UINT kBarId = 13366;
  static constexpr UINT kAbortId = 13048;
  static constexpr UINT_PTR kCheckTimer = 14;

  ProgressDialog(std::string title, std::function<void()> abort, const std::atomic<bool>* taskEnded, CWnd* parent);
  BOOL OnInitDialog() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CloseAllowed() const { return m_taskEnded->load(); }
  IndeterminateProgressCtrl& Bar() { return m_bar; }
  // The dialog has been ended (its task is over).
  bool Closed() const { return m_closed; }

protected:
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  std::string m_title;
  std::function<void()> m_abort;
  const std::atomic<bool>* m_taskEnded;
  IndeterminateProgressCtrl m_bar;
  bool m_closed = false;
};

void OvRegisterProgressDialogTemplates();
