// Start-up of the model library: runs once when the library is loaded,
// before any other code of it, in the order written.
//
// The tag-and-version records of the persistent classes are constant data
// defined beside each class's stream code, valid before any initialiser
// runs; their values stand in one table (model/tags/ModelStreamTags.h), in
// this order:
//   "BATCHMODEL" 2, "ModelInfo" 7, "MO" 1, "O2" 1, "OnMo" 1, "OPLS" 1,
//   "PCA" 4, "PLS" 5, "PO" 1, "PMo" 1, "PModel" 3.
// No class of this library registers a creator: the project makes models
// by type and then reads them.
// Here: the library's language strings.
#include "platform/win/Resources.h"

namespace {

const OvStringResource kModelStrings[] = {
    {10039, "M%i"},
    {10040, "Untitled"},
    {10049, "Could not load the workset."},
    {10058, "Could not save the workset specification."},
    {10059, "Saving workset"},
    {10061, "Model %i does not exist."},
    {10062, "Loading model"},
    {10063, "Could not read the model. The project file seems to be corrupt."},
    {10064, "Error while reading project data. The project file seems to be corrupt."},
    {10065, "Internal error in NCProject::ComponentsChanged."},
    {10202, "Could not backtransform/unscale X-residuals."},
    {10207, "Can't change cross validation rounds for fitted models"},
    {10263, "Could not read the model description for model %i from disk."},
    {10264, "The model description for model %i could not be changed.\nThe information could not be saved to disk."},
    {10265, "Could not read the model description for model %i from disk."},
    {10266, "The model name for model %i could not be changed.\nThe information could not be saved to disk."},
    {10267, "Internal error in NCProject::GetModel.\nSorry."},
    {10271, "Replacing workset %i"},
};

const OvStringResourceRegistrar kRegisterModelStrings(kModelStrings, sizeof kModelStrings / sizeof kModelStrings[0]);

}  // namespace
