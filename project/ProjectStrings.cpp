// The language strings of the project layer.
#include "platform/win/Resources.h"

namespace {

// Callers look the texts up by number and fill in the placeholders, so their count and kind are
// part of each entry: 10233 takes two numbers, 10373 a text where its neighbours take a model
// number. Some entries are pieces of one message: 10052 ends with an opening quote and 10053
// starts with the closing one, so a variable name fits between them and the two must change
// together. The line breaks at the ends of such pieces, as in 10280 and 10281, separate the parts
// once they are joined.
const OvStringResource kProjectStrings[] = {
    {10052, "There already exists a variable named\n'"},
    {10053, "'\nin this project that is of a different type.\nDataset creation was aborted."},
    {10054, "Creating dataset"},
    {10057, "Could not save the new dataset."},
    {10060, "Deleting workset %i"},
    {10062, "Loading model"},
    {10214, "No set of crossvalidated P's are available for model %i"},
    {10215, "No set of crossvalidated W's are available for model %i"},
    {10216, "No set of crossvalidated W*'s are available for model %i"},
    {10229, "Model %i does not exist."},
    {10230, "Model %i is not a PLS model."},
    {10231, "Model %i is not a PC model."},
    {10232, "The predictionset was not/could not be calculated for model %i."},
    {10233, "Could not get predicted values for model %i. Model %i is not a PLS model."},
    {10256, "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt."},
    {10257, "Untitled"},
    {10258, "New"},
    {10259, "New"},
    {10260, "Do you really want to sort the predictionset"},
    {10261, "Untitled"},
    {10262, "Deleting dataset %i"},
    {10272, "Delete all models"},
    {10273, "The following models directly or indirectly use results from model %i: "},
    {10276, "Could not save the predictionset."},
    {10277, "Could not load the primary dataset."},
    {10278, "Could not read the predictionset."},
    {10279, "Change hierarchical base model type"},
    {10280, "The following models directly or indirectly depends on hierarchical data exported by model %i.\n"},
    {10281, "\nThese models will be deleted if you change the hierarchical data exported by model %i."},
    {10282, "Compacting"},
    {10285, "These models will also be deleted if you delete model %i.\n\nDo you want to continue?"},
    {10373, "There are no observations in the predictionset for model %s."},
    {10378, "Model %i is not a batch model."},
};

// Constructed during static initialisation, so no function has to be called to register the table.
// The count is derived from the array, which lets a new row take part without a second edit; this
// works only while the table is a true array, not a pointer.
const OvStringResourceRegistrar kRegisterProjectStrings(kProjectStrings,
                                                        sizeof kProjectStrings / sizeof kProjectStrings[0]);

}  // namespace
