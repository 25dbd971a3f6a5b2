// The flat object list of a level and its seven item tables, both ways.

#include "script/ObjectList.h"

#include "script/LevelBlock.h"
#include "script/ScriptError.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace quillmark {
namespace {

using test::ByteBuilder;

// Checks the conversion between a level's item tables and one flat list of entries, in both
// directions. flattenObjects lists the tables kind by kind, and rebuildItemTables distributes the
// entries again, throwing when a kind is unknown or has too many. listsItemTables compares the two
// forms, and checkItemTableSizes applies the same limits directly to tables. Entries made by this
// helper repeat the ID in their first value and the string index in their last, so values that end
// up in the wrong row show in a comparison.
ObjectEntry entry(ObjectKind kind, int id, int piece = 0, int stringIndex = 0) {
    ObjectEntry e;
    e.Kind = kind;
    e.ID = static_cast<std::uint8_t>(id);
    e.Piece = static_cast<std::uint8_t>(piece);
    e.StringIndex = static_cast<std::int16_t>(stringIndex);
    e.Values = {static_cast<std::int16_t>(id), 0, 0, 0, 0, static_cast<std::int16_t>(stringIndex)};
    return e;
}

TEST(ObjectList, ALoadedBlockListsPuzzlesBeforeKeysKeepingTheOrderWithinAKind) {
    ByteBuilder block;
    // An item is an opcode byte, a string index and six 16-bit values, 15 bytes in all. The values
    // repeat the opcode and string index, which ties each expected entry to its item.
    const auto item = [&](int op, int stringIndex) {
        block.u8(op).i16(stringIndex).i16(op).i16(0).i16(0).i16(0).i16(0).i16(stringIndex);
    };
    item(0x94, 20); // Key2
    item(0x9F, 21); // Puzzle1
    item(0x93, 22); // Key1
    block.u8s({0x81, 0, 0, 0, 0, 0, 0x83});

    const LevelRecord level = decodeLevelBlock(block.build(), 1, 0);
    // The block has strings 20, 21, 22 and the list 21, 20, 22: the puzzle moves ahead of both
    // keys, while Key2 stays before Key1 because nothing is sorted by ID.
    const std::vector<ObjectEntry> expected = {
        {ObjectKind::Puzzle, 1, 21, 0, {0x9F, 0, 0, 0, 0, 21}},
        {ObjectKind::Key, 2, 20, 0, {0x94, 0, 0, 0, 0, 20}},
        {ObjectKind::Key, 1, 22, 0, {0x93, 0, 0, 0, 0, 22}},
    };
    EXPECT_EQ(flattenObjects(level), expected);
}

TEST(ObjectList, FlattenWalksTheKindsInTheirOrder) {
    // Filled from the last kind to the first. Each row's value and string index give its kind's
    // place in the list, 1 to 7, with 44 for the second puzzle combo.
    ItemTables tables;
    tables.Examines = {{{7}, 3, 7}};
    tables.PickupsCombo = {{{6}, 4, 6, 2}};
    tables.KeysCombo = {{{5}, 8, 5, 1}};
    tables.PuzzlesCombo = {{{4}, 2, 4, 2}, {{44}, 2, 44, 1}};
    tables.Pickups = {{{3}, 4, 3}};
    tables.Keys = {{{2}, 12, 2}};
    tables.Puzzles = {{{1}, 1, 1}};
    const std::vector<ObjectEntry> expected = {
        {ObjectKind::Puzzle, 1, 1, 0, {1}},        {ObjectKind::Key, 12, 2, 0, {2}},
        {ObjectKind::Pickup, 4, 3, 0, {3}},        {ObjectKind::PuzzleCombo, 2, 4, 2, {4}},
        {ObjectKind::PuzzleCombo, 2, 44, 1, {44}}, {ObjectKind::KeyCombo, 8, 5, 1, {5}},
        {ObjectKind::PickupCombo, 4, 6, 2, {6}},   {ObjectKind::Examine, 3, 7, 0, {7}},
    };
    EXPECT_EQ(flattenObjects(tables), expected);
    // And back: the tables come out as they went in.
    EXPECT_EQ(rebuildItemTables(expected, 1), tables);
}

TEST(ObjectList, RebuildGroupsByKindAndEachSlotKeepsItsPiece) {
    const std::vector<ObjectEntry> list = {
        entry(ObjectKind::KeyCombo, 3, 2, 30),
        entry(ObjectKind::PuzzleCombo, 1, 1, 31),
        entry(ObjectKind::KeyCombo, 3, 1, 32),
    };
    ItemTables expected;
    // Rows hold the string index before the piece, the helper takes them the other way round: (3,
    // 2, 30) becomes 3, 30, 2. Both key combos close up in list order, so piece 2 stays in the
    // first slot.
    expected.KeysCombo = {{list[0].Values, 3, 30, 2}, {list[2].Values, 3, 32, 1}};
    expected.PuzzlesCombo = {{list[1].Values, 1, 31, 1}};
    EXPECT_EQ(rebuildItemTables(list, 1), expected);
}

TEST(ObjectList, AnEmptyListGivesEmptyTablesAndABlockWithoutItems) {
    LevelRecord level;
    level.Keys = {{{}, 1, 0}}; // stale tables from the last load
    const ItemTables tables = rebuildItemTables({}, 1);
    EXPECT_EQ(tables, ItemTables{});
    // The items must come from `tables`, not from the level passed beside it: its stale key would
    // add 15 bytes and give 48.
    const auto block = encodeLevelBlock(level, tables, 1);
    EXPECT_EQ(block.size(), 33u); // load camera, Level, End
    EXPECT_EQ(block.front(), 0x91);
}

struct CapacityCase {
    ObjectKind kind;
    int capacity;
};

TEST(ObjectList, EachKindHoldsItsCapacityAndRefusesOneMore) {
    const std::vector<CapacityCase> cases = {
        {ObjectKind::Puzzle, 13},      {ObjectKind::Key, 13},      {ObjectKind::Pickup, 13},
        {ObjectKind::PuzzleCombo, 13}, {ObjectKind::KeyCombo, 13}, {ObjectKind::PickupCombo, 13},
        {ObjectKind::Examine, 4},
    };
    for (const auto& c : cases) {
        const std::string name(objectKindName(c.kind));
        SCOPED_TRACE(name);
        // Entries of another kind in between do not count against it.
        std::vector<ObjectEntry> list;
        // The filler is keys, or puzzles when keys are tested. At 13 rounds it exactly fills its
        // own table too, so one more filler would throw for the wrong kind. The repeated entries
        // are identical, yet each takes a slot.
        for (int i = 0; i < c.capacity; ++i) {
            list.push_back(entry(c.kind, 1, 1));
            list.push_back(
                entry(c.kind == ObjectKind::Key ? ObjectKind::Puzzle : ObjectKind::Key, 1));
        }
        EXPECT_NO_THROW(rebuildItemTables(list, 7));

        list.push_back(entry(c.kind, 1, 1));
        try {
            rebuildItemTables(list, 7);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), ScriptErrorCode::TableFull);
            // The message gives the limit, not the number of entries found, and the level number
            // passed in.
            EXPECT_EQ(error.description(Language::Italian), "Il livello 7 ha più di " +
                                                                std::to_string(c.capacity) +
                                                                " oggetti " + name + ".");
        }
    }
}

TEST(ObjectList, AListMatchesItsTablesOnlyWhenItIsExactlyTheirFlattening) {
    ItemTables tables;
    tables.Keys = {{{1, 2, 3, 4, 5, 6}, 1, 20}, {{}, 2, 21}};
    tables.KeysCombo = {{{}, 1, 22, 1}};
    // Gives key 1, key 2 and the key combo, so index 2 below is the combo and indices 0 and 1 are
    // of one kind.
    const std::vector<ObjectEntry> list = flattenObjects(tables);
    EXPECT_TRUE(listsItemTables(list, tables));

    auto changed = list;
    changed[2].Piece = 2;
    EXPECT_FALSE(listsItemTables(changed, tables));
    // The kinds are still grouped correctly; only the order within one differs, and that is enough
    // to fail.
    auto swapped = list;
    std::swap(swapped[0], swapped[1]);
    EXPECT_FALSE(listsItemTables(swapped, tables));
    // Starts with the whole matching list, so a comparison that stopped at the tables' last row
    // would accept it.
    auto longer = list;
    longer.push_back(entry(ObjectKind::Examine, 1));
    EXPECT_FALSE(listsItemTables(longer, tables));
    const std::vector<ObjectEntry> shorter(list.begin(), list.end() - 1);
    EXPECT_FALSE(listsItemTables(shorter, tables));
    EXPECT_FALSE(listsItemTables({}, tables));
    EXPECT_TRUE(listsItemTables({}, ItemTables{}));
}

TEST(ObjectList, TablesOverTheirCapacityAreRefusedAsTheirListWouldBe) {
    ItemTables tables;
    tables.Examines.resize(5, {{}, 1, 0});
    EXPECT_THROW(rebuildItemTables(flattenObjects(tables), 3), ScriptError);
    try {
        checkItemTableSizes(tables, 3);
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.code(), ScriptErrorCode::TableFull);
        EXPECT_EQ(error.description(Language::Italian),
                  "Il livello 3 ha più di 4 oggetti Examine.");
    }
    // Exactly four Examine rows are still allowed; the limit is refused only when exceeded.
    tables.Examines.resize(4);
    EXPECT_NO_THROW(checkItemTableSizes(tables, 3));
}

TEST(ObjectList, AnEntryOfNoKnownKindIsRefused) {
    // Both directions are tried, since a check for values that are too large would let -1 through.
    for (const int kind : {7, -1}) {
        SCOPED_TRACE(kind);
        // The valid key comes first so that the bad entry is at index 1, which the message counts
        // from one as "riga 2".
        const std::vector<ObjectEntry> list = {entry(ObjectKind::Key, 1),
                                               entry(static_cast<ObjectKind>(kind), 1)};
        try {
            rebuildItemTables(list, 2);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), ScriptErrorCode::NoOpcode);
            EXPECT_NE(error.description(Language::Italian).find("Il livello 2"), std::string::npos)
                << error.description(Language::Italian);
            EXPECT_NE(error.description(Language::Italian).find("riga 2"), std::string::npos)
                << error.description(Language::Italian);
        }
    }
}

} // namespace
} // namespace quillmark
