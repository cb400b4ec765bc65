#pragma once
// The settings of a PLS tree and of each of its nodes. Every model record
// carries one; the tree builder copies the user's settings into the records
// of the models it creates. A child names its parent and the levels still
// allowed below it; a split node holds the score value of the cut and the
// range of Y there. Stored as the light record "PLSTREE" version 1.
#include <cstdint>
#include <iosfwd>

class ConfigurationSection;

class PLSTreeProperties {
public:
  PLSTreeProperties() = default;
  PLSTreeProperties(float alpha, float beta, int parentModel, int minNumObservations);
  PLSTreeProperties(const PLSTreeProperties&) = default;
  PLSTreeProperties& operator=(const PLSTreeProperties&) = default;
  virtual ~PLSTreeProperties() = default;

  // Every stored member; the depth-changed mark and the versions are not
  // part of the value.
  bool operator==(const PLSTreeProperties& other) const;
  bool operator!=(const PLSTreeProperties& other) const { return !(*this == other); }

  virtual void WriteToSection(ConfigurationSection* section) const;
  // A missing key leaves its member as it was.
  virtual bool ReadFromSection(ConfigurationSection* section);
  virtual const char* GetCalcTypeStr() const { return "PLS-Tree"; }

  void SetAlpha(float alpha) { m_alpha = alpha; }
  float GetAlpha() const { return m_alpha; }
  void SetBeta(float beta) { m_beta = beta; }
  float GetBeta() const { return m_beta; }
  void SetMinNumObservations(int n) { m_minNumObservations = n; }
  int GetMinNumObservations() const { return m_minNumObservations; }
  void SetParentModel(int model) { m_parentModel = model; }
  int GetParentModel() const { return m_parentModel; }
  void SetTSplit(float t) { m_tSplit = t; }
  float GetTSplit() const { return m_tSplit; }
  void SetYData(float yMin, float yMax) {
    m_yMin = yMin;
    m_yMax = yMax;
  }
  void GetYData(float& yMin, float& yMax) const {
    yMin = m_yMin;
    yMax = m_yMax;
  }
  // Marks the depth changed when it differs.
  void SetDepth(int depth);
  // 4 while the depth is not set (-1).
  int GetDepth(int = 0) const { return m_depth == -1 ? 4 : m_depth; }
  void SetComponents(int components) { m_numComponents = components; }
  // -1 (fit automatically) for 0.
  int GetComponents(int = 0) const { return m_numComponents == 0 ? -1 : m_numComponents; }
  void SetDepthDirty(bool dirty) { m_depthDirty = dirty; }
  bool IsDepthDirty() const { return m_depthDirty; }
  std::uint16_t GetVersionRead() const { return m_versionRead; }

  // The tag and the directory; true when the stream is good afterwards.
  bool WriteObject(std::ostream& os) const;
  // False for another tag or a directory that does not read; the members
  // read before a failure keep their new values.
  bool ReadObject(std::istream& is);
  // The directory alone. ReLoad raises OvStreamError for a missing or
  // unreadable required entry.
  bool UnLoad(std::ostream& os) const;
  bool ReLoad(std::istream& is);

private:
  std::uint16_t m_versionRead = 0;
  std::uint16_t m_version = 1;
  const char* m_tag = "PLSTREE";
  float m_alpha = 0.3f;
  float m_beta = 0.3f;
  std::int32_t m_parentModel = 0;
  std::int32_t m_minNumObservations = 5;
  float m_tSplit = -99.0f;
  std::int32_t m_depth = -1;
  std::int32_t m_numComponents = 0;
  bool m_depthDirty = false;
  float m_yMin = -99.0f;
  float m_yMax = -99.0f;
};
