/*
 * Builds fixed, repeatable data at or near the format's limits, so that measurements can be
 * compared between runs. The document is filled table by table, with names, levels, language files
 * and strings, and is then passed through the ordinary writer to get the two files. The object
 * list is made separately, since its length goes beyond what the level area could store for every
 * level.
 */
#include "LargestPair.h"

#include "script/ObjectList.h"

#include <string>

namespace quillmark::bench {

ScriptDocument largestPossibleDocument() {
    ScriptDocument document;
    for (int i = 0; i < 255; ++i) {
        // The number comes before the padding, so the names stay distinct. Each is filled to 127
        // characters and closed with a zero, 128 bytes in all.
        Text name = "DATA\\LEVEL" + std::to_string(i) + std::string(100, 'X');
        name.resize(127, 'X');
        name.push_back('\0');
        document.FileNames.push_back(name);
    }
    for (int i = 0; i < 255; ++i) {
        LevelRecord level;
        level.Info = {static_cast<std::uint8_t>(i), 0x0105, static_cast<std::uint8_t>(i), 7};
        level.LoadCamera = {1000, -2000, 3000, 4000, -5000, 6000, 12};
        level.Layer1Ex = level.Layer2Ex = level.LensFlareEx = level.MirrorEx = level.FogEx = true;
        level.LegendEx = true;
        level.Legend = 3;
        level.FMV = 4;
        level.Cut = 5;
        level.ResetHUB = 2;
        level.UVRotate = 8;
        level.ResidentCuts = {{1, 10}, {2, 11}};
        // A key and the two pieces of a combo: with every attribute that is 122 bytes
        // a level, 255 levels close to the 32767-byte area.
        level.Objects.push_back({ObjectKind::Key, 1, 20, 0, {1, 2, 3, 4, 5, 6}});
        level.Objects.push_back({ObjectKind::KeyCombo, 1, 22, 1, {}});
        level.Objects.push_back({ObjectKind::KeyCombo, 1, 23, 2, {}});
        document.Levels.push_back(level);
    }
    document.LanguageFiles = {"ENGLISH.DAT", "FRENCH.DAT"};
    for (auto& name : document.LanguageFiles)
        name.push_back('\0');
    // The three counts must add up to the strings pushed below: 1000 + 4 + 20 = 1024.
    document.Texts.NumGeneric = 1000;
    document.Texts.NumPSX = 4;
    document.Texts.NumPC = 20;
    for (int i = 0; i < 1024; ++i) {
        Text text = "String number " + std::to_string(i) + " of the table";
        // Numbers from 1000 give 31 characters and lose the last one here, and shorter ones are
        // padded with dots. With its zero each string takes 31 bytes, so 1024 of them make 31744,
        // under 32767.
        text.resize(30, '.');
        text.push_back('\0');
        document.Texts.Strings.push_back(text);
    }
    return document;
}

ScriptPairBytes largestPossiblePair() {
    ScriptDocument document = largestPossibleDocument();
    return writeScriptPair(document);
}

std::vector<ObjectEntry> fullObjectList() {
    std::vector<ObjectEntry> objects;
    for (int n = 0; n < static_cast<int>(kMaxObjects); ++n) {
        const auto kind = static_cast<ObjectKind>(n % kObjectKindCount);
        // The ID moves on only after a full turn of the kinds, and wraps at the number of IDs the
        // kind has.
        const int id = 1 + (n / kObjectKindCount) % objectKindIdCount(kind);
        // Kinds without pieces get 0. The others get 1, 1, 2, 2 and so on as n grows.
        const int piece = objectKindHasPieces(kind) ? 1 + (n / 2) % 2 : 0;
        const auto value = static_cast<std::int16_t>(n);
        objects.push_back({kind,
                           static_cast<std::uint8_t>(id),
                           static_cast<std::int16_t>((n * 7) % static_cast<int>(kMaxStrings)),
                           static_cast<std::uint8_t>(piece),
                           {value, value, value, value, value, value}});
    }
    return objects;
}

} // namespace quillmark::bench
