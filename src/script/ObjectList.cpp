#include "script/ObjectList.h"

#include "script/ScriptError.h"

#include <array>
#include <string>

namespace quillmark {
namespace {

ItemSlot toSlot(const ObjectEntry& entry) {
    return {entry.Values, entry.ID, entry.StringIndex};
}
ComboSlot toComboSlot(const ObjectEntry& entry) {
    return {entry.Values, entry.ID, entry.StringIndex, entry.Piece};
}

void appendAll(std::vector<ObjectEntry>& out, ObjectKind kind, const std::vector<ItemSlot>& slots) {
    for (const auto& slot : slots)
        out.push_back({kind, slot.ID, slot.StringIndex, 0, slot.Values});
}
void appendAll(std::vector<ObjectEntry>& out, ObjectKind kind,
               const std::vector<ComboSlot>& slots) {
    for (const auto& slot : slots)
        out.push_back({kind, slot.ID, slot.StringIndex, slot.Piece, slot.Values});
}

} // namespace

std::vector<ObjectEntry> flattenObjects(const ItemTables& tables) {
    std::vector<ObjectEntry> objects;
    objects.reserve(tables.Puzzles.size() + tables.Keys.size() + tables.Pickups.size() +
                    tables.PuzzlesCombo.size() + tables.KeysCombo.size() +
                    tables.PickupsCombo.size() + tables.Examines.size());
    appendAll(objects, ObjectKind::Puzzle, tables.Puzzles);
    appendAll(objects, ObjectKind::Key, tables.Keys);
    appendAll(objects, ObjectKind::Pickup, tables.Pickups);
    appendAll(objects, ObjectKind::PuzzleCombo, tables.PuzzlesCombo);
    appendAll(objects, ObjectKind::KeyCombo, tables.KeysCombo);
    appendAll(objects, ObjectKind::PickupCombo, tables.PickupsCombo);
    appendAll(objects, ObjectKind::Examine, tables.Examines);
    return objects;
}

ItemTables rebuildItemTables(std::span<const ObjectEntry> objects, std::size_t levelIndex) {
    ItemTables tables;
    std::array<std::size_t, kObjectKindCount> counts{};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectEntry& entry = objects[i];
        if (!isValidObjectKind(entry.Kind))
            throw ScriptError(ScriptErrorCode::NoOpcode,
                              "Il livello " + std::to_string(levelIndex) + " ha un oggetto (riga " +
                                  std::to_string(i + 1) + ") di tipo sconosciuto " +
                                  std::to_string(static_cast<std::int32_t>(entry.Kind)) + ".");
        auto& count = counts[static_cast<std::size_t>(entry.Kind)];
        if (++count > objectKindCapacity(entry.Kind))
            throw ScriptError(ScriptErrorCode::TableFull,
                              "Il livello " + std::to_string(levelIndex) + " ha più di " +
                                  std::to_string(objectKindCapacity(entry.Kind)) + " oggetti " +
                                  std::string(objectKindName(entry.Kind)) + ".");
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

} // namespace quillmark
