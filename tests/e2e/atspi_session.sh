# Sourced first by the scripts that read the program over AT-SPI, as a screen reader does: runs the
# script again inside a session bus of its own (gone with the test), then starts the virtual display
# (x11session.sh) and the AT-SPI bus. The program is then started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
if [ -z "${NORQ_ATSPI_SESSION:-}" ]; then
    exec env NORQ_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/x11session.sh"
start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
launcher_pid=$!
trap 'kill $launcher_pid 2>/dev/null || true; cleanup' EXIT
