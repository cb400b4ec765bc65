#pragma once
// The messages a pipe met taking values back (a segment that failed, the
// values a back-transform could not take back), kept for the thread that
// talks to the user. A pipe taken back on a helper of the thread team must
// not show them from there: the toolkit takes calls on its own thread
// only, and the headless answers of several threads would interleave.
#include <vector>

#include "platform/classlib/CString.h"

class PipeMessages {
public:
  void KeepFailure(const CString& text, const CString& caption);
  void KeepWarning(const CString& text, const CString& caption);
  // others' messages after these.
  void Add(const PipeMessages& others);
  bool Empty() const { return m_messages.empty(); }
  // Shows the kept messages in the order they were kept to the current
  // user channel, and forgets them. Call on the user's thread.
  void Deliver();

private:
  struct Message {
    bool failure;
    CString text, caption;
  };
  std::vector<Message> m_messages;
};
