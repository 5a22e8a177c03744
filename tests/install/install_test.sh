#!/bin/bash
# The installed game: installs the build into a fresh prefix (with a capital
# letter in it, as home folders have), runs the installed program from
# another working folder, headless and with a window, and checks that it
# found its data, that its options match the manual page, and that nothing
# under the prefix or in the working folder changed.
#   install_test.sh BUILD_DIR
set -u
build=$1
top=$(mktemp -d "${TMPDIR:-/tmp}/kolbax2-install.XXXXXX")
trap 'rm -rf "$top"' EXIT
prefix=$top/Prefix
work=$top/work
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$top/install.log" 2>&1 || { cat "$top/install.log"; echo "FAIL: cmake --install"; exit 1; }
game=$prefix/bin/kolbax2
for f in bin/kolbax2 share/kolbax2/theme/aurora.lvs share/kolbax2/conf/system.lua \
         share/applications/kolbax2.desktop share/metainfo/net.tavrel.kolbax2.metainfo.xml \
         share/icons/hicolor/16x16/apps/kolbax2.png share/icons/hicolor/256x256/apps/kolbax2.png \
         share/man/man6/kolbax2.6.gz share/doc/kolbax2/copyright; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
snapshot() { (cd "$prefix" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort); }
snapshot >"$top/before"

# Each run in a working folder of its own with private user folders.
mkdir -p "$work"
run() {
  local home=$top/home
  mkdir -p "$home/run" && chmod 700 "$home/run"
  (cd "$work" && env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
     XDG_RUNTIME_DIR="$home/run" ALSOFT_DRIVERS=null timeout 180 "$@")
}

# Options: help, version, unknown ones.
run "$game" --help >"$top/help.txt" 2>&1 || fail "--help exit code"
grep -q '^usage: kolbax2' "$top/help.txt" || fail "--help prints no usage"
[ "$(run "$game" --version)" = "kolbax2 $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "--version does not print the project's version"
for bad in "--no-such-option" "--seed 3" "stray" "--start-level aurora 0 --autoplay"; do
  # shellcheck disable=SC2086
  run "$game" $bad >"$top/bad.txt" 2>&1
  code=$?
  [ $code = 2 ] || fail "'$bad' ends with $code, not 2"
  grep -q "kolbax2 --help" "$top/bad.txt" || fail "'$bad' gives no hint: $(cat "$top/bad.txt")"
done

# Every option of --help is in the manual page and every option the page
# describes (".TP" items) is in --help.
help_options=$(grep -oE '^  (-[a-z], )?-{1,2}[a-z-]+' "$top/help.txt" | grep -oE -- '-{1,2}[a-z-]+' | LC_ALL=C sort -u)
man_options=$(gzip -dc "$prefix/share/man/man6/kolbax2.6.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' |
  grep -A1 '^\.TP' | grep -E '^\.B' | grep -oE '\\-(\\-)?[a-z\\-]+' | sed 's/\\//g' | LC_ALL=C sort -u)
[ -n "$help_options" ] && [ "$help_options" = "$man_options" ] ||
  fail "options of --help and of the manual page differ: $(diff <(echo "$help_options") <(echo "$man_options") | grep '^[<>]' | tr '\n' ' ')"

# Headless: the simulator plays a level of the installed data.
out=$(run "$game" --simulate aurora 0 --autoplay --ticks 300 2>/dev/null) || fail "--simulate exit code"
echo "$out" | grep -q '"theme":"aurora","level":0' || fail "--simulate printed: $out"

# With a window: the level runs until its time limit (result 1, aborted).
level_run() {
  local name=$1
  shift
  rm -rf "$top/home"
  run "$@" "$game" --level aurora 0 --autoplay --level-time 2 >"$top/level.txt" 2>&1
  local code=$?
  [ $code = 1 ] || { fail "$name: --level ends with $code"; tail -5 "$top/level.txt"; }
  local log=$top/home/data/tavrel/kolbax2/_log.xml
  grep -q "$prefix/share/kolbax2<endl" "$log" 2>/dev/null || fail "$name: data not taken from $prefix/share/kolbax2"
  grep -q "ended<space />with<space />result<space />1" "$log" 2>/dev/null || fail "$name: the level did not run"
}
level_run offscreen env SDL_VIDEODRIVER=offscreen
if command -v xvfb-run >/dev/null; then
  # A display number of its own: tests running beside this one start
  # virtual X servers too, and "xvfb-run -a" always tries :99 first.
  level_run xvfb xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11
else
  echo "note: xvfb-run missing, the run under X is left out"
fi

snapshot >"$top/after"
diff "$top/before" "$top/after" >/dev/null || fail "the program changed its install tree: $(diff "$top/before" "$top/after" | head -5)"
[ -z "$(ls -A "$work")" ] || fail "the program wrote into its working folder: $(ls -A "$work")"

[ $failures = 0 ] && echo "install test: passed" || echo "install test: $failures failed"
exit $((failures != 0))
