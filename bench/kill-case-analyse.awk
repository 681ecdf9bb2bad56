# Reads the trace of one kill case and prints one line:
#   main_back helper_back main_after_restart unguarded
# main_back / helper_back: 1 when the program runs when the check starts (the
# script line `defaults benchCheck 1`, written just before the closing restart).
# main_after_restart: 1 when Calmora pro runs at the end, after that restart.
# unguarded: the longest time, before the check, from a kill of Calmora pro to
# its next mute write, in seconds; "never" when no mute write followed.
/ script script "defaults benchCheck 1"$/ {
  checked = 1
  main_back = up["main"]; helper_back = up["helper"]
  next
}
$2 == "system" && $3 == "start" { up[$4] = 1; next }
$2 == "system" && ($3 == "killed" || $3 == "exit") {
  up[$4] = 0
  if (!checked && $4 == "main" && !waiting) { waiting = 1; since = $1 }
  next
}
!checked && $2 == "main" && $3 == "audio" && $4 == "set" && $5 == "mute" && $8 == "1" && waiting {
  if ($1 - since > worst) worst = $1 - since
  waiting = 0
}
END {
  printf "%d %d %d %s\n", main_back, helper_back, up["main"], (waiting ? "never" : sprintf("%.3f", worst + 0))
}
