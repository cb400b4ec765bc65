// A record written through memory standing in for the stream at its
// position has the bytes of a direct write, at any position (the stream
// directories inside it store positions in the stream), and a stream that
// cannot tell its position gets the direct write; a kept record written
// again gives those bytes wherever it goes, and the new object's once
// forgotten.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "model/utilities/RecordAtOffset.h"
#include "numeric/containers/NCIntegralVector.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Terms with and without lags and qualitative settings.
ColumnTerms SomeTerms(int count) {
  ColumnTerms terms;
  for (int i = 1; i <= count; ++i) {
    NCIntegralVector<unsigned long, 0> mothers;
    mothers.push_back(static_cast<unsigned long>(i));
    if (i % 3 == 0) mothers.push_back(static_cast<unsigned long>(i + 100));
    NCIntegralVector<int, -99> lags(mothers.Size(), 0);
    if (i % 4 == 0) lags(1) = 2;
    NCIntegralVector<unsigned long, 0> settings(mothers.Size(), 0);
    if (i % 5 == 0) settings(1) = 3;
    terms.AppendTerm(ColumnTerm(mothers, i % 4 == 0 ? &lags : nullptr, i % 5 == 0 ? &settings : nullptr));
  }
  return terms;
}

// Output that cannot tell or seek.
class NoPositions : public std::streambuf {
public:
  std::string bytes;

protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) bytes.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
};

TEST(RecordAtOffsetTest, GivesTheBytesOfADirectWriteAtAnyPosition) {
  for (int count : {0, 1, 7, 300}) {
    const ColumnTerms terms = SomeTerms(count);
    for (std::size_t prefix : {0u, 1u, 37u, 4096u}) {
      const std::string what = std::to_string(count) + " terms after " + std::to_string(prefix) + " bytes";
      std::ostringstream direct(std::ios::binary), through(std::ios::binary);
      direct << std::string(prefix, 'x') << terms << "end";
      through << std::string(prefix, 'x');
      WriteRecordAtOffset(through, terms);
      through << "end";
      EXPECT_TRUE(through.good()) << what;
      EXPECT_EQ(through.str(), direct.str()) << what;
    }
  }
  NoPositions plain;
  std::ostream out(&plain);
  std::ostringstream direct(std::ios::binary);
  const ColumnTerms terms = SomeTerms(3);
  direct << terms;
  WriteRecordAtOffset(out, terms);
  EXPECT_EQ(plain.bytes.size() > 0, direct.str().size() > 0);
}

// The bytes of a direct write of terms after prefix bytes.
std::string Direct(const ColumnTerms& terms, std::size_t prefix) {
  std::ostringstream direct(std::ios::binary);
  direct << std::string(prefix, 'x') << terms;
  return direct.str();
}

std::string Kept(KeptRecordAtOffset& kept, const ColumnTerms& terms, std::size_t prefix) {
  std::ostringstream out(std::ios::binary);
  out << std::string(prefix, 'x');
  kept.Write(out, terms);
  EXPECT_TRUE(out.good());
  return out.str();
}

TEST(RecordAtOffsetTest, AKeptRecordHasTheBytesOfADirectWriteWhereverItGoes) {
  const ColumnTerms terms = SomeTerms(300), other = SomeTerms(7);
  KeptRecordAtOffset kept;
  // Formed at 37, again at 37 from memory, then formed anew at 0 and 4096.
  for (std::size_t prefix : {37u, 37u, 0u, 4096u, 4096u})
    EXPECT_EQ(Kept(kept, terms, prefix), Direct(terms, prefix)) << prefix;
  // The owner changed its object: forgotten, the new one's bytes.
  kept.Forget();
  EXPECT_EQ(Kept(kept, other, 4096), Direct(other, 4096));
  // A copy starts empty, so a copy's own object is written, not the bytes kept.
  KeptRecordAtOffset copy(kept);
  EXPECT_EQ(Kept(copy, terms, 4096), Direct(terms, 4096));
  copy = kept;
  EXPECT_EQ(Kept(copy, other, 4096), Direct(other, 4096));
  NoPositions plain, direct;
  std::ostream out(&plain), directOut(&direct);
  kept.Write(out, terms);
  directOut << terms;
  EXPECT_EQ(plain.bytes, direct.bytes);
}

}  // namespace
