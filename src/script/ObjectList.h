#pragma once

// A level's seven item tables <-> the flat object list that the object panel edits.

#include "script/ScriptDocument.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillmark {

// The kind's name as the format notes and the error messages use it ("KeyCombo").
std::string_view objectKindName(ObjectKind kind);

// Number of IDs a kind has opcodes for (12 keys, 8 key combos, ...).
int objectKindIdCount(ObjectKind kind);

bool objectKindHasPieces(ObjectKind kind);

// How many entries of the kind one level can hold: 13, or 4 for Examine.
std::size_t objectKindCapacity(ObjectKind kind);

// The list after a load: Puzzles, Keys, Pickups, PuzzlesCombo, KeysCombo,
// PickupsCombo, Examines, each table in slot order.
std::vector<ObjectEntry> flattenObjects(const ItemTables& tables);

// Groups the list by kind, keeping the order within each kind. Throws when a kind
// has more entries than its table holds or an entry has no valid kind; levelIndex
// names the level in the message.
ItemTables rebuildItemTables(std::span<const ObjectEntry> objects, std::size_t levelIndex);

} // namespace quillmark
