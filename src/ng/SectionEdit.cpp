/*
 * Maps a section number to its chunk in the extension block, then decodes that chunk for reading
 * or replaces its command list. A replacement passes through SectionRules one command at a time,
 * and only a list with no refusal is encoded and joined back into a block. The input block is a
 * read-only view, so a refusal leaves the caller's bytes as they were. insertCommand works on the
 * bare list and checks no rules; these apply when the list reaches withSectionCommands.
 */
#include "ng/SectionEdit.h"

#include "script/ExtensionBlock.h"

#include <algorithm>
#include <map>

namespace quillmark::ng {
namespace {

// The index among the block's chunks of section `section`'s chunk.
std::optional<std::size_t> chunkIndexOf(const std::vector<ExtensionChunk>& chunks,
                                        std::size_t section) {
    const std::uint16_t tag = section == 0 ? ExtensionTag::Options : ExtensionTag::Level;
    std::size_t seen = 0;
    // Level chunks are counted from zero: section 3 wants index 2, the third chunk with the Level
    // tag, whatever other chunks lie between.
    const std::size_t wanted = section == 0 ? 0 : section - 1;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].Tag == tag && seen++ == wanted)
            return i;
    return std::nullopt;
}

// Because on/off commands follow the stored ones, this count is also the index of the first on/off
// command.
std::size_t storedCount(const std::vector<Command>& commands) {
    return static_cast<std::size_t>(
        std::ranges::count_if(commands, [](const Command& c) { return !c.Row->isSwitch(); }));
}

SectionChange refused(Message why) {
    return {{}, std::move(why)};
}

} // namespace

// Counts build up over the calls, so each section needs a fresh SectionRules.
std::optional<Message> SectionRules::refusal(const Command& command) {
    if (command.Row->Code == kImportFileCode)
        return Message{MessageId::NgImportFileUnsupported, {}};
    // Counting by the row found for the word, not by the command's own row, lets codes that share
    // a word share one count.
    const CommandRow* named = rowForWord(command.Row->Word, Layout::Newer);
    if (!named)
        return std::nullopt;
    if (named->OptionsOnly && !options_)
        return Message{MessageId::NgOptionsOnly, {named->Word, sectionName_}};
    const int count = ++counts_[named];
    // A negative maximum means no limit. With a maximum of 1, the second command brings the count
    // to 2 and is refused.
    if (layout_ == Layout::Newer && named->MaxPerSection >= 0 && count > named->MaxPerSection)
        return Message{MessageId::NgTooManyInSection, {named->Word, named->MaxPerSection, count}};
    return std::nullopt;
}

std::optional<CommandChunk> sectionChunkOf(std::span<const std::uint8_t> block,
                                           std::size_t section) {
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return std::nullopt;
    const auto index = chunkIndexOf(*chunks, section);
    if (!index)
        return std::nullopt;
    CommandChunk chunk = decodeCommandChunk((*chunks)[*index], blockLayout(*chunks));
    if (chunk.isRaw())
        return std::nullopt;
    return chunk;
}

SectionChange withSectionCommands(std::span<const std::uint8_t> block, std::size_t section,
                                  std::vector<Command> commands) {
    auto chunks = splitExtensionBlock(block);
    const auto index = chunks ? chunkIndexOf(*chunks, section) : std::nullopt;
    // Also covers a block that did not split, so the chunks can be dereferenced below.
    if (!index)
        return refused(Message{MessageId::NgSectionNotEditable, {}});
    const Layout layout = blockLayout(*chunks);
    CommandChunk chunk = decodeCommandChunk((*chunks)[*index], layout);
    if (chunk.isRaw())
        return refused(Message{MessageId::NgSectionNotEditable, {}});

    // The rules a source's section obeys.
    SectionRules rules(section == 0,
                       section == 0   ? "Options"
                       : section == 1 ? "Title"
                                      : "Level",
                       layout);
    for (const Command& command : commands)
        if (auto why = rules.refusal(command))
            return refused(std::move(*why));
    chunk.Commands = std::move(commands);
    const auto encoded = encodeCommandChunk(chunk);
    if (!encoded)
        return refused(Message{MessageId::NgSectionNotStorable, {}});
    (*chunks)[*index] = *encoded;
    // A Settings= added, changed or removed is repeated by the control record.
    return {extensionBlockInStep(joinExtensionBlock(*chunks)), std::nullopt};
}

std::size_t insertCommand(std::vector<Command>& commands, std::size_t position, Command command) {
    if (!command.Row->isSwitch()) {
        // With three stored commands, position 5 becomes 3, ahead of the on/off commands.
        position = std::min(position, storedCount(commands));
        commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(position),
                        std::move(command));
        return position;
    }
    // An on/off command: in place of one of the same word, else at its table place.
    std::erase_if(commands, [&](const Command& c) { return c.Row->Word == command.Row->Word; });
    const auto table = commandTable();
    const auto rank = [&](const Command& c) {
        return std::ranges::find(table, c.Row->Word, &CommandRow::Word) - table.begin();
    };
    auto at = commands.begin() + static_cast<std::ptrdiff_t>(storedCount(commands));
    // With three stored commands and on/off commands ranked 10 and 20, a new one ranked 15 stops
    // at index 4.
    while (at != commands.end() && rank(*at) < rank(command))
        ++at;
    // Taken before the insertion, which may invalidate the iterator.
    const auto placed = static_cast<std::size_t>(at - commands.begin());
    commands.insert(at, std::move(command));
    return placed;
}

} // namespace quillmark::ng
