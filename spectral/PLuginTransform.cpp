#include "spectral/PLuginTransform.h"

#include <initializer_list>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "platform/win/DynamicLibrary.h"
#include "spectral/SpectralFilterLoader.h"
#include "spectral/SpectralStreamSupport.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/FNClass.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(PLuginTransform, 1, "PLuginTransform")

namespace {

// The file part of a stored path, whichever separator it was written with.
// The file name of a stored path (with or without its extension), whichever
// separators the path was written with.
std::string PluginFileName(const CString& path, bool withExtension = true) {
  FNClass parts(path.GetString());
  parts.Split();
  // A name that is all extension (".filter") keeps it as its name.
  if (!withExtension && !parts.name.IsEmpty()) return parts.name.str();
  return (parts.name + parts.extension).str();
}

CString PluginText(const char* text) { return CString(text != nullptr ? text : ""); }

// The name of the first element of a well-formed XML text (its root), past
// the declaration, comments and processing instructions.
std::string PluginXmlRootName(const std::string& text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at + 4);
      if (at == std::string::npos) return std::string();
      continue;
    }
    if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
      ++at;
      continue;
    }
    const std::size_t end = text.find_first_of(" \t\r\n/>", at + 1);
    return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  }
  return std::string();
}

template <class F>
F PluginEntry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}

}  // namespace

PLuginTransform::PLuginTransform(const char* path) {
  if (path != nullptr) {
    m_path = path;
    Init();
  }
}

PLuginTransform::PLuginTransform(const PLuginTransform& other)
    : UStreamBase(other),
      SpectralModel(other),
      m_path(other.m_path),
      m_options(other.m_options),
      m_name(other.m_name),
      m_prefix(other.m_prefix) {
  if (other.IsInitialized()) Init();
}

PLuginTransform::~PLuginTransform() {
  if (m_module != nullptr) FreeLibrary(m_module);
}

bool PLuginTransform::Init() {
  if (m_transform != nullptr) return true;
  if (m_module == nullptr) {
    // Only by file name from a plug-in folder, never from the path a project
    // file names: the catalogue's folder first, then the application's.
    const std::string name = PluginFileName(m_path);
    for (const CString& folder :
         {SpectralFilterLoader::GetPluginFolder(), SpectralFilterLoader::GetApplicationPluginFolder()}) {
      if (folder.IsEmpty()) continue;
      m_module = OvPlugins::LoadFromFolder(folder.str(), name);
      if (m_module != nullptr) break;
    }
    if (m_module == nullptr) return false;
  }
  m_transform = PluginEntry<OvFilterTransformFunc>(m_module, "OvFilterTransform");
  if (m_transform == nullptr) return false;
  m_lastError = PluginEntry<OvFilterGetLastErrorFunc>(m_module, "OvFilterGetLastError");
  m_dealloc = PluginEntry<OvFilterDeallocFunc>(m_module, "OvFilterDealloc");
  m_settings = PluginEntry<OvGetFilterSettingsFunc>(m_module, "OvGetFilterSettings");
  m_objectName = PluginEntry<OvGetFilterObjectNameFunc>(m_module, "OvGetFilterObjectName");
  m_summary = PluginEntry<OvGetFilterSummaryFunc>(m_module, "OvGetFilterSummary");
  m_filterName = PluginEntry<OvGetFilterNameFunc>(m_module, "OvGetFilterName");
  m_filterPrefix = PluginEntry<OvGetFilterPreFixFunc>(m_module, "OvGetFilterPreFix");
  if (m_options.IsEmpty() && m_settings != nullptr) m_options = PluginText(m_settings());
  m_name = m_filterName != nullptr ? PluginText(m_filterName()) : CString(PluginFileName(m_path, false).c_str());
  if (m_filterPrefix != nullptr) m_prefix = PluginText(m_filterPrefix());
  return true;
}

bool PLuginTransform::HasTarvoSection() const {
  if (m_options.IsEmpty()) return false;
  std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(m_options));
  // The section starts at the document; its one child is the root.
  const std::string root = PluginXmlRootName(m_options.str());
  return section != nullptr && !root.empty() && section->ChangeSubSection(root.c_str()) &&
         section->ChangeSubSection("PluginSettings");
}

CString PLuginTransform::GetVariableName(int n) const {
  return m_objectName != nullptr ? PluginText(m_objectName(n)) : CString();
}

CString PLuginTransform::GetTransformedVariablePreefix(int n) const {
  return m_objectName != nullptr ? PluginText(m_objectName(n)) : m_prefix;
}

NCDataMatrix<float> PLuginTransform::Transform(const NCDataMatrix<float>* data) const {
  if (m_transform == nullptr)
    throw Exception(OvString::Format("Unable to load a plugin filter (%s)", m_path.GetString()));
  const int rows = data != nullptr ? data->SizeRows() : 0;
  const int columns = data != nullptr ? data->SizeColumns() : 0;
  // The host's record: freed by the host when the call is over.
  std::vector<std::vector<float>> values(static_cast<std::size_t>(columns), std::vector<float>(rows));
  std::vector<float*> columnPointers(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) values[c][r] = (*data)[r + 1][c + 1];
    columnPointers[c] = values[c].data();
  }
  FilterMatrix input{rows, columns, columnPointers.data()};
  std::vector<char> options(m_options.str().begin(), m_options.str().end());
  options.push_back('\0');

  FilterMatrix* result = m_transform(&input, options.data(), NCMisVal<float>);
  if (result == nullptr) {
    const CString why = m_lastError != nullptr ? PluginText(m_lastError()) : CString();
    throw Exception(why.IsEmpty() ? OvString::Format("The plugin filter %s failed.", m_name.GetString()) : why);
  }
  // Hands the plug-in's own record back on every way out.
  struct ResultRelease {
    FilterMatrix* record;
    FilterMatrix* input;
    OvFilterDeallocFunc dealloc;
    ~ResultRelease() {
      if (record != input && dealloc != nullptr) dealloc(record);
    }
  } release{result, &input, m_dealloc};

  if (result->rows < 0 || result->columns < 0 ||
      (result->rows > 0 && result->columns > 0 && result->data == nullptr))
    throw Exception(OvString::Format("The plugin filter %s returned a malformed matrix.", m_name.GetString()));
  for (int c = 0; c < result->columns && result->rows > 0; ++c)
    if (result->data[c] == nullptr)
      throw Exception(OvString::Format("The plugin filter %s returned a malformed matrix.", m_name.GetString()));

  if (m_settings != nullptr && !HasTarvoSection()) m_options = PluginText(m_settings());
  NCDataMatrix<float> out(result->rows, result->columns, NCMisVal<float>);
  for (int c = 0; c < result->columns; ++c)
    for (int r = 0; r < result->rows; ++r) out(r + 1, c + 1, result->data[c][r]);
  return out;
}

std::string PLuginTransform::GetModelSummary(const ModelProject*) const {
  std::string body = "<h1>" + m_name.str() + "</h1>";
  if (m_summary != nullptr) {
    body += PluginText(m_summary(m_options)).str();
    body += "<br>";
  }
  return FramePage(body);
}

bool PLuginTransform::UStreamableStartWrite(std::ostream& os) {
  if (m_pluginStarted) return true;
  m_pluginStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 2);
  WriteBinaryString(m_options, dir.GetOutput(0));
  WriteBinaryString(m_path, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool PLuginTransform::UStreamableStartRead(std::istream& is) {
  if (m_pluginStarted) return true;
  m_pluginStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  try {
    InputStreamDirectory dir(is);
    SpectralStream::ReadText(m_options, dir, 0, true);
    SpectralStream::ReadText(m_path, dir, 1, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  if (!Init()) throw Exception(OvString::Format("Unable to load a plugin filter (%s)", m_path.GetString()));
  return is.good();
}

void PLuginTransform::UStreamableReset() {
  m_pluginStarted = false;
  SpectralModel::UStreamableReset();
}
