#pragma once
// A view filled by a tab control with one child view per tab: the report
// window's host of the report view and the HTML source view. Choosing a tab
// makes its view the active one and tells the views that take part
// (ReportTabActivation), which is what carries edits between the report
// and its source.
#include <memory>
#include <vector>

#include "platform/toolkit/docking/TabControl.h"
#include "platform/window/CDocument.h"

class CTabbedView : public CView {
public:
  static constexpr UINT kTabControlId = 100;
  static constexpr UINT kFirstPaneId = 0xE900;

  CTabbedView();
  ~CTabbedView() override;

  // The view's window is made a child of the tabs with the id
  // kFirstPaneId + the number of tabs before it, and the view is kept
  // here; null, with no tab added, when its window cannot be made.
  CView* AddView(std::unique_ptr<CView> view, const char* title, int icon);
  // Selects the tab of view; nothing when no tab has it.
  void SetActiveView(CView* view);
  CView* GetActiveView() const { return m_active; }
  std::size_t GetViewCount() const { return m_views.size(); }
  CView* GetView(std::size_t index) const { return index < m_views.size() ? m_views[index].get() : nullptr; }
  CXTPTabControl& GetTabControl() { return m_tabs; }
  void RefreshMetrics() { m_tabs.OnItemsChanged(); }
  // Commands go to the selected tab's view first: the frame sees this view
  // as its active one, and the tab's view is where the user works.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
  // Called once the window exists: a derived view adds its tabs here.
  virtual void InitViews() {}
  // Called when the selected tab changes.
  virtual void UpdateDocTitle() {}
  void OnDraw(CDC*) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void OnSelectedChanged();

  CXTPTabControl m_tabs;
  std::vector<std::unique_ptr<CView>> m_views;
  CView* m_active = nullptr;
};
