// Editing one section's commands in a block: only that chunk changes, the edit reads
// back, an undone edit gives back the very bytes, and what a section may not hold is
// refused with nothing changed.

#include "ng/SectionEdit.h"

#include "ng/CommandLine.h"
#include "ng/NgFixtures.h"
#include "support/ExtensionFixtures.h"

#include <gtest/gtest.h>

namespace quillmark::ng {
namespace {

using test::chunkOf;

// Options (CRS= ENABLED), the control record, the title (Snow= 3) and a level whose
// chunk does not decode (code 254).
std::vector<std::uint8_t> fixtureBlock() {
    return joinExtensionBlock({
        chunkOf(ExtensionTag::Options, {0xC801, 0x0008, 0}),
        {ExtensionTag::Control, false,
         cipherControlRecord(quillmark::test::plainControlRecord(3, 0, 0))},
        chunkOf(ExtensionTag::Level, {0x0201, 3, 0xC901, 0, 0}),
        chunkOf(ExtensionTag::Level, {0xFE01, 5, 0xC901, 0, 0}),
    });
}

Command parsed(std::string_view line) {
    const ParsedLine read = parseCommandLine(line, {});
    EXPECT_TRUE(read.Parsed.has_value()) << line;
    return read.Parsed.value_or(Command{});
}

TEST(SectionEdit, AnEditChangesItsChunkOnlyAndReadsBack) {
    const auto block = fixtureBlock();
    auto title = sectionChunkOf(block, 1).value();
    ASSERT_EQ(title.Commands.size(), 1u);
    insertCommand(title.Commands, 0, parsed("Rain= 2"));
    const SectionChange change = withSectionCommands(block, 1, title.Commands);
    ASSERT_EQ(title.Commands.front().Row->Word, "Rain=");
    ASSERT_FALSE(change.Refusal.has_value());

    const auto before = splitExtensionBlock(block).value();
    const auto after = splitExtensionBlock(change.Block).value();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i] == after[i], i != 2) << "chunk " << i;
    EXPECT_EQ(sectionChunkOf(change.Block, 1)->Commands, title.Commands);

    // Undone, the block is the very one it was.
    title.Commands.erase(title.Commands.begin());
    EXPECT_EQ(withSectionCommands(change.Block, 1, title.Commands).Block, block);
}

// A Settings= added to [Options] or removed from it is repeated by the control record
// (and so scrambles the header of the file the block is saved in, or no longer does).
TEST(SectionEdit, ASettingsCommandIsRepeatedByTheControlRecord) {
    const auto block = fixtureBlock();
    auto options = sectionChunkOf(block, 0).value();
    insertCommand(options.Commands, 0, parsed("Settings= $0C"));
    const SectionChange added = withSectionCommands(block, 0, options.Commands);
    ASSERT_FALSE(added.Refusal.has_value());
    EXPECT_EQ(extensionSettings(added.Block), 0x0C);
    options.Commands.erase(options.Commands.begin());
    const SectionChange removed = withSectionCommands(added.Block, 0, options.Commands);
    EXPECT_EQ(extensionSettings(removed.Block), 0);
    EXPECT_EQ(removed.Block, block);
}

TEST(SectionEdit, AnOnOffCommandTakesItsPlaceAndReplacesItsWord) {
    std::vector<Command> commands = {parsed("Snow= 3"), parsed("Rain= 1")};
    EXPECT_EQ(insertCommand(commands, 0, parsed("CutScene= ENABLED")), 2u);
    EXPECT_EQ(insertCommand(commands, 0, parsed("ForceVolumetricFX= DISABLED")), 2u);
    EXPECT_EQ(insertCommand(commands, 9, parsed("CutScene= DISABLED")), 3u);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[2].Row->Word, "ForceVolumetricFX=");
    EXPECT_EQ(commands[3].Arguments[0].Value, 0u);
    // A stored command goes before the on/off ones, wherever it is asked for.
    EXPECT_EQ(insertCommand(commands, 9, parsed("Snow= 4")), 2u);
}

TEST(SectionEdit, WhatASectionMayNotHoldIsRefusedAndNothingChanges) {
    const auto block = fixtureBlock();
    const struct {
        std::size_t section;
        std::vector<std::string_view> lines;
        MessageId expected;
    } cases[] = {
        {1, {"WorldFarView= 100"}, MessageId::NgOptionsOnly},
        {1, {"Snow= 1", "Snow= 2"}, MessageId::NgTooManyInSection},
        {0, {"ImportFile= 1, #0, 2, 3"}, MessageId::NgImportFileUnsupported},
        {3, {"Snow= 1"}, MessageId::NgSectionNotEditable},
        {9, {"Snow= 1"}, MessageId::NgSectionNotEditable},
    };
    for (const auto& c : cases) {
        std::vector<Command> commands;
        for (const std::string_view line : c.lines)
            commands.push_back(parsed(line));
        const SectionChange change = withSectionCommands(block, c.section, commands);
        ASSERT_TRUE(change.Refusal.has_value()) << c.lines.front();
        EXPECT_EQ(change.Refusal->id, c.expected) << c.lines.front();
        EXPECT_TRUE(change.Block.empty());
    }
    EXPECT_FALSE(sectionChunkOf(block, 3).has_value()); // kept raw, not editable
}

} // namespace
} // namespace quillmark::ng
