#!/usr/bin/env bash
# Runs quillmark-script on corpus cases and checks its exit codes and the files it
# writes (or does not write). Arguments: the program, the corpus of text sources and,
# for a program built for Windows, the command that runs it (cmake/wine-run.sh PREFIX):
# the program is then given its paths as Windows paths on drive Z:.
set -u
program=$1
cases=$2/cases
launcher=("${@:3}")
run() {
    if ((${#launcher[@]} == 0)); then
        "$program" "$@"
        return
    fi
    local arguments=() argument
    for argument in "$@"; do
        if [[ $argument == /* ]]; then
            argument="Z:${argument//\//\\}"
        fi
        arguments+=("$argument")
    done
    "${launcher[@]}" "$program" "${arguments[@]}"
}
if [ ! -d "$cases" ]; then
    echo "no corpus at $cases"
    exit 77 # skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
expect_status() { # expected, description, command...
    local expected=$1 description=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    # A Windows program ends its lines with CR LF on the console, as it should.
    if ((${#launcher[@]})); then
        sed -i 's/\r$//' "$work/out" "$work/err"
    fi
    [ "$status" -eq "$expected" ] || fail "$description: exit $status, expected $expected ($(cat "$work/err"))"
}

# An accepted case, its language files renamed to lower case: the same files as
# SCRIPT.EXE wrote, in the folder given with -o.
mkdir "$work/src" "$work/out-dir"
cp "$cases/43-language-slots/SCRIPT.TXT" "$work/src/"
for f in ENGLISH FRENCH ITALIAN; do
    cp "$cases/43-language-slots/$f.TXT" "$work/src/$(echo $f | tr A-Z a-z).txt"
done
expect_status 0 "build with warnings" run build "$work/src/SCRIPT.TXT" -o "$work/out-dir"
grep -q "warning: cannot find the language file GERMAN.TXT" "$work/err" || fail "the missing language file is not named"
for f in SCRIPT ENGLISH FRENCH ITALIAN; do
    cmp -s "$work/out-dir/$f.DAT" "$cases/43-language-slots/$f.DAT" || fail "$f.DAT differs from SCRIPT.EXE's"
done
[ -z "$(ls -A "$work/src" | grep -v '\.txt$\|SCRIPT.TXT')" ] || fail "files written beside the source with -o"
[ -z "$(ls -A "$work/out-dir" | grep -v '\.DAT$')" ] || fail "temporary files left: $(ls -A "$work/out-dir")"

# Built again over a pair whose files have lower-case names: those files are replaced.
mv "$work/out-dir/ENGLISH.DAT" "$work/out-dir/english.dat"
printf 'old' > "$work/out-dir/english.dat"
expect_status 0 "build over lower-case names" run build "$work/src/SCRIPT.TXT" -o "$work/out-dir"
cmp -s "$work/out-dir/english.dat" "$cases/43-language-slots/ENGLISH.DAT" || fail "english.dat not replaced"
[ ! -e "$work/out-dir/ENGLISH.DAT" ] || fail "ENGLISH.DAT written beside english.dat"
mv "$work/out-dir/english.dat" "$work/out-dir/ENGLISH.DAT"

# The pair just built reads back.
expect_status 0 "check a built pair" run check "$work/out-dir/SCRIPT.DAT" "$work/out-dir/ENGLISH.DAT"
grep -q "2 levels" "$work/out" || fail "check does not tell the levels: $(cat "$work/out")"

# A build over a pair whose SCRIPT.DAT ends with the engine extension's block ("NG",
# two zero words, "NGLE" and the block's size, 14): refused, naming the file and the
# block, and nothing at all is written, not even the files that would lose nothing.
# --force replaces them.
whole_block() { printf 'NG\0\0\0\0NGLE\016\0\0\0'; }
mkdir "$work/guard"
cp "$work/out-dir/"*.DAT "$work/guard/"
whole_block >> "$work/guard/SCRIPT.DAT"
printf 'old' > "$work/guard/FRENCH.DAT"
cp "$work/guard/SCRIPT.DAT" "$work/guard-script.before"
expect_status 1 "build over a pair with an extension block" run build "$work/src/SCRIPT.TXT" -o "$work/guard"
grep -q "SCRIPT.DAT holds the engine extension's block (14 bytes), which this build does not write" "$work/err" || fail "the refusal does not name the file and its block: $(cat "$work/err")"
grep -q "nothing was written. Use --force to replace it anyway" "$work/err" || fail "the refusal does not offer --force: $(cat "$work/err")"
cmp -s "$work/guard/SCRIPT.DAT" "$work/guard-script.before" || fail "a refused build changed SCRIPT.DAT"
[ "$(cat "$work/guard/FRENCH.DAT")" = old ] || fail "a refused build wrote FRENCH.DAT"
[ -z "$(ls -A "$work/guard" | grep -v '\.DAT$')" ] || fail "a refused build left files: $(ls -A "$work/guard")"
# The language files are guarded too, each named.
whole_block >> "$work/guard/ENGLISH.DAT"
expect_status 1 "build over a pair with two extension blocks" run build "$work/src/SCRIPT.TXT" -o "$work/guard"
grep -q "ENGLISH.DAT holds the engine extension's block (14 bytes)" "$work/err" || fail "the refusal does not name ENGLISH.DAT: $(cat "$work/err")"
grep -q "replace them anyway" "$work/err" || fail "the refusal does not speak of both files: $(cat "$work/err")"
expect_status 0 "build --force over a pair with extension blocks" run build "$work/src/SCRIPT.TXT" -o "$work/guard" --force
for f in SCRIPT ENGLISH FRENCH; do
    cmp -s "$work/guard/$f.DAT" "$cases/43-language-slots/$f.DAT" || fail "--force did not write $f.DAT"
done

# A build whose levels have no Level= line over a pair whose levels have one: refused.
mkdir "$work/nolevels"
cp "$cases/43-language-slots/ENGLISH.TXT" "$work/nolevels/"
printf '[Language]\r\nFile= 0,ENGLISH.TXT\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n[Level]\r\n' > "$work/nolevels/SCRIPT.TXT"
expect_status 1 "build without levels over a pair with levels" run build "$work/nolevels/SCRIPT.TXT" -o "$work/guard"
grep -q "SCRIPT.DAT holds 1 level with a level file, and the SCRIPT.DAT of this build has none" "$work/err" || fail "the refusal does not name the levels: $(cat "$work/err")"
cmp -s "$work/guard/SCRIPT.DAT" "$cases/43-language-slots/SCRIPT.DAT" || fail "a refused build changed SCRIPT.DAT"

# A build with fewer levels than the SCRIPT.DAT it would replace: refused, naming the
# file and both counts; --force writes it.
mkdir "$work/fewer"
cp "$work/src/"*.txt "$work/fewer/"
cp "$work/src/SCRIPT.TXT" "$work/fewer/SCRIPT.TXT"
printf '\r\n[Level]\r\nName= Level One\r\nLevel= DATA\\LVL2,2\r\n' >> "$work/fewer/SCRIPT.TXT"
expect_status 0 "build three levels" run build "$work/fewer/SCRIPT.TXT"
cp "$work/fewer/SCRIPT.DAT" "$work/fewer-script.before"
expect_status 1 "build two levels over three" run build "$work/src/SCRIPT.TXT" -o "$work/fewer"
grep -q "SCRIPT.DAT holds 3 levels (the title included), the SCRIPT.DAT of this build 2: 1 level would be lost" "$work/err" || fail "the refusal does not tell both level counts: $(cat "$work/err")"
cmp -s "$work/fewer/SCRIPT.DAT" "$work/fewer-script.before" || fail "a refused build changed SCRIPT.DAT"
expect_status 0 "build --force two levels over three" run build "$work/src/SCRIPT.TXT" -o "$work/fewer" --force
cmp -s "$work/fewer/SCRIPT.DAT" "$cases/43-language-slots/SCRIPT.DAT" || fail "--force did not write the two levels"

# All or nothing: when one file cannot be replaced (a folder holding a file stands where
# FRENCH.DAT, the last of the build, goes), the files replaced before it are put back
# and nothing else stays behind.
mkdir "$work/atomic" "$work/atomic/FRENCH.DAT"
cp "$work/fewer-script.before" "$work/atomic/SCRIPT.DAT"
printf 'old' > "$work/atomic/ENGLISH.DAT"
printf 'inside' > "$work/atomic/FRENCH.DAT/inside"
expect_status 1 "build where a file cannot be replaced" run build "$work/src/SCRIPT.TXT" -o "$work/atomic" --force
grep -q "cannot write .*FRENCH.DAT: " "$work/err" || fail "the failure does not name FRENCH.DAT: $(cat "$work/err")"
cmp -s "$work/atomic/SCRIPT.DAT" "$work/fewer-script.before" || fail "SCRIPT.DAT was not put back"
[ "$(cat "$work/atomic/ENGLISH.DAT")" = old ] || fail "ENGLISH.DAT was not put back"
[ "$(cat "$work/atomic/FRENCH.DAT/inside")" = inside ] || fail "the folder in FRENCH.DAT's place changed"
[ "$(ls -A "$work/atomic" | tr '\n' ' ')" = "ENGLISH.DAT FRENCH.DAT SCRIPT.DAT " ] || fail "a failed build left files: $(ls -A "$work/atomic")"

# A pair whose language file ends with a block cut short: it loads, and check tells
# where the bytes it keeps are.
mkdir "$work/cut"
cp "$cases/43-language-slots/SCRIPT.DAT" "$cases/43-language-slots/ENGLISH.DAT" "$work/cut/"
english_size=$(wc -c < "$work/cut/ENGLISH.DAT") # under 1,000: no thousands separator
printf 'NG\005\0\013\200' >> "$work/cut/ENGLISH.DAT"
expect_status 0 "check a language file whose block is cut short" run check "$work/cut/SCRIPT.DAT" "$work/cut/ENGLISH.DAT"
grep -q "warning: ENGLISH.DAT: the 6 bytes from offset $english_size start like the engine extension's block but are not a whole one" "$work/err" || fail "check does not tell the cut block: $(cat "$work/err")"
# A SCRIPT.DAT cut inside its level blocks: refused, saying it is cut short.
head -c 100 "$cases/43-language-slots/SCRIPT.DAT" > "$work/cut/SCRIPT.DAT"
expect_status 1 "check a SCRIPT.DAT cut short" run check "$work/cut/SCRIPT.DAT" "$work/cut/ENGLISH.DAT"
grep -q "error 101): SCRIPT.DAT truncated: it has 100 bytes" "$work/err" || fail "check does not say the file is cut short: $(cat "$work/err")"

# A refused case: exit 1, the error with its line, nothing written.
mkdir "$work/refused"
cp "$cases/08-no-blank-after-equals/"*.TXT "$work/refused/"
expect_status 1 "build a refused source" run build "$work/refused/SCRIPT.TXT"
grep -q "SCRIPT.TXT:34: error:" "$work/err" || fail "the error does not name line 34: $(cat "$work/err")"
[ -z "$(ls "$work/refused" | grep -i '\.dat$')" ] || fail "files written for a refused source"
# A refused build leaves an earlier pair in place.
cp "$work/out-dir/SCRIPT.DAT" "$work/refused/SCRIPT.DAT"
expect_status 1 "build a refused source over a pair" run build "$work/refused/SCRIPT.TXT"
cmp -s "$work/refused/SCRIPT.DAT" "$work/out-dir/SCRIPT.DAT" || fail "a refused build changed SCRIPT.DAT"

# A corpus pair exported to text and built again: the same bytes, the files named as
# [Language] names them.
mkdir "$work/export" "$work/export-out"
cp "$cases/43-language-slots/SCRIPT.DAT" "$cases/43-language-slots/ENGLISH.DAT" "$work/export/"
expect_status 0 "export a corpus pair" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/export-out"
[ -f "$work/export-out/SCRIPT.TXT" ] && [ -f "$work/export-out/ENGLISH.TXT" ] || fail "export did not write SCRIPT.TXT and ENGLISH.TXT: $(ls -A "$work/export-out")"
[ "$(ls -A "$work/export-out" | wc -l)" -eq 2 ] || fail "export left other files: $(ls -A "$work/export-out")"
expect_status 0 "build an exported pair" run build "$work/export-out/SCRIPT.TXT"
cmp -s "$work/export-out/SCRIPT.DAT" "$cases/43-language-slots/SCRIPT.DAT" || fail "export then build changed SCRIPT.DAT"
cmp -s "$work/export-out/ENGLISH.DAT" "$cases/43-language-slots/ENGLISH.DAT" || fail "export then build changed ENGLISH.DAT"
# Without -o the text goes beside SCRIPT.DAT.
expect_status 0 "export beside the pair" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT"
[ -f "$work/export/SCRIPT.TXT" ] && [ -f "$work/export/ENGLISH.TXT" ] || fail "export without -o did not write beside SCRIPT.DAT"

# An export replaces no text source of the folder (names in any case) unless given
# --force: each one there is named, kept byte for byte, and nothing is written.
mkdir "$work/keep"
printf 'my own script\r\n' > "$work/keep/script.txt"
cp "$work/keep/script.txt" "$work/keep-script.before"
expect_status 1 "export over an author's script.txt" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/keep"
grep -q "script.txt exists; --force replaces it" "$work/err" || fail "the refusal does not name script.txt: $(cat "$work/err")"
cmp -s "$work/keep/script.txt" "$work/keep-script.before" || fail "export replaced an author's script.txt"
[ "$(ls -A "$work/keep")" = script.txt ] || fail "a refused export wrote files: $(ls -A "$work/keep")"
printf 'my own strings\r\n' > "$work/keep/English.txt"
expect_status 1 "export over an author's script.txt and English.txt" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/keep"
[ "$(grep -c "exists; --force replaces it" "$work/err")" -eq 2 ] && grep -q "English.txt exists" "$work/err" || fail "the refusal does not name both files: $(cat "$work/err")"
expect_status 0 "export --force over an author's files" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/keep" --force
cmp -s "$work/keep/script.txt" "$work/export-out/SCRIPT.TXT" || fail "--force did not replace script.txt"
cmp -s "$work/keep/English.txt" "$work/export-out/ENGLISH.TXT" || fail "--force did not replace English.txt"
[ "$(ls -A "$work/keep" | tr '\n' ' ')" = "English.txt script.txt " ] || fail "--force wrote beside the files it replaces: $(ls -A "$work/keep")"

# A folder whose name no ANSI code page holds: read, written and named in full (on
# Windows with its own separators).
unicode="$work/Łódź_日本"
mkdir "$unicode"
cp "$cases/43-language-slots/SCRIPT.DAT" "$cases/43-language-slots/ENGLISH.DAT" "$unicode/"
expect_status 0 "check a pair in a Unicode folder" run check "$unicode/SCRIPT.DAT" "$unicode/ENGLISH.DAT"
expect_status 0 "export a pair into a Unicode folder" run export "$unicode/SCRIPT.DAT" "$unicode/ENGLISH.DAT" -o "$unicode/text"
[ -f "$unicode/text/SCRIPT.TXT" ] || fail "export did not write into $unicode/text: $(ls -A "$unicode")"
if ((${#launcher[@]})); then
    grep -qF 'Łódź_日本\text\SCRIPT.TXT' "$work/out" || fail "export named its file otherwise: $(cat "$work/out")"
else
    grep -qF "$unicode/text/SCRIPT.TXT" "$work/out" || fail "export named its file otherwise: $(cat "$work/out")"
fi
expect_status 0 "build in a Unicode folder" run build "$unicode/text/SCRIPT.TXT" --force
cmp -s "$unicode/text/SCRIPT.DAT" "$cases/43-language-slots/SCRIPT.DAT" || fail "build in a Unicode folder changed SCRIPT.DAT"

# A broken pair: exit 1, nothing written.
mkdir "$work/broken"
head -c 20 "$cases/43-language-slots/SCRIPT.DAT" > "$work/broken/SCRIPT.DAT"
cp "$cases/43-language-slots/ENGLISH.DAT" "$work/broken/"
expect_status 1 "export a broken pair" run export "$work/broken/SCRIPT.DAT" "$work/broken/ENGLISH.DAT"
[ "$(ls -A "$work/broken" | wc -l)" -eq 2 ] || fail "export of a broken pair wrote files: $(ls -A "$work/broken")"
expect_status 2 "export with one file" run export "$work/export/SCRIPT.DAT"
# A folder given with -o that does not exist is created, with the folders above it;
# not when nothing is written, and a file is no folder.
expect_status 0 "export into a missing folder" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/new/text"
[ -f "$work/new/text/SCRIPT.TXT" ] && [ -f "$work/new/text/ENGLISH.TXT" ] || fail "export into a missing folder did not write it: $(ls -AR "$work/new")"
expect_status 0 "build into a missing folder" run build "$work/src/SCRIPT.TXT" -o "$work/new/dat"
cmp -s "$work/new/dat/SCRIPT.DAT" "$cases/43-language-slots/SCRIPT.DAT" || fail "build into a missing folder did not write SCRIPT.DAT"
expect_status 1 "export a broken pair into a missing folder" run export "$work/broken/SCRIPT.DAT" "$work/broken/ENGLISH.DAT" -o "$work/none"
[ ! -e "$work/none" ] || fail "a failed export created its folder"
mkdir "$work/bad"
printf '[Language]\r\nFile= 0,none.txt\r\n' >"$work/bad/SCRIPT.TXT"
expect_status 1 "build a faulty source into a missing folder" run build "$work/bad/SCRIPT.TXT" -o "$work/none"
[ ! -e "$work/none" ] || fail "a failed build created its folder"
expect_status 2 "export into a file" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" -o "$work/export/SCRIPT.DAT"
grep -q "not a folder" "$work/err" || fail "a file given as the folder is not told: $(cat "$work/err")"

# A target marked read-only is kept, whoever runs the program, and nothing is written.
mkdir "$work/readonly"
cp "$work/out-dir/SCRIPT.DAT" "$work/out-dir/ENGLISH.DAT" "$work/readonly/"
printf 'old' >"$work/readonly/ENGLISH.DAT"
chmod a-w "$work/readonly/ENGLISH.DAT"
expect_status 1 "build over a read-only language file" run build "$work/src/SCRIPT.TXT" -o "$work/readonly"
grep -q "ENGLISH.DAT is read-only; nothing was written" "$work/err" || fail "the read-only file is not named: $(cat "$work/err")"
[ "$(cat "$work/readonly/ENGLISH.DAT")" = old ] || fail "the read-only file was replaced"
[ "$(ls -A "$work/readonly" | wc -l)" -eq 2 ] || fail "files written beside a read-only target: $(ls -A "$work/readonly")"
chmod u+w "$work/readonly/ENGLISH.DAT"

# check reports the engine extension's block of a real pair: its layout and chunks, the
# commands of each section by command word, the plugins named through the language
# file, its extension strings; a chunk that does not decode is named, not hidden.
# The pairs are chosen by name, not by what check says: a pair with five plugins, and
# the corpus's one pair in the older layout.
ngsources=$2/../ngsources
ng_find() { # a file name pattern under a pair folder's name pattern
    find "$ngsources" -ipath "$ngsources/$1/*" -iname "$2" 2>/dev/null | sort | head -1
}
ng_pair=$(ng_find 'TRLE_TRFR-b3965297' script.dat)
ng_language=$(ng_find 'TRLE_TRFR-b3965297' english.dat)
ng_older=$(ng_find 'TRLE_TRFR-928c0e3b*' script.dat)
ng_older_language=$(ng_find 'TRLE_TRFR-928c0e3b*' english.dat)
if [ -z "$ng_pair" ] || [ -z "$ng_language" ] || [ -z "$ng_older" ] || [ -z "$ng_older_language" ]; then
    echo "the extension pairs are not under $ngsources: their check is skipped"
else
    expect_status 0 "check an extension pair" run check "$ng_pair" "$ng_language"
    for line in '^extension block: [0-9]+ bytes, newer layout' \
        '^chunks: options 1, control record 1, level [0-9]+$' \
        '^\[Options\]: [0-9]+ commands$' \
        '^\[Title\]: [0-9]+ commands?$' \
        '^level 1 "[^"]+": [0-9]+ commands?$' \
        '^    .*Plugin= [1-9]' \
        '^    [A-Za-z]+= [0-9]+(, [A-Za-z]+= [0-9]+)*$' \
        '^plugins: [1-9]' \
        '^    plugin [0-9]+: "Plugin_[^"]+"$' \
        'extension strings: [1-9][0-9]*, block of [0-9]+ bytes decoded$'; do
        grep -Eiq "$line" "$work/out" || fail "check does not report /$line/ of the extension block: $(cat "$work/out")"
    done
    ! grep -q "raw chunk\|not decoded\|warning" "$work/out" || fail "check of a real pair tells raw chunks: $(cat "$work/out")"

    # The last level chunk spoilt: its flags command (01 C9, 18 bytes before the end:
    # the terminator, two zero words and the trailer follow) now claims two words.
    mkdir "$work/ng-raw"
    cp "$ng_pair" "$work/ng-raw/SCRIPT.DAT"
    cp "$ng_language" "$work/ng-raw/ENGLISH.DAT"
    size=$(wc -c <"$work/ng-raw/SCRIPT.DAT")
    [ "$(od -An -tx1 -j $((size - 18)) -N2 "$work/ng-raw/SCRIPT.DAT" | tr -d ' ')" = 01c9 ] ||
        fail "the last level chunk of $ng_pair does not end as expected"
    printf '\002' | dd of="$work/ng-raw/SCRIPT.DAT" bs=1 seek=$((size - 18)) conv=notrunc 2>/dev/null
    expect_status 0 "check a pair with a level chunk that does not decode" run check "$work/ng-raw/SCRIPT.DAT" "$work/ng-raw/ENGLISH.DAT"
    grep -Eq '^raw chunk [0-9]+ of [0-9]+ \(level, tag 0x800C\): [0-9]+ bytes kept as read, not decoded$' "$work/out" ||
        fail "check does not name the raw chunk: $(cat "$work/out")"
    grep -Eq '^level [0-9]+ "[^"]+": not decoded' "$work/out" || fail "check does not tell which level is raw: $(cat "$work/out")"

    # Export: the commands in their sections, the extension strings in [ExtraNG], and
    # with --plugins the names of the plugins' constants where their values stand.
    mkdir "$work/ng-export" "$work/ng-plain"
    ng_plugins=$(dirname "$(dirname "$ng_language")")
    while [ ! -d "$ng_plugins/plugins" ]; do ng_plugins=$(dirname "$ng_plugins"); done
    ng_plugins=$ng_plugins/plugins
    expect_status 0 "export an extension pair" run export "$ng_pair" "$ng_language" -o "$work/ng-plain"
    expect_status 0 "export an extension pair with its plugins" run export "$ng_pair" "$ng_language" -o "$work/ng-export" --plugins "$ng_plugins"
    grep -q '^Plugin= ' "$work/ng-export/SCRIPT.TXT" || fail "the export has no Plugin= line"
    grep -q '^\[ExtraNG\]' "$work/ng-export/ENGLISH.TXT" || fail "the export has no [ExtraNG] section"
    sed -n '/<START_CONSTANTS>/,/<END>/p' "$ng_plugins"/*.script | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\):.*/\1/p' >"$work/plugin-names"
    grep -qwFf "$work/plugin-names" "$work/ng-export/SCRIPT.TXT" || fail "--plugins names no plugin constant in the export"
    ! grep -qwFf "$work/plugin-names" "$work/ng-plain/SCRIPT.TXT" || fail "the export names plugin constants without their files"
    expect_status 2 "--plugins with a file" run export "$ng_pair" "$ng_language" -o "$work/ng-export" --plugins "$ng_pair"

    # Build: the extension's dialect by default for a source that uses it, with the
    # pair's plugins; the language file as committed, SCRIPT.DAT with its block.
    ng_source=$(dirname "$ng_plugins")/text
    ng_script=$(find "$ng_source" -iname script.txt | sort | head -1)
    mkdir "$work/ng-built" "$work/ng-classic"
    expect_status 0 "build an extension source" run build "$ng_script" -o "$work/ng-built" --plugins "$ng_plugins"
    cmp -s "$work/ng-built/ENGLISH.DAT" "$ng_language" || fail "the built language file differs from the committed one"
    expect_status 0 "check the built extension pair" run check "$work/ng-built/SCRIPT.DAT" "$work/ng-built/ENGLISH.DAT"
    grep -Eq '^extension block: [0-9]+ bytes, newer layout' "$work/out" || fail "the build wrote no extension block: $(cat "$work/out")"
    expect_status 0 "build an extension source as SCRIPT.EXE would" run build "$ng_script" -o "$work/ng-classic" --engine classic
    grep -q "extension command .* skipped" "$work/err" || fail "--engine classic does not skip the extension's commands: $(cat "$work/err")"
    expect_status 0 "check the classic build" run check "$work/ng-classic/SCRIPT.DAT" "$work/ng-classic/ENGLISH.DAT"
    grep -q '^extension block: none' "$work/out" || fail "--engine classic wrote an extension block: $(cat "$work/out")"
    expect_status 2 "an unknown engine" run build "$ng_script" --engine tr5

    expect_status 0 "check an older-layout extension pair" run check "$ng_older" "$ng_older_language"
    grep -q '^extension block: [0-9]* bytes, older layout' "$work/out" || fail "check does not tell the older layout: $(cat "$work/out")"
fi

# sync: the sources of one state changed to compile to another state's pair, by the
# values that differ and nothing else (a level added: its section); --dry-run prints and
# writes nothing; a pair it cannot reach that way is refused and nothing is written.
mkdir -p "$work/sync/a" "$work/sync/b"
cp "$cases/01-minimal/SCRIPT.TXT" "$cases/01-minimal/ENGLISH.TXT" "$work/sync/a/"
cp "$cases/01-minimal/SCRIPT.TXT" "$cases/01-minimal/ENGLISH.TXT" "$work/sync/b/"
chmod u+w "$work/sync/a/"* "$work/sync/b/"*
sed -i 's/^Level= DATA\\LVL1,1\r$/Level= DATA\\LVL1,7\r/' "$work/sync/b/SCRIPT.TXT"
! cmp -s "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.TXT" || fail "the sync case did not change its source"
expect_status 0 "build the other state" run build "$work/sync/b/SCRIPT.TXT"
cp "$work/sync/a/SCRIPT.TXT" "$work/sync/original.txt"
expect_status 0 "sync --dry-run" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.DAT" "$work/sync/b/ENGLISH.DAT" --dry-run
grep -q '^SCRIPT.TXT:[0-9]*: Level= DATA.LVL1,1 -> Level= DATA.LVL1,7' "$work/out" || fail "sync --dry-run does not print the line: $(cat "$work/out")"
cmp -s "$work/sync/a/SCRIPT.TXT" "$work/sync/original.txt" || fail "sync --dry-run wrote the source"
expect_status 0 "sync" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.DAT" "$work/sync/b/ENGLISH.DAT"
cmp -s "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.TXT" || fail "sync did not make the source the other state's: $(diff "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.TXT")"
cmp -s "$work/sync/a/ENGLISH.TXT" "$cases/01-minimal/ENGLISH.TXT" || fail "sync changed the language source"
expect_status 0 "sync of sources that already compile to the pair" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.DAT" "$work/sync/b/ENGLISH.DAT"
grep -q "already compile" "$work/out" || fail "sync does not say nothing changes: $(cat "$work/out")"
mkdir -p "$work/sync/more"
cp "$work/sync/a/SCRIPT.TXT" "$work/sync/a/ENGLISH.TXT" "$work/sync/more/"
printf '\r\n[Level]\r\nName= Level One\r\nLevel= DATA\\LVL2,2\r\n' >> "$work/sync/more/SCRIPT.TXT"
expect_status 0 "build a state with one more level" run build "$work/sync/more/SCRIPT.TXT"
expect_status 0 "sync to a pair with one more level" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/more/SCRIPT.DAT" "$work/sync/more/ENGLISH.DAT"
grep -q '(new line) -> \[Level\]' "$work/out" || fail "sync does not print the new section: $(cat "$work/out")"
expect_status 0 "build the synced sources" run build "$work/sync/a/SCRIPT.TXT" -o "$work/sync/a-built"
cmp -s "$work/sync/a-built/SCRIPT.DAT" "$work/sync/more/SCRIPT.DAT" || fail "the synced sources do not build the pair"
# A string added cannot be written back yet: named, and nothing written.
mkdir -p "$work/sync/strings"
cp "$work/sync/more/SCRIPT.TXT" "$work/sync/more/ENGLISH.TXT" "$work/sync/strings/"
printf 'One string more\r\n' >> "$work/sync/strings/ENGLISH.TXT"
expect_status 0 "build a state with one more string" run build "$work/sync/strings/SCRIPT.TXT"
cp "$work/sync/a/SCRIPT.TXT" "$work/sync/before-refusal.txt"
expect_status 1 "sync to a pair with one more string" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/strings/SCRIPT.DAT" "$work/sync/strings/ENGLISH.DAT"
grep -q "strings added or removed" "$work/err" || fail "sync does not name what it cannot write: $(cat "$work/err")"
grep -q "nothing written" "$work/err" || fail "sync does not say it wrote nothing: $(cat "$work/err")"
cmp -s "$work/sync/a/SCRIPT.TXT" "$work/sync/before-refusal.txt" || fail "a refused sync wrote the source"
expect_status 2 "sync with two files" run sync "$work/sync/a/SCRIPT.TXT" "$work/sync/b/SCRIPT.DAT"

expect_status 1 "check a file that is no pair" run check "$work/src/SCRIPT.TXT" "$work/src/english.txt"
expect_status 1 "build a missing file" run build "$work/none/SCRIPT.TXT"
expect_status 1 "build a folder" run build "$work/src"
expect_status 1 "check a folder" run check "$work/src" "$work/src/english.txt"
expect_status 2 "no command" run
expect_status 2 "unknown command" run compile x
expect_status 2 "check with one file" run check "$work/out-dir/SCRIPT.DAT"
expect_status 2 "-o without a folder" run build "$work/src/SCRIPT.TXT" -o
expect_status 2 "--engine is for build only" run export "$work/export/SCRIPT.DAT" "$work/export/ENGLISH.DAT" --engine ng
expect_status 0 "--help" run --help
grep -q "build SCRIPT.TXT \[-o DIR\] \[--force\]" "$work/out" || fail "--help does not show the usage"
grep -q "export SCRIPT.DAT LANGUAGE.DAT \[-o DIR\] \[--force\]" "$work/out" || fail "--help does not show export's --force"
expect_status 0 "--version" run --version
grep -Eq "^quillmark-script [0-9]+\.[0-9]+\.[0-9]+$" "$work/out" || fail "--version: $(cat "$work/out")"

[ "$failures" -eq 0 ] || exit 1
echo "all passed"
