#pragma once
// The kit's popup menu: a menu whose commands show the images of the
// application's toolbars, drawn with guiData's colours.
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/window/CImageList.h"

class CDC;

class CCJMenu : public CMenu {
public:
  CCJMenu();
  ~CCJMenu();

  // Takes the images of the toolbar resources for their commands; false
  // when none could be loaded.
  bool LoadToolbars(const UINT* ids, int count);
  bool LoadToolbar(UINT id) { return LoadToolbars(&id, 1); }
  // Prepares the items for drawing (the kit's owner-draw step).
  void UpdateMenu(CMenu* menu);
  // The image list and index of a command's image; false when it has none.
  bool GetCommandImage(UINT command, CImageList*& list, int& index) const;
  // The text of a command (by command, in this menu and its sub-menus).
  bool GetCommandText(UINT command, CString& text) const;
  // The first command (separators and sub-menus skipped) and the number of commands.
  UINT FirstCommand() const;
  int CountCommands() const;
  // Draws one item: image, text (mnemonics as plain text), highlight when selected.
  void DrawItem(CDC& dc, const CRect& rect, UINT command, bool selected, bool disabled) const;

private:
  struct Image {
    int list = 0;
    int index = 0;
  };
  std::vector<std::unique_ptr<CImageList>> m_lists;
  std::map<UINT, Image> m_images;
};

// The text of a menu command without its mnemonics: "&x" becomes "x", "&&" becomes "&".
CString StripMnemonics(const CString& text);
