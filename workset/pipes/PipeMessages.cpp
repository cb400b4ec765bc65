/*
 * Collects messages in order, each flagged as failure or warning, until Deliver sends them through
 * FatalError or InformUser.
 */
#include "workset/pipes/PipeMessages.h"

#include "utilities/usercomm/UserComm.h"

void PipeMessages::KeepFailure(const CString& text, const CString& caption) {
  m_messages.push_back({true, text, caption});
}

void PipeMessages::KeepWarning(const CString& text, const CString& caption) {
  m_messages.push_back({false, text, caption});
}

void PipeMessages::Add(const PipeMessages& others) {
  m_messages.insert(m_messages.end(), others.m_messages.begin(), others.m_messages.end());
}

void PipeMessages::Deliver() {
  std::vector<Message> messages;
  // Emptying the member first means a message kept while these are being shown stays for the next
  // Deliver.
  messages.swap(m_messages);
  UserComm* comm = UserComm::GetUserComm();
  for (const Message& message : messages)
    if (message.failure)
      comm->FatalError(message.text, message.caption);
    else
      comm->InformUser(message.text, message.caption, 0);
}
