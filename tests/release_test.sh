#!/usr/bin/env bash
# scripts/release makes downloads only from a work tree that is its last
# commit: with a file changed, or a new file that is not ignored, it names
# what differs and stops with status 1 before building anything. The
# scripts tried are this work tree's, committed in a clone of it, so that a
# change not yet committed is what is tested.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d /tmp/zephrane-release-XXXXXX)"
trap 'rm -rf "$work"' EXIT
clone="$work/clone"
git clone -q "$root" "$clone"
cp "$root/scripts/release" "$clone/scripts/release"
cp "$root"/scripts/lib/*.sh "$clone/scripts/lib/"
git -C "$clone" add -A scripts
git -C "$clone" -c user.name=test -c user.email=test@localhost commit -q --allow-empty -m "This work tree's scripts"
failed=0

# Each case: a name, what makes the work tree differ, the file it names.
cases=(
  "a changed file|echo changed >>README.md|README.md"
  "a new file|echo new >Assets/new.png|Assets/new.png"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name change file <<<"$entry"
  (cd "$clone" && eval "$change")
  status=0
  timeout 60 "$clone/scripts/release" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 1 ] || { echo "FAIL: $name: scripts/release ended with $status, not 1" >&2; failed=1; }
  grep -qF "$file" "$work/err" || { echo "FAIL: $name: the refusal does not name $file:" >&2; cat "$work/err" >&2; failed=1; }
  built="$(cd "$clone" && ls -d dist build* 2>/dev/null || true)"
  [ -z "$built" ] || { echo "FAIL: $name: scripts/release built $built before refusing" >&2; failed=1; }
  git -C "$clone" checkout -q -- . && git -C "$clone" clean -q -fd
done
[ "$failed" = 1 ] || echo "scripts/release refused each changed work tree before building"
exit "$failed"
