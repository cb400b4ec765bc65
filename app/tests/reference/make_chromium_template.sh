#!/bin/sh
# Makes data/chromium_template.oztemplate: Chromium's own web archive of a
# template page whose head carries a configuration comment, so that the
# template reader is tried on an archive another writer made.
# Needs node and chromium; run from this folder.
set -e
here=$(cd "$(dirname "$0")" && pwd)
page=$(mktemp -d)
cp "$here/chromium_template_page.htm" "$page/template.htm"
cd "$page"
node --experimental-websocket "$here/../../../platform/mht/tests/reference/chromium_snapshot.mjs" \
  template.htm "$here/../data/chromium_template.oztemplate"
rm -rf "$page"
