# bench/program/run --sweep, sourced by it: the game under each candidate alsoft.conf, so that
# the shipped one can be chosen again on another machine. For each: CPU at the menu (music
# playing), key to first mix p50 / p99 (menu and play loop together, the worse of the two),
# the peak of the loudest mix (music, edge bump and the loudest word at once, rendered as
# floats so that an overshoot shows above 0 dBFS), the pitch of a 44.1 kHz recording, and the
# wake floor: what a thread doing nothing costs when it wakes as often as the null output does
# at that period (twice a period), the part of the CPU no setting but the period can change.
# The choice: the lowest CPU whose p99 is under 5 ms, whose mix never reaches full scale and
# which plays at the game's own level (volume-adjust moves every sound, so it is shown only).
sweep_seconds=${TRIPFIELD_BENCH_SWEEP_SECONDS:-6}
sweep_keys=${TRIPFIELD_BENCH_SWEEP_KEYS:-80}
passes=${TRIPFIELD_BENCH_SWEEP_PASSES:-3}  # CPU and keys: interleaved passes, medians shown
# The limiter is most of the mixer's own work; without it the loudest mix clips, unless every
# sound is turned down (volume-adjust) to leave room for the overshoot.
candidates=(
  "frequency=44100 period_size=128 periods=3"
  "frequency=22050 period_size=128 periods=3"
  "frequency=22050 period_size=96 periods=3"
  "frequency=22050 period_size=88 periods=3"
  "frequency=22050 period_size=64 periods=3"
  "frequency=22050 period_size=88 periods=3 output-limiter=false"
  "frequency=22050 period_size=88 periods=3 output-limiter=false volume-adjust=-2"
)
# TRIPFIELD_BENCH_CANDIDATES, one candidate a line, measures those instead.
if [ -n "${TRIPFIELD_BENCH_CANDIDATES:-}" ]; then
  mapfile -t candidates <<<"$TRIPFIELD_BENCH_CANDIDATES"
fi
# The value of setting $2 in candidate $1, or $3 when the candidate leaves it out.
setting_of() {
  local setting
  for setting in $1; do [ "${setting%%=*}" = "$2" ] && { echo "${setting#*=}"; return; }; done
  echo "$3"
}

# Every candidate names each setting, so the file beside the game decides nothing.
conf_of() {
  local setting
  echo "[general]"
  for setting in output-limiter=true resampler=linear hrtf=false; do
    [ -n "$(setting_of "$1" "${setting%%=*}" "")" ] || echo "${setting%%=*} = ${setting#*=}"
  done
  for setting in $1; do echo "${setting%%=*} = ${setting#*=}"; done
}
median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

for pass in $(seq "$passes"); do
  for c in "${!candidates[@]}"; do
    conf_of "${candidates[c]}" >"$work/candidate$c.conf"
    game_cpu_round "$work/candidate$c.conf" "$sweep_seconds" menu |
      awk '$1 == "menu_cpu" { print $2 }' >>"$work/candidate$c.cpu"
    ALSOFT_DRIVERS=null ALSOFT_CONF=$work/candidate$c.conf "$work/driver/tripfield-program-bench" \
      --keys "$sweep_keys" --steady-seconds 0 --pause-keys 0 2>/dev/null |
      awk '$1 ~ /key_to_source_output_p50_ms$/ { if ($2 > a) a = $2 }
           $1 ~ /key_to_source_output_p99_ms$/ { if ($2 > b) b = $2 }
           END { if (a != "") { print a >> "'"$work/candidate$c.p50"'"; print b >> "'"$work/candidate$c.p99"'" } }' || true
  done
done

printf '%-78s %6s %6s %6s %6s %9s %7s %8s\n' "alsoft.conf" "CPU %" "wake %" "p50 ms" "p99 ms" \
  "peak dBFS" clipped "44.1k Hz"
best="" best_cpu=""
for c in "${!candidates[@]}"; do
  candidate=${candidates[c]}
  cpu=$(median_of <"$work/candidate$c.cpu" 2>/dev/null || true)
  p50=$(median_of <"$work/candidate$c.p50" 2>/dev/null || true)
  p99=$(median_of <"$work/candidate$c.p99" 2>/dev/null || true)
  { conf_of "$candidate"; printf 'drivers = wave\nsample-type = float32\n[wave]\nfile = %s\n' "$work/loud.wav"; } >"$work/loud.conf"
  ALSOFT_CONF=$work/loud.conf "$work/driver/tripfield-program-bench" --loudest-mix "$work/driver" >/dev/null 2>&1 || true
  "$work/driver/tripfield-program-bench" --analyse "$work/loud.wav" >"$work/loud.txt" 2>/dev/null || true
  peak=$(awk '$1 == "mix_peak_dbfs" { print $2 }' "$work/loud.txt")
  clipped=$(awk '$1 == "mix_clipped_samples" { print $2 }' "$work/loud.txt")
  ALSOFT_CONF=$work/loud.conf "$work/driver/tripfield-program-bench" --user-tone "$work" >/dev/null 2>&1 || true
  pitch=$("$work/driver/tripfield-program-bench" --analyse "$work/loud.wav" 2>/dev/null | awk '$1 == "mix_loud_hz" { print $2 }')
  half_period_us=$(awk -v n="$(setting_of "$candidate" period_size 1024)" \
    -v f="$(setting_of "$candidate" frequency 44100)" 'BEGIN { printf "%d", n / f / 2 * 1e6 }')
  wake=$("$work/driver/tripfield-program-bench" --wake-floor "$half_period_us" \
    --steady-seconds "$sweep_seconds" 2>/dev/null | awk '$1 == "wake_floor_cpu" { print $2 }' || true)
  printf '%-78s %6s %6s %6s %6s %9s %7s %8s\n' "$candidate" "${cpu:--}" "${wake:--}" "${p50:--}" \
    "${p99:--}" "${peak:--}" "${clipped:--}" "${pitch:--}"
  if [ -n "$cpu" ] && [ -n "$p99" ] && [ "${clipped:-1}" = 0 ] &&
    [ "$(setting_of "$candidate" volume-adjust 0)" = 0 ] &&
    awk -v p="$p99" -v c="$cpu" -v b="${best_cpu:-1e9}" -v h="${pitch:-0}" \
      'BEGIN { exit !(p < 5 && c < b && h > 990 && h < 1010) }'; then
    best=$candidate best_cpu=$cpu
  fi
done
echo "CPU: the game at the menu with the music, null output, ${sweep_seconds} s; p50, p99: key to"
echo "first mix, the worse of menu and play loop, ${sweep_keys} keys each; medians of $passes passes"
echo "peak: music, edge bump and the loudest word at once, rendered as floats (0 dBFS: full"
echo "scale; the limiter holds it there); clipped: its samples beyond full scale"
echo "44.1k Hz: a 1000 Hz tone recorded at 44.1 kHz, as played (its own pitch: 1000)"
echo "wake %: a thread that only sleeps half a period at a time, as the null output does"
if [ -n "$best" ]; then
  echo "chosen (lowest CPU with p99 < 5 ms, nothing clipped, own pitch, own level): $best"
  conf_of "$best" | sed 's/^/  /'
else
  echo "chosen: none meets p99 < 5 ms without clipping"
fi
