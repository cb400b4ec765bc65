/*
 * Answers message boxes, questions and modal dialogs with their defaults and writes each as one
 * line of text. InstallHeadlessAnswers hooks the message-box handler, the default UserComm type
 * and the modal runner; their answers all end in WriteHeadlessLine, directly or through
 * WriteHeadlessAnswer, where a mutex keeps lines from different threads whole. If standard error
 * is a terminal, a progress observer is installed too, and it draws there directly, whatever
 * stream SetHeadlessOutput has set. UninstallHeadlessAnswers needs the handler and observer saved
 * at install time, so the two calls belong in pairs.
 */
#include "app/core/HeadlessMode.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ncutil/NCProgress.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/UiContext.h"
#include "utilities/usercomm/UserComm.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"

namespace {

// This flag is independent of g_installed: setting it installs nothing, and installing the answers
// does not change it.
std::atomic<bool> g_headless{true};
// Null stands for standard error; WriteHeadlessLine looks it up at each write.
std::atomic<std::FILE*> g_headlessOut{nullptr};
std::mutex g_headlessWriteMutex;

// A message-box type packs its button set into the lowest four bits and its default button into
// bits 8 to 11, hence the two masks used on it.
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

// Whitespace is held back until the next visible character arrives, so leading and trailing blanks
// vanish and a run becomes one space: " Disk\r\n full " is appended as "Disk full". A null or
// blank part leaves line untouched, without a stray separator.
void AppendFlattened(std::string& line, const char* part) {
  if (part == nullptr) return;
  std::string flat;
  bool space = false;
  for (const char* p = part; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      // Stays false while nothing visible has been copied, which is what drops leading blanks.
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
    return Answer(caption, question, details, defaultAnswer);
  }
  int AskUserYesNo(const char* text, const char* caption, int defaultAnswer) override {
    return Answer(caption, text, nullptr, defaultAnswer);
  }
  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override {
    return Answer(caption, question, details, defaultAnswer);
  }
  int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) override {
    return Answer(caption, question, details, defaultAnswer);
  }
  int AskUserYesCancel(const char* question, const char* details, const char* caption,
                       int defaultAnswer) override {
    return Answer(caption, question, details, defaultAnswer);
  }
  void FatalError(const char* text, const char* caption) override { WriteHeadlessLine(caption, text); }
  void InformUser(const char* text, const char* caption, ULONG) override { WriteHeadlessLine(caption, text); }

private:
  // The default is returned unchanged even if it has no name; the line then just lacks its
  // "answered" ending.
  static int Answer(const char* caption, const char* question, const char* details, int defaultAnswer) {
    WriteHeadlessAnswer(caption, question, details, GetUserCommAnswerName(defaultAnswer));
    return defaultAnswer;
  }
};

// The text of the dialog's button with that id, without its "&" marks.
CString ButtonText(CWnd& dialog, UINT id) {
  for (CWnd* child : dialog.GetChildren()) {
    if (dynamic_cast<CButton*>(child) == nullptr || static_cast<UINT>(child->GetDlgCtrlID()) != id) continue;
    CString text;
    child->GetWindowText(text);
    text.Remove('&');
    return text;
  }
  return CString();
}

// The progress of the computation in course as one line on a terminal.
// Progress objects nest (a run's stage, the fit inside it, a step of the
// fit): the line shows the one that changed last, named by its own text
// or, when it has none, by the nearest enclosing one's, so that work
// without a name of its own shows under the stage it belongs to. When an
// inner one ends, the line goes back to the one around it rather than
// standing empty while the stage goes on.
class TerminalProgressBar : public NCProgressObserver {
public:
  void Started(const NCProgress& progress) override {
    // Entries are kept in starting order, so the last one is the innermost and an entry's
    // enclosing ones lie before it.
    m_live.push_back(Live{&progress, progress.GetText(), 0.0f});
    Draw(m_live.size() - 1);
  }
  void TextChanged(const NCProgress& progress, const char* text) override {
    const std::size_t at = Find(progress);
    m_live[at].text = text ? text : "";
    Draw(at);
  }
  void ValueChanged(const NCProgress& progress, float, float fraction) override {
    const std::size_t at = Find(progress);
    // The text is read again with each value, so the entry follows the object's current text.
    m_live[at].text = progress.GetText();
    m_live[at].fraction = fraction;
    Draw(at);
  }
  void Finished(const NCProgress& progress) override {
    // Searched from the back, as inner objects normally end first. An object that was never
    // recorded removes nothing.
    for (std::size_t i = m_live.size(); i-- > 0;)
      if (m_live[i].progress == &progress) {
        m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    if (!m_live.empty()) {
      // The enclosing entry still has its last fraction, so its bar comes back where it stood.
      Draw(m_live.size() - 1);
      return;
    }
    if (!m_drawn) return;
    // Clear the bar so that the next line of text starts on an empty line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
    // Forgetting the last bar matters: if the next computation began with the same text and
    // fraction, Draw would take it for already shown and leave the line empty.
    m_last.clear();
  }

private:
  struct Live {
    const NCProgress* progress;
    std::string text;
    float fraction;
  };
  // The entry of progress, made when it started before this observer was
  // installed.
  std::size_t Find(const NCProgress& progress) {
    for (std::size_t i = m_live.size(); i-- > 0;)
      if (m_live[i].progress == &progress) return i;
    m_live.push_back(Live{&progress, progress.GetText(), 0.0f});
    return m_live.size() - 1;
  }
  // Text and fraction may come from different entries: with "Fit" at 0.2 around an unnamed step at
  // 0.7, the line reads "Fit" with 70%. The search stops at entry 0, whose text is used even if
  // empty.
  void Draw(std::size_t at) {
    std::size_t named = at;
    while (named > 0 && m_live[named].text.empty()) --named;
    const std::string bar = FormatProgressBar(m_live[named].text.c_str(), m_live[at].fraction);
    // Changes too small to alter the text cost no terminal output: 0.421 and 0.424 both give 13
    // marks and 42%.
    if (bar == m_last) return;
    m_last = bar;
    // Goes back to the first column and erases to the end of the line; otherwise a shorter bar
    // would leave the tail of a longer one behind.
    std::fputs("\r\033[K", stderr);
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
    m_drawn = true;
  }
  std::vector<Live> m_live;
  std::string m_last;
  bool m_drawn = false;
};

// A modal dialog nobody can see: its texts as one line, then its default
// button. File dialogs are left to end with Cancel.
void AnswerModalByDefault(CWnd& modal) {
  if (dynamic_cast<CFileDialog*>(&modal) != nullptr) return;
  auto* dialog = dynamic_cast<CDialog*>(&modal);
  if (dialog == nullptr) return;
  if (auto* box = dynamic_cast<CustomMessageBoxDlg*>(&modal)) {
    const int answer = GetDefaultMessageBoxAnswer(box->m_style);
    // With a single button there is nothing to choose, so the text is written without an
    // "answered" ending.
    if ((box->m_style & 0x0Fu) == MB_OK) {
      WriteHeadlessLine(box->m_caption, box->m_message);
    } else {
      // The standard name is the fallback; a text the box sets for that button replaces it, so the
      // line shows what the user would have read.
      CString name = GetMessageBoxAnswerName(answer);
      for (const auto& [id, text] : box->m_buttonTexts)
        if (id == answer && !text.IsEmpty()) name = text;
      name.Remove('&');
      WriteHeadlessAnswer(box->m_caption, box->m_message, nullptr, name);
    }
    box->EndDialog(answer);
    return;
  }
  CString caption;
  modal.GetWindowText(caption);
  std::string texts;
  // Static controls alone count as the dialog's message; the texts of edit fields and buttons stay
  // out of the line.
  for (CWnd* child : modal.GetChildren()) {
    if (dynamic_cast<CStatic*>(child) == nullptr) continue;
    CString text;
    child->GetWindowText(text);
    if (text.IsEmpty()) continue;
    if (!texts.empty()) texts.push_back(' ');
    texts += text.GetString();
  }
  // A dialog that names no default button is answered as if it were OK.
  UINT id = dialog->GetDefID();
  if (id == 0) id = IDOK;
  // The button text and the line are dealt with before the command is sent, while the dialog is
  // still in the state the answer refers to.
  const CString answer = ButtonText(modal, id);
  WriteHeadlessAnswer(caption, texts.c_str(), nullptr, answer.IsEmpty() ? GetMessageBoxAnswerName(static_cast<int>(id)) : answer.GetString());
  // Sends what a click on the button would send, so the dialog's own handler runs and can store
  // its results.
  modal.SendMessage(WM_COMMAND, id, 0);
  // A handler may leave the dialog open, for example after refusing its input; with nobody there
  // to correct it, it is ended here.
  if (!dialog->IsEnded()) dialog->EndDialog(static_cast<int>(id));
}

TerminalProgressBar g_progressBar;
// Tells whether the observer was replaced at install, since a null g_previousObserver can also
// mean that there was none before.
bool g_barInstalled = false;
NCProgressObserver* g_previousObserver = nullptr;
OvMessageBoxHandler g_previousHandler = nullptr;
bool g_installed = false;

}  // namespace

bool IsHeadlessRun() { return g_headless.load(); }
void SetHeadlessRun(bool headless) { g_headless.store(headless); }

// MB_YESNO with the second button as default gives index 1 and so IDNO. An index beyond the set
// falls back to the first button: the third as default of a Yes/No box gives IDYES. Button sets
// not listed, MB_OK among them, give IDOK.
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

// "Save", "Disk\nfull" and "Try later" give "Save: Disk full Try later". The colon appears when
// both caption and body have text; if all parts are blank the result is empty.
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

// Passing null goes back to standard error. The stream stays the caller's: it is not closed here,
// so it must stay open until it is replaced.
std::FILE* SetHeadlessOutput(std::FILE* out) { return g_headlessOut.exchange(out); }

void WriteHeadlessLine(const char* caption, const char* text, const char* expanded) {
  const std::string line = FormatHeadlessLine(caption, text, expanded) + "\n";
  // The line is formatted before the lock is taken; the lock covers choosing the stream, writing
  // and flushing, so two threads cannot mix their lines.
  std::lock_guard<std::mutex> lock(g_headlessWriteMutex);
  std::FILE* out = g_headlessOut.load();
  if (out == nullptr) out = stderr;
  std::fputs(line.c_str(), out);
  std::fflush(out);
}

// "Close", "Save changes?" and "No" give "Close: Save changes? — answered No". The body passes
// through the flattening a second time, which changes nothing already flat but also brings line
// breaks in answer down to spaces.
void WriteHeadlessAnswer(const char* caption, const char* text, const char* expanded, const char* answer) {
  std::string body = FormatHeadlessLine(nullptr, text, expanded);
  if (answer != nullptr && *answer != '\0') body += std::string(body.empty() ? "" : " ") + "\u2014 answered " + answer;
  WriteHeadlessLine(caption, body.c_str());
}

// Gives "" for an unknown id, on which WriteHeadlessAnswer leaves out its ending. The strings are
// literals and must not be freed.
const char* GetMessageBoxAnswerName(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case kIdAbort: return "Abort";
    case kIdRetry: return "Retry";
    case kIdIgnore: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case kIdTryAgain: return "Try Again";
    case kIdContinue: return "Continue";
    default: return "";
  }
}

const char* GetUserCommAnswerName(int answer) {
  switch (answer) {
    case UserComm::AnswerYes: return "Yes";
    case UserComm::AnswerYesToAll: return "Yes to All";
    case UserComm::AnswerNo: return "No";
    case UserComm::AnswerNoToAll: return "No to All";
    case UserComm::AnswerCancel: return "Cancel";
    default: return "";
  }
}

// Returns at once without using the parent window. The written name and the returned id come from
// the same value, so they cannot disagree.
int HeadlessMessageBox(CWnd*, const char* text, const char* caption, UINT type) {
  const int answer = GetDefaultMessageBoxAnswer(type);
  // A box with one button tells; one with a choice asks.
  if ((type & 0x0Fu) == MB_OK)
    WriteHeadlessLine(caption, text);
  else
    WriteHeadlessAnswer(caption, text, nullptr, GetMessageBoxAnswerName(answer));
  return answer;
}

void InstallHeadlessAnswers() {
  // A second install would save this file's own handler and observer as the previous ones, and
  // uninstalling could then no longer bring back the real ones.
  if (g_installed) return;
  g_installed = true;
  g_previousHandler = OvSetMessageBoxHandler(&HeadlessMessageBox);
  delete UserComm::SetDefaultUserCommType<HeadlessUserComm>();
  ui::Context::Get().SetModalRunner(&AnswerModalByDefault);
  // When standard error goes to a file or pipe, no bar is installed, which keeps control sequences
  // out of the captured text.
  if (::isatty(STDERR_FILENO) == 1) {
    g_previousObserver = NCProgress::SetObserver(&g_progressBar);
    g_barInstalled = true;
  }
}

bool AreHeadlessAnswersInstalled() { return g_installed; }

// The message-box handler and the observer return to their saved values; the user communication
// becomes MuteUserComm and the modal runner null, whatever stood there before the install.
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
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0
  // instead of reaching the casts below.
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  // Adding 0.5 rounds to the nearest: 0.42 gives 13 of 30 marks and 42%. The limits above keep
  // filled within 0 to 30, so the count of blanks cannot go negative. Rounding also means that
  // 0.996 already shows a full bar and 100%.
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
  // Three places for the number keep the line equally long from "  0%" to "100%", which fits the
  // buffer with room to spare.
  std::snprintf(number, sizeof number, "%3d%%", percent);
  line += number;
  return line;
}
