/*
 * Lets the user reduce a series to chosen intervals, optionally averaged, and shows how many
 * points would remain. Page 1 decides whether to reduce at all; page 2 keeps a list of intervals,
 * and its edits end in Recount, which writes them to the shared USDConstraints, hands that to the
 * reader and reads back the column count. Page 1 must have stored its choice before that count
 * reflects the intervals. The interval list can also be saved to a small binary file and loaded
 * again.
 */
#include "fileimport/spectral/USDImportWizard.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDConstraints.h"
#include "platform/win/MessageBox.h"
#include "utilities/strings/OvString.h"
#include "utilities/validation/NordveFilterValidator.h"

namespace {

// printf into a growing string, in the user's locale (the wizard shows and
// edits numbers as the user writes them).
std::string FormatWizardText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatWizardText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf only measures and uses up args, so the second one needs its own copy. A
  // formatting error gives an empty string.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// The integer a text starts with, read from at most its first 20 characters.
int LeadingInteger(const std::string& text) { return std::atoi(text.substr(0, 20).c_str()); }

// The starts come first, then the ends: a count of 2 needs exactly 20 bytes, with starts at
// offsets 4 and 8 and ends at 12 and 16. The count is range-checked before it enters the size
// computation, and intervals is not touched on failure.
bool ParseIntervalBytes(const std::string& bytes, std::vector<std::pair<float, float>>& intervals) {
  if (bytes.size() < 4) return false;
  std::int32_t count = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  count = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                    static_cast<std::uint32_t>(data[2]) << 16 |
                                    static_cast<std::uint32_t>(data[3]) << 24);
  if (count < 0 || count > USDImportWiz2::kMaxIntervals) return false;
  if (bytes.size() != 4 + 8 * static_cast<std::size_t>(count)) return false;
  auto floatAt = [&](std::size_t offset) {
    const std::uint32_t bits = static_cast<std::uint32_t>(data[offset]) |
                               static_cast<std::uint32_t>(data[offset + 1]) << 8 |
                               static_cast<std::uint32_t>(data[offset + 2]) << 16 |
                               static_cast<std::uint32_t>(data[offset + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  intervals.clear();
  for (std::int32_t i = 0; i < count; ++i)
    intervals.emplace_back(floatAt(4 + 4 * static_cast<std::size_t>(i)),
                           floatAt(4 + 4 * static_cast<std::size_t>(count + i)));
  return true;
}

// Appends four bytes, lowest first: the bits 0x3F800000 of 1.0f become 00 00 80 3F. The interval
// count goes through here too, as a plain integer.
void AppendLittleEndianFloat(std::string& bytes, std::uint32_t bits) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

// ---- Page 1 ----------------------------------------------------------------

USDImportWiz::USDImportWiz(USDConstraints* constraints, USDImportSource* reader, int format)
    : constraints_(constraints), reader_(reader), format_(format) {}

void USDImportWiz::OnInitDialog() {
  includeOrdinalsChecked = constraints_->includeOrdinalValues;
  const int points =
      (format_ == GalacticSPC || format_ == AIAChromatography) && reader_ ? reader_->GetNumCols() - 2 : 0;
  pointCountText = FormatWizardText("Your dataset contain %d ordinal values.", points);
  // Long series start with reduction preselected: 1999 points leave it off, 2000 turn it on. An
  // unknown format or a missing reader counts as 0 points.
  reduceChecked = points >= 2000;
}

unsigned USDImportWiz::OnSetActive() { return Enabler(); }

unsigned USDImportWiz::Enabler() {
  // Reducing needs the intervals of page 2, hence Next; otherwise the wizard can end here.
  buttons = reduceChecked ? USDWizardNext : USDWizardFinish;
  return buttons;
}

void USDImportWiz::OnWizardNext() {
  // While useAllPoints is true, USDBase ignores the intervals, so this has to be stored before
  // page 2's counts mean anything.
  constraints_->useAllPoints = !reduceChecked;
  constraints_->includeOrdinalValues = includeOrdinalsChecked;
}

bool USDImportWiz::OnWizardFinish() {
  OnWizardNext();
  // Intervals left from earlier settings or from a visit to page 2 are dropped, since this way of
  // finishing imports without them.
  constraints_->SetIntervals(nullptr, nullptr, 0);
  return true;
}

// ---- Page 2 ----------------------------------------------------------------

USDImportWiz2::USDImportWiz2(USDConstraints* constraints, USDImportSource* reader, int format)
    : constraints_(constraints), reader_(reader), format_(format) {}

int USDImportWiz2::Message(const std::string& text, unsigned type) const {
  return ImportUserInterface::Get().MessageBox(nullptr, text.c_str(), caption_.c_str(), type);
}

void USDImportWiz2::OnInitDialog(const char* caption) {
  caption_ = caption ? caption : "";
  removeEnabled = false;
  averageEditEnabled = false;
  const bool spc = format_ == USDImportWiz::GalacticSPC && reader_;
  const bool aia = format_ == USDImportWiz::AIAChromatography && reader_;
  if (spc) {
    const double first = reader_->GetFirstPoint();
    const double last = reader_->GetLastPoint();
    fileInfoText =
        FormatWizardText("Range: [%g .. %g]\nPoint spacing: %g", first, last, reader_->GetPointSpacing());
    pointCountText = FormatWizardText("Number of points: %d", reader_->GetNumCols() - 2);
    // %g keeps six significant digits, so an unedited bound moves by at most about 5e-6 relative,
    // which stays within the 1e-5 tolerance of USDBase.
    fromText = FormatWizardText("%g", first);
    toText = FormatWizardText("%g", last);
  } else if (aia) {
    const std::string unit = reader_->GetRetentionUnit();
    // Both texts take the same three number and unit pairs in the same order, because one call
    // below serves them both.
    const char* format = reader_->GetNumberOfSelectedFiles() >= 2
                             ? "Start of data acquisition: %g %s.\nLongest run time in files: %g %s.\n"
                               "Sampling interval: %g %s."
                             : "Start of data acquisition: %g %s.\nTotal run time: %g %s.\nSampling interval: %g %s.";
    const double delay = reader_->GetDelay();
    const double end = reader_->GetEndTime();
    fileInfoText = FormatWizardText(format, delay, unit.c_str(), end, unit.c_str(), reader_->GetSamplingInterval(),
                                    unit.c_str());
    pointCountText = FormatWizardText("Number of points: %d", reader_->GetNumCols() - 2);
    fromText = FormatWizardText("%g", delay);
    toText = FormatWizardText("%g", end);
  } else {
    fileInfoText = "No information available.";
    pointCountText.clear();
    fromText = "0";
    toText = "0";
  }
  Recount();
}

unsigned USDImportWiz2::OnSetActive() {
  buttons = USDWizardBack | USDWizardFinish;
  return buttons;
}

void USDImportWiz2::OnAdd() {
  FloatValidator validator(caption_.c_str());
  for (const std::string* text : {&fromText, &toText}) {
    if (!validator.IsValid(text->c_str())) {
      Message(validator.GetErrorMessage(), MB_ICONERROR);
      return;
    }
  }
  double from = 0, to = 0;
  if (!OvString::ToDouble(fromText.c_str(), from) || !OvString::ToDouble(toText.c_str(), to)) return;
  // The filter expects start <= end, but an axis may run downwards: From 4000 and To 400 become
  // [400 .. 4000].
  InsertInterval(static_cast<float>(std::min(from, to)), static_cast<float>(std::max(from, to)));
  Recount();
}

bool USDImportWiz2::InsertInterval(float start, float end) {
  if (static_cast<int>(intervals_.size()) >= kMaxIntervals) {
    Message(FormatWizardText("The internal limit on maximum number of allowed ranges (%d) is now reached.",
                             kMaxIntervals),
            MB_ICONERROR);
    return false;
  }
  bool added = false;
  // Tested before overlaps, because an identical interval also overlaps itself and would otherwise
  // bring up the warning.
  const auto same = [&](const std::pair<float, float>& i) { return i.first == start && i.second == end; };
  // Both ends belong to an interval, so touching counts as overlapping: [2 .. 3] is refused next
  // to [1 .. 2].
  const auto overlaps = [&](const std::pair<float, float>& i) { return start <= i.second && end >= i.first; };
  if (std::any_of(intervals_.begin(), intervals_.end(), same)) {
    // The same interval again: nothing to say.
  } else if (std::any_of(intervals_.begin(), intervals_.end(), overlaps)) {
    Message("Please use non overlapping intervals", MB_ICONWARNING);
  } else {
    // Keeps an ascending list ascending: [3 .. 4] added to [1 .. 2] and [5 .. 6] goes before the
    // latter, the first whose end exceeds 3.
    const auto before = std::find_if(intervals_.begin(), intervals_.end(),
                                     [&](const std::pair<float, float>& i) { return i.second > start; });
    intervals_.insert(before, {start, end});
    RefillList();
    fromFocused = true;
    added = true;
  }
  // Also reached when the interval was refused as a duplicate or an overlap, but not when the
  // limit was hit; OnDefaults counts on this.
  removeEnabled = true;
  return added;
}

void USDImportWiz2::RefillList() {
  listLines.clear();
  for (const auto& [start, end] : intervals_)
    listLines.push_back(FormatWizardText("[%g .. %g]", static_cast<double>(start), static_cast<double>(end)));
  // The selection holds line indexes of the old list, which no longer fit after a refill.
  selection.clear();
}

void USDImportWiz2::OnRemove() {
  if (selection.empty()) return;
  std::vector<int> selected = selection;
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  int removed = 0;
  for (int line : selected) {
    const int index = line - removed;
    if (index < 0 || index >= static_cast<int>(intervals_.size())) continue;
    // The bounds go back into the edit fields, so the last removed interval can be corrected and
    // added again.
    fromText = FormatWizardText("%g", static_cast<double>(intervals_[index].first));
    toText = FormatWizardText("%g", static_cast<double>(intervals_[index].second));
    intervals_.erase(intervals_.begin() + index);
    ++removed;
  }
  RefillList();
  Recount();
}

void USDImportWiz2::OnSave(const std::string& path) {
  if (intervals_.empty()) {
    Message("There are no regions to save.", MB_ICONERROR);
    return;
  }
  if (path.empty()) return;
  if (!WriteIntervalFile(path, intervals_))
    Message("Internal Error: Write failed.\n\nSorry.", MB_ICONERROR);
  else
    Message("The intervals have been saved for this project.", MB_ICONINFORMATION);
}

void USDImportWiz2::OnLoad(const std::string& path) {
  if (path.empty()) return;
  std::vector<std::pair<float, float>> loaded;
  if (!ReadIntervalFile(path, loaded)) {
    Message("Internal Error: Read failed.\n\nSorry.", MB_ICONERROR);
    // A failed read empties the list on the page, whereas a cancelled dialog leaves it as it was.
    loaded.clear();
  }
  intervals_ = std::move(loaded);
  RefillList();
  Recount();
}

void USDImportWiz2::OnDefaults() {
  std::vector<std::pair<float, float>> defaults;
  if (format_ == USDImportWiz::GalacticSPC && reader_) {
    const double first = reader_->GetFirstPoint();
    const double last = reader_->GetLastPoint();
    // The first point of a descending axis is its largest, so the pair is ordered here as in
    // OnAdd.
    defaults.emplace_back(static_cast<float>(std::min(first, last)), static_cast<float>(std::max(first, last)));
  } else if (format_ == USDImportWiz::AIAChromatography && reader_) {
    defaults = reader_->GetPeakRanges();
    // Peaks beyond the limit are cut off, because neither InsertInterval nor the interval file
    // takes more than kMaxIntervals.
    if (static_cast<int>(defaults.size()) > kMaxIntervals) defaults.resize(kMaxIntervals);
    if (defaults.empty())
      defaults.emplace_back(static_cast<float>(reader_->GetDelay()), static_cast<float>(reader_->GetEndTime()));
  } else {
    Message("No default values could be found.", MB_ICONERROR);
    Recount();
    return;
  }
  // The defaults replace the current list; they are not merged into it.
  intervals_ = defaults;
  RefillList();
  // Offered once more as if added: refused as a duplicate, which enables
  // Remove (or, with 200 intervals, shows the limit).
  InsertInterval(intervals_.front().first, intervals_.front().second);
  Recount();
}

void USDImportWiz2::OnAverageSwitch(bool checked) {
  averageChecked = checked;
  averageEditEnabled = checked;
  Recount();
}

void USDImportWiz2::OnAverageTextChanged(const std::string& text) {
  averageText = text;
  // Runs on each edit, so an emptied field shows N/A until a usable count is typed.
  Recount();
}

void USDImportWiz2::OnSelectionChanged(const std::vector<int>& selected) {
  selection = selected;
  removeEnabled = !selection.empty();
}

// Takes the leading digits, so "5 pts" gives 5. Empty or non-numeric text gives 0, which the
// callers refuse as less than 1.
int USDImportWiz2::AverageCountFromText() const { return LeadingInteger(averageText); }

void USDImportWiz2::Recount() {
  // On these early returns the constraints keep what was stored last. That does not get through
  // Finish, which refuses both an empty list and a bad averaging count.
  if (intervals_.empty()) {
    resultText = "N/A";
    return;
  }
  if (averageChecked && AverageCountFromText() < 1) {
    resultText = "N/A";
    return;
  }
  // 0 turns averaging off, as USDBase averages only for counts above 1.
  constraints_->averageCount = averageChecked ? AverageCountFromText() : 0;
  std::vector<float> starts, ends;
  for (const auto& [start, end] : intervals_) {
    starts.push_back(start);
    ends.push_back(end);
  }
  constraints_->SetIntervals(starts.data(), ends.data(), static_cast<int>(intervals_.size()));
  if ((format_ == USDImportWiz::GalacticSPC || format_ == USDImportWiz::AIAChromatography) && reader_) {
    // The reader must have the new settings before it is asked for its columns. It reports two
    // more than the kept points, so 152 columns show as "150".
    reader_->SetConstraints(*constraints_);
    resultText = FormatWizardText("%d", reader_->GetNumCols() - 2);
  } else {
    resultText = "0";
  }
}

bool USDImportWiz2::OnWizardFinish() {
  if (averageChecked && AverageCountFromText() < 1) {
    Message("Invalid value in 'use average' edit field. ", MB_ICONERROR);
    return false;
  }
  constraints_->averageCount = averageChecked ? AverageCountFromText() : 0;
  if (intervals_.empty()) {
    Message("There are no specified intervals to import.", MB_ICONERROR);
    return false;
  }
  // Relies on the text left by the last Recount. "N/A" parses as 0 and is refused like a count of
  // 0 points.
  if (LeadingInteger(resultText) <= 0) {
    Message("The intervals you have specified will leave no data to import. \n"
            "Please make sure that the intervals are correct.",
            MB_ICONERROR);
    return false;
  }
  std::vector<float> starts, ends;
  for (const auto& [start, end] : intervals_) {
    starts.push_back(start);
    ends.push_back(end);
  }
  constraints_->SetIntervals(starts.data(), ends.data(), static_cast<int>(intervals_.size()));
  return true;
}

bool USDImportWiz2::WriteIntervalFile(const std::string& path, const std::vector<std::pair<float, float>>& intervals) {
  if (static_cast<int>(intervals.size()) > kMaxIntervals) return false;
  std::string bytes;
  const auto count = static_cast<std::uint32_t>(intervals.size());
  AppendLittleEndianFloat(bytes, count);
  // Two passes over the list put the starts before the ends, the order ParseIntervalBytes reads.
  for (int half = 0; half < 2; ++half)
    for (const auto& interval : intervals) {
      const float value = half == 0 ? interval.first : interval.second;
      std::uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      AppendLittleEndianFloat(bytes, bits);
    }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only at that point still shows in the stream
  // state returned below.
  out.close();
  return static_cast<bool>(out);
}

bool USDImportWiz2::ReadIntervalFile(const std::string& path, std::vector<std::pair<float, float>>& intervals) {
  intervals.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A valid file holds at most 4 + 8 * 200 bytes, twice that with CR LF.
  constexpr std::size_t kLargestFile = 2 * (4 + 8 * kMaxIntervals);
  // One byte more than the largest acceptable file, 3208 bytes, so that a longer file is noticed
  // without reading it whole.
  std::string bytes(kLargestFile + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kLargestFile) return false;
  // The bytes are tried as they are first, because a correct file may contain the pair CR LF
  // inside its numbers, and removing it would break the file.
  if (ParseIntervalBytes(bytes, intervals)) return true;
  // Written through a text-mode stream on Windows: every LF became CR LF.
  std::string untranslated;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR is data and stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    untranslated.push_back(bytes[i]);
  }
  // An equal size means nothing was dropped, and a second parse would fail in the same way.
  if (untranslated.size() != bytes.size() && ParseIntervalBytes(untranslated, intervals)) return true;
  intervals.clear();
  return false;
}

// ---- The sheet -------------------------------------------------------------

bool RunUSDImportWizard(const char* title, USDConstraints& constraints, USDImportSource& reader, int format) {
  // Both pages point to the same constraints and reader and live on this stack frame, so the
  // window layer must not use them after RunWizard returns. The constraints are edited in place,
  // so changes made before a cancel remain in them.
  USDImportWiz page1(&constraints, &reader, format);
  USDImportWiz2 page2(&constraints, &reader, format);
  return SpectralImportUserInterface::Get().RunWizard(title, page1, page2);
}
