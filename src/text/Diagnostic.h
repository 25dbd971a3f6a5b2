#pragma once

// What the text compiler tells about a source: one type for every warning and error,
// written the way compilers write them ("SCRIPT.TXT:42: error: ..."). What happened is
// a Message: each interface words it in its own language.

#include "messages/Message.h"

#include <string>
#include <vector>

namespace quillmark::text {

enum class Severity { Warning, Error };

struct Diagnostic {
    std::string file; // the source's name as the caller gave it, e.g. "SCRIPT.TXT"
    int line = 0;     // 1-based; 0 when the message is about the file as a whole
    Severity severity = Severity::Error;
    Message message;

    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// "FILE:LINE: error: message" ("FILE: warning: message" without a line), in `language`.
std::string formatDiagnostic(const Diagnostic& diagnostic, Language language);

bool hasErrors(const std::vector<Diagnostic>& diagnostics);

// Collects the diagnostics of a source file.
class DiagnosticSink {
public:
    DiagnosticSink(std::vector<Diagnostic>& out, std::string file)
        : out_(out), file_(std::move(file)) {}

    void warning(int line, Message message) {
        out_.push_back({file_, line, Severity::Warning, std::move(message)});
    }
    void error(int line, Message message) {
        out_.push_back({file_, line, Severity::Error, std::move(message)});
    }
    const std::string& file() const { return file_; }
    // For a source whose lines come from more than one file (#INCLUDE): what follows
    // is about `file`.
    void setFile(std::string file) { file_ = std::move(file); }

private:
    std::vector<Diagnostic>& out_;
    std::string file_;
};

} // namespace quillmark::text
