#pragma once

// The names the extension's dialect knows, generated from data/ng at build time: its
// named constants (constants.tsv: ENABLED, IGNORE, CUST_..., PARAM_...), the level
// editor's slot names and static names (objects.tsv), and those a plugin's .script
// file adds. No name is in two of the generated tables; values repeat, within the
// constants too, so a value gives back a name only within a family (a prefix).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::ng {

struct NamedValue {
    std::string_view Name;
    std::int32_t Value = 0;
};

enum class NameTable : std::uint8_t { Constants, Slots, Statics };

// The rows of a table, in file order.
std::span<const NamedValue> nameRows(NameTable table);

// The value of a name of the table, matched without regard to case.
std::optional<std::int32_t> valueOfName(NameTable table, std::string_view name);

// The value of a name of any of the three tables, matched without regard to case.
std::optional<std::int32_t> valueOfName(std::string_view name);

// Every name of the table with that value that starts with `prefix` (as written,
// "CUST_"), in file order.
std::vector<std::string_view> namesOfValue(NameTable table, std::int32_t value,
                                           std::string_view prefix = {});

// The name when exactly one has that value (and prefix); otherwise nothing, since a
// name chosen among several could read back as the others' meaning.
std::optional<std::string_view> onlyNameOfValue(NameTable table, std::int32_t value,
                                                std::string_view prefix = {});

// A plugin's constants, as its .script file lists them, under the id that the
// script's Plugin= line gave it. A constant of a plugin stands for its value, and in the
// first argument of Customize= and Parameters= for the value with the id in the high
// word.
struct PluginConstant {
    std::string Name;
    std::int32_t Value = 0;

    friend bool operator==(const PluginConstant&, const PluginConstant&) = default;
};
struct PluginNames {
    std::uint16_t Id = 0;
    std::vector<PluginConstant> Constants;
};

// A name that a source's #DEFINE line gave a value.
struct DefinedName {
    std::string Name;
    std::int32_t Value = 0;
};

// What a name reads as in the dialect: the extension's own names first, then the
// source's #DEFINEs (the first of a name counts), then the plugins' constants, the first
// plugin that has it; PluginId 0 for all but a plugin's.
struct NameReading {
    std::int32_t Value = 0;
    std::uint16_t PluginId = 0;

    friend bool operator==(const NameReading&, const NameReading&) = default;
};
std::optional<NameReading> readName(std::string_view name, std::span<const PluginNames> plugins,
                                    std::span<const DefinedName> defines = {});

// The constants of a plugin's .script text: the NAME:VALUE lines of its
// <START_CONSTANTS> section (VALUE decimal, or hexadecimal after '$'; anything after a
// ';' is a comment). Lines that are no such pair are skipped.
std::vector<PluginConstant> pluginScriptConstants(std::string_view script);

} // namespace quillmark::ng
