/*
 * Swaps cursors, keeping the one SetCursor returned for the destructor.
 */
#include "platform/window/WaitCursor.h"

#include "platform/window/SystemServices.h"

CWaitCursor::CWaitCursor() : m_previous(SetCursor(LoadStandardCursor(IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { SetCursor(m_previous); }
