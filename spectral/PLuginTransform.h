#pragma once
// A filter whose work a plug-in library does (plugin-interfaces/
// SpectralFilterPlugin.h). The library is bound only by its bare file name
// inside the catalogue's plug-in folder: a stored path names the file, never
// the place it is loaded from. Record "PLuginTransform" 1: the options text
// and the library path.
#include "platform/win/Module.h"
#include "plugin-interfaces/SpectralFilterPlugin.h"
#include "spectral/SpectralModel.h"

class PLuginTransform : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // With a path, binds the library at once (Init).
  explicit PLuginTransform(const char* path = nullptr);
  // Binds a library reference of its own when the source is bound.
  PLuginTransform(const PLuginTransform& other);
  ~PLuginTransform() override;

  // Loads the file named by the stored path from the plug-in folder and binds
  // its functions; true when OvFilterTransform is bound.
  bool Init();
  bool IsInitialized() const { return m_transform != nullptr; }

  const CString& GetPath() const { return m_path; }
  CString GetOptions() const { return m_options; }
  void SetOptions(const CString& options) { m_options = options; }
  // Whether the options are an XML document whose root has a
  // "PluginSettings" child.
  bool HasTarvoSection() const;
  // The plug-in's name of new variable n; empty when it names none.
  CString GetVariableName(int n) const;

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int n) const override;
  const char* GetTransformName() const override { return m_name.GetString(); }
  // Raises Exception when the plug-in is not bound, fails (its own text when
  // it offers one) or returns a malformed record.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  bool TransformsToNewVariables() const override { return m_objectName != nullptr; }
  EFilterType GetFilterType() const override { return FilterPlugin; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_pluginStarted = false;
  HMODULE m_module = nullptr;
  CString m_path;
  mutable CString m_options;
  CString m_name;
  CString m_prefix;
  OvFilterTransformFunc m_transform = nullptr;
  OvFilterGetLastErrorFunc m_lastError = nullptr;
  OvFilterDeallocFunc m_dealloc = nullptr;
  OvGetFilterSettingsFunc m_settings = nullptr;
  OvGetFilterObjectNameFunc m_objectName = nullptr;
  OvGetFilterSummaryFunc m_summary = nullptr;
  OvGetFilterNameFunc m_filterName = nullptr;
  OvGetFilterPreFixFunc m_filterPrefix = nullptr;
};
