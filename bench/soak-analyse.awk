# Reads a calmora-sim trace of the soak scenario and reports, as NAME=VALUE
# lines, how the two programs bore the kills:
#   kills_main, kills_helper        kills made
#   survived_main, survived_helper  kills followed by the program starting again
#   worst_back_main, worst_back_helper
#                                   longest kill-to-start time, seconds
#   worst_unmuted                   longest time from a kill of main to main's
#                                   next mute write (the speaker unguarded)
#   longest_mute_silence            longest stretch between two mute writes of main
#   misses_per_kill_main            most "I found main app…" lines for one kill of main
#   misses_per_kill_helper          most "found launcher…" lines for one kill of helper
#   doubled_mute, doubled_watch_main, doubled_watch_helper
#                                   ticks closer than their timer allows: a timer that
#                                   runs twice shows up here
#   unexpected_exits, end_lines     programs that ended themselves; early ends of the run
function note_max(name, value) { if (!(name in worst) || value > worst[name]) worst[name] = value }
BEGIN { eps = 0.0005 }
{ last_time = $1 }
$2 == "system" && $3 == "killed" {
  who = $4
  kills[who]++
  if (who in pending) lost[who]++          # killed again before it came back
  pending[who] = $1
  misses[who] = 0
  if (who == "main") { unmuted_since = $1; unguarded = 1 }
  next
}
$2 == "system" && $3 == "start" {
  who = $4
  if (who in pending) {
    survived[who]++
    note_max("back_" who, $1 - pending[who])
    note_max("misses_" who, misses[who])
    delete pending[who]
  }
  next
}
$2 == "system" && $3 == "exit" { exits++; next }
$3 == "end" { ends++; next }
$2 == "main" && $3 == "audio" && $4 == "set" && $5 == "mute" && $8 == "1" {
  if (unguarded) { note_max("unmuted", $1 - unmuted_since); unguarded = 0 }
  if (last_mute != "") {
    if ($1 - last_mute < 0.5 - eps) doubled_mute++
    note_max("silence", $1 - last_mute)
  }
  last_mute = $1
  next
}
$2 == "main" && /found launcher not running/ {
  if ("helper" in pending) misses["helper"]++
  # One watch re-registers in 2 s and checks 1 s later: misses are >= 3 s apart.
  if (last_main_miss != "" && $1 - last_main_miss < 3 - eps) doubled_watch_main++
  last_main_miss = $1
  next
}
$2 == "helper" && /I found main app not running/ {
  if ("main" in pending) misses["main"]++
  if (last_helper_miss != "" && $1 - last_helper_miss < 2 - eps) doubled_watch_helper++
  last_helper_miss = $1
  next
}
END {
  for (who in pending) lost[who]++
  printf "kills_main=%d\nkills_helper=%d\n", kills["main"], kills["helper"]
  printf "survived_main=%d\nsurvived_helper=%d\n", survived["main"], survived["helper"]
  printf "lost_main=%d\nlost_helper=%d\n", lost["main"], lost["helper"]
  printf "worst_back_main=%.3f\nworst_back_helper=%.3f\n", worst["back_main"], worst["back_helper"]
  printf "worst_unmuted=%.3f\nlongest_mute_silence=%.3f\n", worst["unmuted"], worst["silence"]
  printf "misses_per_kill_main=%d\nmisses_per_kill_helper=%d\n", worst["misses_main"], worst["misses_helper"]
  printf "doubled_mute=%d\ndoubled_watch_main=%d\ndoubled_watch_helper=%d\n", doubled_mute, doubled_watch_main, doubled_watch_helper
  printf "unexpected_exits=%d\nend_lines=%d\n", exits, ends
  printf "last_time=%s\n", last_time
}
