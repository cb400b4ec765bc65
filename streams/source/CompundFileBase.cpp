/*
 * Copying and assigning go through the stream-source base and the compound file handle, and both
 * path getters ask that handle each time, so no second copy of the path here could go stale.
 */
#include "streams/source/CompundFileBase.h"

CompundFileBase::CompundFileBase() = default;

CompundFileBase::CompundFileBase(const CompundFileBase& other)
    : OvStreamSource(other), m_compoundFile(other.m_compoundFile) {}

CompundFileBase& CompundFileBase::operator=(const CompundFileBase& other) {
  OvStreamSource::operator=(other);
  m_compoundFile = other.m_compoundFile;
  return *this;
}

CompundFileBase::~CompundFileBase() = default;

CString CompundFileBase::GetSourceFileName() const {
  return CString(m_compoundFile.GetCompoundFileName());
}

const char* CompundFileBase::GetCompoundFileName() const {
  return m_compoundFile.GetCompoundFileName();
}
