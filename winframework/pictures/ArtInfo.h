#pragma once
// Picture collection files (".oart"): an OLE compound file holding the
// description "ArtInfo" (a text archive of the collections: painter, life
// span, portrait, paintings with their titles) and one JPEG stream per
// painting and portrait. ArtInfo is the description in memory; it reads a
// file, hands out the pictures as bitmaps, and writes or extends a file
// from source images.
//
// The archive is Boost.Serialization's text archive as Boost 1.74 writes
// it (library version 18 in its header); archives of older versions down
// to those of 1.36 read as well. Reading never throws: a damaged file reads
// as none, and every count and length in it is checked against the bytes
// of its stream first.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

class PictureInfo {
public:
  const std::string& GetTitle() const { return title; }
  const std::string& GetFileName() const { return streamName; }
  // Sets the title and gives the picture a new stream name (the decimal
  // text of a unique number).
  void SetTitle(const std::string& text);

  std::string title;
  std::string streamName;
};

class CollectionInfo {
public:
  std::int32_t paintingWidth = 0;
  std::int32_t paintingHeight = 0;
  std::int32_t portraitWidth = 0;
  std::int32_t portraitHeight = 0;
  std::string name;
  std::string lifeSpan;
  std::string portraitStream;
  std::vector<PictureInfo> pictures;
  std::string sourceFile;  // where it was read from; not stored
};

class ArtInfo {
public:
  static constexpr int nMaxPixWidth = 400;
  static constexpr int nMaxPixHeight = 400;
  static constexpr int nMaxPortraitWidth = 80;
  static constexpr int nMaxPortraitHeight = 80;

  ArtInfo();
  ~ArtInfo();
  ArtInfo(const ArtInfo&) = delete;
  ArtInfo& operator=(const ArtInfo&) = delete;

  // A new description read from a picture file (the caller deletes it), or
  // null when the file is missing, no compound file, or damaged.
  static ArtInfo* ReadArtInfo(const char* path);
  // The same from the bytes of an "ArtInfo" stream (null when damaged).
  static ArtInfo* ReadFromBytes(const std::string& bytes);

  // Writes this description and its pictures into the file, adding to what
  // the file holds. paintingFiles and paintingTurns: per collection, the
  // source image and its right-angle turns (clockwise) of each picture;
  // portraitFiles and portraitTurns: per collection (an empty path for no
  // portrait). Throws the system Exception on a source that cannot be
  // read, a stream that cannot be written or arguments that do not fit.
  void SaveToFile(const char* path, const std::vector<std::vector<std::string>>& paintingFiles,
                  const std::vector<std::vector<int>>& paintingTurns, const std::vector<std::string>& portraitFiles,
                  const std::vector<int>& portraitTurns);

  const std::vector<CollectionInfo>& GetCollections() const { return m_collections; }
  std::vector<CollectionInfo>& GetCollections() { return m_collections; }
  void AddCollection(const CollectionInfo& collection) { m_collections.push_back(collection); }
  void AddArtInfo(const ArtInfo& other);
  void Clear() { m_collections.clear(); }

  // Bitmaps (the caller deletes them), null when there is none.
  HBITMAP GetIcon(int collection) const;
  HBITMAP GetImage(int collection, int picture) const;

  // The description as the "ArtInfo" stream holds it.
  std::string SaveToBytes() const;

private:
  static HBITMAP GetBitMap(const std::string& file, const std::string& streamName);

  std::vector<CollectionInfo> m_collections;
  std::uintptr_t m_gdiplusToken = 0;
};
