#pragma once

// One decoded command as its line in the extension's dialect ("Customize= CUST_BAR,
// 16, IGNORE"), the form CommandLine.h reads back into the same command.
//
// Every number is exact. A name stands for a value only where the argument's place says
// which family of names it takes, and only when exactly one name of that family has
// the value: a Slot argument takes the slot names, the first argument of Customize= and
// Parameters= the CUST_ and PARAM_ constants (or, with a plugin's id in its high word,
// that plugin's constants, when they are given), the second of AssignSlot= with a
// plugin's id that plugin's constants. Otherwise:
//   IGNORE     a word 0xFFFF or a Long 0xFFFFFFFF (-1) (but see TriggerGroup= below)
//   -481       a word from 0x8000 up: the dialect's words are signed
//   $1F2B0     a Long with a non-zero high word (a plugin's id, or a colour)
//   ENABLED / DISABLED   an on/off command
//   the text   a String argument, when the strings are given and the text reads back as
//              the same string on one line; else #N (string N of the language file) or
//              !N (its extension string N), the compiler's index forms
// TriggerGroup= triples are written as the extension itself exports them: the flags and
// the last value in hexadecimal ("$2000, 271, $52"); a word TriggerGroup= (46) shows its
// words as numbers from 0 to 65535.
// The one command whose line does not read back as itself: a code-21 TriggerGroup= whose
// values all fit words (-32768 to 65535), which no compiler writes (it stores 46 then),
// reads back as 46 with those values as words; the dialect has no way to ask for 21.

#include "ng/CommandChunk.h"
#include "ng/ExtraStrings.h"
#include "ng/Names.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::ng {

// What the text of a command may use beyond its numbers, and what reading it back needs.
struct DialectContext {
    // The layout of the block the commands belong to: a line is read back into it.
    Layout BlockLayout = Layout::Newer;
    // The language file's strings (all groups, in file order) and its extension strings,
    // for String arguments as text; empty: every String argument in its index form.
    std::span<const std::string> Strings;
    std::span<const ExtraString> ExtraStrings;
    // The constants of the plugins the script declares (Plugin= id, name), each under
    // its id; empty: a value with a plugin's id is written as a number.
    std::span<const PluginNames> Plugins;
    // The names the source's #DEFINE lines gave so far, for reading a line back.
    std::span<const DefinedName> Defines;
};

std::string commandText(const Command& command, const DialectContext& context);

// The stored value a String argument written as `text` reads as: the first string of
// the language file with those bytes, else the first extension string with them
// (0x8000 + its index), blanks around either text not counted, as the extension's
// compiler looks strings up.
std::optional<std::uint16_t> storedStringOf(std::string_view text, const DialectContext& context);

// The lines of a chunk: one per command; a raw chunk as one comment line
// ("; raw chunk 0x800C: 12 bytes kept as read, not decoded"), and flags without a
// command as a comment line after the commands ("; flags word bits without a command:
// $4"), since the dialect has no line for either.
std::vector<std::string> chunkText(const CommandChunk& chunk, const DialectContext& context);

} // namespace quillmark::ng
