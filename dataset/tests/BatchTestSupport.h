#pragma once
// Helpers of the batch, auxiliary-data and recipe tests: stored records
// built byte by byte from their documented layouts (so that old versions,
// which the code no longer writes, can be read and new ones compared),
// observation lists made from identifier rows, and value and ID vectors
// written as lists.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

namespace batchtest {

// A byte string under construction; positions are absolute from its start,
// as the stream directories store them.
class Bytes {
public:
  Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
  Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
  Bytes& i16(std::int16_t v) { return raw(&v, 2); }
  Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
  Bytes& i32(std::int32_t v) { return raw(&v, 4); }
  Bytes& f32(float v) { return raw(&v, 4); }
  Bytes& str(const std::string& text) {
    u16(static_cast<std::uint16_t>(text.size()));
    data_ += text;
    return *this;
  }
  Bytes& tag(const std::string& magic, std::uint16_t version) { return str(magic).u16(version); }
  // The tag record of a class followed by the base record.
  Bytes& head(const std::string& magic, std::uint16_t version) { return tag(magic, version).tag("USB", 1); }
  Bytes& raw(const void* p, std::size_t n) {
    data_.append(static_cast<const char*>(p), n);
    return *this;
  }
  // A complete persistent object as its own class writes it, placed at the
  // current position (its directories store absolute positions).
  Bytes& object(const UStreamBase& value) {
    std::ostringstream os;
    os.write(data_.data(), static_cast<std::streamsize>(data_.size()));
    os << value;
    data_ = os.str();
    return *this;
  }

  typedef std::pair<std::uint16_t, std::function<void(Bytes&)>> Entry;
  // A numbered directory: "xA", capacity, count, ids and offsets (capacity
  // slots each, sorted by id, unused ones zero), end, then the entries'
  // data in the order given.
  Bytes& directory(std::uint16_t capacity, const std::vector<Entry>& entries) {
    u8('x').u8('A');
    const std::size_t header = data_.size();
    data_.append(2 + 2 + 2u * capacity + 4u * capacity + 4, '\0');
    std::vector<std::pair<std::uint16_t, std::uint32_t>> slots;
    for (const Entry& entry : entries) {
      slots.emplace_back(entry.first, static_cast<std::uint32_t>(data_.size()));
      entry.second(*this);
    }
    std::sort(slots.begin(), slots.end());
    const std::uint32_t end = static_cast<std::uint32_t>(data_.size());
    std::size_t at = header;
    auto put = [&](const void* p, std::size_t n) {
      std::memcpy(&data_[at], p, n);
      at += n;
    };
    const std::uint16_t count = static_cast<std::uint16_t>(slots.size());
    put(&capacity, 2);
    put(&count, 2);
    for (std::uint16_t i = 0; i < capacity; ++i) {
      const std::uint16_t id = i < count ? slots[i].first : 0;
      put(&id, 2);
    }
    for (std::uint16_t i = 0; i < capacity; ++i) {
      const std::uint32_t offset = i < count ? slots[i].second : 0;
      put(&offset, 4);
    }
    put(&end, 4);
    return *this;
  }

  const std::string& data() const { return data_; }
  std::size_t size() const { return data_.size(); }

private:
  std::string data_;
};

// The bytes an object writes.
inline std::string Written(const UStreamBase& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

// Reads the object from bytes; true when the read succeeded.
inline bool ReadFrom(const std::string& bytes, UStreamBase& value) {
  std::istringstream is(bytes);
  is >> value;
  return static_cast<bool>(is);
}

// Observations with the given identifier rows (primary ID first), added
// to list in order; returns their unique IDs in row order.
inline NCIntegralVector<unsigned long, 0> AddRows(NCObservations& list, const std::vector<std::vector<CString>>& rows,
                                                  const std::vector<int>& classes = {}) {
  NCIntegralVector<unsigned long, 0> ids;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* info = new ObservationInfo(rows[i]);
    if (i < classes.size()) info->SetDefaultClass(classes[i]);
    list.Add(info, nullptr);
    ids.push_back(info->GetUniqueID());
  }
  return ids;
}

// Rows "r1".."rn" whose second identifier runs through the given batch
// names (each repeated count times) and third through phase names.
struct Run {
  const char* batch;
  const char* phase;
  int count;
  int phaseClass = 0;
};

inline NCIntegralVector<unsigned long, 0> AddRuns(NCObservations& list, const std::vector<Run>& runs) {
  std::vector<std::vector<CString>> rows;
  std::vector<int> classes;
  for (const Run& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      CString primary;
      primary.Format("r%zu", rows.size() + 1);
      rows.push_back({primary, CString(run.batch), CString(run.phase)});
      classes.push_back(run.phaseClass);
    }
  }
  return AddRows(list, rows, classes);
}

inline std::vector<int> ToVector(const NCIntegralVector<int, -99>& v) {
  return std::vector<int>(v.begin(), v.end());
}

inline NCDataVector<float> Values(std::initializer_list<float> values) {
  NCDataVector<float> v;
  for (float x : values) v.push_back(x);
  return v;
}

inline NCIntegralVector<unsigned long, 0> IDs(std::initializer_list<unsigned long> values) {
  NCIntegralVector<unsigned long, 0> v;
  for (unsigned long x : values) v.push_back(x);
  return v;
}

}  // namespace batchtest
