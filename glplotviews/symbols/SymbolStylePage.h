#pragma once
// The page that edits one or more symbol styles: shape, colour, draw style,
// size, line style, opacity and visibility, with a live 3D preview. One
// page class serves the "Symbol Style", "Region Style" and "Highlight Style"
// templates; the controls a template lacks are simply not edited.
//
// The page edits working copies only; the handler (or the page's own
// OnApply) copies them into the plot's styles.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;
class OvComboBox;

namespace OvPlot {
class SymbolStyle;
class SymbolStyleControl;
}  // namespace OvPlot

constexpr UINT IDD_SYMBOL_STYLE_PAGE = 15006;
constexpr UINT IDD_REGION_STYLE_PAGE = 15124;
constexpr UINT IDD_HIGHLIGHT_STYLE_PAGE = 15128;
constexpr UINT IDC_SYMBOL_SIZE = 15011;
constexpr UINT IDC_SYMBOL_PREVIEW = 15043;
constexpr UINT IDC_SYMBOL_SHAPE = 15044;
constexpr UINT IDC_SYMBOL_COLOR = 15045;
constexpr UINT IDC_SYMBOL_DRAW_STYLE = 15046;
constexpr UINT IDC_SYMBOL_LINE_STYLE = 15059;
constexpr UINT IDC_SYMBOL_FILL_STYLE = 15060;
constexpr UINT IDC_SYMBOL_SHOW = 15070;
constexpr UINT IDC_SYMBOL_SEPARATOR = 15071;
constexpr UINT IDC_SYMBOL_FILL_LABEL = 15134;
constexpr UINT IDC_SYMBOL_OPACITY = 15136;

using SymbolStyleList = std::vector<boost::shared_ptr<OvPlot::SymbolStyle>>;

// In the engine's namespace: the 2D plot library has a page of this name
// too, and one process holds both libraries.
namespace OvPlot {

class SymbolStylePage : public OvSettingsPropertyPage {
public:
  explicit SymbolStylePage(UINT templateId);
  ~SymbolStylePage() override;

  void SetStyles(const SymbolStyleList& live, const SymbolStyleList& working, OvPlot::OvSettingsHandler* handler);
  // Shows what the working copies have in common; ends with ApplyControls.
  void UpdateControls();
  // Writes the controls into every working copy.
  void ApplyControls();

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

  // The preview while the page window exists, else null.
  OvPlot::SymbolStyleControl* GetPreview() const;
  CColourPickerXP& GetColourButton() { return *m_colour; }
  const SymbolStyleList& GetWorkingStyles() const { return m_working; }

protected:
  void OnShapeChanged();
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  void OnDrawStyleChanged();
  void OnSizeChanged();
  void OnLineStyleChanged();
  void OnShowClicked();
  void OnOpacitySelected();
  void OnOpacityEdited();
  DECLARE_MESSAGE_MAP()

private:
  void CheckOpacity(const CString& text);
  void ShowInPreview(const boost::shared_ptr<OvPlot::SymbolStyle>& style);

  std::unique_ptr<CColourPickerXP> m_colour;
  // Made again each time the page window is created.
  std::unique_ptr<OvPlot::SymbolStyleControl> m_preview;
  SymbolStyleList m_live;
  SymbolStyleList m_working;
  std::unique_ptr<OvComboBox> m_shapes;
  bool m_updating = false;
};

SymbolStylePage* GetSymbolStylePage();
SymbolStylePage* GetRegionStylePage();
SymbolStylePage* GetHighlightStylePage();

// Each working copy a new copy of its live style, at scale 1.0, so that
// previews draw at unit size.
void MakeWorkingCopies(const SymbolStyleList& live, SymbolStyleList& working);
// Assigns every working copy to its live style, which keeps the live set's
// scale (that of the first live style); the working copies end at 1.0
// again. Lists of unequal length or empty ones are left alone.
void ApplyWorkingCopies(const SymbolStyleList& working, const SymbolStyleList& live);

}  // namespace OvPlot
