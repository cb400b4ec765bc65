/*
 * Builds and runs the two About boxes and connects them to the application's About command.
 * OvInstallAboutDialog hands ShowAbout to OvApp, which calls it with the main window, product name
 * and bitmap id. The templates are registered once, at load or by the first constructor, and
 * OnInitDialog then fills the empty controls with texts, fonts and the picture. Painting goes
 * through OnCtlColor, which uses the brush made in OnInitDialog.
 */
#include "winframework/about/AboutDialog.h"

#include <memory>
#include <mutex>

#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/controls/CHyperLink.h"
#include "winframework/drawing/StandardFont.h"

namespace {

// 13183 and 13186 are printf formats: a translation must keep one %s in the first and two in the
// second, version before date, because Format receives exactly those arguments.
const OvStringResource kAboutStrings[] = {
    {13183, "About %s"},
    {13186, "Version %s, %s"},
    {13203, "Copyright (C) Nordveil. All rights reserved."},
    {13241, "Warning: this computer program is protected by copyright law and international treaties. "
            "Unauthorized reproduction or distribution of this program, or any portion of it, may result in "
            "severe civil and criminal penalties."},
};
const OvStringResourceRegistrar kAboutStringsRegistrar(kAboutStrings, sizeof kAboutStrings / sizeof kAboutStrings[0]);

// Shown as it stands, without a lookup through Language, so it reads the same in every language.
const char* kAcknowledgement =
    "This software uses the libpng library (http://www.libpng.org/pub/png/libpng.html), software developed by "
    "the Independent JPEG Group (http://www.ijg.org) and by the Apache Software Foundation (http://www.apache.org).";

// Lets the templates give position and size, where CRect wants edges: the OK button (267, 168, 64,
// 14) becomes (267, 168, 331, 182), inside the 338 by 186 box.
CRect AboutAt(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// A text that is missing or empty gives the fallback, so callers that pass a literal never get
// null.
const char* Language(unsigned id, const char* fallback) {
  const char* text = LanguageString::Get(id);
  return text != nullptr && *text != 0 ? text : fallback;
}

// Reached both from the load-time hook and from the two constructors; call_once lets whichever
// comes first do the work.
void RegisterAboutTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::WidgetKind;
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    // A template already registered under this id is kept. The second box is tested separately, so
    // finding one does not stop the other from being added.
    if (ui::DialogTemplates::Find(AboutDialog::kTemplateId) == nullptr) {
      ui::DialogTemplate t;
      t.id = AboutDialog::kTemplateId;
      t.caption = "About";
      t.rect = CRect(0, 0, 338, 186);
      // WS_THICKFRAME makes the box resizable, which is why OnInitDialog sets anchors.
      t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      t.controls = {
          {WidgetKind::Button, IDOK, "OK", AboutAt(267, 168, 64, 14), kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
          {WidgetKind::Static, 13069, "", AboutAt(8, 12, 160, 100), kChild | SS_BITMAP},
          {WidgetKind::Static, 13085, "", AboutAt(180, 6, 146, 21), kChild},
          {WidgetKind::Static, 13335, "", AboutAt(180, 28, 148, 10), kChild},
          {WidgetKind::Static, 13071, "", AboutAt(180, 41, 147, 8), kChild},
          {WidgetKind::Edit, 13047, "", AboutAt(9, 148, 248, 34), kChild | ES_MULTILINE | ES_READONLY},
          // Taller than its two lines need in the designed font: the desktop's
          // fonts set the acknowledgement in three.
          {WidgetKind::Static, 13353, "", AboutAt(9, 114, 248, 32), kChild},
          {WidgetKind::Button, 13000, "About &Nordveil...", AboutAt(267, 150, 64, 14), kChild | WS_TABSTOP},
      };
      ui::DialogTemplates::Register(t);
    }
    if (ui::DialogTemplates::Find(AboutNordveDialog::kTemplateId) == nullptr) {
      ui::DialogTemplate t;
      t.id = AboutNordveDialog::kTemplateId;
      t.caption = "About Nordveil";
      t.rect = CRect(0, 0, 333, 174);
      t.controls = {
          {WidgetKind::Static, 13376, "", AboutAt(0, 0, 333, 174), kChild | SS_BITMAP},
          {WidgetKind::Static, 13078, "info@nordveil.example", AboutAt(58, 47, 83, 8), kChild},
          {WidgetKind::Static, 13086, "www.nordveil.example", AboutAt(79, 59, 62, 8), kChild},
          {WidgetKind::Static, 13375, "Close", AboutAt(310, 163, 20, 8), kChild},
      };
      ui::DialogTemplates::Register(t);
    }
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAboutTemplates);

void ShowAbout(CWnd* parent, const char* product, unsigned int bitmap) {
  AboutDialog dialog(parent, product, bitmap);
  dialog.DoModal();
}

}  // namespace

// The comma expression registers the templates before the base constructor receives the id, so the
// order holds even if the load-time hook has not run.
AboutDialog::AboutDialog(CWnd* parent, const char* product, unsigned int bitmap)
    : OvDialog((RegisterAboutTemplates(), kTemplateId), parent, 0xFFFFFFFFu),
      m_product(product != nullptr && *product != 0 ? CString(product) : OvSystemInfo::GetApplicationName()),
      m_bitmapId(bitmap == 0xFFFFFFFFu ? 13024u : bitmap) {}

// The match is exact, including case. RGB values lie between 0 and 0xFFFFFF, so -1 cannot be
// mistaken for a colour; RGB(85, 39, 101), for instance, is 0x652755.
long AboutDialog::TitleColor(const CString& title) {
  if (title == "Tarvo-K") return static_cast<long>(RGB(85, 39, 101));
  if (title == "Tarvo-K+") return static_cast<long>(RGB(65, 44, 104));
  return -1;
}

CString AboutDialog::VersionLine() {
  int major = 0, minor = 0, build = 0, revision = 0;
  OvSystemInfo::GetApplicationVersion(major, minor, build, revision);
  CString version, line;
  version.Format("%d.%d.%d.%d", major, minor, build, revision);
  line.Format(Language(13186, "Version %s, %s"), static_cast<const char*>(version), __DATE__);
  return line;
}

BOOL AboutDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  auto font = [this](int id, StandardFont::FontType type) {
    // A control that is absent from the template is skipped.
    if (CWnd* control = GetDlgItem(id)) control->SetFont(CFont::FromHandle(StandardFont::GetFont(type)));
  };
  font(13085, StandardFont::Message22Bold);
  font(13335, StandardFont::MessageBold);
  font(13047, StandardFont::Message7);
  font(13353, StandardFont::Message7);
  SetDlgItemText(13047, Language(13241, ""));
  SetDlgItemText(13353, kAcknowledgement);
  // The picture, at its own size, centred between the top and a margin
  // above the acknowledgement.
  if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(13069))) {
    if (m_bitmap.GetSafeHandle() == nullptr) m_bitmap.LoadBitmap(m_bitmapId);
    if (m_bitmap.GetSafeHandle() != nullptr) picture->SetBitmap(m_bitmap);
    CRect a = GetDlgItem(13353) != nullptr ? GetDlgItem(13353)->GetRectInParent() : CRect();
    CRect p = picture->GetRectInParent();
    // The margin above the acknowledgement is twice its left offset. With a.top 220, a.left 18 and
    // a picture 120 high, top is (220 - 36 - 120) / 2 = 32, leaving 32 + 36 = 68 below the
    // picture. The height is read after SetBitmap so that it is the height with the bitmap in
    // place.
    int top = (a.top - 2 * a.left - p.Height()) / 2;
    picture->MoveWindow(p.left, top, p.Width(), p.Height());
  }
  // OnCtlColor reads this text back to choose the title's colour, so a changed title changes its
  // colour too.
  SetDlgItemText(13085, m_product);
  SetDlgItemText(13071, Language(13203, ""));
  CString caption;
  caption.Format(Language(13183, "About %s"), static_cast<const char*>(m_product));
  SetWindowText(caption);
  SetDlgItemText(13335, VersionLine());
  // The buttons follow the lower right corner; the two texts stay at the bottom and stretch with
  // the width.
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(13000, BOTTOM_RIGHT);
  AddAnchor(13353, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(13047, BOTTOM_LEFT, BOTTOM_RIGHT);
  if (m_white.GetSafeHandle() == nullptr) m_white.CreateSolidBrush(RGB(255, 255, 255));
  return TRUE;
}

BEGIN_MESSAGE_MAP(AboutDialog, OvDialog)
  ON_WM_CTLCOLOR()
  ON_COMMAND(13000, &AboutDialog::OnAboutMaker)
END_MESSAGE_MAP()

HBRUSH AboutDialog::OnCtlColor(CDC* dc, CWnd* control, UINT) {
  if (control != nullptr && dc != nullptr && control->GetDlgCtrlID() == 13085) {
    CString title;
    control->GetWindowText(title);
    if (const long colour = TitleColor(title); colour >= 0) dc->SetTextColor(static_cast<COLORREF>(colour));
  }
  // The dialog keeps ownership of the brush, which must live as long as the box can be painted.
  return static_cast<HBRUSH>(m_white.GetSafeHandle());
}

void AboutDialog::OnAboutMaker() {
  AboutNordveDialog maker(this);
  maker.DoModal();
}

AboutNordveDialog::AboutNordveDialog(CWnd* parent) : CDialog((RegisterAboutTemplates(), kTemplateId), parent) {}

// Defined here because the header only declares CHyperLink, and destroying the unique_ptr elements
// needs the complete type.
AboutNordveDialog::~AboutNordveDialog() = default;

BOOL AboutNordveDialog::OnInitDialog() {
  // The picture covers the box; the links lie over it.
  if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(13376))) {
    if (m_picture.GetSafeHandle() == nullptr) m_picture.LoadBitmap(kPictureId);
    if (m_picture.GetSafeHandle() != nullptr) picture->SetBitmap(m_picture);
  }
  // The links colour themselves; "Close" sends WM_CLOSE (16) to the box.
  struct Link {
    UINT id;
    const char* target;
  };
  for (const Link& link : {Link{13078, "mailto:info@nordveil.example"}, Link{13086, "https://www.nordveil.example"},
                           Link{13375, "16"}}) {
    auto* control = new CHyperLink;
    // On success the object handles the control's messages, so m_links keeps it for the life of
    // the dialog; on failure nothing refers to it and it is deleted at once.
    if (control->SubclassDlgItem(link.id, this)) {
      control->SetURL(link.target);
      m_links.emplace_back(control);
    } else {
      delete control;
    }
  }
  return CDialog::OnInitDialog();
}

// Until this is called, OvApp has no handler and its About command does nothing.
void OvInstallAboutDialog() { OvApp::SetAboutBoxHandler(&ShowAbout); }
