#include "winframework/services/OvSendMail.h"

#include <string>

#include "platform/win/Mail.h"
#include "platform/win/MessageBox.h"

namespace {

unsigned long PlatformSender(MapiMessage* message, unsigned long flags) {
  return MAPISendMail(0, 0, message, flags, 0);
}

OvSendMail::Sender& CurrentSender() {
  static OvSendMail::Sender sender = PlatformSender;
  return sender;
}

// A record's own copy of its text, cut to the length the records allow.
std::string Cut(const CString& text, std::size_t length) {
  std::string s(static_cast<const char*>(text));
  return s.size() > length ? s.substr(0, length) : s;
}

}  // namespace

OvSendMail::Sender OvSendMail::SetSender(Sender sender) {
  Sender old = CurrentSender();
  CurrentSender() = sender ? sender : PlatformSender;
  return old;
}

void OvSendMail::Send(bool) {
  std::vector<std::string> texts;
  texts.reserve(m_to.size() + m_cc.size() + m_bcc.size() + 2 * m_attachments.size() + 2);
  std::vector<MapiFileDesc> files;
  for (const CString& path : m_attachments) {
    MapiFileDesc file;
    texts.push_back(Cut(path, 259));
    file.lpszPathName = &texts.back()[0];
    const std::string& full = texts.back();
    const std::size_t slash = full.find_last_of("/\\");
    texts.push_back(Cut(slash == std::string::npos ? full.c_str() : full.substr(slash + 1).c_str(), 259));
    file.lpszFileName = &texts.back()[0];
    files.push_back(file);
  }
  std::vector<MapiRecipDesc> recipients;
  for (auto [list, kind] : {std::pair<const std::vector<CString>*, ULONG>{&m_to, MAPI_TO}, {&m_cc, MAPI_CC},
                            {&m_bcc, MAPI_BCC}}) {
    for (const CString& name : *list) {
      MapiRecipDesc recipient;
      recipient.ulRecipClass = kind;
      texts.push_back(Cut(name, 319));
      recipient.lpszName = &texts.back()[0];
      recipients.push_back(recipient);
    }
  }
  MapiMessage message;
  texts.push_back(Cut(m_subject, 259));
  message.lpszSubject = &texts.back()[0];
  if (!m_body.IsEmpty()) {
    texts.push_back(static_cast<const char*>(m_body));
    message.lpszNoteText = &texts.back()[0];
  }
  message.nRecipCount = static_cast<ULONG>(recipients.size());
  message.lpRecips = recipients.empty() ? nullptr : recipients.data();
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.empty() ? nullptr : files.data();
  const unsigned long result = CurrentSender()(&message, MAPI_LOGON_UI | MAPI_DIALOG);
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE) return;
  OvMessageBox(nullptr, "Failed to send mail message.", nullptr, MB_OK | MB_ICONWARNING);
}
