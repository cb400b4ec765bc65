// ozwxsmoke: shows windows through the wxWidgets backend for the screen
// tests. It prints "ready ..." on its standard output once what it shows is
// on the screen, then takes commands on its standard input, one a line:
//   facade-click X Y   sends a click to the drawn panel through its model
//   facade-list-click N  clicks row N of the list through its model
//   timer              starts a window timer on the panel ("timer" when it fires)
//   post               posts a message to the panel ("posted" when it arrives)
//   modal              runs a dialog from a template: "dialog ok X Y W H" once
//                      shown, "modal RESULT" when DoModal returns
//   list-modal         runs a dialog with a list box that keeps its place:
//                      "list-dialog list X Y W H" once placed (the list's
//                      screen rectangle), "list-selected N" for each change
//                      of the list's selection, "list-double N" for a double
//                      click (which ends the dialog with OK), "modal RESULT"
//   quit               ends the program
// Modes:
//   frame OUTDIR         an MDI frame with two tabs: a list of 100,000 rows
//                        and drawn panels (one with both scroll bars), two
//                        short lists (the wide one selects the row the mouse
//                        rests on: "wide-selected N"); the header's headless picture
//                        goes to OUTDIR/header.png
//   clip-set TEXT HTML   puts text and HTML on the clipboard and keeps them
//   clip-get             prints "text:..." and "html:..." from the clipboard
//   clip-files PATH...   puts the paths on the clipboard as a file list
//   clip-get-files       prints "file:..." for each path of the clipboard's file list
//   gl                   a GL canvas showing the legacy scene
//   controls             a frame with a docked tool bar (red, green and blue
//                        button images; the green one disabled by its update
//                        handler), a white panel, a date picker and a rich
//                        edit; its commands:
//     invert             inverts (10,10)-(60,40) of the panel through a client
//                        context: "inverted"
//     tip                shows a tracking tip at the panel: "tip <widget>"
//     drag X Y           shows an image list's drag image (magenta, 16 x 16)
//                        over the screen at X,Y: "dragging"; drag-end ends it
//     describe NAME      "NAME <widget>" for bar, date, rich, tip
//     rich-wait TEXT     once the rich edit's model holds TEXT (typed by the
//                        user): "rich-model <its text, line breaks as \n>"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/gl/GLContext.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/tools/SmokeGLScene.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/ControlBars.h"
#include "platform/window/PickerControls.h"
#include "platform/window/ResizableLayout.h"
#include "platform/window/BasicControls.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"

namespace {

void SayLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string RectWords(const char* name, const CWnd& window) {
  ui::wx::ScreenRect r;
  ui::wx::GetScreenRect(window, r);
  std::ostringstream out;
  out << name << " " << r.x << " " << r.y << " " << r.width << " " << r.height;
  return out.str();
}

// The drawn panel: a blue field with a red and a green block; every click
// it gets is reported.
class SmokePanel : public CWnd {
public:
  int paints = 0;

protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(30, 60, 200));
    dc.FillSolidRect(CRect(20, 20, 100, 60), RGB(220, 30, 30));
    dc.FillSolidRect(CRect(120, 80, 180, 130), RGB(20, 170, 60));
    ++paints;
  }
  void OnLButtonDown(UINT, CPoint point) { SayLine("click " + std::to_string(point.x) + " " + std::to_string(point.y)); }
  void OnTimer(UINT_PTR id) {
    KillTimer(id);
    SayLine("timer " + std::to_string(id));
  }
  LRESULT OnSmokePosted(WPARAM wParam, LPARAM) {
    SayLine("posted " + std::to_string(wParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

constexpr UINT kSmokePostedMessage = WM_USER + 51;

BEGIN_MESSAGE_MAP(SmokePanel, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_TIMER()
  ON_MESSAGE(kSmokePostedMessage, &SmokePanel::OnSmokePosted)
END_MESSAGE_MAP()

// The tab that holds the list: every row the list selects and every
// column click is reported.
class SmokeListTab : public CMDIChildWnd {
protected:
  void OnListItemChanged(NMHDR* hdr, LRESULT*) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      SayLine("selected " + std::to_string(change->iItem));
  }
  // The wide list selects the row the mouse rests on.
  void OnWideItemChanged(NMHDR* hdr, LRESULT*) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      SayLine("wide-selected " + std::to_string(change->iItem));
  }
  void OnListColumnClick(NMHDR* hdr, LRESULT*) {
    SayLine("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SmokeListTab, CMDIChildWnd)
  ON_NOTIFY(LVN_ITEMCHANGED, 100, &SmokeListTab::OnListItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, 100, &SmokeListTab::OnListColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, 102, &SmokeListTab::OnWideItemChanged)
END_MESSAGE_MAP()

// A window whose picture is the legacy GL scene, rendered on its canvas.
class GLHostWindow : public CWnd {
public:
  std::unique_ptr<OvGLNativeWindow> native;
  std::unique_ptr<OvGLWindowSurface> surface;
  OvGLContext* context = nullptr;
  int frames = 0;

  bool StartGL() {
    native = ui::wx::CreateGLWindow(*this);
    if (!native) return false;
    surface = std::make_unique<OvGLWindowSurface>(*native);
    PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
    wanted.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 24;
    const int format = OvGL::ChoosePixelFormat(surface.get(), &wanted);
    if (format == 0 || !OvGL::SetPixelFormat(surface.get(), format, &wanted)) return false;
    context = OvGL::CreateContext(surface.get());
    return context != nullptr;
  }
  void StopGL() {
    if (context != nullptr) {
      OvGL::MakeCurrent(surface.get(), nullptr);
      OvGL::DeleteContext(context);
    }
    context = nullptr;
    surface.reset();
    native.reset();
  }

  void Render() {
    if (context == nullptr) return;
    if (!OvGL::MakeCurrent(surface.get(), context)) {
      std::fprintf(stderr, "ozwxsmoke: the canvas's context cannot be made current: %s\n", OvGL::LastError().c_str());
      return;
    }
    DrawWxSmokeGLScene(surface->Width(), surface->Height());
    OvGL::SwapBuffers(surface.get());
    ++frames;
  }

protected:
  void OnPaint() {
    CPaintDC dc(this);
    Render();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GLHostWindow, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

SmokePanel* g_panel = nullptr;
CListCtrl* g_list = nullptr;

void WhenShown(std::function<bool()> ready, std::function<void()> done);
void ReadCommands();
std::string RectWords(const char* name, const CWnd& window);

constexpr UINT kSmokeDialogId = 9051;
constexpr UINT kSmokeLabelId = 9052;
constexpr UINT kSmokeDetailsId = 9053;

void RegisterSmokeDialog() {
  ui::DialogTemplate t;
  t.id = kSmokeDialogId;
  t.caption = "Smoke dialog";
  t.rect = CRect(0, 0, 160, 60);
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {ui::WidgetKind::Static, kSmokeLabelId, "Press OK", CRect(5, 5, 100, 15), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
      {ui::WidgetKind::Edit, kSmokeDetailsId, "Details", CRect(5, 17, 155, 37),
       tab | ES_MULTILINE | ES_READONLY | WS_BORDER, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, IDOK, "OK", CRect(50, 40, 100, 54), tab | BS_DEFPUSHBUTTON, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, IDCANCEL, "Cancel", CRect(105, 40, 155, 54), tab, ui::AnchorTopLeft},
  };
  ui::DialogTemplates::Register(t);
}

// Says where its OK button is once the dialog is on the screen.
class SmokeDialog : public CDialog {
public:
  explicit SmokeDialog(CWnd* parent) : CDialog(kSmokeDialogId, parent) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const HWND self = GetSafeHwnd();
    WhenShown([self] { return CWnd::FromHandle(self) != nullptr && CWnd::FromHandle(self)->IsWindowVisible(); },
              [self] {
                CWnd* dialog = CWnd::FromHandle(self);
                CWnd* ok = dialog ? dialog->GetDlgItem(IDOK) : nullptr;
                CWnd* label = dialog ? dialog->GetDlgItem(kSmokeLabelId) : nullptr;
                CWnd* details = dialog ? dialog->GetDlgItem(kSmokeDetailsId) : nullptr;
                if (ok != nullptr && label != nullptr && details != nullptr)
                  SayLine("dialog " + RectWords("ok", *ok) + " " + RectWords("label", *label) + " " +
                          RectWords("details", *details));
              });
    return TRUE;
  }
};

constexpr UINT kSmokeListDialogId = 9054;
constexpr UINT kSmokeListBoxId = 9055;

void RegisterSmokeListDialog() {
  ui::DialogTemplate t;
  t.id = kSmokeListDialogId;
  t.caption = "Smoke list";
  t.rect = CRect(0, 0, 160, 100);
  t.style |= WS_THICKFRAME;
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {ui::WidgetKind::ListBox, kSmokeListBoxId, "", CRect(5, 5, 155, 75), tab | WS_BORDER | WS_VSCROLL,
       ui::AnchorTopLeft},
      {ui::WidgetKind::Button, IDOK, "OK", CRect(50, 80, 100, 94), tab | BS_DEFPUSHBUTTON, ui::AnchorTopLeft},
      {ui::WidgetKind::Button, IDCANCEL, "Cancel", CRect(105, 80, 155, 94), tab, ui::AnchorTopLeft},
  };
  ui::DialogTemplates::Register(t);
}

// A dialog that saves its place when it closes and takes it again when it
// opens, with a list whose selection it reports.
class SmokeListDialog : public CResizableDialog {
public:
  explicit SmokeListDialog(CWnd* parent) : CResizableDialog(kSmokeListDialogId, parent) {}
  BOOL OnInitDialog() override {
    CResizableDialog::OnInitDialog();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kSmokeListBoxId));
    if (list != nullptr)
      for (const char* name : {"Default", "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth"}) list->AddString(name);
    EnableSaveRestore("SmokeListDialog");
    const HWND self = GetSafeHwnd();
    // Once the window manager has placed the dialog where its model is: a
    // rectangle read before then is the toolkit's starting point's, or a
    // place the window manager moves it from.
    WhenShown([self] { return CWnd::FromHandle(self) != nullptr && ui::wx::IsDialogPlacedOnScreen(*CWnd::FromHandle(self)); },
              [self] {
                CWnd* dialog = CWnd::FromHandle(self);
                CWnd* box = dialog ? dialog->GetDlgItem(kSmokeListBoxId) : nullptr;
                if (box != nullptr) SayLine("list-dialog " + RectWords("list", *box));
              });
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kSmokeListBoxId));
    if (list != nullptr && LOWORD(wParam) == kSmokeListBoxId) {
      if (HIWORD(wParam) == LBN_SELCHANGE) SayLine("list-selected " + std::to_string(list->GetCurSel()));
      if (HIWORD(wParam) == LBN_DBLCLK) {
        SayLine("list-double " + std::to_string(list->GetCurSel()));
        EndDialog(IDOK);
      }
      return TRUE;
    }
    return CResizableDialog::OnCommand(wParam, lParam);
  }
};

// What the headless driver does for a click on a row.
void ClickListRowThroughModel(CListCtrl& list, int row) {
  list.EnsureVisible(row, FALSE);
  CRect label;
  if (!list.GetItemRect(row, &label, LVIR_LABEL)) return;
  const LPARAM at = MAKELPARAM(static_cast<WORD>(label.left + 2), static_cast<WORD>(label.top + label.Height() / 2));
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  list.SendMessage(WM_LBUTTONUP, 0, at);
}

// ---- the controls mode ----

constexpr UINT kSmokeBar = 9061;

// PNG bytes of the bar's strip: red, green and blue images of 16 x 15.
std::string StripPng() {
  CBitmap bitmap;
  bitmap.CreateBitmap(48, 15, 1, 32, nullptr);
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 15, RGB(220, 30, 30));
    dc.FillSolidRect(16, 0, 16, 15, RGB(20, 170, 60));
    dc.FillSolidRect(32, 0, 16, 15, RGB(30, 60, 200));
  }
  char path[] = "/tmp/ozsmokestripXXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  bitmap.WritePng(path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::remove(path);
  return bytes.str();
}

class ControlsFrame : public CFrameWnd {
public:
  void OnRed() { SayLine("command " + std::to_string(0xE100)); }
  void OnUpdateGreen(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnBlue() { SayLine("command " + std::to_string(0xE103)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsFrame, CFrameWnd)
  ON_COMMAND(0xE100, &ControlsFrame::OnRed)
  ON_UPDATE_COMMAND_UI(0xE101, &ControlsFrame::OnUpdateGreen)
  ON_COMMAND(0xE103, &ControlsFrame::OnBlue)
END_MESSAGE_MAP()

// A white field.
class WhitePanel : public CWnd {
public:
  int paints = 0;

protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(255, 255, 255));
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WhitePanel, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

struct Controls {
  CToolBar* bar = nullptr;
  WhitePanel* panel = nullptr;
  CDateTimeCtrl* date = nullptr;
  CRichEditCtrl* rich = nullptr;
  CToolTipCtrl* tip = nullptr;
  CImageList* dragImages = nullptr;
} g_controls;

void HandleControlsCommand(const std::string& word, std::istringstream& in) {
  Controls& c = g_controls;
  if (word == "invert" && c.panel != nullptr) {
    {
      CClientDC dc(c.panel);
      const CRect box(10, 10, 60, 40);
      dc.InvertRect(&box);
    }
    WhenShown([] { return true; }, [] { SayLine("inverted"); });
  } else if (word == "tip" && c.tip != nullptr) {
    TOOLINFO info;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = c.panel->GetSafeHwnd();
    info.uId = 1;
    CPoint at(40, 120);
    c.panel->ClientToScreen(&at);
    c.tip->SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    c.tip->SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    WhenShown([] { return true; }, [] { SayLine("tip " + ui::wx::DescribeWidget(*g_controls.tip)); });
  } else if (word == "drag") {
    int x = 0, y = 0;
    in >> x >> y;
    if (c.dragImages == nullptr) {
      c.dragImages = new CImageList;
      c.dragImages->Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
      CBitmap image;
      image.CreateBitmap(16, 16, 1, 32, nullptr);
      {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&image);
        dc.FillSolidRect(0, 0, 16, 16, RGB(230, 20, 230));
      }
      c.dragImages->Add(&image, RGB(0, 255, 0));
    }
    c.dragImages->BeginDrag(0, CPoint(0, 0));
    CImageList::DragEnter(nullptr, CPoint(x, y));
    WhenShown([] { return true; }, [] { SayLine("dragging"); });
  } else if (word == "drag-end") {
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    WhenShown([] { return true; }, [] { SayLine("drag ended"); });
  } else if (word == "rich-wait" && c.rich != nullptr) {
    std::string text;
    in >> text;
    WhenShown([text] { return g_controls.rich != nullptr && g_controls.rich->GetText().str().find(text) != std::string::npos; },
              [] {
                std::string out;
                const std::string all = g_controls.rich->GetText().str();
                for (char ch : all)
                  if (ch == '\n') out += "\\n";
                  else if (ch != '\r') out += ch;
                SayLine("rich-model " + out);
              });
  } else if (word == "describe") {
    std::string name;
    in >> name;
    CWnd* w = name == "bar" ? static_cast<CWnd*>(c.bar) : name == "date" ? static_cast<CWnd*>(c.date)
            : name == "rich" ? static_cast<CWnd*>(c.rich) : name == "tip" ? static_cast<CWnd*>(c.tip) : nullptr;
    SayLine(name + " " + (w ? ui::wx::DescribeWidget(*w) : std::string("none")));
  }
}

int RunControls() {
  static const WORD bar[] = {1, 16, 15, 4, 0xE100, 0xE101, 0, 0xE103};
  static const std::string strip = StripPng();
  static const OvResource resources[] = {
      {RT_TOOLBAR, kSmokeBar, nullptr, bar, sizeof bar},
      {RT_BITMAP, kSmokeBar, nullptr, strip.data(), strip.size()},
  };
  OvRegisterResources(nullptr, resources, std::size(resources));

  ControlsFrame frame;
  frame.Create(nullptr, "Ozmira controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 420));
  CToolBar toolBar;
  toolBar.Create(&frame);
  toolBar.LoadToolBar(kSmokeBar);
  toolBar.SetButtonStyle(3, TBBS_CHECKBOX);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  toolBar.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&toolBar);
  WhitePanel panel;
  panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 60, 210, 260), &frame, 300);
  CDateTimeCtrl date;
  date.Create(WS_CHILD | WS_VISIBLE, CRect(230, 60, 400, 90), &frame, 301);
  const SYSTEMTIME day{2024, 2, 0, 29, 10, 2, 0, 0};
  date.SetTime(&day);
  CRichEditCtrl rich;
  rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(230, 100, 600, 260), &frame, 302);
  rich.SetWindowText("Model summary\r\nR2 is 0.93");
  rich.SetSel(20, 24);
  CHARFORMAT cf;
  cf.dwMask = CFM_BOLD | CFM_COLOR;
  cf.dwEffects = CFE_BOLD;
  cf.crTextColor = RGB(255, 0, 0);
  rich.SetSelectionCharFormat(cf);
  rich.SetSel(0, 0);
  CToolTipCtrl tip;
  tip.Create(&frame);
  tip.AddTool(&panel, "Tip text", nullptr, 1);
  frame.RecalcLayout();
  g_controls = Controls{&toolBar, &panel, &date, &rich, &tip, nullptr};
  // The waits below keep the loop busy, so its idle pass may not come
  // first: the update pass runs here once.
  ui::Context::Get().RunIdle();

  ReadCommands();
  // Ready once painted and the update pass has disabled the green button.
  WhenShown([&] { return panel.paints > 0 && (toolBar.GetButtonStyle(1) & TBBS_DISABLED) != 0; }, [&] {
    SayLine("ready " + RectWords("bar", toolBar) + " " + RectWords("panel", panel) + " " + RectWords("rich", rich));
  });
  const int code = ui::wx::RunMainLoop();
  delete g_controls.dragImages;
  g_controls = Controls{};
  if (frame.GetSafeHwnd()) frame.DestroyWindow();
  return code;
}

void HandleCommand(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "quit") {
    ui::wx::QuitMainLoop(0);
  } else if (word == "facade-click" && g_panel != nullptr) {
    int x = 0, y = 0;
    in >> x >> y;
    g_panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    g_panel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  } else if (word == "timer" && g_panel != nullptr) {
    g_panel->SetTimer(7, 30);
  } else if (word == "post" && g_panel != nullptr) {
    g_panel->PostMessage(kSmokePostedMessage, 5, 0);
  } else if (word == "modal" && g_panel != nullptr) {
    RegisterSmokeDialog();
    SmokeDialog dialog(g_panel->GetTopLevelParent());
    const INT_PTR result = dialog.DoModal();
    SayLine("modal " + std::to_string(result));
  } else if (word == "list-modal" && g_panel != nullptr) {
    RegisterSmokeListDialog();
    SmokeListDialog dialog(g_panel->GetTopLevelParent());
    const INT_PTR result = dialog.DoModal();
    SayLine("modal " + std::to_string(result));
  } else if (g_controls.bar != nullptr) {
    HandleControlsCommand(word, in);
  } else if (word == "facade-list-click" && g_list != nullptr) {
    int row = 0;
    in >> row;
    ClickListRowThroughModel(*g_list, row);
  }
}

void ReadCommands() {
  std::thread([] {
    std::string line;
    while (std::getline(std::cin, line)) ui::wx::CallOnUiThread([line] { HandleCommand(line); });
    ui::wx::CallOnUiThread([] { ui::wx::QuitMainLoop(0); });
  }).detach();
}

// Calls done() once ready() holds and what is shown has reached the screen.
void WhenShown(std::function<bool()> ready, std::function<void()> done) {
  ui::wx::CallOnUiThreadWhen(std::move(ready), [done] {
    ui::wx::FlushDisplay();
    done();
  });
}

bool WriteHeaderPicture(CWnd& header, const std::string& path) {
  CRect r;
  header.GetClientRect(&r);
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(std::max(r.Width(), 1), std::max(r.Height(), 1), 1, 32, nullptr)) return false;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  header.PaintTree(dc);
  dc.DeleteDC();
  return bitmap.WritePng(path.c_str());
}

int RunFrame(const std::string& outDir) {
  CMDIFrameWnd frame;
  frame.Create(nullptr, "Ozmira smoke", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 640, 400));
  SmokeListTab listTab;
  listTab.Create(nullptr, "Observations", WS_VISIBLE, CRect(0, 0, 600, 340), &frame);
  CMDIChildWnd otherTab;
  otherTab.Create(nullptr, "Chart", WS_VISIBLE, CRect(0, 0, 600, 340), &frame);
  listTab.MDIActivate();

  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(8, 8, 308, 308), &listTab, 100);
  list.InsertColumn(0, "Observation", LVCFMT_LEFT, 140);
  list.InsertColumn(1, "Value", LVCFMT_LEFT, 120);
  constexpr int kRows = 100000;
  for (int i = 0; i < kRows; ++i) {
    const int at = list.InsertItem(i, ("obs-" + std::to_string(i)).c_str());
    list.SetItemText(at, 1, std::to_string(i * 0.5).c_str());
  }
  g_list = &list;
  SmokePanel panel;
  panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(320, 8, 520, 158), &listTab, 200);
  g_panel = &panel;
  SmokePanel chartPanel;
  chartPanel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(8, 8, 208, 158), &otherTab, 201);
  // A drawn panel that shows both scroll bars, and so the square where
  // they meet.
  SmokePanel scrolled;
  scrolled.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(530, 8, 590, 158), &listTab, 202);
  for (const int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    scrolled.SetScrollInfo(bar, &info);
  }

  // Two lists of the same texts: one column sized to its texts, one wide
  // enough for anything.
  CListCtrl sized, wide;
  sized.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(320, 170, 590, 240), &listTab, 101);
  wide.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(320, 250, 590, 320), &listTab, 102);
  for (CListCtrl* l : {&sized, &wide}) {
    l->InsertColumn(0, "Name", LVCFMT_LEFT, 260);
    l->InsertItem(0, "Observation");
    l->InsertItem(1, "WWWWWWMMMMMM");
  }
  sized.SetColumnWidth(0, LVSCW_AUTOSIZE);
  wide.SetExtendedStyle(LVS_EX_TRACKSELECT);

  CHeaderCtrl* header = list.GetHeaderCtrl();
  if (header == nullptr || !WriteHeaderPicture(*header, outDir + "/header.png")) {
    std::fprintf(stderr, "ozwxsmoke: cannot write the header picture\n");
    return 3;
  }
  ReadCommands();
  WhenShown([&] { return panel.paints > 0; }, [&] {
    std::ostringstream ready;
    ready << "ready " << RectWords("panel", panel) << " " << RectWords("header", *header) << " "
          << RectWords("list", list) << " rows " << list.GetItemCount() << " tabs " << frame.GetMDIChildren().size()
          << " active " << frame.MDIGetActive()->GetDlgCtrlID() << " " << RectWords("sized", sized) << " column "
          << sized.GetColumnWidth(0) << " " << RectWords("wide", wide) << " " << RectWords("scrolled", scrolled);
    SayLine(ready.str());
  });
  const int code = ui::wx::RunMainLoop();
  g_panel = nullptr;
  g_list = nullptr;
  if (frame.GetSafeHwnd()) frame.DestroyWindow();
  return code;
}

int RunClipboardSet(const std::string& text, const std::string& html) {
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("Text", text);
  clipboard.SetData("HTML Format", html);
  ReadCommands();
  ui::wx::CallOnUiThread([] { SayLine("ready"); });
  return ui::wx::RunMainLoop();
}

int RunClipboardGet() {
  ui::wx::CallOnUiThread([] {
    ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
    std::string text, html;
    SayLine("text:" + std::string(clipboard.GetData("Text", text) ? text : "<none>"));
    SayLine("html:" + std::string(clipboard.GetData("HTML Format", html) ? html : "<none>"));
    ui::wx::QuitMainLoop(0);
  });
  return ui::wx::RunMainLoop();
}

// A file list in the DROPFILES layout (a 20-byte header whose first word
// is the offset of the paths; each path ended by a zero, the list by one more).
int RunClipboardFiles(const std::vector<std::string>& paths) {
  std::string bytes(20, '\0');
  bytes[0] = 20;
  for (const std::string& p : paths) bytes += p + '\0';
  bytes += '\0';
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("FileList", bytes);
  ReadCommands();
  ui::wx::CallOnUiThread([] { SayLine("ready"); });
  return ui::wx::RunMainLoop();
}

int RunClipboardGetFiles() {
  ui::wx::CallOnUiThread([] {
    std::string bytes;
    if (ui::Context::Get().GetClipboard().GetData("FileList", bytes) && bytes.size() >= 20) {
      for (std::size_t at = static_cast<unsigned char>(bytes[0]); at < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos || end == at) break;
        SayLine("file:" + bytes.substr(at, end - at));
        at = end + 1;
      }
    }
    SayLine("end");
    ui::wx::QuitMainLoop(0);
  });
  return ui::wx::RunMainLoop();
}

int RunGL() {
  CFrameWnd frame;
  frame.Create(nullptr, "Ozmira GL", WS_OVERLAPPED, CRect(0, 0, 320, 240));
  GLHostWindow host;
  host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(16, 16, 16 + 256, 16 + 192), &frame, 300);
  // The view makes its context before its frame is first shown.
  if (!host.StartGL()) {
    std::fprintf(stderr, "ozwxsmoke: no GL context on the canvas: %s\n", OvGL::LastError().c_str());
    return 4;
  }
  frame.ShowWindow(SW_SHOW);
  ReadCommands();
  WhenShown([&] { return host.frames > 0; },
            [&] { SayLine("ready " + RectWords("canvas", host) + " backend " + host.context->BackendName()); });
  const int code = ui::wx::RunMainLoop();
  host.StopGL();
  if (frame.GetSafeHwnd()) frame.DestroyWindow();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "frame" && mode != "clip-set" && mode != "clip-get" && mode != "clip-files" &&
      mode != "clip-get-files" && mode != "gl" && mode != "controls") {
    std::fprintf(stderr,
                 "usage: ozwxsmoke frame OUTDIR | clip-set TEXT HTML | clip-get | clip-files PATH... | "
                 "clip-get-files | gl | controls\n");
    return 2;
  }
  std::string error;
  if (!ui::wx::InstallBackend(error)) {
    std::fprintf(stderr, "ozwxsmoke: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  if (mode == "frame")
    code = argc > 2 ? RunFrame(argv[2]) : 2;
  else if (mode == "clip-set")
    code = argc > 3 ? RunClipboardSet(argv[2], argv[3]) : 2;
  else if (mode == "clip-get")
    code = RunClipboardGet();
  else if (mode == "clip-files")
    code = RunClipboardFiles(std::vector<std::string>(argv + 2, argv + argc));
  else if (mode == "clip-get-files")
    code = RunClipboardGetFiles();
  else if (mode == "controls")
    code = RunControls();
  else
    code = RunGL();
  ui::wx::UninstallBackend();
  return code;
}
