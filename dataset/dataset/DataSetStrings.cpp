// Texts of the dataset's announcements and questions, looked up by
// identifier; the program's own resource table may replace them.
#include "platform/win/Resources.h"

namespace {

// Identifier 10127 is not a message: NCDataSet::AddObservations puts a number after it to name new
// observations, as in New_Obs1, so replacing it changes names stored in the data. 10128 and 10132
// are the questions used when dataset 1 has models, 10129 and 10133 those for the other cases.
const OvStringResource kDataSetStrings[] = {
    {10028, "Changing dataset value"},
    {10126, "Adding observations"},
    {10127, "New_Obs"},
    {10128, "All models will be deleted if you remove observations from the dataset.\nDo you want to remove the "
            "selected observations anyway?"},
    {10129, "Do you really want to remove the selected observations from the dataset?"},
    {10130, "Removing observation"},
    {10131, "Adding variables"},
    {10132, "All models containing the selected variables will be deleted if you remove them from the "
            "dataset.\nDo you want to remove the selected variables anyway?"},
    {10133, "Do you really want to remove the selected variables from the dataset?"},
    {10134, "Removing variable"},
    {10135, "Merging dataset"},
    {10136, "The datasets could not be merged since they have no common variables."},
    {10138, "The datasets could not be merged since the number of observations differs."},
    {10143, "Changing the whole dataset"},
    {10144, "Sorting Dataset"},
};

// The table is handed over when this object is constructed, and the entry count follows from the
// array size, so a new row needs no other change.
const OvStringResourceRegistrar kRegisterDataSetStrings(kDataSetStrings,
                                                        sizeof kDataSetStrings / sizeof kDataSetStrings[0]);

}  // namespace
