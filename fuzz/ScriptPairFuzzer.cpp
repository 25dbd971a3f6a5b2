// Any SCRIPT.DAT + language file either reads or throws ScriptError. What reads and
// saves must read again and save to the same bytes. The first save may normalise
// (an UVRotate opcode with value 0 is not written, a title level read from a Level
// opcode loses its name index, bytes that are no opcode are dropped); from then on
// the document and the bytes are a fixed point.
//
// An extension block either splits exactly into chunks or is kept raw. A level added
// or removed either is refused without any change, or keeps one level chunk per level
// through a save and a read, with the control record telling the new level count.

#include "FuzzCheck.h"
#include "script/ExtensionBlock.h"
#include "script/LevelList.h"
#include "script/ScriptIo.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>

using namespace quillmark;

namespace {

void checkBlockSplitsExactlyOrNot(std::span<const std::uint8_t> block) {
    if (const auto chunks = splitExtensionBlock(block))
        FUZZ_CHECK(std::ranges::equal(joinExtensionBlock(*chunks), block));
}

// Applies `edit` to a copy of `document`; unless it is refused, saves and reads back
// and checks that the extension's level chunks still follow the levels.
void checkLevelEdit(const ScriptDocument& document,
                    const std::function<void(ScriptDocument&)>& edit) {
    ScriptDocument edited = document;
    try {
        edit(edited);
    } catch (const ScriptError&) {
        FUZZ_CHECK(edited == document);
        return;
    }
    ScriptPairBytes saved;
    try {
        saved = writeScriptPair(edited);
    } catch (const ScriptError&) {
        return; // an added level can push the level area over its limit
    }
    const ScriptDocument reread = readScriptPair(saved.script, saved.language);
    FUZZ_CHECK(reread.Levels.size() == edited.Levels.size());
    if (reread.ExtensionBlock.empty())
        return;
    const auto chunks = splitExtensionBlock(reread.ExtensionBlock);
    FUZZ_CHECK(chunks.has_value()); // the edit was allowed, so the block split
    FUZZ_CHECK(static_cast<std::size_t>(std::ranges::count(
                   *chunks, ExtensionTag::Level, &ExtensionChunk::Tag)) == reread.Levels.size());
    if (const auto control = findControlRecord(*chunks))
        FUZZ_CHECK(cipherControlRecord((*chunks)[*control].Data)[ControlByte::LevelCount] ==
                   static_cast<std::uint8_t>(reread.Levels.size()));
}

} // namespace

// The input is a 2-byte length of the SCRIPT.DAT part, that part, then the language file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::span<const std::uint8_t> input(data + 2, size - 2);
    const std::size_t scriptSize =
        std::min<std::size_t>(static_cast<std::size_t>(data[0] | (data[1] << 8)), input.size());
    const auto script = input.first(scriptSize);
    const auto language = input.subspan(scriptSize);

    ScriptDocument document;
    try {
        document = readScriptPair(script, language);
    } catch (const ScriptError&) {
        return 0;
    }
    ScriptPairBytes saved;
    try {
        saved = writeScriptPair(document);
    } catch (const ScriptError&) {
        // A pair the game can read but the editor cannot save as it is (a block over
        // the game's 1025 bytes, say) is refused with a message; that is fine.
        return 0;
    }
    ScriptDocument reread = readScriptPair(saved.script, saved.language); // must not throw
    const ScriptPairBytes savedAgain = writeScriptPair(reread);
    FUZZ_CHECK(savedAgain.script == saved.script);
    FUZZ_CHECK(savedAgain.language == saved.language);
    const ScriptDocument rereadAgain = readScriptPair(savedAgain.script, savedAgain.language);
    FUZZ_CHECK(rereadAgain.Levels == reread.Levels);
    FUZZ_CHECK(rereadAgain.Texts == reread.Texts);
    FUZZ_CHECK(rereadAgain.FileNames == reread.FileNames);
    FUZZ_CHECK(rereadAgain.LanguageFiles == reread.LanguageFiles);
    FUZZ_CHECK(reread.Texts.Strings == document.Texts.Strings);
    FUZZ_CHECK(reread.FileNames == document.FileNames);

    checkBlockSplitsExactlyOrNot(reread.ExtensionBlock);
    if (reread.Levels.size() < kMaxLevels)
        checkLevelEdit(reread, [](ScriptDocument& d) { addLevel(d); });
    if (reread.Levels.size() > 1)
        checkLevelEdit(reread, [](ScriptDocument& d) { removeLevel(d, 1); });
    return 0;
}
