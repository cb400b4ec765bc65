// The worksheet's own texts, looked up by identifier; the program's tables
// may replace them (a later registration wins).
#include <iterator>

#include "platform/win/Resources.h"

namespace {

const OvStringResource kWorksheetStrings[] = {
    {22010, "The value %g is used internally for missing values.\nPlease use a value close to %g instead."},
    {22011, "Data input"},
    {22012, "Could not open '"},
    {22013, "' for writing.\n"},
    {22014, "Error when writing to '"},
    {22017, "Please enter a number."},
    {22018, "Resizing ..."},
    {22019, "Resizing ..."},
    {22020, "Resizing ..."},
    {22023, "Pasting data..."},
    {22024, "Do you want to stop the pasting of data into the list?"},
    {22025, "At least one cell could not be pasted:\n"},
    {22026, "\nThe text that was pasted to a combo box was not one of the allowed settings for that combo box."},
    {22027, "\nText was pasted in a cell that can only contain numbers."},
    {22028, "Spreadsheet"},
    {22029, " - Page %i"},
    {22030, "The selection is too large."},
    {22031, "Could not allocate memory."},
    {22033, "Nothing to show in BaseWorksheetInterface."},
    {22036, "Add Row"},
    {22037, "Add %i Rows"},
    {22038, "Add Column"},
    {22039, "Add %i Columns"},
    {22040, "Delete Column"},
    {22041, "Delete %i Columns"},
    {22042, "Delete Row"},
    {22043, "Delete %i Rows"},
    {22044, "Edit cell"},
    {22045, "The system is runing low on memory. Do you want to turn 'Undo' off?"},
    {22046, "Save List As"},
    {22047, "The list could not be saved. No further information was available."},
};

const OvStringResourceRegistrar kWorksheetStringsRegistrar(kWorksheetStrings, std::size(kWorksheetStrings));

}  // namespace
