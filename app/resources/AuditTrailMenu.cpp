// The context menu of the audit trail view (13352), which the view loads
// from the program by number: copy, select all, save and print. Registered
// when the program loads.
#include <iterator>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"

namespace {

const OvMenuTemplateItem kAuditTrailMenu[] = {
    {MF_POPUP | MF_END, 0, "AuditTrail"},
    {MF_STRING, 57634, "Copy\tCtrl+C"},
    {MF_STRING, 57642, "Select &All\tCtrl+A"},
    {MF_STRING, 57604, "Save As..."},
    {MF_STRING | MF_END, 57607, "Print\tCtrl+P"},
};
const OvResource kAuditTrailResources[] = {{RT_MENU, 13352, nullptr, kAuditTrailMenu, sizeof kAuditTrailMenu}};
const OvResourceRegistrar kAuditTrailMenuRegistrar(nullptr, kAuditTrailResources, std::size(kAuditTrailResources));

}  // namespace
