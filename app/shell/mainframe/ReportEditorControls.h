#pragma once
// The report editor's controls on the ribbon's Font group and the routing
// of the report editor's commands from the ribbon to the report view: the
// block-format list (the report generator's FormatComboBox kept in a
// toolkit combo box), the font-name box whose drop-down is the font
// gallery, the font-size box, the text-colour palette, and the buttons of
// the Clipboard, Font and Paragraph groups while the report is shown.
#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "app/shell/mainframe/PopupFillingButton.h"
#include "reportgen/editor/EditWith.h"
#include "reportgen/editor/ReportCommandBars.h"

class CMainFrame;
class CXTPRibbonGroup;
class GenerateReportView;

// The block-format list: names and the caret's format from the report view
// at every update; a choice sets that format at the caret.
class ReportFormatComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(ReportFormatComboBox)

public:
  void Refresh(GenerateReportView& view);
  void OnExecute() override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  FormatComboBox m_formats;
};

// The font-name box: its text is the font of the selection; a name typed
// or picked in the gallery becomes the selection's font.
class ReportFontComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(ReportFontComboBox)

public:
  void OnExecute() override;
};

// The font gallery in the font-name box's drop-down.
class ReportFontGallery : public CXTPControlGallery {
  DECLARE_DYNCREATE(ReportFontGallery)

public:
  void OnExecute() override;
};

// The font-size box: the seven HTML font sizes.
class ReportFontSizeComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(ReportFontSizeComboBox)

public:
  void OnExecute() override;
};

// The colour grid of the text-colour palette.
class ReportColorSelector : public CXTPControlColorSelector {
  DECLARE_DYNCREATE(ReportColorSelector)

public:
  void OnExecute() override;
};

// "Edit with": the control inside the ribbon's "Edit with" drop-down that
// lists the desktop's HTML editors each time it opens, one entry "Edit with
// <name>" per editor; an entry saves a copy of the report shown and starts
// that editor on it. With no editor installed a disabled entry says so, and
// with no report shown the drop-down holds nothing to run.
class ReportEditWithButton : public PopupFillingButton {
  DECLARE_DYNCREATE(ReportEditWithButton)

public:
  static constexpr int kNoEditorId = 1252;

protected:
  void RemoveEntries() override;
  bool HasContent() const override { return true; }
  void AddEntries() override;

private:
  EditWithPopup m_editors;
};

namespace reporteditor {

enum : int { kFontGroup = 57696, kFontGallery = 32835, kFontGalleryWidth = 290, kFontGalleryHeight = 508, kFontGalleryItemHeight = 26 };

// The report view the editor's commands go to: the active child frame's
// report page, or in the report workspace the open document's; null when
// the report is not what the user works on.
GenerateReportView* ActiveReportEditor();

// Adds the Font group's report controls to group in order: the
// block-format list, the font-name box with the font gallery, the
// font-size box, Bold, Italic, Underline, the text-colour palette and
// Insert Image.
void AddFontGroupControls(CXTPRibbonGroup& group);

// The label "All Fonts" and one item per installed font family.
void FillFontGalleryItems(CXTPControlGalleryItems& items);

// The create-control request's answer for the report generator's ids
// (the kind the report generator asks for, made as toolkit controls); null
// when it asks for none.
CXTPControl* CreateReportControl(const GenerateReportCommandBars::CreatedControl& wanted, CXTPCommandBars* bars);

// The frame's routing of the report editor's commands and their updates;
// true when the command belonged to the report view.
BOOL RouteReportEditorCommand(UINT id, int code, void* extra);

}  // namespace reporteditor
