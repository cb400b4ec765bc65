#pragma once
// The commands of the ribbon, the File menu and the plot and list menus
// that open a dialog (their own, a question or one of the desktop's), each
// registered beside its handler with the window that must be active for
// it to act. Commands that act at once are not registered. The dialog tour
// opens every registered command's dialog, so a new dialog command joins
// the tour by its registration.
#include <initializer_list>
#include <vector>

namespace dialogcommands {

// What must be active for the command to open its dialog: the project's
// own pages (the report), a plot, a 3D plot or a list.
enum class Needs { Project, Plot, Plot3D, List };

struct Entry {
  unsigned id;
  Needs needs;
  // The dialog stays open beside the windows (the OpenGL plots' settings):
  // the command returns while it is shown.
  bool modeless = false;
};

// A static object that registers its entries at start-up.
class Registrar {
public:
  Registrar(std::initializer_list<Entry> entries);
};

// Every registered entry, by what it needs (in the order of Needs), then by
// id; an id registered twice for the same need counts once.
std::vector<Entry> All();

}  // namespace dialogcommands
