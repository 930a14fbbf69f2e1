# Helpers of bench/program/run for whole-process figures, sourced by it: needs $work and a
# DISPLAY, defines now_ns.

# Nanoseconds on the CPU of all of a process's threads, from their schedstat lines; finer than
# the clock ticks of /proc/PID/stat, which count 10 ms at a time.
process_run_ns() {
  local sum=0 ns rest task
  for task in /proc/"$1"/task/*; do
    read -r ns rest <"$task/schedstat" 2>/dev/null || continue
    sum=$((sum + ns))
  done
  echo "$sum"
}
# Context switches of all of a process's threads: each is a thread going to sleep or put aside.
process_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# "CPU% WAKEUPS/s" of the whole process over $2 seconds.
process_cpu() {
  local pid=$1 seconds=$2 t0 n0 s0 t1 n1 s1
  t0=$(now_ns) n0=$(process_run_ns "$pid") s0=$(process_switches "$pid")
  sleep "$seconds"
  t1=$(now_ns) n1=$(process_run_ns "$pid") s1=$(process_switches "$pid")
  awk -v n=$((n1 - n0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) \
    'BEGIN { printf "%.3f %.0f\n", 100 * n / w, s / (w / 1e9) }'
}
peak_memory_mb() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Starts "$@" in the background with stderr to $work/launched.err, waits for a window named
# by the pattern $launch_window and focuses it; sets launched_pid.
launch() {
  "$@" 2>"$work/launched.err" &
  launched_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$launch_window" | head -n1 || true)
  if [ -z "$window" ]; then
    echo "bench/program/run: no window $launch_window from $1" >&2
    cat "$work/launched.err" >&2
    return 1
  fi
  xdotool windowfocus --sync "$window"
}
stop_launched() {
  kill -TERM "$launched_pid" 2>/dev/null || true
  wait "$launched_pid" 2>/dev/null || true
  launched_pid=""
}

# The game on OpenAL Soft's silent output, as a player's machine without sound runs it, with
# the settings $1 (empty: those beside it), measured $2 seconds each: "name value" lines of CPU
# at the menu (only that with $3 = menu), in the play
# loop and with everything silent (music off with F4), and of peak memory.
game_cpu_round() {
  local seconds=$2
  launch_window='^Orlo Tripfield$'
  ALSOFT_DRIVERS=null ALSOFT_CONF=${1:-/dev/null} launch "$work/game/tripfield" || return 1
  xdotool key --delay 0 Escape  # the title skipped; the fade and the first item follow
  sleep 6
  read -r cpu wakeups < <(process_cpu "$launched_pid" "$seconds")
  echo "menu_cpu $cpu"
  echo "menu_wakeups $wakeups"
  [ "${3:-}" = menu ] && { stop_launched; return 0; }
  xdotool key --delay 0 Return
  sleep 3
  read -r cpu wakeups < <(process_cpu "$launched_pid" "$seconds")
  echo "play_cpu $cpu"
  echo "play_wakeups $wakeups"
  xdotool key --delay 0 F4
  # The device pauses after a second of quiet: first the quiet with it still running.
  sleep 0.1
  read -r cpu wakeups < <(process_cpu "$launched_pid" 0.8)
  echo "quiet_running_cpu $cpu"
  echo "quiet_running_wakeups $wakeups"
  sleep 0.4
  read -r cpu wakeups < <(process_cpu "$launched_pid" "$seconds")
  echo "silence_cpu $cpu"
  echo "silence_wakeups $wakeups"
  echo "peak_memory $(peak_memory_mb "$launched_pid")"
  stop_launched
}

# The baseline the same way: its wait with the music playing stands for the menu, and again
# after a key for the play loop.
baseline_cpu_round() {
  local seconds=$1
  launch_window='^Baseline game$'
  ALSOFT_DRIVERS=null launch "$work/baseline/tripfield-baseline-game" || return 1
  sleep 2
  read -r cpu wakeups < <(process_cpu "$launched_pid" "$seconds")
  echo "menu_cpu $cpu"
  echo "menu_wakeups $wakeups"
  xdotool key --delay 0 Return
  sleep 1
  read -r cpu wakeups < <(process_cpu "$launched_pid" "$seconds")
  echo "play_cpu $cpu"
  echo "play_wakeups $wakeups"
  echo "peak_memory $(peak_memory_mb "$launched_pid")"
  stop_launched
}
