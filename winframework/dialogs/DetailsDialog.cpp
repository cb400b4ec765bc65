/*
 * Shows a message with a details area that folds away, or, while muted, hands the same texts to
 * connected listeners instead. The free functions all pass through ShowDetails, which asks the one
 * MuteDetailsDialog instance which way to go. The dialog runs modally inside its constructor and
 * is over when that returns. OnInitDialog measures the unfolded layout, records both sizes and
 * then folds; OnDetails switches between the two, and OnSize remembers the unfolded size the user
 * chose.
 */
#include "winframework/dialogs/DetailsDialog.h"

#include <boost/signals2/signal.hpp>
#include <map>
#include <string>

#include "platform/window/BasicControls.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/resources/FrameworkResources.h"

// Pairs each boost connection with a plain int, so callers can disconnect without handling boost
// types. Ids start at 1 and count up, so 0 is not handed out and a removed id is not reused.
struct MuteDetailsDialog::Signal {
  boost::signals2::signal<void(const char*, const char*, const char*)> signal;
  std::map<int, boost::signals2::connection> connections;
  int next = 1;
};

MuteDetailsDialog::MuteDetailsDialog() : m_signal(new Signal) {}
MuteDetailsDialog::~MuteDetailsDialog() = default;

MuteDetailsDialog* MuteDetailsDialog::Instance() {
  // Built on the first call and shared by the whole program, so muting affects every caller of
  // DetailsDialog.
  static MuteDetailsDialog instance;
  return &instance;
}

int MuteDetailsDialog::Connect(Listener listener) {
  const int id = m_signal->next++;
  m_signal->connections[id] = m_signal->signal.connect(std::move(listener));
  return id;
}

void MuteDetailsDialog::Disconnect(int connection) {
  auto found = m_signal->connections.find(connection);
  // An unknown id, or one already disconnected, is ignored.
  if (found == m_signal->connections.end()) return;
  found->second.disconnect();
  m_signal->connections.erase(found);
}

void MuteDetailsDialog::operator()(const char* message, const char* details, const char* caption) {
  // Listeners run one after another before this returns. They get the caller's raw pointers, so a
  // listener that needs a text later must copy it. Without listeners the message goes nowhere.
  m_signal->signal(message, details, caption);
}

namespace {

void ShowDetails(CWnd* parent, const char* message, const char* details, const char* caption, unsigned int type) {
  MuteDetailsDialog* mute = MuteDetailsDialog::Instance();
  if (mute->IsMuted()) {
    (*mute)(message, details, caption);
    return;
  }
  // The variable looks unused, but constructing it is what shows the dialog and waits for it to
  // close.
  DetailsDialogClass dialog(parent, message, details, caption, type);
}

// A multi-line edit control breaks lines only at "\r\n". The '\r' of an existing pair is dropped
// and every '\n' then gets a new one, so "a\r\nb\nc" becomes "a\r\nb\r\nc" with nothing doubled. A
// lone '\r' is kept, and null gives an empty text.
CString DetailsLineEnds(const char* text) {
  std::string in = text ? text : "", out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;  // "\r\n" -> "\n" first
    if (in[i] == '\n') out += '\r';
    out += in[i];
  }
  return CString(out.c_str());
}

}  // namespace

void DetailsDialog(const char* message, const char* details, unsigned int type) {
  // This form passes a null caption on, while the others turn null into "". The dialog shows the
  // application name in both cases; only a listener can tell them apart.
  ShowDetails(nullptr, message, details, nullptr, type);
}

void DetailsDialog(const char* message, const char* details, const char* caption, unsigned int type) {
  ShowDetails(nullptr, message, details, caption ? caption : "", type);
}

void DetailsDialog(CWnd* parent, const char* message, const char* details, const char* caption, unsigned int type) {
  ShowDetails(parent, message, details, caption ? caption : "", type);
}

BEGIN_MESSAGE_MAP(DetailsDialogClass, OvDialog)
  ON_BN_CLICKED(DetailsDialogClass::kDetailsButtonId, &DetailsDialogClass::OnDetails)
  ON_WM_SIZE()
END_MESSAGE_MAP()

DetailsDialogClass::DetailsDialogClass(CWnd* parent, const char* message, const char* details, const char* caption,
                                       unsigned int type)
    : OvDialog(OvFrameworkIds::kDetailsDialog, OvSafeOwner(parent), 0xFFFFFFFFu),
      m_message(message ? message : ""),
      m_details(details ? details : ""),
      m_caption(caption ? caption : ""),
      m_type(type) {
  // Must stay last, since OnInitDialog reads the members set above. Overrides in a class derived
  // from this one would not yet be in effect here.
  DoModal();
}

BOOL DetailsDialogClass::OnInitDialog() {
  CWnd* text = GetDlgItem(kMessageId);
  CWnd* button = GetDlgItem(kDetailsButtonId);
  CWnd* edit = GetDlgItem(kDetailsEditId);
  auto clientRectOf = [&](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  if (text != nullptr) {
    CRect client;
    text->GetClientRect(&client);
    std::string copy(static_cast<const char*>(m_message));
    {
      // A fresh device context holds the system font, so the control's own font is selected or the
      // measured widths would be wrong. The old font goes back before the block's end releases the
      // context.
      CClientDC dc(text);
      CFont* previous = text->GetFont() ? dc.SelectObject(text->GetFont()) : nullptr;
      LimitLineLength::ByPixels(copy.data(), dc.GetSafeHdc(), static_cast<unsigned int>(client.Width()));
      if (previous) dc.SelectObject(previous);
    }
    const int th = LimitLineLength::GetBoundsRect(copy.c_str(), text->GetFont()).Height();
    CRect r = clientRectOf(text);
    // If the control is 40 high and the text needs 65, d is 25: text and window grow by 25, and
    // button and edit box move down by 25 with their sizes unchanged.
    if (th > client.Height()) {
      const int d = th - client.Height();
      text->MoveWindow(r.left, r.top, r.Width(), r.Height() + d);
      CRect window;
      GetWindowRect(&window);
      MoveWindow(window.left, window.top, window.Width(), window.Height() + d);
      SetMinTrackSize(CSize(window.Width(), window.Height() + d));
      for (CWnd* moved : {button, edit})
        if (moved) {
          const CRect m = clientRectOf(moved);
          moved->MoveWindow(m.left, m.top + d, m.Width(), m.Height());
        }
    } else {
      // Centres a short text between the top of the dialog and the control's bottom edge: with the
      // bottom at 50 and a height of 14, the top becomes 18.
      text->MoveWindow(r.left, (r.bottom - th) / 2, r.Width(), r.Height());
    }
    text->SetWindowText(m_message);
  }
  // The icon: the stock error, warning or information icon, or the
  // program's icon resource of that id.
  if (m_icon.SubclassDlgItem(kIconId, this)) m_icon.SetKind(m_type);
  SetWindowText(m_caption.IsEmpty() ? OvSystemInfo::GetApplicationName() : m_caption);
  if (edit) edit->SetWindowText(m_details.IsEmpty() ? CString(LanguageString::Get(OvFrameworkIds::kNoFurtherInformation))
                                                    : DetailsLineEnds(m_details));
  m_collapsed = false;
  // Taken after any growth above, so both the folded and the unfolded size include it.
  GetWindowRect(&m_expanded);
  m_unfoldedMin = m_expanded;
  m_folded = m_expanded;
  if (edit) {
    CRect e;
    edit->GetWindowRect(&e);
    // Both rectangles are in screen coordinates, so the edit box's top can be used directly: a top
    // of 300 puts the folded bottom at 298. Without an edit box the two sizes are equal.
    m_folded.bottom = e.top - 2;
  }
  m_foldedMin = m_folded;
  OvDialog::OnInitDialog();
  AddAnchor(kDetailsEditId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kMessageId, TOP_LEFT, TOP_RIGHT);
  AddAnchor(IDOK, TOP_RIGHT);
  AddAnchor(kDetailsButtonId, TOP_RIGHT);
  // Size messages also arrive during creation and the moves above; until this is set, OnSize
  // leaves m_expanded alone.
  m_initialised = true;
  // m_collapsed is false at this point, so this call folds the dialog and it opens without the
  // details.
  OnDetails();
  return TRUE;
}

void DetailsDialogClass::OnDetails() {
  CWnd* button = GetDlgItem(kDetailsButtonId);
  CWnd* edit = GetDlgItem(kDetailsEditId);
  CRect window;
  GetWindowRect(&window);
  if (!m_collapsed) {
    // Set before MoveWindow, whose size message reaches OnSize at once; otherwise the folded size
    // would overwrite m_expanded.
    m_collapsed = true;
    if (button) button->SetWindowText(LanguageString::Get(OvFrameworkIds::kDetailsShow));
    // The minimum is lowered before the window shrinks, as the larger unfolded minimum could hold
    // it back.
    SetMinTrackSize(CSize(m_foldedMin.Width(), m_foldedMin.Height()));
    MoveWindow(window.left, window.top, window.Width(), m_folded.Height());
    if (edit) edit->ShowWindow(SW_HIDE);
  } else {
    m_collapsed = false;
    if (button) button->SetWindowText(LanguageString::Get(OvFrameworkIds::kDetailsHide));
    SetMinTrackSize(CSize(m_unfoldedMin.Width(), m_unfoldedMin.Height()));
    if (edit) edit->ShowWindow(SW_SHOW);
    // The width is the current one, so a change made while folded is kept; the height is the last
    // one the dialog had unfolded.
    MoveWindow(window.left, window.top, window.Width(), m_expanded.Height());
  }
}

void DetailsDialogClass::OnSize(UINT type, int cx, int cy) {
  // The base class moves the anchored controls to fit the new size.
  CResizableDialog::OnSize(type, cx, cy);
  if (m_initialised && !m_collapsed) GetWindowRect(&m_expanded);
}
