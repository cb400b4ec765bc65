/*
 * Fills an image manager with the pictures of the command ids, layer upon layer. LoadCommandImages
 * starts with two tool bar resources, goes on to the PNG strips, whose slots CommandStrips assigns
 * to ids, then lets LoadThemeIcons put theme pictures over them, and last copies a few finished
 * icons to other ids. The order matters, because a later step replaces or reuses what an earlier
 * one stored. The static registrars add the tool bars and their strings to the program's resources
 * during static initialisation.
 */
#include "app/shell/mainframe/CommandImages.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"

namespace {

// A run of n empty slots.
std::vector<UINT> Empty(int n) { return std::vector<UINT>(static_cast<std::size_t>(n), 0u); }

// Puts the parts end to end, so a table can write a long run of unused slots as Empty(n) instead
// of counting zeros by hand.
std::vector<UINT> Join(std::initializer_list<std::vector<UINT>> parts) {
  std::vector<UINT> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct CommandStrip {
  // Resource number of the PNG picture, not a command id.
  UINT strip;
  // Size of one slot in pixels, not of the whole strip.
  int width, height;
  std::vector<UINT> ids;  // slot order; 0 skips a slot
};

// Shared by the 32-pixel strip 189 and the 16-pixel strip 193, so both pictures must keep the same
// slot order. An id's position is its slot: 33026 stands at index 18 only because the 0 before it
// holds index 17 open.
const std::vector<UINT>& PlotSlots() {
  static const std::vector<UINT> ids = {32891, 32879, 32883, 32885, 32881, 32878, 32899, 32880, 32887, 32900,
                                        32897, 32895, 32898, 32886, 32892, 32901, 32902, 0,     33026, 33035,
                                        33022, 59410, 33031, 33024, 33037, 0,     33018, 33028, 0,     32894,
                                        32875, 32873, 32872, 32874, 32876, 33058, 33084};
  return ids;
}
// Shared by strips 187 (32 pixels) and 192 (16 pixels); a new filter command needs a picture at
// the same place in both.
const std::vector<UINT>& FilterSlots() {
  static const std::vector<UINT> ids = {32830, 32834, 32829, 32833, 32827, 32832, 32828, 32825};
  return ids;
}
// Shared by strips 212 (16 pixels) and 213 (32 pixels). The 12696 in here is a command id and has
// nothing to do with the tool bar resource of that number below.
const std::vector<UINT>& PlotToolSlots() {
  static const std::vector<UINT> ids = {12653, 12695, 12696, 12697, 12698, 12666, 12661, 12660, 12662, 12667};
  return ids;
}

// Built on the first call and kept for the run, so the id arrays handed to SetIcons stay valid. In
// strip 195, for example, 19 ids and Empty(7) fill slots 0 to 25, which puts 32921 in slot 26.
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
      {196, 32, 32, {32865, 33017, 32935, 32812, 32848, 32811, 32810, 32808, 32809, 32919, 32916, 33088, 33105, 33106,
                     32953, 32954}},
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
// The fourth word must equal the number of ids after it. Here it is 10, so the array has 14 words,
// and the sizeof in the resource table gives 28 bytes.
constexpr std::uint16_t kReportEditToolBar[] = {1,     16,    15,    10,    29337, 29335, 57604,
                                                57635, 57634, 57637, 57643, 29204, 29355, 29383};
// The plot windows' tool bar and the grid's sub-plot bar, likewise.
constexpr std::uint16_t kPlotToolBar[] = {1, 16, 15, 8, 12653, 12665, 12666, 12667, 12663, 12652, 12659, 12649};
constexpr std::uint16_t kSubplotToolBar[] = {1, 16, 15, 2, 12704, 12701};
// Holds pointers to the arrays above, with their sizes in bytes; the arrays are static, so the
// pointers stay good for the whole run.
const OvResource kReportToolBars[] = {
    {RT_TOOLBAR, 29096, nullptr, kReportFormatToolBar, sizeof(kReportFormatToolBar)},
    {RT_TOOLBAR, 29100, nullptr, kReportEditToolBar, sizeof(kReportEditToolBar)},
    {RT_TOOLBAR, 12200, nullptr, kPlotToolBar, sizeof(kPlotToolBar)},
    {RT_TOOLBAR, 12696, nullptr, kSubplotToolBar, sizeof(kSubplotToolBar)},
};
// Stands after the table because objects of one source file are initialised in the order of their
// definitions.
const OvResourceRegistrar kReportToolBarRegistrar(nullptr, kReportToolBars, std::size(kReportToolBars));

// The plot tool bar's name and the tips of its buttons (the select, zoom
// and zoom-out tips are the ribbon's).
const OvStringResource kPlotToolStrings[] = {
    {12369, "Plot"},
    {12665, "Add a text to the plot\nInsert text"},
    {12663, "Show the coordinates under the mouse\nRead coordinate values"},
    {12652, "Show or hide the regression line\nShow/Hide regression line"},
    {12659, "Turn the 3D plot with the mouse\nRotate plot"},
    {12649, "Add an alarm zone to the plot\nAdd alarm zone"},
    {12704, "Show the plot to the left\nPrevious plot"},
    {12701, "Show the plot to the right\nNext plot"},
};
// In each tip the text before the line break is the long description and the text after it the
// short tip.
const OvStringResourceRegistrar kPlotToolStringRegistrar(kPlotToolStrings, std::size(kPlotToolStrings));

// The everyday commands by the freedesktop names of their pictures; a
// command not listed keeps its drawn picture (the analysis commands: no
// theme has those).
struct ThemeIcon {
  UINT id;
  // File name without folder, size or ".png"; LoadThemePicture adds those.
  const char* name;
};
// Commands may share a picture, as 32819 and 57604 do, but an id should have one row:
// ThemeIconName stops at the first match, while LoadThemeIcons goes through every row and the last
// picture loaded would stay.
constexpr ThemeIcon kThemeIcons[] = {
    {57600, "document-new"},
    {57601, "document-open"},
    {32818, "document-save"},
    {32819, "document-save-as"},
    {57604, "document-save-as"},
    {33064, "document-save-as"},
    {33052, "text-html"},
    {57607, "document-print"},
    {57606, "printer"},
    {57609, "document-print-preview"},
    {32820, "mail-forward"},
    {57612, "mail-message-new"},
    {32822, "mail-attachment"},
    {33093, "x-office-presentation"},
    {33063, "x-office-document-template"},
    {32923, "x-office-document-template"},
    {32932, "x-office-document-template"},
    {33000, "folder-open"},
    {57665, "system-log-out"},
    {32847, "help-browser"},
    {33027, "preferences-desktop"},
    {33034, "preferences-system"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {57643, "edit-undo"},
    {57644, "edit-redo"},
    {57632, "edit-delete"},
    {57642, "edit-select-all"},
    {57636, "edit-find"},
    {32934, "view-refresh"},
    {29383, "accessories-text-editor"},
    {29219, "image-x-generic"},
    {57696, "preferences-desktop-font"},
    {29321, "font-x-generic"},
    {29322, "font-x-generic"},
    {29223, "text-x-generic"},
    {29001, "format-text-bold"},
    {29002, "format-text-italic"},
    {29003, "format-text-underline"},
    {29197, "format-indent-less"},
    {29192, "format-indent-more"},
    {29194, "format-justify-left"},
    {29193, "format-justify-center"},
    {29195, "format-justify-right"},
    {29323, "applications-graphics"},
    {32908, "text-x-generic"},
    {32924, "applications-graphics"},
    {32922, "x-office-spreadsheet"},
    {33026, "x-office-spreadsheet"},
    {33036, "x-office-document"},
    {33029, "go-home"},
    {32921, "list-add"},
    {32926, "list-remove"},
    {32852, "list-add"},
    {32859, "list-remove"},
    {9155, "window-new"},
    {9156, "tab-new"},
    {9157, "go-next"},
    {9158, "go-previous"},
};

// Where a theme keeps its pictures of one size, by kind.
constexpr const char* kThemeContexts[] = {"actions", "apps",      "categories", "devices",
                                          "emblems", "mimetypes", "places",     "status"};

// A file that cannot be opened and an empty file both give an empty string, which the caller takes
// as "no picture here". Binary mode keeps the PNG bytes unchanged.
std::string ReadIconFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The theme's picture of name at size (square), from the first folder that
// has one of exactly that size.
bool LoadThemePicture(const std::vector<std::string>& folders, const char* name, int size,
                      CXTPGraphicBitmapPng& picture) {
  const std::string sizeFolder = std::to_string(size) + "x" + std::to_string(size);
  // Folders are the outer loop, so a picture in an earlier data directory wins over one in a later
  // directory, whatever its kind.
  for (const std::string& folder : folders)
    for (const char* context : kThemeContexts) {
      // Gives for example "/usr/share/icons/Tango/16x16/actions/edit-cut.png".
      const std::string bytes = ReadIconFileBytes(folder + "/" + sizeFolder + "/" + context + "/" + name + ".png");
      if (bytes.empty() || !picture.LoadFromBytes(bytes.data(), bytes.size())) continue;
      // A picture of another size is passed over and the search goes on. After a false return,
      // picture may still hold such a rejected one, so the caller must not use it.
      if (picture.GetSize() == CSize(size, size)) return true;
    }
  return false;
}

// The two sizes are looked up separately: a command whose theme picture exists only at 16 pixels
// keeps its strip picture at 32.
void LoadThemeIcons(CXTPImageManager& images, const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  for (const ThemeIcon& icon : kThemeIcons)
    for (int size : {16, 32}) {
      CXTPGraphicBitmapPng picture;
      if (!LoadThemePicture(folders, icon.name, size, picture)) continue;
      images.SetIcon(CXTPImageManagerIcon(icon.id, size, size, picture.GetPixels()), icon.id, size);
    }
}

}  // namespace

namespace commandimages {

// Tells only that a name is listed, not that a theme has the picture. The pointer is to a string
// literal and needs no freeing.
const char* ThemeIconName(unsigned id) {
  for (const ThemeIcon& icon : kThemeIcons)
    if (icon.id == id) return icon.name;
  return nullptr;
}

// The user's own directory comes first, so its pictures win. With XDG_DATA_HOME and XDG_DATA_DIRS
// unset and HOME at /home/user, the result is /home/user/.local/share, /usr/local/share and
// /usr/share, each with "/icons/Tango" added. When neither XDG_DATA_HOME nor HOME has a value, the
// list starts with the system directories.
std::vector<std::string> ThemeFolders() {
  std::vector<std::string> dataDirs;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home != '\0')
    dataDirs.emplace_back(home);
  else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0')
    dataDirs.push_back(std::string(user) + "/.local/share");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
  // Empty pieces are skipped: "/a::/b" gives two directories, not a third that would point at
  // "/icons/Tango".
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) dataDirs.push_back(dir);
  std::vector<std::string> folders;
  // Folders are not tested for existence; in a missing one no file opens and the search moves on.
  for (const std::string& dir : dataDirs) folders.push_back(dir + "/icons/Tango");
  return folders;
}

bool LoadCommandImages(CXTPImageManager& images) { return LoadCommandImages(images, ThemeFolders()); }

bool LoadCommandImages(CXTPImageManager& images, const std::vector<std::string>& themeFolders) {
  bool all = true;
  // The call stands left of && so that the second tool bar is still loaded after the first has
  // failed.
  for (UINT toolBar : {29096u, 29100u}) all = images.SetIcons(toolBar) && all;
  for (const CommandStrip& strip : CommandStrips()) {
    CXTPGraphicBitmapPng picture;
    if (!picture.LoadFromResource(nullptr, strip.strip)) {
      all = false;
      continue;
    }
    images.SetIcons(picture, strip.ids.data(), static_cast<int>(strip.ids.size()), CSize(strip.width, strip.height));
  }
  // Must follow the strips, or their pictures would cover the theme's, and precede the copies
  // below, so that 33000 falls back to Open's picture only when the theme gave it none and the
  // copy is of Open's final picture.
  LoadThemeIcons(images, themeFolders);
  // Icons that are other commands' pictures: Templates folder is Open's
  // (when the theme has no folder picture), Sort is Sort ascending's.
  if (ThemeIconName(33000) == nullptr || images.GetImage(33000, 32, true) == nullptr)
    if (CXTPImageManagerIcon* open = images.GetImage(57601, 32, true)) images.SetIcon(*open, 33000, 32);
  // Copied at 32 pixels only; when the source has no icon, 33082 is left as it is.
  if (CXTPImageManagerIcon* ascending = images.GetImage(33038, 32, true)) images.SetIcon(*ascending, 33082, 32);
  // The drill-down Spectrum is the spectrum plot's picture.
  for (int size : {16, 32})
    if (CXTPImageManagerIcon* spectrum = images.GetImage(32892, size, true)) images.SetIcon(*spectrum, 32791, size);
  // Reflects the tool bars and strips alone; a theme picture not found or a copy not made does not
  // turn it false.
  return all;
}

}  // namespace commandimages
