#include "fileimport/jcamp/JcampSelectorDialog.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "fileimport/spectral/SpectralImportUserInterface.h"

namespace {

std::string JcampAxisText(double value) {
  if (std::isnan(value)) return "Not defined";
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

const char* const JcampSelectorDialog::kColumnTitles[kColumnCount] = {"File",   "Title",  "Series",
                                                                       "Points", "FirstX", "LastX"};
const float JcampSelectorDialog::kColumnWidths[kColumnCount] = {25, 15, 15, 15, 15, 15};

JcampSelectorDialog::JcampSelectorDialog(const std::vector<JCAMPFile::JCAMPData>& blocks, std::string message)
    : m_blocks(blocks), m_message(std::move(message)) {}

void JcampSelectorDialog::OnInitDialog() {
  m_rows.clear();
  for (const JCAMPFile::JCAMPData& block : m_blocks) {
    if (!block.selected) continue;
    for (std::size_t page = 0; page < block.pages.size(); ++page)
      m_rows.push_back({block.fileName, block.title, std::to_string(page + 1),
                        std::to_string(block.pages[page].numberOfPoints), JcampAxisText(block.firstX),
                        JcampAxisText(block.lastX)});
  }
  m_selectedRow = m_rows.empty() ? -1 : 0;
}

bool JcampSelectorDialog::DoModal() {
  OnInitDialog();
  if (!SpectralImportUserInterface::Get().ChooseSeries(*this)) return false;
  return OnOK();
}

bool JcampSelectorDialog::OnOK() {
  m_chosenBlock = -1;
  m_chosenPage = 0;
  if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) return true;
  int row = 0;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    if (!m_blocks[i].selected) continue;
    const int pages = static_cast<int>(m_blocks[i].pages.size());
    if (m_selectedRow < row + pages) {
      m_chosenBlock = static_cast<int>(i);
      m_chosenPage = m_selectedRow - row + 1;
      return true;
    }
    row += pages;
  }
  return true;
}
