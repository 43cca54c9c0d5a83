# Puts the demo installation (written by make_demo into a prefix of its own making) into a Wine
# prefix that Wine made itself, as an installer would: the game folder into drive C and the
# game's registry values through Wine's reg.exe. Sourced by the scripts that start the Windows
# programs on the demo.
#   wine_demo_prefix DEMO_PREFIX WINE_PREFIX
wine_demo_prefix() {
    local demo=$1
    local wine=/usr/lib/wine/wine64
    export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i </dev/null >/dev/null 2>&1
    local game="$WINEPREFIX/drive_c/Program Files/Codemasters"
    rm -rf "$game"
    mkdir -p "$game"
    cp -a "$demo/drive_c/Program Files/Codemasters/." "$game/"
    "$wine" reg add 'HKLM\Software\Codemasters\Operation Flashpoint' /v MAIN \
        /d 'C:\Program Files\Codemasters\Operation Flashpoint' /f /reg:32 >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Codemasters\Operation Flashpoint' /v 'Player Name' \
        /d Ranger /f >/dev/null 2>&1
}
