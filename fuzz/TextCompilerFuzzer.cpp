// Any bytes as SCRIPT.TXT and as its language files: the compiler never crashes and
// either refuses with an error or writes a pair that the binary reader reads back as
// the document compiled, and that saves again to the same bytes.
//
// Input: SCRIPT.TXT, a zero byte, then the text given for every language file named
// (without a zero byte, no language file is found).

#include "FuzzCheck.h"
#include "script/ScriptIo.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto zero = std::find(input.begin(), input.end(), std::uint8_t{0});
    const auto script = input.first(static_cast<std::size_t>(zero - input.begin()));
    std::optional<std::vector<std::uint8_t>> language;
    if (zero != input.end())
        language.emplace(zero + 1, input.end());

    const text::CompileResult result =
        text::compileScriptText(script, [&](std::string_view) { return language; });
    FUZZ_CHECK(result.ok() != text::hasErrors(result.diagnostics));
    if (!result.ok()) {
        FUZZ_CHECK(result.script.empty() && result.languages.empty());
        return 0;
    }
    FUZZ_CHECK(!result.languages.empty());
    for (const auto& compiled : result.languages) {
        ScriptDocument reread = readScriptPair(result.script, compiled.bytes); // must not throw
        FUZZ_CHECK(reread.Levels == result.document->Levels);
        FUZZ_CHECK(reread.FileNames == result.document->FileNames);
        FUZZ_CHECK(reread.LanguageFiles == result.document->LanguageFiles);
        const ScriptPairBytes saved = writeScriptPair(reread);
        FUZZ_CHECK(saved.script == result.script);
        FUZZ_CHECK(saved.language == compiled.bytes);
    }
    return 0;
}
