/*
 * Defines a small captioned popup in code, opens it as a modeless dialog and paints a two-colour
 * bar inside it. The constructor registers the template, creates the window and shows it;
 * OnInitDialog then attaches the bar object to the template's static control. Range and position
 * changes store the numbers and invalidate the bar, so the drawing happens later in DrawDefault.
 */
#include "winframework/progress/ProgressDlg.h"

#include <algorithm>
#include <mutex>

#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"

namespace {

void RegisterProgressDlgTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (ui::DialogTemplates::Find(ProgressDlg::kTemplateId) != nullptr) return;
    ui::DialogTemplate t;
    t.id = ProgressDlg::kTemplateId;
    t.caption = "Doing something";
    t.rect = CRect(0, 0, 186, 26);
    t.style = WS_POPUP | WS_CAPTION;
    // The control has no WS_VISIBLE; OnInitDialog shows it once the bar object is attached.
    t.controls = {{ui::WidgetKind::Static, ProgressDlg::kBarId, "", CRect(7, 7, 179, 19), WS_CHILD}};
    ui::DialogTemplates::Register(t);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterProgressDlgTemplate);

}  // namespace

void OvProgressBar::SetRange(short low, short high) {
  m_low = low;
  m_high = high;
  // std::clamp needs ordered bounds, so min and max keep a reversed range such as 100..0 valid.
  m_position = std::clamp(m_position, std::min(m_low, m_high), std::max(m_low, m_high));
  if (IsWindow()) Invalidate(FALSE);
}

void OvProgressBar::GetRange(int& low, int& high) const {
  low = m_low;
  high = m_high;
}

int OvProgressBar::SetPos(int position) {
  int old = m_position;
  m_position = std::clamp(position, std::min(m_low, m_high), std::max(m_low, m_high));
  if (IsWindow()) Invalidate(FALSE);
  return old;
}

int OvProgressBar::SetStep(int step) {
  int old = m_step;
  m_step = step;
  return old;
}

int OvProgressBar::StepIt() {
  // Past the end the bar starts again from the beginning, as the system's
  // bar does.
  int old = m_position;
  int next = m_position + m_step;
  // With range 0..100 and step 10, 95 gives 105 and wraps to 0, while 90 gives 100 and stays
  // there.
  m_position = next > std::max(m_low, m_high) ? m_low : next;
  if (IsWindow()) Invalidate(FALSE);
  return old;
}

void OvProgressBar::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, RGB(230, 230, 230));
  int span = m_high - m_low;
  // Range 0..200, position 50 and width 120 fill 30 pixels. An empty or reversed range fills
  // nothing, which also avoids dividing by zero.
  int fill = span > 0 ? static_cast<int>(static_cast<long long>(m_position - m_low) * r.Width() / span) : 0;
  dc.FillSolidRect(r.left, r.top, fill, r.Height(), GetSysColor(COLOR_HIGHLIGHT));
}

ProgressDlg::ProgressDlg(const char* text, CWnd* parent) : m_text(text != nullptr ? text : "") {
  RegisterProgressDlgTemplate();
  if (Create(kTemplateId, parent)) {
    constexpr DWORD kTopmost = 0x00000008;
    ModifyStyleEx(0, kTopmost);
    ShowWindow(SW_SHOW);
  }
}

ProgressDlg::~ProgressDlg() {
  // The window goes while m_bar, which is attached to its control, still exists; members are
  // destroyed after this body.
  if (IsWindow()) DestroyWindow();
}

BOOL ProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.SubclassDlgItem(kBarId, this);
  if (!m_text.empty()) SetWindowText(m_text.c_str());
  m_bar.ShowWindow(SW_SHOW);
  return TRUE;
}
