# The game against a small game of the usual kind (tripfield-baseline-game), sourced by
# bench/program/run: ABAB rounds, each program measured the same way in each round, and for
# every figure the median of each and the ratio game / baseline with its min, median and max
# over the rounds (below 1: the game is the faster or the lighter).
rounds=${TRIPFIELD_BENCH_ROUNDS:-5}
ratio_seconds=${TRIPFIELD_BENCH_RATIO_SECONDS:-4}
ratio_keys=${TRIPFIELD_BENCH_RATIO_KEYS:-60}
pause_keys=${TRIPFIELD_BENCH_PAUSE_KEYS:-10}

mkdir -p "$work/baseline"
cp "$build/bench/tripfield-baseline-game" "$work/baseline/"
ln -sf "$bin/song.wav" "$bin/menu1.wav" "$work/baseline/"
for i in $(seq "$rounds"); do
  {
    game_cpu_round "" "$ratio_seconds"
    ALSOFT_DRIVERS=null "$work/driver/tripfield-program-bench" --keys "$ratio_keys" \
      --steady-seconds 0 --pause-keys "$pause_keys" 2>>"$work/rounds.err"
  } >"$work/round$i.game" || echo "round $i: the game failed" >>"$work/rounds.err"
  {
    baseline_cpu_round "$ratio_seconds"
    ALSOFT_DRIVERS=null "$work/baseline/tripfield-baseline-game" --bench "$ratio_keys" \
      2>>"$work/rounds.err"
  } >"$work/round$i.base" || echo "round $i: the baseline failed" >>"$work/rounds.err"
done

# ratio_row LABEL NAME UNIT: the medians and the spread of the ratio over the rounds, read from
# $work/${round_files}N.game and .base.
round_files=round
ratio_row() {
  local label=$1 name=$2 unit=$3 i g b
  local games=() bases=() ratios=()
  for i in $(seq "$rounds"); do
    g=$(awk -v n="$name" '$1 == n { print $2 }' "$work/$round_files$i.game")
    b=$(awk -v n="$name" '$1 == n { print $2 }' "$work/$round_files$i.base")
    [ -n "$g" ] && games+=("$g")
    [ -n "$b" ] && bases+=("$b")
    [ -n "$g" ] && [ -n "$b" ] && ratios+=("$(awk -v g="$g" -v b="$b" 'BEGIN { if (b > 0) printf "%.3f", g / b }')")
  done
  median() { [ $# -gt 0 ] && printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  local spread=-
  if [ ${#ratios[@]} -gt 0 ]; then
    spread="$(printf '%s\n' "${ratios[@]}" | sort -g | head -n1) $(median "${ratios[@]}") $(printf '%s\n' "${ratios[@]}" | sort -g | tail -n1)"
  fi
  printf '%-36s %-3s %10s %10s   %s\n' "$label" "$unit" "$(median "${games[@]}" || true)" \
    "$(median "${bases[@]}" || true)" "$spread"
}

echo
echo "The game against a typical SDL2 + OpenAL Soft game, $rounds rounds each, interleaved"
echo "(both on OpenAL Soft's null output; the baseline at OpenAL Soft's defaults, no alsoft.conf)"
printf '%-36s %-3s %10s %10s   %s\n' "" "" game baseline "game/baseline min median max"
ratio_row "Key to source playing, menu, p50" menu_key_to_source_p50_ms ms
ratio_row "Key to source playing, menu, p99" menu_key_to_source_p99_ms ms
ratio_row "Key to first mix, menu, p50" menu_key_to_source_output_p50_ms ms
ratio_row "Key to first mix, menu, p99" menu_key_to_source_output_p99_ms ms
ratio_row "Key to source playing, play, p50" play_key_to_source_p50_ms ms
ratio_row "Key to source playing, play, p99" play_key_to_source_p99_ms ms
ratio_row "Key to first mix, play, p50" play_key_to_source_output_p50_ms ms
ratio_row "Key to first mix, play, p99" play_key_to_source_output_p99_ms ms
ratio_row "CPU at the menu, whole process" menu_cpu %
ratio_row "CPU in the play loop, whole process" play_cpu %
ratio_row "Wakeups at the menu, all threads" menu_wakeups /s
ratio_row "Peak memory" peak_memory MB
echo "The game alone:"
ratio_row "CPU in silence, before the pause" quiet_running_cpu %
ratio_row "Wakeups in silence, before the pause" quiet_running_wakeups /s
ratio_row "CPU in silence (F4, nothing spoken)" silence_cpu %
ratio_row "Wakeups in silence, all threads" silence_wakeups /s
ratio_row "Key after a pause to first mix, p50" pause_key_to_source_output_p50_ms ms
ratio_row "Key after a pause to first mix, p99" pause_key_to_source_output_p99_ms ms
ratio_row "Key after a pause to heard, p50" pause_key_to_source_heard_p50_ms ms
ratio_row "Key after a pause to heard, p99" pause_key_to_source_heard_p99_ms ms
ratio_row "  the same, device running, p50" play_key_to_source_heard_p50_ms ms
ratio_row "  the same, device running, p99" play_key_to_source_heard_p99_ms ms
ratio_row "  keys whose device was paused" pause_key_to_source_paused_before ""
ratio_row "  of keys" pause_key_to_source_count ""
echo "key to source: key-down pushed into SDL's queue -> alSourcePlay returned; to first mix:"
echo "-> the device clock (ALC_DEVICE_CLOCK_SOFT) first advanced past its value at that play;"
echo "to heard: -> the clock less the latency it reports (ALC_DEVICE_CLOCK_LATENCY_SOFT) reached it;"
echo "silence before the pause: 0.1 to 0.9 s after F4, the device still mixing;"
echo "CPU: run time of all threads (schedstat) over $ratio_seconds s; $ratio_keys keys per stage"
if [ -s "$work/rounds.err" ]; then
  echo "FAIL: a round did not run whole:"
  sed 's/^/  /' "$work/rounds.err"
  failed=1
fi
