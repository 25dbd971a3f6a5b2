#include "ng/CommandText.h"

#include "ng/Dialect.h"

#include <algorithm>

namespace quillmark::ng {
namespace {

constexpr std::uint16_t kIgnoreWord = 0xFFFF;
constexpr std::uint32_t kIgnoreLong = 0xFFFFFFFF;
constexpr std::uint16_t kExtraStringBase = 0x8000;

std::string wordText(std::uint32_t value) {
    if (value == kIgnoreWord)
        return "IGNORE";
    if (value >= 0x8000)
        return std::to_string(static_cast<int>(value) - 0x10000);
    return std::to_string(value);
}

std::string longText(std::uint32_t value) {
    if (value == kIgnoreLong)
        return "IGNORE";
    if ((value >> 16) != 0)
        return hexText(value);
    return std::to_string(value);
}

// The one constant of plugin `id` with value `value` (and prefix), when the plugins are
// given and the name reads back as that plugin's (no name of the extension's own, nor
// of a plugin listed before it).
std::optional<std::string> pluginName(const DialectContext& context, std::uint32_t id,
                                      std::uint32_t value, std::string_view prefix) {
    const auto plugin = std::ranges::find(context.Plugins, id, &PluginNames::Id);
    if (plugin == context.Plugins.end())
        return std::nullopt;
    std::optional<std::string> found;
    for (const PluginConstant& constant : plugin->Constants) {
        if (static_cast<std::uint32_t>(constant.Value) != value ||
            !constant.Name.starts_with(prefix))
            continue;
        if (found)
            return std::nullopt; // two names: neither would be sure to mean this one
        found = constant.Name;
    }
    if (found && readName(*found, context.Plugins) !=
                     NameReading{static_cast<std::int32_t>(value), plugin->Id})
        return std::nullopt;
    return found;
}

// Customize= and Parameters= take a CUST_ or PARAM_ constant first, with a plugin's
// id in the high word when the constant is the plugin's.
std::optional<std::string> firstArgumentName(const Command& command, std::uint32_t value,
                                             const DialectContext& context) {
    const std::string_view prefix = command.Row->Code == kCustomizeCode ? "CUST_" : "PARAM_";
    const std::uint32_t id = value >> 16;
    const std::uint32_t constant = value & 0xFFFF;
    if (id != 0)
        return pluginName(context, id, constant, prefix);
    if (auto name =
            onlyNameOfValue(NameTable::Constants, static_cast<std::int32_t>(constant), prefix))
        return std::string(*name);
    return std::nullopt;
}

// Whether a text survives as a String argument on one line: the line's own syntax
// (commas, comments, continuations, blanks at the ends) and the compiler's special
// forms (IGNORE, *, index forms, quotes, @file) must not change what it reads.
bool writableOnOneLine(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.back() == '>')
        return false;
    if (std::string_view("\"@#!&").find(text.front()) != std::string_view::npos)
        return false;
    if (text == "*" || equalIgnoringCase(text, "IGNORE"))
        return false;
    return std::ranges::none_of(text, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ',' || c == ';';
    });
}

// A stored string as the extension's compiler compares it with a source's text: as the
// game shows it, up to its first zero (its compiler has left zeros at the end of a
// string), without the blanks around it, which a source line cannot carry.
std::string_view comparedText(std::string_view stored) {
    return trimmed(stored.substr(0, std::min(stored.find('\0'), stored.size())));
}

std::optional<std::string_view> textOfString(std::uint32_t value, const DialectContext& context) {
    if (value < kExtraStringBase) {
        if (value < context.Strings.size())
            return context.Strings[value];
        return std::nullopt;
    }
    const auto extra =
        std::ranges::find(context.ExtraStrings, value - kExtraStringBase,
                          [](const ExtraString& s) { return std::uint32_t{s.Index}; });
    if (extra == context.ExtraStrings.end())
        return std::nullopt;
    return extra->Text;
}

std::string stringText(std::uint32_t value, const DialectContext& context) {
    if (value == kIgnoreWord)
        return "IGNORE";
    if (const auto text = textOfString(value, context)) {
        const std::string_view compared = comparedText(*text);
        if (writableOnOneLine(compared) && storedStringOf(compared, context) == value)
            return std::string(compared);
    }
    // Appended rather than "#" + ...: GCC 12 warns wrongly (-Wrestrict) about the latter.
    std::string index = value < kExtraStringBase ? "#" : "!";
    index += std::to_string(value < kExtraStringBase ? value : value - kExtraStringBase);
    return index;
}

bool isTriggerGroup(const CommandRow& row) {
    return row.Code == kTriggerGroupWordCode || row.Code == kTriggerGroupLongCode;
}

bool isArray(ArgKind kind) {
    return kind == ArgKind::Array || kind == ArgKind::ArrayLong || kind == ArgKind::ArrayNybble;
}

// A TriggerGroup= value after the id, at `position` 0, 1 or 2 of its triple.
std::string triggerValueText(std::uint32_t value, bool isLong, std::size_t position) {
    if (position != 1)
        return hexText(value);
    return isLong ? longText(value) : std::to_string(value);
}

} // namespace

std::optional<std::uint16_t> storedStringOf(std::string_view text, const DialectContext& context) {
    const std::string_view wanted = trimmed(text);
    const auto same = [&](std::string_view stored) {
        return comparedText(stored) == wanted;
    };
    const auto string = std::ranges::find_if(context.Strings, same);
    if (string != context.Strings.end() && string - context.Strings.begin() < kExtraStringBase)
        return static_cast<std::uint16_t>(string - context.Strings.begin());
    const auto extra = std::ranges::find_if(context.ExtraStrings, same, &ExtraString::Text);
    if (extra != context.ExtraStrings.end() && extra->Index < kIgnoreWord - kExtraStringBase)
        return static_cast<std::uint16_t>(kExtraStringBase + extra->Index);
    return std::nullopt;
}

std::string commandText(const Command& command, const DialectContext& context) {
    const CommandRow& row = *command.Row;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < command.Arguments.size(); ++i) {
        const Argument& argument = command.Arguments[i];
        const std::uint32_t value = argument.Value;
        if (isTriggerGroup(row) && i > 0) {
            // The values after the id, in triples across the fixed arguments and the array.
            const bool isLong =
                argument.Kind == ArgKind::Long || argument.Kind == ArgKind::ArrayLong;
            const auto values =
                isArray(argument.Kind) ? std::span(argument.Items) : std::span(&argument.Value, 1);
            for (const std::uint32_t item : values)
                items.push_back(triggerValueText(item, isLong, (items.size() - 1) % 3));
            continue;
        }
        std::optional<std::string> name;
        if (i == 0 && (row.Code == kCustomizeCode || row.Code == kParametersCode))
            name = firstArgumentName(command, value, context);
        if (i == 1 && row.Code == kAssignSlotCode && (value >> 16) != 0)
            name = pluginName(context, value >> 16, value & 0xFFFF, "");
        if (name) {
            items.push_back(*name);
            continue;
        }
        switch (argument.Kind) {
        case ArgKind::Word:
            items.push_back(wordText(value));
            break;
        case ArgKind::Slot:
            if (value == kIgnoreWord)
                items.push_back("IGNORE");
            else if (const auto slot = onlyNameOfValue(NameTable::Slots, static_cast<int>(value)))
                items.push_back(std::string(*slot));
            else
                items.push_back(wordText(value));
            break;
        case ArgKind::Long:
            items.push_back(longText(value));
            break;
        case ArgKind::String:
            items.push_back(stringText(value, context));
            break;
        case ArgKind::Bool:
            items.push_back(value == 1 ? "ENABLED" : "DISABLED");
            break;
        case ArgKind::Array:
            for (const std::uint32_t item : argument.Items)
                items.push_back(wordText(item));
            break;
        case ArgKind::ArrayLong:
            for (const std::uint32_t item : argument.Items)
                items.push_back(longText(item));
            break;
        case ArgKind::ArrayNybble:
            for (const std::uint32_t item : argument.Items)
                items.push_back(std::to_string(item));
            break;
        }
    }
    std::string line(row.Word);
    for (std::size_t i = 0; i < items.size(); ++i)
        line.append(i == 0 ? " " : ", ").append(items[i]);
    return line;
}

std::vector<std::string> chunkText(const CommandChunk& chunk, const DialectContext& context) {
    if (chunk.RawData)
        return {std::string("; raw chunk 0x")
                    .append(hexText(chunk.Tag).substr(1))
                    .append(": ")
                    .append(std::to_string(chunk.RawData->size()))
                    .append(" bytes kept as read, not decoded")};
    std::vector<std::string> lines;
    for (const Command& command : chunk.Commands)
        lines.push_back(commandText(command, context));
    if (chunk.OtherFlags != 0)
        lines.push_back(
            std::string("; flags word bits without a command: ").append(hexText(chunk.OtherFlags)));
    return lines;
}

} // namespace quillmark::ng
