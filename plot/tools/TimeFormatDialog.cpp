/*
 * Edits a private copy of an axis's time scale and writes it back when OK succeeds. The
 * constructor fills the copy, OnInitDialog shows it, and OnOK checks the input before passing the
 * copy to the axis.
 */
#include "plot/tools/TimeFormatDialog.h"

#include "platform/win/MessageBox.h"
#include "platform/window/ResizableLayout.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/views/PlotTextHelpers.h"
#include "utilities/Exception.h"

namespace {
// These ids must equal those in the registered template 12700, or the lookups below find no
// control.
constexpr UINT kLabel = 12772;
constexpr UINT kFormat = 12137;
constexpr UINT kAutoFormat = 12008;
}  // namespace

TimeFormatDialog::TimeFormatDialog(Axis* axis, CWnd* parent)
    : OvDialog(IDD, parent, 0), m_axis(axis), m_scale(std::make_unique<TimeScale>(new DummyTimeScale)) {
  // Without an axis the dialog shows the settings of the dummy scale.
  if (m_axis) m_scale->CopyFrom(m_axis->GetTimeScale());
}

TimeFormatDialog::~TimeFormatDialog() = default;

BOOL TimeFormatDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetDlgItemText(kFormat, m_scale->GetTimeFormat());
  const bool automatic = m_scale->IsAutoFormat();
  CheckDlgButton(kAutoFormat, automatic ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* edit = GetDlgItem(kFormat)) edit->EnableWindow(!automatic);
  AddAnchor(kLabel, TOP_LEFT);
  AddAnchor(kFormat, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kAutoFormat, TOP_LEFT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  return TRUE;
}

void TimeFormatDialog::OnOK() {
  const bool automatic = IsDlgButtonChecked(kAutoFormat) == BST_CHECKED;
  // With the automatic format checked, the text in the field is neither checked nor stored, so a
  // bad format there does not block OK.
  if (!automatic) {
    CString format;
    GetDlgItemText(kFormat, format);
    try {
      // Throws on a bad format, so it must run before the copy is changed.
      OvPlot::CheckDateTimeFormat(format);
      m_scale->GetImp()->SetTimeFormat(format);
    } catch (const Exception& e) {
      // The user corrects the format or cancels; nothing reaches the axis.
      ::OvMessageBox(this, e.Why(), "Time Format", MB_OK | MB_ICONERROR);
      GotoDlgCtrl(GetDlgItem(kFormat));
      return;
    }
  }
  m_scale->GetImp()->SetAutoFormat(automatic);
  if (m_axis) m_axis->SetTimeScale(*m_scale);
  EndDialog(IDOK);
}
