#include "app/core/MainWindow.h"

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"

OzmiraMainWindow* GetOzmiraMainWindow() { return dynamic_cast<OzmiraMainWindow*>(AfxGetMainWnd()); }
