# Sourced by scripts/desktop-session.sh inside dbus-run-session: the private
# session bus is there; wait until it answers.
calmora_bus_deadline=$((SECONDS + 10))
until dbus-send --session --dest=org.freedesktop.DBus --type=method_call --print-reply \
  /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1; do
  if ((SECONDS >= calmora_bus_deadline)); then
    echo "desktop-session: the private session bus does not answer" >&2
    return 1
  fi
  sleep 0.1
done
unset calmora_bus_deadline
export DBUS_SESSION_BUS_ADDRESS
