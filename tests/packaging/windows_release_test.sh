#!/usr/bin/env bash
# The Windows release as a player meets it, on a throwaway Wine prefix: the silent install puts
# the programs, shortcuts and uninstall entry where Windows expects them; both installed
# programs start and show their windows; the silent uninstall removes all of it and nothing
# else. And the zip holds exactly what it should.
#   windows_release_test.sh INSTALLER ZIP WORK_FOLDER
set -uo pipefail
installer=$(realpath "$1")
version=$(basename "$installer" | sed -E 's/^harrowgate-(.*)-setup\.exe$/\1/')
zip=$(realpath "$2")
work=$(realpath -m "$3")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
status=0
fail() { echo "FAIL: $*"; status=1; }

echo "--- the zip"
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "Brisvane.exe LICENSE.txt Quellar.exe README.txt " ] || fail "zip holds: $listing"
unzip -p "$zip" README.txt | grep -q "SCROLL LOCK" || fail "README.txt does not name the hot keys"
unzip -p "$zip" LICENSE.txt | grep -q "Permission is hereby granted" || fail "no licence text"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko, and no menu entries for the desktop this test runs on.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$work"
mkdir -p "$work"
stop_wine() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; }
trap stop_wine EXIT
"$wine" wineboot -i </dev/null >/dev/null 2>&1
for exe in Quellar.exe Brisvane.exe; do
    "$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" /v Managed /d N /f \
        >/dev/null 2>&1
done

drive="$WINEPREFIX/drive_c"
target="$drive/Program Files/Harrowgate"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Harrowgate"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Harrowgate'

echo "--- silent install"
"$wine" "$installer" /S </dev/null >"$work/install.log" 2>&1
"$wineserver" -w
for file in Quellar.exe Brisvane.exe README.txt LICENSE.txt Uninstall.exe; do
    [ -f "$target/$file" ] || fail "not installed: $file"
done
for link in Quellar.lnk Brisvane.lnk; do [ -f "$menu/$link" ] || fail "no shortcut $link"; done
entry=$("$wine" reg query "$key" /reg:64 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    Harrowgate tools for Operation Flashpoint" \
    "DisplayVersion    REG_SZ    $version" "Publisher    REG_SZ    Harrowgate" \
    'UninstallString    REG_SZ    "C:\Program Files\Harrowgate\Uninstall.exe"' \
    'QuietUninstallString    REG_SZ    "C:\Program Files\Harrowgate\Uninstall.exe" /S' \
    'DisplayIcon    REG_SZ    C:\Program Files\Harrowgate\Quellar.exe,0' \
    "EstimatedSize    REG_DWORD"; do
    grep -qF -- "$value" <<<"$entry" || fail "uninstall entry lacks: $value"
done

echo "--- both installed programs start on a registered game"
game='C:\Games\Operation Flashpoint'
mkdir -p "$drive/Games/Operation Flashpoint/AddOns" \
    "$drive/Games/Operation Flashpoint/Users/Ranger/Saved/campaigns/1985"
touch "$drive/Games/Operation Flashpoint/AddOns/mine.pbo"
"$wine" reg add 'HKLM\Software\Codemasters\Operation Flashpoint' /v MAIN /d "$game" /f /reg:32 \
    >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Codemasters\Operation Flashpoint' /v 'Player Name' /d Ranger /f \
    >/dev/null 2>&1
before=$(cd "$drive/Games" && find . | sort)
for program in "Quellar.exe:Harrowgate Addon Manager" "Brisvane.exe:Harrowgate Brisvane"; do
    exe=${program%%:*} title=${program#*:}
    "$wine" "C:\\Program Files\\Harrowgate\\$exe" </dev/null >"$work/$exe.log" 2>&1 &
    if window=$(timeout 30 xdotool search --sync --name "^$title"); then
        xdotool windowclose "$window" 2>/dev/null || true
    else
        fail "$exe showed no window titled '$title'"
    fi
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w
done

echo "--- silent uninstall"
# A file a player left in the program's folder is theirs.
echo "mine" >"$target/mission.txt"
"$wine" "C:\\Program Files\\Harrowgate\\Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1
"$wineserver" -w
left=$(cd "$target" 2>/dev/null && ls)
[ "$left" = "mission.txt" ] || fail "after uninstalling the folder holds: ${left:-nothing}"
[ ! -e "$menu" ] || fail "the Start menu folder is left"
"$wine" reg query "$key" /reg:64 >/dev/null 2>&1 && fail "the uninstall entry is left"
after=$(cd "$drive/Games" && find . | sort)
[ "$before" = "$after" ] || fail "the game folder changed"
"$wine" reg query 'HKLM\Software\Codemasters\Operation Flashpoint' /v MAIN /reg:32 >/dev/null 2>&1 ||
    fail "the game's registry value is gone"

[ $status -eq 0 ] && echo "The Windows release installs, starts and uninstalls cleanly."
exit $status
