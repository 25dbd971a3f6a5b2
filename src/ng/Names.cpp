/*
 * Translates between the dialect's names and their numbers, from built-in tables and from names
 * the caller passes in. The tables are indexed once and then only read, while #DEFINE and plugin
 * names are searched linearly on each call. readName() joins the sources in a fixed order of
 * precedence, and pluginScriptConstants() extracts from a plugin's script the constants that such
 * a search needs.
 */
#include "ng/Names.h"

#include "ng/CommandTable.h"
#include "ng/Dialect.h"

#include <algorithm>
#include <numeric>

namespace quillmark::ng {
namespace {

#include "ng/NgTables.inc"

// One table sorted both ways, built on first use: by upper-cased name for the dialect's
// case-blind lookup, and by value for the way back.
class NameIndex {
public:
    // The rows themselves are not moved: byValue_ holds row numbers sorted by the value they lead
    // to, while byName_ holds upper-cased copies for the binary search in value().
    explicit NameIndex(std::span<const NamedValue> rows) : rows_(rows) {
        for (const NamedValue& row : rows)
            byName_.push_back({upperAscii(row.Name), row.Value});
        std::ranges::sort(byName_, {}, &Entry::Name);
        byValue_.resize(rows.size());
        std::iota(byValue_.begin(), byValue_.end(), std::size_t{0});
        // Stable, so that names of one value stay in file order.
        std::ranges::stable_sort(byValue_, {}, [&](std::size_t i) { return rows[i].Value; });
    }

    std::optional<std::int32_t> value(std::string_view name) const {
        const std::string key = upperAscii(name);
        const auto it = std::ranges::lower_bound(byName_, key, {}, &Entry::Name);
        if (it == byName_.end() || it->Name != key)
            return std::nullopt;
        return it->Value;
    }

    std::vector<std::string_view> names(std::int32_t value, std::string_view prefix) const {
        // Two partition points, not std::ranges::equal_range: clang cannot build the
        // subrange that one returns with libstdc++ 12.
        const auto valueOf = [&](std::size_t i) {
            return rows_[i].Value;
        };
        // With sorted values 5, 7, 7, 9 and a wanted 7, the first search stops at position 1 and
        // the second, starting there, at position 3, which leaves the two rows between. A value no
        // row has gives an empty range.
        const auto first = std::partition_point(byValue_.begin(), byValue_.end(),
                                                [&](std::size_t i) { return valueOf(i) < value; });
        const auto last = std::partition_point(first, byValue_.end(),
                                               [&](std::size_t i) { return valueOf(i) == value; });
        std::vector<std::string_view> out;
        // The prefix is matched with regard to case, unlike the lookup by name; an empty one lets
        // every name through.
        for (auto it = first; it != last; ++it)
            if (rows_[*it].Name.starts_with(prefix))
                out.push_back(rows_[*it].Name);
        return out;
    }

private:
    struct Entry {
        std::string Name;
        std::int32_t Value;
    };
    // Not owned: the rows must outlive the index, and the names it returns are views into them.
    std::span<const NamedValue> rows_;
    std::vector<Entry> byName_;
    std::vector<std::size_t> byValue_;
};

// The first call builds all three indexes, whichever table it asks for; the language makes this
// initialisation safe between threads.
const NameIndex& indexOf(NameTable table) {
    static const NameIndex constants(kConstantRows);
    static const NameIndex slots(kSlotRows);
    static const NameIndex statics(kStaticRows);
    switch (table) {
    case NameTable::Constants:
        return constants;
    case NameTable::Slots:
        return slots;
    case NameTable::Statics:
        break;
    }
    return statics;
}

} // namespace

std::span<const NamedValue> nameRows(NameTable table) {
    switch (table) {
    case NameTable::Constants:
        return kConstantRows;
    case NameTable::Slots:
        return kSlotRows;
    case NameTable::Statics:
        break;
    }
    return kStaticRows;
}

std::optional<std::int32_t> valueOfName(NameTable table, std::string_view name) {
    return indexOf(table).value(name);
}

// The order of the tables decides when a name is in more than one: constants win over slots, and
// slots over statics.
std::optional<std::int32_t> valueOfName(std::string_view name) {
    for (const NameTable table : {NameTable::Constants, NameTable::Slots, NameTable::Statics})
        if (const auto value = valueOfName(table, name))
            return value;
    return std::nullopt;
}

std::vector<std::string_view> namesOfValue(NameTable table, std::int32_t value,
                                           std::string_view prefix) {
    return indexOf(table).names(value, prefix);
}

std::optional<std::string_view> onlyNameOfValue(NameTable table, std::int32_t value,
                                                std::string_view prefix) {
    const auto names = namesOfValue(table, value, prefix);
    // No name and several names give the same answer, so a caller that needs to tell them apart
    // has to use namesOfValue().
    if (names.size() != 1)
        return std::nullopt;
    return names.front();
}

// Built-in names come first, then #DEFINE names, then plugins in the order given, so a later
// source never hides an earlier one. The second field of the result is 0 except for a plugin's
// constant. commandText() depends on this order: it writes a plugin's constant by name only if the
// name reads back here with that plugin's id.
std::optional<NameReading> readName(std::string_view name, std::span<const PluginNames> plugins,
                                    std::span<const DefinedName> defines) {
    if (const auto value = valueOfName(name))
        return NameReading{*value, 0};
    // The latest definition of a name defined more than once.
    for (auto define = defines.rbegin(); define != defines.rend(); ++define)
        if (equalIgnoringCase(define->Name, name))
            return NameReading{define->Value, 0};
    for (const PluginNames& plugin : plugins)
        for (const PluginConstant& constant : plugin.Constants)
            if (equalIgnoringCase(constant.Name, name))
                return NameReading{constant.Value, plugin.Id};
    return std::nullopt;
}

// Takes "NAME: number" lines from the constants section; inside it, "FOO: $10 ; note" gives FOO
// with 16. Lines without a colon, a name or a readable number are skipped without an error.
std::vector<PluginConstant> pluginScriptConstants(std::string_view script) {
    std::vector<PluginConstant> constants;
    bool inConstants = false;
    while (!script.empty()) {
        const std::size_t end = std::min(script.find('\n'), script.size());
        std::string_view line = script.substr(0, end);
        // Clamped because the last line may have no line feed: end is then the size of the text,
        // and one more would be past it.
        script.remove_prefix(std::min(end + 1, script.size()));
        line = trimmed(line.substr(0, std::min(line.find(';'), line.size())));
        if (line.starts_with('<')) {
            // Any other line that starts with '<' ends the section, and a later start tag opens it
            // again, so constants from several sections are gathered in one list.
            inConstants = upperAscii(line) == "<START_CONSTANTS>";
            continue;
        }
        const std::size_t colon = line.find(':');
        if (!inConstants || colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const auto value = parseNumber(trimmed(line.substr(colon + 1)));
        if (!name.empty() && value)
            constants.push_back({std::string(name), *value});
    }
    return constants;
}

} // namespace quillmark::ng
