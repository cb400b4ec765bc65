/*
 * Runs the task on a worker thread while the calling thread sits in a modal dialog, then hands the
 * outcome back on the calling thread. The worker touches no window: it stores a status and a
 * message and sets an atomic flag last. The dialog polls that flag on a 50 ms timer and ends
 * itself, and its moving bar is pure animation on a timer of its own. Only after the join are the
 * status and message read and turned into an exception.
 */
#include "winframework/progress/ExecuteWithProgress.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/Exception.h"
#include "winframework/progress/ProgressDialog.h"

namespace {
constexpr UINT_PTR kBarTimer = 13;
CRect DialogAt(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }
}  // namespace

void OvRegisterProgressDialogTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A template already registered under this id is kept, so a program can supply its own layout.
    if (ui::DialogTemplates::Find(ProgressDialog::kTemplateId) != nullptr) return;
    using ui::WidgetKind;
    ui::DialogTemplate t;
    t.id = ProgressDialog::kTemplateId;
    t.caption = "Progress";
    t.rect = CRect(0, 0, 186, 30);
    t.style = WS_POPUP | WS_CAPTION;
    // The Abort button starts hidden and disabled at 26 to 40, reaching below the 30 units of the
    // dialog; OnInitDialog reveals it and makes room when there is an abort call.
    t.controls = {
        {WidgetKind::Static, ProgressDialog::kBarId, "", DialogAt(7, 7, 172, 14), WS_CHILD | WS_VISIBLE},
        {WidgetKind::Button, ProgressDialog::kAbortId, "&Abort", DialogAt(68, 26, 50, 14),
         WS_CHILD | WS_TABSTOP | WS_DISABLED},
    };
    ui::DialogTemplates::Register(t);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&OvRegisterProgressDialogTemplates);

// --- IndeterminateProgressCtrl --------------------------------------------

COLORREF IndeterminateProgressCtrl::Shade(COLORREF h, int amount) {
  // Each channel is clamped by itself: 215 + 102 gives 255, not a value that wraps into a dark
  // one.
  auto c = [amount](int v) { return std::clamp(v + amount, 0, 255); };
  return RGB(c(GetRValue(h)), c(GetGValue(h)), c(GetBValue(h)));
}

void IndeterminateProgressCtrl::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  SetTimer(kBarTimer, 50);
}

LRESULT IndeterminateProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kBarTimer) {
    // The step runs from 0 to 24 and the bands repeat every 25 pixels, so the jump back to 0 looks
    // like one more step.
    m_step = m_step >= 24 ? 0 : m_step + 1;
    Invalidate(FALSE);
    return 0;
  }
  if (message == WM_ERASEBKGND) return TRUE;
  return CStatic::DefWindowProc(message, wParam, lParam);
}

void IndeterminateProgressCtrl::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  dc.FillSolidRect(&r, Shade(h, 153));
  // Pen of each line k of a band (k = 5 shows the background).
  const int amounts[10] = {-102, -51, 0, 51, 102, 0, 102, 51, 0, -51};
  // A line moves right by the height of the bar from top to bottom, which slants it by 45 degrees.
  // The first band starts at the top at m_step - 24, partly outside, so stripes slide in from the
  // left.
  int c = r.Height() + 1;
  int x = r.left + m_step + c - 25;
  for (int band = 0; band < r.Width() / 25 + 2; ++band, x += 25) {
    for (int k = 0; k < 10; ++k) {
      if (k == 5) continue;
      CPen pen(PS_SOLID, 1, Shade(h, amounts[k]));
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(x + k + 1 - c, r.top);
      dc.LineTo(x + k, r.bottom);
      // The old pen goes back in before this one is destroyed, as a pen must not be deleted while
      // a device context holds it.
      dc.SelectObject(old);
    }
  }
}

// --- ProgressDialog -------------------------------------------------------

ProgressDialog::ProgressDialog(std::string title, std::function<void()> abort, const std::atomic<bool>* taskEnded,
                               CWnd* parent)
    : CDialog(kTemplateId, parent), m_title(std::move(title)), m_abort(std::move(abort)), m_taskEnded(taskEnded) {
  OvRegisterProgressDialogTemplates();
}

BOOL ProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.SubclassDlgItem(kBarId, this);
  if (!m_title.empty()) SetWindowText(m_title.c_str());
  if (m_abort) {
    if (CWnd* button = GetDlgItem(kAbortId)) {
      button->ShowWindow(SW_SHOW);
      button->EnableWindow(TRUE);
      CRect window, b;
      GetWindowRect(&window);
      b = button->GetRectInParent();
      SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + b.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The task's end is looked for on the window layer's clock: the worker
  // never touches a window.
  SetTimer(kCheckTimer, 50);
  // A short task may have ended before the dialog existed; asking here spares the wait for the
  // first tick.
  if (CloseAllowed()) m_closed = true, EndDialog(IDOK);
  return TRUE;
}

BOOL ProgressDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kAbortId) {
    // The call only asks the task to stop: the dialog stays until the task has really ended. It
    // runs on the UI thread while the task runs on the worker, and it can come once per click.
    if (m_abort) m_abort();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void ProgressDialog::OnCancel() {
  if (CloseAllowed()) m_closed = true, EndDialog(IDCANCEL);
}

LRESULT ProgressDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kCheckTimer) {
    if (CloseAllowed()) m_closed = true, EndDialog(IDOK);
    return 0;
  }
  if (message == WM_CLOSE) {
    if (CloseAllowed()) m_closed = true, EndDialog(IDCANCEL);
    // The message counts as handled even when closing is refused, so the default handling cannot
    // close the window under a running task.
    return 0;
  }
  return CDialog::DefWindowProc(message, wParam, lParam);
}

// --- ExecuteWithProgress ----------------------------------------------------

void ExecuteWithProgress(const std::function<void()>& task, const std::function<void()>& abort, const char* text,
                         CWnd* parent) {
  std::atomic<bool> ended{false};
  int status = 0;
  CString message;
  // The lambda holds references to locals of this function, which is sound because the worker is
  // joined before they go.
  std::thread worker([&] {
    try {
      task();
    } catch (const Exception& e) {
      status = 1;
      message = e.Why();
    } catch (...) {
      status = 2;
    }
    // Set last and on the failure paths too; otherwise the dialog would wait for ever after a task
    // that threw.
    ended = true;
  });
  // Nothing may leave this function before the join: destroying a std::thread that is still
  // joinable ends the process.
  try {
    ProgressDialog dialog(text != nullptr ? text : "", abort, &ended, parent);
    dialog.DoModal();
  } catch (...) {
    // No dialog: the task still runs to its end below.
  }
  // The join also orders the memory accesses, so status and message need no lock.
  worker.join();
  if (status == 1) throw Exception(message);
  if (status == 2) throw ProgressInfo::UnknownException();
}

void ExecuteWithProgress(const std::function<void()>& task, const char* text, CWnd* parent) {
  ExecuteWithProgress(task, std::function<void()>(), text, parent);
}
