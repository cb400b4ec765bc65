/*
 * Copies, compares and stores the settings of a wavelet transform. Records are written as a
 * directory of nine numbered entries, and the older flat layout can still be read. A new setting
 * has to be added to the assignment, the writer and the directory reader together, or it is lost
 * on the way.
 */
#include "spectral/WaveletOptions.h"

#include <istream>
#include <ostream>

#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(WaveletOptions, 2, "WaveletOptions")

WaveletOptions& WaveletOptions::operator=(const WaveletOptions& other) {
  // m_started isn't copied, because it belongs to a streaming pass of one object and not to the
  // settings.
  m_dsCalc = other.m_dsCalc;
  m_detrend = other.m_detrend;
  m_function = other.m_function;
  m_order = other.m_order;
  m_byDetails = other.m_byDetails;
  m_bestBasis = other.m_bestBasis;
  m_target = other.m_target;
  m_fastPlot = other.m_fastPlot;
  m_usePadding = other.m_usePadding;
  return *this;
}

// m_fastPlot and m_usePadding take no part, so options that differ only in these two compare
// equal.
bool WaveletOptions::operator==(const WaveletOptions& other) const {
  return m_dsCalc == other.m_dsCalc && m_detrend == other.m_detrend && m_function == other.m_function &&
         m_order == other.m_order && m_byDetails == other.m_byDetails && m_bestBasis == other.m_bestBasis &&
         m_target == other.m_target;
}

bool WaveletOptions::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Write(os) || !UStreamBase::UStreamableStartWrite(os)) return false;
  using namespace SpectralStream;
  // The ids and the widths (16 bits for the enumerations, 32 for order and target) must match
  // ReadStreamDirectory.
  OutputStreamDirectory dir(os, 9);
  WriteInt16(m_dsCalc, dir.GetOutput(0));
  WriteInt16(m_detrend, dir.GetOutput(1));
  WriteInt16(m_function, dir.GetOutput(2));
  WriteInt32(m_order, dir.GetOutput(3));
  WriteFlag(m_byDetails, dir.GetOutput(4));
  WriteFlag(m_bestBasis, dir.GetOutput(5));
  WriteInt32(m_target, dir.GetOutput(6));
  WriteFlag(m_fastPlot, dir.GetOutput(7));
  WriteFlag(m_usePadding, dir.GetOutput(8));
  dir.Close();
  return os.good();
}

bool WaveletOptions::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Check(is) || !UStreamBase::UStreamableStartRead(is)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1: {
      // Version 1 is a flat run of 2+2+2+4+1+1+4+1+1 = 18 bytes, so the order and width of these
      // reads are fixed.
      std::int16_t dsCalc = 0, detrend = 0, function = 0;
      std::int32_t order = 0, target = 0;
      unsigned char byDetails = 0, bestBasis = 0, fastPlot = 0, padding = 0;
      ReadTwoBytes(&dsCalc, 1, is);
      ReadTwoBytes(&detrend, 1, is);
      ReadTwoBytes(&function, 1, is);
      ReadFourBytes(&order, 1, is);
      ReadBytes(&byDetails, 1, is);
      ReadBytes(&bestBasis, 1, is);
      ReadFourBytes(&target, 1, is);
      ReadBytes(&fastPlot, 1, is);
      // Testing the last read is enough, as a stream that has failed stays failed. The members are
      // set only after it, so a truncated record leaves them unchanged.
      if (!ReadBytes(&padding, 1, is)) return false;
      m_dsCalc = static_cast<DataSetCalc>(dsCalc);
      m_detrend = static_cast<Wavelet::DetrendMode>(detrend);
      m_function = static_cast<Wavelet::WaveletFunctionType>(function);
      m_order = order;
      m_byDetails = byDetails != 0;
      m_bestBasis = bestBasis != 0;
      m_target = target;
      m_fastPlot = fastPlot != 0;
      m_usePadding = padding != 0;
      return is.good();
    }
    case 2:
      return ReadStreamDirectory(is);
    default:
      return false;
  }
}

// All nine entries are required. The enumerations pass through int locals and are set last; the
// other members are read directly, so an error midway can leave some of them changed.
bool WaveletOptions::ReadStreamDirectory(std::istream& is) {
  try {
    using namespace SpectralStream;
    InputStreamDirectory dir(is);
    int dsCalc = 0, detrend = 0, function = 0;
    ReadInt16(dsCalc, dir, 0, true);
    ReadInt16(detrend, dir, 1, true);
    ReadInt16(function, dir, 2, true);
    ReadInt32(m_order, dir, 3, true);
    ReadFlag(m_byDetails, dir, 4, true);
    ReadFlag(m_bestBasis, dir, 5, true);
    ReadInt32(m_target, dir, 6, true);
    ReadFlag(m_fastPlot, dir, 7, true);
    ReadFlag(m_usePadding, dir, 8, true);
    m_dsCalc = static_cast<DataSetCalc>(dsCalc);
    m_detrend = static_cast<Wavelet::DetrendMode>(detrend);
    m_function = static_cast<Wavelet::WaveletFunctionType>(function);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

// Allows the next pass; with m_started still set, it would return true without reading or writing.
void WaveletOptions::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}
