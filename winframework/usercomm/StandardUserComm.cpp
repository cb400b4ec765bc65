/*
 * Puts the program's questions and messages on screen and turns the user's choice into a number: 1
 * yes, 2 yes to all, 3 no, 4 no to all, 5 cancel. Short texts go to a system message box, long
 * ones to a dialog, and both are wrapped in an object that hides the progress display meanwhile.
 * The muting variant appends information messages to a string instead. The remembering variant
 * makes itself the current user communication when constructed, reuses a "to all" answer, and on
 * destruction puts the previous object back before handing it the collected text.
 */
#include "winframework/usercomm/StandardUserComm.h"

#include <string>

#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/SystemServices.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/dialogs/FatalErrorDialog.h"
#include "winframework/dialogs/MessageBoxes.h"
#include "winframework/dialogs/QuestionDialogs.h"

namespace {

// Both hooks are shared by all user communication objects, and stay null until a display installs
// one.
StandardUserComm::ProgressVisibility g_progressVisibility = nullptr;
StandardUserComm::ProgressVisibility g_waitNoticeVisibility = nullptr;

// Hides the progress window and the wait notice for the life of the object.
class ProgressHidden {
public:
  // The hooks are copied, so the destructor calls the same functions even if another hook is
  // installed while the box is open.
  ProgressHidden() : m_hook(g_progressVisibility), m_notice(g_waitNoticeVisibility) {
    if (m_hook) m_hook(false);
    if (m_notice) m_notice(false);
  }
  // Shows in the reverse order of hiding. True is passed whether or not the window was visible
  // before, since that state is not recorded here.
  ~ProgressHidden() {
    if (m_notice) m_notice(true);
    if (m_hook) m_hook(true);
  }
  // A copy would show the windows again when it died, while the original still wants them hidden.
  ProgressHidden(const ProgressHidden&) = delete;
  ProgressHidden& operator=(const ProgressHidden&) = delete;

private:
  StandardUserComm::ProgressVisibility m_hook;
  StandardUserComm::ProgressVisibility m_notice;
};

// The limits are inclusive: a question of 29 lines still gets the system box, one of 30 gets the
// dialog.
constexpr int kLongQuestionLines = 30;
constexpr int kLongMessageLines = 19;

// A box of the operating system's kind, with the warning icon when the type
// names none and the application's name as the default caption.
int PlainUserCommBox(const char* text, const char* caption, UINT type) {
  // The low four bits of the type hold the button set, the next four the icon. MB_YESNO alone
  // (0x04) therefore becomes 0x34; button sets not listed here stay without an icon.
  const UINT buttons = type & 0x0F;
  if ((type & 0xF0) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ||
                             buttons == MB_YESNO))
    type |= MB_ICONWARNING;
  const CString title = caption != nullptr && *caption != '\0' ? CString(caption) : OvSystemInfo::GetApplicationName();
  ProgressHidden hidden;
  return OvMessageBox(OvSafeOwner(nullptr), text ? text : "", title, type);
}

// An answer outside 1 to 5, such as -1, gives None.
YesNoCancelAll::ButtonPressed DefaultButtonOfAnswer(int answer) {
  switch (answer) {
    case 1: return YesNoCancelAll::Yes;
    case 2: return YesNoCancelAll::YesToAll;
    case 3: return YesNoCancelAll::No;
    case 4: return YesNoCancelAll::NoToAll;
    case 5: return YesNoCancelAll::Cancel;
    default: return YesNoCancelAll::None;
  }
}

// Reverses DefaultButtonOfAnswer for the five buttons. None also ends up as 5, so a dialog left
// without a choice counts as cancel.
int AnswerOfButton(YesNoCancelAll::ButtonPressed button) {
  switch (button) {
    case YesNoCancelAll::Yes: return 1;
    case YesNoCancelAll::No: return 3;
    case YesNoCancelAll::YesToAll: return 2;
    case YesNoCancelAll::NoToAll: return 4;
    default: return 5;
  }
}

CString InformUserSuppressionKey() { return GetRegistryBaseKeyName() + "\\UserCommInformUser"; }

}  // namespace

// Counting starts at the second character, so a leading line feed adds nothing: "\na\nb" gives 2,
// "a\n" gives 2 and "" gives 1. The empty text is tested first because text + 1 would lie behind
// its terminator.
int StandardUserComm::LineCount(const char* text) {
  if (text == nullptr) return 0;
  int lines = 1;
  if (*text != '\0')
    for (const char* p = text + 1; *p != '\0'; ++p)
      if (*p == '\n') ++lines;
  return lines;
}

// A missing key, a missing value or a value of another type all mean "not suppressed", so a failed
// read shows the message rather than hiding it.
bool StandardUserComm::IsSuppressed(ULONG messageId) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, InformUserSuppressionKey(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, value = 1, size = sizeof value;
  const std::string name = std::to_string(messageId);
  const bool read = RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD;
  RegCloseKey(key);
  return read && value == 0;
}

// Creates the key on first use. If that fails nothing is stored, and the message simply appears
// again next time.
void StandardUserComm::Suppress(ULONG messageId) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, InformUserSuppressionKey(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &key, &disposition) != ERROR_SUCCESS)
    return;
  const DWORD zero = 0;
  const std::string name = std::to_string(messageId);
  RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
  RegCloseKey(key);
}

int StandardUserComm::AskUserYesNo(const char* text, const char* caption, int defaultAnswer) {
  ++m_usage;
  if (LineCount(text) >= kLongQuestionLines) {
    --m_usage;  // the four-argument form counts this question
    return AskUserYesNo("", text, caption, defaultAnswer);
  }
  // Only 1 preselects Yes; every other default, even 2 (yes to all), preselects No.
  const UINT defaultButton = defaultAnswer == 1 ? 0x000u : 0x100u;  // MB_DEFBUTTON2 for No
  return PlainUserCommBox(text, caption, MB_YESNO | MB_ICONWARNING | defaultButton) == IDYES ? 1 : 3;
}

int StandardUserComm::AskUserYesNo(const char* question, const char* details, const char* caption,
                                   int defaultAnswer) {
  ++m_usage;
  YesNoDialog dialog(question, details, caption, defaultAnswer, nullptr);
  // Declared after the dialog, so it is destroyed first: the progress window returns once DoModal
  // has ended.
  ProgressHidden hidden;
  return dialog.DoModal() == IDOK ? 1 : 3;
}

// Common path of the three questions below, which differ only in their flags. The answer is read
// from GetResult, not from what DoModal returns.
int StandardUserComm::AskWithButtons(const char* question, const char* details, const char* caption,
                                     int defaultAnswer, bool yesToAll, bool no, bool noToAll, bool cancel) {
  ++m_usage;
  YesNoCancelAll dialog(question, details, caption, DefaultButtonOfAnswer(defaultAnswer), nullptr, true, yesToAll, no,
                        noToAll, cancel);
  ProgressHidden hidden;
  dialog.DoModal();
  return AnswerOfButton(dialog.GetResult());
}

int StandardUserComm::AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details,
                                                        const char* caption, int defaultAnswer) {
  return AskWithButtons(question, details, caption, defaultAnswer, true, true, true, true);
}

int StandardUserComm::AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                                               int defaultAnswer) {
  return AskWithButtons(question, details, caption, defaultAnswer, true, false, false, true);
}

int StandardUserComm::AskUserYesCancel(const char* question, const char* details, const char* caption,
                                       int defaultAnswer) {
  return AskWithButtons(question, details, caption, defaultAnswer, false, false, false, true);
}

// An empty text is counted in m_usage but shows nothing.
void StandardUserComm::FatalError(const char* text, const char* caption) {
  ++m_usage;
  if (text == nullptr || *text == '\0') return;
  if (LineCount(text) >= kLongMessageLines) {
    FatalErrorDialog dialog(text, caption, nullptr, false);
    ProgressHidden hidden;
    dialog.DoModal();
    return;
  }
  PlainUserCommBox(text, caption, MB_OK | MB_ICONERROR);
}

void StandardUserComm::InformUser(const char* text, const char* caption, ULONG messageId) {
  ++m_usage;
  if (text == nullptr || *text == '\0') return;
  // Id 0 marks a message that cannot be suppressed. With an id, the caption is not used and the
  // length is not checked.
  if (messageId != 0) {
    if (IsSuppressed(messageId)) return;
    bool checked = false;
    int result = IDCANCEL;
    {
      ProgressHidden hidden;
      result = CheckBoxMessageBox(text, checked, MB_OK | MB_ICONINFORMATION);
    }
    // Ticking the box is not enough: if the result is IDCANCEL, the message will be shown again.
    // The inner block has ended by now, so the progress window is back before the registry is
    // written.
    if (checked && result != IDCANCEL) Suppress(messageId);
    return;
  }
  if (LineCount(text) >= kLongMessageLines) {
    // The dialog for long fatal errors serves here too; the last argument tells the two uses
    // apart.
    FatalErrorDialog dialog(text, caption, nullptr, true);
    ProgressHidden hidden;
    dialog.DoModal();
    return;
  }
  PlainUserCommBox(text, caption, MB_OK | MB_ICONINFORMATION);
}

void StandardUserComm::SetProgressVisibility(ProgressVisibility hook) { g_progressVisibility = hook; }

void StandardUserComm::SetWaitNoticeVisibility(ProgressVisibility hook) { g_waitNoticeVisibility = hook; }

void StandardUserComm::HourGlassOn() { SetCursor(LoadStandardCursor(IDC_WAIT)); }
// Nothing is restored here; Windows lets the window under the pointer set the cursor again when
// the mouse moves.
void StandardUserComm::HourGlassOff() {}

// ---- MuteInformUserComm ----

void MuteInformUserComm::InformUser(const char* text, const char* , ULONG messageId) {
  // A suppressed message returns before the header is added, so a header never stands without a
  // message. With header "H\n" and prefix "- ", the messages "a" and "b" give "H\n- a\n- b\n".
  // Empty() leaves m_headerAdded alone; only SetHeader makes the header appear again.
  if (messageId != 0 && IsSuppressed(messageId)) return;
  if (!m_headerAdded) {
    m_messages += m_header;
    m_headerAdded = true;
  }
  m_messages += m_prefix + (text ? text : "") + "\n";
}

// ---- MemoryUserComm ----

MemoryUserComm::MemoryUserComm() {
  // The thread's current object is made first, so that the collected
  // messages always have somewhere to go.
  UserComm::GetUserComm();
  m_previous = UserComm::SetUserComm(this);
}

MemoryUserComm::~MemoryUserComm() {
  // The previous object is current again before the text is delivered, so code running during that
  // display does not reach this half-destroyed one. Nested objects must therefore end in reverse
  // order of creation; an inner one then adds its text to the outer one's.
  UserComm::SetUserComm(m_previous);
  if (!m_messages.IsEmpty() && m_previous != nullptr)
    m_previous->InformUser(m_messages, OvSystemInfo::GetApplicationName(), 0);
}

// Callers see a plain 1 or 3, while m_lastAnswer keeps the 2 or 4 that stops further questions.
int MemoryUserComm::Remembered() {
  if (m_lastAnswer == 2) return 1;
  if (m_lastAnswer == 4) return 3;
  return m_lastAnswer;
}

int MemoryUserComm::AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details,
                                                      const char* caption, int defaultAnswer) {
  // After "yes to all", 2 is stored and 1 returned; the next call skips the dialog and returns 1
  // again. The values -1, 1, 3 and 5 ask anew. The base class is named explicitly because an
  // unqualified call would recurse.
  if (m_lastAnswer != 2 && m_lastAnswer != 4)
    m_lastAnswer = StandardUserComm::AskUserYesYesToAllNoNoToAllCancel(question, details, caption, defaultAnswer);
  return Remembered();
}

int MemoryUserComm::AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                                             int defaultAnswer) {
  // The memory is shared by the three questions, so a 4 given to the five-button question makes
  // this one return 3 without asking.
  if (m_lastAnswer != 2 && m_lastAnswer != 4)
    m_lastAnswer = StandardUserComm::AskUserYesYesToAllCancel(question, details, caption, defaultAnswer);
  return Remembered();
}

int MemoryUserComm::AskUserYesCancel(const char* question, const char* details, const char* caption,
                                     int defaultAnswer) {
  if (m_lastAnswer != 2 && m_lastAnswer != 4)
    m_lastAnswer = StandardUserComm::AskUserYesCancel(question, details, caption, defaultAnswer);
  return Remembered();
}
