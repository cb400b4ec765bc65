#pragma once
// An e-mail's parts (recipients in three classes, subject, body, files)
// handed to the user's mail program, whose own window lets the user review
// and send it. Failures other than the user's cancel are shown in a box.
#include <vector>

#include "platform/classlib/CString.h"

struct MapiMessage;

class OvSendMail {
public:
  void SetSubject(const CString& subject) { m_subject = subject; }
  void SetBody(const CString& body) { m_body = body; }
  void AddTo(const CString& to) { m_to.push_back(to); }
  void AddCC(const CString& cc) { m_cc.push_back(cc); }
  void AddBCC(const CString& bcc) { m_bcc.push_back(bcc); }
  void AddAttachment(const CString& path) { m_attachments.push_back(path); }
  void Send(bool unused = true);

  // Where the message goes (default: the platform's MAPISendMail); tests
  // look at the records here.
  typedef unsigned long (*Sender)(MapiMessage* message, unsigned long flags);
  static Sender SetSender(Sender sender);

private:
  CString m_subject;
  CString m_body;
  std::vector<CString> m_to, m_cc, m_bcc;
  std::vector<CString> m_attachments;
};
