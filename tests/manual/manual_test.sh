#!/usr/bin/env bash
# The manual of each system: the Windows one has its chapter and none of Linux's
# folders or menu, the Linux one the other way round, and neither shows the marks
# that set the passages apart. Arguments: the manual tool, doc/Manuale.md.
set -u
tool=$1
manual=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
"$tool" "$manual" "$work/windows.md" --system windows --markdown || fail "no Windows manual"
"$tool" "$manual" "$work/linux.md" --markdown || fail "no Linux manual"
grep -q '^## Su Windows$' "$work/windows.md" || fail "the Windows manual lacks its chapter"
grep -q '/usr/share/doc' "$work/windows.md" && fail "the Windows manual names Linux's folders"
grep -q '~/.config' "$work/windows.md" && fail "the Windows manual names Linux's folders"
grep -q '/usr/share/doc/quillmark/Manuale.pdf' "$work/linux.md" || fail "the Linux manual lacks where it is"
grep -q '^## Su Windows$' "$work/linux.md" && fail "the Linux manual holds the Windows chapter"
grep -q '<!-- ' "$work/windows.md" "$work/linux.md" && fail "a manual shows the passages' marks"
# Both hold everything else: only the marked passages differ.
[[ $(grep -c '^## ' "$work/linux.md") -eq $(($(grep -c '^## ' "$work/windows.md") - 1)) ]] ||
    fail "the manuals differ in more than the Windows chapter"
"$tool" "$manual" "$work/x.pdf" --system macos >/dev/null 2>&1 && fail "an unknown system was taken"
exit $((failures > 0))
