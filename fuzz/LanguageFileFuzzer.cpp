// Any language file either reads or throws ScriptError. What reads and saves must
// read again and save to the same bytes.

#include "FuzzCheck.h"
#include "script/LanguageFile.h"
#include "script/ScriptError.h"

#include <cstdint>
#include <span>

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StringTable table;
    try {
        table = readLanguageFile(std::span(data, size));
    } catch (const ScriptError&) {
        return 0;
    }
    std::vector<std::uint8_t> saved;
    try {
        saved = writeLanguageFile(table);
    } catch (const ScriptError&) {
        return 0;
    }
    StringTable reread = readLanguageFile(saved); // must not throw
    FUZZ_CHECK(reread.Strings == table.Strings);
    FUZZ_CHECK(writeLanguageFile(reread) == saved);
    return 0;
}
