#!/bin/bash
# The desktop files checked by the desktop's own validators, and the Debian
# package built from the build folder and checked by lintian. A check whose
# tool is missing is skipped (exit 77); scripts/install-deps.sh installs
# them all.
#   validate_test.sh desktop SOURCE_DIR BUILD_DIR
#   validate_test.sh package SOURCE_DIR BUILD_DIR
set -u
what=$1 source=$2 build=$3
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

case $what in
desktop)
  need desktop-file-validate appstreamcli
  status=0
  # desktop-file-validate prints its findings and exits 0 on hints alone.
  out=$(desktop-file-validate "$source/dist/kolbax2.desktop" 2>&1) || status=1
  [ -z "$out" ] || { echo "$out"; status=1; }
  # Without the network: the screenshot addresses are not fetched.
  appstreamcli validate --no-net --pedantic "$source/dist/net.tavrel.kolbax2.metainfo.xml" || status=1
  exit $status
  ;;
package)
  need cpack dpkg-deb dpkg-shlibdeps lintian
  out=$(mktemp -d "${TMPDIR:-/tmp}/kolbax2-deb.XXXXXX")
  trap 'rm -rf "$out"' EXIT
  (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
  deb=$(ls "$out"/kolbax2_*.deb)
  echo "package: $(basename "$deb")"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  status=0
  for lib in libsdl2 libopenal libluabind libc6; do
    echo "$depends" | grep -q "$lib" || { echo "FAIL: no dependency on $lib"; status=1; }
  done
  dpkg-deb -c "$deb" >"$out/contents.txt"
  grep -q ' \./usr/games/kolbax2$' "$out/contents.txt" || { echo "FAIL: no /usr/games/kolbax2"; status=1; }
  # Errors fail; warnings are shown.
  lintian --tag-display-limit 0 "$deb" 2>&1 | tee "$out/lintian.txt"
  if grep -q '^E:' "$out/lintian.txt"; then status=1; fi
  exit $status
  ;;
esac
echo "unknown check: $what"
exit 2
