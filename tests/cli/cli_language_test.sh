#!/usr/bin/env bash
# quillmark-script speaks English: every text source we have (the corpus cases, the
# real projects, the extension projects) built, every real pair checked and exported,
# and the same pairs cut short, with no Italian sentence on standard output or error.
# Arguments: the program and the folder that holds textsources, ngsources and
# realscripts.
set -u
program=$1
shared=$2
if [ ! -d "$shared/textsources" ]; then
    echo "no text sources at $shared"
    exit 77 # skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
all="$work/all.txt"
: >"$all"

while IFS= read -r -d '' script; do
    rm -rf "$work/out"
    "$program" build "$script" -o "$work/out" >>"$all" 2>&1
done < <(find "$shared/textsources" "$shared/ngsources" -iname script.txt -print0 2>/dev/null | sort -z)

shopt -s nullglob nocaseglob
for folder in "$shared/realscripts"/*/; do
    for script in "$folder"*script.dat; do
        for language in "$folder"*.dat; do
            [[ $language == *[Ss][Cc][Rr][Ii][Pp][Tt].[Dd][Aa][Tt] ]] && continue
            "$program" check "$script" "$language" >>"$all" 2>&1
            rm -rf "$work/out"
            "$program" export "$script" "$language" -o "$work/out" >>"$all" 2>&1
            for cut in 3 20 200 2000; do
                head -c "$cut" "$script" >"$work/CUT.DAT"
                "$program" check "$work/CUT.DAT" "$language" >>"$all" 2>&1
            done
        done
    done
done

lines=$(wc -l <"$all")
if [ "$lines" -lt 1000 ]; then
    echo "FAILED: only $lines lines of output: the sources were not found or not read"
    exit 1
fi
# What the files themselves hold (quoted names, commands, paths, numbers) is the user's,
# in any language; the rest is the program's own words.
cat >"$work/strip.sed" <<'SED'
s/"[^"]*"//g
s/'[^']*'//g
s/\.( |$)/ \1/g
s/[^ ]*[]0-9_#$<>=.\/\\[-][^ ]*//g
SED
set -o pipefail
italian=$(LC_ALL=C.UTF-8 sed -E -f "$work/strip.sed" "$all" |
    LC_ALL=C.UTF-8 grep -niwE 'il|lo|della|delle|non|che|dopo|prima|di|del|nel|sono|gli|una|questo|più|è|livello|livelli|stringa|avviso|errore|troncato')
status=$?
if [ "$status" -gt 1 ]; then
    echo "FAILED: the output could not be scanned (status $status)"
    exit 1
fi
if [ -n "$italian" ]; then
    echo "FAILED: Italian words on the command line:"
    echo "$italian" | head -20
    exit 1
fi
echo "checked $lines lines of output"
