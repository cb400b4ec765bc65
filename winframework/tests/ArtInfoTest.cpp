/*
 * Writes picture files into the test's folder, reads them back and checks the catalogue and the
 * break window that show them. A collection is described by a CollectionInfo, ArtInfo saves it
 * together with scaled copies of source images, and ProgressArt gathers the collections of whole
 * folders. Collections keep the stream names given to their pictures, so a test can look up a
 * stream with the description it saved. The catalogue is shared by the whole process, so tests set
 * it with ResetForFolders and empty it again at the end. GDI+ has to be running while images are
 * made or read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/gdiplus/Gdiplus.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/storage/StructuredStorageWriter.h"
#include "platform/window/GdiObjects.h"
#include "utilities/Exception.h"
#include "winframework/pictures/ArtInfo.h"
#include "winframework/pictures/ProgressArt.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Starts GDI+ after the base world is up and stops it before that world goes. The helpers make
// source images, describe collections, write them to files and measure stored pictures.
class ArtInfoTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
  }
  void TearDown() override {
    Gdiplus::GdiplusShutdown(m_token);
    // The catalogue outlives a test, so it is emptied here; otherwise the next test would start
    // with this one's painters.
    ProgressArt::ResetForFolders({});
    FrameworkWorld::TearDown();
  }

  // A PNG source image of the size, in one colour.
  std::string Source(const std::string& name, int width, int height) {
    std::string path = m_root + "/" + name + ".png";
    Gdiplus::Bitmap bitmap(width, height);
    {
      // The drawing object lives in its own block, so it is gone before the bitmap is saved.
      Gdiplus::Graphics g(&bitmap);
      g.Clear(Gdiplus::Color(255, 200, 100, 50));
    }
    UINT count = 0, size = 0;
    // The first call only reports how many encoders there are and the size of their descriptions;
    // the second one fills the list.
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<Gdiplus::ImageCodecInfo> codecs(count);
    Gdiplus::GetImageEncoders(count, size, codecs.data());
    // Widens the path byte by byte, which is right for plain ASCII paths only.
    std::wstring wide(path.begin(), path.end());
    // EXPECT and not ASSERT: this method returns a string, and ASSERT can be used only where the
    // function returns void.
    EXPECT_EQ(bitmap.Save(wide.c_str(), &codecs[2].Clsid), Gdiplus::Ok);
    return path;
  }

  // Makes a description without image data. The 400 by 200 is the box that larger paintings are
  // fitted into when the file is saved.
  static CollectionInfo Collection(const std::string& name, int pictures) {
    CollectionInfo c;
    c.name = name;
    c.lifeSpan = "1500-1560";
    c.paintingWidth = 400;
    c.paintingHeight = 200;
    for (int i = 0; i < pictures; ++i) {
      PictureInfo p;
      // Setting the title also gives the picture its stream name, so a copy of the collection
      // finds the same streams while a second call of Collection makes new ones.
      p.SetTitle(name + " picture " + std::to_string(i));
      c.pictures.push_back(p);
    }
    return c;
  }

  // Writes a file holding the collections, each picture from one source.
  void WriteFile(const std::string& path, const std::vector<CollectionInfo>& collections, const std::string& source,
                 int turns = 0) {
    ArtInfo info;
    std::vector<std::vector<std::string>> files;
    std::vector<std::vector<int>> allTurns;
    for (const CollectionInfo& c : collections) {
      info.AddCollection(c);
      // The source files and the turns are lists parallel to the collections, with one entry for
      // each picture; here all entries are alike.
      files.emplace_back(c.pictures.size(), source);
      allTurns.emplace_back(c.pictures.size(), turns);
    }
    info.SaveToFile(path.c_str(), files, allTurns, {}, {});
  }

  // Gives the pixel size of the picture in a stream. A file that does not open, a missing stream
  // and data that is no image all give an empty size, so a comparison with a real size fails in
  // each of these cases.
  static CSize StreamSize(const std::string& path, const std::string& stream) {
    StructuredStorage storage;
    if (!storage.Open(path.c_str())) return CSize();
    auto s = storage.OpenStream(stream);
    if (!s) return CSize();
    // The buffer takes the whole stream, because the picture is decoded from memory.
    std::string bytes(static_cast<std::size_t>(s->Size()), '\0');
    s->Read(bytes.data(), bytes.size());
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return CSize();
    return CSize(static_cast<int>(bitmap->GetWidth()), static_cast<int>(bitmap->GetHeight()));
  }

  ULONG_PTR m_token = 0;
};

TEST_F(ArtInfoTest, PicturesAreFittedTurnedAndStoredAsJpeg) {
  std::string big = Source("big", 1000, 500), small = Source("small", 300, 200);
  std::string path = m_root + "/pictures.oart";
  ArtInfo info;
  CollectionInfo c = Collection("Painter", 3);
  info.AddCollection(c);
  info.SaveToFile(path.c_str(), {{big, small, big}}, {{0, 0, 1}}, {}, {});
  // 1000 by 500 is scaled by 0.4 to fill the box of 400 by 200. The next picture, 300 by 200,
  // already fits and is not enlarged.
  EXPECT_EQ(StreamSize(path, c.pictures[0].streamName), CSize(400, 200));
  EXPECT_EQ(StreamSize(path, c.pictures[1].streamName), CSize(300, 200));
  // One turn swaps the sides of the fitted picture. Fitting the turned 500 by 1000 into 400 by 200
  // would have given 100 by 200 instead.
  EXPECT_EQ(StreamSize(path, c.pictures[2].streamName), CSize(200, 400));

  std::unique_ptr<ArtInfo> read(ArtInfo::ReadArtInfo(path.c_str()));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->GetCollections().size(), 1u);
  const CollectionInfo& back = read->GetCollections()[0];
  EXPECT_EQ(back.name, "Painter");
  EXPECT_EQ(back.lifeSpan, "1500-1560");
  // The source file is filled in by reading: the description that was saved did not set it.
  EXPECT_EQ(back.sourceFile, path);
  ASSERT_EQ(back.pictures.size(), 3u);
  EXPECT_EQ(back.pictures[2].title, "Painter picture 2");
  // The caller owns the bitmap handle and deletes it.
  HBITMAP bitmap = read->GetImage(0, 0);
  ASSERT_NE(bitmap, nullptr);
  ::DeleteObject(bitmap);
  // The pictures are numbered 0 to 2, so 3 is the first index past the end and must give null.
  EXPECT_EQ(read->GetImage(0, 3), nullptr);
  EXPECT_EQ(read->GetIcon(0), nullptr);  // no portrait
}

TEST_F(ArtInfoTest, IndependentReadersSeeTheStreamsAndPictures) {
  // The reference script needs both Python modules; without them the test is skipped and does not
  // fail.
  if (std::system("/usr/bin/python3 -c 'import olefile, PIL' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-olefile and python3-pil are not installed";
  std::string big = Source("big", 1000, 500);
  std::string path = m_root + "/checked.oart";
  CollectionInfo c = Collection("Painter", 1);
  // A portrait is stored under the stream name set here, from the separate list of portrait files
  // handed to SaveToFile.
  c.portraitStream = "portrait";
  ArtInfo info;
  info.AddCollection(c);
  info.SaveToFile(path.c_str(), {{big}}, {{0}}, {big}, {0});
  std::string out = m_root + "/listing.txt";
  std::string command = "/usr/bin/python3 '" + std::string(OZ_TEST_DATA_DIR) + "/../reference/check_oart.py' " + path + " > " + out;
  // The script must end with status 0; its listing goes to a file, which is then searched for the
  // expected lines.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string listing = wftest::ReadAll(out);
  EXPECT_NE(listing.find("ArtInfo\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(c.pictures[0].streamName + " 400x200 JPEG"), std::string::npos) << listing;
  // The same 1000 by 500 source gives a much smaller portrait, still two to one.
  EXPECT_NE(listing.find("portrait 80x40 JPEG"), std::string::npos) << listing;
}

TEST_F(ArtInfoTest, DescriptionIsABoostTextArchive) {
  ArtInfo info;
  info.AddCollection(Collection("A", 1));
  std::string text = info.SaveToBytes();
  // The archive writes a text as its length and then its characters: "serialization::archive" has
  // 22. In the same way the name A appears as "1 A" below.
  EXPECT_EQ(text.rfind("22 serialization::archive 18 ", 0), 0u) << text;
  EXPECT_NE(text.find(" 1 A "), std::string::npos) << text;
  std::unique_ptr<ArtInfo> back(ArtInfo::ReadFromBytes(text));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCollections().size(), 1u);
  EXPECT_EQ(back->GetCollections()[0].pictures[0].title, "A picture 0");
}

TEST_F(ArtInfoTest, StreamNamesAreNewForEveryTitle) {
  PictureInfo p;
  p.SetTitle("one");
  std::string first = p.GetFileName();
  // The same title again must still give another stream name, so pictures with equal titles can
  // share a file without overwriting each other.
  p.SetTitle("one");
  EXPECT_NE(p.GetFileName(), first);
  EXPECT_FALSE(first.empty());
}

TEST_F(ArtInfoTest, SavingIntoAFileAddsItsCollections) {
  std::string source = Source("s", 50, 40);
  std::string path = m_root + "/two.oart";
  CollectionInfo first = Collection("First", 1);
  WriteFile(path, {first}, source);
  // Saving to a path that already holds a file keeps its collections and adds the new one after
  // them.
  WriteFile(path, {Collection("Second", 2)}, source);
  std::unique_ptr<ArtInfo> read(ArtInfo::ReadArtInfo(path.c_str()));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->GetCollections().size(), 2u);
  EXPECT_EQ(read->GetCollections()[0].name, "First");
  EXPECT_EQ(read->GetCollections()[1].name, "Second");
  // The first collection's picture must survive the second save, not just its description. At 50
  // by 40 it is below the box and keeps its size.
  EXPECT_EQ(StreamSize(path, first.pictures[0].streamName), CSize(50, 40));
}

TEST_F(ArtInfoTest, WritingErrors) {
  ArtInfo info;
  info.AddCollection(Collection("A", 1));
  std::string path = m_root + "/bad.oart";
  // The one collection has no list of source files, so the lists do not match the description and
  // saving throws.
  EXPECT_THROW(info.SaveToFile(path.c_str(), {}, {}, {}, {}), Exception);
  try {
    info.SaveToFile(path.c_str(), {{m_root + "/missing.png"}}, {{0}}, {}, {});
    // FAIL is reached only if nothing was thrown. The message expected below names the file that
    // could not be read.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), CString((m_root + "/missing.png could not be read.\nThe file was skipped.").c_str()));
  }
}

TEST_F(ArtInfoTest, DamagedFilesReadAsNoneAndStayOnDisk) {
  std::string source = Source("s", 20, 20);
  std::string good = m_root + "/good.oart";
  WriteFile(good, {Collection("A", 2)}, source);
  std::string bytes = wftest::ReadAll(good);

  std::string truncated = m_root + "/truncated.oart";
  // Half of a valid file: the beginning is right, but what it refers to is cut off.
  wftest::WriteAll(truncated, bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(ArtInfo::ReadArtInfo(truncated.c_str()), nullptr);
  EXPECT_TRUE(fs::exists(truncated));

  // A description claiming 10^9 pictures in a few bytes, and one whose
  // text is longer than its stream.
  std::string text = [] {
    ArtInfo info;
    info.AddCollection(Collection("A", 1));
    return info.SaveToBytes();
  }();
  // The unchanged text must parse first; only then do the nulls below come from the edits.
  std::unique_ptr<ArtInfo> parsed(ArtInfo::ReadFromBytes(text));
  ASSERT_TRUE(parsed);
  // The picture list after the empty portrait text: its class information
  // "0 0", then the count.
  const std::string pictureList = "1500-1560 0  0 0 1 ";
  std::size_t at = text.find(pictureList);
  ASSERT_NE(at, std::string::npos) << text;
  std::string huge = text;
  // Only the count changes, from 1 to 1000000000, while the data behind it still describes one
  // picture. The reader has to refuse it.
  huge.replace(at, pictureList.size(), "1500-1560 0  0 0 1000000000 ");
  EXPECT_EQ(ArtInfo::ReadFromBytes(huge), nullptr);
  // The collection list's count, after the class information of the
  // description and of the list.
  const std::string collectionList = "22 serialization::archive 18 0 0 0 0 1 ";
  // Checks that the text really begins with this prefix, as the next line cuts off exactly that
  // many characters and puts a changed prefix in their place.
  ASSERT_EQ(text.rfind(collectionList, 0), 0u) << text;
  std::string manyCollections = "22 serialization::archive 18 0 0 0 0 1000000000 " + text.substr(collectionList.size());
  EXPECT_EQ(ArtInfo::ReadFromBytes(manyCollections), nullptr);
  std::string longText = text;
  // The name's length goes from 1 to 999999999, far beyond the end of the text.
  longText.replace(longText.find(" 1 A "), 5, " 999999999 A ");
  EXPECT_EQ(ArtInfo::ReadFromBytes(longText), nullptr);
  EXPECT_EQ(ArtInfo::ReadFromBytes(""), nullptr);
  // A signature claiming 22 GB (the archive would make room for it).
  EXPECT_EQ(ArtInfo::ReadFromBytes("22236773520" + text.substr(2)), nullptr);
  EXPECT_EQ(ArtInfo::ReadFromBytes("22 serialization::archive 18 0 0 99999999999"), nullptr);

  std::string claimed = m_root + "/claimed.oart";
  StructuredStorageWriter writer;
  ASSERT_TRUE(writer.Create(claimed.c_str()));
  // Puts the description with the huge count into a well-formed storage file, so that the refusal
  // is also checked on the way through ReadArtInfo.
  ASSERT_TRUE(writer.AddStream("ArtInfo", huge.data(), huge.size()));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ArtInfo::ReadArtInfo(claimed.c_str()), nullptr);

  std::string noDescription = m_root + "/nodescription.oart";
  ASSERT_TRUE(writer.Create(noDescription.c_str()));
  // The storage file is valid but has no stream named "ArtInfo", and without a description it is
  // not a picture file.
  ASSERT_TRUE(writer.AddStream("1234", "x", 1));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ArtInfo::ReadArtInfo(noDescription.c_str()), nullptr);

  // The catalogue skips them all and keeps the good file's painter.
  ProgressArt::ResetForFolders({m_root});
  // The folder now holds four files and only one is readable. A single painter gets no random
  // entry beside it, so the count is 1.
  EXPECT_EQ(ProgressArt::GetNumArtists(), 1);
  EXPECT_TRUE(fs::exists(claimed));
}

TEST_F(ArtInfoTest, MissingPaintingStreamGivesNoBitmapButKeepsItsTitle) {
  std::string source = Source("s", 20, 20);
  std::string path = m_root + "/pictures.oart";
  CollectionInfo c = Collection("A", 2);
  WriteFile(path, {c}, source);
  // Rewrite the file without the second painting's stream.
  StructuredStorage storage;
  ASSERT_TRUE(storage.Open(path.c_str()));
  StructuredStorageWriter writer;
  std::string copy = m_root + "/copy.oart";
  ASSERT_TRUE(writer.Create(copy.c_str()));
  for (const std::string& name : storage.ElementNames()) {
    // Each stream is copied except the second painting's; the description still lists that
    // painting.
    if (name == c.pictures[1].streamName) continue;
    auto s = storage.OpenStream(name);
    std::string bytes(static_cast<std::size_t>(s->Size()), '\0');
    s->Read(bytes.data(), bytes.size());
    writer.AddStream(name, bytes.data(), bytes.size());
  }
  ASSERT_TRUE(writer.Close());
  std::unique_ptr<ArtInfo> read(ArtInfo::ReadArtInfo(copy.c_str()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetImage(0, 1), nullptr);
  // Titles come from the description stream, so they do not depend on the painting's own stream.
  EXPECT_EQ(read->GetCollections()[0].pictures[1].title, "A picture 1");
}

class ProgressArtTest : public ArtInfoTest {};

TEST_F(ProgressArtTest, NoPictureFiles) {
  ProgressArt::ResetForFolders({m_root});
  EXPECT_EQ(ProgressArt::GetNumArtists(), 0);
  // Painting -1 asks for the painter's entry itself and not for the artist of one painting. With
  // no painters at all, entry 0 is already the random one.
  EXPECT_EQ(ProgressArt::GetArtistName(0, -1), "<Random>");
  EXPECT_EQ(ProgressArt::GetPainting(0, 0), nullptr);
}

TEST_F(ProgressArtTest, CatalogueOfTwoCollections) {
  std::string source = Source("s", 30, 20);
  WriteFile(m_root + "/a.oart", {Collection("Three", 3)}, source);
  fs::create_directories(m_root + "/plugins");
  WriteFile(m_root + "/plugins/b.oart", {Collection("Two", 2)}, source);
  ProgressArt::ResetForFolders({m_root, m_root + "/plugins"});
  // Two painters and the random entry, which comes after them at index 2.
  EXPECT_EQ(ProgressArt::GetNumArtists(), 3);
  EXPECT_EQ(ProgressArt::GetNumPaintings(0), 3);
  EXPECT_EQ(ProgressArt::GetNumPaintings(1), 2);
  // The random painter offers the paintings of all collections: 3 + 2 = 5, numbered 0 to 4.
  EXPECT_EQ(ProgressArt::GetNumPaintings(2), 5);
  EXPECT_EQ(ProgressArt::GetArtistName(2, -1), "<Random>");
  EXPECT_EQ(ProgressArt::GetArtistName(1, -1), "Two");
  // Painting 4 of the random painter is painting 1 of painter 1.
  EXPECT_EQ(ProgressArt::GetPaintingName(2, 4), "Two picture 1");
  EXPECT_EQ(ProgressArt::GetArtistName(2, 4), "Two");
  // 5 is one past the random painter's last painting, as 3 is for the first painter; both give an
  // empty name.
  EXPECT_EQ(ProgressArt::GetPaintingName(2, 5), "");
  EXPECT_EQ(ProgressArt::GetPaintingName(0, 3), "");
  EXPECT_EQ(ProgressArt::GetArtistLifeSpan(0, 0), "1500-1560");
  // The handle belongs to the caller, who deletes it below.
  HBITMAP painting = ProgressArt::GetPainting(2, 4);
  EXPECT_NE(painting, nullptr);
  if (painting) ::DeleteObject(painting);
  // This is the size given in the collections' descriptions, not that of the stored 30 by 20
  // pictures. The point holds width and height.
  EXPECT_EQ(ProgressArt::GetMaxBitmapSize(), CPoint(400, 200));
  // With entries 0 to 2, the 7 is out of range and falls back to 0, whereas -1 is accepted and
  // kept as it is.
  ProgressArt::SetPreferedArtist(7);
  EXPECT_EQ(ProgressArt::GetPreferedArtist(), 0);
  ProgressArt::SetPreferedArtist(-1);
  EXPECT_EQ(ProgressArt::GetPreferedArtist(), -1);
}

TEST_F(ProgressArtTest, OneCollectionHasNoRandomPainter) {
  WriteFile(m_root + "/a.oart", {Collection("Only", 2)}, Source("s", 10, 10));
  ProgressArt::ResetForFolders({m_root});
  EXPECT_EQ(ProgressArt::GetNumArtists(), 1);
}

}  // namespace

#include <algorithm>
#include <set>

#include "winframework/progress/BreakDialog.h"
#include "winframework/tests/ProgressTestSupport.h"

namespace {

class BreakPicturesTest : public wftest::ProgressWorld {};

TEST_F(BreakPicturesTest, RandomPainterShowsAllPaintingsInOneShuffledCycle) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  {
    std::string source = m_root + "/s.png";
    Gdiplus::Bitmap bitmap(30, 20);
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<Gdiplus::ImageCodecInfo> codecs(count);
    Gdiplus::GetImageEncoders(count, size, codecs.data());
    std::wstring wide(source.begin(), source.end());
    ASSERT_EQ(bitmap.Save(wide.c_str(), &codecs[2].Clsid), Gdiplus::Ok);
    // Writes one file with a single collection of n pictures, all from the same source image. The
    // titles are the name and a number, such as "Three0", so they are all different and can be
    // told apart in the window.
    auto write = [&](const std::string& path, const std::string& name, int n) {
      CollectionInfo c;
      c.name = name;
      c.paintingWidth = 30;
      c.paintingHeight = 20;
      for (int i = 0; i < n; ++i) {
        PictureInfo p;
        p.SetTitle(name + std::to_string(i));
        c.pictures.push_back(p);
      }
      ArtInfo info;
      info.AddCollection(c);
      // The outer list has one entry for the file's one collection, and the inner one repeats the
      // source and a turn of 0 for each picture.
      info.SaveToFile(path.c_str(), {std::vector<std::string>(n, source)}, {std::vector<int>(n, 0)}, {}, {});
    };
    write(m_root + "/a.oart", "Three", 3);
    write(m_root + "/b.oart", "Two", 2);
  }
  ProgressArt::ResetForFolders({m_root});
  // Entry 2 is the random painter, behind the two real ones, so the window draws from all five
  // paintings.
  ProgressArt::SetPreferedArtist(2);
  // A fixed seed is set before the window exists, so that each run shuffles in the same way.
  BreakDialog::SetShuffleSeed(5);
  {
    Progress p(nullptr, "Pictures", 0, 10, false, true, true);
    BreakDialog* window = p.GetBreakDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->PicturesShown());
    std::vector<int> order = window->PictureOrder();
    // This must be an ASSERT: the comparison below reads as many expected values as the order has,
    // and there are just five.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<int>{0, 1, 2, 3, 4}.begin()));
    std::set<std::string> titles, artists;
    // Five steps through a cycle of five show each painting once, wherever the window starts. A
    // repeated painting would leave the set of titles one short.
    for (int i = 0; i < 5; ++i) {
      window->NextPicture();
      CString title, artist;
      window->GetDlgItemText(BreakDialog::kPaintingLabelId, title);
      window->GetDlgItemText(BreakDialog::kArtistLabelId, artist);
      titles.insert(static_cast<const char*>(title));
      artists.insert(static_cast<const char*>(artist));
    }
    EXPECT_EQ(titles, (std::set<std::string>{"Three0", "Three1", "Three2", "Two0", "Two1"}));
    EXPECT_EQ(artists, (std::set<std::string>{"Three\n", "Two\n"}));
    // The painting is drawn centred in its area.
    Progress::Show();
    EXPECT_TRUE(m_driver->RenderPng(*window, m_root + "/break.png"));
  }
  {
    // A second window is opened after the first one has gone, and it must again get a full order
    // of five.
    Progress again(nullptr, "Pictures", 0, 10, false, true, true);
    EXPECT_EQ(again.GetBreakDialog()->PictureOrder().size(), 5u);
  }
  // The seed and the catalogue outlast the windows, so both are put back for later tests before
  // GDI+ is stopped.
  BreakDialog::SetShuffleSeed(0);
  ProgressArt::ResetForFolders({});
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
