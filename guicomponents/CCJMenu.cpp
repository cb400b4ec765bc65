#include "guicomponents/CCJMenu.h"

#include "guicomponents/GuiData.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

CString StripMnemonics(const CString& text) {
  CString out;
  const std::string& s = text.str();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

CCJMenu::CCJMenu() = default;
CCJMenu::~CCJMenu() = default;

bool CCJMenu::LoadToolbars(const UINT* ids, int count) {
  bool any = false;
  for (int t = 0; ids != nullptr && t < count; ++t) {
    OvToolBarLayout layout;
    if (!OvLoadToolBarResource(MAKEINTRESOURCE(ids[t]), layout) || layout.buttonWidth <= 0) continue;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(ids[t])) continue;
    auto list = std::make_unique<CImageList>();
    if (!list->Create(layout.buttonWidth, layout.buttonHeight, ILC_COLOR24 | ILC_MASK, 0, 1)) continue;
    list->Add(&bitmap, RGB(192, 192, 192));
    int image = 0;
    for (UINT command : layout.commands) {
      if (command == 0) continue;
      if (image < list->GetImageCount()) m_images[command] = Image{static_cast<int>(m_lists.size()), image};
      ++image;
    }
    m_lists.push_back(std::move(list));
    any = true;
  }
  return any;
}

void CCJMenu::UpdateMenu(CMenu*) {
  // The toolkit draws the items; the images are looked up when drawn.
}

bool CCJMenu::GetCommandImage(UINT command, CImageList*& list, int& index) const {
  auto it = m_images.find(command);
  if (it == m_images.end()) return false;
  list = m_lists[it->second.list].get();
  index = it->second.index;
  return true;
}

bool CCJMenu::GetCommandText(UINT command, CString& text) const {
  return command != 0 && GetMenuString(command, text, MF_BYCOMMAND) > 0;
}

namespace {
void CollectCommands(const CMenu* menu, std::vector<UINT>& commands) {
  for (int i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i) {
    const UINT id = menu->GetMenuItemID(i);
    if (id == 0) continue;
    if (id == static_cast<UINT>(-1)) {
      CollectCommands(menu->GetSubMenu(i), commands);
      continue;
    }
    commands.push_back(id);
  }
}
}  // namespace

UINT CCJMenu::FirstCommand() const {
  std::vector<UINT> commands;
  CollectCommands(this, commands);
  return commands.empty() ? 0 : commands.front();
}

int CCJMenu::CountCommands() const {
  std::vector<UINT> commands;
  CollectCommands(this, commands);
  return static_cast<int>(commands.size());
}

void CCJMenu::DrawItem(CDC& dc, const CRect& rect, UINT command, bool selected, bool disabled) const {
  dc.FillSolidRect(&rect, selected ? guiData.clrHighlight : guiData.clrMenu);
  CImageList* list = nullptr;
  int index = 0;
  int textLeft = rect.left + guiData.cxSmIcon + 6;
  if (GetCommandImage(command, list, index)) {
    const CSize size = list->GetImageSize();
    list->Draw(&dc, index, CPoint(rect.left + 2, rect.top + (rect.Height() - size.cy) / 2), ILD_TRANSPARENT);
    textLeft = rect.left + size.cx + 6;
  }
  CString text;
  GetCommandText(command, text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(disabled ? guiData.clrGrayText : selected ? guiData.clrHighlightText : guiData.clrMenuText);
  CRect textRect(textLeft, rect.top, rect.right - 2, rect.bottom);
  const int tab = text.Find('\t');
  dc.DrawText(StripMnemonics(tab >= 0 ? text.Left(tab) : text), &textRect, DT_SINGLELINE | DT_VCENTER);
}
