#pragma once
// Identifiers of the filters' user-visible texts (string resources 21000 to
// 21019, registered by the library's start-up).
namespace SpectralText {
enum : unsigned {
  Derivatives = 21000,
  DerivativeWindow = 21001,
  OSCXVariance = 21002,
  OSCYVariance = 21003,
  OSCTransformCell = 21004,
  OSCTransformInternal = 21005,
  OSCScaleColumn = 21006,
  OSCScaleMatrix = 21007,
  OSCScaleInternal = 21008,
  WaveletTransformErrors = 21010,
  WaveletTransforming = 21011,
  WaveletMissingRow = 21012,
  WaveletBackTransform = 21013,
  WaveletCompression = 21014,
  WaveletCompressionTS = 21015,
  WaveletDenoiseMissingForward = 21016,
  WaveletDenoiseMissingBackward = 21017,
  WaveletDenoising = 21018,
  WaveletDenoisingTS = 21019,
};
}  // namespace SpectralText
