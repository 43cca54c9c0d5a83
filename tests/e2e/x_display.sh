# Sourced by the end-to-end scripts that drive windows with xdotool. Skips (77) where there is no
# X display or no xdotool; otherwise waits until the display answers, because an X server that
# has just seen its last client go may take a moment before it takes the next one.
need_x_display() {
    [ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
    command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }
    local _
    for _ in $(seq 1 50); do
        xdotool getmouselocation >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL: the X display $DISPLAY does not answer"
    exit 1
}
