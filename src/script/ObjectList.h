#pragma once

// A level's seven item tables <-> the flat object list that the object panel edits.

#include "script/ScriptDocument.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillmark {

namespace detail {
struct ObjectKindInfo {
    std::string_view name;
    int idCount;
    bool hasPieces;
};
inline constexpr ObjectKindInfo kObjectKinds[kObjectKindCount] = {
    {"Puzzle", 12, false},    {"Key", 12, false},    {"Pickup", 4, false},
    {"PuzzleCombo", 8, true}, {"KeyCombo", 8, true}, {"PickupCombo", 4, true},
    {"Examine", 3, false},
};
} // namespace detail

constexpr bool isValidObjectKind(ObjectKind kind) {
    const auto value = static_cast<std::int32_t>(kind);
    return value >= 0 && value < kObjectKindCount;
}

// The kind's name as the format notes and the error messages use it ("KeyCombo").
constexpr std::string_view objectKindName(ObjectKind kind) {
    return isValidObjectKind(kind) ? detail::kObjectKinds[static_cast<int>(kind)].name : "?";
}

// Number of IDs a kind has opcodes for (12 keys, 8 key combos, ...).
constexpr int objectKindIdCount(ObjectKind kind) {
    return isValidObjectKind(kind) ? detail::kObjectKinds[static_cast<int>(kind)].idCount : 0;
}

constexpr bool objectKindHasPieces(ObjectKind kind) {
    return isValidObjectKind(kind) && detail::kObjectKinds[static_cast<int>(kind)].hasPieces;
}

// How many entries of the kind one level can hold: 13, or 4 for Examine.
constexpr std::size_t objectKindCapacity(ObjectKind kind) {
    return kind == ObjectKind::Examine ? kMaxExamineSlots : kMaxItemSlots;
}

// The list after a load: Puzzles, Keys, Pickups, PuzzlesCombo, KeysCombo,
// PickupsCombo, Examines, each table in slot order.
std::vector<ObjectEntry> flattenObjects(const ItemTables& tables);

// The list in the order a text compile gives a level's items: by kind, then ID and
// piece (the order of the lines does not matter to it).
std::vector<ObjectEntry> objectsInCompiledOrder(std::vector<ObjectEntry> objects);

// Groups the list by kind, keeping the order within each kind. Throws when a kind
// has more entries than its table holds or an entry has no valid kind; levelIndex
// names the level in the message.
ItemTables rebuildItemTables(std::span<const ObjectEntry> objects, std::size_t levelIndex);

// Whether the list is exactly flattenObjects(tables): unchanged since the tables were
// read or rebuilt, so that rebuilding them would give them back. Allocates nothing.
bool listsItemTables(std::span<const ObjectEntry> objects, const ItemTables& tables);

// Throws as rebuildItemTables would for a list of these tables: when one holds more
// entries than its kind allows.
void checkItemTableSizes(const ItemTables& tables, std::size_t levelIndex);

} // namespace quillmark
