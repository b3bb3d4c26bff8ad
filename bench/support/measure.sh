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
