#pragma once
// Progress, waiting and break state of a long operation on the UI thread.
// The caller makes one around the operation, sets ranges and positions
// while it works and destroys it at the end. A shown progress puts a gauge
// (shared by all progresses) or a striped spinner into the main frame's
// status bar, or a break window with a Stop button. Only one progress is
// shown at a time; one made while another is shown waits and is shown when
// every earlier one has gone. Every call that changes the progress pumps
// the paint and window-management messages and returns false once the user
// has confirmed Stop.
//
// A progress made on another thread than the UI thread, or without an
// application object, keeps its numbers and shows nothing (the command
// line prints progress itself).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

class CWnd;
class BreakDialog;
class OvGauge;
class OvStatusBar;
class SpinWindow;
struct HCURSOR__;

class Progress {
public:
  struct Range {
    float gaugeLow;   // fraction of the whole gauge where this range starts
    float gaugeHigh;  // and where it ends
    float userMin;    // the caller's value at gaugeLow
    float userMax;    // the caller's value at gaugeHigh
  };

  // Texts may be null for their defaults ("Do you really want to stop?",
  // "Stop", the application's name).
  Progress(CWnd* parent, const char* text, float min, float max, bool useSpinner, bool useBreakWindow,
           bool showValue, const char* breakQuestion = nullptr, const char* breakCaption = nullptr,
           const char* breakButtonText = nullptr, unsigned int breakDelay = 500);
  // A spinner that steps by itself, range 0..1.
  explicit Progress(const char* text, CWnd* parent = nullptr);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  bool Set(float v);
  bool SetRange(float min, float max);
  bool PushSubRange(float a, float b);
  bool PopSubRange();
  bool PopPushSubRange(float a, float b);
  bool NextSpin();
  bool SpinDone();
  // A null text keeps the old one, which is shown again.
  bool SetInfoStr(const char* text);

  void SetCounter(float counter) { m_counter = counter; }
  float GetValue() const { return m_value; }
  void GetRange(float& min, float& max) const;
  bool IsBreakPressed() const { return m_breakPressed; }

  static void Show();
  static void Hide();
  static void ForceCreate();
  static HWND GetBreakWindow();
  static bool IsProgressActive();
  static void MessageLoop();
  static void SetShowProgressDialog(bool show);

  // What the break window uses.
  void BreakPressed() { m_breakPressed = true; }
  void EnterBreakThread(CWnd* window);
  // The user values at the two ends of the whole gauge for the current range.
  void GetGaugeRange(float& low, float& high) const;
  static void GetGaugeRange(const Range& range, float& low, float& high);
  const std::string& GetText() const { return m_text; }
  const std::string& GetBreakQuestion() const { return m_breakQuestion; }
  const std::string& GetBreakCaption() const { return m_breakCaption; }
  const std::string& GetBreakButtonText() const { return m_breakButtonText; }
  CWnd* GetParent() const { return m_parent; }
  bool UsesSpinner() const { return m_useSpinner; }
  bool UsesBreakWindow() const { return m_useBreakWindow; }
  bool ShowsValue() const { return m_showValue; }
  unsigned int GetBreakDelay() const { return m_breakDelay; }
  const Range& CurrentRange() const { return m_ranges.back(); }

  // For tests and status displays.
  bool IsActive() const { return m_active; }
  static Progress* GetActiveProgress();
  static OvGauge* GetStatusGauge();
  SpinWindow* GetSpinWindow() const { return m_spinWindow.get(); }
  BreakDialog* GetBreakDialog() const { return m_breakWindow; }
  // The status bar of the main frame, or null.
  static OvStatusBar* GetStatusBar();
  // The platform's pump for a long operation (the on-screen backend
  // installs one; headless windows paint on demand): it dispatches the
  // paint and window-management messages of every window and the input of
  // breakWindow (null when there is none) only, so Stop works while other
  // input waits.
  using MessagePump = void (*)(HWND breakWindow);
  static void SetMessagePump(MessagePump pump);

private:
  void Construct(float min, float max);
  void Init();
  void SetString();
  bool Pump() const;
  static void InitProgress();
  void ShowGaugeRange();

  std::vector<Range> m_ranges;
  float m_value = 0;
  float m_counter = 0;
  std::string m_text;
  bool m_useBreakWindow = false;
  bool m_useSpinner = false;
  bool m_active = false;
  bool m_autoSpin = false;
  bool m_registered = false;
  std::unique_ptr<SpinWindow> m_spinWindow;
  bool m_breakPressed = false;
  bool m_showValue = false;
  std::string m_breakQuestion;
  std::string m_breakButtonText;
  std::string m_breakCaption;
  HWND m_savedFocus = nullptr;
  CWnd* m_parent = nullptr;
  BreakDialog* m_breakWindow = nullptr;
  std::unique_ptr<BreakDialog> m_breakOwned;
  unsigned int m_breakDelay = 500;
  bool m_waitCursor = false;
  HCURSOR__* m_savedCursor = nullptr;
};
