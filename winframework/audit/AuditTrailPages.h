#pragma once
// The pages and the style sheet of the audit-trail view, registered as HTML
// resources of this library; a program that registers the same numbers
// later replaces them.

namespace AuditTrailPages {

constexpr unsigned kDefaultPage = 13384;
constexpr unsigned kLoggingOffPage = 13383;
// The XSLT 1.0 style sheet that renders the trail's XML. The earlier dialect
// (13168) is not offered: the view always takes the newest one.
constexpr unsigned kStyleSheet = 13166;

// Makes sure the table is registered (the static registrar of a library may
// be dropped by the linker when nothing else refers to its file).
void Register();

}  // namespace AuditTrailPages
