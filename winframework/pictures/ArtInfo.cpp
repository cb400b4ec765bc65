/*
 * Stores collections of pictures in a structured storage file: one "ArtInfo" stream holds a Boost
 * text archive describing them, and further streams hold the JPEG images. Reading loads only the
 * description; GetIcon and GetImage later reopen the source file and decode a single stream by its
 * name. Saving gathers the existing streams, the newly encoded pictures and the merged description
 * in memory, then writes them all out. The archive loaders share a per-thread pointer to the
 * stream being parsed, which ReadFromBytes sets and clears, so they work only beneath it.
 */
#include "winframework/pictures/ArtInfo.h"

#include <unistd.h>

#include <algorithm>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/gdiplus/Gdiplus.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/storage/StructuredStorageWriter.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/log/Log.h"

namespace {

// The largest stream this reads: far above any description or picture.
constexpr std::int64_t kMaxStreamBytes = 64 * 1024 * 1024;

// The stream being read: string lengths and counts in it are checked
// against the bytes that are left.
thread_local std::istream* t_reading = nullptr;
// Total length of that stream; together with the read position it gives the bytes left.
thread_local std::int64_t t_readingSize = 0;

// Gives 0 when no read is running or the stream has failed (tellg returns -1), so any non-empty
// text is then refused.
std::int64_t BytesLeft() {
  if (t_reading == nullptr) return 0;
  std::int64_t at = static_cast<std::int64_t>(t_reading->tellg());
  return at < 0 ? 0 : t_readingSize - at;
}

// A text as the description stores it: an object of its own class whose
// content is a narrow string of the archive (length, blank, bytes).
struct ArtString {
  // Not owned. It points into the object being saved or loaded, so the wrapper must not outlive
  // that object.
  std::string* text;
};

// Decodes UTF-8 into one wchar_t per character. The lead byte gives the number of following bytes,
// and each of those adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. A sequence cut off by
// the end of the string stops there without reading past it.
std::wstring Wide(const std::string& path) {
  std::wstring out;
  for (std::size_t i = 0; i < path.size();) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    wchar_t w = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) w = c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < path.size(); ++k, ++i) w = (w << 6) | (static_cast<unsigned char>(path[i]) & 0x3F);
    out.push_back(w);
  }
  return out;
}

// The pattern must contain exactly one %s. The value is passed as an argument, so a percent sign
// in a file name is not taken as a format.
CString Format(const char* pattern, const std::string& value) {
  CString text;
  text.Format(pattern, value.c_str());
  return text;
}

// Returns false for an absent stream, a size outside the limit or a short read; bytes may then be
// partly filled and must not be used. The size is checked before the buffer is allocated.
bool ReadStream(const StructuredStorage& storage, const std::string& name, std::string& bytes) {
  std::unique_ptr<StorageStream> stream = storage.OpenStream(name);
  if (!stream) return false;
  std::int64_t size = stream->Size();
  if (size < 0 || size > kMaxStreamBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return stream->Read(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

namespace boost::serialization {

// Writes the form that load below takes apart by hand, so the two must change together.
template <class Archive>
void save(Archive& ar, const ArtString& s, unsigned int) {
  ar << *s.text;
}

template <class Archive>
void load(Archive& ar, ArtString& s, unsigned int) {
  // What the archive does for a string, with the length checked first.
  std::size_t size = 0;
  // For "5 Title" this reads the 5 and leaves the stream at the blank. The blank still counts as a
  // byte left, so a length that is one too large passes this check and is caught by the stream
  // test after the read.
  ar >> size;
  if (t_reading == nullptr || static_cast<std::int64_t>(size) > BytesLeft())
    throw std::length_error("text longer than its stream");
  t_reading->get();  // the blank
  s.text->assign(size, '\0');
  if (size > 0) t_reading->read(s.text->data(), static_cast<std::streamsize>(size));
  if (!*t_reading) throw std::length_error("text cut short");
}

// A list in the library's standard form (its class information at first
// use, then count, item version and items, as std::vector stores them);
// the count is checked against the bytes left before anything is made.
template <class T>
struct CheckedList {
  // Not owned, like the text in ArtString; loading replaces the contents of the vector it points
  // to.
  std::vector<T>* items;
};

// The order of count, item version and items is the file format; load reads them back in the same
// order.
template <class Archive, class T>
void save(Archive& ar, const CheckedList<T>& list, unsigned int) {
  const collection_size_type count(list.items->size());
  ar << count;
  const item_version_type itemVersion(version<T>::value);
  ar << itemVersion;
  for (const T& item : *list.items) ar << item;
}

template <class Archive, class T>
void load(Archive& ar, CheckedList<T>& list, unsigned int) {
  collection_size_type count(0);
  item_version_type itemVersion(0);
  // The item version is present only in archives of library versions above 3. It is read to move
  // past it and is not used afterwards. With 20 bytes left, a count of 10 is accepted and 11
  // throws.
  ar >> count;
  if (boost::archive::library_version_type(3) < ar.get_library_version()) ar >> itemVersion;
  // Every item takes at least two bytes of text.
  if (static_cast<std::int64_t>(std::size_t(count)) > BytesLeft() / 2) throw std::length_error("count beyond stream");
  list.items->clear();
  for (std::size_t i = 0; i < std::size_t(count); ++i) {
    // A fresh item for each round, so nothing carries over from the one before.
    T item;
    ar >> item;
    list.items->push_back(std::move(item));
  }
}

// Written out because the split macro used for the other types takes a plain type, not a template.
// It picks save or load by the kind of archive.
template <class Archive, class T>
void serialize(Archive& ar, CheckedList<T>& list, unsigned int version) {
  split_free(ar, list, version);
}

// The wrappers hold non-const pointers so that one type serves both directions; saving only reads
// through the const_cast.
template <class Archive>
void save(Archive& ar, const PictureInfo& p, unsigned int) {
  const ArtString title{const_cast<std::string*>(&p.title)}, stream{const_cast<std::string*>(&p.streamName)};
  ar << title << stream;
}

template <class Archive>
void load(Archive& ar, PictureInfo& p, unsigned int) {
  ArtString title{&p.title}, stream{&p.streamName};
  ar >> title >> stream;
}

// The order of these fields is the file format, so a change here needs the same change in load.
// sourceFile is not stored; ReadArtInfo fills it in.
template <class Archive>
void save(Archive& ar, const CollectionInfo& c, unsigned int) {
  ar << c.paintingWidth << c.paintingHeight << c.portraitWidth << c.portraitHeight;
  const ArtString name{const_cast<std::string*>(&c.name)}, life{const_cast<std::string*>(&c.lifeSpan)},
      portrait{const_cast<std::string*>(&c.portraitStream)};
  ar << name << life << portrait;
  const CheckedList<PictureInfo> pictures{const_cast<std::vector<PictureInfo>*>(&c.pictures)};
  ar << pictures;
}

template <class Archive>
void load(Archive& ar, CollectionInfo& c, unsigned int) {
  ar >> c.paintingWidth >> c.paintingHeight >> c.portraitWidth >> c.portraitHeight;
  ArtString name{&c.name}, life{&c.lifeSpan}, portrait{&c.portraitStream};
  ar >> name >> life >> portrait;
  CheckedList<PictureInfo> pictures{&c.pictures};
  ar >> pictures;
}

template <class Archive>
void save(Archive& ar, const ArtInfo& a, unsigned int) {
  const CheckedList<CollectionInfo> collections{const_cast<std::vector<CollectionInfo>*>(&a.GetCollections())};
  ar << collections;
}

template <class Archive>
void load(Archive& ar, ArtInfo& a, unsigned int) {
  CheckedList<CollectionInfo> collections{&a.GetCollections()};
  ar >> collections;
}

}  // namespace boost::serialization

// The macros generate the serialize functions that lead to the save and load pairs above.
BOOST_SERIALIZATION_SPLIT_FREE(ArtString)
BOOST_SERIALIZATION_SPLIT_FREE(PictureInfo)
BOOST_SERIALIZATION_SPLIT_FREE(CollectionInfo)
BOOST_SERIALIZATION_SPLIT_FREE(ArtInfo)

void PictureInfo::SetTitle(const std::string& text) {
  title = text;
  // Each call assigns a new stream name, the key under which SaveToFile stores the encoded picture
  // and GetImage looks it up. Changing the title of a stored picture therefore changes its key as
  // well.
  streamName = std::to_string(GetUniqueID());
}

// Each object starts GDI+ for itself and keeps the token, which the destructor gives back to end
// that one start.
ArtInfo::ArtInfo() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  m_gdiplusToken = token;
}

ArtInfo::~ArtInfo() { Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(m_gdiplusToken)); }

// Appends copies after the present entries; collections with equal names stay separate.
void ArtInfo::AddArtInfo(const ArtInfo& other) {
  m_collections.insert(m_collections.end(), other.m_collections.begin(), other.m_collections.end());
}

std::string ArtInfo::SaveToBytes() const {
  std::ostringstream out;
  {
    // The archive finishes its output in its destructor, so it has to be gone before the string is
    // taken.
    boost::archive::text_oarchive archive(out);
    const ArtInfo& self = *this;
    archive << self;
  }
  return out.str();
}

// Returns a new object that the caller must delete, or null when the signature differs or loading
// throws a standard exception. Input shorter than the signature also compares unequal.
ArtInfo* ArtInfo::ReadFromBytes(const std::string& bytes) {
  // The archive reads its signature as a text of the length in front of
  // it, unchecked: only the one signature there is gets that far.
  static const std::string kSignature = "22 serialization::archive ";
  if (bytes.compare(0, kSignature.size(), kSignature) != 0) return nullptr;
  auto info = std::make_unique<ArtInfo>();
  std::istringstream in(bytes);
  // Must be the very stream the archive reads from: the text loader takes its bytes directly from
  // it, in between the archive's own reads.
  t_reading = &in;
  t_readingSize = static_cast<std::int64_t>(bytes.size());
  try {
    boost::archive::text_iarchive archive(in);
    archive >> *info;
  } catch (const std::exception&) {
    info.reset();
  }
  // Reached after success and after a caught exception alike, so the pointer does not outlast the
  // local stream.
  t_reading = nullptr;
  return info.release();
}

// The caller owns the result. A null or nonexistent path gives null silently; a file that cannot
// be read or parsed gives null and a logged warning.
ArtInfo* ArtInfo::ReadArtInfo(const char* path) {
  if (path == nullptr || !std::filesystem::is_regular_file(path)) return nullptr;
  StructuredStorage storage;
  std::string bytes;
  if (!storage.Open(path) || !ReadStream(storage, "ArtInfo", bytes)) {
    Log::WriteMessage("ArtInfo", "ReadArtInfo",
                      (std::string("Picture file ") + path + " has no readable description; skipped.").c_str(),
                      Log::Warning);
    return nullptr;
  }
  ArtInfo* info = ReadFromBytes(bytes);
  if (info == nullptr) {
    Log::WriteMessage("ArtInfo", "ReadArtInfo", (std::string("Picture file ") + path + " is damaged; skipped.").c_str(),
                      Log::Warning);
    return nullptr;
  }
  // Kept per collection because AddArtInfo can mix collections from several files, and each must
  // find its images in its own file.
  for (CollectionInfo& c : info->m_collections) c.sourceFile = path;
  return info;
}

// Nothing is cached: each call opens the file and decodes the stream again. GDI+ must be running,
// which a live ArtInfo provides. The caller owns the returned handle and deletes it with
// DeleteObject.
HBITMAP ArtInfo::GetBitMap(const std::string& file, const std::string& streamName) {
  if (file.empty() || streamName.empty()) return nullptr;
  StructuredStorage storage;
  std::string bytes;
  if (!storage.Open(file.c_str()) || !ReadStream(storage, streamName, bytes)) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  HBITMAP handle = nullptr;
  if (bitmap->GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &handle) != Gdiplus::Ok) return nullptr;
  return handle;
}

// An index out of range gives null, as does a collection without a source file or portrait stream,
// which GetBitMap turns away.
HBITMAP ArtInfo::GetIcon(int collection) const {
  if (collection < 0 || collection >= static_cast<int>(m_collections.size())) return nullptr;
  const CollectionInfo& c = m_collections[static_cast<std::size_t>(collection)];
  return GetBitMap(c.sourceFile, c.portraitStream);
}

HBITMAP ArtInfo::GetImage(int collection, int picture) const {
  if (collection < 0 || collection >= static_cast<int>(m_collections.size())) return nullptr;
  const CollectionInfo& c = m_collections[static_cast<std::size_t>(collection)];
  if (picture < 0 || picture >= static_cast<int>(c.pictures.size())) return nullptr;
  return GetBitMap(c.sourceFile, c.pictures[static_cast<std::size_t>(picture)].streamName);
}

namespace {

// The search result is kept in statics for later calls. A search that finds nothing is not
// remembered and runs again next time.
const CLSID* JpegEncoder() {
  static CLSID clsid;
  static bool found = false;
  if (!found) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<Gdiplus::ImageCodecInfo> codecs(count);
    Gdiplus::GetImageEncoders(count, size, codecs.data());
    for (const auto& codec : codecs)
      if (codec.MimeType != nullptr && std::wstring(codec.MimeType) == L"image/jpeg") {
        clsid = codec.Clsid;
        found = true;
      }
  }
  return found ? &clsid : nullptr;
}

// One source image turned, fitted into maxWidth x maxHeight (never
// enlarged) and encoded as JPEG at quality 75.
std::string EncodePicture(const std::string& source, int maxWidth, int maxHeight, int turns) {
  std::wstring wide = Wide(source);
  std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromFile(wide.c_str()));
  if (!image || image->GetLastStatus() != Gdiplus::Ok)
    throw Exception(Format("%s could not be read.\nThe file was skipped.", source));
  // Whole turns drop out: 5 quarter turns count as 1.
  int t = turns % 4;  // a negative count keeps its sign and turns nothing
  if (t == 1) image->RotateFlip(Gdiplus::Rotate90FlipNone);
  if (t == 2) image->RotateFlip(Gdiplus::Rotate180FlipNone);
  if (t == 3) image->RotateFlip(Gdiplus::Rotate270FlipNone);
  // Measured after turning, so the limits apply to the picture as it will be shown.
  double width = image->GetWidth(), height = image->GetHeight();
  double s = 1;
  // The tighter limit wins: 2000 x 1000 into 800 x 600 gives 0.6 for the height and 0.4 for the
  // width, hence 800 x 400.
  if (height > maxHeight) s = maxHeight / height;
  if (width > maxWidth) s = std::min(s, maxWidth / width);
  if (s < 1) {
    int w = std::min(static_cast<int>(s * width), maxWidth);
    int h = std::min(static_cast<int>(s * height), maxHeight);
    auto scaled = std::make_unique<Gdiplus::Bitmap>(std::max(w, 1), std::max(h, 1), image->GetPixelFormat());
    {
      // The inner block ends the Graphics object before the bitmap it draws on changes hands and
      // is saved.
      Gdiplus::Graphics g(scaled.get());
      g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
      g.DrawImage(image.get(), 0.0f, 0.0f, static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h));
    }
    image = std::move(scaled);
  }
  const CLSID* encoder = JpegEncoder();
  char pattern[] = "/tmp/ozartXXXXXX";
  int fd = ::mkstemp(pattern);
  if (fd < 0 || encoder == nullptr) throw std::runtime_error("no encoder");
  ::close(fd);
  std::string temp = std::string(pattern) + ".jpg";
  std::filesystem::rename(pattern, temp);
  Gdiplus::EncoderParameters parameters;
  ULONG quality = 75;
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  // Holds the address of quality, not its value, so that variable must live until Save has
  // returned.
  parameters.Parameter[0].Value = &quality;
  std::wstring wideTemp = Wide(temp);
  Gdiplus::Status status = image->Save(wideTemp.c_str(), encoder, &parameters);
  // The file is read back and removed before the status is examined, so a failed Save does not
  // leave it behind. The error code overload keeps a failed removal from throwing.
  std::ifstream in(temp, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  if (status != Gdiplus::Ok || bytes.empty()) throw std::runtime_error("encoding failed");
  return bytes;
}

}  // namespace

// The lists run parallel to m_collections: paintingFiles[i][j] is the source of picture j in
// collection i. The portrait list may be shorter, and an empty entry means no portrait is encoded.
// Failing to open the old file or create the new one shows a message box and returns; the other
// failures reported here throw.
void ArtInfo::SaveToFile(const char* path, const std::vector<std::vector<std::string>>& paintingFiles,
                         const std::vector<std::vector<int>>& paintingTurns,
                         const std::vector<std::string>& portraitFiles, const std::vector<int>& portraitTurns) {
  const CString internal("Internal error in ArtInfo::SaveToFile");
  if (paintingFiles.size() != m_collections.size() || paintingTurns.size() != paintingFiles.size() ||
      portraitFiles.size() > m_collections.size() || portraitTurns.size() < portraitFiles.size())
    throw Exception(internal);
  const std::string file = path != nullptr ? path : "";
  // What the file holds stays: its streams are carried into the new file.
  std::vector<std::pair<std::string, std::string>> streams;
  // Collections already in the file come first, then those of this object, which itself stays
  // unchanged.
  ArtInfo merged;
  if (std::filesystem::exists(file)) {
    // Everything is read into memory and this storage leaves scope before the writer creates a
    // file at the same path.
    StructuredStorage old;
    if (!old.Open(file.c_str())) {
      OvMessageBox(nullptr, Format("The file %s could not be opened!", file), "", MB_OK | MB_ICONWARNING);
      return;
    }
    for (const std::string& name : old.ElementNames()) {
      std::string bytes;
      if (!ReadStream(old, name, bytes)) continue;
      // The old description is not carried over as bytes but parsed and merged, then written anew
      // at the end. If it cannot be parsed, the save stops here with the file untouched.
      if (name == "ArtInfo") {
        std::unique_ptr<ArtInfo> held(ReadFromBytes(bytes));
        if (!held) throw Exception(Format("Reading from %s failed.", file));
        merged.AddArtInfo(*held);
      } else {
        streams.emplace_back(name, std::move(bytes));
      }
    }
  }
  // Replaces a stream of the same name instead of adding a second one, so each name put here
  // occurs once.
  auto put = [&streams](const std::string& name, std::string bytes) {
    auto it = std::find_if(streams.begin(), streams.end(), [&](const auto& s) { return s.first == name; });
    if (it != streams.end())
      it->second = std::move(bytes);
    else
      streams.emplace_back(name, std::move(bytes));
  };
  // Standard exceptions from the encoder are turned into an Exception that names the stream.
  auto picture = [&](const std::string& source, const std::string& name, int maxW, int maxH, int turns) {
    std::string bytes;
    try {
      bytes = EncodePicture(source, maxW, maxH, turns);
    } catch (const std::exception&) {
      throw Exception(Format("The file %s could not be saved.", name));
    }
    put(name, std::move(bytes));
  };
  for (std::size_t i = 0; i < m_collections.size(); ++i) {
    const CollectionInfo& c = m_collections[i];
    // Checked before the inner loop, which indexes all three lists with the same j.
    if (c.pictures.size() != paintingFiles[i].size() || c.pictures.size() != paintingTurns[i].size())
      throw Exception(internal);
    for (std::size_t j = 0; j < c.pictures.size(); ++j)
      picture(paintingFiles[i][j], c.pictures[j].streamName, nMaxPixWidth, nMaxPixHeight, paintingTurns[i][j]);
    merged.AddCollection(c);
  }
  // The size checks at the top keep i within both m_collections and portraitTurns.
  for (std::size_t i = 0; i < portraitFiles.size(); ++i)
    if (!portraitFiles[i].empty())
      picture(portraitFiles[i], m_collections[i].portraitStream, nMaxPortraitWidth, nMaxPortraitHeight,
              portraitTurns[i]);
  std::string description;
  try {
    description = merged.SaveToBytes();
  } catch (const std::exception&) {
    throw Exception(Format("Writing to %s failed.", file));
  }
  put("ArtInfo", std::move(description));
  // The writer comes last: an exception while encoding pictures or building the description leaves
  // the existing file as it was.
  StructuredStorageWriter writer;
  if (!writer.Create(file.c_str())) {
    OvMessageBox(nullptr, Format("The file %s could not be opened!", file), "", MB_OK | MB_ICONWARNING);
    return;
  }
  for (const auto& s : streams)
    if (!writer.AddStream(s.first, s.second.data(), s.second.size()))
      throw Exception(Format("The file %s could not be saved.", s.first));
  // Close reports failure too, so the save counts as done only once it succeeds.
  if (!writer.Close()) throw Exception(Format("Writing to %s failed.", file));
}
