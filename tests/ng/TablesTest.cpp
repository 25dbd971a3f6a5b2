// The command table and the names, generated from data/ng at build time: every row of
// the .tsv files is in them as written, both ways, and data/ng still holds the copies of
// the extension's tables beside the repository.

#include "ng/CommandTable.h"
#include "ng/Names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace quillmark::ng {
namespace {

namespace fs = std::filesystem;
const fs::path kData = QUILLMARK_NG_DATA_DIR;
// May be absent; the test that compares with it is then skipped.
const fs::path kShared = QUILLMARK_SHARED_NG_DIR;

// Read in binary so that a difference in line ends counts as a difference between two copies.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rows of a .tsv file after its header, each split at its tabs.
std::vector<std::vector<std::string>> rowsOf(const fs::path& path) {
    std::istringstream text(readText(path));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(text, line); // the header
    // A newline at the end of the file adds no empty row.
    while (std::getline(text, line)) {
        // Starts with one empty field so that `back()` is valid from the first character. Each tab
        // opens another field, so "a\t\tb" gives "a", "" and "b", and a tab at the end gives a
        // last empty field. Empty columns thus keep their place, and a row's field count stays
        // fixed.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST(Tables, TheCopiesInTheRepositoryAreTheSharedTables) {
    if (!fs::is_directory(kShared))
        GTEST_SKIP() << "no shared tables at " << kShared;
    for (const char* name : {"commands.tsv", "constants.tsv", "objects.tsv"}) {
        SCOPED_TRACE(name);
        // Checked first because a missing file reads as empty text, which the comparison would
        // report as a mere difference.
        ASSERT_TRUE(fs::exists(kData / name));
        EXPECT_EQ(readText(kData / name), readText(kShared / name));
    }
}

// The spelling has to match the kinds column of commands.tsv, since the test compares text. A new
// kind needs its case here, or its rows come out as "?".
std::string kindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::Word:
        return "Word";
    case ArgKind::Slot:
        return "Slot";
    case ArgKind::Long:
        return "Long";
    case ArgKind::String:
        return "String";
    case ArgKind::Array:
        return "Array";
    case ArgKind::ArrayLong:
        return "ArrayLong";
    case ArgKind::ArrayNybble:
        return "ArrayNybble";
    case ArgKind::Bool:
        return "Bool";
    }
    return "?";
}

std::string bitText(std::uint16_t bit) {
    // Room for '$', four hex digits and the closing zero, 6 characters in all; a 16-bit value
    // never needs more. For example, 0x80 becomes "$0080".
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", bit);
    return text;
}

// Turns each table row back into the text of its columns and compares by position, so the
// generated table must also keep the file's order.
TEST(Tables, EveryCommandRowIsInTheTableAsWritten) {
    const auto rows = rowsOf(kData / "commands.tsv");
    const auto table = commandTable();
    // Stops the test on a mismatch, because the loop indexes the table by the file's row numbers.
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const CommandRow& command = table[i];
        SCOPED_TRACE(row[1]);
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(std::to_string(command.Code), row[0]);
        EXPECT_EQ(command.Word, row[1]);
        EXPECT_EQ(std::to_string(command.MaxPerSection), row[2]);
        EXPECT_EQ(command.OptionsOnly ? "yes" : "no", row[3]);
        // Joined with colons: a Word followed by an Array gives "Word:Array", and a command
        // without arguments gives an empty text, like its column.
        std::string kinds;
        for (const ArgKind kind : command.arguments())
            kinds.append(kinds.empty() ? "" : ":").append(kindName(kind));
        EXPECT_EQ(kinds, row[4]);
        // A switch with one bit gives "$0001", one with a separate bit for off gives
        // "$0001,$0002", and a row with neither gives an empty text.
        std::string bits;
        if (command.isSwitch())
            bits = bitText(command.EnabledBit);
        if (command.DisabledBit != 0)
            bits.append(",").append(bitText(command.DisabledBit));
        EXPECT_EQ(bits, row[5]);
    }
}

TEST(Tables, CommandsAreFoundByCodeAndWordInEachLayout) {
    // Asserted because the lines below dereference the result, which is null for an unknown code.
    ASSERT_TRUE(rowForCode(20, Layout::Newer));
    EXPECT_EQ(rowForCode(20, Layout::Newer)->Word, "Customize=");
    EXPECT_EQ(rowForCode(20, Layout::Newer)->arguments().front(), ArgKind::Long);
    // The same code takes a narrower first argument in the older layout, so decoding with the
    // wrong layout would misread what follows it.
    EXPECT_EQ(rowForCode(20, Layout::Older)->arguments().front(), ArgKind::Word);
    EXPECT_EQ(rowForCode(1, Layout::Older)->arguments().back(), ArgKind::Word);
    EXPECT_EQ(rowForCode(27, Layout::Older)->arguments().front(), ArgKind::Word);
    EXPECT_EQ(rowForCode(21, Layout::Older)->arguments().back(), ArgKind::Array);
    EXPECT_EQ(rowForCode(21, Layout::Newer)->arguments().back(), ArgKind::ArrayLong);
    // Codes without a row give null, at both ends of the byte's range as well as in the gaps.
    for (const int missing : {0, 48, 200, 201, 255})
        EXPECT_FALSE(rowForCode(static_cast<std::uint8_t>(missing), Layout::Newer)) << missing;
    EXPECT_FALSE(rowForCode(43, Layout::Older));
    EXPECT_FALSE(rowForCode(46, Layout::Older));

    // Words are found whatever their case. This one also has a different code in each layout, 46
    // here and 21 in the older, so a word alone doesn't settle the code.
    EXPECT_EQ(rowForWord("triggergroup=", Layout::Newer)->Code, 46);
    EXPECT_EQ(rowForWord("TriggerGroup=", Layout::Older)->Code, 21);
    // Compares the rows themselves, not their contents: both lookups must lead to the same entry
    // of the table.
    EXPECT_EQ(rowForWord("CUSTOMIZE=", Layout::Older), rowForCode(20, Layout::Older));
    EXPECT_FALSE(rowForWord("Plugin=", Layout::Older));
    // The '=' is part of the word, so a lookup without it finds nothing.
    EXPECT_FALSE(rowForWord("Customize", Layout::Newer));
    EXPECT_FALSE(rowForWord("Level=", Layout::Newer));
    // An on/off command is the same row in both layouts.
    EXPECT_EQ(rowForWord("crs=", Layout::Older), rowForWord("CRS=", Layout::Newer));
    EXPECT_TRUE(rowForWord("CRS=", Layout::Newer)->isSwitch());

    // The lists are compared in order, so `switchesOf` must return the switches in the table's
    // order as well as the right set.
    std::vector<std::string_view> options, levels;
    for (const CommandRow* row : switchesOf(kOptionsFlagsCode))
        options.push_back(row->Word);
    for (const CommandRow* row : switchesOf(kLevelFlagsCode))
        levels.push_back(row->Word);
    EXPECT_EQ(options, (std::vector<std::string_view>{"Diagnostic=", "CRS=", "ForceBumpMapping=",
                                                      "ShowLaraInTitle=", "NewSoundEngine="}));
    EXPECT_EQ(levels, (std::vector<std::string_view>{
                          "ForceVolumetricFX=", "CutScene=", "PreserveInventory="}));
}

// Goes from the files to the tables, name to value and value to names, and then compares the
// counts to catch rows that only the tables have.
TEST(Tables, EveryNameIsFoundBothWays) {
    struct Source {
        const char* file;
        std::size_t nameColumn;
        std::string enumeration; // objects.tsv: which rows
        NameTable table;
    };
    // objects.tsv is read twice, as its first column tells slots from statics and each kind has a
    // table of its own. An empty `enumeration` takes every row.
    const std::vector<Source> sources = {
        {"constants.tsv", 0, "", NameTable::Constants},
        {"objects.tsv", 1, "slot", NameTable::Slots},
        {"objects.tsv", 1, "static", NameTable::Statics},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(std::string(source.file) + " " + source.enumeration);
        std::size_t count = 0;
        for (const auto& row : rowsOf(kData / source.file)) {
            if (!source.enumeration.empty() && row[0] != source.enumeration)
                continue;
            const std::string& name = row[source.nameColumn];
            // The value stands in the column after the name, written in decimal.
            const std::int32_t value = std::stoi(row[source.nameColumn + 1]);
            std::string lower = name;
            // Looks the name up in lower case to show that case doesn't matter. The cast to
            // unsigned char is needed because `tolower` is undefined for negative values.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(valueOfName(source.table, lower), value) << name;
            // Without a table the name must still give this value, so a name held by two tables
            // can't have different values in them.
            EXPECT_EQ(valueOfName(name), value) << name;
            // Several names may share a value, so the name only has to be among those returned.
            const auto names = namesOfValue(source.table, value);
            EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
            ++count;
        }
        // A surplus row in the table would pass every lookup above and show only here.
        EXPECT_EQ(nameRows(source.table).size(), count);
    }
}

TEST(Tables, AValueGivesBackANameOnlyWhenItIsTheOnlyOneOfItsFamily) {
    EXPECT_EQ(onlyNameOfValue(NameTable::Slots, 0), "LARA");
    EXPECT_EQ(onlyNameOfValue(NameTable::Slots, 494), "CUSTOM_SPRITES");
    EXPECT_EQ(onlyNameOfValue(NameTable::Statics, 0), "PLANT0");
    // The prefix narrows the search to one family: 25 may have other names elsewhere, but only one
    // that starts with "CUST_".
    EXPECT_EQ(onlyNameOfValue(NameTable::Constants, 25, "CUST_"), "CUST_BAR");
    EXPECT_EQ(onlyNameOfValue(NameTable::Constants, 2, "PARAM_"), "PARAM_MOVE_ITEM");
    // Many constants are 1: without a family, none of them.
    EXPECT_GT(namesOfValue(NameTable::Constants, 1).size(), 1u);
    EXPECT_FALSE(onlyNameOfValue(NameTable::Constants, 1));
    // A value without a name gives no result, just like one with too many.
    EXPECT_FALSE(onlyNameOfValue(NameTable::Slots, 100000));
    EXPECT_FALSE(valueOfName("NO_SUCH_NAME"));
    // A negative value is a real result here, so callers must test whether there is a value and
    // not its sign.
    EXPECT_EQ(valueOfName("ignore"), -1);
}

TEST(Tables, APluginScriptGivesItsConstants) {
    // Each line tries one rule: entries before and after the constants section, CR LF and plain LF
    // ends, an empty line, blanks around name and value, a note after ';', a hex and a negative
    // value, a commented-out entry and a value that isn't a number.
    const std::string script = "<START_TRIGGERWHAT_9_O_H>\n"
                               "NOT_A_CONSTANT:5\n"
                               "<END>\n"
                               "<START_CONSTANTS>\r\n"
                               "CUST_TSU_LINKS:1           ;>Syntax: Customize=CUST_TSU_LINKS\r\n"
                               "\r\n"
                               "  CINV_TXT_ALIGN_CENTER : $8000 \r\n"
                               "NEGATIVE:-9\n"
                               "; CUST_COMMENTED:4\n"
                               "BROKEN:x12\n"
                               "<END>\n"
                               "AFTER:7\n";
    // Three entries remain, in the script's order. "$8000" is read as hex, 32768, and the broken
    // entry is dropped without ending the list or failing the whole script.
    const std::vector<PluginConstant> expected = {
        {"CUST_TSU_LINKS", 1}, {"CINV_TXT_ALIGN_CENTER", 0x8000}, {"NEGATIVE", -9}};
    EXPECT_EQ(pluginScriptConstants(script), expected);
}

} // namespace
} // namespace quillmark::ng
