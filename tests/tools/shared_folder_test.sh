#!/bin/sh
# score-series and publish-series run by colleagues who share the club's folder, as the real
# programs, played through setpriv by accounts that a bare Debian has: "sync" owns the club's series
# and "nobody" is a colleague, both members of the club's group "nogroup" as the system lists them;
# the colleague runs as one whose own group is "daemon", the club's being one of its further groups,
# as a member's is:
#   - the colleague saves the club's series: it keeps its group and permissions, and its owner
#     opens it and saves it again;
#   - the superuser saves it: it keeps its owner too;
#   - the owner's backup, left beside the series by a save of the owner's that was killed, stays as
#     it is, and the colleague's save goes on;
#   - a page published to a name the user gave, a link of the user's own, goes where the link points.
# Usage: shared_folder_test.sh SCORE_SERIES PUBLISH_SERIES FIXTURE.blw
set -eu
score=$1
publish=$2
fixture=$3
if [ "$(id -u)" != 0 ] || [ "$(id -g sync 2>/dev/null)" != "$(id -g nobody 2>/dev/null)" ] ||
    ! id daemon >/dev/null 2>&1; then
    echo "only the superuser can play the club's members: not tested"
    [ -z "${CI:-}" ] || exit 1
    exit 0
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 711 "$dir"
failed=0
fail() {
    echo "FAIL: $*"
    [ ! -f "$dir/log" ] || sed 's/^/    /' "$dir/log"
    failed=1
}
club=$(id -g sync)
# as USER GROUP STATUS TOOL ARGS...: runs a tool as the account with GROUP as its own and the club's
# among its further groups, with a home and a temporary folder of its own.
as() {
    user=$1
    group=$2
    expected=$3
    shift 3
    mkdir -p "$dir/home-$user/tmp"
    chown -R "$user" "$dir/home-$user"
    status=0
    (cd "$dir" && HOME="$dir/home-$user" TMPDIR="$dir/home-$user/tmp" \
        setpriv --reuid="$user" --regid="$group" --groups="$club" "$@") >"$dir/log" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "$* as $user ended with status $status, not $expected"
}
cp "$fixture" "$dir/in.blw"
chmod 644 "$dir/in.blw"
mkdir "$dir/club"
chown "sync:$club" "$dir/club"
chmod 770 "$dir/club"
cp "$fixture" "$dir/club/s.blw"
chown "sync:$club" "$dir/club/s.blw"
chmod 660 "$dir/club/s.blw"
shown="sync:$(stat -c %G "$dir/club/s.blw") 660"

as nobody daemon 0 "$score" in.blw club/s.blw
[ "$(stat -c '%g %a' "$dir/club/s.blw")" = "$club 660" ] ||
    fail "the colleague's save left the series $(stat -c '%U:%G %a' "$dir/club/s.blw")"
as sync "$club" 0 "$score" club/s.blw club/s.blw
(cd "$dir" && "$score" club/s.blw club/s.blw) >"$dir/log" 2>&1 || fail "the superuser's save failed"
[ "$(stat -c '%U:%G %a' "$dir/club/s.blw")" = "$shown" ] ||
    fail "the superuser's save left the series $(stat -c '%U:%G %a' "$dir/club/s.blw")"

# The owner's backup beside the series, as a killed save of the owner's leaves it.
cp "$dir/club/s.blw" "$dir/club/s.bl~"
chown "sync:$club" "$dir/club/s.bl~"
chmod 600 "$dir/club/s.bl~"
cp "$dir/club/s.bl~" "$dir/kept.bl~"
as nobody daemon 0 "$score" in.blw club/s.blw
cmp -s "$dir/kept.bl~" "$dir/club/s.bl~" || fail "the owner's backup was changed"
[ "$(stat -c '%U' "$dir/club/s.bl~")" = sync ] || fail "the owner's backup is no longer the owner's"
[ "$(ls -A "$dir/club" | tr '\n' ' ')" = "s.blw s.bl~ " ] || fail "left in the club's folder: $(ls -A "$dir/club")"

# A page's name the user typed, a link of the user's own: followed, as the system follows it.
ln -s "$dir/page.htm" "$dir/club/mine.htm"
(cd "$dir" && TMPDIR="$dir" "$publish" in.blw club/mine.htm) >"$dir/log" 2>&1 || fail "publishing through a link failed"
grep -qF "</html>" "$dir/page.htm" || fail "the page did not reach the file the user's link points at"
exit $failed
