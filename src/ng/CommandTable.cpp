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
std::vector<CommandSpec> olderTable() {
    std::vector<CommandSpec> table;
    for (CommandSpec spec : kCommandRows) {
        // The on/off commands are the same in both layouts: one spec each, the newer's.
        if (spec.isSwitch() || spec.Code == kPluginCode || spec.Code == kTriggerGroupWordCode)
            continue;
        const auto set = [&](std::initializer_list<ArgKind> kinds) {
            spec.Kinds = {};
            std::ranges::copy(kinds, spec.Kinds.begin());
            spec.ArgumentCount = static_cast<std::uint8_t>(kinds.size());
        };
        using enum ArgKind;
        switch (spec.Code) {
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
        table.push_back(spec);
    }
    return table;
}

std::span<const CommandSpec> tableOf(Layout layout) {
    static const std::vector<CommandSpec> older = olderTable();
    if (layout == Layout::Older)
        return older;
    return kCommandRows;
}

} // namespace

std::span<const CommandSpec> commandTable() {
    return kCommandRows;
}

const CommandSpec* specForCode(std::uint8_t code, Layout layout) {
    if (code == 0)
        return nullptr;
    for (const CommandSpec& spec : tableOf(layout))
        if (spec.Code == code)
            return &spec;
    return nullptr;
}

const CommandSpec* specForWord(std::string_view word, Layout layout) {
    for (const CommandSpec& spec : kCommandRows)
        if (spec.isSwitch() && equalIgnoringCase(spec.Word, word))
            return &spec;
    const CommandSpec* found = nullptr;
    for (const CommandSpec& spec : tableOf(layout))
        if (equalIgnoringCase(spec.Word, word) && (!found || spec.Code > found->Code))
            found = &spec; // of TriggerGroup='s two codes, the later one: 46 where it exists
    return found;
}

std::span<const CommandSpec* const> switchesOf(std::uint8_t flagsCode) {
    static const auto collect = [](bool optionsOnly) {
        std::vector<const CommandSpec*> out;
        for (const CommandSpec& spec : kCommandRows)
            if (spec.isSwitch() && spec.OptionsOnly == optionsOnly)
                out.push_back(&spec);
        return out;
    };
    static const std::vector<const CommandSpec*> options = collect(true);
    static const std::vector<const CommandSpec*> levels = collect(false);
    if (flagsCode == kOptionsFlagsCode)
        return options;
    if (flagsCode == kLevelFlagsCode)
        return levels;
    return {};
}

} // namespace quillmark::ng
