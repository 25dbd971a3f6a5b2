// Adding and removing levels: the extension block's level chunks follow the levels by
// position, and an operation the chunks cannot follow changes nothing.

#include "script/LevelList.h"

#include "script/ExtensionBlock.h"
#include "script/ScriptError.h"
#include "support/ByteBuilder.h"
#include "support/ExtensionFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;
using test::compiledChunks;
using test::levelChunk;
using Chunks = std::vector<ExtensionChunk>;

// Checks addLevel and removeLevel on small documents built in memory. The add and remove cases
// join a list of chunks into a block, run one operation, split the block again and compare its
// chunks and the levels with the expected ones, so both sides are tested together. The two chunks
// defined here are mixed in with the level chunks to show that other tags keep their place. A
// refused operation must throw and leave the document equal to the one it was copied from.
const ExtensionChunk kUnknown = {0x8123, false, {0xEE, 0xFF}};
const ExtensionChunk kImported = {ExtensionTag::ImportedFile, true, {'a', 'b', 'c', 0}};

// Levels told apart by their audio track; the block as `chunks` joined.
ScriptDocument document(std::size_t levels, const Chunks& chunks) {
    ScriptDocument d;
    // Tracks start at 100, so these levels differ from a newly added one, whose track is 0. The
    // cast would wrap from the 157th level on.
    for (std::size_t i = 0; i < levels; ++i)
        d.Levels.emplace_back().Info.AudioTrack = static_cast<std::uint8_t>(i + 100);
    d.ExtensionBlock = joinExtensionBlock(chunks);
    return d;
}

// A block that does not split is recorded as a failure and then read as no chunks, so the caller's
// comparison still runs instead of reading an empty optional.
Chunks chunksOf(const ScriptDocument& d) {
    const auto chunks = splitExtensionBlock(d.ExtensionBlock);
    EXPECT_TRUE(chunks.has_value());
    return chunks.value_or(Chunks{});
}

std::vector<int> tracks(const ScriptDocument& d) {
    std::vector<int> out;
    for (const auto& level : d.Levels)
        out.push_back(level.Info.AudioTrack);
    return out;
}

// `a` is a copy, so one head can begin several cases unchanged.
Chunks concat(Chunks a, const Chunks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct RemoveCase {
    std::size_t level;
    Chunks before, after;
    std::vector<int> tracksAfter;
};

TEST(LevelList, ARemovedLevelTakesItsChunkWithIt) {
    const Chunks head = compiledChunks(0, 0x06);
    const Chunks tail = {kUnknown, kImported};
    // In the third case an unknown chunk stands between level chunks 1 and 2. Position counts
    // level chunks only: removing level 1 takes levelChunk(1) and leaves kUnknown in front of
    // levelChunk(2).
    const std::vector<RemoveCase> cases = {
        {1,
         concat(head, {levelChunk(0), levelChunk(1), levelChunk(2)}),
         concat(head, {levelChunk(0), levelChunk(2)}),
         {100, 102}},
        {2,
         concat(head, {levelChunk(0), levelChunk(1), levelChunk(2)}),
         concat(head, {levelChunk(0), levelChunk(1)}),
         {100, 101}},
        {1,
         concat(head, {levelChunk(0), levelChunk(1), kUnknown, levelChunk(2), kImported}),
         concat(head, {levelChunk(0), kUnknown, levelChunk(2), kImported}),
         {100, 102}},
        {2,
         concat(head, concat({levelChunk(0), levelChunk(1), levelChunk(2)}, tail)),
         concat(head, concat({levelChunk(0), levelChunk(1)}, tail)),
         {100, 101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.before.size()) +
                     " chunks");
        ScriptDocument d = document(3, c.before);
        removeLevel(d, c.level);
        EXPECT_EQ(tracks(d), c.tracksAfter);
        EXPECT_EQ(chunksOf(d), c.after);
    }
}

struct AddCase {
    std::string name;
    std::size_t levels;
    Chunks before, after;
};

TEST(LevelList, AnAddedLevelGetsAnEmptyChunkAfterTheLastLevelChunk) {
    const Chunks head = compiledChunks(0, 0x06);
    const std::vector<AddCase> cases = {
        {"level chunks last", 2, concat(head, {levelChunk(0), levelChunk(1)}),
         concat(head, {levelChunk(0), levelChunk(1), emptyLevelChunk()})},
        {"other chunks after the level chunks", 2,
         concat(head, {levelChunk(0), levelChunk(1), kUnknown, kImported}),
         concat(head, {levelChunk(0), levelChunk(1), emptyLevelChunk(), kUnknown, kImported})},
        {"no levels yet: before the imported files", 0, concat(head, {kUnknown, kImported}),
         concat(head, {kUnknown, emptyLevelChunk(), kImported})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDocument d = document(c.levels, c.before);
        addLevel(d);
        // Stops the test on a wrong size: the last case starts without levels, and back() on an
        // empty vector is undefined.
        ASSERT_EQ(d.Levels.size(), c.levels + 1);
        EXPECT_EQ(d.Levels.back(), LevelRecord{});
        EXPECT_EQ(chunksOf(d), c.after);
    }
}

TEST(LevelList, WithoutAnExtensionBlockOnlyTheLevelsChange) {
    ScriptDocument d = document(3, {});
    d.ExtensionBlock.clear();
    addLevel(d);
    EXPECT_EQ(tracks(d), (std::vector<int>{100, 101, 102, 0}));
    // Works on the four levels left by the add: index 1 is track 101, and the final 0 belongs to
    // the added level.
    removeLevel(d, 1);
    EXPECT_EQ(tracks(d), (std::vector<int>{100, 102, 0}));
    EXPECT_TRUE(d.ExtensionBlock.empty());
}

struct RefusalCase {
    std::string name;
    ScriptDocument document;
    std::string reason; // a part of the message
};

TEST(LevelList, ChunksThatCannotFollowRefuseTheChangeAndKeepTheDocument) {
    // A level chunk whose size (9 words) runs past the end of the block.
    const Bytes unsplittable = ByteBuilder()
                                   .text("NG")
                                   .i16(9)
                                   .i16(ExtensionTag::Level)
                                   .i16(0xC901)
                                   .i16(0)
                                   .i16(0)
                                   .i16(0)
                                   .text("NGLE")
                                   .i32(22);
    ScriptDocument broken = document(3, {});
    broken.ExtensionBlock = unsplittable;
    // The block still counts as whole: 2 bytes of NG, six 16-bit values and 8 closing bytes make
    // the 22 written at its end. The refusal therefore comes from splitting it, not from finding
    // no block, in which case the levels would change alone.
    ASSERT_EQ(extensionBlockSize(unsplittable), unsplittable.size());
    // The counts in the messages are those before the operation: with 3 levels, add and remove
    // both report 3, not 4 or 2.
    const std::vector<RefusalCase> cases = {
        {"a block that does not split", broken, "non è stato possibile scomporre"},
        {"fewer level chunks than levels", document(3, compiledChunks(2, 0x06)),
         "dati per 2 livelli, ma i livelli sono 3"},
        {"more level chunks than levels", document(2, compiledChunks(3, 0x06)),
         "dati per 3 livelli, ma i livelli sono 2"},
    };
    const std::vector<std::pair<std::string, std::function<void(ScriptDocument&)>>> operations = {
        {"add",
         [](ScriptDocument& d) {
             addLevel(d);
         }},
        {"remove",
         [](ScriptDocument& d) {
             // Level 1 exists in the documents of two and of three levels, so a bad index cannot
             // be the reason for the refusal.
             removeLevel(d, 1);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& [name, operation] : operations) {
            SCOPED_TRACE(c.name + ", " + name);
            ScriptDocument d = c.document;
            try {
                operation(d);
                ADD_FAILURE() << "no error";
            } catch (const ScriptError& error) {
                EXPECT_EQ(error.code(), ScriptErrorCode::ExtensionLevelsOutOfStep);
                EXPECT_NE(error.description(Language::Italian).find(c.reason), std::string::npos)
                    << error.description(Language::Italian);
                EXPECT_NE(error.description(Language::Italian).find("rifiutat"), std::string::npos);
            }
            // Holds only if the operation leaves the levels alone until it knows that the chunks
            // can follow.
            EXPECT_EQ(d, c.document);
        }
    }
}

} // namespace
} // namespace quillmark
