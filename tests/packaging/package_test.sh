#!/usr/bin/env bash
# Checks the Debian package as the distribution would: its contents, lintian (no errors), the
# desktop entries and AppStream metadata validated, and both programs started from the unpacked
# package on the demo installation, each until its window is mapped.
#   package_test.sh <package.deb> <make_demo> <startup_timer>
set -euo pipefail
deb=$1 make_demo=$2 startup_timer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "package: $*"; status=1; }

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
expected=(/usr/share/doc/harrowgate/copyright /usr/share/doc/harrowgate/changelog.gz)
for program in quellar brisvane; do
    expected+=("/usr/games/$program" "/usr/share/applications/org.harrowgate.$program.desktop"
        "/usr/share/metainfo/org.harrowgate.$program.metainfo.xml"
        "/usr/share/man/man6/$program.6.gz")
    for size in 16 22 24 32 48 64 128 256; do
        expected+=("/usr/share/icons/hicolor/${size}x$size/apps/$program.png")
    done
done
for file in "${expected[@]}"; do
    grep -qx "$file" <<<"$contents" || fail "missing $file"
done
dpkg-deb -f "$deb" Section | grep -qx games || fail "not in the games section"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks Qt"

# Errors fail; warnings are listed for the record.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true)
[ -z "$report" ] || echo "$report"
! grep -q '^E:' <<<"$report" || fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/root"
for program in quellar brisvane; do
    entry="$work/root/usr/share/applications/org.harrowgate.$program.desktop"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
    [ -z "$out" ] || fail "$out"
    appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.harrowgate.$program.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "AppStream metadata"; }
    zcat "$work/root/usr/share/man/man6/$program.6.gz" | grep -q "^\.TH ${program^^} 6" ||
        fail "$program: no manual page"
done

# The packaged programs themselves, on the demo installation.
if [ -z "${DISPLAY:-}" ]; then
    echo "package: no X display; the packaged programs were not started"
    exit $status
fi
prefix=$("$make_demo" "$work/demo")
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
for program in quellar brisvane; do
    if timing=$(WINEPREFIX="$prefix" "$startup_timer" "$work/root/usr/games/$program"); then
        echo "package: $program from the package showed its window (${timing%% *} s)"
    else
        fail "$program from the package showed no window"
    fi
done
exit $status
