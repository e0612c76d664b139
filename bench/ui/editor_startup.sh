#!/usr/bin/env bash
# Time from launching the editor to its main window being viewable, measured from outside; under Xvfb
# when there is no display. Usage: bench/ui/editor_startup.sh [BUILD_TREE] [RUNS]
# (needs xvfb-run and xwininfo from x11-utils)
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")/../../out}" && pwd)
runs=${2:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$tree" "$runs"
fi
cd "$tree"
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  ./zelworks >/dev/null 2>&1 &
  pid=$!
  while :; do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/ZEL8xxK/ {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && break
    sleep 0.005
  done
  end=$(date +%s%N)
  echo "run $i: $(( (end - start) / 1000000 )) ms to the main window"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
