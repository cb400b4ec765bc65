#include "numeric/scaling/NCTransform.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr unsigned short kTransformsEntry = 0;

NCTransformError WrongSizeError() {
  return NCTransformError(0, 0, NCTransformError::WrongSize, CString(LanguageString::Get(10101)));
}

}  // namespace

OV_DEFINE_USTREAMABLE_DATA(NCTransform, 2, "NCT")

NCTransform::NCTransform() = default;

NCTransform::NCTransform(int n) {
  if (n < 0) n = 0;
  m_transforms.resize(static_cast<std::size_t>(n) + 1);
}

NCTransform::NCTransform(const NCTransform& other) : UStreamBase(), m_transforms(other.m_transforms) {}

NCTransform& NCTransform::operator=(const NCTransform& other) {
  if (this != &other) m_transforms = other.m_transforms;
  return *this;
}

NCTransform::~NCTransform() = default;

int NCTransform::Size() const { return m_transforms.empty() ? 0 : static_cast<int>(m_transforms.size()) - 1; }

bool NCTransform::SizeFits(const NCDataMatrix<float>& matrix) const {
  return static_cast<std::size_t>(matrix.SizeColumns()) + 1 == m_transforms.size();
}

void NCTransform::TransformMatrix(NCDataMatrix<float>* matrix) const {
  if (matrix == nullptr) return;
  if (!SizeFits(*matrix)) throw WrongSizeError();
  for (int j = 1; j <= matrix->SizeColumns(); ++j) {
    std::unique_ptr<NCTransformErrors> errors((*this)[j].TransformColumn(matrix, j));
    if (errors) {
      const NCTransformError* first = errors->GetFirstError();
      if (first != nullptr) {
        const NCTransformError copy(*first);
        throw copy;
      }
    }
  }
}

NCTransformErrors* NCTransform::TransformMatrixNoBreak(NCDataMatrix<float>* matrix) const {
  if (matrix == nullptr) return nullptr;
  auto all = std::make_unique<NCTransformErrors>();
  if (!SizeFits(*matrix)) {
    all->AddError(WrongSizeError());
    return all.release();
  }
  for (int j = 1; j <= matrix->SizeColumns(); ++j) {
    std::unique_ptr<NCTransformErrors> errors((*this)[j].TransformColumn(matrix, j));
    if (errors) all->Append(*errors);
  }
  return all->Size() > 0 ? all.release() : nullptr;
}

// ---------------------------------------------------------------------------
// Stream

bool NCTransform::UStreamableStartWrite(std::ostream& s) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCTransform::UStreamableStartRead(std::istream& s) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCTransform::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool NCTransform::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool NCTransform::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCTransform::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  std::ostream& out = dir.GetOutput(kTransformsEntry);
  const std::uint32_t count = static_cast<std::uint32_t>(m_transforms.size());
  WriteFourBytes(&count, 1, out);
  for (const TransformStruct& t : m_transforms) {
    if (!out.good()) break;
    out << t;
  }
  dir.Close();
  return s.good();
}

bool NCTransform::ReadStreamDirectory(std::istream& s) {
  InputStreamDirectory dir(s);
  if (!s.good()) return false;
  std::istream* in = dir.GetInput(kTransformsEntry);
  std::uint32_t count = 0;
  if (in == nullptr || !ReadFourBytes(&count, 1, *in)) return false;
  // The count comes from the stream: the vector grows only with the
  // elements that were really there.
  std::vector<TransformStruct> transforms;
  for (std::uint32_t k = 0; k < count; ++k) {
    TransformStruct t;
    *in >> t;
    if (!in->good()) return false;
    transforms.push_back(t);
  }
  dir.Close();
  if (!s.good()) return false;
  m_transforms = std::move(transforms);
  return true;
}

bool NCTransform::ReadTransforms(std::istream& s) {
  std::int32_t n = 0;
  if (!ReadFourBytes(&n, 1, s) || n < 0) return false;
  std::vector<TransformStruct> transforms(1);
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t type = 0;
    float constants[TransformStruct::NumConstants];
    if (!ReadFourBytes(&type, 1, s) || !ReadFourBytes(constants, TransformStruct::NumConstants, s)) return false;
    TransformStruct t;
    t.SetTransform(static_cast<TransformE::Transform>(type));
    for (int c = 0; c < TransformStruct::NumConstants; ++c) t.SetConstant(c, constants[c]);
    transforms.push_back(t);
  }
  m_transforms = std::move(transforms);
  return true;
}

bool NCTransform::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      return ReadTransforms(s);
    case 2:
      return ReadStreamDirectory(s);
    default:
      return false;
  }
}
