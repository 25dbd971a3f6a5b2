#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets in $1: the real script pairs (when
# ../shared/realscripts exists) and small valid files.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
real=$here/../../shared/realscripts
textsources=$here/../../shared/textsources
mkdir -p "$out"/{fuzz_script_pair,fuzz_language_file,fuzz_settings_record,fuzz_text_compiler,fuzz_ng_chunk,fuzz_write_back}

# A pair input is a 2-byte little-endian length of SCRIPT.DAT, SCRIPT.DAT, then the language file.
pair_seed() {
    local script=$1 language=$2 target=$3
    python3 - "$script" "$language" "$target" <<'PY'
import sys
script = open(sys.argv[1], 'rb').read()
language = open(sys.argv[2], 'rb').read()
open(sys.argv[3], 'wb').write(len(script).to_bytes(2, 'little') + script + language)
PY
}

if [[ -d $real ]]; then
    n=0
    for folder in "$real"/*/; do
        scripts=("$folder"*[sS][cC][rR][iI][pP][tT].[dD][aA][tT])
        for language in "$folder"*.[dD][aA][tT]; do
            case $(basename "$language") in *[sS][cC][rR][iI][pP][tT].[dD][aA][tT]) continue ;; esac
            cp "$language" "$out/fuzz_language_file/real$((n++))"
            pair_seed "${scripts[0]}" "$language" "$out/fuzz_script_pair/real$n"
        done
    done
fi

# Extension chunks (when ../shared/realscripts exists): each options, level and strings
# chunk of every real block, after the byte that says which it is, and each whole block.
if [[ -d $real ]]; then
    python3 - "$real" "$out/fuzz_ng_chunk" <<'PY'
import pathlib, struct, sys
real, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
modes = {0x800B: 0, 0x800C: 1, 0x800A: 2}
n = 0
for path in sorted(real.glob('*/*')):
    data = path.read_bytes()
    if path.suffix.lower() != '.dat' or data[-8:-4] != b'NGLE':
        continue
    block = data[-struct.unpack('<I', data[-4:])[0]:]
    (out / f'block{n}').write_bytes(bytes([3]) + block)
    at = 2
    while at + 4 <= len(block) - 8 and struct.unpack_from('<H', block, at)[0] != 0:
        words, tag = struct.unpack_from('<HH', block, at)
        if words & 0x8000:
            break  # the imported file, always last and always the 32-bit size
        if tag in modes:
            (out / f'chunk{n}_{at}').write_bytes(bytes([modes[tag]]) + block[at + 4:at + 2 * words])
        at += 2 * words
    n += 1
PY
fi

# A valid settings record, checked and unchecked.
printf 'QUILLMARK\xcd\x00\x00\xcd\x00\xcd\xff\xff\x00\x00\x00\x00\xcd\xcd\xcd\xcd\x02\x00\x01\x00\x02\x00\x00\x00\x02\x00\x10\x00' \
    > "$out/fuzz_settings_record/checked"
printf 'QUILLMARK\xcd\x00\x00\xcd\x00\xcd\x00\x00\x00\x00\x00\x00\xcd\xcd\xcd\xcd\x02\x00\x00\x00\x02\x00\x09\x00\x02\x00\x63\x00' \
    > "$out/fuzz_settings_record/unchecked"

# Text sources (when ../shared/textsources exists): SCRIPT.TXT, a zero byte, then the
# first language file beside it.
if [[ -d $textsources/cases ]]; then
    for folder in "$textsources"/cases/*/; do
        languages=("$folder"*.TXT)
        for language in "${languages[@]}"; do
            case $(basename "$language") in SCRIPT.TXT | LOG.TXT | CASE.txt) continue ;; esac
            { cat "$folder/SCRIPT.TXT"; printf '\0'; cat "$language"; } \
                > "$out/fuzz_text_compiler/$(basename "$folder")"
            break
        done
    done
fi

# The extension's dialect: a small source of each kind of line, with a language file
# that has an [ExtraNG] section (every file the compile asks for reads as that text).
printf '[Language]\r\nFile= 0,English.txt\r\n#DEFINE BASE 10\r\n[Options]\r\nPlugin= 1, Plugin_A, IGNORE\r\nDiagnostic= ENABLED\r\nWorldFarView= BASE+17\r\n[Title]\r\nCustomize= CUST_BAR, 1, >\r\n  IGNORE\r\nLevel= DATA\\TITLE, 1\r\n[Level]\r\nName= Two\r\nTriggerGroup= 5, $2000, 256, $4FF\r\nWindowTitle= Two\r\nLevel= DATA\\TWO, 2\r\n\0<START_CONSTANTS>\r\nCUST_A:$10\r\n<END>\r\n[Strings]\r\nTwo\r\nS1: Tagged\r\n[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\n0: Plugin_A\r\n1: Lines\\nof text\r\n' \
    > "$out/fuzz_text_compiler/dialect"

# Edits written back: a project, then pairs of an edit and its argument (one of each kind,
# then a few of them together).
printf '\x00\x00\x63\x01\x02\x02\x50\x03\x01\x04\x00\x05\x00\x06\x00' > "$out/fuzz_write_back/each"
printf '\x07\x00\x10\x04\x01\x03\x02' > "$out/fuzz_write_back/level"
