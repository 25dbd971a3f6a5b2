/*
 * Converts between a level's seven item tables and one flat list of entries tagged with their
 * kind. Flattening, comparing and size checking all walk the tables through one helper, so they
 * share a single table order. Rebuilding goes the other way: it validates and counts the whole
 * list before it fills any table. The functions keep no state between calls, and errors leave as
 * ScriptError carrying the level index.
 */
#include "script/ObjectList.h"

#include "script/ScriptError.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace quillmark {
namespace {

// Drops Kind, which the choice of table then implies, and also Piece, which a plain slot cannot
// hold.
ItemSlot toSlot(const ObjectEntry& entry) {
    return {entry.Values, entry.ID, entry.StringIndex};
}
ComboSlot toComboSlot(const ObjectEntry& entry) {
    return {entry.Values, entry.ID, entry.StringIndex, entry.Piece};
}

// Piece is always 0 here, so a plain entry with another Piece never compares equal to its slot in
// listsItemTables().
ObjectEntry toEntry(ObjectKind kind, const ItemSlot& slot) {
    return {kind, slot.ID, slot.StringIndex, 0, slot.Values};
}
ObjectEntry toEntry(ObjectKind kind, const ComboSlot& slot) {
    return {kind, slot.ID, slot.StringIndex, slot.Piece, slot.Values};
}

// Calls f(kind, table) for the seven tables, in the order of the flat list.
template <class Tables, class F> void forEachTable(Tables& tables, F&& f) {
    f(ObjectKind::Puzzle, tables.Puzzles);
    f(ObjectKind::Key, tables.Keys);
    f(ObjectKind::Pickup, tables.Pickups);
    f(ObjectKind::PuzzleCombo, tables.PuzzlesCombo);
    f(ObjectKind::KeyCombo, tables.KeysCombo);
    f(ObjectKind::PickupCombo, tables.PickupsCombo);
    f(ObjectKind::Examine, tables.Examines);
}

[[noreturn]] void failTableFull(ObjectKind kind, std::size_t levelIndex) {
    throw ScriptError(ScriptErrorCode::TableFull,
                      {MessageId::LevelTooManyObjects,
                       {levelIndex, objectKindCapacity(kind), objectKindName(kind)}});
}

} // namespace

std::vector<ObjectEntry> flattenObjects(const ItemTables& tables) {
    std::vector<ObjectEntry> objects;
    objects.reserve(tables.Puzzles.size() + tables.Keys.size() + tables.Pickups.size() +
                    tables.PuzzlesCombo.size() + tables.KeysCombo.size() +
                    tables.PickupsCombo.size() + tables.Examines.size());
    forEachTable(tables, [&](ObjectKind kind, const auto& table) {
        for (const auto& slot : table)
            objects.push_back(toEntry(kind, slot));
    });
    return objects;
}

// The sort is stable, so entries equal in kind, ID and piece keep their relative order. Kinds
// compare by their numeric enum value.
std::vector<ObjectEntry> objectsInCompiledOrder(std::vector<ObjectEntry> objects) {
    std::ranges::stable_sort(objects, {}, [](const ObjectEntry& entry) {
        return std::tuple(static_cast<std::int32_t>(entry.Kind), entry.ID, entry.Piece);
    });
    return objects;
}

ItemTables rebuildItemTables(std::span<const ObjectEntry> objects, std::size_t levelIndex) {
    // Counted and checked first, so that each table is allocated once, at its size.
    std::array<std::size_t, kObjectKindCount> counts{};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectEntry& entry = objects[i];
        // Must come before the count below, which uses the kind as an array index. The message
        // gives the entry's position counted from 1.
        if (!isValidObjectKind(entry.Kind))
            throw ScriptError(ScriptErrorCode::NoOpcode,
                              {MessageId::UnknownObjectKind,
                               {levelIndex, i + 1, static_cast<std::int32_t>(entry.Kind)}});
        auto& count = counts[static_cast<std::size_t>(entry.Kind)];
        // Counts the entry before comparing, so a table may be exactly full: with a capacity of
        // 13, the 13th entry passes and the 14th throws.
        if (++count > objectKindCapacity(entry.Kind))
            failTableFull(entry.Kind, levelIndex);
    }
    const auto countOf = [&](ObjectKind kind) {
        return counts[static_cast<std::size_t>(kind)];
    };
    ItemTables tables;
    tables.Puzzles.reserve(countOf(ObjectKind::Puzzle));
    tables.Keys.reserve(countOf(ObjectKind::Key));
    tables.Pickups.reserve(countOf(ObjectKind::Pickup));
    tables.PuzzlesCombo.reserve(countOf(ObjectKind::PuzzleCombo));
    tables.KeysCombo.reserve(countOf(ObjectKind::KeyCombo));
    tables.PickupsCombo.reserve(countOf(ObjectKind::PickupCombo));
    tables.Examines.reserve(countOf(ObjectKind::Examine));
    // Entries of different kinds may be interleaved: Key a, Puzzle b, Key c gives Puzzles {b} and
    // Keys {a, c}, which flatten to b, a, c. The switch needs no default because the first pass
    // rejected invalid kinds.
    for (const ObjectEntry& entry : objects) {
        switch (entry.Kind) {
        case ObjectKind::Puzzle:
            tables.Puzzles.push_back(toSlot(entry));
            break;
        case ObjectKind::Key:
            tables.Keys.push_back(toSlot(entry));
            break;
        case ObjectKind::Pickup:
            tables.Pickups.push_back(toSlot(entry));
            break;
        case ObjectKind::PuzzleCombo:
            tables.PuzzlesCombo.push_back(toComboSlot(entry));
            break;
        case ObjectKind::KeyCombo:
            tables.KeysCombo.push_back(toComboSlot(entry));
            break;
        case ObjectKind::PickupCombo:
            tables.PickupsCombo.push_back(toComboSlot(entry));
            break;
        case ObjectKind::Examine:
            tables.Examines.push_back(toSlot(entry));
            break;
        }
    }
    return tables;
}

bool listsItemTables(std::span<const ObjectEntry> objects, const ItemTables& tables) {
    std::size_t at = 0;
    bool same = true;
    forEachTable(tables, [&](ObjectKind kind, const auto& table) {
        // The bounds check precedes objects[at++], so a list that is too short ends in false, not
        // in a read past its end. After a mismatch, the remaining tables are visited without
        // comparing anything.
        for (std::size_t i = 0; same && i < table.size(); ++i)
            same = at < objects.size() && objects[at++] == toEntry(kind, table[i]);
    });
    // Catches a list that matches every slot but has further entries after them.
    return same && at == objects.size();
}

void checkItemTableSizes(const ItemTables& tables, std::size_t levelIndex) {
    // Stops at the first overfull table in flat-list order, so that is the kind the error names.
    forEachTable(tables, [&](ObjectKind kind, const auto& table) {
        if (table.size() > objectKindCapacity(kind))
            failTableFull(kind, levelIndex);
    });
}

} // namespace quillmark
