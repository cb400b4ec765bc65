#pragma once
// The text tool: a click on a 2D plot opens a small edit box on the chart,
// over the label under the click (to change its text) or at the click (its
// text becomes a label at the data coordinates there) when the box loses
// the focus or Enter is pressed. Escape discards it.
#include <memory>

#include "platform/window/BasicControls.h"
#include "platform/window/GdiObjects.h"
#include "plot/tools/ScreenReaderTool.h"

class LabelEdit;
class LabelInfo;

class TextTool : public ScreenReaderTool {
public:
  static TextTool* Instance();
  TextTool() = default;
  ~TextTool() override;

  void KeyDown(PlotInfo*, short, short, GridLayout*) override {}
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void Resize(PlotInfo* info, UINT type, int cx, int cy) override;
  bool SetCursor(PlotInfo* info, CWnd* window) override;

  // The edit box open now, null when it has gone (it deletes itself).
  LabelEdit* GetEdit() const { return m_edit ? *m_edit : nullptr; }

private:
  // Filled by the box and cleared when it deletes itself, so the tool
  // never keeps a dangling pointer to it.
  std::shared_ptr<LabelEdit*> m_edit;
  HCURSOR m_cursor = nullptr;
  std::unique_ptr<CFont> m_font;
};

// The in-place edit box of a new or an existing label; its lower left
// corner is the anchor.
class LabelEdit : public CEdit {
public:
  LabelEdit(PlotInfo* info, const CPoint& anchor, const CString& text, std::shared_ptr<LabelEdit*> handle);
  // Changing a label: the box takes it, starts with its text and sits on
  // its rectangle's lower left corner.
  LabelEdit(PlotInfo* info, std::unique_ptr<LabelInfo> label, std::shared_ptr<LabelEdit*> handle);
  ~LabelEdit() override;

  // Makes the window on the plot's chart window, sized to its text.
  bool CreateBox(CWnd* chart, CFont* font);
  bool IsCancelled() const { return m_cancelled; }
  const CPoint& GetAnchor() const { return m_anchor; }

protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

private:
  void Commit();
  // The width the text needs: its extent, one "W" more and 5 pixels.
  int WantedWidth(const CString& text);

  CString m_initial;
  bool m_cancelled = false;
  PlotInfoListener m_info;
  CPoint m_anchor;
  std::shared_ptr<LabelEdit*> m_handle;
  std::unique_ptr<LabelInfo> m_label;  // null for a new label
};
