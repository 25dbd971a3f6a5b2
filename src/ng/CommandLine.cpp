/*
 * Turns one line of dialect text into a Command, or into a Message saying why it cannot be one.
 * The line is cut at ';' and split at '='; the word picks a table row, and the row's kinds decide
 * how each comma-separated argument is read. Reading runs in two passes: values are first computed
 * in 64 bits, then range-checked and masked to their stored width, because the row itself may
 * change between the two. encodeCommand() has the last word on whether the result can be stored.
 * No state is kept between calls; names, strings and the layout come from the DialectContext
 * passed in.
 */
#include "ng/CommandLine.h"

#include "ng/Dialect.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace quillmark::ng {
namespace {

// Splits the 16-bit string values: #N must stay below this base, and !N is stored as the base plus
// N.
constexpr std::uint16_t kExtraStringBase = 0x8000;

// The comma-separated arguments, each trimmed; none for a blank text.
std::vector<std::string_view> splitArguments(std::string_view text) {
    // The views point into the caller's text and must not outlive it. Empty items between or after
    // commas are kept, so "1,,2" gives three items and "1," gives two.
    std::vector<std::string_view> items;
    if (trimmed(text).empty())
        return items;
    for (;;) {
        const std::size_t comma = text.find(',');
        items.push_back(trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

// A value of an argument before it is fitted to its kind: wide enough for any sum, and
// the id of the plugin whose constant it names (0 for none).
struct Value {
    std::int64_t Number = 0;
    std::uint16_t PluginId = 0;
};

// The first character decides: a digit, '$' or '#' commits the term to being a number, and a
// failed parse is not retried as a name.
std::optional<Value> termValue(std::string_view term, const DialectContext& context) {
    if (term.empty())
        return std::nullopt;
    if ((term.front() >= '0' && term.front() <= '9') || term.front() == '$' ||
        term.front() == '#') {
        if (const auto number = parseNumber(term))
            return Value{*number, 0};
        return std::nullopt;
    }
    if (const auto reading = readName(term, context.Plugins, context.Defines))
        return Value{reading->Value, reading->PluginId};
    return std::nullopt;
}

// A sum or difference of numbers and names ("$2000+TGROUP_SINGLE_SHOT", "0-300",
// "-481"); an empty argument is 0.
std::optional<Value> evaluate(std::string_view text, const DialectContext& context) {
    // Reads left to right with a pending sign, so "0-300" adds 0 and then -1 * 300.
    Value total;
    std::int64_t sign = 1;
    bool expectTerm = true;
    const bool empty = trimmed(text).empty();
    while (!(text = trimmed(text)).empty()) {
        if (text.front() == '+' || text.front() == '-') {
            // Signs accumulate until a term uses them: "5--3" flips twice and gives 8.
            sign = text.front() == '-' ? -sign : sign;
            text.remove_prefix(1);
            expectTerm = true;
            continue;
        }
        if (!expectTerm)
            return std::nullopt; // two terms without an operator between them
        // A term ends at a blank or an operator; min() turns npos into the rest of the text.
        const std::size_t end = std::min(text.find_first_of(" \t+-"), text.size());
        const auto term = termValue(text.substr(0, end), context);
        if (!term)
            return std::nullopt;
        total.Number += sign * term->Number;
        // If several terms name plugins, the last one's id is kept.
        if (term->PluginId != 0)
            total.PluginId = term->PluginId;
        // Checked after each term, which keeps the running sum small, but also means an
        // intermediate overflow fails: "$FFFFFFFF+1-1" is refused although its end result would
        // fit.
        if (total.Number < std::numeric_limits<std::int32_t>::min() ||
            total.Number > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        text.remove_prefix(end);
        sign = 1;
        expectTerm = false;
    }
    if (expectTerm && !empty)
        return std::nullopt; // an operator with nothing after it
    return total;
}

std::optional<std::uint32_t> decimalIndex(std::string_view digits) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be digits: "12a" stops early and is refused, as is a number too large
    // for 32 bits.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The stored value of a String argument.
std::optional<std::uint32_t> stringValue(std::string_view text, const DialectContext& context) {
    if (text.empty())
        return 0; // an empty argument, as every other
    if (text == "*" || equalIgnoringCase(text, "IGNORE"))
        return 0xFFFF;
    // A '#' text that is no index below the base is not an error yet; it falls through to the text
    // lookup at the end.
    if (text.starts_with('#'))
        if (const auto index = decimalIndex(text.substr(1)); index && *index < kExtraStringBase)
            return *index;
    // The largest index is 32766, stored as 0xFFFE; one more would collide with 0xFFFF, the value
    // of IGNORE.
    if (text.starts_with('!'))
        if (const auto index = decimalIndex(text.substr(1));
            index && *index < 0xFFFF - kExtraStringBase)
            return kExtraStringBase + *index;
    // Quotes come off only after the special forms were tried, so "*" or "#5" in quotes is looked
    // up as plain text. The size test keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (const auto stored = storedStringOf(text, context))
        return *stored;
    return std::nullopt;
}

// Both ends are inclusive.
struct Range {
    std::int64_t Low;
    std::int64_t High;
};

// What the compiler takes for a kind: a word's value signed or not, a Long's likewise.
Range rangeOf(ArgKind kind) {
    if (kind == ArgKind::Long)
        return {std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::uint32_t>::max()};
    if (kind == ArgKind::ArrayNybble)
        return {0, 15};
    return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::uint16_t>::max()};
}

bool isArray(ArgKind kind) {
    return kind == ArgKind::Array || kind == ArgKind::ArrayLong || kind == ArgKind::ArrayNybble;
}

// The kind each item of an array is checked against. ArrayNybble stays itself because rangeOf()
// gives it the narrower range 0 to 15.
ArgKind elementKind(ArgKind kind) {
    switch (kind) {
    case ArgKind::Array:
        return ArgKind::Word;
    case ArgKind::ArrayLong:
        return ArgKind::Long;
    default:
        return kind;
    }
}

// How many words the command's arguments take, stored.
std::size_t storedWords(const Command& command) {
    std::size_t words = 0;
    for (const Argument& argument : command.Arguments) {
        const std::size_t items = argument.Items.size();
        switch (argument.Kind) {
        case ArgKind::Long:
            words += 2;
            break;
        case ArgKind::Array:
            words += items;
            break;
        case ArgKind::ArrayLong:
            words += 2 * items;
            break;
        case ArgKind::ArrayNybble:
            // One leading byte, then two items to a byte, rounded up to whole words: 3 items take
            // 1 + 2 bytes, hence 2 words.
            words += (1 + (items + 1) / 2 + 1) / 2;
            break;
        default:
            words += 1;
            break;
        }
    }
    return words;
}

ParsedLine failure(MessageId id, std::vector<MessageArg> args) {
    return {std::nullopt, Message{id, std::move(args)}};
}

// Whether the argument at `index` of the command takes a plugin's id in its high word.
bool takesPluginId(std::uint8_t code, std::size_t index) {
    return ((code == kCustomizeCode || code == kParametersCode) && index == 0) ||
           (code == kAssignSlotCode && index == 1);
}

} // namespace

std::optional<std::int32_t> readNumber(std::string_view text, const DialectContext& context) {
    // evaluate() reads blank text as 0, but here a blank is no number.
    if (trimmed(text).empty())
        return std::nullopt;
    const auto value = evaluate(text, context);
    if (!value)
        return std::nullopt;
    // evaluate() has already limited the value to 32 bits, signed or unsigned, so going through
    // uint32_t keeps the bits: $FFFFFFFF becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value->Number));
}

ParsedLine parseCommandLine(std::string_view line, const DialectContext& context) {
    line = line.substr(0, line.find(';'));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty())
        return failure(MessageId::NgLineNoCommand, {});
    // Table words include the '=', so it is put back after trimming: "Word = 1" looks up "Word=".
    const std::string word = std::string(trimmed(line.substr(0, equals))) + "=";
    const CommandRow* row = rowForWord(word, context.BlockLayout);
    if (!row) {
        // A word known only to the newer layout gets its own message instead of being called
        // unknown.
        if (context.BlockLayout == Layout::Older && rowForWord(word, Layout::Newer))
            return failure(MessageId::NgNotInOlderLayout, {word});
        return failure(MessageId::NgUnknownCommand, {word});
    }
    const std::string_view name = row->Word;
    const std::vector<std::string_view> items = splitArguments(line.substr(equals + 1));

    // On/off commands return from this block, before the encodeCommand() check below, which gives
    // nothing for them.
    if (row->isSwitch()) {
        if (items.size() != 1)
            return failure(items.empty() ? MessageId::NgTooFewArguments
                                         : MessageId::NgTooManyArguments,
                           {name, 1, items.size()});
        if (equalIgnoringCase(items[0], "ENABLED"))
            return {Command{row, {{ArgKind::Bool, 1, {}}}}, {}};
        if (equalIgnoringCase(items[0], "DISABLED"))
            return {Command{row, {{ArgKind::Bool, 0, {}}}}, {}};
        return failure(MessageId::NgBadSwitch, {name, items[0]});
    }

    // The row's array, if it has one, is taken to follow the fixed arguments, so Kinds[fixed] is
    // its kind.
    const std::size_t fixed = static_cast<std::size_t>(
        std::ranges::count_if(row->arguments(), [](ArgKind kind) { return !isArray(kind); }));
    const bool hasArray = fixed < row->arguments().size();
    // The compiler stores a missing last fixed argument as -1 (a line with none at all
    // is no such case).
    const bool lastMissing = !items.empty() && items.size() + 1 == fixed;
    // With three fixed arguments, "1,2" passes and is completed below, while "1" fails.
    if (items.size() < fixed && !lastMissing)
        return failure(MessageId::NgTooFewArguments, {name, fixed, items.size()});
    if (!hasArray && items.size() > fixed)
        return failure(MessageId::NgTooManyArguments, {name, fixed, items.size()});

    // Every argument's value first: TriggerGroup= takes its code from them. (Both its
    // codes have four fixed arguments; kindAt() follows `row` when it changes.)
    const auto kindAt = [&](std::size_t i) {
        return i < fixed ? row->Kinds[i] : elementKind(row->Kinds[fixed]);
    };
    std::vector<Value> values;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<Value> value;
        if (kindAt(i) != ArgKind::String)
            value = evaluate(items[i], context);
        else if (const auto stored = stringValue(items[i], context))
            value = Value{*stored, 0};
        if (!value)
            return failure(kindAt(i) == ArgKind::String ? MessageId::NgUnknownString
                                                        : MessageId::NgBadNumber,
                           {name, i + 1, items[i]});
        values.push_back(*value);
    }
    if (lastMissing)
        values.push_back({-1, 0});
    // At least three values exist here, so begin() + 1 is valid. A value such as 70000 moves the
    // command to the code with Longs. The older layout has no word code, so its row never changes
    // and such a value fails the range check below.
    if (row->Code == kTriggerGroupWordCode &&
        std::any_of(values.begin() + 1, values.end(),
                    [](const Value& v) { return v.Number < -0x8000 || v.Number > 0xFFFF; }))
        row = rowForCode(kTriggerGroupLongCode, Layout::Newer);

    // Then each fitted to its kind, as the compiler stores it.
    std::vector<std::uint32_t> stored;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ArgKind kind = kindAt(i);
        const std::int64_t number = values[i].Number;
        const Range range = rangeOf(kind);
        if (number < range.Low || number > range.High)
            return failure(MessageId::NgValueOutOfRange,
                           {name, i + 1, i < items.size() ? std::string(items[i]) : "-1", range.Low,
                            range.High});
        // Masking makes negative values two's complement at the stored width: -1 becomes 0xFFFF in
        // a word and 0xFFFFFFFF in a Long.
        const std::int64_t mask = kind == ArgKind::Long ? 0xFFFFFFFF : 0xFFFF;
        stored.push_back(static_cast<std::uint32_t>(number & mask));
        // The Long test leaves out the older layout, where these arguments are words with no room
        // for an id. Id 3 with value 5 is stored as 0x00030005.
        if (kind == ArgKind::Long && values[i].PluginId != 0 && takesPluginId(row->Code, i))
            stored.back() |= std::uint32_t{values[i].PluginId} << 16;
    }
    Command command{row, {}};
    for (std::size_t i = 0; i < fixed; ++i)
        command.Arguments.push_back({row->Kinds[i], stored[i], {}});
    // Whatever follows the fixed values becomes the array, which is empty when nothing does.
    if (hasArray)
        command.Arguments.push_back(
            {row->Kinds[fixed], 0,
             std::vector(stored.begin() + static_cast<std::ptrdiff_t>(fixed), stored.end())});
    // Catches a command too long to store; storedWords() is used only to report the length.
    if (!encodeCommand(command))
        return failure(MessageId::NgTooManyWords, {name, storedWords(command)});
    return {std::move(command), {}};
}

} // namespace quillmark::ng
