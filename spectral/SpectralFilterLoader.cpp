#include "spectral/SpectralFilterLoader.h"

#include <memory>

#include "platform/win/DynamicLibrary.h"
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

namespace {

CString& LoaderPluginFolder() {
  static CString folder;
  return folder;
}

}  // namespace

SpectralFilterLoader* SpectralFilterLoader::Instance(const char* folder) {
  // Made on first use and destroyed at exit with the other statics.
  static const std::unique_ptr<SpectralFilterLoader> catalogue(new SpectralFilterLoader(folder));
  return catalogue.get();
}

CString SpectralFilterLoader::GetPluginFolder() { return LoaderPluginFolder(); }

namespace {

CString& ApplicationPluginFolder() {
  static CString folder;
  return folder;
}

}  // namespace

void SpectralFilterLoader::SetApplicationPluginFolder(const char* folder) {
  ApplicationPluginFolder() = folder != nullptr ? folder : "";
}

CString SpectralFilterLoader::GetApplicationPluginFolder() { return ApplicationPluginFolder(); }

SpectralFilterLoader::SpectralFilterLoader(const char* folder) : m_folder(folder != nullptr ? folder : "") {
  LoaderPluginFolder() = m_folder;
  m_filters = {new DerivateModel(),  new MSCModel(),      new SNVModel(),
               new RowCenterTransform(), new SavitzkyGolayTransform(), new EWMATransform(),
               new WCSModel(),       new WDSModel(),      new OSCModel()};
  if (m_folder.IsEmpty()) return;
  for (const std::filesystem::path& file : OvPlugins::ListLibraries(m_folder.str())) {
    auto* plugin = new PLuginTransform(file.string().c_str());
    if (plugin->IsInitialized())
      m_filters.push_back(plugin);
    else
      plugin->DecrementUseCount();
  }
}

SpectralFilterLoader::~SpectralFilterLoader() {
  for (SpectralModel* filter : m_filters) filter->DecrementUseCount();
}

int SpectralFilterLoader::GetFilterIndex(SpectralModel::EFilterType type) const {
  for (std::size_t i = 0; i < m_filters.size(); ++i)
    if (m_filters[i]->GetFilterType() == type) return static_cast<int>(i);
  return -1;
}
