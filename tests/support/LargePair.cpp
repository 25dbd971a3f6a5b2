/*
 * Fills a script document by formula from a level index and a version number, and turns a document
 * into the bytes of its two files. Nothing here is random, so a test can build the same version
 * again and compare its saved bytes with what it finds on disk.
 */
#include "support/LargePair.h"

#include "script/ScriptIo.h"

#include <string>

namespace quillmark::test {

ScriptDocument largeDocument(int version) {
    ScriptDocument document;
    document.Header.FrameRate = 18000 + version;
    document.Header.Security = 0x55;
    // The length 12 takes in the terminating zero after the 11 characters; the file names and
    // strings below append theirs by hand.
    document.LanguageFiles = {std::string("ENGLISH.DAT", 12)};
    constexpr int kLevels = 200;
    constexpr int kStrings = 900;
    for (int i = 0; i < kLevels; ++i)
        document.FileNames.push_back("DATA\\LEVEL" + std::to_string(i) +
                                     (version == 0 ? "A" : "B") + std::string(1, '\0'));
    for (int i = 0; i < kStrings; ++i)
        document.Texts.Strings.push_back("Stringa " + std::to_string(i) + " versione " +
                                         std::to_string(version) + std::string(1, '\0'));
    document.Texts.NumGeneric = kStrings;

    document.Levels.resize(kLevels);
    for (int i = 0; i < kLevels; ++i) {
        LevelRecord& level = document.Levels[static_cast<std::size_t>(i)];
        // Both IDs are one byte wide, so more than 256 levels would wrap and share names.
        level.Info.StringID = static_cast<std::uint8_t>(i);
        level.Info.FileNameID = static_cast<std::uint8_t>(i);
        level.Info.AudioTrack = static_cast<std::uint8_t>(i + version);
        level.LoadCamera = {i, -i, 1000 * version, 4, 5, 6, static_cast<std::uint8_t>(i)};
        level.Layer1Ex = true;
        level.Layer1 = {1, 2, static_cast<std::uint8_t>(version), 4};
        level.FogEx = true;
        level.Fog = {static_cast<std::uint8_t>(version), 20, 30};
        level.ResidentCuts = {{1, static_cast<std::uint8_t>(i)}, {2, 7}};
        // The version shifts the kind of each object, while the second value runs 1, 2, 3, 1. The
        // fourth value is 1 for kinds 3 to 5 and 0 for the others.
        for (int k = 0; k < 4; ++k)
            level.Objects.push_back(
                {static_cast<ObjectKind>((k + version) % kObjectKindCount),
                 static_cast<std::uint8_t>(k % 3 + 1),
                 static_cast<std::int16_t>(i + k),
                 static_cast<std::uint8_t>((k + version) % kObjectKindCount >= 3 &&
                                                   (k + version) % kObjectKindCount <= 5
                                               ? 1
                                               : 0),
                 {static_cast<std::int16_t>(version), 2, 3, 4, 5, static_cast<std::int16_t>(k)}});
    }
    return document;
}

// QByteArray copies the given number of bytes, so the result outlives the local `bytes` and zeros
// inside the data do not cut it short.
PairBytes savedBytes(ScriptDocument document) {
    const ScriptPairBytes bytes = writeScriptPair(document);
    return {QByteArray(reinterpret_cast<const char*>(bytes.script.data()),
                       static_cast<qsizetype>(bytes.script.size())),
            QByteArray(reinterpret_cast<const char*>(bytes.language.data()),
                       static_cast<qsizetype>(bytes.language.size()))};
}

} // namespace quillmark::test
