#pragma once
// The process-wide catalogue of filter kinds: one default instance of each
// of the nine built-in kinds in a fixed order (derivative, MSC, SNV, row
// centring, Savitzky-Golay, EWMA, wavelet compression, wavelet denoising,
// OSC), then one plug-in filter per usable "*.so" library of the plug-in
// folder, in name order. The folder given to the first Instance call is the
// program's plug-in folder for the rest of the process; plug-in filters read
// from projects are bound from it too.
#include <vector>

#include "platform/classlib/CString.h"
#include "spectral/SpectralModel.h"

class SpectralFilterLoader {
public:
  // The first call creates the catalogue with that folder (null or empty: no
  // plug-ins); later calls return it and ignore their argument.
  static SpectralFilterLoader* Instance(const char* folder = nullptr);
  // The folder the catalogue was created with; empty before the first
  // Instance call and when none was given.
  static CString GetPluginFolder();
  // The application's plug-in folder, given by the program at start: the
  // second place where a stored plug-in filter looks for its library by file
  // name, so that projects filtered by a plug-in still open their filter
  // when the catalogue was made without a folder.
  static void SetApplicationPluginFolder(const char* folder);
  static CString GetApplicationPluginFolder();

  const std::vector<SpectralModel*>* GetFilters() const { return &m_filters; }
  // The first entry of that filter type, -1 when none.
  int GetFilterIndex(SpectralModel::EFilterType type) const;

  virtual ~SpectralFilterLoader();
  SpectralFilterLoader(const SpectralFilterLoader&) = delete;
  SpectralFilterLoader& operator=(const SpectralFilterLoader&) = delete;

private:
  explicit SpectralFilterLoader(const char* folder);

  std::vector<SpectralModel*> m_filters;
  CString m_folder;
};
