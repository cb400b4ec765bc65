#include "app/core/HeadlessMode.h"

#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/ncutil/NCProgress.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/UiContext.h"
#include "utilities/usercomm/UserComm.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"

namespace {

std::atomic<bool> g_headless{true};
std::atomic<std::FILE*> g_headlessOut{nullptr};
std::mutex g_headlessWriteMutex;

constexpr UINT kDefButtonMask = 0x00000F00u;
constexpr UINT kDefButton2 = 0x00000100u;
constexpr UINT kDefButton3 = 0x00000200u;
constexpr UINT kTypeRetryCancel = 0x00000005u;
constexpr UINT kTypeAbortRetryIgnore = 0x00000002u;
constexpr UINT kTypeCancelTryContinue = 0x00000006u;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdTryAgain = 10;
constexpr int kIdContinue = 11;

void AppendFlattened(std::string& line, const char* part) {
  if (part == nullptr) return;
  std::string flat;
  bool space = false;
  for (const char* p = part; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      space = !flat.empty();
      continue;
    }
    if (space) flat.push_back(' ');
    space = false;
    flat.push_back(c);
  }
  if (flat.empty()) return;
  if (!line.empty()) line.push_back(' ');
  line += flat;
}

// Every question answered by the default it is given, every text written as
// one line: the user communication of a run without a window.
class HeadlessUserComm : public UserComm {
public:
  int AskUserYesNo(const char* question, const char* details, const char* caption, int defaultAnswer) override {
    WriteHeadlessLine(caption, question, details);
    return defaultAnswer;
  }
  int AskUserYesNo(const char* text, const char* caption, int defaultAnswer) override {
    WriteHeadlessLine(caption, text);
    return defaultAnswer;
  }
  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override {
    WriteHeadlessLine(caption, question, details);
    return defaultAnswer;
  }
  int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) override {
    WriteHeadlessLine(caption, question, details);
    return defaultAnswer;
  }
  int AskUserYesCancel(const char* question, const char* details, const char* caption,
                       int defaultAnswer) override {
    WriteHeadlessLine(caption, question, details);
    return defaultAnswer;
  }
  void FatalError(const char* text, const char* caption) override { WriteHeadlessLine(caption, text); }
  void InformUser(const char* text, const char* caption, ULONG) override { WriteHeadlessLine(caption, text); }
};

// The progress of the outermost computation as one line on a terminal.
class TerminalProgressBar : public NCProgressObserver {
public:
  void Started(const NCProgress& progress) override { Draw(progress.GetText().c_str(), 0.0f); }
  void TextChanged(const NCProgress&, const char* text) override {
    m_text = text ? text : "";
    Draw(m_text.c_str(), m_fraction);
  }
  void ValueChanged(const NCProgress& progress, float, float fraction) override {
    m_text = progress.GetText();
    Draw(m_text.c_str(), fraction);
  }
  void Finished(const NCProgress&) override {
    if (!m_drawn) return;
    // Clear the bar so that the next line of text starts on an empty line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
  }

private:
  void Draw(const char* text, float fraction) {
    m_fraction = fraction;
    const std::string bar = FormatProgressBar(text, fraction);
    if (bar == m_last) return;
    m_last = bar;
    std::fputs("\r\033[K", stderr);
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
    m_drawn = true;
  }
  std::string m_text;
  std::string m_last;
  float m_fraction = 0.0f;
  bool m_drawn = false;
};

// A modal dialog nobody can see: its texts as one line, then its default
// button. File dialogs are left to end with Cancel.
void AnswerModalByDefault(CWnd& modal) {
  if (dynamic_cast<CFileDialog*>(&modal) != nullptr) return;
  auto* dialog = dynamic_cast<CDialog*>(&modal);
  if (dialog == nullptr) return;
  if (auto* box = dynamic_cast<CustomMessageBoxDlg*>(&modal)) {
    WriteHeadlessLine(box->m_caption, box->m_message);
    box->EndDialog(GetDefaultMessageBoxAnswer(box->m_style));
    return;
  }
  CString caption;
  modal.GetWindowText(caption);
  std::string texts;
  for (CWnd* child : modal.GetChildren()) {
    if (dynamic_cast<CStatic*>(child) == nullptr) continue;
    CString text;
    child->GetWindowText(text);
    if (text.IsEmpty()) continue;
    if (!texts.empty()) texts.push_back(' ');
    texts += text.GetString();
  }
  WriteHeadlessLine(caption, texts.c_str());
  UINT id = dialog->GetDefID();
  if (id == 0) id = IDOK;
  modal.SendMessage(WM_COMMAND, id, 0);
  if (!dialog->IsEnded()) dialog->EndDialog(static_cast<int>(id));
}

TerminalProgressBar g_progressBar;
bool g_barInstalled = false;
NCProgressObserver* g_previousObserver = nullptr;
OvMessageBoxHandler g_previousHandler = nullptr;
bool g_installed = false;

}  // namespace

bool IsHeadlessRun() { return g_headless.load(); }
void SetHeadlessRun(bool headless) { g_headless.store(headless); }

int GetDefaultMessageBoxAnswer(UINT type) {
  const UINT buttons = type & 0x0Fu;
  const UINT defButton = type & kDefButtonMask;
  const int index = defButton == kDefButton2 ? 1 : defButton == kDefButton3 ? 2 : 0;
  auto pick = [index](std::initializer_list<int> answers) {
    const int n = static_cast<int>(answers.size());
    return *(answers.begin() + (index < n ? index : 0));
  };
  switch (buttons) {
    case MB_OKCANCEL: return pick({IDOK, IDCANCEL});
    case kTypeAbortRetryIgnore: return pick({kIdAbort, kIdRetry, kIdIgnore});
    case MB_YESNOCANCEL: return pick({IDYES, IDNO, IDCANCEL});
    case MB_YESNO: return pick({IDYES, IDNO});
    case kTypeRetryCancel: return pick({kIdRetry, IDCANCEL});
    case kTypeCancelTryContinue: return pick({IDCANCEL, kIdTryAgain, kIdContinue});
    default: return IDOK;
  }
}

std::string FormatHeadlessLine(const char* caption, const char* text, const char* expanded) {
  std::string body;
  AppendFlattened(body, text);
  AppendFlattened(body, expanded);
  std::string line;
  AppendFlattened(line, caption);
  if (!line.empty() && !body.empty()) line += ":";
  if (!body.empty()) {
    if (!line.empty()) line.push_back(' ');
    line += body;
  }
  return line;
}

std::FILE* SetHeadlessOutput(std::FILE* out) { return g_headlessOut.exchange(out); }

void WriteHeadlessLine(const char* caption, const char* text, const char* expanded) {
  const std::string line = FormatHeadlessLine(caption, text, expanded) + "\n";
  std::lock_guard<std::mutex> lock(g_headlessWriteMutex);
  std::FILE* out = g_headlessOut.load();
  if (out == nullptr) out = stderr;
  std::fputs(line.c_str(), out);
  std::fflush(out);
}

int HeadlessMessageBox(CWnd*, const char* text, const char* caption, UINT type) {
  WriteHeadlessLine(caption, text);
  return GetDefaultMessageBoxAnswer(type);
}

void InstallHeadlessAnswers() {
  if (g_installed) return;
  g_installed = true;
  g_previousHandler = OvSetMessageBoxHandler(&HeadlessMessageBox);
  delete UserComm::SetDefaultUserCommType<HeadlessUserComm>();
  ui::Context::Get().SetModalRunner(&AnswerModalByDefault);
  if (::isatty(STDERR_FILENO) == 1) {
    g_previousObserver = NCProgress::SetObserver(&g_progressBar);
    g_barInstalled = true;
  }
}

void UninstallHeadlessAnswers() {
  if (!g_installed) return;
  g_installed = false;
  OvSetMessageBoxHandler(g_previousHandler);
  delete UserComm::SetDefaultUserCommType<MuteUserComm>();
  ui::Context::Get().SetModalRunner(nullptr);
  if (g_barInstalled) NCProgress::SetObserver(g_previousObserver);
  g_barInstalled = false;
}

std::string FormatProgressBar(const char* text, float fraction) {
  constexpr int kWidth = 30;
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  const int filled = static_cast<int>(fraction * kWidth + 0.5f);
  const int percent = static_cast<int>(fraction * 100.0f + 0.5f);
  std::string line;
  AppendFlattened(line, text);
  if (!line.empty()) line.push_back(' ');
  line.push_back('[');
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kWidth - filled), ' ');
  line += "] ";
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  line += number;
  return line;
}
