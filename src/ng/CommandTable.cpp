#include "ng/CommandTable.h"

#include "ng/Dialect.h"
#include "ng/Names.h"

#include <algorithm>
#include <vector>

namespace quillmark::ng {
namespace {

#include "ng/NgTables.inc"

// The table as the older layout has it: no Plugin= (43) and no word TriggerGroup= (46),
// and four commands stored with words where the newer layout has Longs.
std::vector<CommandRow> olderTable() {
    std::vector<CommandRow> table;
    for (CommandRow row : kCommandRows) {
        // The on/off commands are the same in both layouts: one row each, the newer's.
        if (row.isSwitch() || row.Code == kPluginCode || row.Code == kTriggerGroupWordCode)
            continue;
        const auto set = [&](std::initializer_list<ArgKind> kinds) {
            row.Kinds = {};
            std::ranges::copy(kinds, row.Kinds.begin());
            row.ArgumentCount = static_cast<std::uint8_t>(kinds.size());
        };
        using enum ArgKind;
        switch (row.Code) {
        case kAssignSlotCode:
            set({Slot, Word});
            break;
        case kCustomizeCode:
            set({Word, Array});
            break;
        case kTriggerGroupLongCode: // an id, then word triples
            set({Word, Word, Word, Word, Array});
            break;
        case kParametersCode:
            set({Word, Word, Array});
            break;
        default:
            break;
        }
        table.push_back(row);
    }
    return table;
}

std::span<const CommandRow> tableOf(Layout layout) {
    static const std::vector<CommandRow> older = olderTable();
    if (layout == Layout::Older)
        return older;
    return kCommandRows;
}

} // namespace

std::span<const CommandRow> commandTable() {
    return kCommandRows;
}

const CommandRow* rowForCode(std::uint8_t code, Layout layout) {
    if (code == 0)
        return nullptr;
    for (const CommandRow& row : tableOf(layout))
        if (row.Code == code)
            return &row;
    return nullptr;
}

const CommandRow* rowForWord(std::string_view word, Layout layout) {
    for (const CommandRow& row : kCommandRows)
        if (row.isSwitch() && equalIgnoringCase(row.Word, word))
            return &row;
    const CommandRow* found = nullptr;
    for (const CommandRow& row : tableOf(layout))
        if (equalIgnoringCase(row.Word, word) && (!found || row.Code > found->Code))
            found = &row; // of TriggerGroup='s two codes, the later one: 46 where it exists
    return found;
}

std::span<const CommandRow* const> switchesOf(std::uint8_t flagsCode) {
    static const auto collect = [](bool optionsOnly) {
        std::vector<const CommandRow*> out;
        for (const CommandRow& row : kCommandRows)
            if (row.isSwitch() && row.OptionsOnly == optionsOnly)
                out.push_back(&row);
        return out;
    };
    static const std::vector<const CommandRow*> options = collect(true);
    static const std::vector<const CommandRow*> levels = collect(false);
    if (flagsCode == kOptionsFlagsCode)
        return options;
    if (flagsCode == kLevelFlagsCode)
        return levels;
    return {};
}

} // namespace quillmark::ng
