#pragma once
// The list of variable or observation descriptors of a project, shared by
// all its datasets. It owns the descriptors, keyed by unique ID, keeps the
// labels and numeric flags of the identifier columns, builds indexes by the
// text of one identifier column and makes primary IDs unique when
// descriptors are added through such an index.
//
// Record "VO" version 2: a directory of capacity 8: 0 descriptor count,
// 1 identifier column count c, 2 c numeric flags, 3 labels, 4 the
// descriptors (polymorphic, in unique-ID order), 5 the selected label,
// 6 batch ID column, 7 phase ID column. Version 1 has no directory.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "dataset/descriptors/VarObsInfoAccess.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/registry/ConstructDestructMessage.h"

template <class T>
class NCDataVector;
class InfosByUserID;
class SelectedLabel;
class VarObsInfo;

class VarObs : public ConstructDestructMessage, public VarObsInfoAccess, public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // By unique ID, ascending: a sorted vector rather than a tree, since a
  // project holds one descriptor per observation and a tree's node is
  // three times the entry.
  typedef std::vector<std::pair<unsigned long, VarObsInfo*>> InfoMap;
  typedef InfoMap::iterator iterator;
  typedef InfoMap::const_iterator const_iterator;

  ~VarObs() override;
  VarObs(const VarObs&) = delete;
  VarObs& operator=(const VarObs&) = delete;

  unsigned long GetNumberOfVarObs() const { return static_cast<unsigned long>(m_infos.size()); }
  // The descriptor with that unique ID; null when there is none.
  VarObsInfo* operator[](unsigned long uniqueID);
  const VarObsInfo* operator[](unsigned long uniqueID) const;
  // The descriptor with the smallest unique ID (null when empty); also drops
  // the cached index of the primary IDs.
  VarObsInfo* First() const;
  // The descriptor after info in unique-ID order; null after the last, for
  // null and for a descriptor of another list.
  VarObsInfo* Next(const VarObsInfo* info) const;
  iterator Begin() { return m_infos.begin(); }
  iterator End() { return m_infos.end(); }
  const_iterator Begin() const { return m_infos.begin(); }
  const_iterator End() const { return m_infos.end(); }
  const_iterator begin() const { return m_infos.begin(); }
  const_iterator end() const { return m_infos.end(); }

  // Deleting descriptors; each marks the list changed.
  void Delete(unsigned long uniqueID);
  void DeleteObsInfos(NCIntegralVector<unsigned long, 0>& ids);
  // The first position (1..size) of ids whose descriptor the list does not
  // hold, 0 when it holds them all. Ascending ids (a dataset's or a
  // model's, as they were made) are found each from where the one before
  // was, instead of each in the whole list.
  int FirstNotHeld(const NCIntegralVector<unsigned long, 0>& ids) const;
  void DeleteComplement(const std::set<unsigned long>& keep);

  // Identifier columns.
  int GetNumVarObsIDs() const { return m_numIDs; }
  // With description, GetIDLabelDescription(column); else the column's
  // label, the empty text outside 1..count or when it has none.
  CString GetIDLabel(int column, bool description) const;
  void SetIDLabel(int column, const char* text);
  // Label 1 "Primary ID", label k the entry k-1 of labels when there is one,
  // else "Sec. ID:k"; one label per identifier column.
  void Set_ID_Labels(const std::vector<std::string>* labels);
  // Appends an identifier column; descriptors give the empty text for it.
  void AddSecondaryID(const char* label);
  // Removes the first column with exactly that label, with its numeric flag
  // and each descriptor's identifier there.
  void RemoveSecondaryID(const char* label);
  bool IsIDNumeral(int column) const;
  bool HasNumeralIDs() const;
  // Sets a cleared flag when some descriptor's identifier of the column
  // (an empty one included) reads completely as a number.
  void UpdateIDNumericalState(int column);
  // Element k: identifier column of the descriptor ids(k) as a number; -99
  // when no descriptor has that unique ID.
  NCDataVector<float> GetNumeralValues(int column, const NCIntegralVector<unsigned long, 0>* ids) const;

  // id itself when the index does not hold it, else the first of id_1,
  // id_2, ... that it does not hold (compared ignoring case).
  static CString GetUniquePrimaryID(const char* id, InfosByUserID* index);

  bool IsDirty() const { return m_dirty; }
  virtual void SetIsDirty(bool dirty);
  virtual CString GetIDLabelDescription(int column) const = 0;

  SelectedLabel* GetSelectedLabel() const { return m_selectedLabel.get(); }
  int GetBatchID() const { return m_batchID; }
  void SetBatchID(int column) { m_batchID = column; }
  int GetPhaseID() const { return m_phaseID; }
  void SetPhaseID(int column) { m_phaseID = column; }

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

protected:
  VarObs();

  // Takes ownership of info and returns it. With an index, info's primary
  // ID is first made unique against it and info is added to it. A unique ID
  // the list already holds for another descriptor is replaced by a new one,
  // so that the list owns every descriptor it was given.
  const VarObsInfo* Add(VarObsInfo* info, InfosByUserID* index);
  // The index of one identifier column; the one of column 1 is cached.
  boost::shared_ptr<InfosByUserID> GetInfosByUserID(int column) const;
  // Appends the text as a new identifier of that descriptor; false when
  // there is none.
  bool AddUserID(const char* text, unsigned long uniqueID);

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

  // Called after a successful read, before the list is marked unchanged.
  virtual void AfterRead() {}

private:
  void SetIDIsNumeral(int column, bool numeral) override;
  void ClearInfosByUserID() override;

  void DeleteAll();
  InfoMap::iterator Find(unsigned long uniqueID);
  InfoMap::const_iterator Find(unsigned long uniqueID) const;
  // Places info under a unique ID the list does not hold yet.
  void Insert(unsigned long uniqueID, VarObsInfo* info);
  // Grows the identifier columns to count, flags false, labels rebuilt.
  void GrowColumns(int count);
  bool ReadStreamDirectory(std::istream& is);
  bool ReadSequential(std::istream& is);
  // Reads n polymorphic descriptors into the map; false at the first that
  // cannot be read, is no descriptor or repeats a unique ID.
  bool ReadInfos(std::istream& is, std::uint32_t n);

  bool m_started = false;
  bool m_dirty = false;
  std::vector<std::string> m_labels;
  std::unique_ptr<SelectedLabel> m_selectedLabel;
  // Flag of column k at position k; position 0 is not used.
  std::vector<bool> m_numeral;
  int m_numIDs = 1;
  InfoMap m_infos;
  int m_batchID = -1;
  int m_phaseID = -1;
  mutable boost::shared_ptr<InfosByUserID> m_primaryIndex;
};
