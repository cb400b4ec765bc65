#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) under an unusual
# prefix and checks what a desktop needs from it: the program and its
# libraries (run from there, on the installed example), the desktop entry,
# the MIME package (its structure, and that the MIME database takes it and
# then knows a project file by it), the icons and the user's guide.
#   check-install.sh BUILD_DIR TESTS_DIR BINDIR DATADIR EXPECT_PDF EXPECT_PNGS
set -euo pipefail

build=$1 tests=$2 bindir=$3 datadir=$4 expect_pdf=$5 expect_pngs=$6
stage=$(mktemp -d "${TMPDIR:-/tmp}/ozinstall-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=/opt/ozmira-staged
root="$stage/dest$prefix"
share="$root/$datadir"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -e "$1" ] || fail "not installed: ${1#"$stage/dest"}"; }

DESTDIR="$stage/dest" cmake --install "$build" --prefix "$prefix" > "$stage/install.log" ||
  { cat "$stage/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

# The program, and only run paths relative to it: nothing of the build tree.
program="$root/$bindir/ozmira"
[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p;s/.*(RPATH).*\[\(.*\)\]/\1/p')
case "$runpath" in
  *'$ORIGIN'*) ;;
  *) fail "the program's run path is not relative to it: '$runpath'" ;;
esac
case "$runpath" in *"$build"*) fail "the program's run path names the build tree: '$runpath'" ;; esac
if env -i PATH=/usr/bin:/bin ldd "$program" | grep -q "not found"; then
  env -i PATH=/usr/bin:/bin ldd "$program" | grep "not found" >&2
  fail "libraries the installed program cannot find"
fi

# The desktop entry.
desktop="$share/applications/ozmira.desktop"
need "$desktop"
if [ -e "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses ozmira.desktop"
  for line in 'Name=Ozmira' 'Exec=ozmira %f' 'MimeType=application/x-ozmira-project;' 'Icon=ozmira' \
              'Categories=Science;Education;'; do
    grep -q "^${line}" "$desktop" || fail "ozmira.desktop lacks '$line'"
  done
fi

# The MIME package: its structure, a broken copy refused by the same check,
# and the database built from it in a folder of its own.
mime="$share/mime/packages/ozmira.xml"
need "$mime"
if [ -e "$mime" ]; then
  xmllint --noout --relaxng "$tests/mime-info.rng" "$mime" 2> "$stage/xmllint.log" ||
    { cat "$stage/xmllint.log" >&2; fail "ozmira.xml is no shared-mime-info package"; }
  sed 's/<glob pattern="\*\.otp"\/>/<glob/' "$mime" > "$stage/broken.xml"
  if xmllint --noout --relaxng "$tests/mime-info.rng" "$stage/broken.xml" 2> /dev/null; then
    fail "the structure check accepts a broken package"
  fi
  mkdir -p "$stage/mimedb/mime/packages"
  cp "$mime" "$stage/mimedb/mime/packages/"
  update-mime-database "$stage/mimedb/mime" > "$stage/update-mime.log" 2>&1 ||
    { cat "$stage/update-mime.log" >&2; fail "update-mime-database refuses ozmira.xml"; }
  [ -s "$stage/mimedb/mime/application/x-ozmira-project.xml" ] || fail "the database has no application/x-ozmira-project"
  grep -q '^50:application/x-ozmira-project:\*\.otp$' "$stage/mimedb/mime/globs2" || fail "the database lacks the *.otp glob"
  grep -q 'application/x-ozmira-project' "$stage/mimedb/mime/magic" || fail "the database lacks the project's magic"
fi

# The icons.
need "$share/icons/hicolor/scalable/apps/ozmira.svg"
need "$share/icons/hicolor/scalable/mimetypes/application-x-ozmira-project.svg"
if [ "$expect_pngs" = yes ]; then
  for size in 16 32 48 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/ozmira.png"
    need "$png"
    if [ -e "$png" ]; then
      file "$png" | grep -q "PNG image data, $size x $size" || fail "ozmira.png of ${size}x${size} is $(file -b "$png")"
    fi
  done
fi

# The guide and the examples.
need "$share/ozmira/guide/index.html"
need "$share/ozmira/guide/guide.css"
[ "$expect_pdf" = yes ] && need "$share/ozmira/Ozmira.pdf"
for example in iris.csv iris_new.csv iris_overview.oztemplate; do need "$share/ozmira/examples/$example"; done
# The default plot settings, which the program's first start copies to the
# user's settings folder and Options > Restore plot settings copies again.
need "$share/ozmira/nordveilplotsettings.oxl"
# The 3D plots' default settings, which their first view and the same
# Restore copy: the settings test, run from a copy in the installed bin
# folder, finds the installed file and restores it into a fresh home.
need "$share/ozmira/glplotconfig.xml"
if [ -x "$build/bin/glplotviews_tests" ] && [ -e "$share/ozmira/glplotconfig.xml" ]; then
  cp "$build/bin/glplotviews_tests" "$root/$bindir/"
  mkdir -p "$stage/gltmp"
  env -i PATH=/usr/bin:/bin HOME="$stage/gltmp" TMPDIR="$stage/gltmp" \
    "$root/$bindir/glplotviews_tests" \
    --gtest_filter='GLPlot3DViewTest.TheProgramsOwnFolderShipsTheDefaultFileAndRestoreCopiesIt' \
    > "$stage/glrestore.log" 2>&1 || { cat "$stage/glrestore.log" >&2; fail "the installed 3D plot settings do not restore"; }
  grep -q '\[  PASSED  \] 1 test' "$stage/glrestore.log" || fail "the 3D plot settings restore test did not run"
  rm -f "$root/$bindir/glplotviews_tests"
fi

# The example application package, where the program looks for the
# packages it ships: a zip archive whose first XML entry names it, and the
# two template pages that entry lists.
package="$share/ozmira/Applications/Iris.ozapplication"
need "$package"
if [ -e "$package" ]; then
  python3 - "$package" <<'PY' || fail "Iris.ozapplication is not the example application package"
import sys, xml.etree.ElementTree as tree, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = archive.namelist()
settings = tree.fromstring(archive.read(next(n for n in names if n.lower().endswith(".xml"))))
assert settings.tag == "ApplicationSettings" and settings.get("Name") == "Iris Flowers", settings.attrib
listed = [t.get("File") for t in settings.find("Templates")]
assert listed == ["Iris_overview_pca_.oztemplate", "Iris_species_plsda_.oztemplate"], listed
for page in listed:
    assert "<!--NOCRYPT<Configuration" in archive.read(page).decode("utf-8"), page
PY
fi

# The installed program, without a display, in a fresh home: a project
# and its report from the installed example and template.
home="$stage/home"
mkdir -p "$home" "$stage/out" "$stage/tmp"
if env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$stage/tmp" \
     "$program" /i "$share/ozmira/examples/iris.csv" /o "$stage/out/iris.otp" \
     /a "$share/ozmira/examples/iris_overview.oztemplate" /r "$stage/out/iris_report.html" /Y /hide \
     > "$stage/run.log" 2>&1; then
  [ -s "$stage/out/iris.otp" ] || fail "the installed program wrote no project"
  [ -s "$stage/out/iris_report.html" ] || fail "the installed program wrote no report"
  cmp -s "$home/.config/ozmira/plotsettings.oxl" "$share/ozmira/nordveilplotsettings.oxl" ||
    fail "the installed program's first start did not seed plotsettings.oxl from the shipped settings"
  # The desktop knows a project by its header even where another type
  # claims the same extension.
  [ "$(head -c 15 "$stage/out/iris.otp" | tail -c 10 | od -An -c | tr -d ' \n')" = 'BlockFile\0' ] ||
    fail "the project does not begin with the header the MIME package looks for"
  if command -v gio > /dev/null && [ -e "$stage/mimedb/mime/mime.cache" ]; then
    type=$(env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$stage/mimedb" XDG_DATA_DIRS=/usr/share \
             gio info -a standard::content-type "$stage/out/iris.otp" 2>/dev/null |
           sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/x-ozmira-project ] || fail "the desktop takes the project for '$type'"
    # OpenDocument presentation templates share the extension; they stay theirs.
    printf 'PK\003\004' > "$stage/out/slides.otp"
    head -c 64 /dev/zero >> "$stage/out/slides.otp"
    type=$(env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$stage/mimedb" XDG_DATA_DIRS=/usr/share \
             gio info -a standard::content-type "$stage/out/slides.otp" 2>/dev/null |
           sed -n 's/^ *standard::content-type: //p')
    [ "$type" != application/x-ozmira-project ] || fail "a zip file named .otp is taken for a project"
  fi
else
  cat "$stage/run.log" >&2
  fail "the installed program failed on the installed example"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed and checked under $prefix"
