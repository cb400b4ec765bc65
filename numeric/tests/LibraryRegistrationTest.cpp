// What the numeric library sets up when it is loaded: the tag-and-version
// record of each persistent class, and the one class that can be written
// with its class name and re-created from it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/cluster/DendroGramNode.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/scaling/TransformE.h"
#include "numeric/scaling/TransformStruct.h"
#include "numeric/tests/StringVectorTestSupport.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"

using stringvectortest::Texts;

namespace {

// Puts a value out low byte first: 14 gives the bytes 0E 00, and 258 gives 02 01. Anything above
// the low 16 bits is dropped, so lengths and versions passed in must stay below 65536.
std::string TwoBytes(unsigned value) {
  // The braced list builds a string of exactly two characters, zero bytes included. Going through
  // a C string would stop at the zero high byte that every short length has.
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A binary string as the stream layer writes it: 16-bit length, bytes.
std::string BinaryString(const std::string& text) { return TwoBytes(static_cast<unsigned>(text.size())) + text; }

// ---------------------------------------------------------------------------
// Tag-and-version records

TEST(LibraryRegistration, EveryPersistentClassCarriesTheTagAndVersionItWrites) {
  // The record is held by reference, so the checks read the class's own static object, while
  // myVersion is a value taken when the table is built.
  struct Case {
    const char* name;
    const UStreamableData& record;
    short myVersion;  // through the class's own getter
    const char* tag;
    short version;
  };
  using DendroGram::DendroGramNode;
  // Tags and versions are spelled out as literals, so a change to either in a class fails here.
  // That matters because both go into written data. A tag need not match the class name:
  // DendroGramNode writes "Dendro".
  const Case cases[] = {
      {"BoolVector", BoolVector::MyStreamableData, BoolVector::GetMyUStreamVersionNumber(), "BoolVector", 3},
      {"NCDataMatrix<float>", NCDataMatrix<float>::MyStreamableData,
       NCDataMatrix<float>::GetMyUStreamVersionNumber(), "NCDM", 4},
      {"NCDataMatrix<double>", NCDataMatrix<double>::MyStreamableData,
       NCDataMatrix<double>::GetMyUStreamVersionNumber(), "NCDM", 4},
      {"NCDataVector<float>", NCDataVector<float>::MyStreamableData,
       NCDataVector<float>::GetMyUStreamVersionNumber(), "NCDV", 4},
      {"NCDataVector<double>", NCDataVector<double>::MyStreamableData,
       NCDataVector<double>::GetMyUStreamVersionNumber(), "NCDV", 4},
      {"DendroGramNode", DendroGramNode::MyStreamableData, DendroGramNode::GetMyUStreamVersionNumber(), "Dendro",
       1},
      {"NCIntegralVector<int, -99>", NCIntegralVector<int, -99>::MyStreamableData,
       NCIntegralVector<int, -99>::GetMyUStreamVersionNumber(), "NCIV", 4},
      {"NCIntegralVector<bool, 0>", NCIntegralVector<bool, 0>::MyStreamableData,
       NCIntegralVector<bool, 0>::GetMyUStreamVersionNumber(), "NCIV", 4},
      {"NCIntegralVector<unsigned long, 0>", NCIntegralVector<unsigned long, 0>::MyStreamableData,
       NCIntegralVector<unsigned long, 0>::GetMyUStreamVersionNumber(), "NCIV", 4},
      {"NCPCA", NCPCA::MyStreamableData, NCPCA::GetMyUStreamVersionNumber(), "NCPCA", 2},
      {"NCPLS", NCPLS::MyStreamableData, NCPLS::GetMyUStreamVersionNumber(), "NCPLS", 2},
      {"NCScale", NCScale::MyStreamableData, NCScale::GetMyUStreamVersionNumber(), "NCS", 2},
      {"NCStringVector", NCStringVector::MyStreamableData, NCStringVector::GetMyUStreamVersionNumber(), "NCSV",
       2},
      {"TransformStruct", TransformStruct::MyStreamableData, TransformStruct::GetMyUStreamVersionNumber(), "TS",
       1},
      {"NCTransform", NCTransform::MyStreamableData, NCTransform::GetMyUStreamVersionNumber(), "NCT", 2},
      {"NCYOrthogonalPLS", NCYOrthogonalPLS::MyStreamableData, NCYOrthogonalPLS::GetMyUStreamVersionNumber(),
       "YOPLS", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the characters; the record may hold its tag at another address than the literal in
    // the table.
    EXPECT_STREQ(c.record.GetMagicString(), c.tag);
    // The version is checked by both routes, through the record and through the class's static
    // getter, so the two cannot drift apart.
    EXPECT_EQ(c.record.GetMyUStreamVersionNumber(), c.version);
    EXPECT_EQ(c.myVersion, c.version);

    // The record goes to the stream as it is held.
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(c.record.Write(os));
    // For NCScale the expected bytes are 03 00, then N C S, then 02 00: seven in all, with nothing
    // before or after them.
    EXPECT_EQ(os.str(), BinaryString(c.tag) + TwoBytes(static_cast<unsigned>(c.version)));
  }
}

// Compares addresses, because the contents cannot tell the records apart: both NCDataVector
// instantiations hold "NCDV" and 4. The casts bring the two sides to one pointer type. With a
// shared record, a version read by the float vector would also show up in the double one.
TEST(LibraryRegistration, InstantiationsOfOneTemplateKeepSeparateRecords) {
  // The stream tells only the template; the version read belongs to the
  // instantiation that read it.
  EXPECT_NE(&NCDataVector<float>::MyStreamableData,
            static_cast<const UStreamableData*>(&NCDataVector<double>::MyStreamableData));
  EXPECT_NE(&NCDataMatrix<float>::MyStreamableData,
            static_cast<const UStreamableData*>(&NCDataMatrix<double>::MyStreamableData));
  EXPECT_NE(static_cast<const UStreamableData*>(&NCIntegralVector<int, -99>::MyStreamableData),
            static_cast<const UStreamableData*>(&NCIntegralVector<bool, 0>::MyStreamableData));
  EXPECT_NE(static_cast<const UStreamableData*>(&NCIntegralVector<int, -99>::MyStreamableData),
            static_cast<const UStreamableData*>(&NCIntegralVector<unsigned long, 0>::MyStreamableData));
}

// ---------------------------------------------------------------------------
// Name lists looked up by index

TEST(LibraryRegistration, NameListsHoldEveryEntryInOrder) {
  OvLanguageStringVector::Initialize();
  // A null in texts and an empty text are different expectations: the first wants a null pointer
  // from the lookup, the second a real entry of length zero.
  struct Case {
    const char* name;
    const OvLanguageStringVector& list;
    std::vector<const char*> texts;  // null: the entry holds no text
  };
  // Entry 0 is null in each list, so the names start at index 1. TransformStrings and
  // FormulaStrings run in parallel: index 3 is "Log" in one and "10LOG(C1*X+C2)" in the other, and
  // index 1 pairs "None" with an empty formula. Inserting an entry into just one of them would
  // break the pairing.
  const Case cases[] = {
      {"szScaleStrings", NCScale::szScaleStrings, {nullptr, "None", "Center", "Pareto", "Unit Variance"}},
      {"TransformStrings",
       TransformE::TransformStrings,
       {nullptr, "None", "Linear", "Log", "NegLog", "Logit", "Exponential", "Power"}},
      {"FormulaStrings",
       TransformE::FormulaStrings,
       {nullptr, "", "C1*X+C2", "10LOG(C1*X+C2)", "-10LOG(C1*X+C2)", "10LOG((X-C1)/(C2-X))", "e^(C1*X+C2)",
        "(C1*X+C2)^C3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size must match before the loop, which takes its indexes from the expected texts and not
    // from the list.
    ASSERT_EQ(c.list.GetSize(), static_cast<int>(c.texts.size()));
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      const int index = static_cast<int>(k);
      if (c.texts[k] == nullptr) {
        // Checks the pointer itself, so an entry with empty text fails here, just as a null entry
        // fails the text comparison in the other branch.
        EXPECT_EQ(c.list[index], nullptr) << k;
      } else {
        EXPECT_STREQ(c.list[index], c.texts[k]) << k;
      }
    }
    // One index past the end must give null. For szScaleStrings, with five entries, that is index
    // 5.
    EXPECT_EQ(c.list[c.list.GetSize()], nullptr);
  }
}

// ---------------------------------------------------------------------------
// Writing and re-creating by class name

NCStringVector Strings(const std::vector<const char*>& texts) {
  NCStringVector v;
  for (const char* t : texts) v.push_back(t);
  return v;
}

TEST(LibraryRegistration, StringVectorIsWrittenWithItsNameAndReCreated) {
  // The cases cover no entries, one entry, and a mix with an empty text in the middle that must
  // keep its place, a two-byte UTF-8 character and both kinds of slash.
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"x1"},
      {"Temperature", "", "Druck \xC3\xA4", "a\\b/c", "12.5"},
  };
  for (const auto& texts : cases) {
    SCOPED_TRACE(texts.size());
    const NCStringVector original = Strings(texts);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(WriteObjectToStream(&original, stream));

    // The class name comes first, then the object's own record.
    const std::string bytes = stream.str();
    // These are 24 bytes: 2 + 14 for the class name, 2 + 4 for the tag and 2 for the version.
    const std::string head = BinaryString("NCStringVector") + BinaryString("NCSV") + TwoBytes(2);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(bytes.substr(0, head.size()), head);

    // The caller owns the object returned, hence the unique_ptr. Taking str() above did not move
    // the read position, so reading starts at the class name.
    std::unique_ptr<UStreamBase> read(ReadObjectFromStream(stream));
    ASSERT_NE(read, nullptr);
    // Looks at the bad bit alone; a stream that has merely reached its end still passes.
    EXPECT_FALSE(stream.bad());
    // The object comes back as a UStreamBase pointer. The cast gives null if some other class was
    // created from the name.
    const auto* copy = dynamic_cast<const NCStringVector*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(Texts(*copy), Texts(original));
  }
}

TEST(LibraryRegistration, StringVectorDuplicatesThroughTheRegistry) {
  const NCStringVector original = Strings({"Obs 1", "Obs 2", "Obs 3"});
  std::unique_ptr<UStreamBase> copy(DuplicateObject(original));
  const auto* strings = dynamic_cast<const NCStringVector*>(copy.get());
  // One check covers two failures, no copy at all and a copy of another class, since casting a
  // null pointer gives null again.
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(Texts(*strings), Texts(original));
}

// The names tried are the tag, the class name in lower case, the class name with a letter added,
// and an empty one. The lookup must therefore be exact, in case and in length.
TEST(LibraryRegistration, RecordTagIsNoClassName) {
  // Only the registered name re-creates the class; the record's tag that
  // follows it in the stream does not.
  for (const char* name : {"NCSV", "ncstringvector", "NCStringVectorX", ""}) {
    SCOPED_TRACE(name);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(WriteBinaryString(name, stream));
    // A vector follows the name in the stream, so the read is not refused merely because the data
    // ends there.
    const NCStringVector body = Strings({"a"});
    stream << body;
    EXPECT_EQ(ReadObjectFromStream(stream), nullptr);
  }
}

TEST(LibraryRegistration, NoOtherClassOfTheLibraryIsWrittenByName) {
  struct Case {
    const char* name;
    std::unique_ptr<UStreamBase> object;
  };
  Case cases[] = {
      {"BoolVector", std::make_unique<BoolVector>()},
      {"NCDataVector<float>", std::make_unique<NCDataVector<float>>()},
      {"NCDataMatrix<double>", std::make_unique<NCDataMatrix<double>>()},
      {"NCIntegralVector<int, -99>", std::make_unique<NCIntegralVector<int, -99>>()},
      {"NCPCA", std::make_unique<NCPCA>()},
      {"NCPLS", std::make_unique<NCPLS>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream os(std::ios::binary);
    // A refusal shows in three ways: the call returns false, the stream turns bad, and no byte is
    // written, so no name is left behind without its object.
    EXPECT_FALSE(WriteObjectToStream(c.object.get(), os));
    EXPECT_TRUE(os.bad());
    EXPECT_TRUE(os.str().empty());
    // Duplicating such an object gives null and does not throw, so callers have to check the
    // result.
    EXPECT_EQ(DuplicateObject(*c.object), nullptr);
  }
}

}  // namespace
