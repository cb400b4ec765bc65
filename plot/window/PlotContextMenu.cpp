// The plot views' context menu (12201): copy, save and print, the plot
// settings with the commands that save them under another name and switch
// to other ones, the maximised plot area and the properties. Registered
// when the library loads, so that a right click on a plot opens it.
#include <iterator>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "plot/window/PlotSettingsSelectorDialog.h"

namespace {

constexpr UINT S = MF_STRING;
constexpr UINT E = MF_END;

const OvMenuTemplateItem kPlotMenu[] = {
    {MF_POPUP | E, 0, "Plot"},
    {S, 57634, "&Copy\tCtrl+C"},
    {MF_SEPARATOR, 0, nullptr},
    {S, 57604, "Save &As..."},
    {S, 57607, "&Print...\tCtrl+P"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, "Plot &Settings"},
    {S, 12670, "&Axis..."},
    {S, 12671, "&Header and Footer..."},
    {S | E, 12672, "&Plot Area..."},
    {S, 12673, "Save As &Default Plot Settings"},
    {S, PlotSettingsSelectorDialog::kSaveSettingsAsCommand, "Save Plot Settin&gs As..."},
    {S, PlotSettingsSelectorDialog::kSwitchSettingsCommand, "S&witch Plot Settings..."},
    {S, 12708, "&Maximise Plot Area"},
    {MF_SEPARATOR, 0, nullptr},
    {S | E, 21505, "P&roperties..."},
};
const OvResource kPlotContextMenuResources[] = {{RT_MENU, 12201, nullptr, kPlotMenu, sizeof kPlotMenu}};
const OvResourceRegistrar kPlotMenuRegistrar(nullptr, kPlotContextMenuResources, std::size(kPlotContextMenuResources));

}  // namespace
