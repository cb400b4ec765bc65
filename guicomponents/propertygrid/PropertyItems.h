/*
 * Declares a class hierarchy in which PropertyItem carries the name, id and description, and the
 * subclasses add a value of one type. The grid works through three virtuals: DrawValue while the
 * row is not selected, CreateInPlaceControl when it becomes the selected one, and SetData(CWnd*)
 * when the editor commits. Other code uses the typed GetData and SetData overloads, which are not
 * virtual; the inline ones just copy the member, so the grid shows such a change at its next
 * repaint. A category is an item too, so that it can be a row itself, and it holds its children as
 * bare pointers.
 */
#pragma once
// The rows of the property grid: one typed value each, drawn into the value
// column, edited through an in-place editor the item creates, and taken back
// from that editor when it commits. Categories group items.
#include <cstdint>
#include <list>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CDC;
class CWnd;
class PropertyInPlaceComboBox;

class PropertyItem {
public:
  PropertyItem(const char* name, std::uint32_t propertyId, const char* description);
  PropertyItem(unsigned nameId, std::uint32_t propertyId, unsigned descriptionId);
  virtual ~PropertyItem();
  PropertyItem(const PropertyItem&) = default;
  PropertyItem& operator=(const PropertyItem&) = default;

  virtual void DrawValue(CDC* dc, CRect valueRect);
  // The grid takes over the returned control: it destroys the window and later deletes the object,
  // so the control must come from new and the item must not delete it. On null the row is simply
  // shown without an editor.
  virtual CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect);
  // The grid passes the control it got from CreateInPlaceControl, so the two functions have to
  // agree on its type, even where a class such as PropertyItemNegNumber overrides just one of
  // them.
  virtual void SetData(CWnd* editor);

  const CString& GetName() const { return m_name; }
  const CString& GetShowName() const { return m_showName; }
  std::uint32_t GetPropertyID() const { return m_propertyId; }
  const CString& GetDescription() const { return m_description; }
  void SetShowName(const char* text) { m_showName = text; }

protected:
  // The value's text on one line inside the rectangle inset by 3 pixels.
  static void DrawValueText(CDC* dc, CRect valueRect, const CString& text);
  // A new in-place edit over the rectangle with the text and the caret after it.
  static CWnd* CreateEdit(CWnd* parent, CRect valueRect, const CString& text, DWORD style,
                          void (*validate)(class PropertyInPlaceEdit*, void*), void* user);

private:
  CString m_name;
  // Kept apart from m_name because PropertyListCtrl::MeasureRow overwrites it with a version
  // fitted to the column, while the letter search and the details band go on using m_name.
  CString m_showName;
  std::uint32_t m_propertyId;
  CString m_description;
};

class PropertyItemString : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  void GetData(CString& value) const { value = m_value; }
  void SetData(const CString& value) { m_value = value; }

private:
  CString m_value;
};

class PropertyItemNumber : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  void GetData(int& value) const { value = m_value; }
  void SetData(int value) { m_value = value; }

protected:
  int m_value = 0;
};

class PropertyItemNegNumber : public PropertyItemNumber {
public:
  using PropertyItemNumber::PropertyItemNumber;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  // Static so that it matches the callback type CreateEdit takes; having no this pointer, it gets
  // the item through the untyped user argument.
  static void ValidateFunc(PropertyInPlaceEdit* edit, void* item);
};

class PropertyItemFloat : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  void GetData(float& value) const { value = m_value; }
  void SetData(float value) { m_value = value; }
  static void ValidateFunc(PropertyInPlaceEdit* edit, void* item);
  // The value as the editor shows it: "%g" with the user's decimal separator.
  CString FormatValue() const;

private:
  float m_value = 0.0f;
};

class PropertyItemList : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  // Zero here, so a list has no entries until a subclass overrides this together with GetItemData.
  virtual unsigned GetNumItems() const { return 0; }
  virtual CString GetItemData(unsigned index) const;
  void GetData(int& index) const { index = m_index; }
  void SetData(int index) { m_index = index; }
  void SetItemListData(PropertyInPlaceComboBox* combo) const;

protected:
  int m_index = 0;
};

// Two-entry lists whose texts come from the string table.
class PropertyItemTwoEntryList : public PropertyItemList {
public:
  // The text for false comes first because m_index is 0 for false and 1 for true.
  PropertyItemTwoEntryList(const char* name, std::uint32_t id, const char* description, unsigned falseId,
                           unsigned trueId)
      : PropertyItemList(name, id, description), m_ids{falseId, trueId} {}
  unsigned GetNumItems() const override { return 2; }
  CString GetItemData(unsigned index) const override;
  using PropertyItemList::GetData;
  using PropertyItemList::SetData;
  // Any index other than 0 reads as true. The using declarations above keep the int overloads
  // callable, which this one would otherwise hide.
  void GetData(bool& value) const { value = m_index != 0; }
  void SetData(bool value) { m_index = value ? 1 : 0; }

private:
  unsigned m_ids[2];
};

class PropertyItemListYesNo : public PropertyItemTwoEntryList {
public:
  PropertyItemListYesNo(const char* name, std::uint32_t id, const char* description)
      : PropertyItemTwoEntryList(name, id, description, 16158, 16160) {}
};
class PropertyItemListEnabledDisabled : public PropertyItemTwoEntryList {
public:
  PropertyItemListEnabledDisabled(const char* name, std::uint32_t id, const char* description)
      : PropertyItemTwoEntryList(name, id, description, 16155, 16156) {}
};
class PropertyItemListTrueFalse : public PropertyItemTwoEntryList {
public:
  PropertyItemListTrueFalse(const char* name, std::uint32_t id, const char* description)
      : PropertyItemTwoEntryList(name, id, description, 16157, 16159) {}
};

class PropertyItemCustomList : public PropertyItemList {
public:
  using PropertyItemList::PropertyItemList;
  virtual void FillItemData(std::vector<CString>& texts, unsigned propertyId) = 0;
  void DrawValue(CDC* dc, CRect valueRect) override;
  // Counts the texts held at this moment, so the result is 0 as long as m_texts is empty.
  unsigned GetNumItems() const override { return static_cast<unsigned>(m_texts.size()); }
  CString GetItemData(unsigned index) const override;
  using PropertyItemList::GetData;
  using PropertyItemList::SetData;
  // Hides the base version rather than overriding it: a call through a PropertyItemList reference
  // still runs the base one, which sets m_index and nothing else.
  void SetData(int index);

protected:
  std::vector<CString> m_texts;
  bool m_filled = false;
};

// Holds the path and how it is drawn and taken back; the folder and file subclasses differ only in
// the editor they create.
class PropertyItemPath : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  void GetData(CString& value) const { value = m_path; }
  void SetData(const CString& value) { m_path = value; }

protected:
  CString m_path;
};

class PropertyItemFolderPath : public PropertyItemPath {
public:
  using PropertyItemPath::PropertyItemPath;
  using PropertyItemPath::SetData;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
};

class PropertyItemFilePath : public PropertyItemPath {
public:
  using PropertyItemPath::PropertyItemPath;
  using PropertyItemPath::SetData;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
};

class PropertyItemColorPopup : public PropertyItem {
public:
  using PropertyItem::PropertyItem;
  void DrawValue(CDC* dc, CRect valueRect) override;
  CWnd* CreateInPlaceControl(CWnd* parent, CRect valueRect) override;
  void SetData(CWnd* editor) override;
  void GetData(unsigned long& value) const { value = m_color; }
  void SetData(unsigned long value) { m_color = static_cast<COLORREF>(value); }

private:
  COLORREF m_color = 0xFFFFFF;
};

class PropertyItemCategory : public PropertyItem {
public:
  PropertyItemCategory(const char* name, const char* description, bool expanded);
  PropertyItemCategory(unsigned nameId, unsigned descriptionId, bool expanded);
  ~PropertyItemCategory() override;
  // A copy would hold the same child pointers as the original, so copying is ruled out.
  PropertyItemCategory(const PropertyItemCategory&) = delete;
  PropertyItemCategory& operator=(const PropertyItemCategory&) = delete;

  // Children become rows in the order they are added. This does not touch the grid, and DoCollapse
  // removes as many rows as there are children, so a child added while the category is shown
  // expanded calls for a new InitControl before the next collapse.
  void AddPropertyItem(PropertyItem* item) { m_children.push_back(item); }
  int GetNumItems() const { return static_cast<int>(m_children.size()); }
  bool GetChildrenVisible() const { return m_visible; }
  // Sets the flag only. DoExpand and DoCollapse change the rows along with it, and InitControl
  // reads it when it fills the list.
  void SetChildrenVisible(bool visible) { m_visible = visible; }
  std::list<PropertyItem*>::const_iterator begin() const { return m_children.begin(); }
  std::list<PropertyItem*>::const_iterator end() const { return m_children.end(); }

private:
  std::list<PropertyItem*> m_children;
  bool m_visible;
};
