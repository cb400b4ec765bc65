/*
 * Checks MD5, Base64 and Blowfish against published or separately computed results, then pins down
 * behaviour at the edges. Binary keys, blocks and digests are written as hex text and converted by
 * two small helpers, so failures print readably. The MD5 tests feed the same data through
 * different inputs and expect one digest; the Base64 and Blowfish tests also run the reverse
 * direction and compare with the start. Blowfish works in place, so its tests keep or rebuild the
 * original bytes for comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/crypto/Base64.h"
#include "utilities/crypto/BlowFish.h"
#include "utilities/crypto/MD5.h"

namespace {

std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> out;
  // Takes two digits per byte; the i + 1 bound drops an unpaired last digit instead of reading
  // past the end.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const unsigned char* data, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    // The high four bits come first, so 0x4E becomes "4E". The digits are upper case to match the
    // Blowfish tables, which are compared as text.
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0x0F];
  }
  return out;
}

// The test suite of RFC 1321, appendix A.5.
struct DigestCase {
  const char* text;
  const char* digest;
};
const DigestCase kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(CryptoMD5Test, AgreesWithPublishedVectorsThroughEveryInputKind) {
  for (const auto& c : kRfc1321) {
    SCOPED_TRACE(c.text);
    // The length comes from strlen, which suits these texts because none contains a zero byte.
    const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(c.text));
    EXPECT_STREQ(MD5(c.text).GetDigest(), c.digest);
    EXPECT_STREQ(MD5(reinterpret_cast<const unsigned char*>(c.text), n).GetDigest(), c.digest);

    std::istringstream in(c.text);
    EXPECT_STREQ(MD5(in).GetDigest(), c.digest);

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(c.text, 1, n, f);
    // Without the rewind, reading would begin at the end of what was just written. The test closes
    // the file itself once the digest has been taken.
    std::rewind(f);
    EXPECT_STREQ(MD5(f).GetDigest(), c.digest);
    std::fclose(f);

    // Fed one byte at a time, across block boundaries.
    MD5 piecewise;
    // Only the 80-character text is longer than one 64-byte block, so it is the one that completes
    // a block in the middle of the loop. The shorter ones stay buffered until Finalize.
    for (std::uint32_t i = 0; i < n; ++i) piecewise.Update(c.text + i, 1);
    piecewise.Finalize();
    EXPECT_STREQ(piecewise.GetDigest(), c.digest);
    // The raw digest is 16 bytes and the text form has 32 lower-case digits. ToHex writes upper
    // case, so the expected text is raised before the comparison.
    EXPECT_EQ(ToHex(piecewise.GetRawDigest(), 16), [&] {
      std::string upper = c.digest;
      // The cast to unsigned char is needed because toupper is undefined for negative values other
      // than EOF.
      for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return upper;
    }());
  }
}

TEST(CryptoMD5Test, LongInputsOverChunkAndPaddingBoundaries) {
  // Reference digests from python3 hashlib (see reference/crypto_reference.py).
  struct Case {
    std::size_t length;
    const char* digest;
  };
  // MD5 adds one marker byte and an 8-byte length, then fills up to a multiple of 64. 55 + 1 + 8
  // is exactly 64, so 55 bytes fit one block, while 56 already need a second. The lengths around
  // 1024 do the same around sixteen full blocks.
  const Case cases[] = {
      {55, "04364420e25c512fd958a70738aa8f72"},
      {56, "668a72d5ba17f08e62dabcafad6db14b"},
      {63, "7dc2ca208106a2f703567bdff99d8981"},
      {64, "c1bb4f81d892b2d57947682aeb252456"},
      {1023, "7c944a22b4db95dd90b61331cafe605c"},
      {1024, "7265f4d211b56873a381d321f586e4a9"},
      {1025, "41b2b8ce59ecc0c64c9c7ecaae3002c3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string data(c.length, 'x');
    std::istringstream in(data);
    EXPECT_STREQ(MD5(in).GetDigest(), c.digest);
  }
}

TEST(CryptoMD5Test, StateBeforeAndAfterFinalize) {
  MD5 md5;
  EXPECT_FALSE(md5.IsFinalized());
  // Both getters return null until Finalize has run, so a caller must finalize before using the
  // result.
  EXPECT_EQ(md5.GetDigest(), nullptr);
  EXPECT_EQ(md5.GetRawDigest(), nullptr);
  md5.Update("abc");
  md5.Finalize();
  ASSERT_TRUE(md5.IsFinalized());
  EXPECT_STREQ(md5.GetDigest(), "900150983cd24fb0d6963f7d28e17f72");
  // A finished digest is frozen: the later Update and the second Finalize have no effect, and the
  // digest of "abc" remains. Hashing other data takes a new object.
  md5.Update("more");
  md5.Finalize();
  EXPECT_STREQ(md5.GetDigest(), "900150983cd24fb0d6963f7d28e17f72");

  // Assignment and copy construction both carry over the finished state, so the copies can be read
  // without another Finalize.
  MD5 copy;
  copy = md5;
  EXPECT_STREQ(copy.GetDigest(), md5.GetDigest());
  MD5 copied(md5);
  EXPECT_STREQ(copied.GetDigest(), md5.GetDigest());
}

TEST(CryptoMD5Test, CopyOfAnOpenDigestContinuesIndependently) {
  MD5 a;
  a.Update("message ");
  // The copy is made with the 8 bytes of "message " still waiting in an unfinished block. If both
  // objects shared that buffer, the updates that follow would mix, and at least one digest would
  // differ from the published one for "message digest".
  MD5 b(a);
  a.Update("digest");
  b.Update("digest");
  a.Finalize();
  b.Finalize();
  EXPECT_STREQ(a.GetDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_STREQ(b.GetDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
}

// RFC 4648, section 10.
TEST(CryptoBase64Test, EncodesAndDecodesPublishedVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : cases) {
    SCOPED_TRACE(plain);
    // The line length is far above any result here, so no separator is inserted and the text can
    // be compared directly.
    EXPECT_EQ(Base64::Encode(plain, 1000000, "\n"), coded);
    EXPECT_EQ(Base64::Decode(coded), plain);
  }
}

TEST(CryptoBase64Test, LineBreaking) {
  struct Case {
    std::string data;
    std::uint32_t lineLength;
    std::string expected;
  };
  // Lines are counted in output characters, padding included, and may break inside a group of
  // four. "foob" encodes to "Zm9vYg==", which length 3 cuts into "Zm9", "vYg" and "=="; the last
  // line has only two characters and so gets no separator.
  const Case cases[] = {
      {"foo", 4, "Zm9v\r\n"},           // a full line ends with the separator
      {"foo", 5, "Zm9v"},               // a shorter line does not
      {"foobar", 4, "Zm9v\r\nYmFy\r\n"},
      {"foob", 3, "Zm9\r\nvYg\r\n=="},
      {"f", 0, "Z\r\ng\r\n=\r\n=\r\n"},  // length 0: after every character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data + "/" + std::to_string(c.lineLength));
    EXPECT_EQ(Base64::Encode(c.data, c.lineLength, "\r\n"), c.expected);
  }
}

TEST(CryptoBase64Test, RoundTripOfAllByteValues) {
  std::string data;
  // The data includes the zero byte and values above 127, so a zero must not end the text and the
  // sign of char must not matter.
  for (int i = 0; i < 256; ++i) data += static_cast<char>(i);
  // The lengths cover all three remainders of a division by 3, and so no padding, one "=" and two.
  // 100 bytes encode to 136 characters, which forces a line break at 76 that Decode has to skip.
  for (std::size_t n : {0u, 1u, 2u, 3u, 100u, 255u, 256u}) {
    std::string part = data.substr(0, n);
    EXPECT_EQ(Base64::Decode(Base64::Encode(part, 76, "\n")), part) << n;
  }
}

TEST(CryptoBase64Test, DecodeAcceptsWhiteSpaceAndTrailingPadding) {
  // White space may stand anywhere, even between two padding characters. Padding with no data
  // before it decodes to nothing.
  const std::pair<const char*, const char*> cases[] = {
      {" Zm 9v\nYm\tFy\r\n", "foobar"},
      {"Z\nm\n9\nv\nY\ng\n=\n=", "foob"},
      {"==", ""},
      {"Zm9v==", "foo"},  // "=" after a complete group adds nothing
      {"Zm9v=", "foo"},
      {"Zm8==", "fo"},    // the second "=" trails the completed group
  };
  for (const auto& [coded, plain] : cases) {
    SCOPED_TRACE(coded);
    EXPECT_EQ(Base64::Decode(coded), plain);
  }
}

TEST(CryptoBase64Test, DecodeRefusesMalformedText) {
  const char* cases[] = {
      "Zm9",       // unfinished group without padding
      "Zg=",       // two data characters need two "="
      "Z===",      // a third "="
      "Zg==Zm9v",  // data after padding
      "Zm9v*",     // outside the alphabet
      "Z",
  };
  for (const char* coded : cases) {
    SCOPED_TRACE(coded);
    try {
      Base64::Decode(coded);
      // Reached only when Decode returns normally, so a malformed text that is accepted fails the
      // test.
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      // Every refusal carries the same message, so a caller cannot tell from it which rule the
      // text broke.
      EXPECT_STREQ(e.what(), "Base64::Decode - Internal error");
    }
  }
}

// Eric Young's published ECB vectors: key, clear text, cipher text.
struct BlowFishCase {
  // Each of the three is 16 hex digits, that is 8 bytes: one whole cipher block and a key of the
  // same length.
  const char* key;
  const char* clear;
  const char* cipher;
};
const BlowFishCase kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(CryptoBlowFishTest, AgreesWithPublishedEcbVectors) {
  for (const auto& c : kEcbVectors) {
    SCOPED_TRACE(c.key + std::string(" ") + c.clear);
    auto key = FromHex(c.key);
    auto block = FromHex(c.clear);
    // The context expands the key once and can then encrypt and decrypt any number of blocks.
    BlowFish::Context context(key.data(), static_cast<std::uint32_t>(key.size()));
    context.Encrypt(block.data(), 8);
    EXPECT_EQ(ToHex(block.data(), 8), c.cipher);
    // Works on the cipher text just produced in the same buffer, so this checks that decryption
    // undoes encryption.
    context.Decrypt(block.data(), 8);
    EXPECT_EQ(ToHex(block.data(), 8), c.clear);

    auto once = FromHex(c.clear);
    // The static functions take the key with each call and must agree with the context, so a
    // caller may use either form.
    BlowFish::Encrypt(key.data(), static_cast<std::uint32_t>(key.size()), once.data(), 8);
    EXPECT_EQ(ToHex(once.data(), 8), c.cipher);
    BlowFish::Decrypt(key.data(), static_cast<std::uint32_t>(key.size()), once.data(), 8);
    EXPECT_EQ(ToHex(once.data(), 8), c.clear);
  }
}

// The published key-length vectors: the clear text FEDCBA9876543210 under the
// first 1 to 24 bytes of one key.
TEST(CryptoBlowFishTest, AgreesWithPublishedVariableKeyLengthVectors) {
  // 48 hex digits make 24 bytes. Each round uses a longer prefix of the same array, so the length
  // argument alone decides the key.
  const auto key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  const char* ciphers[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
      "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
      "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
      "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
      "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
      "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
  };
  for (std::uint32_t n = 1; n <= 24; ++n) {
    // The block is rebuilt in every round, because encryption overwrites it.
    auto block = FromHex("FEDCBA9876543210");
    BlowFish::Context(key.data(), n).Encrypt(block.data(), 8);
    EXPECT_EQ(ToHex(block.data(), 8), ciphers[n - 1]) << n;
  }
}

TEST(CryptoBlowFishTest, BlocksAreIndependentAndTrailingBytesUntouched) {
  const unsigned char key[] = "secret";
  BlowFish::Context context(key, 6);
  unsigned char data[19];
  // The pattern repeats every 8 bytes, which makes the first two blocks equal. 19 bytes are two
  // whole blocks plus a tail of three.
  for (int i = 0; i < 19; ++i) data[i] = static_cast<unsigned char>(i % 8);
  unsigned char original[19];
  std::memcpy(original, data, sizeof data);
  // Only whole blocks are processed. The tail remains as clear text, so a caller who needs all
  // bytes encrypted must pad the data to a multiple of 8 first.
  context.Encrypt(data, sizeof data);
  EXPECT_EQ(std::memcmp(data, data + 8, 8), 0);         // equal blocks, equal cipher
  EXPECT_NE(std::memcmp(data, original, 8), 0);
  EXPECT_EQ(std::memcmp(data + 16, original + 16, 3), 0);  // the short tail stays
  context.Decrypt(data, sizeof data);
  EXPECT_EQ(std::memcmp(data, original, sizeof data), 0);
}

TEST(CryptoBlowFishTest, EmptyKeyAndContextCopies) {
  unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8];
  std::memcpy(b, a, 8);
  // A null key is accepted together with length 0 and gives a context that can be used.
  BlowFish::Context empty(nullptr, 0);
  const unsigned char zeroKey[1] = {0};
  BlowFish::Context other(zeroKey, 1);
  BlowFish::Context copy = other;
  copy = empty;  // assignment carries the whole expanded key
  empty.Encrypt(a, 8);
  copy.Encrypt(b, 8);
  EXPECT_EQ(std::memcmp(a, b, 8), 0);
  // Decrypting through the assigned context restores the block; its first and last bytes are
  // compared with the start values.
  copy.Decrypt(b, 8);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[7], 8);
}

}  // namespace
