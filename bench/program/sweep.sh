# bench/program/run --sweep, sourced by it: the game under each candidate alsoft.conf, so that
# the shipped one can be chosen again on another machine. For each: CPU at the menu (music
# playing), key to first mix p50 / p99 (menu and play loop together, the worse of the two),
# the peak of the loudest mix (music, edge bump and the loudest word at once, rendered as
# floats so that an overshoot shows above 0 dBFS), and the pitch of a 44.1 kHz recording.
# The choice: the lowest CPU whose p99 is under 5 ms and whose mix never reaches full scale.
sweep_seconds=${TRIPFIELD_BENCH_SWEEP_SECONDS:-6}
sweep_keys=${TRIPFIELD_BENCH_SWEEP_KEYS:-80}
passes=${TRIPFIELD_BENCH_SWEEP_PASSES:-3}  # CPU and keys: interleaved passes, medians shown
candidates=(
  "frequency=44100 period_size=128 periods=3"
  "frequency=48000 period_size=128 periods=3"
  "frequency=22050 period_size=128 periods=3"
  "frequency=22050 period_size=96 periods=3"
  "frequency=22050 period_size=88 periods=3"
  "frequency=22050 period_size=64 periods=3"
  "frequency=22050 period_size=128 periods=3 output-limiter=false"
  "frequency=22050 period_size=96 periods=3 output-limiter=false"
  "frequency=22050 period_size=88 periods=3 output-limiter=false"
)
# TRIPFIELD_BENCH_CANDIDATES, one candidate a line, measures those instead.
if [ -n "${TRIPFIELD_BENCH_CANDIDATES:-}" ]; then
  mapfile -t candidates <<<"$TRIPFIELD_BENCH_CANDIDATES"
fi
# Every candidate names each setting, so the file beside the game decides nothing.
conf_of() {
  local setting
  echo "[general]"
  echo "output-limiter = true"
  echo "resampler = linear"
  echo "hrtf = false"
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

printf '%-66s %6s %6s %6s %9s %7s %8s\n' "alsoft.conf" "CPU %" "p50 ms" "p99 ms" "peak dBFS" clipped "44.1k Hz"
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
  printf '%-66s %6s %6s %6s %9s %7s %8s\n' "$candidate" "${cpu:--}" "${p50:--}" "${p99:--}" "${peak:--}" \
    "${clipped:--}" "${pitch:--}"
  if [ -n "$cpu" ] && [ -n "$p99" ] && [ "${clipped:-1}" = 0 ] &&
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
if [ -n "$best" ]; then
  echo "chosen (lowest CPU with p99 < 5 ms, nothing clipped, own pitch): $best"
  conf_of "$best" | sed 's/^/  /'
else
  echo "chosen: none meets p99 < 5 ms without clipping"
fi
