# Reads a calmora-sim trace and prints the times (three decimals, from FROM to
# TO in steps of STEP seconds) at which the program WHO is running, so that a
# kill scripted at that moment is not a script error. A program runs from its
# "system start" line until its "system killed" or "system exit" line; a
# command at time T acts after everything due at T.
#
#   awk -v who=main -v from=5 -v to=11 -v step=0.1 -f bench/kill-case-running.awk TRACE
$2 == "system" && ($3 == "start" || $3 == "killed" || $3 == "exit") && $4 == who {
  n++; at[n] = $1 + 0; running[n] = ($3 == "start")
}
END {
  steps = int((to - from) / step + 0.5)
  for (i = 0; i <= steps; i++) {
    t = from + i * step
    state = 0
    for (k = 1; k <= n && at[k] <= t + 0.0000005; k++) state = running[k]
    if (state) printf "%.3f\n", t
  }
}
