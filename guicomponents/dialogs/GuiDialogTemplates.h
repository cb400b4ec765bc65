#pragma once
// The dialog templates and HTML style of the library's stock dialogs (the
// information dialog, the scroll message box, the select-item dialogs and
// the class-name dialog). A program's own registration of a number made
// first wins.
namespace GuiDialogIds {
constexpr unsigned kInfoDialog = 16082;
constexpr unsigned kInfoPlaceholder = 16042;
constexpr unsigned kInfoDontShowAgain = 16237;
constexpr unsigned kInfoStyle = 16234;
constexpr unsigned kScrollMessageBox = 16085;
constexpr unsigned kScrollIcon = 16064;
constexpr unsigned kScrollText = 16026;
constexpr unsigned kScrollMarker = 16066;
constexpr unsigned kScrollMore = 16065;
constexpr unsigned kSelectItems = 16240;
constexpr unsigned kSelectItemsOptions = 16261;
constexpr unsigned kSelectMessage = 16239;
constexpr unsigned kSelectList = 16242;
constexpr unsigned kSelectClass = 2645;
constexpr unsigned kClassEditable = 1092;
constexpr unsigned kClassList = 1093;
constexpr unsigned kClassInstruction = 2650;
constexpr unsigned kClassLabel = 2644;
}  // namespace GuiDialogIds

void OvRegisterGuiDialogTemplates();
