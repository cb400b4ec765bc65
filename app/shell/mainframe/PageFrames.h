#pragma once
// The document's pages in the main window's workspace: the create-project
// page and the report window, each a view of the one document in a child
// window of its own, made the first time and maximised every time.
class CMDIFrameWnd;
class CView;

namespace pageframes {

// The create-project page; null without a document or when its window
// cannot be made.
CView* ShowCreateProjectPageFrame(CMDIFrameWnd& main);
// The report window's report view (its first tab); null as above.
CView* ShowReportPageFrame(CMDIFrameWnd& main);

}  // namespace pageframes
