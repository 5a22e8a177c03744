#!/bin/sh
# Seed corpora of the fuzz harnesses, made from the game folder that a
# normal build assembled (generated models, textures, themes) and from the
# program itself (replays). Nothing here is kept in the tree.
#   fuzz/seeds.sh GAME_DIR OUT_DIR
set -eu
game=$1
out=$2
data=$game/data
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
for h in stream profile highscore lvs 3ds image zip settings replay handover; do mkdir -p "$out/$h"; done

# Up to $3 files of the pattern $2 under $data into corpus $1, smallest first.
pick() {
    find "$data" -type f -name "$2" -size -300k -printf '%s %p\n' 2>/dev/null | sort -n | head -n "$3" |
        while read -r _ f; do cp "$f" "$out/$1/$(echo "$f" | tr / _)"; done
}
pick 3ds '*.3ds' 12
pick 3ds '*.phs' 8
pick image '*.png' 6
pick image '*.jpg' 3
pick image '*.bmp' 2
pick image '*.dds' 3
# The image harness takes the ending from its first byte: 0 png, 1 jpg, 2 bmp, 3 dds.
for f in "$out"/image/*; do
    case $f in
        *.png) b='\000' ;; *.jpg) b='\001' ;; *.bmp) b='\002' ;; *.dds) b='\003' ;; *) continue ;;
    esac
    { printf "$b"; cat "$f"; } > "$f.seed" && rm "$f"
done
cp "$data"/theme/*.lvs "$out/lvs/"
cp "$src"/tests/data/themes/*.lvs "$out/lvs/" 2>/dev/null || true
cp "$data"/conf/*.lua "$out/settings/"

python3 - "$out" "$data" <<'PY'
import os, struct, sys, zipfile
out, data = sys.argv[1], sys.argv[2]
def s(t): b = t.encode(); return struct.pack('<h', len(b)) + b
def i(v): return struct.pack('<i', v)
def w(h, name, b):
    open(os.path.join(out, h, name), 'wb').write(b)
row = lambda n, sc, d, th, lv: s(n) + i(sc) + i(d) + s(th) + i(lv)
table = b''.join(row('pl%d' % k, 1000 - k * 37, k % 3, 'aurora', k) for k in range(20))
w('highscore', 'table', table)
w('highscore', 'online', b''.join(('aurora\npl%d\n%d\n%d\n' % (k, 900 - k, k % 3)).encode() for k in range(5)))
player = s('Ann') + i(1) + i(5) + i(0) + s('bat01') + s('aurora') + i(3)
level = lambda: i(0) + i(1200) + i(4) + i(2) + s('bat02') + i(4) + i(1) + i(2) + i(3) + i(4)
progress = level() + level()
w('profile', 'both', bytes([len(player) // 4]) + player[:len(player) // 4 * 4] + progress)
w('stream', 'table', b'\x55' + table)
w('stream', 'player', b'\x99' + player + progress)
w('handover', 'aurora', b'KX2L' + i(3) + struct.pack('<H', 6) + b'aurora')
w('handover', 'long', b'KX2L' + i(-1) + struct.pack('<H', 510) + b'x' * 510)
w('settings', 'written', b'-- Written by the game at exit.\nSettings = {\n  windowed = 1,\n  width = 800,\n'
  b'  height = 600,\n  sound = 0.4,\n  music = 0.6,\n  counter = 3,\n  player = "Ann",\n  game = {\n'
  b'    ["fMouseSpeed"] = 0.30000001192092896,\n    ["strLinkHiscores"] = "",\n  },\n}\n')
for name, method in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):
    path = os.path.join(out, 'zip', name + '.zip')
    with zipfile.ZipFile(path, 'w', method) as z:
        z.writestr('readme.txt', 'a packed file\r\n')
        z.write(os.path.join(data, 'conf', 'system.lua'), 'conf/system.lua')
        ball = os.path.join(data, 'model', 'ball', 'ball.3ds')
        if os.path.exists(ball): z.write(ball, 'model/ball/ball.3ds')
PY

# Replays recorded by the simulator on a few levels.
n=0
for theme in "$data"/theme/*.lvs; do
    for level in 0 3; do
        n=$((n + 1))
        "$game/kolbax2" --simulate "$theme" $level --autoplay --seed $n --ticks 600 \
            --record "$out/replay/run$n" >/dev/null 2>&1 || true
    done
done
