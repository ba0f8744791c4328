#!/usr/bin/env bash
# CPU the title screen takes while nobody touches it, music on and music off, beside the
# bare-window baseline, in percent of one core (bench/bench_idle: the real main window and
# sound system, SDL_AUDIODRIVER=dummy, so the title tune is really synthesized).
#   bench/idle.sh [SECONDS] [RUNS]   (each phase measures SECONDS, default 15; the whole
#                                     measurement runs RUNS times, default 3, and the medians
#                                     of the runs are the figures)
# A virtual machine's processor time comes in bursts; a single run can be off by a point
# either way, the median of three rarely is.
# BUILD names the build folder (default build); DISPLAY_KIND=xvfb (default) or offscreen;
# SCREEN=1920x1080 (any WxH; default 1280x1024) with FULL=1 for both windows full screen.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${1:-15}
runs=${2:-3}
build_targets bench_idle

case "$kind" in
  xvfb)
    screen=${SCREEN:-1280x1024}
    full=()
    [ -n "${FULL:-}" ] && full=(TRIBULON_PANTALLA_COMPLETA=1)
    echo "display: Xvfb ${screen}x24, QT_QPA_PLATFORM=xcb${FULL:+, full screen}"
    measure=(env "${full[@]}" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" "$build/bench/bench_idle" "$seconds") ;;
  offscreen)
    echo "display: QT_QPA_PLATFORM=offscreen"
    measure=(env QT_QPA_PLATFORM=offscreen "$build/bench/bench_idle" "$seconds") ;;
  *) echo "DISPLAY_KIND must be xvfb or offscreen" >&2; exit 2 ;;
esac

results=$(mktemp -p "$XDG_RUNTIME_DIR")
for run in $(seq "$runs"); do
  echo "== run $run of $runs"
  "${measure[@]}" 2>/dev/null | tee -a "$results"
done
# Lines read "<phase>  <total> % of a core (main thread <m> %, other threads <o> %) ...".
echo "== median of $runs runs"
awk -F'  +' '
  /% of a core/ {
    phase = $1; split($2, v, " "); total[phase] = total[phase] " " v[1]
    if (!(phase in seen)) { seen[phase] = 1; order[++n] = phase }
  }
  function median(list,   a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  END {
    for (i = 1; i <= n; i++) { m[order[i]] = median(total[order[i]]); printf "%-28s %5.2f %% of a core   (runs:%s)\n", order[i], m[order[i]], total[order[i]] }
    on = m["title screen, music on"]; off = m["title screen, music off"]
    printf "goals                        music off <= 1 %%: %s   music on <= 3 %%: %s\n", (off <= 1 ? "met" : "NOT met"), (on <= 3 ? "met" : "NOT met")
  }' "$results"
