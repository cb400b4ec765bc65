/*
 * Connects the frame's command ids, update requests, tab notifications and popup message to the
 * handlers declared in the header, falling back to CXTPMDIFrameWnd for the rest. An id without an
 * entry here, such as kUndo, kNew or kAbout, is never added to the frame's commands list.
 */
#include "platform/toolkit/tests/RibbonFrameTestFixture.h"

namespace ribbontest {

BEGIN_MESSAGE_MAP(MainFrame, CXTPMDIFrameWnd)
ON_COMMAND(kCut, &MainFrame::OnCut)
ON_COMMAND(kCopy, &MainFrame::OnCopy)
ON_COMMAND(kPaste, &MainFrame::OnPaste)
ON_COMMAND(kScores, &MainFrame::OnScores)
ON_COMMAND(kSortUp, &MainFrame::OnSortUp)
ON_COMMAND(kSortDown, &MainFrame::OnSortDown)
ON_COMMAND(kSort, &MainFrame::OnSort)
ON_COMMAND(kFontSize, &MainFrame::OnFontSize)
ON_COMMAND(kSave, &MainFrame::OnSave)
ON_COMMAND(kPrint, &MainFrame::OnPrint)
ON_COMMAND(kGallery, &MainFrame::OnGallery)
ON_UPDATE_COMMAND_UI(kCopy, &MainFrame::OnUpdateCopy)
ON_UPDATE_COMMAND_UI(kPaste, &MainFrame::OnUpdatePaste)
ON_UPDATE_COMMAND_UI(XTP_ID_RIBBONCONTROLTAB, &MainFrame::OnUpdateTabs)
ON_NOTIFY(TCN_SELCHANGING, XTP_ID_RIBBONCONTROLTAB, &MainFrame::OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, XTP_ID_RIBBONCONTROLTAB, &MainFrame::OnTabChanged)
ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, &MainFrame::OnInitPopup)
END_MESSAGE_MAP()

}  // namespace ribbontest
