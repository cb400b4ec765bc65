#pragma once
// The toolkit headers of this backend, precompiled once for the folder.
// Included only by the backend's own sources, never by a public header.
#include <wx/wx.h>
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/glcanvas.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/popupwin.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timectrl.h>
#include <wx/timer.h>
