/*
 * Hands a composed message to the desktop's mail program through MAPISendMail, once a search of
 * PATH has found xdg-email. The answer of that search is kept in a variable shared by the whole
 * process, so later sends skip it until ResetMailAvailability clears it. Send copies the message's
 * strings, builds the MAPI structures as pointers into those copies, and warns the user when the
 * program is missing or the call fails.
 */
#include "app/shell/mail/MailMessage.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/win/Mail.h"
#include "platform/win/MessageBox.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Missing is remembered just like Available, so a program installed later is noticed only after a
// reset to Unknown.
enum class MailState { Unknown, Available, Missing };
MailState g_mailState = MailState::Unknown;

bool MailProgramOnPath() {
  const char* path = std::getenv("PATH");
  const std::string_view list = path != nullptr ? path : "";
  size_t start = 0;
  // The <= lets an empty last entry count: "/usr/bin:" gives "/usr/bin", then start is 9, equal to
  // the size, and the folder is empty.
  while (start <= list.size()) {
    const size_t end = list.find(':', start);
    const std::string_view folder = list.substr(start, end == std::string_view::npos ? end : end - start);
    // Each program path is made whole once, from its folder's own bytes (an
    // empty entry is the current folder).
    const std::string program = std::string(folder.empty() ? std::string_view(".") : folder) + "/xdg-email";
    if (::access(program.c_str(), X_OK) == 0) return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

void MailTell(const char* text) {
  OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

}  // namespace

// Adds to both lists so that path and name keep the same index; a null path is stored as an empty
// one.
void MailMessage::AddAttachment(const char* path) {
  attachmentPaths.emplace_back(path ? path : "");
  attachmentNames.push_back(OvGetFileName(path ? path : ""));
}

bool IsMailAvailable() {
  if (g_mailState == MailState::Unknown) g_mailState = MailProgramOnPath() ? MailState::Available : MailState::Missing;
  return g_mailState == MailState::Available;
}

void ResetMailAvailability() { g_mailState = MailState::Unknown; }

// Counts UTF-8 characters, not bytes: each step takes a first byte and its continuation bytes
// (10xxxxxx), so the cut can't split a character. "é" (C3 A9) moves at by 2 but counts once.
CString CutMailSubject(const CString& subject) {
  const std::string text = subject.GetString();
  size_t at = 0;
  for (int characters = 0; at < text.size() && characters < MailMessage::kMaxSubject; ++characters) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return CString(text.substr(0, at).c_str());
}

void MailMessage::Send() const {
  if (!IsMailAvailable()) {
    MailTell("The desktop's mail program (xdg-email) could not be found. It is needed to send emails.");
    return;
  }
  // The texts stay alive in these copies for the call.
  std::string subjectText = CutMailSubject(subject).GetString();
  std::string bodyText = body.GetString();
  std::vector<std::string> paths, names, people;
  for (size_t i = 0; i < attachmentPaths.size(); ++i) {
    paths.emplace_back(attachmentPaths[i].GetString());
    names.emplace_back(i < attachmentNames.size() ? attachmentNames[i].GetString() : "");
  }
  std::vector<ULONG> classes;
  for (const CString& r : to) people.emplace_back(r.GetString()), classes.push_back(MAPI_TO);
  for (const CString& r : cc) people.emplace_back(r.GetString()), classes.push_back(MAPI_CC);
  for (const CString& r : bcc) people.emplace_back(r.GetString()), classes.push_back(MAPI_BCC);

  // Filled only once paths, names and people are complete, since growing those vectors could move
  // the strings and leave these pointers dangling.
  std::vector<MapiFileDesc> files(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    files[i].nPosition = 0xFFFFFFFFu;
    files[i].lpszPathName = paths[i].data();
    files[i].lpszFileName = names[i].data();
  }
  std::vector<MapiRecipDesc> recipients(people.size());
  for (size_t i = 0; i < people.size(); ++i) {
    recipients[i].ulRecipClass = classes[i];
    recipients[i].lpszName = people[i].data();
  }
  MapiMessage message;
  message.lpszSubject = subjectText.data();
  message.lpszNoteText = bodyText.empty() ? nullptr : bodyText.data();
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.empty() ? nullptr : files.data();
  message.nRecipCount = static_cast<ULONG>(recipients.size());
  message.lpRecips = recipients.empty() ? nullptr : recipients.data();
  const ULONG result = MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
  // A cancelled dialog or failed login ends without a warning.
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE) return;
  MailTell("The mail message could not be sent.");
}
