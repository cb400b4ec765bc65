#include "utilities/streamsource/OvStreamSource.h"

// A source has no state of its own: copying copies nothing.
OvStreamSource::OvStreamSource() = default;
OvStreamSource::OvStreamSource(const OvStreamSource&) {}
OvStreamSource& OvStreamSource::operator=(const OvStreamSource&) { return *this; }
OvStreamSource::~OvStreamSource() = default;
