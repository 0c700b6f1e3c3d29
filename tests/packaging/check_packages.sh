#!/usr/bin/env bash
# Makes the two Debian packages from a finished build with CPack, checks them
# with lintian (no errors), appstreamcli and desktop-file-validate, unpacks
# both into a throw-away root with dpkg -x and runs the programs from there.
# Usage: check_packages.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check_packages.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack"
fi
vault=$(ls "$work"/out/quarnel-vault_*.deb)
server=$(ls "$work"/out/quarnel-sync-server_*.deb)

# Errors fail; warnings are shown for the record.
lintian --fail-on error --suppress-tags no-manual-page "$vault" "$server" || fail "lintian reports errors"

root="$work/root"
dpkg -x "$vault" "$root"
dpkg -x "$server" "$root"

help=$("$root/usr/bin/quarnel-sync-server" --help) || fail "quarnel-sync-server --help"
grep -q '^Usage: quarnel-sync-server' <<<"$help" || fail "unexpected help: $help"
version=$("$root/usr/bin/quarnel-vault" --version) || fail "quarnel-vault --version"
[[ $version =~ ^quarnel-vault\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected version line: $version"
[[ -x $root/usr/libexec/quarnel-vault/autotype ]] || fail "the auto-type helper is not beside the program"
cli_version=$("$root/usr/bin/quarnel-vault-cli" --version) || fail "quarnel-vault-cli --version"
[[ $cli_version =~ ^quarnel-vault-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected version line: $cli_version"
# The command-line program needs no display and no Qt Quick: it runs here.
generated=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quarnel-vault-cli" generate 2>/dev/null) \
  || fail "quarnel-vault-cli generate"
[[ ${#generated} -eq 20 ]] || fail "unexpected generated password length: ${#generated}"

appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "AppStream metadata"
desktop-file-validate "$root/usr/share/applications/quarnel-vault.desktop" || fail "desktop entry"
[[ -f $root/usr/share/icons/hicolor/scalable/apps/quarnel-vault.svg ]] || fail "icon"

[[ -f $root/lib/systemd/system/quarnel-sync-server.service ]] || fail "systemd unit"
grep -q '^ExecStart=/usr/bin/quarnel-sync-server serve' \
  "$root/lib/systemd/system/quarnel-sync-server.service.d/package.conf" || fail "unit drop-in"
grep -q '^QUARNEL_SYNC_SERVER_OPTIONS=' "$root/etc/default/quarnel-sync-server" || fail "default options"

control="$work/control"
dpkg-deb -e "$server" "$control"
grep -qx '/etc/default/quarnel-sync-server' "$control/conffiles" || fail "the default options are no conffile"
grep -q 'adduser --system' "$control/postinst" || fail "postinst makes no system user"
grep -q 'install -d -m 0700 -o quarnel-sync' "$control/postinst" || fail "postinst makes no private state directory"
echo "packages OK: $(basename "$vault") $(basename "$server")"
