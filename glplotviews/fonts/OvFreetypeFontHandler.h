#pragma once
// The "Font" tab of plot texts and the handler that edits the fonts of plot
// texts through getters and setters. Titles and legends use it as their
// base with allowScalable false, so only 2D fonts (Bitmap, Pixmap) result.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glplot/fonts/FontInfo.h"
#include "glplotviews/fonts/FontRenderOptions.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/settings/OvSettingsPropertyPage.h"

constexpr UINT IDD_FREETYPE_FONT_PAGE = 15005;
constexpr UINT IDC_FONT_NAME = 15012;
constexpr UINT IDC_FONT_STYLE = 15015;
constexpr UINT IDC_FONT_SIZE = 15017;
constexpr UINT IDC_FONT_SAMPLE = 15021;
constexpr UINT IDC_FONT_SCALABLE = 15130;
constexpr UINT IDC_FONT_ANTI_ALIASED = 15131;
constexpr UINT IDC_FONT_ROTATABLE = 15132;
constexpr UINT IDC_FONT_FILLED = 15133;

class CFont;

class OvFreetypeFontPage : public OvSettingsPropertyPage {
public:
  explicit OvFreetypeFontPage(BasePropertyPageHelper* helper = nullptr);
  ~OvFreetypeFontPage() override;
  BOOL OnInitDialog() override;

  // An empty selection selects every font.
  void SetFonts(std::vector<OvPlot::FontInfo>* fonts, const std::vector<unsigned>& selection, bool allowScalable,
                OvPlot::OvSettingsHandler* handler);

  // What the controls show for the selection: a value on which the selected
  // fonts disagree is empty (or indeterminate for the boxes).
  std::string ShownName() const;
  std::string ShownStyle() const;
  std::string ShownSize() const;
  OvPlot::RenderOptions ShownRenderOptions() const { return m_options; }
  bool ScalableEnabled() const { return m_allowScalable; }

  // The control handlers.
  void OnNameSelected(const std::string& name);
  void OnStyleSelected(const std::string& style);
  // Typed or chosen size text; not a positive number: ignored.
  void OnSizeText(const std::string& text);
  void OnScalableClicked();
  void OnRotatableClicked();
  void OnAntiAliasedClicked();
  void OnFilledClicked();

protected:
  // The controls' notifications, passed to the handlers above.
  void OnNameList();
  void OnStyleList();
  void OnSizeList();
  void OnSizeEdit();
  void OnScalableBox() { OnScalableClicked(); }
  void OnRotatableBox() { OnRotatableClicked(); }
  void OnAntiAliasedBox() { OnAntiAliasedClicked(); }
  void OnFilledBox() { OnFilledClicked(); }
  DECLARE_MESSAGE_MAP()

private:
  void UpdateControls();
  void ApplyBoxes();
  // The four boxes as the render options say; Filled is disabled while
  // Anti aliased is on only after a click on it.
  void ShowBoxes();
  // The sample text in the chosen name, style and size; the size from the
  // size field's own text when sizeFromEdit or when no size is chosen.
  void UpdateSample(bool sizeFromEdit);
  template <class F>
  void ForSelected(F f);

  std::vector<OvPlot::FontInfo>* m_fonts = nullptr;
  std::vector<unsigned> m_selection;
  bool m_allowScalable = true;
  OvPlot::RenderOptions m_options;
  bool m_updating = false;
  std::unique_ptr<CFont> m_sampleFont;
};

namespace OvPlot {

class OvFreetypeFontHandler : public OvSettingsHandler {
public:
  using Getter = std::function<FontInfo()>;
  using Setter = std::function<void(const FontInfo&)>;

  OvFreetypeFontHandler(FontInfo* target, Getter getter, Setter setter, BasePropertyPageHelper* helper,
                        bool allowScalable);
  ~OvFreetypeFontHandler() override;

  // Further texts edited together with the first.
  void AddFont(FontInfo* target, Getter getter, Setter setter);
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;

  std::vector<FontInfo>& WorkingFonts() { return m_fonts; }
  OvFreetypeFontPage* GetFontPage() const { return m_page.get(); }

protected:
  void ReloadFonts();

private:
  struct Accessor {
    FontInfo* target;
    Getter getter;
    Setter setter;
  };
  std::vector<Accessor> m_accessors;
  std::vector<FontInfo> m_fonts;
  bool m_allowScalable;
  std::unique_ptr<OvFreetypeFontPage> m_page;
};

}  // namespace OvPlot
