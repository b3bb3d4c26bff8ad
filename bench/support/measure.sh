# Shared by the benchmark scripts: what a process used, and a summary of
# repeated runs. Sourced.

# CPU time (user + system) of process $1 in milliseconds.
cpu_ms() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) * 1000 / hz }' "/proc/$1/stat"
}

# CPU time of process $1's main thread in microseconds, from the
# scheduler's nanosecond count: fine enough to tell a quiet 20 ms from a
# busy one, which the 10 ms ticks of cpu_ms are not.
main_thread_cpu_us() {
  awk '{ printf "%d", $1 / 1000 }' "/proc/$1/task/$1/schedstat"
}

# "median (min-max)" of the numbers on standard input.
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%g (%g-%g)", m, v[1], v[NR] }'
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Asks the program ListNotes on the session bus, one call after another,
# for as long as the calling script lives: how long each answer took, in
# ms, a line each. Run it in the background.
ping_list_notes() {
  local t
  while kill -0 $$ 2>/dev/null; do
    t=$(now_ms)
    gdbus call --session --dest app.skylatch --object-path /app/skylatch \
      --method app.skylatch.Notes1.ListNotes >/dev/null 2>&1 || true
    echo $(( $(now_ms) - t ))
  done
}
