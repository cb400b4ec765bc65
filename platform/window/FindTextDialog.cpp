/*
 * Builds the Find dialog's template in code and turns each press of Find Next into a call of the
 * caller's search function. The template must be in the table before the CDialog base is built
 * from its id, so the constructor registers it first. OnOK then reads the controls into the
 * members through DoDataExchange, packs them into a Request and either counts the match or reports
 * that nothing was found.
 */
#include "platform/window/FindTextDialog.h"

#include <string>

#include "platform/win/MessageBox.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterFindTextTemplate() {
  // The static's initialiser runs the lambda once per process; the load-time registrar and every
  // later constructor call can therefore share this function without registering twice.
  static const bool done = [] {
    using K = ui::WidgetKind;
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = CFindTextDialog::kTemplateId;
    t.caption = "Find";
    t.rect = CRect(0, 0, 250, 70);
    t.controls = {
        {K::Static, IDC_STATIC, "Fi&nd what:", CRect(6, 8, 46, 18), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::Edit, CFindTextDialog::kFindWhat, "", CRect(50, 6, 184, 18), tab | ES_AUTOHSCROLL,
         ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
        {K::Button, CFindTextDialog::kWholeWord, "Match &whole word only", CRect(6, 26, 110, 36),
         tab | BS_AUTOCHECKBOX, ui::AnchorTopLeft},
        {K::Button, CFindTextDialog::kMatchCase, "Match &case", CRect(6, 40, 110, 50), tab | BS_AUTOCHECKBOX,
         ui::AnchorTopLeft},
        {K::Button, CFindTextDialog::kUp, "&Up", CRect(116, 26, 150, 36), tab | WS_GROUP | BS_AUTORADIOBUTTON,
         ui::AnchorTopLeft},
        {K::Button, CFindTextDialog::kDown, "&Down", CRect(150, 26, 184, 36), tab | BS_AUTORADIOBUTTON,
         ui::AnchorTopLeft},
        {K::Button, IDOK, "&Find Next", CRect(190, 5, 244, 19), tab | WS_GROUP | BS_DEFPUSHBUTTON, ui::AnchorTop | ui::AnchorRight},
        {K::Button, IDCANCEL, "Cancel", CRect(190, 23, 244, 37), tab, ui::AnchorTop | ui::AnchorRight},
    };
    ui::DialogTemplates::Register(t);
    return true;
  }();
  (void)done;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterFindTextTemplate);

}  // namespace

CFindTextDialog::CFindTextDialog(std::function<bool(const Request&)> find, CWnd* parent)
    : CDialog((RegisterFindTextTemplate(), kTemplateId), parent), m_find(std::move(find)) {}

void CFindTextDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kFindWhat, m_findWhat);
  DDX_Check(dx, kMatchCase, m_matchCase);
  DDX_Check(dx, kWholeWord, m_wholeWord);
  // The exchange starts at the first button of the group, the one with WS_GROUP, and stores the
  // position of the checked one: 0 for kUp, 1 for kDown.
  DDX_Radio(dx, kUp, m_direction);
}

void CFindTextDialog::OnOK() {
  // UpdateData(TRUE) copies the controls into the members, so the text may be tested only after
  // it. Every early return leaves the dialog open.
  if (!UpdateData(TRUE) || m_findWhat.IsEmpty() || !m_find) return;
  Request request;
  request.text = m_findWhat;
  request.matchCase = m_matchCase != 0;
  request.wholeWord = m_wholeWord != 0;
  request.forward = m_direction != 0;
  if (m_find(request)) {
    ++m_found;
    // Returns without EndDialog or the base class's OnOK, which is what keeps the dialog open for
    // the next match.
    return;
  }
  const std::string message = "Cannot find \"" + std::string(m_findWhat.GetString()) + "\".";
  OvMessageBox(this, message.c_str(), "Find", MB_OK | MB_ICONINFORMATION);
}
