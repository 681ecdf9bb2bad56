# Writes the soak scenario: a quiet, agreed start, then for DAYS virtual days a
# kill of Calmora pro or Lumbrest every MINGAP..MAXGAP seconds (millisecond
# steps), chosen by a seeded Park-Miller generator so that every awk gives the
# same script for the same seed.
#
#   awk -v days=7 -v seed=20240611 -v mingap=60 -v maxgap=300 -f bench/soak-scenario.awk
function next_random() {
  # 16807 * (2^31 - 1) < 2^53: exact in awk's doubles.
  state = (state * 16807) % 2147483647
  return state
}
BEGIN {
  if (days == "") days = 7
  if (seed == "") seed = 20240611
  if (mingap == "") mingap = 60
  if (maxgap == "") maxgap = 300
  state = seed % 2147483647
  if (state <= 0) state = 1
  spanms = int((maxgap - mingap) * 1000)
  end = days * 86400

  print "# Soak: " days " virtual days, a kill every " mingap ".." maxgap " s, seed " seed
  print "keychain password secret"
  print "defaults iStatement 1"
  print "defaults firstTime 1"
  print "defaults iTip 1"
  print "launch main"
  now = 0
  for (;;) {
    gap = mingap + (spanms > 0 ? (next_random() % (spanms + 1)) / 1000 : 0)
    if (now + gap > end) break
    now += gap
    printf "wait %.3f\n", gap
    print ((next_random() % 2) == 0 ? "kill main" : "kill helper")
  }
  # Time for the last victim to come back before the run ends.
  printf "wait %.3f\n", (end - now > 30 ? end - now : 30)
}
