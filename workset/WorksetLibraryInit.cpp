// Start-up of the workset library: runs once when the library is loaded,
// before any other code of it, in the order written.
//
// The tag-and-version records of the persistent classes are constant data
// defined beside each class's stream code, valid before any initialiser runs:
//   "BPPS" 1, "BYPPS" 1, "BlockData" 2, "BlockPipe" 2, "BlockSpec" 2, "CT" 2,
//   "ColumnTerms" 2, "ES" 1, "ExcludeValuesContainer" 2, "ExpandSegment" 2,
//   "MT" 3, "PipeFront" 2, "PFFVD" 1, "PFFMD" 1, "PSData" 2, "PSPipe" 2,
//   "ScaleSegment" 2, "PSS" 1, "SS" 1, "TransformSegment" 2,
//   "TrimPhasSpecs" 2, "TrimPhaseSpecsVector" 2, "WSO" 1, "WorksetSpec" 4.
// Here: the classes written with their class name (the pipe segments and
// the fixed data of a pipe front) and the library's language strings.
#include <typeinfo>

#include "platform/win/Resources.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"

namespace {

// Pairs a numeric id with its text. The ids are not in ascending order throughout (10119 and 10122
// follow 10289), so do not rely on the position of a row. Some texts occur under more than one id,
// such as 10012 and 10014, and a change of wording has to be made in each of them. Placeholders
// come in two forms, plain as in 10105 and numbered as in 10345; keep the form, type and order
// when editing, because the values come from the code that uses the id. Line feeds at the start or
// end, as in 10009 and 10105, belong to the text.
const OvStringResource kWorksetStrings[] = {
    {10009, "\nDo you want to continue?"},
    {10010, "Loading Predictionset"},
    {10012, "Do you want to continue?"},
    {10013, "Building Workset"},
    {10014, "Do you want to continue?"},
    {10019, "Building Workset"},
    {10020, "Do you really want to abort the construction of the workset?"},
    {10021, "Loading Data"},
    {10022, "Transforming Data"},
    {10023, "Scaling Data"},
    {10024, "Expanding Data"},
    {10025, "Scaling Expanded Terms"},
    {10026, "Block Scaling"},
    {10076, "1/sqrt"},
    {10077, "1/4root"},
    {10078, "Ctr"},
    {10079, "None"},
    {10080, "UV"},
    {10081, "UVN"},
    {10082, "Par"},
    {10083, "ParN"},
    {10103, "Internal error.\nMatrix wrong size in TransformSegment::Forward."},
    {10104, "Internal error.\nUnknown error in TransformSegment::Forward."},
    {10105, "%i values could not be transformed for '%s'.\n"},
    {10284, "Back transforming/scaling workset"},
    {10286, "Back transforming/scaling workset"},
    {10287, "Internal error in BlockPipe::Load\nSorry."},
    {10288, "Loading data"},
    {10289, "Calculating predictions"},
    {10119, "The workset contains no observations."},
    {10122, "Class %s has no observations."},
    {10290, "\nIf you continue, these values will be set to missing."},
    {10292, "The term '%s'\ncould not be scaled. The weight and/or offset becomes too large or too small."},
    {10299, "the last good value"},
    {10300, "missing"},
    {10303, " (in std. dev.)"},
    {10304, " (in %)"},
    {10305, "Values > %s spec. value%s: "},
    {10306, "Values > %g %s: "},
    {10307, "The %g %s highest values: "},
    {10311, "Replace by %s spec. value%s"},
    {10312, "Remove the observation"},
    {10313, "Replace by %g %s"},
    {10314, "Replace by %s"},
    {10317, "Values < %s spec. value%s: "},
    {10318, "Values < %g %s: "},
    {10319, "The %g %s lowest values: "},
    {10323, "Replace by %s spec. value%s"},
    {10327, "The observation '%s' has %.2f%% missing values."},
    {10328, "Do you want to exclude this observation"},
    {10329, "Loading Predictionset"},
    {10330, "Internal error.\nUnknown error in TransformSegment::Back."},
    {10331, "%i values could not be back-transformed for '%s'.\n"},
    {10336, "The following qualitative variables had to little variance for one or more\nsettings and have been removed completely."},
    {10337, "The entire X-block has been removed due to missing values.\nCreation of the workset aborted."},
    {10338, "Creating Workset"},
    {10339, "The entire Y-block has been removed due to missing values.\nCreation of the workset aborted."},
    {10341, "All observations have been removed due to missing values.\nCreation of the workset aborted."},
    {10345, "The observation '%s1%' contains %.2f2%%% missing values in the %s3% block."},
    {10346, "Do you want to exclude this observation?"},
    {10348, "The observation '%s1%' contains %.2f2%%% missing values in the %s3% block."},
    {10349, "Do you want to exclude this observation?"},
    {10351, "The term '%s1%' contains %.2f2%%% missing values."},
    {10352, "Do you want to exclude this term?"},
    {10354,
     "The following terms have no variance in class %s. The weight has been set to\nthe weight of the terms for "
     "the entire workset.\n"},
    {10355, "The term '%s1%' has zero or close to zero variance."},
    {10356, "Do you want to exclude this term?"},
    {10375, "The term '%s1%' contains %.2f2%%% missing values in class %s3%."},
    {10376, "The term '%s1%' has zero or close to zero variance in class %s2%."},
};

// Exists only for what its constructor does; nothing here reads it afterwards. It must stay below
// the table, since objects of one source file are initialised from top to bottom. The row count is
// the table's size divided by the size of its first row, so a new row needs no change here. This
// works only while kWorksetStrings is an array, not a pointer.
const OvStringResourceRegistrar kRegisterWorksetStrings(kWorksetStrings,
                                                        sizeof kWorksetStrings / sizeof kWorksetStrings[0]);

// The factories give the registry a plain function to call, as the address of a constructor cannot
// be taken. They return a new heap object through the base pointer, and whoever calls them has to
// take ownership. The classes must keep an accessible default constructor and stay derived from
// UStreamBase.
UStreamBase* CreateBatchPreProcessSegment() { return new BatchPreProcessSegment; }
UStreamBase* CreateExpandSegment() { return new ExpandSegment; }
UStreamBase* CreatePipeFrontFixedVectorData() { return new PipeFrontFixedVectorData; }
UStreamBase* CreatePipeFrontFixedMatrixData() { return new PipeFrontFixedMatrixData; }
UStreamBase* CreateScaleSegment() { return new ScaleSegment; }
UStreamBase* CreateTransformSegment() { return new TransformSegment; }

// Ties together the run-time type name, a fixed class name and the factory. What
// typeid(...).name() returns depends on the compiler, for example "class ScaleSegment" with one
// and a mangled form with another, whereas the literal is the same everywhere. The literal does
// not follow when a class is renamed, so keep it if existing streams must still match.
const ClassCreatorRegistrator registerBatchPreProcessSegment(typeid(BatchPreProcessSegment).name(),
                                                             "BatchPreProcessSegment", &CreateBatchPreProcessSegment);
const ClassCreatorRegistrator registerExpandSegment(typeid(ExpandSegment).name(), "ExpandSegment",
                                                    &CreateExpandSegment);
// The vector and matrix entries differ in one word, repeated in three arguments. Both factories
// have the same function type, so the compiler accepts a swapped pair; check all three arguments
// together when editing.
const ClassCreatorRegistrator registerFixedVectorData(typeid(PipeFrontFixedVectorData).name(),
                                                      "PipeFrontFixedVectorData", &CreatePipeFrontFixedVectorData);
const ClassCreatorRegistrator registerFixedMatrixData(typeid(PipeFrontFixedMatrixData).name(),
                                                      "PipeFrontFixedMatrixData", &CreatePipeFrontFixedMatrixData);
// A further class written by name needs its include, a factory above and a registrator here. The
// include must bring the full definition, because both typeid and new require a complete type.
const ClassCreatorRegistrator registerScaleSegment(typeid(ScaleSegment).name(), "ScaleSegment", &CreateScaleSegment);
const ClassCreatorRegistrator registerTransformSegment(typeid(TransformSegment).name(), "TransformSegment",
                                                       &CreateTransformSegment);

}  // namespace
