// The words of the script core's faults: the window's Italian, which users and their
// bug reports know, stays exactly as it was; the command line's English gives the same
// numbers, in English only.

#include "script/LanguageFile.h"
#include "script/LevelBlock.h"
#include "script/ObjectList.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "support/ByteBuilder.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;

// The 56 bytes of a SCRIPT.DAT header up to its file-name table: flags, the second
// word, frame rate, security, the counts and the two lengths, then eight empty
// extension fields.
Bytes scriptHeader(int secondWord, int levels, int fileNames, int fileNamesLength,
                   int levelsLength) {
    // The counts and lengths are only announced: no tables follow, so a caller must add bytes
    // itself or rely on the fault coming first. The fields before the zeros take 16 bytes, which
    // leaves five for each extension field.
    return ByteBuilder()
        .i16(0x000F)
        .i16(secondWord)
        .i32(18000)
        .u8(0x55)
        .u8(levels)
        .u8(fileNames)
        .u8(0)
        .i16(fileNamesLength)
        .i16(levelsLength)
        .zeros(40);
}

// An item opcode (Key1 and the like) with its seven int16 operands.
ByteBuilder& item(ByteBuilder& b, int op) {
    // Each call adds 15 bytes, the opcode and its operands, which fixes the offsets that the
    // faults report.
    b.u8(op);
    return b.zeros(14);
}

// The words of a text: runs of letters and digits (bytes above 0x7F are letters, so
// that "più" is one word).
std::set<std::string> wordsOf(const std::string& text) {
    // Whole words keep the checks exact: "2" is not found inside "23", while "0x83" stays in one
    // piece. Punctuation only separates, so "SCRIPT.DAT" gives two words. Case is kept.
    std::set<std::string> words;
    std::string word;
    for (const char c : text) {
        // Passing a negative char to isalnum is undefined, and bytes above 0x7F are negative where
        // char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte > 0x7F) {
            word += c;
        } else if (!word.empty()) {
            // The test for an empty word skips runs of separators, such as a comma followed by a
            // space.
            words.insert(word);
            word.clear();
        }
    }
    // A text that ends in a letter or digit has no separator to close its last word.
    if (!word.empty())
        words.insert(word);
    return words;
}

// Words of the Italian messages that are no English words.
const std::set<std::string> kItalianWords = {
    "livello",  "livelli",   "troncato", "incompleto", "intestazione", "sua",     "sola",
    "ne",       "annuncia",  "almeno",   "finisce",    "dentro",       "tabella", "dei",
    "nomi",     "oggetti",   "più",      "occupa",     "nel",          "gioco",   "accetta",
    "per",      "un",        "il",       "la",         "di",           "ha",      "ma",
    "servono",  "finiscono", "dati",     "blocco",     "senza",        "seguito", "da",
    "vale",     "deve",      "essere",   "parola",     "seconda",      "Il",      "Le",
    "stringhe", "stringa",   "gruppo",   "generico",   "lingua",
};

// One provoked fault with everything it must report.
struct Case {
    std::string name;
    // The call is stored, not made, so that it throws inside the loop's try block and not while
    // the table is being built.
    std::function<void()> fault;
    ScriptErrorCode code;
    std::string italian;              // exactly what the window shows
    // Kept as text because they are looked up among the words of the message; names such as "Key"
    // can stand here too.
    std::vector<std::string> numbers; // each one a word of the English text too
};

TEST(FaultMessages, TheItalianStaysAsItWasAndTheEnglishGivesTheSameNumbers) {
    // Each input is built so that the numbers in its message can be worked out by hand. The
    // language file has 12 bytes of counts and lengths and one offset word, 14 in all, while three
    // offsets would end at 12 + 3 * 2 = 18.
    const std::vector<Case> cases = {
        {"SCRIPT.DAT cut inside its level table",
         [] {
             Bytes bytes = scriptHeader(0, 3, 2, 23, 132);
             // The header takes 56 bytes, the two name offsets 4 and the names 23, so the level
             // table runs from 83 to 89 and a cut at 85 falls inside it. With the 132 bytes of
             // level data the total announced is 221.
             bytes.resize(85);
             readScriptFile(bytes);
         },
         ScriptErrorCode::Truncated,
         "SCRIPT.DAT troncato: ha 85 byte, ma la sua intestazione (2 nomi file in 23 byte, 3 "
         "livelli in 132 byte) ne annuncia almeno 221: finisce dentro la tabella dei livelli.",
         {"85", "2", "23", "3", "132", "221"}},
        {"language file cut inside its offset table",
         [] { readLanguageFile(Bytes(ByteBuilder().i16(3).i16(0).i16(0).zeros(6).i16(0))); },
         ScriptErrorCode::Truncated,
         "File di lingua troncato: ha 14 byte, ma l'intestazione annuncia 3 stringhe, la cui "
         "tabella degli offset arriva all'offset 18.",
         {"14", "3", "18"}},
        {"level block cut inside an opcode",
         [] {
             // The block starts at offset 120, so the operands of 0x91 start at 121. They need 25
             // bytes and just one is there.
             decodeLevelBlock(Bytes{0x91, 0x01}, 3, 120);
         },
         ScriptErrorCode::Truncated,
         "SCRIPT.DAT, livello 3: all'offset 121 servono 25 byte, ma i dati finiscono "
         "all'offset 122.",
         {"3", "121", "25", "122"}},
        {"second header word not 0",
         [] { readScriptFile(scriptHeader(0x0100, 3, 2, 23, 132)); },
         ScriptErrorCode::BadHeader,
         "SCRIPT.DAT, offset 2: la seconda parola dell'intestazione deve essere 0, vale 256. "
         "Non è un file SCRIPT.DAT di Tomb Raider IV.",
         {"2", "0", "256"}},
        {"too many objects in a block",
         [] {
             ByteBuilder b;
             // Thirteen items of 15 bytes fill 195 bytes, so the fourteenth, the first one too
             // many, starts at 500 + 195 = 695.
             for (int i = 0; i < 14; ++i)
                 item(b, 0x93);
             decodeLevelBlock(Bytes(b), 4, 500);
         },
         ScriptErrorCode::TableFull,
         "SCRIPT.DAT, livello 4, offset 695: più di 13 oggetti Key.",
         {"4", "695", "13", "Key"}},
        {"too many objects in a list",
         [] {
             // Five equal entries, one more than the four that fit.
             const std::vector<ObjectEntry> objects(5, {ObjectKind::Examine, 1, 0, 0, {}});
             rebuildItemTables(objects, 7);
         },
         ScriptErrorCode::TableFull,
         "Il livello 7 ha più di 4 oggetti Examine.",
         {"7", "4", "Examine"}},
        {"title block too long",
         [] {
             LevelRecord title;
             // The list of 600 entries takes the block past the limit of 1025 bytes; level number
             // 0 makes the message name the title.
             title.AnimatedTextures.assign(600, 1);
             encodeLevelBlock(title, 0);
         },
         ScriptErrorCode::BlockTooLong,
         "Il livello 0 (titoli di testa) occupa 1232 byte nel file, più dei 1025 che il gioco "
         "accetta per un livello.",
         {"0", "1232", "1025"}},
        {"strings of a group too long",
         [] {
             StringTable table;
             table.Strings = {std::string(40000, 'a')};
             // The count must match the one string in the table. A mismatch is refused with the
             // same error code, and only the message would tell the two faults apart.
             table.NumGeneric = 1;
             writeLanguageFile(table);
         },
         ScriptErrorCode::ValueOutOfRange,
         "Le stringhe del gruppo generico occupano 40000 byte, più dei 32767 che il file di "
         "lingua ammette.",
         {"40000", "32767"}},
        {"block without End",
         [] {
             // Both bytes are read without a fault, so the data runs out at 122 with no opcode cut
             // short. That is a missing end and not a truncation, unlike the 0x91 case.
             decodeLevelBlock(Bytes{0x84, 0x01}, 3, 120);
         },
         ScriptErrorCode::MissingEnd,
         std::string(kMissingEndMessage) +
             "\nSCRIPT.DAT, livello 3: il blocco finisce all'offset 122 senza l'opcode Level o "
             "Title seguito da 0x83.",
         {"3", "122", "0x83"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fault();
            // This failure does not stop the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.description(Language::Italian), c.italian);
            const std::string english = error.description(Language::English);
            // Code that knows only the standard exception interface gets the English text.
            EXPECT_EQ(error.what(), english);
            const std::set<std::string> words = wordsOf(english);
            // The English wording is free to change as long as each number stays in it as a word
            // of its own.
            for (const auto& number : c.numbers)
                EXPECT_TRUE(words.contains(number)) << number << " not in: " << english;
            for (const auto& word : words)
                EXPECT_FALSE(kItalianWords.contains(word)) << word << " in: " << english;
            if (c.code == ScriptErrorCode::MissingEnd) { // the game's words, in both
                // Searching backwards from position 0 can match only at the very start, so this
                // checks that the text begins with the message.
                EXPECT_EQ(english.rfind(kMissingEndMessage, 0), 0u) << english;
            }
        }
    }
}

} // namespace
} // namespace quillmark
