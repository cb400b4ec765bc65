#pragma once
// How the observations of one model are divided into cross-validation
// groups: every n-th observation, or sorted on a value (the first scores of
// another model, a variable of the primary dataset, or a secondary
// observation identifier) with similar, dissimilar or identical values put
// together. Turns the settings into one group number (0 .. n-1) per
// observation of a model, bounds the number of groups by what the model type
// allows, and hands the groups to an unfitted model. Kept per model in the
// light record "CVG" version 1 of the model's "ncCVgroups" stream.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class NCProject;
class ProjectionModel;
template <typename T>
class NCDataVector;

class CVGroups {
public:
  enum CVGroupType : std::int32_t { EveryNth = 0, ByScores = 1, ByVariable = 2, ByObservationID = 3 };
  enum GroupBy : std::int32_t { Similar = 0, Dissimilar = 1, Identical = 2, NoGrouping = 3 };

  explicit CVGroups(int numberOfGroups = 7, CVGroupType type = EveryNth, GroupBy groupBy = NoGrouping,
                    int number = -1);
  CVGroups(const CVGroups&) = default;
  CVGroups& operator=(const CVGroups&) = default;
  ~CVGroups() = default;

  CVGroupType GetGroupType() const { return m_groupType; }
  GroupBy GetGroupBy() const { return m_groupBy; }
  int GetNum() const { return m_number; }
  int GetNumGroups() const { return m_numGroups; }
  // The number of groups of the last group vector built.
  int GetNumGroupsUsed() const { return m_numGroupsUsed; }
  std::uint16_t GetVersionRead() const { return m_versionRead; }

  CString GetPlainTextDescription() const;

  // One group (0 .. groups-1) per observation ID, in the order given; groups
  // becomes the number of groups used. NCError when the settings cannot be
  // applied to the model.
  NCIntegralVector<int, -99> GetCVGroupVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                              const NCProject& project, int model, int& groups,
                                              bool informUser) const;
  // Gives an unfitted model its observation groups (and a PCA model its
  // variable groups); nothing for a fitted model, for one group or fewer
  // asked for, or when the model does not cross-validate.
  void SetCVGroupsToModel(ProjectionModel& model, const NCProject& project, bool allowOneGroup) const;
  // The most groups model number allows over the observations its workset
  // uses; 0 for a type without cross-validation or without a workset.
  static int GetMaxCVGroups(const NCProject& project, int model);

  // The light tag and the directory; true when the stream is good after.
  bool WriteObject(std::ostream& os) const;
  // False for another tag or a directory that does not read; what was read
  // before a failure stays.
  bool ReadObject(std::istream& is);

  // The rules on plain values, open to the tests. Each returns one group per
  // value; the ones that choose the number of groups set n.
  static NCIntegralVector<int, -99> GetEveryNth(int observations, int n);
  // Positions (1-based) of the values in ascending order, ties in position
  // order, missing values last.
  static std::vector<int> MakeSortedVector(const NCDataVector<float>& values);
  static NCIntegralVector<int, -99> GroupSimilar(const NCDataVector<float>& values, bool informUser, int n);
  static NCIntegralVector<int, -99> GroupDissimilar(const NCDataVector<float>& values, bool informUser, int n);
  static NCIntegralVector<int, -99> MakeGroupNumVector(const NCDataVector<float>& values, int& n);
  static NCIntegralVector<int, -99> MakeGroupNumVector(const std::vector<CString>& texts, int& n);

private:
  NCIntegralVector<int, -99> PrivateGetCVGroupVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                     const NCProject& project, int& n, bool informUser) const;
  static int PrivateGetMaxCVGroups(const NCProject& project, int model, int limit);
  NCDataVector<float> GetScoresVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                      const NCProject& project) const;
  NCDataVector<float> GetVariableVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                        const NCProject& project) const;
  NCDataVector<float> GetSecondaryIDVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                           const NCProject& project) const;
  NCIntegralVector<int, -99> MakeGroupdIDVector(const NCIntegralVector<unsigned long, 0>& observationIDs,
                                                const NCProject& project, int& n) const;
  static void InformUserAboutMissingValues();
  bool UnLoad(std::ostream& os) const;
  bool ReLoad(std::istream& is);

  std::uint16_t m_versionRead = 0;
  std::uint16_t m_version = 1;
  const char* m_magic = "CVG";
  CVGroupType m_groupType = EveryNth;
  GroupBy m_groupBy = NoGrouping;
  std::int32_t m_number = -1;
  std::int32_t m_numGroups = 7;
  mutable std::int32_t m_numGroupsUsed = 7;
};
