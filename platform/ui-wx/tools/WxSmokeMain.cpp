// ozwxsmoke: shows windows through the wxWidgets backend for the screen
// tests. It prints "ready ..." on its standard output once what it shows is
// on the screen, then takes commands on its standard input, one a line:
//   facade-click X Y   sends a click to the drawn panel through its model
//   facade-list-click N  clicks row N of the list through its model
//   timer              starts a window timer on the panel ("timer" when it fires)
//   post               posts a message to the panel ("posted" when it arrives)
//   modal              runs a dialog from a template: "dialog ok X Y W H" once
//                      shown, "modal RESULT" when DoModal returns
//   quit               ends the program
// Modes:
//   frame OUTDIR         an MDI frame with two tabs: a list of 100,000 rows
//                        and a drawn panel; the header's headless picture
//                        goes to OUTDIR/header.png
//   clip-set TEXT HTML   puts text and HTML on the clipboard and keeps them
//   clip-get             prints "text:..." and "html:..." from the clipboard
//   clip-files PATH...   puts the paths on the clipboard as a file list
//   clip-get-files       prints "file:..." for each path of the clipboard's file list
//   gl                   a GL canvas showing the legacy scene
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GLContext.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/tools/SmokeGLScene.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CListCtrl.h"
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

// The tab that holds the list: every row the list selects is reported.
class SmokeListTab : public CMDIChildWnd {
protected:
  void OnListItemChanged(NMHDR* hdr, LRESULT*) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      SayLine("selected " + std::to_string(change->iItem));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SmokeListTab, CMDIChildWnd)
  ON_NOTIFY(LVN_ITEMCHANGED, 100, &SmokeListTab::OnListItemChanged)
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
std::string RectWords(const char* name, const CWnd& window);

constexpr UINT kSmokeDialogId = 9051;

void RegisterSmokeDialog() {
  ui::DialogTemplate t;
  t.id = kSmokeDialogId;
  t.caption = "Smoke dialog";
  t.rect = CRect(0, 0, 160, 60);
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {ui::WidgetKind::Static, IDC_STATIC, "Press OK", CRect(5, 5, 100, 15), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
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
                if (ok != nullptr) SayLine("dialog " + RectWords("ok", *ok));
              });
    return TRUE;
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
  ui::wx::CallOnUiThread([ready, done] {
    if (!ready()) {
      WhenShown(ready, done);
      return;
    }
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
          << " active " << frame.MDIGetActive()->GetDlgCtrlID();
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
      mode != "clip-get-files" && mode != "gl") {
    std::fprintf(stderr,
                 "usage: ozwxsmoke frame OUTDIR | clip-set TEXT HTML | clip-get | clip-files PATH... | "
                 "clip-get-files | gl\n");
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
  else
    code = RunGL();
  ui::wx::UninstallBackend();
  return code;
}
