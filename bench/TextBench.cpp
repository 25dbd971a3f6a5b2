// Compiling SCRIPT.TXT and its language file, against reading the binary pair that
// the compile gives (the same content as bytes the reader takes directly).

#include "ReadFile.h"
#include "script/ScriptIo.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace quillmark;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using bench::readFile;

// The script and one language text, both held in memory so that no disk access is timed. An empty
// script means the sources were not found.
struct TextSources {
    Bytes script;
    Bytes language; // given for every language file the script names
};

// The largest real source beside the repository (by its two files' size), or nothing.
TextSources largestRealSources() {
    const fs::path folder =
        fs::path(QUILLMARK_TEXTSOURCES_DIR) / "real" / "TRLE_P" / "source" / "Script";
    if (!fs::exists(folder / "Script.txt"))
        return {};
    return {readFile(folder / "Script.txt"), readFile(folder / "English.txt")};
}

// Adds one line with the CR LF ending of a Windows text file.
void append(Bytes& out, const std::string& line) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
}

// A source at the format's limits: 1024 strings filling the string data, a title and
// 254 levels, each with a name, a legend, every flag and setting, a full camera, four
// resident cuts, three animated textures and items of every kind, the level area
// close to its 32767 bytes.
TextSources generatedSources() {
    TextSources sources;
    Bytes& language = sources.language;
    append(language, "[Strings]");
    // Two places are left for the PSX and PC strings below: 1022 + 1 + 1 = 1024. Each text ends in
    // the escape \x21, which is the ASCII code of the exclamation mark. The levels below write
    // that mark out, so a name such as "String 7 of it!" matches only once the escape has been
    // decoded.
    for (int i = 0; i < 1024 - 2; ++i)
        append(language, std::string("S") + std::to_string(i) + ":String " + std::to_string(i) +
                             " of it\\x21");
    append(language, "[PSXStrings]");
    append(language, "PSX only");
    append(language, "[PCStrings]");
    append(language, "PC only");

    Bytes& script = sources.script;
    for (const char* line :
         {"[PSXExtensions]", "Level= .PSX", "FMV= .FMV", "Cut= .CUT", "[PCExtensions]",
          "Level= .TR4", "FMV= .BIK", "Cut= .TR4", "[Language]", "File= 0,ENGLISH.TXT",
          "File= 1,FRENCH.TXT", "[Options]", "LoadSave= ENABLED", "Title= ENABLED",
          "InputTimeout= 18000", "Security= $55", "[Title]", "LoadCamera= 1,2,3,4,5,6,7",
          "Level= DATA\\TITLE,104"})
        append(script, line);
    // Starts at 1 because the title section above takes the first place: 1 + 254 = 255 levels.
    // Every string named here must exist in the language text. The highest is the legend of level
    // 254, String 255, apart from the fixed String 300 of the key, and the table runs to String
    // 1021.
    for (int level = 1; level < 255; ++level) {
        const std::string n = std::to_string(level);
        append(script, "[Level]");
        append(script, "Name= String " + n + " of it!");
        append(script, std::string("Legend= String ") + std::to_string(level + 1) + " of it!");
        for (const char* flag : {"YoungLara", "Horizon", "Lightning", "Timer", "ColAddHorizon"})
            append(script, std::string(flag) + "= ENABLED");
        append(script, "Layer1= 128,64,32,-8");
        append(script, "Fog= 10,20,30");
        append(script, "LensFlare= -300,512,$7FFF,255,128,0");
        append(script, "Mirror= 3,$FFFF8000");
        append(script, "UVRotate= 4");
        append(script, "LoadCamera= 1000,-2000,3000,4000,-5000,6000," + n);
        append(script, "ResetHUB= 1");
        append(script, "Cut= 2");
        for (int slot = 1; slot <= 4; ++slot)
            append(script, std::string("ResidentCut= ") + std::to_string(slot) + "," +
                               std::to_string(slot));
        for (int slot = 1; slot <= 3; ++slot)
            append(script, std::string("AnimatingMIP= ") + std::to_string(slot) + ",5");
        append(script, "Key= 1,String 300 of it!,1,2,3,4,5,6");
        append(script, "Level= DATA\\LEVEL" + n + "," + n);
    }
    return sources;
}

// Both sources are made on first use and kept, so reading or generating them happens outside the
// timing loops and only once.
const TextSources& realSources() {
    static const TextSources sources = largestRealSources();
    return sources;
}
const TextSources& limitSources() {
    static const TextSources sources = generatedSources();
    return sources;
}

// The callback ignores the name it is asked for, so ENGLISH.TXT and FRENCH.TXT both get the same
// text. It returns a fresh copy on each request, and that copy is part of the compile time.
text::CompileResult compile(const TextSources& sources) {
    return text::compileScriptText(
        sources.script, [&](std::string_view) -> std::optional<Bytes> { return sources.language; });
}

void compileSources(benchmark::State& state, const TextSources& sources) {
    if (sources.script.empty()) {
        state.SkipWithError("no text sources beside the repository");
        return;
    }
    // A trial compile outside the loop. A source with errors could stop early and give a time that
    // looks good but means nothing.
    if (!compile(sources).ok()) {
        state.SkipWithError("the source does not compile");
        return;
    }
    for (auto _ : state) {
        text::CompileResult result = compile(sources);
        benchmark::DoNotOptimize(result);
    }
    // The language text is counted once, however many language files the script names.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) *
        static_cast<std::int64_t>(sources.script.size() + sources.language.size()));
    state.counters["text_bytes"] =
        static_cast<double>(sources.script.size() + sources.language.size());
}

// The yardstick: reading the binary pair the compile made.
void readCompiledPair(benchmark::State& state, const TextSources& sources) {
    if (sources.script.empty()) {
        state.SkipWithError("no text sources beside the repository");
        return;
    }
    // The compile runs once, before the loop, so only the reading of its output is timed.
    const text::CompileResult result = compile(sources);
    if (!result.ok()) {
        state.SkipWithError("the source does not compile");
        return;
    }
    // A reference into result, which must therefore outlive the loop. Only the first language is
    // read, since a pair is one script with one language file.
    const Bytes& language = result.languages.front().bytes;
    for (auto _ : state) {
        ScriptDocument document = readScriptPair(result.script, language);
        benchmark::DoNotOptimize(document);
    }
    state.counters["binary_bytes"] = static_cast<double>(result.script.size() + language.size());
}

void BM_CompileLargestRealSource(benchmark::State& state) {
    compileSources(state, realSources());
}
void BM_ReadItsCompiledPair(benchmark::State& state) {
    readCompiledPair(state, realSources());
}
void BM_CompileSourceAtTheLimits(benchmark::State& state) {
    compileSources(state, limitSources());
}
void BM_ReadItsCompiledPairAtTheLimits(benchmark::State& state) {
    readCompiledPair(state, limitSources());
}

// The extension's corpus project that reads the most files (its SCRIPT.TXT, the files
// it includes and its language source), held in memory, compiled in the extension's
// dialect: every #INCLUDE, #DEFINE and command, the block and the language block.
struct ExtensionProject {
    Bytes script;
    std::map<std::string, Bytes> files;         // by path below SCRIPT.TXT's folder, upper-cased
    std::map<std::string, std::string> plugins; // .script texts, by upper-cased plugin name
    std::size_t includes = 0;
};

// Gives the common form in which names are stored and looked up, so that case does not matter. The
// cast to unsigned char is needed because toupper is undefined for negative values other than EOF.
// The length never changes, so positions found in the result also hold in the original.
std::string upperName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Looks through the text folder of each project in the corpus and keeps the script with the most
// #INCLUDE lines. Everything the compile may ask for is loaded here, so the benchmark itself never
// touches the disk.
ExtensionProject largestExtensionProject() {
    ExtensionProject largest;
    const fs::path corpus = QUILLMARK_NGSOURCES_DIR;
    if (!fs::is_directory(corpus))
        return largest;
    for (const auto& pair : fs::directory_iterator(corpus)) {
        if (!fs::is_directory(pair.path() / "text"))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(pair.path() / "text")) {
            if (upperName(entry.path().filename().string()) != "SCRIPT.TXT")
                continue;
            ExtensionProject project;
            project.script = readFile(entry.path());
            const fs::path folder = entry.path().parent_path();
            // Every file below the script's folder is loaded, whether it is included or not.
            // generic_string gives forward slashes, the form that the lookup in the benchmark
            // turns its names into.
            for (const auto& file : fs::recursive_directory_iterator(folder))
                if (file.is_regular_file())
                    project.files[upperName(fs::relative(file.path(), folder).generic_string())] =
                        readFile(file.path());
            const std::string text(project.script.begin(), project.script.end());
            // The newline in the pattern ties the match to the start of a line, so an #INCLUDE
            // further along a line is not counted. The next search starts one character on, or it
            // would find the same place for ever.
            for (std::size_t at = upperName(text).find("\n#INCLUDE"); at != std::string::npos;
                 at = upperName(text).find("\n#INCLUDE", at + 1))
                ++project.includes;
            // Ties keep the project found first, and a project without includes is never chosen.
            // The plugins are read only after this test, so none are loaded for a project that has
            // already lost.
            if (project.includes <= largest.includes)
                continue;
            if (fs::is_directory(pair.path() / "plugins"))
                for (const auto& plugin : fs::directory_iterator(pair.path() / "plugins")) {
                    // The key is the file name without its folder and last extension, in upper
                    // case: Sample.script is stored as SAMPLE.
                    const Bytes script = readFile(plugin.path());
                    project.plugins[upperName(plugin.path().stem().string())] =
                        std::string(script.begin(), script.end());
                }
            largest = std::move(project);
        }
    }
    return largest;
}

void BM_CompileLargestExtensionProject(benchmark::State& state) {
    static const ExtensionProject project = largestExtensionProject();
    if (project.script.empty()) {
        state.SkipWithError("no extension corpus beside the repository");
        return;
    }
    // Turns a name as a script writes it into a key of the map: Sub\Items.txt becomes
    // SUB/ITEMS.TXT. A file that is not there gives nullopt, and leaves it to the compiler to
    // report. A hit returns a copy of the bytes, which the timing includes.
    const auto find = [&](std::string_view name) -> std::optional<Bytes> {
        std::string key = upperName(name);
        std::ranges::replace(key, '\\', '/');
        const auto it = project.files.find(key);
        return it == project.files.end() ? std::nullopt : std::optional(it->second);
    };
    const auto plugin = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = project.plugins.find(upperName(name));
        return it == project.plugins.end() ? std::nullopt : std::optional(it->second);
    };
    // The same lookup fills the first two places, because all text files of the project lie in one
    // map. The plugin texts have a map of their own.
    const text::SourceFiles files{find, find, plugin};
    // Untimed: it shows that the project compiles and supplies the block size for the counter at
    // the end.
    const text::CompileResult first =
        text::compileScriptText(project.script, files, text::Engine::Extension);
    if (!first.ok()) {
        // Static so that the characters behind c_str() are still there after this function has
        // returned.
        static std::string why;
        why = "the project does not compile: " +
              text::formatDiagnostic(first.diagnostics.front(), Language::English);
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        text::CompileResult result =
            text::compileScriptText(project.script, files, text::Engine::Extension);
        benchmark::DoNotOptimize(result);
    }
    state.counters["include_files"] = static_cast<double>(project.includes);
    state.counters["block_bytes"] = static_cast<double>(first.document->ExtensionBlock.size());
}

// No unit is set, so these times are printed in the library's default, nanoseconds.
BENCHMARK(BM_CompileLargestRealSource);
BENCHMARK(BM_CompileLargestExtensionProject);
BENCHMARK(BM_ReadItsCompiledPair);
BENCHMARK(BM_CompileSourceAtTheLimits);
BENCHMARK(BM_ReadItsCompiledPairAtTheLimits);

} // namespace

BENCHMARK_MAIN();
