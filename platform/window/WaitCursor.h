#pragma once
// The wait cursor for the life of the object (the class library's
// CWaitCursor): shown at construction, and the cursor that was current
// before it back at destruction, whatever way the scope is left.
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

class CWaitCursor {
public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
  HCURSOR m_previous;
};
