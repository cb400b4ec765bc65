/*
 * Shows a message in one of three views and turns the pressed button into a result that can be
 * remembered. The constructors and setters only record choices, which OnInitDialog reads once, so
 * text, format, buttons, key and size have to be set before DoModal. DoModal first looks for a
 * remembered answer and creates no window if there is one. Otherwise OnInitDialog replaces the
 * placeholder with the view, lays out the buttons and resizes, and each button handler calls Store
 * before it ends the dialog.
 */
#include "guicomponents/dialogs/InfoDialog.h"

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

// An id of -1 means no caption; the empty result makes OnInitDialog keep the template's own title.
CString LoadCaption(UINT id) {
  CString caption;
  if (id != static_cast<UINT>(-1)) caption.LoadString(id);
  return caption;
}

// Gives a dialog result such as IDYES, or 0 when there is no key, no application object or no
// usable stored value.
int StoredAnswer(const CString& key) {
  CWinApp* app = AfxGetApp();
  if (key.IsEmpty() || app == nullptr) return 0;
  return InfoDialog::AnswerOfStored(app->GetProfileInt(GetDontShowAgainRegistrySection(), key, 0));
}

CRect RectIn(CWnd& parent, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(InfoDialog, CResizableDialog)
ON_COMMAND(IDYES, &InfoDialog::OnYes)
ON_COMMAND(IDNO, &InfoDialog::OnNo)
END_MESSAGE_MAP()

InfoDialog::InfoDialog(const char* caption, CWnd* parent)
    : CResizableDialog(GuiDialogIds::kInfoDialog, OvSafeOwner(parent)), m_caption(caption ? caption : "") {
  Init(parent);
}

InfoDialog::InfoDialog(UINT captionId, CWnd* parent)
    : CResizableDialog(GuiDialogIds::kInfoDialog, OvSafeOwner(parent)), m_caption(LoadCaption(captionId)) {
  Init(parent);
}

InfoDialog::InfoDialog(UINT captionId, UINT resourceId, ETextFormat format, CWnd* parent)
    : InfoDialog(captionId, parent) {
  SetResource(resourceId, format);
}

InfoDialog::InfoDialog(const char* caption, UINT resourceId, ETextFormat format, CWnd* parent)
    : InfoDialog(caption, parent) {
  SetResource(resourceId, format);
}

InfoDialog::~InfoDialog() = default;

// Makes sure that the template is registered before DoModal runs. The parent is not needed here,
// as the base class already has it.
void InfoDialog::Init(CWnd*) { OvRegisterGuiDialogTemplates(); }

// Maps a button bit to its dialog result, so a stored 8 gives IDYES. Close and Cancel share one
// button and one result. A value that is not exactly one bit, such as 3, gives 0 and the dialog is
// shown.
int InfoDialog::AnswerOfStored(int stored) {
  switch (stored) {
    case Close:
    case Cancel: return IDCANCEL;
    case OK: return IDOK;
    case Yes: return IDYES;
    case No: return IDNO;
    default: return 0;
  }
}

void InfoDialog::SetResource(UINT resourceId, ETextFormat format) {
  m_resourceId = resourceId;
  m_format = format;
  // HTML and rich text are loaded by number in OnInitDialog; plain text is copied now, because the
  // edit control takes a string. A resource that is not found leaves the text empty.
  if (format != PlainText) return;
  m_text.Empty();
  const void* data = nullptr;
  std::size_t size = 0;
  if (resourceId != static_cast<UINT>(-1) && OvFindHtmlResource(resourceId, data, size))
    m_text = CString(std::string(static_cast<const char*>(data), size));
}

void InfoDialog::SetURL(const char* url) {
  // The HTML control has a window only once OnInitDialog has created it; an earlier call has no
  // effect.
  if (m_format == HTML && m_html.GetSafeHwnd() != nullptr) m_html.Navigate(url);
}

bool InfoDialog::WillShow(const char* key) {
  if (key == nullptr || *key == '\0') return true;
  return StoredAnswer(key) == 0;
}

INT_PTR InfoDialog::DoModal() {
  if (const int answer = StoredAnswer(m_key); answer != 0) return answer;
  return CResizableDialog::DoModal();
}

BOOL InfoDialog::OnInitDialog() {
  using namespace GuiDialogIds;
  CResizableDialog::OnInitDialog();
  if (!m_caption.IsEmpty()) SetWindowText(m_caption);
  if (m_key.IsEmpty())
    if (CWnd* box = GetDlgItem(kInfoDontShowAgain)) box->ShowWindow(SW_HIDE);

  CWnd* view = nullptr;
  switch (m_format) {
    case PlainText:
      if (CWnd* placeholder = GetDlgItem(kInfoPlaceholder)) {
        // The rectangle has to be read before the placeholder is destroyed. The edit control then
        // takes over its place and its number.
        const CRect rect = RectIn(*this, placeholder);
        placeholder->DestroyWindow();
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE, rect, this, kInfoPlaceholder);
        m_edit.SetFont(static_cast<CFont*>(CGdiObject::Stock(DEFAULT_GUI_FONT)));
        m_edit.SetMargins(4, 8);
        // A multiline edit control breaks lines only at CR LF pairs.
        m_edit.SetWindowText(OvWithCrLf(m_text));
        view = &m_edit;
      }
      break;
    case HTML:
      if (m_html.CreateFromStatic(kInfoPlaceholder, this)) {
        // A resource number takes precedence over text given through SetText.
        if (m_resourceId != static_cast<UINT>(-1)) {
          m_html.SetHTML(m_resourceId, kInfoStyle);
        } else {
          m_html.SetHTML(m_text.GetString(), kInfoStyle);
        }
        view = &m_html;
      }
      break;
    case RichText:
      if (m_rich.CreateFromStatic(kInfoPlaceholder, this)) {
        m_rich.SetRichEditResource(m_resourceId);
        view = &m_rich;
      }
      break;
  }
  // Anchors are set while the dialog still has its template size, so that the enlargement below
  // already moves and stretches the controls.
  if (view != nullptr) AddAnchor(view->GetSafeHwnd(), TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kInfoDontShowAgain, BOTTOM_LEFT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  ResetMinTrackSize();
  LayOutButtons();

  if (m_size != TemplateSize) {
    // Indexed by EDialogSize. With Small, a window of 500 by 300 pixels becomes 400 by 240, frame
    // included.
    static const double kFactors[] = {1.0, 0.8, 1.4, 2.0};
    CRect window;
    GetWindowRect(&window);
    const double f = kFactors[m_size];
    SetWindowPos(nullptr, 0, 0, static_cast<int>(window.Width() * f), static_cast<int>(window.Height() * f),
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  // FALSE tells the dialog manager to leave the focus where LayOutButtons put it.
  return m_focusSet ? FALSE : TRUE;
}

void InfoDialog::LayOutButtons() {
  if (m_buttons == Close) return;
  CWnd* close = GetDlgItem(IDCANCEL);
  if (close == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CRect closeRect = RectIn(*this, close);
  // One step is the button width plus the right margin, which also becomes the gap. With a client
  // width of 400 and Close from 320 to 390, the step is 80 and the next button starts at 240.
  const int step = client.right - closeRect.left;
  CWnd* focus = nullptr;
  CRect next = closeRect;
  if (m_buttons & (Close | Cancel)) {
    if (m_buttons & Cancel) close->SetWindowText("Cancel");
    if (m_defaultButton == Close || m_defaultButton == Cancel) {
      close->ModifyStyle(0, BS_DEFPUSHBUTTON);
      SetDefID(IDCANCEL);
      focus = close;
    }
    next.OffsetRect(-step, 0);
  } else {
    // The hidden button still supplies the rectangle for the rightmost added button, as next has
    // not moved.
    close->ShowWindow(SW_HIDE);
  }
  struct Added {
    int bit;
    UINT id;
    const char* text;
  };
  // Placed from right to left, so the row reads Yes, No, OK and then Cancel or Close.
  for (const Added& a : {Added{OK, IDOK, "OK"}, Added{No, IDNO, "No"}, Added{Yes, IDYES, "Yes"}}) {
    if (!(m_buttons & a.bit)) continue;
    auto button = std::make_shared<CButton>();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (m_defaultButton == a.bit) style |= BS_DEFPUSHBUTTON;
    button->Create(a.text, style, next, this, a.id);
    button->SetFont(close->GetFont());
    if (m_defaultButton == a.bit) {
      SetDefID(a.id);
      focus = button.get();
    }
    AddAnchor(button->GetSafeHwnd(), BOTTOM_RIGHT);
    // The list keeps the button objects alive for as long as the dialog object; otherwise each
    // would be destroyed at the end of its pass.
    m_added.push_back(button);
    next.OffsetRect(-step, 0);
  }
  // The dialog's focus goes to the default button.
  if (focus != nullptr) GotoDlgCtrl(focus);
  m_focusSet = focus != nullptr;
}

// Has to run while the check box still exists. An unticked box writes 0, which clears an answer
// stored earlier.
void InfoDialog::Store(int bit) {
  CWinApp* app = AfxGetApp();
  if (m_key.IsEmpty() || app == nullptr) return;
  const bool ticked = IsDlgButtonChecked(GuiDialogIds::kInfoDontShowAgain) != 0;
  app->WriteProfileInt(GetDontShowAgainRegistrySection(), m_key, ticked ? bit : 0);
}

void InfoDialog::OnOK() {
  Store(OK);
  CResizableDialog::OnOK();
}

void InfoDialog::OnCancel() {
  // Also covers the Close caption, since both bits read back as IDCANCEL.
  Store(Cancel);
  CResizableDialog::OnCancel();
}

void InfoDialog::OnYes() {
  Store(Yes);
  EndDialog(IDYES);
}

void InfoDialog::OnNo() {
  Store(No);
  EndDialog(IDNO);
}
