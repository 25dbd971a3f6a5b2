/*
 * Turns extension blocks back into source lines and notes what those lines cannot carry. For a
 * script block, the layout is found first, then each options or level chunk is decoded and written
 * as text, with level chunks matched to levels by counting them. For a language block, each
 * extension string becomes a numbered line, or a line that names a file holding the text. A loss
 * does not stop the work unless the block as a whole cannot be read; it is added to Notes and the
 * rest is still written.
 */
#include "ng/BlockText.h"

#include "ng/CommandChunk.h"
#include "ng/Dialect.h"

#include <algorithm>

namespace quillmark::ng {
namespace {

// The chunks that hold commands, and so the ones that can become lines.
bool isCommandChunk(const ExtensionChunk& chunk) {
    return chunk.Tag == ExtensionTag::Options || chunk.Tag == ExtensionTag::Level;
}

// Whether an [ExtraNG] line "N: text" reads back as exactly this text: the reader trims
// the blanks around it, '@' would name a file, and a ';' might be taken for a comment.
bool fitsOnALine(std::string_view text) {
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '@'))
        return false;
    // Line ends and tabs fall under the control bytes. The cast is needed where char is signed: a
    // letter above 0x7F would be negative there and be taken for a control byte.
    return std::ranges::none_of(
        text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ';'; });
}

// The text as an editor writes a file: LF line ends as CR LF (the compiler reads a file
// of [ExtraNG] back with CR LF turned into LF).
std::string withCrLf(std::string_view text) {
    // A CR already in the text is kept, so the way back is exact: CR LF becomes CR CR LF, and
    // turning CR LF into LF gives CR LF again.
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

ScriptBlockText scriptBlockText(std::span<const std::uint8_t> block, std::size_t levelCount,
                                const DialectContext& context) {
    ScriptBlockText text;
    // Sized before the early returns, so the caller can index Levels by level even when the block
    // is empty or does not split.
    text.Levels.resize(levelCount);
    if (block.empty())
        return text;
    const auto chunks = splitExtensionBlock(block);
    if (!chunks) {
        text.Notes.push_back({BlockLoss::BlockDoesNotSplit, -1, 0, block.size(), 0, {}});
        return text;
    }
    // A copy, because the caller's context cannot know the layout. Decoding and writing must use
    // the same one, or arguments would be read in the wrong shape.
    DialectContext inLayout = context;
    inLayout.BlockLayout = blockLayout(*chunks);
    if (inLayout.BlockLayout == Layout::Older)
        text.Notes.push_back({BlockLoss::OlderLayout, -1, 0, 0, 0, {}});

    std::size_t levelChunks = 0;
    for (const ExtensionChunk& chunk : *chunks) {
        if (chunk.Tag == ExtensionTag::Control) {
            text.Notes.push_back(
                {BlockLoss::ControlFiller, -1, chunk.Tag, chunk.Data.size(), 0, {}});
            continue;
        }
        if (!isCommandChunk(chunk)) {
            text.Notes.push_back({BlockLoss::OtherChunk, -1, chunk.Tag, chunk.Data.size(), 0, {}});
            continue;
        }
        const bool options = chunk.Tag == ExtensionTag::Options;
        // Raised for raw level chunks as well, so that the chunks after one still go to their own
        // levels. Other chunks do not count.
        const int level = options ? -1 : static_cast<int>(levelChunks++);
        const CommandChunk decoded = decodeCommandChunk(chunk, inLayout.BlockLayout);
        if (decoded.isRaw())
            text.Notes.push_back({BlockLoss::RawChunk, level, chunk.Tag, chunk.Data.size(), 0, {}});
        // Not noted together with RawChunk: a chunk that stays raw comes back with OtherFlags 0.
        if (decoded.OtherFlags != 0)
            text.Notes.push_back(
                {BlockLoss::FlagsWithoutCommand, level, chunk.Tag, decoded.OtherFlags, 0, {}});
        std::vector<std::string> lines = chunkText(decoded, inLayout);
        // Several options chunks are joined in stored order. A level chunk past the last level has
        // nowhere to go and its lines are dropped; the count check after the loop reports it.
        if (options)
            text.Options.insert(text.Options.end(), lines.begin(), lines.end());
        else if (static_cast<std::size_t>(level) < levelCount)
            text.Levels[static_cast<std::size_t>(level)] = std::move(lines);
    }
    // Counts in both directions: with 5 levels and 4 level chunks the note carries 4 and the last
    // level has no lines.
    if (levelChunks != levelCount)
        text.Notes.push_back({BlockLoss::LevelChunkCount, -1, 0, levelChunks, 0, {}});
    return text;
}

std::optional<std::vector<ExtraString>> extraStringsOfBlock(std::span<const std::uint8_t> block) {
    if (block.empty())
        return std::vector<ExtraString>{};
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return std::nullopt;
    // Only the first chunk with this tag is tried. If it does not decode, the result is nothing,
    // even if another one follows.
    const auto chunk = std::ranges::find(*chunks, kExtraStringsTag, &ExtensionChunk::Tag);
    if (chunk == chunks->end())
        return std::vector<ExtraString>{};
    return decodeExtraStrings(*chunk);
}

LanguageBlockText languageBlockText(std::span<const std::uint8_t> block) {
    LanguageBlockText text;
    const auto strings = extraStringsOfBlock(block);
    // Also reached when the block splits but its strings do not decode, since extraStringsOfBlock
    // gives nothing for both.
    if (!strings) {
        text.Notes.push_back({BlockLoss::LanguageBlockDoesNotSplit, -1, 0, block.size(), 0, {}});
        return text;
    }
    for (const ExtraString& string : *strings) {
        std::string line = std::to_string(string.Index);
        line += ": ";
        // A note only: the text is still written, and AsWritten keeps the stored padding.
        if (string.Padding != standardPadding(string.Text))
            text.Notes.push_back({BlockLoss::ExtraStringPadding, -1, 0, 0, string.Index, {}});
        // Both branches add one entry to AsWritten and one line, with the same text after the
        // number, since String arguments are looked up by that text. String 3 with a line end in
        // it becomes "3: @ExtraNG_3.txt" in both.
        if (fitsOnALine(string.Text)) {
            line += string.Text;
            text.AsWritten.push_back(string);
        } else {
            ExtraFile file{"ExtraNG_" + std::to_string(string.Index) + ".txt",
                           withCrLf(string.Text)};
            text.Notes.push_back({BlockLoss::ExtraStringFile, -1, 0, 0, string.Index, file.Name});
            text.AsWritten.push_back({string.Index, "@" + file.Name, string.Padding});
            line += text.AsWritten.back().Text;
            // Moved last, because the note and the "@" text above still read the file's name.
            text.Files.push_back(std::move(file));
        }
        text.Lines.push_back(std::move(line));
    }
    return text;
}

} // namespace quillmark::ng
