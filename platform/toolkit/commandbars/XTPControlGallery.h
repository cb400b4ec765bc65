#pragma once
// Galleries: a control showing the items of a shared collection in a grid
// of item-sized cells (labels take a whole row). Items draw themselves
// (owner drawing through Draw); a click selects an item and executes the
// gallery, whose owner hears it (WM_NOTIFY XTP_FN_CLICK) before the
// command is sent.
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPControl.h"

class CDC;
class CXTPControlGallery;
class CXTPImageManager;
class CXTPControlGalleryItems;

class CXTPControlGalleryItem : public CCmdTarget {
public:
  CXTPControlGalleryItem();
  ~CXTPControlGalleryItem() override;
  int GetID() const { return m_id; }
  void SetID(int id) { m_id = id; }
  const CString& GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption) { m_caption = caption != nullptr ? caption : ""; }
  const CString& GetToolTip() const { return m_toolTip; }
  void SetToolTip(LPCTSTR tip) { m_toolTip = tip != nullptr ? tip : ""; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(LPCTSTR text) { m_description = text != nullptr ? text : ""; }
  int GetImageIndex() const { return m_image; }
  void SetImageIndex(int image) { m_image = image; }
  DWORD_PTR GetData() const { return m_data; }
  void SetData(DWORD_PTR data) { m_data = data; }
  BOOL GetEnabled() const { return m_enabled; }
  void SetEnabled(BOOL enabled) { m_enabled = enabled; }
  BOOL IsLabel() const { return m_label; }
  int GetIndex() const { return m_index; }
  // The cell size (the collection's, a label as wide as the gallery).
  virtual CSize GetSize();
  virtual void Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected, BOOL pressed,
                    BOOL checked);

private:
  friend class CXTPControlGalleryItems;
  int m_id = 0;
  CString m_caption, m_toolTip, m_description;
  int m_image = -1;
  DWORD_PTR m_data = 0;
  BOOL m_enabled = TRUE;
  BOOL m_label = FALSE;
  int m_index = -1;
  CXTPControlGalleryItems* m_items = nullptr;
};

// A label row of a gallery.
class CXTPControlGalleryItemLabel : public CXTPControlGalleryItem {};

class CXTPControlGalleryItems : public CCmdTarget {
public:
  // A collection with id, its images in the command bars' image manager
  // until it gets its own.
  static CXTPControlGalleryItems* CreateItems(CXTPCommandBars* bars, int id);
  ~CXTPControlGalleryItems() override;
  void InternalAddRef() { ++m_refs; }
  void InternalRelease();

  int GetID() const { return m_id; }
  void SetItemSize(CSize size) { m_itemSize = size; }
  CSize GetItemSize() const { return m_itemSize; }
  CXTPControlGalleryItem* AddItem(LPCTSTR caption, int image = -1);
  CXTPControlGalleryItem* AddItem(int id, int image = -1);
  CXTPControlGalleryItem* AddItem(LPCTSTR caption, int id, int image);
  // Takes the item over.
  CXTPControlGalleryItem* AddItem(CXTPControlGalleryItem* item, int image = -1);
  CXTPControlGalleryItem* AddLabel(LPCTSTR caption);
  CXTPControlGalleryItem* AddLabel(int id);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPControlGalleryItem* GetItem(int index) const;
  void Remove(int index);
  void RemoveAll();
  CXTPImageManager* GetImageManager() const;
  // Takes over manager.
  void SetImageManager(CXTPImageManager* manager);
  void ClipItems(BOOL clip) { m_clip = clip; }

private:
  CXTPControlGalleryItems() = default;
  int m_refs = 1;
  int m_id = 0;
  CSize m_itemSize = CSize(20, 20);
  std::vector<CXTPControlGalleryItem*> m_items;
  CXTPCommandBars* m_bars = nullptr;
  CXTPImageManager* m_images = nullptr;
  BOOL m_clip = TRUE;
};

class CXTPControlGallery : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlGallery)

public:
  CXTPControlGallery();
  ~CXTPControlGallery() override;
  // The gallery holds a reference to items.
  void SetItems(CXTPControlGalleryItems* items);
  CXTPControlGalleryItems* GetItems() const { return m_items; }
  int GetItemCount() const;
  CXTPControlGalleryItem* GetItem(int index) const;
  void SetControlSize(CSize size) {
    SetWidth(size.cx);
    SetHeight(size.cy);
  }
  void SetResizable(BOOL width = TRUE, BOOL height = TRUE) {
    m_resizeWidth = width;
    m_resizeHeight = height;
  }
  BOOL IsResizable(BOOL height) const { return height ? m_resizeHeight : m_resizeWidth; }
  void ShowLabels(BOOL show) { m_showLabels = show; }
  void ShowScrollBar(BOOL show) { m_scrollBar = show; }
  // -1: none; labels and disabled items cannot be selected.
  int GetSelectedItem() const { return m_selected; }
  void SetSelectedItem(int index);
  // The id whose item shows checked (the kit's own checked state).
  void SetCheckedItem(int id) { m_checkedId = id; }
  int GetCheckedItem() const { return m_checkedId; }
  // The cell rectangles of the items, laid out in rows of the gallery's
  // width (client coordinates of the gallery; labels a full row).
  std::vector<CRect> GetItemRects() const;
  // Draws the items through their Draw.
  void Draw(CDC* dc, CRect rect);

  // The user's pick: select index, then OnClick.
  bool ChooseEntry(int index) override;
  void OnExecute() override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
  std::string Describe() const override;

private:
  CXTPControlGalleryItems* m_items = nullptr;
  int m_selected = -1;
  int m_checkedId = 0;
  BOOL m_resizeWidth = FALSE, m_resizeHeight = FALSE;
  BOOL m_showLabels = TRUE, m_scrollBar = TRUE;
};
