/*
 * Converts options and level chunks between stored words and commands. A chunk is a run of
 * commands, each a header word (code in the high byte, number of argument words in the low byte)
 * followed by its arguments, then a flags command that holds the on/off settings, then a zero
 * word. blockLayout() must look at the whole block first, because the layout decides which table
 * row a code is read with. Decoding then encodes its own result again and falls back to the raw
 * bytes unless they match, so the encoder and the decoder have to be changed together.
 */
#include "ng/CommandChunk.h"

#include <algorithm>

namespace quillmark::ng {
namespace {

constexpr std::size_t kMaxArgumentWords = 0xFF; // the header's low byte

// Low byte first: bytes 34 12 give 0x1234. An odd last byte is dropped, so a caller that needs
// every byte must check the size beforehand, as tryDecode does.
std::vector<std::uint16_t> wordsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

// The inverse of wordsOf for an even number of bytes.
std::vector<std::uint8_t> bytesOf(const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

std::uint16_t low(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
std::uint16_t high(std::uint32_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}
// Longs are stored low word first: words 0x0001, 0x0002 give 0x00020001.
std::uint32_t longOf(std::uint16_t lowWord, std::uint16_t highWord) {
    return std::uint32_t{lowWord} | (std::uint32_t{highWord} << 16);
}

// The code of the command that closes a chunk of this tag. No value means the tag is not a chunk
// of commands, and callers use it as that test too.
std::optional<std::uint8_t> flagsCodeOf(std::uint16_t tag) {
    if (tag == ExtensionTag::Options)
        return kOptionsFlagsCode;
    if (tag == ExtensionTag::Level)
        return kLevelFlagsCode;
    return std::nullopt;
}

// The nybbles of an ArrayNybble: a count byte, then two values per byte, low half first,
// the bytes padded with zero to whole words.
std::optional<std::vector<std::uint32_t>> decodeNybbles(std::span<const std::uint16_t> words) {
    if (words.empty())
        return std::nullopt; // not even the count byte
    const std::size_t count = words[0] & 0xFF;
    // The count byte and the packed bytes must fill the words exactly. For 3 values: 1 + 2 = 3
    // bytes, so 2 words. The contents of the padding are not checked here; nonzero padding fails
    // later, when the chunk is encoded again and compared.
    const std::size_t bytes = 1 + (count + 1) / 2;
    if ((bytes + 1) / 2 != words.size())
        return std::nullopt;
    std::vector<std::uint32_t> items;
    for (std::size_t i = 0; i < count; ++i) {
        // Even byte indexes are low bytes of a word, odd ones high bytes. Value 0 is in byte 1,
        // the high half of word 0 next to the count; value 2 is in byte 2, the low half of word 1.
        const std::size_t at = 1 + i / 2; // byte index after the count
        const std::uint16_t word = words[at / 2];
        const unsigned byte = at % 2 == 0 ? (word & 0xFFu) : (word >> 8u);
        items.push_back(i % 2 == 0 ? (byte & 0x0Fu) : (byte >> 4u));
    }
    return items;
}

// Fails when there are more values than the count byte can hold or when a value needs more than
// four bits. Values 1, 2, 3 give bytes 03 21 03, then a zero to fill the word: 0x2103, 0x0003.
std::optional<std::vector<std::uint16_t>> encodeNybbles(const std::vector<std::uint32_t>& items) {
    if (items.size() > 0xFF)
        return std::nullopt;
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(items.size())};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] > 0x0F)
            return std::nullopt;
        if (i % 2 == 0)
            bytes.push_back(static_cast<std::uint8_t>(items[i]));
        else
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | (items[i] << 4));
    }
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    return wordsOf(bytes);
}

// Scalar kinds keep their data in Argument::Value, array kinds in Argument::Items.
bool isScalar(ArgKind kind) {
    return kind != ArgKind::Array && kind != ArgKind::ArrayLong && kind != ArgKind::ArrayNybble;
}

// Whether the command could be stored in the newer layout (see blockLayout()).
bool fitsNewerLayout(std::uint8_t code, std::span<const std::uint16_t> args, bool pluginsDeclared) {
    // Looks at the high word of a Long, where the newer layout has the plugin: without declared
    // plugins it must be 0. It does not check the index, so each case tests the size first.
    const auto noPlugin = [&](std::size_t highWordAt) {
        return pluginsDeclared || args[highWordAt] == 0;
    };
    switch (code) {
    case kAssignSlotCode: // Slot, Long
        return args.size() == 3 && noPlugin(2);
    case kCustomizeCode: // Long, Array
        return args.size() >= 2 && noPlugin(1);
    case kParametersCode: // Long, Word, Array
        return args.size() >= 3 && noPlugin(1);
    // One word, then groups of six words. With 13 words the groups start at 1 and 7, and the high
    // words of their flags are at 2 and 8.
    case kTriggerGroupLongCode: // Word, then triples of Longs: flags (with the plugin), ...
        if (args.size() < 7 || (args.size() - 1) % 6 != 0)
            return false;
        for (std::size_t at = 1; at < args.size(); at += 6)
            if (!noPlugin(at + 1))
                return false;
        return true;
    default:
        return true;
    }
}

// Every stored command of the command chunks, as (code, argument words), as far as
// the headers can be followed.
template <typename Visit>
void forEachStoredCommand(std::span<const ExtensionChunk> chunks, Visit visit) {
    for (const ExtensionChunk& chunk : chunks) {
        if (!flagsCodeOf(chunk.Tag))
            continue;
        const std::vector<std::uint16_t> words = wordsOf(chunk.Data);
        for (std::size_t at = 0; at < words.size() && words[at] != 0;) {
            const std::size_t count = words[at] & 0xFFu;
            if (count > words.size() - at - 1)
                break;
            visit(static_cast<std::uint8_t>(words[at] >> 8),
                  std::span(words).subspan(at + 1, count));
            at += 1 + count;
        }
    }
}

} // namespace

// Two codes settle it at once: a block that uses either of them is in the newer layout. Otherwise
// a single command that could not be stored in the newer layout makes the whole block older. With
// no evidence, as in a block without commands, the answer is Newer.
Layout blockLayout(std::span<const ExtensionChunk> chunks) {
    bool newerCodes = false;
    forEachStoredCommand(chunks, [&](std::uint8_t code, std::span<const std::uint16_t>) {
        newerCodes = newerCodes || code == kPluginCode || code == kTriggerGroupWordCode;
    });
    if (newerCodes)
        return Layout::Newer;
    bool older = false;
    // Passes false for declared plugins because a block with a Plugin= command has already
    // returned. A Customize= whose Long has 5 in its high word therefore marks the block as older.
    forEachStoredCommand(chunks, [&](std::uint8_t code, std::span<const std::uint16_t> args) {
        older = older || !fitsNewerLayout(code, args, false);
    });
    return older ? Layout::Older : Layout::Newer;
}

// Takes words from the front, kind by kind, and fails when a kind finds too few or when words are
// left over at the end. The command keeps a pointer to `row`, which must outlive it.
std::optional<Command> decodeArguments(const CommandRow& row,
                                       std::span<const std::uint16_t> words) {
    Command command{&row, {}};
    std::size_t at = 0;
    for (const ArgKind kind : row.arguments()) {
        Argument argument{kind, 0, {}};
        const std::size_t left = words.size() - at;
        switch (kind) {
        case ArgKind::Word:
        case ArgKind::Slot:
        case ArgKind::String:
            if (left < 1)
                return std::nullopt;
            argument.Value = words[at++];
            break;
        case ArgKind::Long:
            if (left < 2)
                return std::nullopt;
            argument.Value = longOf(words[at], words[at + 1]);
            at += 2;
            break;
        // An array has no length of its own: it takes the words left in the command, so it may be
        // empty, and a scalar kind after it would find nothing.
        case ArgKind::Array:
            argument.Items.assign(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
            at = words.size();
            break;
        case ArgKind::ArrayLong:
            // Each item needs a pair of words, so an odd rest cannot be a list of Longs.
            if (left % 2 != 0)
                return std::nullopt;
            for (; at < words.size(); at += 2)
                argument.Items.push_back(longOf(words[at], words[at + 1]));
            break;
        case ArgKind::ArrayNybble: {
            auto items = decodeNybbles(words.subspan(at));
            if (!items)
                return std::nullopt;
            argument.Items = std::move(*items);
            at = words.size();
            break;
        }
        case ArgKind::Bool:
            return std::nullopt; // on/off commands are never stored as commands
        }
        command.Arguments.push_back(std::move(argument));
    }
    if (at != words.size())
        return std::nullopt; // words beyond the kinds
    return command;
}

// The inverse of decodeArguments, with the header added. It fails rather than store something that
// would read back differently, so a value too wide for its word is refused, not cut. On/off
// commands are refused as well: encodeCommandChunk stores them as flag bits.
std::optional<std::vector<std::uint16_t>> encodeCommand(const Command& command) {
    const CommandRow* row = command.Row;
    if (!row || row->isSwitch())
        return std::nullopt;
    const auto kinds = row->arguments();
    if (command.Arguments.size() != kinds.size())
        return std::nullopt;
    std::vector<std::uint16_t> words = {0}; // the header, set below
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Argument& argument = command.Arguments[i];
        // Each argument must have the kind the row asks for and leave the field of the other sort
        // empty. Data in the unused field would otherwise be lost without a sign.
        if (argument.Kind != kinds[i] || (isScalar(kinds[i]) && !argument.Items.empty()) ||
            (!isScalar(kinds[i]) && argument.Value != 0))
            return std::nullopt;
        switch (kinds[i]) {
        case ArgKind::Word:
        case ArgKind::Slot:
        case ArgKind::String:
            if (argument.Value > 0xFFFF)
                return std::nullopt;
            words.push_back(low(argument.Value));
            break;
        case ArgKind::Long:
            words.push_back(low(argument.Value));
            words.push_back(high(argument.Value));
            break;
        case ArgKind::Array:
            for (const std::uint32_t item : argument.Items) {
                if (item > 0xFFFF)
                    return std::nullopt;
                words.push_back(low(item));
            }
            break;
        case ArgKind::ArrayLong:
            for (const std::uint32_t item : argument.Items) {
                words.push_back(low(item));
                words.push_back(high(item));
            }
            break;
        case ArgKind::ArrayNybble: {
            const auto packed = encodeNybbles(argument.Items);
            if (!packed)
                return std::nullopt;
            words.insert(words.end(), packed->begin(), packed->end());
            break;
        }
        case ArgKind::Bool:
            return std::nullopt;
        }
    }
    const std::size_t count = words.size() - 1;
    // No command without argument words exists: the engine reads the count from the
    // header, and a zero header ends the list.
    if (count == 0 || count > kMaxArgumentWords)
        return std::nullopt;
    // With 3 argument words, a code of 0x12 gives the header 0x1203. The limit above keeps the
    // count from spilling into the code.
    words[0] = static_cast<std::uint16_t>((row->Code << 8) | count);
    return words;
}

// Raw data goes back out unchanged. Otherwise the commands are stored in order, while on/off
// commands are gathered into the flags word, so their place among the others is not kept. One
// command that cannot be stored fails the whole chunk.
std::optional<ExtensionChunk> encodeCommandChunk(const CommandChunk& chunk) {
    if (chunk.RawData)
        return ExtensionChunk{chunk.Tag, chunk.LongSize, *chunk.RawData};
    const auto flagsCode = flagsCodeOf(chunk.Tag);
    if (!flagsCode)
        return std::nullopt;
    const auto switches = switchesOf(*flagsCode);
    std::vector<std::uint16_t> words;
    // Starts from the bits no on/off command names, so that they survive being read and written
    // again.
    std::uint16_t flags = chunk.OtherFlags;
    for (const Command& command : chunk.Commands) {
        if (command.Row && command.Row->isSwitch()) {
            // The command must belong to this tag's own set, since a level's bits would mean
            // something else in the options flags, and it must carry one Bool of 0 or 1.
            if (std::ranges::find(switches, command.Row) == switches.end() ||
                command.Arguments.size() != 1 || command.Arguments[0].Kind != ArgKind::Bool ||
                command.Arguments[0].Value > 1 || !command.Arguments[0].Items.empty())
                return std::nullopt;
            flags |= command.Arguments[0].Value == 1 ? command.Row->EnabledBit
                                                     : command.Row->DisabledBit;
            continue;
        }
        const auto stored = encodeCommand(command);
        if (!stored)
            return std::nullopt;
        words.insert(words.end(), stored->begin(), stored->end());
    }
    // The flags command is written even when no bit is set, because decoding fails without it. It
    // has one argument word, hence the 1 in the header, and the 0 after the flags ends the list.
    words.insert(words.end(), {static_cast<std::uint16_t>((*flagsCode << 8) | 1), flags, 0});
    return ExtensionChunk{chunk.Tag, chunk.LongSize, bytesOf(words)};
}

namespace {

// The commands of the chunk's words, or nothing when they do not decode.
std::optional<CommandChunk> tryDecode(const ExtensionChunk& chunk, Layout layout) {
    const auto flagsCode = flagsCodeOf(chunk.Tag);
    // wordsOf would drop an odd last byte, so such a chunk is refused before it is read as words.
    if (!flagsCode || chunk.Data.size() % 2 != 0)
        return std::nullopt;
    const std::vector<std::uint16_t> words = wordsOf(chunk.Data);
    CommandChunk decoded{chunk.Tag, chunk.LongSize, {}, 0, std::nullopt};
    std::size_t at = 0;
    while (at < words.size()) {
        const auto code = static_cast<std::uint8_t>(words[at] >> 8);
        const std::size_t count = words[at] & 0xFFu;
        // `at` is below the size here, so the subtraction cannot wrap around. With 4 words left
        // including the header, a count of 3 fits and 4 does not.
        if (count == 0 || count > words.size() - at - 1)
            return std::nullopt; // the terminator before the flags command, or words cut
        const auto args = std::span(words).subspan(at + 1, count);
        at += 1 + count;
        if (code == *flagsCode) {
            // One word of flags, then the terminator, and nothing after it.
            if (count != 1 || words.size() - at != 1 || words[at] != 0)
                return std::nullopt;
            std::uint16_t named = 0;
            // A set enabled bit wins over the disabled bit of the same row. If flags hold both,
            // the command is read as on and the other bit stays in OtherFlags unless another row
            // names it, so encoding still gives the same word. A row with neither bit set adds no
            // command.
            for (const CommandRow* row : switchesOf(*flagsCode)) {
                if (row->EnabledBit != 0 && (args[0] & row->EnabledBit) != 0) {
                    decoded.Commands.push_back({row, {{ArgKind::Bool, 1, {}}}});
                    named |= row->EnabledBit;
                } else if (row->DisabledBit != 0 && (args[0] & row->DisabledBit) != 0) {
                    decoded.Commands.push_back({row, {{ArgKind::Bool, 0, {}}}});
                    named |= row->DisabledBit;
                }
            }
            decoded.OtherFlags = static_cast<std::uint16_t>(args[0] & ~named);
            return decoded;
        }
        // The layout matters here: the same code may have different argument kinds in the two
        // layouts.
        const CommandRow* row = rowForCode(code, layout);
        if (!row)
            return std::nullopt;
        auto command = decodeArguments(*row, args);
        if (!command)
            return std::nullopt;
        decoded.Commands.push_back(std::move(*command));
    }
    return std::nullopt; // no flags command
}

} // namespace

CommandChunk decodeCommandChunk(const ExtensionChunk& chunk, Layout layout) {
    auto decoded = tryDecode(chunk, layout);
    // Checked rather than argued: only a decode that gives back the very bytes counts.
    if (decoded && encodeCommandChunk(*decoded) == chunk)
        return std::move(*decoded);
    // The raw result keeps the tag, the size form and every data byte, so encodeCommandChunk gives
    // back the same chunk.
    return CommandChunk{chunk.Tag, chunk.LongSize, {}, 0, chunk.Data};
}

} // namespace quillmark::ng
