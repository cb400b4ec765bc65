#pragma once
// The "Marking Color" page: one row per marking level of a data-to-style
// mapper, each with a swatch of its colour, and a colour button that sets
// the colour of the selected row. The colours live in the colour handler's
// vector (0x00RRGGBB, -1 none); the page edits that vector.
#include <memory>
#include <vector>

#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;
class CImageList;
class CListCtrl;
struct NMHDR;

constexpr UINT IDD_MARKING_COLOR_PAGE = 15129;
constexpr UINT IDC_MARKING_LIST = 15150;
constexpr UINT IDC_MARKING_COLOR = 15151;

class MarkingColorPage : public OvSettingsPropertyPage {
public:
  MarkingColorPage();
  ~MarkingColorPage() override;

  void SetMarkingColors(std::vector<unsigned>* colors, OvPlot::OvSettingsHandler* handler);
  void FillColorList();
  // Paints image row in color; with a text, also inserts the row.
  void SetItemColor(int row, const char* text, unsigned color);
  void EnableColorButton();

  BOOL OnInitDialog() override;
  CListCtrl& GetList() { return *m_list; }
  CImageList& GetImages() { return *m_images; }
  CColourPickerXP& GetColourButton() { return *m_colour; }

protected:
  void OnItemChanged(NMHDR* header, LRESULT* result);
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  int SelectedRow() const;

  std::unique_ptr<CColourPickerXP> m_colour;
  std::unique_ptr<CListCtrl> m_list;
  std::unique_ptr<CImageList> m_images;
  std::vector<unsigned>* m_colors = nullptr;
};

MarkingColorPage* GetMarkingColorPage();
