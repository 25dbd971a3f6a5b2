#pragma once

// What replacing a file of a pair on disk would lose. A build from text, or any writer
// that knows only the classic part, makes files without the engine extension's block;
// written over a pair made by the extension's own compiler, they would drop that block
// (and with it the extension's every setting) without a word. A source or a pair edited
// elsewhere may also hold fewer levels, extension commands or strings than the files it
// replaces. Callers ask here first, and refuse or ask the user.

#include "script/ScriptDocument.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

enum class LossKind {
    // The old file ends with a whole extension block ("NG" ... "NGLE" + size) and the
    // new one has none.
    ExtensionBlock,
    // The old SCRIPT.DAT has levels with a level file (the title not counted) and the
    // new one has none: every such level of the new file is the lone End opcode.
    Levels,
    // The new SCRIPT.DAT has fewer levels (the title included) than the old one.
    FewerLevels,
    // The options and level chunks of the new SCRIPT.DAT's block hold fewer of the
    // extension's commands than the old one's. Not told when the new file has no block
    // at all: ExtensionBlock says so.
    FewerExtensionCommands,
    // The new language file has fewer strings (all groups) than the old one.
    FewerStrings,
};

struct ReplacementLoss {
    LossKind Kind = LossKind::ExtensionBlock;
    // ExtensionBlock: the old block's size in bytes. Levels: how many levels of the old
    // file have a level file. The Fewer* kinds: OldCount - NewCount.
    std::size_t Lost = 0;
    std::size_t OldFileSize = 0;
    std::size_t NewFileSize = 0;
    // The Fewer* kinds: how many levels, commands or strings the old file holds, and the
    // new one; 0 for the other kinds.
    std::size_t OldCount = 0;
    std::size_t NewCount = 0;

    friend bool operator==(const ReplacementLoss&, const ReplacementLoss&) = default;
};

// What writing `newBytes` over `oldBytes` (the file now on disk; empty when there is
// none or it cannot be read) would lose, in the order of LossKind; empty when nothing.
// An old file that cannot be read as its kind loses nothing countable (no levels, no
// commands, no strings), only its block if any.
std::vector<ReplacementLoss> replacementLosses(PairFile file,
                                               std::span<const std::uint8_t> oldBytes,
                                               std::span<const std::uint8_t> newBytes);

} // namespace quillmark
