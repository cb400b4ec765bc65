/*
 * Shows a running operation's progress with a stop button and either a spinner, a slide show of
 * paintings or neither, plus an optional gauge. The constructor reads the options from the
 * Progress and shuffles the pictures; CreateHidden makes the window, and OnInitDialog chooses the
 * layout and sizes the frame to it. The window appears through Appear or ShowMessage, whichever
 * comes first. Timer messages and painting both lead to NextPicture, which swaps the bitmaps that
 * DrawDefault paints. The Progress is used through a plain pointer, so it must outlive the
 * dialog's use of it.
 */
#include "winframework/progress/BreakDialog.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <random>

#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/pictures/ProgressArt.h"
#include "winframework/progress/OvGauge.h"
#include "winframework/progress/Progress.h"
#include "winframework/progress/SpinWindow.h"

namespace {

const OvStringResource kProgressStrings[] = {
    {13196, "Breaking..."},
    {13266, "Do you really want to stop?"},
    {13267, "Stop"},
};
const OvStringResourceRegistrar kProgressStringsRegistrar(kProgressStrings,
                                                          sizeof kProgressStrings / sizeof kProgressStrings[0]);

// Zero means seed from the clock; any other value makes the picture order repeatable.
std::uint32_t g_shuffleSeed = 0;

std::uint64_t BreakNow() { return ui::Context::Get().GetClock().NowMs(); }

// Turns a position and a size into corners: 103, 7, 50, 14 becomes right 153 and bottom 21.
CRect BreakAt(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// Sets the handle to null after deleting, so a repeated call does nothing and DrawDefault can tell
// that no picture is loaded.
void DeleteBitmap(HBITMAP& bitmap) {
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  bitmap = nullptr;
}

}  // namespace

void OvRegisterProgressTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A template already registered under this id is left in place.
    if (ui::DialogTemplates::Find(BreakDialog::kTemplateId) != nullptr) return;
    using ui::WidgetKind;
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    ui::DialogTemplate t;
    t.id = BreakDialog::kTemplateId;
    t.caption = "Stop";
    t.rect = CRect(0, 0, 160, 44);
    t.style = WS_POPUP | WS_CAPTION;  // hidden until its delay has passed
    // Several controls share the same spot on purpose, since OnInitDialog moves or hides them
    // according to the layout.
    t.controls = {
        {WidgetKind::Static, BreakDialog::kPlaceholderId, "", BreakAt(7, 7, 21, 20), kChild},
        {WidgetKind::Static, BreakDialog::kSpinnerId, "", BreakAt(7, 7, 21, 20), kChild},
        {WidgetKind::Static, BreakDialog::kArtistLabelId, "", BreakAt(7, 30, 80, 16), kChild},
        {WidgetKind::Static, BreakDialog::kPaintingLabelId, "", BreakAt(7, 30, 80, 8), kChild},
        {WidgetKind::Static, BreakDialog::kGaugeId, "", BreakAt(7, 30, 146, 8), kChild},
        {WidgetKind::Button, IDOK, "Stop", BreakAt(103, 7, 50, 14), kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    ui::DialogTemplates::Register(t);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&OvRegisterProgressTemplates);

void BreakDialog::SetShuffleSeed(std::uint32_t seed) { g_shuffleSeed = seed; }

// Expects a progress that is not null, as the options are read from it at once. They are fixed
// here, so later changes in the Progress do not alter the layout.
BreakDialog::BreakDialog(Progress* progress, unsigned int delayMs)
    : CDialog(kTemplateId, nullptr),
      m_progress(progress),
      m_gauge(std::make_unique<OvGauge>()),
      m_spinner(std::make_unique<Spinner>()),
      m_useSpinner(progress->UsesSpinner()),
      m_useBreakWindow(progress->UsesBreakWindow()),
      m_showValue(progress->ShowsValue()),
      m_showDelay(delayMs) {
  m_gauge->SetCaption("");
  m_gauge->ShowBorder(true);
  // A negative preferred painter means pictures are switched off. The order then stays empty, and
  // m_noPictures selects the plain layout.
  if (ProgressArt::GetNumArtists() > 0 && ProgressArt::GetPreferedArtist() >= 0) {
    m_pictureCount = ProgressArt::GetNumPaintings(ProgressArt::GetPreferedArtist());
    m_pictureOrder.resize(static_cast<std::size_t>(std::max(m_pictureCount, 0)));
    // Shuffling the numbers 0 to n-1 shows each picture once per round, which drawing a random
    // number each time would not.
    std::iota(m_pictureOrder.begin(), m_pictureOrder.end(), 0);
    std::mt19937 random(g_shuffleSeed != 0 ? g_shuffleSeed : static_cast<std::uint32_t>(BreakNow()));
    std::shuffle(m_pictureOrder.begin(), m_pictureOrder.end(), random);
  }
  if (m_pictureOrder.empty()) m_noPictures = true;
}

BreakDialog::~BreakDialog() {
  DeleteBitmap(m_painting);
  DeleteBitmap(m_portrait);
  if (IsWindow()) DestroyWindow();
}

bool BreakDialog::CreateHidden() {
  // The template has to be registered before Create looks for its id. Calling this again costs
  // nothing, since the registration runs once.
  OvRegisterProgressTemplates();
  // CheckDelay measures from this moment, so the time spent in creating the window counts towards
  // the delay.
  m_createdAt = BreakNow();
  if (!Create(kTemplateId, nullptr)) return false;
  // Every layout appears after its delay; a show message comes sooner.
  if (m_showDelay == 0) {
    Appear();
  } else {
    SetTimer(kAppearTimer, m_showDelay);
    m_delayRunning = true;
  }
  return true;
}

BOOL BreakDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_spinner->SubclassDlgItem(kSpinnerId, this);
  m_gauge->SubclassDlgItem(kGaugeId, this);
  CWnd* placeholder = GetDlgItem(kPlaceholderId);
  CWnd* artist = GetDlgItem(kArtistLabelId);
  CWnd* painting = GetDlgItem(kPaintingLabelId);
  CWnd* button = GetDlgItem(IDOK);
  if (artist) artist->ShowWindow(SW_HIDE);
  if (painting) painting->ShowWindow(SW_HIDE);
  int gaugeHeight = m_gauge->GetDesiredHeight();
  CRect place = placeholder ? placeholder->GetRectInParent() : CRect(10, 10, 42, 42);
  int mx = place.left, my = place.top;
  CRect buttonRect = button ? button->GetRectInParent() : CRect(0, 0, 75, 23);
  CRect client;
  GetClientRect(&client);
  int width = client.Width(), height = client.Height();
  // The spinner comes before the pictures: when it is in use, no paintings are shown even if some
  // were found.
  if (m_useSpinner) {
    if (placeholder) placeholder->ShowWindow(SW_HIDE);
    CSize fit = m_spinner->GetFitSize();
    m_spinner->MoveWindow(mx, my, fit.cx, fit.cy);
    // A row of spinner and button with the margin mx around and between them. With a margin of 10,
    // a spinner of 32 and a button of 75, the width is 10 + 32 + 10 + 75 + 10 = 137, and the
    // button starts at 52.
    width = mx + fit.cx + mx + buttonRect.Width() + mx;
    height = my + fit.cy + my;
    if (button)
      button->MoveWindow(width - mx - buttonRect.Width(), my + (fit.cy - buttonRect.Height()) / 2,
                         buttonRect.Width(), buttonRect.Height());
  } else if (!m_noPictures) {
    if (placeholder) placeholder->ShowWindow(SW_HIDE);
    m_spinner->ShowWindow(SW_HIDE);
    m_picturesShown = true;
    // Changes the picture every 15 seconds. The first one is loaded by DrawDefault, not by this
    // timer.
    SetTimer(kNextPictureTimer, 15000);
    CPoint paintingSize = ProgressArt::GetMaxBitmapSize();
    CPoint portraitSize = ProgressArt::GetMaxPortraitSize();
    // The right-hand column holds the portrait, the artist's text and the button, so the widest of
    // them sets its width.
    int column = std::max<int>({static_cast<int>(portraitSize.x), buttonRect.Width(),
                                artist ? artist->GetRectInParent().Width() : 0});
    width = mx + paintingSize.x + mx + column + mx;
    height = my + paintingSize.y + my;
    int columnLeft = mx + paintingSize.x + mx;
    // The areas have the size of the largest painting and portrait, so the window need not change
    // its size from one picture to the next; DrawDefault centres smaller ones.
    m_paintingArea = CRect(mx, my, mx + paintingSize.x, my + paintingSize.y);
    m_portraitArea = CRect(columnLeft, my, columnLeft + column, my + portraitSize.y);
    if (artist)
      artist->MoveWindow(columnLeft, my + portraitSize.y + my, column, artist->GetRectInParent().Height());
    if (button)
      button->MoveWindow(width - mx - buttonRect.Width(), my + paintingSize.y - buttonRect.Height(),
                         buttonRect.Width(), buttonRect.Height());
    if (painting) {
      int labelHeight = painting->GetRectInParent().Height();
      painting->MoveWindow(mx, my + paintingSize.y + 2, paintingSize.x, labelHeight);
      painting->ShowWindow(SW_SHOW);
      height += labelHeight + 2;
    }
    if (artist) artist->ShowWindow(SW_SHOW);
  } else {
    m_spinner->ShowWindow(SW_HIDE);
  }
  if (m_showValue) {
    // The height grows first, and the gauge is then placed upwards from the new bottom edge. With
    // margins of 10, a height of 52 and a gauge of 12, the window becomes 74 high and the gauge
    // runs from 52 to 64.
    height += mx + gaugeHeight;
    m_gauge->MoveWindow(mx, height - my - gaugeHeight, width - 2 * mx, gaugeHeight);
    float low = 0, high = 0;
    m_progress->GetGaugeRange(low, high);
    m_gauge->SetRange(low, high);
    m_gauge->SetValue(m_progress->GetValue());
  } else {
    m_gauge->ShowWindow(SW_HIDE);
  }
  CRect window;
  GetWindowRect(&window);
  CRect now;
  GetClientRect(&now);
  // Window size minus client size is the frame, to which the wanted client size is added. A window
  // of 300x150 with a client area of 290x120 has a frame of 10x30, so a wanted 137x52 needs
  // 147x82. Centring follows because it depends on the final size.
  SetWindowPos(nullptr, 0, 0, window.Width() - now.Width() + width, window.Height() - now.Height() + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(m_progress->GetParent());
  if (button) button->SetWindowText(m_progress->GetBreakButtonText().c_str());
  SetWindowText(m_progress->GetText().c_str());
  return TRUE;
}

// Can be reached from the timer, from CheckDelay and from CreateHidden. Stopping the timer and
// testing for visibility make a second call harmless.
void BreakDialog::Appear() {
  if (m_delayRunning) KillTimer(kAppearTimer);
  m_delayRunning = false;
  m_mayShow = true;
  if (!IsWindowVisible()) ShowWindow(SW_SHOW);
}

// Compares the clock itself, so the window can appear even if no WM_TIMER message has been
// dispatched by then.
void BreakDialog::CheckDelay() {
  if (m_delayRunning && BreakNow() - m_createdAt >= m_showDelay) Appear();
}

// Ends the delay in either case, so after a call with false the appear timer cannot bring the
// window back.
void BreakDialog::ShowMessage(bool show) {
  if (m_delayRunning) KillTimer(kAppearTimer);
  m_delayRunning = false;
  m_mayShow = true;
  if (show) {
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
  } else {
    ShowWindow(SW_SHOW);
    ShowWindow(SW_HIDE);
  }
}

// Destroys the window but not the object; the bitmaps stay until the destructor runs.
void BreakDialog::Close() {
  if (IsWindow()) DestroyWindow();
}

void BreakDialog::StepSpinner() { m_spinner->Step(); }
void BreakDialog::SpinnerDone() { m_spinner->Stop(); }
void BreakDialog::SetTitle(const char* text) { SetWindowText(text != nullptr ? text : ""); }
void BreakDialog::SetGaugeValue(float value) { m_gauge->SetValue(value); }
void BreakDialog::SetGaugeRange(float low, float high) { m_gauge->SetRange(low, high); }

void BreakDialog::NextPicture() {
  if (m_pictureCount <= 0 || m_pictureOrder.empty()) return;
  ++m_pictureIndex;
  // After the last picture the same shuffled order starts again.
  if (m_pictureIndex >= m_pictureCount) m_pictureIndex = 0;
  int p = ProgressArt::GetPreferedArtist();
  int k = m_pictureOrder[static_cast<std::size_t>(m_pictureIndex)];
  // The handles belong to this dialog, so the old pair is deleted before new ones replace it.
  DeleteBitmap(m_painting);
  DeleteBitmap(m_portrait);
  // The same pair p and k goes into each query. For the random painter k counts across all
  // collections, and the catalogue resolves it the same way each time, so picture, portrait, title
  // and name belong together.
  m_painting = ProgressArt::GetPainting(p, k);
  m_portrait = ProgressArt::GetArtistPortrait(p, k);
  SetDlgItemText(kPaintingLabelId, ProgressArt::GetPaintingName(p, k).c_str());
  std::string artist = ProgressArt::GetArtistName(p, k) + "\n" + ProgressArt::GetArtistLifeSpan(p, k);
  SetDlgItemText(kArtistLabelId, artist.c_str());
}

void BreakDialog::DrawDefault(CDC& dc) {
  CDialog::DrawDefault(dc);
  if (!m_picturesShown) return;
  // The first paint loads the first picture, so no bitmap is read for a window that is never
  // painted.
  if (m_painting == nullptr) NextPicture();
  // Each picture centred in its area.
  auto draw = [&dc](HBITMAP bitmap, const CRect& area) {
    CBitmap* picture = bitmap != nullptr ? CBitmap::FromHandle(bitmap) : nullptr;
    BITMAP info{};
    if (picture == nullptr || picture->GetBitmap(&info) == 0) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(picture);
    // Half of the space left over goes on each side: a portrait 60 wide in an area of 80 starts 10
    // from the left.
    dc.BitBlt(area.left + (area.Width() - info.bmWidth) / 2, area.top + (area.Height() - info.bmHeight) / 2,
              info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that context is destroyed, as it is kept
    // for later paints.
    memory.SelectObject(old);
  };
  draw(m_painting, m_paintingArea);
  draw(m_portrait, m_portraitArea);
}

void BreakDialog::OnOK() { AskStop(true); }
void BreakDialog::OnCancel() { AskStop(false); }

void BreakDialog::AskStop(bool fromButton) {
  // The window is never closed by the user: it lives until its progress
  // closes it.
  if (m_progress->IsBreakPressed()) return;
  int answer = OvMessageBox(this, m_progress->GetBreakQuestion().c_str(), m_progress->GetBreakCaption().c_str(),
                            MB_YESNO | MB_ICONWARNING);
  if (answer != IDYES) return;
  const char* breaking = LanguageString::Get(13196);
  m_gauge->SetCaption(breaking != nullptr && *breaking ? breaking : "Breaking...");
  // Paints the new caption at once, before BreakPressed tells the operation to stop; otherwise it
  // would wait for the next paint message.
  m_gauge->UpdateWindow();
  m_progress->BreakPressed();
  if (fromButton)
    if (CWnd* button = GetDlgItem(IDOK)) button->EnableWindow(FALSE);
}

LRESULT BreakDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (wParam == kAppearTimer) {
      Appear();
      return 0;
    }
    if (wParam == kNextPictureTimer) {
      NextPicture();
      // NextPicture only replaces the bitmaps and texts. The repaint brings them to the screen,
      // and erasing the background removes what a larger picture left around a smaller one.
      Invalidate(TRUE);
      return 0;
    }
  }
  return CDialog::DefWindowProc(message, wParam, lParam);
}
