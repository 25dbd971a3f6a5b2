// The two catalogues held against each other and against the interfaces' languages:
// every message has its words in both, with the same arguments, and each language's
// words are that language's.

#include "messages/Message.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quillmark {
namespace {

constexpr Language kLanguages[] = {Language::English, Language::Italian};

const char* nameOf(Language language) {
    return language == Language::English ? "English" : "Italian";
}

// The argument numbers a text shows, through {N} or {N|one|many}.
std::set<int> placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{([0-9]+)(\}|\|))");
    std::set<int> found;
    const std::string copy(text);
    for (std::sregex_iterator it(copy.begin(), copy.end(), placeholder), end; it != end; ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text + " ") {
        // A hyphenated compound ("non-hex") is one word of its own.
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || (c & 0x80) != 0 || c == '-') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

// Words that belong to one language only: one of them in the other's text means a
// sentence that was not translated.
const std::set<std::string> kEnglishOnly = {"the",   "is",     "are", "not",  "with", "which",
                                            "after", "before", "of",  "and",  "this", "cannot",
                                            "has",   "have",   "its", "from", "than", "there"};
const std::set<std::string> kItalianOnly = {"il",   "lo",    "della", "delle",  "non", "che",
                                            "dopo", "prima", "di",    "del",    "nel", "sono",
                                            "è",    "gli",   "una",   "questo", "ha",  "più"};

// The game's own sentence, shown as it stands in both languages.
const std::string kGameWording = "Error: 0x83 opcode (End-of-data) not found!";

std::string withoutGameWording(std::string text) {
    if (const auto at = text.find(kGameWording); at != std::string::npos)
        text.erase(at, kGameWording.size());
    return text;
}

// "<2#>": an argument no catalogue text can hold. Built by appending: GCC 12 warns
// falsely (-Wrestrict) on `"<" + std::string&&` in optimised builds.
std::string marker(std::size_t number) {
    std::string text = "<";
    text += std::to_string(number);
    text += "#>";
    return text;
}

TEST(Catalogue, EveryMessageShowsTheSameArgumentsInBothLanguages) {
    for (std::size_t i = 0; i < kMessageCount; ++i) {
        const auto id = static_cast<MessageId>(i);
        SCOPED_TRACE("message " + std::to_string(i) + ": " +
                     std::string(catalogueEntry(id, Language::English).text));
        const auto english = placeholders(catalogueEntry(id, Language::English).text);
        EXPECT_EQ(placeholders(catalogueEntry(id, Language::Italian).text), english);
        // Numbered from 1 without a gap: a caller passes exactly that many.
        if (!english.empty()) {
            EXPECT_EQ(*english.rbegin(), static_cast<int>(english.size()));
        }

        // Rendered with arguments that cannot occur in the words, each one shows.
        Message message{id, {}};
        for (std::size_t a = 1; a <= english.size(); ++a)
            message.args.emplace_back(marker(a));
        for (const Language language : kLanguages) {
            const std::string text = render(message, language);
            for (std::size_t a = 1; a <= english.size(); ++a)
                EXPECT_NE(text.find(marker(a)), std::string::npos)
                    << nameOf(language) << ": " << text;
            EXPECT_EQ(text.find('{'), std::string::npos) << nameOf(language) << ": " << text;
        }

        // A kind the window groups has its caption in both languages, with the count.
        const bool englishGroup = !catalogueEntry(id, Language::English).group.empty();
        EXPECT_EQ(!catalogueEntry(id, Language::Italian).group.empty(), englishGroup);
        if (englishGroup) {
            for (const Language language : kLanguages)
                EXPECT_EQ(placeholders(catalogueEntry(id, language).group), std::set<int>{1})
                    << nameOf(language);
        }
    }
}

TEST(Catalogue, EachLanguageSpeaksItself) {
    for (std::size_t i = 0; i < kMessageCount; ++i) {
        const auto id = static_cast<MessageId>(i);
        for (const Language language : kLanguages) {
            const auto& entry = catalogueEntry(id, language);
            const auto& foreign = language == Language::English ? kItalianOnly : kEnglishOnly;
            for (const std::string_view text : {entry.text, entry.group}) {
                SCOPED_TRACE(std::string(nameOf(language)) + ": " + std::string(text));
                for (const std::string& word : words(withoutGameWording(std::string(text))))
                    EXPECT_EQ(foreign.count(word), 0u) << "the word \"" << word << "\"";
            }
        }
    }
}

TEST(Catalogue, ArgumentsMayBeMessagesAndChooseTheirPluralWord) {
    // A nested message is worded in the language of the one that holds it.
    const Message inner{MessageId::NoticeCutExtensionBlock, {"ENGLISH.DAT", 6, 120}};
    const Message outer{MessageId::WarningAt, {"ENGLISH.DAT", inner}};
    EXPECT_EQ(render(outer, Language::English),
              "ENGLISH.DAT: warning: ENGLISH.DAT: the 6 bytes from offset 120 start like the "
              "engine extension's block but are not a whole one (the file looks cut short); "
              "they are kept as they are and written back unchanged");
    EXPECT_EQ(render(outer, Language::Italian),
              "ENGLISH.DAT: avviso: ENGLISH.DAT: 6 byte dalla posizione 120 sono un blocco "
              "dell'estensione NG incompleto: il file sembra troncato.");

    struct Case {
        std::size_t count;
        std::string english;
        std::string italian;
    };
    const Case cases[] = {
        {1, "holds 1 level with",
         "contiene 1 livello con il proprio file, il file nuovo "
         "nessuno: andrebbe perso."},
        {2, "holds 2 levels with",
         "contiene 2 livelli con il proprio file, il file nuovo "
         "nessuno: andrebbero persi."},
        {0, "holds 0 levels with", "contiene 0 livelli"},
        {11, "holds 11 levels with", "contiene 11 livelli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const Message loss{MessageId::LossLevels, {"SCRIPT.DAT", c.count}};
        EXPECT_NE(render(loss, Language::English).find(c.english), std::string::npos)
            << render(loss, Language::English);
        EXPECT_NE(render(loss, Language::Italian).find(c.italian), std::string::npos)
            << render(loss, Language::Italian);
    }
}

TEST(Catalogue, TextsWithoutPlaceholdersKeepTheirBraces) {
    // Braces that start no placeholder are the text's own (a name from a file).
    EXPECT_EQ(render(Message{MessageId::Verbatim, {"{a} {0} {1 x}"}}, Language::English),
              "{a} {0} {1 x}");
}

} // namespace
} // namespace quillmark
