/*
 * Shows one progress at a time, in the status bar or in a Stop window, and queues the others.
 * Construction registers a progress and shows it if nothing else is showing; destruction takes it
 * down and lets the oldest waiting one in. Calls that report work end in Pump, which runs the
 * message loop for the active progress and returns false once Stop was pressed, so the working
 * code must call often and heed the answer. A stack of ranges maps the caller's units onto the
 * gauge. The file-level state has no lock and belongs to the UI thread.
 */
#include "winframework/progress/Progress.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include "platform/classlib/CString.h"
#include "platform/win/Resources.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Monitor.h"
#include "platform/window/PaintPump.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/frame/NordveMDIFrame.h"
#include "winframework/frame/OvStatusBar.h"
#include "winframework/progress/BreakDialog.h"
#include "winframework/progress/OvGauge.h"
#include "winframework/progress/SpinWindow.h"
#include "winframework/usercomm/StandardUserComm.h"

namespace {

constexpr UINT kChildId = 0xFFFF;
constexpr int kPaneWidth = 60;
constexpr UINT kIdleMessageId = 0xE001;  // the class library's idle prompt

// Set at the very end of Init. While Init runs, g_progressShowing is already true and this is
// still null, so the message loops inside Init hand no input to a Stop window.
Progress* g_activeProgress = nullptr;
bool g_progressShowing = false;
// Holds plain pointers that it does not own; Init or the destructor takes a progress out.
std::deque<Progress*> g_pending;
// Made once, kept for the process (it is a child of the status bar).
OvGauge* g_statusGauge = nullptr;
bool g_showProgressDialog = true;
Progress::MessagePump g_messagePump = nullptr;

// Turns the exception of the window layer's thread check into a yes or no.
bool OnUiThread() {
  try {
    ui::Context::Get().AssertUiThread();
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

std::string TextOr(const char* text, const char* fallback) { return text != nullptr ? text : fallback; }

std::string LanguageText(unsigned int id, const char* fallback) {
  const char* text = LanguageString::Get(id);
  return text != nullptr && *text != 0 ? text : fallback;
}

// Null without an application object or when the main window is no MDI frame; Init then shows
// nothing.
CMDIFrameWnd* MainMdiFrame() {
  if (AfxGetApp() == nullptr) return nullptr;
  return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

void HideOrShowBreakWindow(bool show) { show ? Progress::Show() : Progress::Hide(); }

// The status bar's gauge goes when the window layer does (a test's driver
// takes all windows with it): a gauge whose window is gone is made anew.
bool GaugeAlive() { return g_statusGauge != nullptr && g_statusGauge->IsWindow(); }

}  // namespace

Progress::Progress(CWnd* parent, const char* text, float min, float max, bool useSpinner, bool useBreakWindow,
                   bool showValue, const char* breakQuestion, const char* breakCaption, const char* breakButtonText,
                   unsigned int breakDelay)
    : m_text(TextOr(text, "")),
      m_useBreakWindow(useBreakWindow),
      m_useSpinner(useSpinner),
      m_showValue(showValue),
      m_parent(parent),
      m_breakDelay(breakDelay) {
  m_breakQuestion = breakQuestion != nullptr ? breakQuestion : "\x01";
  m_breakButtonText = breakButtonText != nullptr ? breakButtonText : "\x01";
  m_breakCaption = breakCaption != nullptr ? breakCaption : "\x01";
  Construct(min, max);
}

Progress::Progress(const char* text, CWnd* parent)
    : m_text(TextOr(text, "")), m_useSpinner(true), m_autoSpin(true), m_parent(parent) {
  m_breakQuestion = m_breakButtonText = m_breakCaption = "\x01";
  Construct(0.0f, 1.0f);
  // While another progress is showing, this one only waits in the queue, so the Stop window of the
  // other appears at once instead of after its delay.
  if (g_activeProgress != nullptr && g_activeProgress != this && g_activeProgress->m_breakWindow != nullptr)
    g_activeProgress->m_breakWindow->ShowMessage(true);
}

void Progress::Construct(float min, float max) {
  // Equal bounds are widened, 5 to 5 becoming 5 to 6, so that the first range has a length to
  // divide by.
  if (min == max) max = min + 1.0f;
  if (min > max) std::swap(min, max);
  // The first range covers the whole gauge, 0 to 1, and stays at the bottom of the stack for good.
  m_ranges.push_back({0.0f, 1.0f, min, max});
  m_value = min;
  if (!g_showProgressDialog) m_useBreakWindow = false;
  // The defaults of the texts; "\x01" marks a text the caller left out.
  if (m_breakQuestion == "\x01") m_breakQuestion = LanguageText(13266, "Do you really want to stop?");
  if (m_breakButtonText == "\x01") m_breakButtonText = LanguageText(13267, "Stop");
  if (m_breakCaption == "\x01") m_breakCaption = static_cast<const char*>(OvSystemInfo::GetApplicationName());
  // Off the UI thread or without an application the progress still keeps its numbers but joins no
  // queue. m_registered and m_waitCursor stay unset, so the destructor leaves the shared state
  // alone.
  if (AfxGetApp() == nullptr || !OnUiThread()) return;
  m_registered = true;
  // The wait cursor for the progress' life.
  m_savedCursor = SetCursor(LoadStandardCursor(IDC_WAIT));
  m_waitCursor = true;
  StandardUserComm::SetProgressVisibility(&HideOrShowBreakWindow);
  if (!GaugeAlive()) InitProgress();
  if (m_parent == nullptr) m_parent = AfxGetMainWnd();
  // Queued before Init, which takes it out again only when it can really be shown. Otherwise it
  // stays here until its turn comes or it is destroyed.
  g_pending.push_back(this);
  if (!g_progressShowing) Init();
}

OvStatusBar* Progress::GetStatusBar() {
  auto* frame = dynamic_cast<NordveMDIFrame*>(MainMdiFrame());
  if (frame == nullptr) return nullptr;
  auto* bar = dynamic_cast<OvStatusBar*>(frame->GetMessageBar());
  return bar != nullptr && bar->IsWindow() ? bar : nullptr;
}

void Progress::InitProgress() {
  OvStatusBar* bar = GetStatusBar();
  if (bar == nullptr || GaugeAlive()) return;
  // A gauge whose window went with its bar is made anew.
  delete g_statusGauge;
  g_statusGauge = nullptr;
  auto gauge = std::make_unique<OvGauge>();
  gauge->SetRange(0, 1);
  gauge->SetCaption("");
  gauge->SetValue(0);
  // On failure the unique_ptr frees the gauge and g_statusGauge stays null, so the next progress
  // tries again.
  if (!gauge->Create("", WS_CHILD | kOvClipSiblings | kOvClipChildren, CRect(0, 0, 1, 1), bar, kChildId)) return;
  bar->InsertWindow(gauge.get(), kPaneWidth, 0);
  gauge->ShowWindow(SW_SHOWNA);
  g_statusGauge = gauge.release();
}

void Progress::Init() {
  if (g_progressShowing || m_active) return;
  CMDIFrameWnd* frame = MainMdiFrame();
  if (frame == nullptr) return;
  OvStatusBar* bar = GetStatusBar();
  // Without a status bar only a progress with a Stop window has a place to appear.
  if (bar == nullptr && !m_useBreakWindow) return;
  if (bar != nullptr) bar->LockWindowUpdate();
  // Comes after the early returns, so a progress that cannot be shown yet keeps its place in the
  // queue.
  g_pending.erase(std::remove(g_pending.begin(), g_pending.end(), this), g_pending.end());
  m_active = true;
  // Both flags are set before the first MessageLoop: a progress constructed while messages are
  // handled must find this one showing and queue up.
  g_progressShowing = true;
  if (m_showValue) {
    if (!m_useBreakWindow) ShowGaugeRange();
  } else if (GaugeAlive() && bar != nullptr) {
    // A progress without a value takes the shared gauge out of the bar for its lifetime; the
    // destructor puts it back.
    g_statusGauge->ShowWindow(SW_HIDE);
    bar->RemoveWindow(g_statusGauge);
  }
  if (m_useSpinner && !m_useBreakWindow && bar != nullptr) {
    auto spin = std::make_unique<SpinWindow>();
    if (spin->Create("", WS_CHILD | kOvClipSiblings | kOvClipChildren, CRect(0, 0, 1, 1), bar, kChildId)) {
      if (m_autoSpin) spin->SetAutoStep(true);
      // The spinner stands behind the gauge when there is one, otherwise in its place.
      bar->InsertWindow(spin.get(), kPaneWidth, m_showValue ? 1 : 0);
      spin->ShowWindow(SW_SHOW);
      m_spinWindow = std::move(spin);
    }
  }
  // Unlocked before the loop runs, so that the new panes can paint.
  if (bar != nullptr) bar->UnlockWindowUpdate();
  SetString();
  MessageLoop();
  if (m_useBreakWindow) {
    // Remembered before the frame takes the focus, so that the destructor can give it back.
    CWnd* focus = CWnd::GetFocus();
    m_savedFocus = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
    frame->ActivateFrame();
    frame->SetFocus();
    auto dialog = std::make_unique<BreakDialog>(this, m_breakDelay);
    // If the window cannot be made, the progress goes on without one and m_breakWindow stays null,
    // which its users check.
    if (dialog->CreateHidden()) {
      m_breakOwned = std::move(dialog);
      EnterBreakThread(m_breakOwned.get());
    }
    MessageLoop();
  }
  g_activeProgress = this;
}

// Keeps a second, non-owning pointer to the window; m_breakOwned is the owner.
void Progress::EnterBreakThread(CWnd* window) { m_breakWindow = dynamic_cast<BreakDialog*>(window); }

Progress::~Progress() {
  if (m_active) {
    // Cleared first, so that Show, Hide and the message loop no longer reach this progress while
    // it is taken down.
    if (g_activeProgress == this) g_activeProgress = nullptr;
    OvStatusBar* bar = GetStatusBar();
    if (bar != nullptr) {
      bar->LockWindowUpdate();
      if (m_spinWindow) {
        bar->RemoveWindow(m_spinWindow.get());
        if (m_spinWindow->IsWindow()) m_spinWindow->DestroyWindow();
      }
    }
    m_spinWindow.reset();
    if (m_breakWindow != nullptr) {
      m_breakWindow->Close();
      m_breakWindow = nullptr;
      m_breakOwned.reset();
      // The window that had the focus may be gone by now, so its handle is looked up before it is
      // used.
      if (m_savedFocus != nullptr && CWnd::FromHandle(m_savedFocus) != nullptr) CWnd::FromHandle(m_savedFocus)->SetFocus();
    }
    // A negative pane means that the gauge is not in the bar, which is how Init left it for a
    // progress without a value.
    if (!m_showValue && bar != nullptr && GaugeAlive() && bar->GetWindowPane(g_statusGauge) < 0) {
      g_statusGauge->ShowWindow(SW_SHOWNA);
      bar->InsertWindow(g_statusGauge, kPaneWidth, 0);
    }
    if (bar != nullptr) bar->UnlockWindowUpdate();
    // Must precede the next Init, which returns at once while this flag is set.
    g_progressShowing = false;
    if (!g_pending.empty()) {
      // The oldest waiting progress takes over; the gauge and the idle text are reset only when
      // nobody waits.
      g_pending.front()->Init();
    } else {
      if (bar != nullptr && GaugeAlive()) {
        g_statusGauge->SetRange(0, 1);
        g_statusGauge->SetValue(0);
      }
      if (bar != nullptr) {
        int pane = bar->CommandToIndex(0);
        const char* idle = OvFindStringResource(kIdleMessageId);
        if (pane >= 0) bar->SetPaneText(pane, idle != nullptr ? idle : "Ready", TRUE);
      }
    }
  } else if (m_registered) {
    // A progress that was never shown has to leave the queue, or a later destructor would call
    // Init through a dead pointer.
    g_pending.erase(std::remove(g_pending.begin(), g_pending.end(), this), g_pending.end());
  }
  // Done last, because the Init above may run MessageLoop, which sets the wait cursor again.
  if (m_waitCursor) SetCursor(m_savedCursor);
}

bool Progress::Pump() const {
  // A waiting progress, or one made off the UI thread, is never the active one and so handles no
  // messages here.
  if (g_activeProgress == this) MessageLoop();
  return !m_breakPressed;
}

// Extends the user range to the bounds the whole gauge needs for the values to land in their part
// of it. For gauge 0.25 to 0.75 and user 0 to 1, c is 2 and the bounds are -0.5 and 1.5, so the
// value 0 is drawn at 0.25.
void Progress::GetGaugeRange(const Range& r, float& low, float& high) {
  float span = r.gaugeHigh - r.gaugeLow;
  float c = span != 0.0f ? (r.userMax - r.userMin) / span : 0.0f;
  low = r.userMin - r.gaugeLow * c;
  high = r.userMax + (1.0f - r.gaugeHigh) * c;
}

void Progress::GetGaugeRange(float& low, float& high) const { GetGaugeRange(m_ranges.back(), low, high); }

void Progress::GetRange(float& min, float& max) const {
  min = m_ranges.back().userMin;
  max = m_ranges.back().userMax;
}

void Progress::ShowGaugeRange() {
  float low = 0, high = 0;
  GetGaugeRange(low, high);
  if (m_breakWindow != nullptr) {
    m_breakWindow->SetGaugeRange(low, high);
    m_breakWindow->SetGaugeValue(m_value);
  } else if (GaugeAlive()) {
    g_statusGauge->SetRange(low, high);
    g_statusGauge->SetValue(m_value);
  }
}

bool Progress::Set(float v) {
  // The value counts from m_counter, which SetRange and the sub range calls put back to 0.
  m_value = m_counter + v;
  if (m_showValue && m_active) {
    const Range& r = m_ranges.back();
    // Only a progress that shows its value is clamped; it cannot leave its part of the gauge.
    if (m_value > r.userMax) m_value = r.userMax;
    if (m_value < r.userMin) m_value = r.userMin;
    if (m_breakWindow != nullptr)
      m_breakWindow->SetGaugeValue(m_value);
    else if (GaugeAlive())
      g_statusGauge->SetValue(m_value);
  }
  return Pump();
}

bool Progress::SetRange(float min, float max) {
  // The position goes back to min. Unlike Construct this takes the bounds as given, without
  // swapping or widening them.
  m_value = min;
  m_ranges.back().userMin = min;
  m_ranges.back().userMax = max;
  m_counter = 0;
  if (m_showValue && m_active) ShowGaugeRange();
  return Pump();
}

bool Progress::PushSubRange(float a, float b) {
  const Range r = m_ranges.back();
  a = std::max(a, r.userMin);
  b = std::min(b, r.userMax);
  float d = r.gaugeHigh - r.gaugeLow;
  float u = r.userMax - r.userMin;
  // Maps a and b through the parent onto the gauge. From a range of 0 to 100 over the whole gauge,
  // 20 to 60 becomes 0.2 to 0.6; pushing 0.5 to 1 inside that gives 0.4 to 0.6. A parent without
  // length passes on its whole part.
  float low = u != 0.0f ? r.gaugeLow + (a - r.userMin) * d / u : r.gaugeLow;
  float high = u != 0.0f ? r.gaugeLow + (b - r.userMin) * d / u : r.gaugeHigh;
  m_ranges.push_back({low, high, 0.0f, 1.0f});
  m_counter = 0;
  // Inside the sub range the caller counts from 0 to 1, whatever the units outside.
  SetRange(0, 1);
  return Set(0);
}

bool Progress::PopSubRange() {
  // The bottom range is never popped, so a surplus call only handles messages.
  if (m_ranges.size() <= 1) return Pump();
  // Where the sub range ends on the gauge. The parent continues from there however far the sub
  // range got: after 20 to 60 of 0 to 100 this is 0.6, and the last line sets 0 + 0.6 * 100 = 60.
  float f = m_ranges.back().gaugeHigh;
  m_ranges.pop_back();
  float low = 0, high = 0;
  GetGaugeRange(low, high);
  m_counter = 0;
  const Range r = m_ranges.back();
  SetRange(r.userMin, r.userMax);
  return Set(low + f * (high - low));
}

bool Progress::PopPushSubRange(float a, float b) {
  // The answer can be dropped, since the push asks again.
  PopSubRange();
  return PushSubRange(a, b);
}

bool Progress::NextSpin() {
  if (m_useSpinner && !m_useBreakWindow) {
    if (m_spinWindow) m_spinWindow->Step();
  } else if (m_breakWindow != nullptr) {
    m_breakWindow->StepSpinner();
  }
  return Pump();
}

bool Progress::SpinDone() {
  if (m_useSpinner && !m_useBreakWindow) {
    if (m_spinWindow) {
      m_spinWindow->SetStepIndex(0);
      m_spinWindow->SetAutoStep(false);
    }
  } else if (m_breakWindow != nullptr) {
    m_breakWindow->SpinnerDone();
  }
  return Pump();
}

bool Progress::SetInfoStr(const char* text) {
  // Null keeps the current text and writes it once more.
  if (text != nullptr) m_text = text;
  SetString();
  return Pump();
}

void Progress::SetString() {
  if (!m_active) return;
  OvStatusBar* bar = GetStatusBar();
  if (bar == nullptr && !m_useBreakWindow) return;
  if (m_useBreakWindow) {
    if (m_breakWindow != nullptr) m_breakWindow->SetTitle(m_text.c_str());
    return;
  }
  for (int i = 0; i < bar->GetCount(); ++i) {
    // The text goes to the first pane with item id 0; a bar without such a pane shows no text.
    if (bar->GetItemID(i) == 0) {
      static_cast<OvStatusAccess*>(bar)->SetPaneText(i, m_text.c_str(), TRUE);
      return;
    }
  }
}

void Progress::Show() {
  if (g_activeProgress != nullptr && g_activeProgress->m_breakWindow != nullptr)
    g_activeProgress->m_breakWindow->ShowMessage(true);
}

void Progress::Hide() {
  if (g_activeProgress != nullptr && g_activeProgress->m_breakWindow != nullptr)
    g_activeProgress->m_breakWindow->ShowMessage(false);
}

// Hide has the effect wanted here, because ShowMessage(false) shows the window once before hiding
// it.
void Progress::ForceCreate() { Hide(); }

HWND Progress::GetBreakWindow() {
  if (g_activeProgress == nullptr || g_activeProgress->m_breakWindow == nullptr) return nullptr;
  // Asking for the handle also brings the window up, without waiting for its delay.
  g_activeProgress->m_breakWindow->ShowMessage(true);
  return g_activeProgress->m_breakWindow->GetSafeHwnd();
}

// Waiting progresses count too, even when none is on the screen.
bool Progress::IsProgressActive() { return g_progressShowing || !g_pending.empty(); }

void Progress::MessageLoop() {
  if (AfxGetApp() == nullptr || !OnUiThread()) return;
  // Paint and window management of every window; of input only the break
  // window's (the backend hands it over), so other input waits.
  BreakDialog* breakWindow = g_activeProgress != nullptr ? g_activeProgress->m_breakWindow : nullptr;
  const HWND input = breakWindow != nullptr ? breakWindow->GetSafeHwnd() : nullptr;
  if (g_messagePump != nullptr)
    g_messagePump(input);
  else
    ui::PumpBusyWindows(input);
  // The delayed window appears only from here, so it comes up late if the working code seldom
  // calls in.
  if (breakWindow != nullptr && breakWindow->IsWindow()) breakWindow->CheckDelay();
  // Handling messages may have changed the cursor, so the wait cursor is set after each run.
  SetCursor(LoadStandardCursor(IDC_WAIT));
}

// Read in Construct only, so it affects progresses made later and not one already there.
void Progress::SetShowProgressDialog(bool show) { g_showProgressDialog = show; }
// Null brings back the window layer's own pump.
void Progress::SetMessagePump(MessagePump pump) { g_messagePump = pump; }
Progress* Progress::GetActiveProgress() { return g_activeProgress; }
OvGauge* Progress::GetStatusGauge() { return GaugeAlive() ? g_statusGauge : nullptr; }
