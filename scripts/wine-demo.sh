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

# The demo of a later edition (written by make_demo --edition into DEMO) in a Wine prefix that
# Wine made itself, as that edition's installer or Steam leaves it on Windows.
#   wine_demo_edition DEMO EDITION WINE_PREFIX
wine_demo_edition() {
    local demo=$1 edition=$2
    local wine=/usr/lib/wine/wine64
    export WINEPREFIX=$3 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i </dev/null >/dev/null 2>&1
    local from="$demo/prefix/drive_c" to="$WINEPREFIX/drive_c"
    local cwa='Software\Bohemia Interactive Studio\ColdWarAssault'
    case "$edition" in
        cwa)
            rm -rf "$to/Program Files/Bohemia Interactive"
            cp -a "$from/Program Files/Bohemia Interactive" "$to/Program Files/"
            "$wine" reg add "HKLM\\$cwa" /v MAIN \
                /d 'C:\Program Files\Bohemia Interactive\ColdWarAssault' /f /reg:32 >/dev/null 2>&1
            "$wine" reg add "HKCU\\$cwa" /v 'Player Name' /d Ranger /f >/dev/null 2>&1
            ;;
        gog)
            rm -rf "$to/GOG Games"
            cp -a "$from/GOG Games" "$to/"
            "$wine" reg add 'HKLM\Software\GOG.com\Games\1207658661' /v path \
                /d 'C:\GOG Games\Cold War Assault' /f /reg:32 >/dev/null 2>&1
            ;;
        steam)
            local steam="$to/Program Files (x86)/Steam/steamapps"
            rm -rf "$to/SteamLibrary" "$steam"
            cp -a "$from/SteamLibrary" "$to/"
            mkdir -p "$steam"
            printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"C:\\\\SteamLibrary"\n\t}\n}\n' \
                >"$steam/libraryfolders.vdf"
            "$wine" reg add 'HKCU\Software\Valve\Steam' /v SteamPath \
                /d 'C:\Program Files (x86)\Steam' /f >/dev/null 2>&1
            ;;
        remastered)
            local roaming
            roaming=$(find "$to/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' \
                ! -path '*/Public/*' | head -1)
            rm -rf "$roaming/CWR"
            cp -a "$demo/home/.config/CWR" "$roaming/"
            ;;
    esac
}
