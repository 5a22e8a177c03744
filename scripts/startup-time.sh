#!/bin/sh
# Start-up time of the game: from the program's start to its interactive
# main menu, under Xvfb with a fresh user folder and no sound device.
# The game's log carries no clock of its own, so a watcher reads the log
# every few milliseconds and notes when each milestone line first shows:
#   splash   "Show splash screen..."      the splash is up
#   loading  "End splash screen"          the splash's own time is over
#   menu     "Game initialization complete. Run game..."   the main menu
#            is shown and takes input
# The figure that counts is loading -> menu (the goal is at most 1 s); the
# splash's display time between splash and loading is the splash script's
# own choice.
#
# Usage: scripts/startup-time.sh [game folder (build/game)] [runs (3)]
set -eu
game=${1:-build/game}
runs=${2:-3}
[ -x "$game/kolbax2" ] || { echo "no $game/kolbax2: build the target kolbax2 first" >&2; exit 2; }
game=$(cd "$game" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

cat > "$work/measure.py" <<'PY'
import os, signal, subprocess, sys, time
game, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
marks = [("splash", "Show splash screen..."), ("loading", "End splash screen"),
         ("menu", "Game initialization complete. Run game...")]
rows = []
for run in range(runs):
    home = os.path.join(work, "run%d" % run)
    env = dict(os.environ, XDG_DATA_HOME=home + "/data", HOME=home + "/home", ALSOFT_DRIVERS="null")
    os.makedirs(env["HOME"], exist_ok=True)
    log = os.path.join(env["XDG_DATA_HOME"], "tavrel/kolbax2/_log.xml")
    start = time.monotonic()
    proc = subprocess.Popen(["./kolbax2"], cwd=game, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}
    while len(seen) < len(marks) and time.monotonic() - start < 60 and proc.poll() is None:
        try:
            with open(log, "rb") as f:
                text = f.read().decode("cp1251", "replace").replace("<space />", " ")
        except OSError:
            text = ""
        now = time.monotonic() - start
        for name, line in marks:
            if name not in seen and line in text:
                seen[name] = now
        time.sleep(0.003)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if len(seen) < len(marks):
        missing = [n for n, _ in marks if n not in seen]
        print("run %d: never reached %s (see %s)" % (run + 1, ", ".join(missing), log))
        sys.exit(1)
    rows.append(seen)
    print("run %d: splash up %.2f s, splash over %.2f s, main menu %.2f s after start; "
          "loading to menu %.2f s" % (run + 1, seen["splash"], seen["loading"], seen["menu"],
                                      seen["menu"] - seen["loading"]))
worst = max(r["menu"] - r["loading"] for r in rows)
best_total = min(r["menu"] for r in rows)
print("start-up: main menu %.2f s after start at best; after the splash's own time: %.2f s at worst "
      "(goal <= 1 s): %s" % (best_total, worst, "met" if worst <= 1.0 else "NOT met"))
PY
xvfb-run -a python3 "$work/measure.py" "$game" "$runs" "$work"
