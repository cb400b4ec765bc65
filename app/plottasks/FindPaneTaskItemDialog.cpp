#include "app/plottasks/FindPaneTaskItemDialog.h"

#include <algorithm>
#include <climits>

#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"

namespace {

// The toolkit's combo look of the condition's lists.
constexpr int kComboTheme = 7;
// Posted to the form itself: its rows are stacked again.
constexpr UINT kFindFormStackMessage = 1228;

void RegisterFindConditionTemplate() {
  if (ui::DialogTemplates::Find(FindPaneTaskItemDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  using Form = FindPaneTaskItemDialog;
  ui::DialogTemplate t;
  t.id = Form::kTemplateId;
  t.rect = CRect(0, 0, 110, 68);
  t.style = WS_CHILD;
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  const DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
  const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  // The drop-down rectangles reach below the form: that is the height of
  // their open lists.
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "where:", CRect(0, 5, 26, 13)},
      {WidgetKind::ComboBox, Form::kFieldId, "", CRect(27, 2, 109, 120), list},
      {WidgetKind::ComboBox, Form::kOperator1Id, "", CRect(0, 19, 64, 120), list},
      {WidgetKind::ComboBox, Form::kValue1Id, "", CRect(65, 19, 109, 120), box},
      {WidgetKind::Button, Form::kAndId, "and", CRect(1, 35, 29, 45), radio},
      {WidgetKind::Button, Form::kOrId, "or", CRect(31, 35, 59, 45), radio},
      {WidgetKind::ComboBox, Form::kOperator2Id, "", CRect(0, 49, 64, 150), list},
      {WidgetKind::ComboBox, Form::kValue2Id, "", CRect(65, 49, 109, 150), box},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterFindConditionTemplate);

}  // namespace

FindPaneTaskItemDialog::FindPaneTaskItemDialog(int fieldKinds)
    : OvXtpTaskPanelDialogItem((RegisterFindConditionTemplate(), kTemplateId)), m_fieldKinds(fieldKinds) {}

FindPaneTaskItemDialog::~FindPaneTaskItemDialog() = default;

void FindPaneTaskItemDialog::DoDataExchange(CDataExchange* dx) {
  OvXtpTaskPanelDialogItem::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kFieldId), Field);
  DDX_Control(dx, static_cast<int>(kOperator1Id), Operator);
  DDX_Control(dx, static_cast<int>(kValue1Id), Value);
  DDX_Control(dx, static_cast<int>(kAndId), And);
  DDX_Control(dx, static_cast<int>(kOrId), Or);
  DDX_Control(dx, static_cast<int>(kOperator2Id), Operator2);
  DDX_Control(dx, static_cast<int>(kValue2Id), Value2);
}

BOOL FindPaneTaskItemDialog::OnInitDialog() {
  OvXtpTaskPanelDialogItem::OnInitDialog();
  // The field list grows with the pane; the operators take the left half
  // and the values the right half.
  SetFlag(xtpResizeNoSizeIcon | xtpResizeNoMinsize | xtpResizeNoVertical);
  AnchorControls();
  StackRows();
  Field.SetTheme(kComboTheme);
  Field.SetUseVisualStyle(FALSE);
  // The identifiers come before the values; nothing is chosen yet.
  for (int kind : {FindObservationIdColumn, FindVariableIdRow, FindVariableValues, FindObservationValues})
    if ((m_fieldKinds & kind) != 0) Field.AddFieldKind(kind);
  Field.SetCurSel(-1);
  return TRUE;
}

void FindPaneTaskItemDialog::AnchorControls() {
  SetResize(kFieldId, SZ_TOP_LEFT, SZ_TOP_RIGHT);
  for (UINT id : {kOperator1Id, kOperator2Id}) SetResize(id, SZ_TOP_LEFT, SZ_TOP_CENTER);
  for (UINT id : {kValue1Id, kValue2Id}) SetResize(id, SZ_TOP_CENTER, SZ_TOP_RIGHT);
}

void FindPaneTaskItemDialog::StackRows() {
  CRect units(0, 0, 0, 40);
  MapDialogRect(&units);
  constexpr int kRowGap = 2;
  const UINT rows[][2] = {{kFieldId, kFieldId}, {kOperator1Id, kValue1Id}, {kAndId, kOrId}, {kOperator2Id, kValue2Id}};
  int bottom = 0;
  bool first = true;
  for (const auto& row : rows) {
    CWnd* controls[] = {GetDlgItem(static_cast<int>(row[0])), GetDlgItem(static_cast<int>(row[1]))};
    int top = INT_MAX, height = 0;
    for (CWnd* c : controls) {
      if (c == nullptr) return;
      const CRect r = c->GetRectInParent();
      // A drop-down still as high as its open list has not been fitted
      // to the screen yet: the template's rows stand until it is.
      if (r.Height() > units.Height()) return;
      top = std::min(top, static_cast<int>(r.top));
      height = std::max(height, static_cast<int>(r.Height()));
    }
    const int shift = first ? 0 : std::max(0, bottom + kRowGap - top);
    if (shift > 0)
      for (CWnd* c : {controls[0], controls[1]}) {
        const CRect r = c->GetRectInParent();
        c->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (controls[0] == controls[1]) break;
      }
    bottom = top + shift + height;
    first = false;
  }
  // The anchors hold each control's distance to the form's edges: they are
  // taken again where the rows now stand.
  AnchorControls();
  const CRect form = GetRectInParent();
  if (bottom + kRowGap > form.Height())
    SetWindowPos(nullptr, 0, 0, form.Width(), bottom + kRowGap, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL FindPaneTaskItemDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pane = GetParent(); pane != nullptr && lParam != 0) {
    pane->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return OvXtpTaskPanelDialogItem::OnCommand(wParam, lParam);
}

LRESULT FindPaneTaskItemDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFindValueChangedMessage) {
    if (CWnd* pane = GetParent()) return pane->SendMessage(message, wParam, lParam);
    return 0;
  }
  // A box is sized in the middle of the form's own layout too: the rows
  // are stacked once that is over, with every control in its place.
  if (message == kFindValueBoxSizedMessage) {
    if (!m_stackPosted) {
      m_stackPosted = true;
      PostMessage(kFindFormStackMessage, 0, 0);
    }
    return 0;
  }
  if (message == kFindFormStackMessage) {
    m_stackPosted = false;
    StackRows();
    return 0;
  }
  return OvXtpTaskPanelDialogItem::WindowProc(message, wParam, lParam);
}
