#pragma once
// A message handed to the user's mail program, which shows its own compose
// window so that the user completes and sends it there. The mail program is
// the desktop's "xdg-email", started with an argument list (no command
// interpreter); without it on PATH mail cannot be sent and the mail
// commands stay hidden.
#include <vector>

#include "platform/classlib/CString.h"

struct MailMessage {
  // At most kMaxSubject characters are passed on.
  static constexpr int kMaxSubject = 259;

  CString subject;
  CString body;  // passed only when not empty
  std::vector<CString> to, cc, bcc;
  std::vector<CString> attachmentPaths;
  std::vector<CString> attachmentNames;

  // Appends path and its file name.
  void AddAttachment(const char* path);
  // Hands the message on; failures are told to the user.
  void Send() const;
};

// True when the desktop's mail program is found on PATH; tested once per
// run (ResetMailAvailability tests again).
bool IsMailAvailable();
void ResetMailAvailability();
// The subject as it is passed on: cut after kMaxSubject characters (UTF-8
// sequences are kept whole).
CString CutMailSubject(const CString& subject);
