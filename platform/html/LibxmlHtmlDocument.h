#pragma once
// The HTML document without a screen: libxml2's HTML parser and serialiser
// under the HtmlDocument interface, for report filling, the command line,
// automation and tests. Nothing in a page is run (scripts stay text) and
// nothing is fetched: images, style sheets and frames are addresses only.
//
// Pages come from other people, so parsing and editing are bounded: the
// text's size, the attributes per start tag, the element depth (the
// parser's own limit of 256 levels; at most HtmlLimits::maxDepth after
// edits, which stays below it), the number of elements and the size of one
// fragment. A page beyond a bound does not load (an error text says which);
// an edit beyond one fails and leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"

struct HtmlLimits {
  std::size_t maxBytes = std::size_t(64) << 20;     // page or fragment text
  std::size_t maxElements = std::size_t(1) << 20;   // elements of one page
  // Nesting after edits; below the parser's 256 levels, so that a saved
  // page (and an undo snapshot) always reads back.
  int maxDepth = 250;
  std::size_t maxUndoBytes = std::size_t(64) << 20; // kept undo snapshots
  std::size_t maxUndoSteps = 32;
  // The parser's work on attributes grows with the square of their number
  // in one start tag; the sum of those squares over a page is bounded.
  std::uint64_t maxAttributeWork = std::uint64_t(1) << 25;
};

// An empty page ("about:blank": html, head and an empty body).
std::unique_ptr<HtmlDocument> CreateBlankHtmlDocument(const HtmlLimits& limits = HtmlLimits());

// Parses a page. The bytes are taken as UTF-8 when they carry its
// byte-order mark or are valid UTF-8, otherwise by what the page declares
// (Windows-1252 without a declaration). Null, with error set, when the text
// is beyond a bound or cannot be parsed at all; broken markup is repaired
// the way browsers repair it.
std::unique_ptr<HtmlDocument> ParseHtmlDocument(const std::string& bytes, std::string* error = nullptr,
                                                const HtmlLimits& limits = HtmlLimits());
