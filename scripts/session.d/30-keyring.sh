#!/usr/bin/env bash
# The Secret Service of a private desktop session: gnome-keyring, its login
# collection created and unlocked with a non-empty password (an empty one does
# not unlock). Exports CALMORA_KEYRING_PASSWORD for tests that lock and unlock
# the collection again.

calmora_keyring_start() {
  export CALMORA_KEYRING_PASSWORD="${CALMORA_KEYRING_PASSWORD:-calmora-session}"
  local output
  output="$(printf %s "$CALMORA_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets)" || return 1
  eval "$output"
  export GNOME_KEYRING_CONTROL
  local deadline=$((SECONDS + 10)) pid=""
  until pid="$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null | awk '{print $2}')" &&
      [ -n "$pid" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "30-keyring: the Secret Service did not appear on the session bus within 10 s" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "$pid" >>"$CALMORA_SESSION_PIDS_FILE"
}

calmora_keyring_start || { echo "30-keyring: could not start gnome-keyring" >&2; return 1; }
