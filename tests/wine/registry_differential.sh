#!/usr/bin/env bash
# The registry reader against Wine itself: values written with Wine's own `reg add` into the
# Windows tests' prefix (both views, every type, names in other letters and other case), read
# back through Wine's API and with the reader from the files Wine saved; every answer must agree.
# A sample of the values Wine put in the prefix itself is compared too.
#   registry_differential.sh <windows build> <native build>
set -euo pipefail
windows=$1 native=$2
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8
key='Software\Harrowgate Test\Mixed Case Key'
user_key='Software\Harrowgate Test\Ключ'
long() { printf "%${1}s" | tr ' ' x; }

add() { "$wine" reg add "$@" /f >/dev/null 2>&1 || { echo "reg add $* failed"; exit 1; }; }
for view in 32 64; do
    root="HKLM\\$key"
    add "$root" /v Path /t REG_SZ /d "C:\\Games\\OFP $view" "/reg:$view"
    add "$root" /v Quote /t REG_SZ /d "say \"hi\" $view" "/reg:$view"
    add "$root" /v 'Ümlaut' /t REG_SZ /d "Grüße Привет $view" "/reg:$view"
    add "$root" /v Empty /t REG_SZ /d '' "/reg:$view"
    add "$root" /v Len254 /t REG_SZ /d "$(long 254)" "/reg:$view"
    add "$root" /v Len255 /t REG_SZ /d "$(long 255)" "/reg:$view"
    add "$root" /v Len300 /t REG_SZ /d "$(long 300)" "/reg:$view"
    add "$root" /v Expand /t REG_EXPAND_SZ /d '%SystemRoot%\x' "/reg:$view"
    add "$root" /v Multi /t REG_MULTI_SZ /d 'one\0two' "/reg:$view"
    add "$root" /v Number /t REG_DWORD /d 42 "/reg:$view"
    add "$root" /v Bytes /t REG_BINARY /d 0001ff7f "/reg:$view"
    add "$root" /ve /d "default $view" "/reg:$view"
done
add "HKCU\\$user_key" /v 'nämé' /t REG_SZ /d 'x'
"$wineserver" -w  # Wine writes its registry files when the server ends

cases=$(mktemp)
trap 'rm -f "$cases"' EXIT
for view in 32 64; do
    for value in Path Quote 'Ümlaut' Empty Len254 Len255 Len300 Expand Multi Number Bytes '' \
        Nothing path 'ÜMLAUT'; do
        echo "HKLM|$view|$key|$value"
    done
    echo "HKLM|$view|SOFTWARE\\HARROWGATE TEST\\MIXED CASE KEY|Path"
done >>"$cases"
cat >>"$cases" <<CASES
HKCU|64|$user_key|nämé
HKCU|64|Software\\Harrowgate Test\\КЛЮЧ|NÄMÉ
HKLM|64|Software\\Microsoft\\Windows NT\\CurrentVersion|ProductName
HKLM|64|Software\\Microsoft\\Windows NT\\CurrentVersion|CurrentVersion
HKLM|64|Software\\Microsoft\\Windows NT\\CurrentVersion|CurrentBuildNumber
HKLM|32|Software\\Microsoft\\Windows NT\\CurrentVersion|ProductName
HKLM|64|Software\\Microsoft\\Windows\\CurrentVersion|ProgramFilesDir
HKLM|32|Software\\Microsoft\\Windows\\CurrentVersion|ProgramFilesDir
HKLM|64|Software\\Microsoft\\Windows\\CurrentVersion|CommonFilesDir
HKCU|64|Environment|TEMP
HKCU|64|Control Panel\\Desktop|FontSmoothing
HKLM|64|Software\\Wine\\Nothing|Here
CASES

through_wine=$("$wine" "$windows/tests/registry_dump_windows.exe" <"$cases" 2>/dev/null | tr -d '\r')
from_files=$("$native/tests/registry_dump_wine" "$WINEPREFIX" <"$cases")
if [ "$through_wine" != "$from_files" ]; then
    echo "The reader and Wine disagree (case, Wine, reader):"
    paste -d'\t' "$cases" <(echo "$through_wine") <(echo "$from_files") | awk -F'\t' '$2 != $3'
    exit 1
fi
echo "registry reader against Wine: $(wc -l <"$cases") values agree"
