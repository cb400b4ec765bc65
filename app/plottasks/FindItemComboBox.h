// The value box of a find condition: typed values, or a click that opens a
// popup of the chosen field's values: a gallery of the identifiers, the
// categories of a qualitative variable or the values of an observation,
// and for a quantitative variable sliders that pick a threshold by value,
// by percentage or by a number of observations. A pick writes the value
// into the box and tells the parent (message 1224), as typing does.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/taskpane/find/FindValuePicker.h"
#include "platform/toolkit/ToolkitControls.h"
#include "platform/toolkit/commandbars/XTPControlColor.h"

class CXTPCommandBars;
class CXTPPopupBar;
class CXTPControl;
class FindValueSource;

// The message a value box sends its parent when its value changed; wParam
// is the box's control id.
constexpr UINT kFindValueChangedMessage = 1224;
// Sent to the parent when the box's size changed (the screen fits a
// drop-down to its own height): the form stacks its rows to fit.
constexpr UINT kFindValueBoxSizedMessage = 1227;

// A slider of the value popup that keeps its caption rows up to date.
class FindItemSlider : public CXTPControlSlider {
  DECLARE_DYNCREATE(FindItemSlider)

public:
  void AddCaptionControl(const char* format, int id);
  // Every caption row (found among the controls of the slider's bar) shows
  // its format applied to the position, or to the mapped value when the
  // slider maps to a value range.
  void UpdateCaptions();
  float GetMappedValue() const;
  void SetValueRange(float lower, float upper) {
    m_lower = lower;
    m_upper = upper;
  }
  void OnScroll(UINT code, int position) override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  std::vector<std::pair<int, CString>> m_captions;
  float m_lower = -99, m_upper = -99;
};

class FindItemComboBox : public CXTPComboBox {
public:
  FindItemComboBox();
  ~FindItemComboBox() override;
  FindItemComboBox(const FindItemComboBox&) = delete;
  FindItemComboBox& operator=(const FindItemComboBox&) = delete;

  // The field whose values the popup offers (index -1: none, no popup) and
  // the condition's operator; the popup is built anew on the next click.
  void SetField(bool isText, bool isQualitative, int index, int kind, int op);
  // Where the values come from, asked when the popup is built (the
  // source follows the active view's project).
  void SetSource(std::function<FindValueSource*()> source) {
    m_getSource = std::move(source);
    RebuildPopup = true;
  }
  // Builds the popup when needed and shows it under the box, right-aligned.
  void ShowValuePopup();
  // The popup as it is built for the field (null without a field).
  CXTPPopupBar* GetValuePopup();
  // A control of the popup was used.
  void OnPopupExecute(CXTPControl* control);
  const FindValueSliders& GetSliders() const { return m_sliders; }

  bool IsText = false;
  bool IsQualitative = false;
  int FieldIndex = -1;
  int FieldKind = 8;
  int Operator = 0;
  bool RebuildPopup = true;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void BuildGallery(const std::vector<CString>& texts);
  void BuildNumericSliders(FindValueSource& source);
  void ReleasePopup();
  void TellParent();

  std::unique_ptr<CXTPCommandBars> m_bars;
  CXTPPopupBar* m_popup = nullptr;
  int m_sizedHeight = -1;  // the height the parent last heard of
  FindValueSliders m_sliders;
  std::function<FindValueSource*()> m_getSource;
};
