// Any bytes as SCRIPT.TXT and as its language files, in either dialect: the compiler
// never crashes and either refuses with an error or writes a pair that the binary reader
// reads back as the document compiled, and that saves again to the same bytes.
//
// Input: SCRIPT.TXT, a zero byte, then the text given for every language file named and,
// in the extension's dialect, for every file #INCLUDE or [ExtraNG] names and every
// plugin's .script (without a zero byte, no such file is found).

#include "FuzzCheck.h"
#include "script/ScriptIo.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace quillmark;

namespace {

void checkCompile(const text::CompileResult& result) {
    FUZZ_CHECK(result.ok() != text::hasErrors(result.diagnostics));
    if (!result.ok()) {
        FUZZ_CHECK(result.script.empty() && result.languages.empty());
        return;
    }
    FUZZ_CHECK(!result.languages.empty());
    for (const auto& compiled : result.languages) {
        ScriptDocument reread = readScriptPair(result.script, compiled.bytes); // must not throw
        FUZZ_CHECK(reread.Levels == result.document->Levels);
        FUZZ_CHECK(reread.FileNames == result.document->FileNames);
        FUZZ_CHECK(reread.LanguageFiles == result.document->LanguageFiles);
        FUZZ_CHECK(reread.ExtensionBlock == result.document->ExtensionBlock);
        const ScriptPairBytes saved = writeScriptPair(reread);
        FUZZ_CHECK(saved.script == result.script);
        FUZZ_CHECK(saved.language == compiled.bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto zero = std::find(input.begin(), input.end(), std::uint8_t{0});
    const auto script = input.first(static_cast<std::size_t>(zero - input.begin()));
    std::optional<std::vector<std::uint8_t>> other;
    if (zero != input.end())
        other.emplace(zero + 1, input.end());

    const auto anyFile = [&](std::string_view) {
        return other;
    };
    const auto anyPlugin = [&](std::string_view) -> std::optional<std::string> {
        if (!other)
            return std::nullopt;
        return std::string(other->begin(), other->end());
    };
    for (const text::Engine engine : {text::Engine::Classic, text::Engine::Extension})
        checkCompile(text::compileScriptText(script, {anyFile, anyFile, anyPlugin}, engine));
    return 0;
}
