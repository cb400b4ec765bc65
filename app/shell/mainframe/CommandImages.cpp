#include "app/shell/mainframe/CommandImages.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/win/ModuleResources.h"

namespace {

// A run of n empty slots.
std::vector<UINT> Empty(int n) { return std::vector<UINT>(static_cast<std::size_t>(n), 0u); }

std::vector<UINT> Join(std::initializer_list<std::vector<UINT>> parts) {
  std::vector<UINT> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct CommandStrip {
  UINT strip;
  int width, height;
  std::vector<UINT> ids;  // slot order; 0 skips a slot
};

const std::vector<UINT>& PlotSlots() {
  static const std::vector<UINT> ids = {32891, 32879, 32883, 32885, 32881, 32878, 32899, 32880, 32887, 32900,
                                        32897, 32895, 32898, 32886, 32892, 32901, 32902, 0,     33026, 33035,
                                        33022, 59410, 33031, 33024, 33037, 0,     33018, 33028, 0,     32894,
                                        32875, 32873, 32872, 32874, 32876, 33058, 33084};
  return ids;
}
const std::vector<UINT>& FilterSlots() {
  static const std::vector<UINT> ids = {32830, 32834, 32829, 32833, 32827, 32832, 32828, 32825};
  return ids;
}
const std::vector<UINT>& PlotToolSlots() {
  static const std::vector<UINT> ids = {12653, 12695, 12696, 12697, 12698, 12666, 12661, 12660, 12662, 12667};
  return ids;
}

const std::vector<CommandStrip>& CommandStrips() {
  static const std::vector<CommandStrip> strips = {
      {195, 16, 16,
       Join({{57600, 57601, 57604, 57635, 57634, 57637, 57643, 57644, 57607, 32847, 32934, 57665, 33027, 32994,
              33001, 33019, 33034, 29383, 33029},
             Empty(7),
             {32921, 32926, 32930, 0, 57632}})},
      {194, 16, 16, Join({{57636}, Empty(9), {33038, 33039, 33040}, Empty(4), {33028, 0}})},
      {103, 16, 16, Join({Empty(16), {9155, 9156, 0, 0, 33032, 0, 0, 32794, 0, 0}})},
      {186, 32, 32, {57637, 57636, 57600, 57601, 57602, 33055, 33029, 57607, 57606, 57609, 57612, 32818,
                     32819, 32820, 32823, 32822, 32921, 32926, 0,     0,     32854, 0,     0,     33034,
                     29219, 33036, 33021, 33033, 32934, 32855, 0,     0,     0,     0,     32795, 29383,
                     32856, 32773, 32853, 32852, 32859, 33054, 33038, 33039, 33040, 32990, 33076, 33093}},
      {190, 32, 32, {32932, 0, 32993, 32992, 0, 32999, 32996, 32998, 0, 32815, 32930, 32920, 32923, 0, 0, 33052, 33063}},
      {189, 32, 32, PlotSlots()},
      {193, 16, 16, PlotSlots()},
      {187, 32, 32, FilterSlots()},
      {192, 16, 16, FilterSlots()},
      {188, 32, 32, {32786, 32774, 32792, 32793, 32796, 32798, 32797, 32780, 32778, 32776, 32785, 32781, 32783,
                     32866, 33064, 33091}},
      {196, 32, 32, {32865, 33017, 32935, 32812, 32848, 32811, 32810, 32808, 32809, 32919, 32916, 33088, 33105, 33106}},
      {32839, 16, 16, Join({{0, 0, 0, 29001, 29002, 29003}, Empty(6)})},
      {32841, 16, 16, Join({{29199, 29196, 0, 29197, 29192, 0, 0, 29194, 29193, 29195}, Empty(4)})},
      {191, 100, 130, {132, 57696}},
      {212, 16, 16, PlotToolSlots()},
      {213, 32, 32, PlotToolSlots()},
      // The warning mark of templates that do not fit the project.
      {9427, 16, 16, {9427}},
  };
  return strips;
}

// The report editor's two toolbars (version 1, 16 by 15 buttons, the
// commands in order): their bitmaps are the strips of the same numbers.
constexpr std::uint16_t kReportFormatToolBar[] = {1,     16,    15,    18,    57696, 29223, 29321, 29322,
                                                  29001, 29003, 29002, 29194, 29193, 29195, 29196, 29199,
                                                  29197, 29192, 29323, 29218, 29219, 29213};
constexpr std::uint16_t kReportEditToolBar[] = {1,     16,    15,    10,    29337, 29335, 57604,
                                                57635, 57634, 57637, 57643, 29204, 29355, 29383};
const OvResource kReportToolBars[] = {
    {RT_TOOLBAR, 29096, nullptr, kReportFormatToolBar, sizeof(kReportFormatToolBar)},
    {RT_TOOLBAR, 29100, nullptr, kReportEditToolBar, sizeof(kReportEditToolBar)},
};
const OvResourceRegistrar kReportToolBarRegistrar(nullptr, kReportToolBars, std::size(kReportToolBars));

}  // namespace

namespace commandimages {

bool LoadCommandImages(CXTPImageManager& images) {
  bool all = true;
  for (UINT toolBar : {29096u, 29100u}) all = images.SetIcons(toolBar) && all;
  for (const CommandStrip& strip : CommandStrips()) {
    CXTPGraphicBitmapPng picture;
    if (!picture.LoadFromResource(nullptr, strip.strip)) {
      all = false;
      continue;
    }
    images.SetIcons(picture, strip.ids.data(), static_cast<int>(strip.ids.size()), CSize(strip.width, strip.height));
  }
  // Icons that are other commands' pictures: Templates folder is Open's,
  // Sort is Sort ascending's.
  if (CXTPImageManagerIcon* open = images.GetImage(57601, 32, true)) images.SetIcon(*open, 33000, 32);
  if (CXTPImageManagerIcon* ascending = images.GetImage(33038, 32, true)) images.SetIcon(*ascending, 33082, 32);
  return all;
}

}  // namespace commandimages
