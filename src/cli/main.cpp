// quillmark-script: the command line over the script core and the text compiler. This
// file reads the command line and hands it to one subcommand (Build.cpp, Check.cpp,
// Export.cpp, Sync.cpp); Common.h is what they share.
//
//   quillmark-script build SCRIPT.TXT [-o DIR] [--force]
//                                     SCRIPT.TXT + language .TXT -> .DAT files
//                                     (a missing DIR is created)
//   quillmark-script check SCRIPT.DAT LANGUAGE.DAT
//   quillmark-script export SCRIPT.DAT LANGUAGE.DAT [-o DIR] [--force]
//                                     the pair -> its .TXT files
//   quillmark-script sync SCRIPT.TXT SCRIPT.DAT LANGUAGE.DAT [--dry-run]
//                                     the sources changed to compile to the pair
//
// Exit status: 0 success (warnings allowed), 1 the files could not be built or read,
// 2 a usage error.

#include "cli/Common.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace quillmark::cli;

// Goes to standard output for --help and to standard error after a usage error. The options listed
// for each command have to agree with the AllowedOptions that run passes for it, since those
// decide what is accepted.
constexpr const char* kUsageText =
    "Usage: quillmark-script build SCRIPT.TXT [-o DIR] [--force] [--engine classic|ng]\n"
    "                                [--plugins DIR]...\n"
    "       quillmark-script check SCRIPT.DAT LANGUAGE.DAT\n"
    "       quillmark-script export SCRIPT.DAT LANGUAGE.DAT [-o DIR] [--force]\n"
    "                                [--plugins DIR]...\n"
    "       quillmark-script sync SCRIPT.TXT SCRIPT.DAT LANGUAGE.DAT [--dry-run]\n"
    "                                [--engine classic|ng] [--plugins DIR]...\n"
    "       quillmark-script --help | --version\n"
    "\n"
    "build  compiles SCRIPT.TXT and the language files its [Language] section names\n"
    "       (looked up beside it, in any case) into SCRIPT.DAT and one .DAT per\n"
    "       language, written into DIR (created when missing; default: the folder of\n"
    "       SCRIPT.TXT). Nothing is written (nor DIR created) when there is an error;\n"
    "       warnings and errors go to standard error.\n"
    "       Nor when a file it would replace holds more than the build writes (the\n"
    "       engine extension's block, levels where the build has none, more levels,\n"
    "       extension commands or strings), unless --force is given.\n"
    "       --engine ng compiles the engine extension's dialect (#INCLUDE, #DEFINE, '>'\n"
    "       continuations, its commands, [ExtraNG]) into the files its compiler\n"
    "       writes, block included; classic compiles as SCRIPT.EXE does. Without it:\n"
    "       ng when the source uses anything of the extension, else classic. Plugin\n"
    "       constants come from .script files in SCRIPT.TXT's folder, its parent or a\n"
    "       folder given with --plugins, searched in that order.\n"
    "check  reads a script pair and tells its levels, strings and extension block\n"
    "       (its layout and chunks, the commands of each section by command word, the\n"
    "       plugins it declares, the language file's extension strings), or why it\n"
    "       cannot be read.\n"
    "export writes the text sources of a pair, SCRIPT.TXT and the language .TXT that\n"
    "       its [Language] section names for slot 0, into DIR (created when missing;\n"
    "       default: the folder of SCRIPT.DAT). What the text form cannot say is told on\n"
    "       standard error and in the header of SCRIPT.TXT. Nothing is written (nor DIR\n"
    "       created) when the pair cannot be read. Nor when a file it would write is\n"
    "       in DIR already under that name in any case (each one is named), unless\n"
    "       --force is given: --force replaces them. The engine extension's commands\n"
    "       name the constants of the plugins the pair declares when their .script\n"
    "       files (any case) are in the folder of SCRIPT.DAT, its parent, or a folder\n"
    "       given with --plugins (which may be repeated), searched in that order.\n"
    "sync   changes the text sources of SCRIPT.TXT (the files it includes, its\n"
    "       language source) as little as it can so that they compile to the given\n"
    "       pair: only the values that differ are rewritten in their lines, commands\n"
    "       added or removed, strings on their own lines; comments and every other\n"
    "       byte stay. Every line changed is printed (FILE:LINE: old -> new). What\n"
    "       cannot be written without touching other levels (a line of a file that\n"
    "       several levels include), or exactly, is named and nothing is written\n"
    "       (exit 1). --dry-run prints the changes and writes nothing.\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

// Returns the exit status for wrong usage, so that a caller can end with `return usage(...)`.
int usage(const std::string& problem) {
    std::cerr << "quillmark-script: " << problem << "\n\n" << kUsageText;
    return kUsage;
}

// The options a command word takes beside -o.
struct AllowedOptions {
    // The order of these fields matters: build and export fill them by position, so `{true, false,
    // true}` means force and plugins without engine. A new field belongs at the end, or those
    // calls change their meaning.
    bool force = false;
    bool engine = false;
    bool plugins = false;
    bool dryRun = false;
};

// The `count` files after the command word, the folder after -o if given and the options
// `allowed`; or what is wrong with them, `missing` when there are fewer files.
std::variant<FileArguments, std::string> fileArguments(const std::vector<std::string>& args,
                                                       std::size_t count,
                                                       const std::string& missing,
                                                       AllowedOptions allowed) {
    FileArguments read;
    // Starts at 1 because args[0] is the command word. Options and files may come in any order; an
    // option that takes a value moves `i` one further, so its value is not read again as a file.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that is not allowed matches no branch of its own and, as it starts with a
        // dash, ends in the last one: `--dry-run` after build gives "unexpected argument
        // '--dry-run'".
        if (allowed.force && args[i] == "--force") {
            read.force = true;
        } else if (allowed.dryRun && args[i] == "--dry-run") {
            read.dryRun = true;
        } else if (args[i] == "-o") {
            // With `build SCRIPT.TXT -o` there are 3 words and `i` is 2, so i + 1 equals the size
            // and there is no word left to take. The same test guards --engine and --plugins.
            if (i + 1 == args.size())
                return std::string("-o needs a folder");
            // A repeated -o replaces the folder given before, whereas each --plugins adds one to
            // its list. -o is accepted for every command that comes through here, so a command
            // without an output folder has to refuse it itself.
            read.outputFolder = argumentPath(args[++i]);
        } else if (allowed.engine && args[i] == "--engine") {
            if (i + 1 == args.size())
                return std::string("--engine needs classic or ng");
            // The reference stays good because `args` is not changed during the loop. Without
            // --engine, `read.engine` stays empty, which leaves the choice to the code that
            // compiles.
            const std::string& name = args[++i];
            if (name == "classic")
                read.engine = quillmark::text::Engine::Classic;
            else if (name == "ng")
                read.engine = quillmark::text::Engine::Extension;
            else
                return "--engine takes classic or ng, not '" + name + "'";
        } else if (allowed.plugins && args[i] == "--plugins") {
            if (i + 1 == args.size())
                return std::string("--plugins needs a folder");
            read.pluginFolders.push_back(argumentPath(args[++i]));
        } else if (read.files.size() < count && !args[i].starts_with("-")) {
            // Only the first `count` plain words become files, in the order given, and callers
            // rely on that order when they index them. A file whose name starts with a dash can be
            // given as `./-name`.
            read.files.push_back(argumentPath(args[i]));
        } else {
            // Reached also by a plain word too many: with `count` 1, the second file name is
            // reported here, not by the count test after the loop.
            return "unexpected argument '" + args[i] + "'";
        }
    }
    // The loop never stores more than `count` files, so a difference here means too few. Past this
    // point callers may index files from 0 to count - 1.
    if (read.files.size() != count)
        return missing;
    // A missing folder is created when the files are written; a file is no folder.
    std::error_code error;
    // The overloads with an error code are used so that a path that cannot be examined does not
    // throw.
    if (read.outputFolder && fs::exists(*read.outputFolder, error) &&
        !fs::is_directory(*read.outputFolder, error))
        return "not a folder: " + shownPath(*read.outputFolder);
    // Unlike the output folder, a plugin folder must exist already, because it is only read from.
    for (const fs::path& folder : read.pluginFolders)
        if (!fs::is_directory(folder, error))
            return "not a folder: " + shownPath(folder);
    return read;
}

// Takes the arguments without the program's name and returns the exit status. Each command that
// takes options goes through fileArguments first, so wrong usage is reported before any file is
// opened.
int run(const std::vector<std::string>& args) {
    if (args.empty())
        return usage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsageText;
        return kSuccess;
    }
    if (command == "--version") {
        std::cout << "quillmark-script " << QUILLMARK_VERSION << "\n";
        return kSuccess;
    }
    if (command == "build") {
        // Force, engine and plugins are allowed; dryRun keeps its default of false.
        const auto read = fileArguments(args, 1, "build needs SCRIPT.TXT", {true, true, true});
        if (const auto* problem = std::get_if<std::string>(&read))
            return usage(*problem);
        const FileArguments& given = std::get<FileArguments>(read);
        return build(given.files[0], given);
    }
    if (command == "export") {
        // No engine here: the choice concerns compiling sources, and export starts from a binary
        // pair.
        const auto read =
            fileArguments(args, 2, "export needs SCRIPT.DAT and LANGUAGE.DAT", {true, false, true});
        if (const auto* problem = std::get_if<std::string>(&read))
            return usage(*problem);
        const FileArguments& given = std::get<FileArguments>(read);
        return exportText(given.files[0], given.files[1], given);
    }
    if (command == "sync") {
        // Named fields, because sync skips force, the first one. The three files are the source,
        // then the two files of the pair, the order in which sync indexes them.
        const auto read =
            fileArguments(args, 3, "sync needs SCRIPT.TXT, SCRIPT.DAT and LANGUAGE.DAT",
                          {.engine = true, .plugins = true, .dryRun = true});
        if (const auto* problem = std::get_if<std::string>(&read))
            return usage(*problem);
        const FileArguments& given = std::get<FileArguments>(read);
        // fileArguments accepts -o for every command, so sync has to turn it down itself.
        if (given.outputFolder)
            return usage("sync writes the sources where they are; it takes no -o");
        return sync(given, given.dryRun);
    }
    if (command == "check") {
        // Three words are the command and its two files. As check has no options it does not use
        // fileArguments, and one word more or less is a usage error.
        if (args.size() != 3)
            return usage("check needs SCRIPT.DAT and LANGUAGE.DAT");
        return check(argumentPath(args[1]), argumentPath(args[2]));
    }
    return usage("unknown command '" + command + "'");
}

} // namespace

#ifdef _WIN32
// The wide command line (linked with -municode): every name Windows can give, as UTF-8,
// and the console told to show UTF-8.
int wmain(int argc, wchar_t** argv) {
    // Starts empty and skips argv[0], so that run finds the command word at index 0.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The first call has no buffer and only returns the size needed. The length -1 means the
        // text ends at its zero, which is counted: a name of one `é` gives 3, two bytes and the
        // zero.
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        // The string is made one shorter than `size`, as it keeps its own zero. A failed call
        // returns 0, and std::max then stops the subtraction from wrapping round to a huge length;
        // the argument becomes empty.
        std::string argument(static_cast<std::size_t>(std::max(size, 1)) - 1, '\0');
        // Writes `size` bytes, the last of them a zero that falls on the string's own terminator.
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        args.push_back(std::move(argument));
    }
    // Must come before run, which prints paths and texts as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    return run(args);
}
#else
int main(int argc, char** argv) {
    // The two pointers are the range the vector is built from, each argument becoming a string.
    // With no arguments the range is empty and run answers "no command given".
    return run({argv + 1, argv + argc});
}
#endif
