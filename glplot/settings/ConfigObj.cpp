/*
 * Reads and writes settings as XML through TinyXML. ConfigObj owns the document; a ConfigNode
 * points at one element in that tree, so it can be used only while the element exists. A lookup
 * that finds nothing gives a node around a null element, and the accessors need a real one, so
 * callers ask IsValid() or HasChild() first. The functions at the end build on the attribute calls
 * to store colours, fonts, vectors and quaternions and to find the plot's node.
 */
#include "glplot/settings/ConfigObj.h"

#include "glplot/fonts/FontInfo.h"
#include "glplot/base/Quaternion.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <sys/stat.h>

namespace OvPlot {

namespace {

// The int form: the leading decimal integer, 0 when there is none.
int ParseInt(const char* text, bool* ok = nullptr) {
  if (ok) *ok = false;
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text) return 0;
  // strtol flags overflow of long through errno; the INT limits catch values that fit only a wider
  // long. 99999999999 gives 0 and failure, while "12px" gives 12 and success.
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
  if (ok) *ok = true;
  return int(v);
}

template <class T>
bool ParseReal(const char* text, T& out) {
  if (!text) return false;
  std::istringstream in{std::string(text)};
  // The classic locale fixes the decimal point as '.', so a file reads the same whatever the
  // global locale is.
  in.imbue(std::locale::classic());
  T v{};
  in >> v;
  // On failure out keeps the caller's value, so callers of the TryGet methods can preset a
  // default.
  if (in.fail()) return false;
  out = v;
  return true;
}

template <class T>
std::string FormatReal(T v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // Default stream precision gives six significant digits: 3.14159265 is written as 3.14159.
  out << v;
  return out.str();
}

}  // namespace

// ---- node iterator -------------------------------------------------------

ConfigNode::node_iterator::~node_iterator() = default;

ConfigNode::node_iterator& ConfigNode::node_iterator::operator++() {
  if (atEnd_ || !current_) {
    atEnd_ = true;
    return *this;
  }
  // Comments and text in a hand-edited file are passed over.
  TiXmlElement* next = current_->NextSiblingElement();
  // At the end current_ stays on the last element and atEnd_ is set, the same state that EndNodes
  // builds.
  if (next)
    current_ = next;
  else
    atEnd_ = true;
  return *this;
}

// Every call refills the same cached node, so a pointer kept from before an increment shows the
// new element after the next call.
ConfigNode* ConfigNode::node_iterator::operator->() {
  if (!cached_) cached_ = std::make_unique<ConfigNode>();
  *cached_ = ConfigNode(current_);
  return cached_.get();
}

// ---- node ---------------------------------------------------------------

std::string ConfigNode::GetName() const { return element_->ValueStr(); }

// A missing attribute and an empty one both give an empty string; HasAttribute tells them apart.
std::string ConfigNode::GetAttribute(const std::string& name) const {
  const char* v = element_->Attribute(name.c_str());
  return v ? std::string(v) : std::string();
}

bool ConfigNode::HasAttribute(const std::string& name) const { return element_->Attribute(name.c_str()) != nullptr; }

// Any non-zero integer is true; text such as "true" has no leading digit, parses as 0 and so is
// false.
bool ConfigNode::GetBoolAttribute(const std::string& name) const { return GetIntAttribute(name) != 0; }

int ConfigNode::GetIntAttribute(const std::string& name) const { return ParseInt(element_->Attribute(name.c_str())); }

float ConfigNode::GetFloatAttribute(const std::string& name) const {
  float v = 0.0f;
  ParseReal(element_->Attribute(name.c_str()), v);
  return v;
}

double ConfigNode::GetDoubleAttribute(const std::string& name) const {
  double v = 0.0;
  ParseReal(element_->Attribute(name.c_str()), v);
  return v;
}

bool ConfigNode::TryGetInt(const std::string& name, int& out) const {
  bool ok = false;
  int v = ParseInt(element_->Attribute(name.c_str()), &ok);
  if (ok) out = v;
  return ok;
}

bool ConfigNode::TryGetFloat(const std::string& name, float& out) const {
  return ParseReal(element_->Attribute(name.c_str()), out);
}

bool ConfigNode::TryGetDouble(const std::string& name, double& out) const {
  return ParseReal(element_->Attribute(name.c_str()), out);
}

void ConfigNode::SetAttribute(const std::string& name, const std::string& value) {
  element_->SetAttribute(name, value);
}

void ConfigNode::SetIntAttribute(const std::string& name, int value) { SetAttribute(name, std::to_string(value)); }

void ConfigNode::SetBoolAttribute(const std::string& name, bool value) { SetIntAttribute(name, value ? 1 : 0); }

void ConfigNode::SetFloatAttribute(const std::string& name, float value) { SetAttribute(name, FormatReal(value)); }

void ConfigNode::SetDoubleAttribute(const std::string& name, double value) { SetAttribute(name, FormatReal(value)); }

void ConfigNode::RemoveAttribute(const std::string& name) { element_->RemoveAttribute(name.c_str()); }

ConfigNode ConfigNode::AddChild(const std::string& name) {
  // LinkEndChild passes ownership of the new element to the tree.
  TiXmlNode* added = element_->LinkEndChild(new TiXmlElement(name));
  return ConfigNode(added->ToElement());
}

ConfigNode ConfigNode::GetChild(const std::string& name) const {
  return ConfigNode(element_->FirstChildElement(name.c_str()));
}

bool ConfigNode::HasChild(const std::string& name) const { return element_->FirstChildElement(name.c_str()) != nullptr; }

// RemoveChild deletes the element, so the search starts anew each time, and nodes still pointing
// at a removed child can no longer be used.
void ConfigNode::RemoveChildren(const std::string& name) {
  while (TiXmlElement* child = element_->FirstChildElement(name.c_str())) element_->RemoveChild(child);
}

// Deletes the children; the element's own attributes stay.
void ConfigNode::clear() { element_->Clear(); }

ConfigNode::node_iterator ConfigNode::BeginNodes() const {
  TiXmlElement* first = element_->FirstChildElement();
  return first ? node_iterator(first, false) : node_iterator(EndNodes());
}

ConfigNode::node_iterator ConfigNode::EndNodes() const {
  TiXmlElement* last = nullptr;
  for (TiXmlElement* e = element_->FirstChildElement(); e; e = e->NextSiblingElement()) last = e;
  return node_iterator(last, true);
}

ConfigNode::AttributeIterator ConfigNode::BeginAttributes() const { return element_->FirstAttribute(); }

// ---- document -----------------------------------------------------------

ConfigObj::ConfigObj() : doc_(std::make_unique<TiXmlDocument>()) {
  doc_->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
}

ConfigObj::~ConfigObj() = default;

bool ConfigObj::LoadFile(const std::string& fileName) {
  // Stored before the checks, so SaveFile with an empty name writes there even after a failed
  // load, for example of a file that does not exist yet.
  fileName_ = fileName;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return false;
  return doc_->LoadFile(fileName.c_str(), TIXML_ENCODING_UNKNOWN);
}

bool ConfigObj::Parse(const std::string& text) {
  if (long(text.size()) > kMaxFileBytes) return false;
  // TinyXML's Parse appends to what the document holds, so the old tree goes first. Text over the
  // limit has returned before this and leaves the tree intact.
  doc_->Clear();
  doc_->ClearError();
  doc_->Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  return !doc_->Error();
}

std::string ConfigObj::ToString() const {
  TiXmlPrinter printer;
  doc_->Accept(&printer);
  return printer.Str();
}

bool ConfigObj::SaveFile(const std::string& fileName) const {
  const std::string& target = fileName.empty() ? fileName_ : fileName;
  if (target.empty()) return false;
  return doc_->SaveFile(target.c_str());
}

ConfigNode ConfigObj::AddNode(const std::string& name) {
  TiXmlNode* added = doc_->LinkEndChild(new TiXmlElement(name));
  return ConfigNode(added->ToElement());
}

ConfigNode ConfigObj::RootNode() const { return ConfigNode(doc_->RootElement()); }

bool ConfigObj::empty() const { return doc_->RootElement() == nullptr; }

// ---- helpers -------------------------------------------------------------

unsigned GetAttributeColor(const ConfigNode& node, const std::string& name) {
  return unsigned(node.GetIntAttribute(name));
}

void SetAttributeColor(ConfigNode& node, const std::string& name, unsigned color) {
  // A colour with the top bit set is stored as a negative number: 0xFF000000 becomes -16777216,
  // and the cast in GetAttributeColor turns it back.
  node.SetIntAttribute(name, int(color));
}

// An existing child is reused, so saving twice overwrites its attributes instead of adding a
// second element.
ConfigNode GetOrAddChild(ConfigNode& parent, const std::string& name) {
  return parent.HasChild(name) ? parent.GetChild(name) : parent.AddChild(name);
}

// An empty document gets its root and "Plot" added here, even if the caller only wants to read. A
// document with another root is left unchanged and gives an invalid node, as does a null doc.
ConfigNode GetPlotConfigNode(ConfigObj* doc) {
  if (!doc) return ConfigNode();
  ConfigNode root = doc->RootNode();
  if (root.IsValid() && root.GetName() != "PlotSettings") return ConfigNode();
  if (!root.IsValid()) root = doc->AddNode("PlotSettings");
  return GetOrAddChild(root, "Plot");
}

ConfigNode GetPlotConfigNode(const boost::shared_ptr<ConfigObj>& doc) { return GetPlotConfigNode(doc.get()); }

// Each field is read on its own: one that is missing or out of range keeps its value in info, and
// the result is true only if all six were usable.
bool InitFontInfoFromConfig(const ConfigNode& node, FontInfo& info) {
  bool all = true;
  if (node.HasAttribute("FontName"))
    info.name = node.GetAttribute("FontName");
  else
    all = false;
  int v = 0;
  if (node.TryGetInt("Style", v) && v >= Regular && v <= BoldItalic)
    info.style = FontStyle(v);
  else
    all = false;
  if (node.TryGetInt("FontType", v) && v >= Bitmap && v <= Texture)
    info.type = FTFontType(v);
  else
    all = false;
  if (node.TryGetInt("Billboarded", v))
    info.billboarded = v != 0;
  else
    all = false;
  // The call stands left of && so that Depth is read even when an earlier field failed.
  all = node.TryGetFloat("Depth", info.depth) && all;
  all = node.TryGetInt("Size", info.size) && all;
  return all;
}

void SaveFontInfoToConfig(ConfigNode& node, const FontInfo& info) {
  node.SetAttribute("FontName", info.name);
  node.SetIntAttribute("Style", int(info.style));
  node.SetIntAttribute("FontType", int(info.type));
  node.SetBoolAttribute("Billboarded", info.billboarded);
  node.SetFloatAttribute("Depth", info.depth);
  node.SetIntAttribute("Size", info.size);
}

bool InitVector3DFromConfig(const ConfigNode& node, Vector3D& v) {
  bool all = node.TryGetFloat("x", v.x);
  all = node.TryGetFloat("y", v.y) && all;
  all = node.TryGetFloat("z", v.z) && all;
  return all;
}

void SaveVector3DToConfig(ConfigNode& node, const Vector3D& v) {
  node.SetFloatAttribute("x", v.x);
  node.SetFloatAttribute("y", v.y);
  node.SetFloatAttribute("z", v.z);
}

// All or nothing, unlike the vector: q is set only once all four components have parsed, since a
// mix of old and new ones would be a different rotation.
bool InitQuaternionFromConfig(const ConfigNode& node, Quaternion& q) {
  double t[4];
  static const char* const names[4] = {"q0", "q1", "q2", "q3"};
  for (int i = 0; i < 4; ++i)
    if (!node.TryGetDouble(names[i], t[i])) return false;
  q.SetValue(t[0], t[1], t[2], t[3]);
  return true;
}

void SaveQuaternionToConfig(ConfigNode& node, const Quaternion& q) {
  node.SetDoubleAttribute("q0", q[0]);
  node.SetDoubleAttribute("q1", q[1]);
  node.SetDoubleAttribute("q2", q[2]);
  node.SetDoubleAttribute("q3", q[3]);
}

}  // namespace OvPlot
