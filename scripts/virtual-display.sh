# Starts a virtual X server (Xvfb) on the first free display from :90 and points DISPLAY at it;
# the caller stops it (kill "$virtual_display") when it ends. Sourced by the scripts that need a
# screen where there is none.
start_virtual_display() {
    local number
    for number in $(seq 90 99); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
    done
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    virtual_display=$!
    export DISPLAY=":$number"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
}
