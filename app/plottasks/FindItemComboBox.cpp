/*
 * Gives a combo box a command-bar popup in place of its own drop-down list, with a gallery of
 * texts or a set of sliders depending on the field. SetField marks the popup as outdated, and
 * GetValuePopup builds it when it is next asked for. Clicks in the popup come back to the box as
 * WM_NOTIFY, because the box is its owner window; OnPopupExecute writes the picked value into the
 * box and TellParent reports it. Typed text is reported through the same message, so the parent
 * has one place to listen.
 */
#include "app/plottasks/FindItemComboBox.h"

#include <algorithm>

#include "app/core/Lingo.h"
#include "app/taskpane/find/FindArguments.h"
#include "app/taskpane/find/FindMatching.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "utilities/strings/OvString.h"

// Lets the toolkit create a slider from its runtime class alone. Such a slider starts without
// captions and value range, which is why Copy has to bring them over.
IMPLEMENT_DYNCREATE(FindItemSlider, CXTPControlSlider)

namespace {

constexpr int kFindPopupMinWidth = 200;
constexpr int kFindGalleryItemHeight = 22;
constexpr int kFindGalleryMaxHeight = 300;
constexpr int kFindHeadingHeight = 24;

// The distinct categories of a qualitative variable in the order they
// first appear.
std::vector<CString> FindCategoriesInOrder(const std::vector<CString>& values) {
  // Blanks are missing values and not a category: "b", "a", "", "b" gives {"b", "a"}.
  std::vector<CString> categories;
  for (const CString& v : values)
    if (!v.IsEmpty() && std::find(categories.begin(), categories.end(), v) == categories.end())
      categories.push_back(v);
  return categories;
}

}  // namespace

// ---------------------------------------------------------------- slider

void FindItemSlider::AddCaptionControl(const char* format, int id) { m_captions.emplace_back(id, CString(format)); }

float FindItemSlider::GetMappedValue() const {
  return FindMappedValue(GetPos(), GetRangeMin(), GetRangeMax(), m_lower, m_upper);
}

void FindItemSlider::UpdateCaptions() {
  // A slider that is not yet on a bar has no captions to find, so this does nothing before the
  // slider has been added.
  CXTPCommandBar* bar = GetParent();
  CXTPControls* controls = bar != nullptr ? bar->GetControls() : nullptr;
  if (controls == nullptr) return;
  // A bound of -99 means that no value range was set, and the caption then shows the raw position.
  // The caption's format has to match: one floating-point number for a mapped slider, one integer
  // otherwise.
  const bool mapped = m_lower != -99.0f && m_upper != -99.0f;
  for (const auto& caption : m_captions) {
    CXTPControl* row = controls->FindControl(caption.first);
    if (row == nullptr) continue;
    // The formats are the program's own, with one number each.
    row->SetCaption(mapped ? OvString::Format(caption.second, static_cast<double>(GetMappedValue()))
                           : OvString::Format(caption.second, GetPos()));
  }
  bar->Invalidate();
}

void FindItemSlider::OnScroll(UINT code, int position) {
  CXTPControlSlider::OnScroll(code, position);
  if (code != 8 /* SB_ENDSCROLL */) UpdateCaptions();
}

void FindItemSlider::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlSlider::Copy(from, recursive);
  // The base class does not know these members; without them the copy would find no captions and
  // print positions in place of values.
  if (auto* other = dynamic_cast<FindItemSlider*>(from)) {
    m_captions = other->m_captions;
    m_lower = other->m_lower;
    m_upper = other->m_upper;
  }
}

// ---------------------------------------------------------------- value box

FindItemComboBox::FindItemComboBox() = default;

FindItemComboBox::~FindItemComboBox() { ReleasePopup(); }

// The popup is reference counted and must be released, not deleted. Clearing the pointer makes a
// second call harmless. The destructor calls this before its members go, so the popup is released
// while m_bars still exists.
void FindItemComboBox::ReleasePopup() {
  if (m_popup != nullptr) m_popup->InternalRelease();
  m_popup = nullptr;
}

// Emptying the slider values matters as much as the rebuild flag: BuildNumericSliders loads values
// only when it holds none, and would otherwise show those of the previous field.
void FindItemComboBox::SetField(bool isText, bool isQualitative, int index, int kind, int op) {
  IsText = isText;
  IsQualitative = isQualitative;
  FieldIndex = index;
  FieldKind = kind;
  Operator = op;
  m_sliders.SetValues({});
  RebuildPopup = true;
}

// Returns null while no field is set. The popup belongs to the box and is reused until the next
// SetField, so callers must not release it or keep the pointer across a change of field.
CXTPPopupBar* FindItemComboBox::GetValuePopup() {
  if (FieldIndex < 0) return nullptr;
  if (!m_bars) m_bars = std::make_unique<CXTPCommandBars>();
  if (!RebuildPopup && m_popup != nullptr) return m_popup;
  ReleasePopup();
  m_popup = CXTPPopupBar::CreatePopupBar(m_bars.get());
  CRect box;
  if (GetSafeHwnd() != nullptr) GetWindowRect(&box);
  m_popup->SetWidth(std::max(box.Width(), kFindPopupMinWidth));
  // The popup's controls tell the box when they are used.
  m_popup->SetOwnerWindow(this);
  // The order of the tests matters: observation values get a gallery whatever the other flags say,
  // qualitative comes before text, and the sliders are left for what remains.
  if (FindValueSource* source = m_getSource ? m_getSource() : nullptr) {
    if (FieldKind == FindObservationValues)
      BuildGallery(SortFindRowValues(source->GetObservationRowTexts(FieldIndex)));
    else if (IsQualitative)
      BuildGallery(FindCategoriesInOrder(source->GetQualitativeValues(FieldIndex)));
    else if (IsText)
      BuildGallery(SortFindIdValues(FieldKind == FindObservationIdColumn ? source->GetObservationIds(FieldIndex)
                                                                         : source->GetVariableIds(FieldIndex)));
    else
      BuildNumericSliders(*source);
  }
  RebuildPopup = false;
  return m_popup;
}

void FindItemComboBox::ShowValuePopup() {
  CXTPPopupBar* popup = GetValuePopup();
  if (popup == nullptr) return;
  CRect box;
  GetWindowRect(&box);
  // The popup is at least 200 wide and lines up with the right edge of the box. A box from 100 to
  // 250 is 150 wide, so the popup starts at 250 - 200 = 50.
  const int width = std::max(box.Width(), kFindPopupMinWidth);
  popup->Popup(box.right - width, box.bottom + 2, TPM_LEFTALIGN, this);
}

void FindItemComboBox::BuildGallery(const std::vector<CString>& texts) {
  const int width = m_popup->GetWidth();
  CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(m_bars.get(), FindPickerGallery);
  items->SetItemSize(CSize(width, kFindGalleryItemHeight));
  for (const CString& text : texts) items->AddItem(text);
  auto* gallery = new CXTPControlGallery;
  // Thirteen texts need 13 * 22 + 4 = 290 and fit without a scroll bar; fourteen need 312, so the
  // gallery is capped at 300 and scrolls.
  const int height = kFindGalleryItemHeight * static_cast<int>(texts.size()) + 4;
  gallery->SetControlSize(CSize(width, std::min(height, kFindGalleryMaxHeight)));
  // Long lists scroll inside the capped height.
  gallery->ShowScrollBar(height > kFindGalleryMaxHeight ? TRUE : FALSE);
  gallery->SetResizable(TRUE, TRUE);
  // Keeps the toolkit's command updating away from the control, which could otherwise disable it
  // for want of a command handler.
  gallery->SetFlags(xtpFlagManualUpdate);
  gallery->SetItems(items);
  // The gallery holds its own reference to the items by now; this gives up the one from
  // CreateItems.
  items->InternalRelease();
  m_popup->GetControls()->Add(gallery, FindPickerGallery);
}

void FindItemComboBox::BuildNumericSliders(FindValueSource& source) {
  // The values are fetched once for a field and then kept, since SetField is what empties them.
  if (m_sliders.GetSortedValues().empty()) m_sliders.SetValues(source.GetVariableValues(FieldIndex));
  CString current;
  if (GetSafeHwnd() != nullptr) GetWindowText(current);
  const FindSliderPlan plan = m_sliders.Build(Operator, current);
  // A variable without values gets no sliders: the popup says so.
  if (plan.Rows.empty()) {
    CXTPControl* none = m_popup->GetControls()->Add(xtpControlLabel, 0);
    none->SetCaption("There are no values to choose from.");
    return;
  }
  CXTPControls* controls = m_popup->GetControls();
  auto heading = [&](const CString& text) {
    CXTPControl* label = controls->Add(xtpControlLabel, 0);
    label->SetCaption(ExpandLingo(text));
    label->SetHeight(kFindHeadingHeight);
    label->SetFlags(xtpFlagManualUpdate);
  };
  // The value slider under the first heading, the percentages under the
  // second, the counts under the third.
  auto sectionOf = [](int id) {
    if (id == FindSliderValue) return 0;
    return id == FindSliderTopPercent || id == FindSliderBottomPercent ? 1 : 2;
  };
  int shown = -1;
  for (const FindSliderRow& row : plan.Rows) {
    // Headings are added when the first row of their section turns up. For a value, two percentage
    // rows and a count, they come before the first, second and fourth row. The second condition
    // stops at the headings the plan has.
    while (shown < sectionOf(row.Id) && shown + 1 < static_cast<int>(plan.Headings.size()))
      heading(plan.Headings[static_cast<std::size_t>(++shown)]);
    // The caption's identifier is the slider's plus a fixed offset. UpdateCaptions finds the
    // caption by it, and OnPopupExecute uses it to get from a clicked caption back to its slider.
    CXTPControl* caption = controls->Add(xtpControlButton, row.Id + FindCaptionOffset);
    caption->SetFlags(xtpFlagManualUpdate);
    auto* slider = new FindItemSlider;
    slider->SetFlags(xtpFlagManualUpdate);
    slider->SetRange(row.RangeMin, row.RangeMax);
    slider->SetPos(row.Position);
    if (row.Id == FindSliderValue) slider->SetValueRange(row.Lower, row.Upper);
    slider->AddCaptionControl(ExpandLingo(row.Format), row.Id + FindCaptionOffset);
    controls->Add(slider, row.Id);
    // Must follow Add, since the captions are looked up on the bar the slider sits on.
    slider->UpdateCaptions();
  }
}

void FindItemComboBox::OnPopupExecute(CXTPControl* control) {
  if (control == nullptr) return;
  if (auto* gallery = dynamic_cast<CXTPControlGallery*>(control)) {
    // A negative index means that nothing is selected; the text in the box is then left as it is.
    const int selected = gallery->GetSelectedItem();
    if (CXTPControlGalleryItem* item = selected >= 0 ? gallery->GetItem(selected) : nullptr)
      SetWindowText(item->GetCaption());
  } else {
    int id = control->GetID();
    // A click on a caption counts as a click on its slider: the offset is taken off and the slider
    // is looked up on the same bar. The range test relies on the top percentage having the lowest
    // slider identifier and the value slider the highest.
    if (id >= FindSliderTopPercent + FindCaptionOffset && id <= FindSliderValue + FindCaptionOffset) {
      id -= FindCaptionOffset;
      CXTPCommandBar* bar = control->GetParent();
      control = bar != nullptr ? bar->GetControls()->FindControl(id) : nullptr;
    }
    if (auto* slider = dynamic_cast<FindItemSlider*>(control)) {
      // The value slider maps its own range; the others pick from the
      // sorted values and are remembered for the next popup.
      CString text;
      if (id == FindSliderValue) {
        text = OvString::Format("%g", static_cast<double>(slider->GetMappedValue()));
        SetWindowText(text);
      } else if (m_sliders.PickValue(id, slider->GetPos(), text)) {
        SetWindowText(text);
      }
    }
  }
  // Needed because Windows sends no edit notification for text that a program sets. It runs even
  // when the text did not change.
  TellParent();
}

// SendMessage returns after the parent has handled the change, so the new text must be in the box
// before this is called.
void FindItemComboBox::TellParent() {
  if (CWnd* parent = GetParent()) parent->SendMessage(kFindValueChangedMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

LRESULT FindItemComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The arrow opens the popup; a click into the text is for typing a value
  // (the popup would take the keys, and the typed value with them).
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) && FieldIndex >= 0 &&
      IsListClickAt(OZ_POINT_OF(lParam))) {
    // Returning without the base class keeps the combo box from dropping its own list as well.
    ShowValuePopup();
    return 0;
  }
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* note = reinterpret_cast<const NMXTPCONTROL*>(lParam);
    // The identifier range picks out the popup's value controls; labels, which are added with
    // identifier 0, go to the base class.
    if (note->hdr.code == XTP_FN_CLICK && note->hdr.idFrom >= 1024 && note->hdr.idFrom <= 1124) {
      OnPopupExecute(note->pControl);
      return TRUE;
    }
  }
  if (message == WM_SIZE) {
    const LRESULT result = CXTPComboBox::WindowProc(message, wParam, lParam);
    // Only a new height moves the form's rows (a new width is the form's
    // own layout).
    const int height = static_cast<int>((lParam >> 16) & 0xFFFF);
    // The height is stored before the parent is told. If its layout sizes the box again at the
    // same height, the test fails and the two do not call each other without end.
    if (height != m_sizedHeight) {
      m_sizedHeight = height;
      if (CWnd* parent = GetParent()) parent->SendMessage(kFindValueBoxSizedMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    return result;
  }
  return CXTPComboBox::WindowProc(message, wParam, lParam);
}

BOOL FindItemComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Typing follows the same road as a pick: the condition editor and the
  // automatic search hear of every change.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITCHANGE) {
    // The parent hears of the change through TellParent, and TRUE keeps the plain notification
    // from being handled a second time.
    TellParent();
    return TRUE;
  }
  // Loss of focus is swallowed here, so neither the base class nor the parent acts on it.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) return TRUE;
  return CXTPComboBox::OnChildNotify(message, wParam, lParam, result);
}
