#pragma once

// Editing the commands of one section of SCRIPT.DAT's extension block in place: the
// section's chunk is decoded, its command list changed, and encoded again where it
// stood; every other chunk keeps its bytes. Section 0 is [Options] (the options chunk),
// section k + 1 is level k's chunk (the title's is section 1).
//
// The list a section edits is that of CommandChunk: the stored commands in their order,
// then the on/off commands in table order. An on/off command is one bit of the flags
// word, so it has no place of its own: setting one replaces the one already there.

#include "messages/Message.h"
#include "ng/CommandChunk.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark::ng {

// The decoded chunk of section `section`, or nothing when the block does not split,
// has no such chunk or the chunk stays raw (it is then not editable).
std::optional<CommandChunk> sectionChunkOf(std::span<const std::uint8_t> block,
                                           std::size_t section);

// What one section may hold, checked command by command in the section's order, for a
// source's section and an edited one alike: ImportFile= (a chunk of its own, which this
// program does not compile), an [Options]-only command elsewhere, more of one command
// word than a section may hold (the newer releases' limits; the older ones took, for
// one, two DiagnosticType= lines in a section). TriggerGroup='s two codes count as one.
class SectionRules {
public:
    SectionRules(bool options, std::string sectionName, Layout layout)
        : options_(options), sectionName_(std::move(sectionName)), layout_(layout) {}

    // Why `command`, the next of the section, may not stand there; nothing when it may.
    std::optional<Message> refusal(const Command& command);

private:
    bool options_;
    std::string sectionName_;
    Layout layout_;
    std::map<const CommandRow*, int> counts_;
};

// The block with section `section`'s commands replaced by `commands`, or why not: a
// command stored twice more than its section may hold, one that belongs in [Options]
// elsewhere, one that cannot be stored. Nothing is changed on a refusal.
struct SectionChange {
    std::vector<std::uint8_t> Block;
    std::optional<Message> Refusal;
};
SectionChange withSectionCommands(std::span<const std::uint8_t> block, std::size_t section,
                                  std::vector<Command> commands);

// The list with `command` put at `position` (an on/off command takes its table place
// instead, replacing one of the same word), and the position it holds.
std::size_t insertCommand(std::vector<Command>& commands, std::size_t position, Command command);

} // namespace quillmark::ng
