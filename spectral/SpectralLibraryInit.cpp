// Start-up of the spectral filter library: the texts of the filters and the
// creators through which a stored filter chain re-creates its members by
// name. The tag-and-version records of the persistent classes are constant
// data beside each class's stream code:
//   "SPECMODEL" 3, "CHAINEDSMODEL" 1, "DerivateModel" 2, "EWMATransform" 1,
//   "MSCMODEL" 2, "OSCMODEL" 2, "OSCWMODEL" 2, "PLuginTransform" 1,
//   "RowCenterTransform" 1, "SavitzkyGolayTransform" 1, "SNVMODEL" 2,
//   "WaveletOptions" 2, "WCSMODEL" 3, "WCTSMODEL" 2, "WDSMODEL" 3,
//   "WDTSMODEL" 2, "WOSCMODEL" 2.
// The creator names differ from several tags ("MSCModel" against "MSCMODEL");
// both spellings belong to the stored formats.
#include <typeinfo>

#include "platform/win/Resources.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/MSCModel.h"
#include "spectral/OSCModel.h"
#include "spectral/PLuginTransform.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/WCSModel.h"
#include "spectral/WDSModel.h"
#include "streams/persist/ClassCreatorRegistry.h"

namespace {

const OvStringResource kSpectralStrings[] = {
    {21000, "Derivatives"},
    {21001, "The data can not be derivated since the sub-model length is %i\nbut the data to derivate only "
            "contains %i variables.\nIt has to contain at least as many variables as the sub-model."},
    {21002, "The X-matrix has close to zero variance after transformation and scaling!"},
    {21003, "The Y-matrix has close to zero variance after transformation and scaling!"},
    {21004, "%s\nVariable '%s'\nObservation '%s'"},
    {21005, "Internal error in OSC-Model"},
    {21006, "%s\nVariable '%s'"},
    {21007, "Internal error in OSC-Model!\n%s"},
    {21008, "Internal error in OSC-Model"},
    {21010, "Unable to transform all values\nThe matrix might be partly transformed\n\n"},
    {21011, "Transforming"},
    {21012, "One or more observations contain only missing values!"},
    {21013, "Unable to back-transform wavelet compressed vector."},
    {21014, "Wavelet Compression"},
    {21015, "Wavelet Compression Time Series"},
    {21016, "One or more observations contain only missing values!"},
    {21017, "One or more observations contain only missing values!"},
    {21018, "Wavelet Denoising"},
    {21019, "Wavelet Denoising Time Series"},
};

const OvStringResourceRegistrar kRegisterSpectralStrings(kSpectralStrings,
                                                         sizeof kSpectralStrings / sizeof kSpectralStrings[0]);

template <class Filter>
UStreamBase* CreateSpectralFilter() {
  return new Filter();
}

const ClassCreatorRegistrator kRegisterDerivate(typeid(DerivateModel).name(), "DerivateModel",
                                                &CreateSpectralFilter<DerivateModel>);
const ClassCreatorRegistrator kRegisterEWMA(typeid(EWMATransform).name(), "EWMATransform",
                                            &CreateSpectralFilter<EWMATransform>);
const ClassCreatorRegistrator kRegisterMSC(typeid(MSCModel).name(), "MSCModel", &CreateSpectralFilter<MSCModel>);
const ClassCreatorRegistrator kRegisterOSC(typeid(OSCModel).name(), "OSCModel", &CreateSpectralFilter<OSCModel>);
const ClassCreatorRegistrator kRegisterPlugin(typeid(PLuginTransform).name(), "PLuginTransform",
                                              &CreateSpectralFilter<PLuginTransform>);
const ClassCreatorRegistrator kRegisterRowCenter(typeid(RowCenterTransform).name(), "RowCenterTransform",
                                                 &CreateSpectralFilter<RowCenterTransform>);
const ClassCreatorRegistrator kRegisterSavitzkyGolay(typeid(SavitzkyGolayTransform).name(),
                                                     "SavitzkyGolayTransform",
                                                     &CreateSpectralFilter<SavitzkyGolayTransform>);
const ClassCreatorRegistrator kRegisterSNV(typeid(SNVModel).name(), "SNVModel", &CreateSpectralFilter<SNVModel>);
const ClassCreatorRegistrator kRegisterWCS(typeid(WCSModel).name(), "WCSModel", &CreateSpectralFilter<WCSModel>);
const ClassCreatorRegistrator kRegisterWDS(typeid(WDSModel).name(), "WDSModel", &CreateSpectralFilter<WDSModel>);

}  // namespace
