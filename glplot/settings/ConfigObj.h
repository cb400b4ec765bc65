#pragma once
// The plot engine's settings document and the handles on its elements.
// Numbers are written and read in the C locale whatever the user's locale.

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlAttribute;

namespace boost {
template <class T>
class shared_ptr;
}

namespace OvPlot {

struct FontInfo;
struct Vector3D;
class Quaternion;

class ConfigNode {
public:
  class node_iterator {
  public:
    node_iterator() = default;
    node_iterator(TiXmlElement* current, bool atEnd) : current_(current), atEnd_(atEnd) {}
    node_iterator(const node_iterator& o) : current_(o.current_), atEnd_(o.atEnd_) {}
    node_iterator& operator=(const node_iterator& o) {
      current_ = o.current_;
      atEnd_ = o.atEnd_;
      return *this;
    }
    ~node_iterator();
    node_iterator& operator++();
    ConfigNode* operator->();
    ConfigNode& operator*() { return *operator->(); }
    bool operator==(const node_iterator& o) const { return current_ == o.current_ && atEnd_ == o.atEnd_; }
    bool operator!=(const node_iterator& o) const { return !(*this == o); }

  private:
    TiXmlElement* current_ = nullptr;
    bool atEnd_ = true;
    std::unique_ptr<ConfigNode> cached_;
  };
  using const_node_iterator = node_iterator;
  using AttributeIterator = TiXmlAttribute*;

  ConfigNode() = default;
  explicit ConfigNode(TiXmlElement* element) : element_(element) {}

  bool IsValid() const { return element_ != nullptr; }
  TiXmlElement* Element() const { return element_; }
  std::string GetName() const;

  std::string GetAttribute(const std::string& name) const;
  bool HasAttribute(const std::string& name) const;
  bool GetBoolAttribute(const std::string& name) const;
  int GetIntAttribute(const std::string& name) const;
  float GetFloatAttribute(const std::string& name) const;
  double GetDoubleAttribute(const std::string& name) const;
  // Readers that leave `out` as it was when the attribute is missing or does
  // not parse, so a damaged setting keeps its default.
  bool TryGetInt(const std::string& name, int& out) const;
  bool TryGetFloat(const std::string& name, float& out) const;
  bool TryGetDouble(const std::string& name, double& out) const;
  // An enumeration stored as its number: only 0 to count - 1 are taken
  // (a value past the enumeration's last one would be no value of it).
  template <class Enum>
  bool TryGetEnum(const std::string& name, int count, Enum& out) const {
    int v = 0;
    if (!TryGetInt(name, v) || v < 0 || v >= count) return false;
    out = static_cast<Enum>(v);
    return true;
  }

  void SetAttribute(const std::string& name, const std::string& value);
  void SetIntAttribute(const std::string& name, int value);
  void SetBoolAttribute(const std::string& name, bool value);
  void SetFloatAttribute(const std::string& name, float value);
  void SetDoubleAttribute(const std::string& name, double value);
  void RemoveAttribute(const std::string& name);

  ConfigNode AddChild(const std::string& name);
  ConfigNode GetChild(const std::string& name) const;
  bool HasChild(const std::string& name) const;
  void RemoveChildren(const std::string& name);
  void clear();

  node_iterator BeginNodes() const;
  node_iterator EndNodes() const;
  AttributeIterator BeginAttributes() const;
  AttributeIterator EndAttributes() const { return nullptr; }

private:
  TiXmlElement* element_ = nullptr;
};

class ConfigObj {
public:
  // Documents read from outside larger than this are refused unparsed.
  static constexpr long kMaxFileBytes = 64L * 1024 * 1024;

  ConfigObj();
  ~ConfigObj();
  ConfigObj(const ConfigObj&) = delete;
  ConfigObj& operator=(const ConfigObj&) = delete;

  bool LoadFile(const std::string& fileName);
  bool SaveFile(const std::string& fileName = std::string()) const;
  // Parses a document held in memory (bounded like a file).
  bool Parse(const std::string& text);
  std::string ToString() const;

  ConfigNode AddNode(const std::string& name);
  ConfigNode RootNode() const;
  bool empty() const;

private:
  std::unique_ptr<TiXmlDocument> doc_;
  std::string fileName_;
};

unsigned GetAttributeColor(const ConfigNode& node, const std::string& name);
void SetAttributeColor(ConfigNode& node, const std::string& name, unsigned color);
ConfigNode GetOrAddChild(ConfigNode& parent, const std::string& name);
ConfigNode GetPlotConfigNode(const boost::shared_ptr<ConfigObj>& doc);
ConfigNode GetPlotConfigNode(ConfigObj* doc);

bool InitFontInfoFromConfig(const ConfigNode& node, FontInfo& info);
void SaveFontInfoToConfig(ConfigNode& node, const FontInfo& info);
bool InitVector3DFromConfig(const ConfigNode& node, Vector3D& v);
void SaveVector3DToConfig(ConfigNode& node, const Vector3D& v);
bool InitQuaternionFromConfig(const ConfigNode& node, Quaternion& q);
void SaveQuaternionToConfig(ConfigNode& node, const Quaternion& q);

}  // namespace OvPlot
