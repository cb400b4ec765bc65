#pragma once
// The process-wide catalogue of the pictures the break window shows: the
// collections of every picture file ("*.oart") in the program's folder and
// in the plug-in folder, one collection per painter, loaded on first use.
// Painters 0..n-1 are the collections; with two or more, painter n is the
// random painter "<Random>", whose paintings are those of all collections
// numbered through in catalogue order. All operations may be called from
// any thread.
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

class ArtInfo;

class ProgressArt {
public:
  static void Init();
  static int GetNumArtists();
  static int GetNumPaintings(int painter);
  static std::string GetArtistName(int painter, int painting);
  static std::string GetArtistLifeSpan(int painter, int painting);
  // Bitmaps belong to the caller, who deletes them (DeleteObject); null
  // when there is none.
  static HBITMAP GetArtistPortrait(int painter, int painting);
  static HBITMAP GetPainting(int painter, int painting);
  static std::string GetPaintingName(int painter, int painting);
  static int GetPreferedArtist();
  // Stores painter when it is below GetNumArtists() (a negative one
  // switches pictures off), else 0.
  static void SetPreferedArtist(int painter);
  static CPoint GetMaxBitmapSize();
  static CPoint GetMaxPortraitSize();

  // Loads the given folders instead of the program's and the plug-in
  // folder at the next use (tests; an empty list loads nothing).
  static void ResetForFolders(const std::vector<std::string>& folders);

private:
  static void LoadPainters(const std::string& folder);
  static bool Resolve(int& painter, int& painting);
};
