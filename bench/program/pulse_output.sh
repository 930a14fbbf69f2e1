# The game on a second timer-driven output, sourced by bench/program/run after
# against_baseline.sh: a private PulseAudio server with a null sink (no sound card needed), as
# most desktops play through one. First the first sound after a pause, timed from inside
# (tripfield-program-bench) on OpenAL Soft's pulse back end: whether a resumed device's first
# mix waits a whole period is the back end's doing; this shows it is not the null output's
# alone, and how late the sound is heard by the server's own latency. Then the cost at the menu
# against the baseline, of the program and of the server that plays it: short periods make the
# server work too.
pulse=$work/pulse
mkdir -p "$pulse"
printf '%s\n' "load-module module-null-sink sink_name=bench" \
  "load-module module-native-protocol-unix auth-anonymous=1 socket=$pulse/socket" \
  "set-default-sink bench" >"$pulse/server.pa"
# Its own home and runtime folders: no one's own server or settings are touched.
HOME=$pulse XDG_RUNTIME_DIR=$pulse PULSE_RUNTIME_PATH=$pulse/run PULSE_STATE_PATH=$pulse/state \
  pulseaudio -n -F "$pulse/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --system=no --realtime=no --high-priority=no --log-target=file:"$pulse/server.log" \
  >/dev/null 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do [ -S "$pulse/socket" ] && break; sleep 0.1; done
pulse_status=0
PULSE_SERVER=unix:$pulse/socket ALSOFT_DRIVERS=pulse "$work/driver/tripfield-program-bench" \
  --keys "$ratio_keys" --steady-seconds 0 --pause-keys "$pause_keys" \
  >"$work/pulse.out" 2>"$work/pulse.err" || pulse_status=$?

# "name value" lines of CPU at the menu, music playing, on the server: the program launched by
# "$@" (window $launch_window, already set) and the server itself, over the same seconds.
pulse_cpu_round() {
  PULSE_SERVER=unix:$pulse/socket ALSOFT_DRIVERS=pulse launch "$@" || return 1
  # The game's title skipped; it then fades the music and speaks its first item.
  [ "$launch_window" = '^Orlo Tripfield$' ] && { xdotool key --delay 0 Escape; sleep 4; }
  sleep 2
  process_cpu "$pulse_pid" "$ratio_seconds" >"$work/server.cpu" &
  local server=$! cpu _
  read -r cpu _ < <(process_cpu "$launched_pid" "$ratio_seconds")
  wait "$server"
  echo "pulse_menu_cpu $cpu"
  echo "pulse_server_cpu $(cut -d' ' -f1 "$work/server.cpu")"
  stop_launched
}
for i in $(seq "$rounds"); do
  launch_window='^Orlo Tripfield$'
  ALSOFT_CONF=/dev/null pulse_cpu_round "$work/game/tripfield" >"$work/pulse$i.game" ||
    echo "round $i on PulseAudio: the game failed" >>"$work/pulse_rounds.err"
  launch_window='^Baseline game$'
  pulse_cpu_round "$work/baseline/tripfield-baseline-game" >"$work/pulse$i.base" ||
    echo "round $i on PulseAudio: the baseline failed" >>"$work/pulse_rounds.err"
done
kill -TERM "$pulse_pid" 2>/dev/null || true
wait "$pulse_pid" 2>/dev/null || true
pulse_pid=""

pulse_row() {
  printf '%-36s %-3s %10s %10s\n' "$1" ms \
    "$(awk -v n="play_key_to_source_$2" '$1 == n { print $2 }' "$work/pulse.out")" \
    "$(awk -v n="pause_key_to_source_$2" '$1 == n { print $2 }' "$work/pulse.out")"
}
echo
echo "The first sound after a pause on a PulseAudio null sink (OpenAL Soft's pulse back end)"
printf '%-36s %-3s %10s %10s\n' "" "" running "paused"
pulse_row "Key to first mix, p50" output_p50_ms
pulse_row "Key to first mix, p99" output_p99_ms
pulse_row "Key to heard, p50" heard_p50_ms
pulse_row "Key to heard, p99" heard_p99_ms
echo "running: the play loop's $ratio_keys keys; paused: $pause_keys keys after 2 s of silence," \
  "$(awk '$1 == "pause_key_to_source_paused_before" { print $2 }' "$work/pulse.out") found paused"
echo
echo "CPU at the menu on the PulseAudio null sink, $rounds rounds each, interleaved"
printf '%-36s %-3s %10s %10s   %s\n' "" "" game baseline "game/baseline min median max"
round_files=pulse
ratio_row "The program, whole process" pulse_menu_cpu %
ratio_row "The PulseAudio server" pulse_server_cpu %
round_files=round
echo "CPU: run time of all threads (schedstat) over $ratio_seconds s, the music playing"
if [ -s "$work/pulse_rounds.err" ]; then
  echo "FAIL: a round on PulseAudio did not run whole:"
  sed 's/^/  /' "$work/pulse_rounds.err"
  failed=1
fi
if [ "$pulse_status" -ne 0 ]; then
  echo "FAIL: tripfield-program-bench on PulseAudio ended with status $pulse_status"
  sed 's/^/  /' "$work/pulse.err" "$pulse/server.log"
  failed=1
fi
