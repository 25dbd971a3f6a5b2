/*
 * Turns a message's code and arguments into text. A lookup by language and id yields the
 * catalogue's wording, and its placeholders are then filled from the arguments. An argument that
 * is itself a message goes back through the same rendering, in the same language, before it is
 * inserted. Group captions share the lookup and the filling, with the count as their sole
 * argument.
 */
#include "messages/Message.h"

#include "messages/Catalogue.h"

#include <cassert>

namespace quillmark {
namespace {

std::string argumentText(const MessageArg& arg, Language language) {
    if (const auto* text = std::get_if<std::string>(&arg.value))
        return *text;
    return render(std::get<Message>(arg.value), language);
}

// Fills {N} and {N|one|many} of `text` from `args` (1-based).
std::string substitute(std::string_view text, const std::vector<MessageArg>& args,
                       Language language) {
    std::string out;
    std::vector<bool> used(args.size(), false);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        std::size_t cursor = open + 1;
        std::size_t number = 0;
        while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9')
            number = number * 10 + static_cast<std::size_t>(text[cursor++] - '0');
        const std::size_t close = text.find('}', cursor);
        // The order matters: text[cursor] is read only once a closing brace is known to exist at
        // or after cursor. "{}", "{0}" and "{x}" all leave a number of 0 or a wrong next
        // character, so they stay literal.
        if (number == 0 || close == std::string_view::npos ||
            (text[cursor] != '}' && text[cursor] != '|')) {
            out += '{'; // a brace of the text itself
            // Resumes right after the brace, so in "{a {1}" the {1} is still filled.
            at = open + 1;
            continue;
        }
        // A placeholder without its argument is a fault of the caller; the message is
        // still shown, with the gap.
        assert(number <= args.size() && "a message given fewer arguments than it shows");
        const std::string value =
            number <= args.size() ? argumentText(args[number - 1], language) : std::string();
        if (number <= args.size())
            used[number - 1] = true;
        if (text[cursor] == '}') {
            out += value;
        } else {
            const std::string_view choices = text.substr(cursor + 1, close - cursor - 1);
            // For "{2|level|levels}" choices is "level|levels": "1" gives "level", any other value
            // "levels". With no second bar, other values give nothing.
            const std::size_t bar = choices.find('|');
            out += value == "1" ? choices.substr(0, bar)
                                : (bar == std::string_view::npos ? std::string_view()
                                                                 : choices.substr(bar + 1));
        }
        // Inserted text is not scanned again, so braces inside an argument survive.
        at = close + 1;
    }
    for ([[maybe_unused]] const bool wasUsed : used)
        assert(wasUsed && "a message given an argument that no language shows");
    return out;
}

const detail::Catalogue& catalogue(Language language) {
    return language == Language::Italian ? detail::kItalian : detail::kEnglish;
}

} // namespace

const CatalogueEntry& catalogueEntry(MessageId id, Language language) {
    const auto index = static_cast<std::size_t>(id);
    assert(index < kMessageCount);
    // With asserts compiled out, an id out of range gets entry 0, Verbatim.
    return catalogue(language)[index < kMessageCount ? index : 0];
}

std::string render(const Message& message, Language language) {
    return substitute(catalogueEntry(message.id, language).text, message.args, language);
}

std::string groupCaption(MessageId id, std::size_t count, Language language) {
    const std::string_view group = catalogueEntry(id, language).group;
    if (group.empty())
        return {};
    // The count becomes decimal text, so 1 selects the singular form.
    return substitute(group, {MessageArg(count)}, language);
}

} // namespace quillmark
