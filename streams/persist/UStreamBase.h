#pragma once
// The persistent-object protocol. Every persistent class derives, as a
// virtual base, from UStreamBase and owns one static tag-and-version record.
// Writing an object writes its tag record, then the complete records of its
// streamable bases in declaration order (the "USB" base record only once, on
// the first path that reaches UStreamBase), then its own fields; reading
// checks the tag, keeps the version found and reads what that version wrote.
//
// What a persistent class X declares (OV_DECLARE_USTREAMABLE_DATA and
// OV_DEFINE_USTREAMABLE_DATA below write the static record and its getters):
//
//   class X : public virtual UStreamBase {
//   public:
//     OV_DECLARE_USTREAMABLE_DATA()
//   protected:
//     bool UStreamableStartWrite(std::ostream& os) override {
//       if (m_xStarted) return true;
//       m_xStarted = true;
//       return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
//     }
//     bool UStreamableStartRead(std::istream& is) override {
//       if (m_xStarted) return true;
//       m_xStarted = true;
//       return MyStreamableData.Check(is) && UStreamableRead(is);
//     }
//     void UStreamableReset() override { m_xStarted = false; UStreamBase::UStreamableReset(); }
//     bool UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
//     bool UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }
//     bool UStreamableWrite(std::ostream& os);  // own fields, as a rule in an OutputStreamDirectory
//     bool UStreamableRead(std::istream& is);   // UStreamableReadBases first, then the fields of
//                                               // GetUStreamVersionNumber()'s layout
//   private:
//     bool m_xStarted = false;
//   };
//   OV_DEFINE_USTREAMABLE_DATA(X, 4, "NCDM")   // in X's .cpp
//
// The version read is one value per class for the whole process: the
// version of the last object of that class whose tag was checked.
#include <cstdint>
#include <iosfwd>

#include "streams/persist/UStreamableData.h"

class UStreamBase {
public:
  class DerivedStreamableData : public UStreamableData {
  public:
    using UStreamableData::UStreamableData;
  };
  // Magic string "USB", version 1.
  static DerivedStreamableData MyStreamableData;

  static std::int16_t GetUStreamVersionNumber() { return MyStreamableData.GetUStreamVersionNumber(); }
  static std::int16_t GetMyUStreamVersionNumber() { return MyStreamableData.GetMyUStreamVersionNumber(); }

  UStreamBase() = default;
  UStreamBase(const UStreamBase&) = default;
  UStreamBase& operator=(const UStreamBase&) = default;
  virtual ~UStreamBase();

protected:
  // Writes the base record once per pass; true when the stream is good.
  virtual bool UStreamableStartWrite(std::ostream& os);
  // Checks the base record once per pass.
  virtual bool UStreamableStartRead(std::istream& is);
  // Ends a pass: clears the started flag (overrides clear their own flag
  // and call the reset of each direct streamable base).
  virtual void UStreamableReset();

  bool UStreamableWrite(std::ostream&) { return true; }
  bool UStreamableRead(std::istream&) { return true; }

private:
  friend std::ostream& operator<<(std::ostream& os, const UStreamBase& object);
  friend std::istream& operator>>(std::istream& is, UStreamBase& object);

  bool m_started = false;
};

// Writes the whole object. The outcome is the stream's state: badbit is added
// when the object could not be written. The object's started flags change
// during the write although it is passed as constant; they are all false
// again afterwards.
std::ostream& operator<<(std::ostream& os, const UStreamBase& object);
// Reads the whole object; badbit is added when it could not be read.
std::istream& operator>>(std::istream& is, UStreamBase& object);

// Inside a persistent class's public section: the nested record type, the
// static record and the two version getters of that class.
#define OV_DECLARE_USTREAMABLE_DATA()                                          \
  class DerivedStreamableData : public UStreamableData {                       \
  public:                                                                      \
    using UStreamableData::UStreamableData;                                    \
  };                                                                           \
  static DerivedStreamableData MyStreamableData;                               \
  static std::int16_t GetUStreamVersionNumber() {                              \
    return MyStreamableData.GetUStreamVersionNumber();                         \
  }                                                                            \
  static std::int16_t GetMyUStreamVersionNumber() {                            \
    return MyStreamableData.GetMyUStreamVersionNumber();                       \
  }

// In the class's .cpp: the static record with the class's version and tag.
#define OV_DEFINE_USTREAMABLE_DATA(Class, version, magic) \
  constinit Class::DerivedStreamableData Class::MyStreamableData(version, magic);
