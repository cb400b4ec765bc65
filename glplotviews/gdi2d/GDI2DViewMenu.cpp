// The context menu of the GDI+ 2D plot view (15134): copy, the plot
// settings and save as. Registered when the library loads, so that a right
// click on the view opens it.
#include <iterator>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"

namespace {

const OvMenuTemplateItem kGdiViewMenu[] = {
    {MF_POPUP | MF_END, 0, "GDI2DView"},
    {MF_STRING, 57634, "&Copy\tCtrl+C"},
    {MF_STRING, 15124, "Plot Settings..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, 57604, "Sa&ve As..."},
};
const OvResource kResources[] = {{RT_MENU, 15134, nullptr, kGdiViewMenu, sizeof kGdiViewMenu}};
const OvResourceRegistrar kGdiViewMenuRegistrar(nullptr, kResources, std::size(kResources));

}  // namespace
