/*
 * Stores where a label is attached; values of an earlier attachment stay in their fields, so a
 * reader checks GetAttachType first.
 */
#include "plot/info/LabelInfo.h"

#include <cstring>

// LOGFONT is a plain structure whose fields would otherwise start undefined.
LabelInfo::LabelInfo() { std::memset(&m_font, 0, sizeof m_font); }

void LabelInfo::AttachToPixel(const CPoint& pixel) {
  m_attach = AttachPixel;
  m_pixel = pixel;
}

void LabelInfo::AttachToCoord(double x, double y, double z) {
  m_attach = AttachCoord;
  m_x = x;
  m_y = y;
  m_z = z;
}

void LabelInfo::AttachToYLabel(int series, int point) {
  m_attach = AttachYLabel;
  m_series = series;
  m_point = point;
}

void LabelInfo::AttachToIndex(int series, int point) {
  m_attach = AttachIndex;
  m_series = series;
  m_point = point;
}

void LabelInfo::AttachToMesh(int row, int column) {
  m_attach = AttachIndex;
  m_row = row;
  m_column = column;
}
