#include "winframework/dialogs/QuestionDialogs.h"

#include "platform/window/BasicControls.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

constexpr UINT kButtonIds[] = {YesNoCancelAll::kYesId, YesNoCancelAll::kYesToAllId, YesNoCancelAll::kNoId,
                               YesNoCancelAll::kNoToAllId, IDCANCEL};

UINT ButtonOf(YesNoCancelAll::ButtonPressed answer) {
  switch (answer) {
    case YesNoCancelAll::Yes: return YesNoCancelAll::kYesId;
    case YesNoCancelAll::No: return YesNoCancelAll::kNoId;
    case YesNoCancelAll::YesToAll: return YesNoCancelAll::kYesToAllId;
    case YesNoCancelAll::NoToAll: return YesNoCancelAll::kNoToAllId;
    case YesNoCancelAll::Cancel: return IDCANCEL;
    default: return 0;
  }
}

}  // namespace

// ---- YesNoCancelAll ----

BEGIN_MESSAGE_MAP(YesNoCancelAll, OvDialog)
  ON_BN_CLICKED(YesNoCancelAll::kYesId, &YesNoCancelAll::OnYes)
  ON_BN_CLICKED(YesNoCancelAll::kNoId, &YesNoCancelAll::OnNo)
  ON_BN_CLICKED(YesNoCancelAll::kYesToAllId, &YesNoCancelAll::OnYesToAll)
  ON_BN_CLICKED(YesNoCancelAll::kNoToAllId, &YesNoCancelAll::OnNoToAll)
END_MESSAGE_MAP()

YesNoCancelAll::YesNoCancelAll() : OvDialog(OvFrameworkIds::kYesNoCancelAll, OvSafeOwner(nullptr), 0xFFFFFFFFu) {}

YesNoCancelAll::YesNoCancelAll(const char* question, const char* details, const char* caption,
                               ButtonPressed defaultButton, CWnd* parent, bool showYes, bool showYesToAll,
                               bool showNo, bool showNoToAll, bool showCancel)
    : OvDialog(OvFrameworkIds::kYesNoCancelAll, OvSafeOwner(parent), 0xFFFFFFFFu),
      m_question(question ? question : ""),
      m_details(OvWithCrLf(details)),
      m_caption(caption ? caption : ""),
      m_default(defaultButton),
      m_show{showYes, showYesToAll, showNo, showNoToAll, showCancel} {}

INT_PTR YesNoCancelAll::DoModal(const char* question, const char* details, const char* caption,
                                ButtonPressed defaultButton) {
  if (question) m_question = question;
  if (details) m_details = details;
  if (caption) m_caption = caption;
  if (defaultButton != None) m_default = defaultButton;
  m_result = Cancel;
  return OvDialog::DoModal();
}

void YesNoCancelAll::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kQuestionId, m_question);
  DDX_Text(dx, kDetailsId, m_details);
}

BOOL YesNoCancelAll::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetWindowText(m_caption);
  if (const UINT id = ButtonOf(m_default); id != 0) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
      GotoDlgCtrl(button);
      SetDefID(id);
    }
  }
  for (int i = 0; i < 5; ++i)
    if (!m_show[i])
      if (CWnd* button = GetDlgItem(static_cast<int>(kButtonIds[i]))) button->ShowWindow(SW_HIDE);
  AddAnchor(kDetailsId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kQuestionId, BOTTOM_LEFT);
  for (UINT id : kButtonIds) AddAnchor(id, BOTTOM_RIGHT);
  return ButtonOf(m_default) == 0 ? TRUE : FALSE;
}

void YesNoCancelAll::Answer(ButtonPressed answer) {
  m_result = answer;
  OvDialog::OnOK();
}

void YesNoCancelAll::OnCancel() {
  m_result = Cancel;
  OvDialog::OnCancel();
}

// ---- YesNoDialog ----

YesNoDialog::YesNoDialog(const char* question, const char* details, const char* caption, int defaultAnswer,
                         CWnd* parent)
    : OvDialog(OvFrameworkIds::kYesNoDialog, OvSafeOwner(parent), 0xFFFFFFFFu),
      m_details(OvWithCrLf(details)),
      m_question(question ? question : ""),
      m_caption(caption ? caption : ""),
      m_defaultAnswer(defaultAnswer) {}

void YesNoDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kDetailsId, m_details);
  DDX_Text(dx, kQuestionId, m_question);
}

BOOL YesNoDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetWindowText(m_caption);
  AddAnchor(kDetailsId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kQuestionId, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  if (m_defaultAnswer != 1) {
    SetDefID(IDCANCEL);
    GotoDlgCtrl(GetDlgItem(IDCANCEL));
    return FALSE;
  }
  return TRUE;
}

// ---- YesNoToAll ----

BEGIN_MESSAGE_MAP(YesNoToAll, OvDialog)
  ON_BN_CLICKED(YesNoToAll::kAllId, &YesNoToAll::OnAll)
  ON_BN_CLICKED(YesNoToAll::kThirdId, &YesNoToAll::OnThird)
END_MESSAGE_MAP()

YesNoToAll::YesNoToAll(CWnd* parent, bool yesMode)
    : OvDialog(OvFrameworkIds::kYesNoToAll, OvSafeOwner(parent), 0xFFFFFFFFu), m_yesMode(yesMode) {}

INT_PTR YesNoToAll::NewDoModal(const char* text, const char* caption) {
  m_text = text;
  m_caption = caption;
  return OvDialog::DoModal();
}

BOOL YesNoToAll::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetDlgItemText(kTextId, m_text ? m_text : "");
  if (m_caption != nullptr) SetWindowText(m_caption);
  using namespace OvFrameworkIds;
  SetDlgItemText(IDOK, LanguageString::Get(m_yesMode ? kYesToAllYes : kNoToAllNo));
  SetDlgItemText(kAllId, LanguageString::Get(m_yesMode ? kYesToAllYesToAll : kNoToAllNoToAll));
  SetDlgItemText(kThirdId, LanguageString::Get(m_yesMode ? kYesToAllNo : kNoToAllYes));
  return TRUE;
}

// ---- YesYesToAllCancelDialog ----

BEGIN_MESSAGE_MAP(YesYesToAllCancelDialog, OvDialog)
  ON_BN_CLICKED(YesNoToAll::kAllId, &YesYesToAllCancelDialog::OnYesToAll)
  ON_BN_CLICKED(YesNoToAll::kThirdId, &YesYesToAllCancelDialog::OnSpecial)
END_MESSAGE_MAP()

YesYesToAllCancelDialog::YesYesToAllCancelDialog(CWnd* parent)
    : OvDialog(OvFrameworkIds::kYesNoToAll, OvSafeOwner(parent), 0xFFFFFFFFu) {}

INT_PTR YesYesToAllCancelDialog::NewDoModal(const char* text, const char* caption, const char* specialText) {
  m_yesToAll = false;
  m_special = false;
  m_text = text;
  m_caption = caption;
  m_specialText = specialText;
  return OvDialog::DoModal();
}

BOOL YesYesToAllCancelDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetDlgItemText(YesNoToAll::kTextId, m_text ? m_text : "");
  if (CWnd* special = GetDlgItem(YesNoToAll::kThirdId)) {
    if (m_specialText != nullptr && *m_specialText != '\0')
      special->SetWindowText(m_specialText);
    else
      special->ShowWindow(SW_HIDE);
  }
  if (m_caption != nullptr) SetWindowText(m_caption);
  AddAnchor(YesNoToAll::kTextId, TOP_LEFT, BOTTOM_RIGHT);
  for (UINT id : {static_cast<UINT>(IDOK), YesNoToAll::kAllId, YesNoToAll::kThirdId, static_cast<UINT>(IDCANCEL)})
    AddAnchor(id, BOTTOM_RIGHT);
  return TRUE;
}
