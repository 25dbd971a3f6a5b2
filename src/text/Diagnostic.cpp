/*
 * Words a diagnostic for display and tells whether a list holds errors. The message is nested as
 * an argument of the error or warning template, so one render() call words the line.
 */
#include "text/Diagnostic.h"

#include <algorithm>

namespace quillmark::text {

std::string formatDiagnostic(const Diagnostic& diagnostic, Language language) {
    std::string where = diagnostic.file;
    if (diagnostic.line > 0) {
        where += ':';
        where += std::to_string(diagnostic.line);
    }
    return render(
        Message{diagnostic.severity == Severity::Error ? MessageId::ErrorAt : MessageId::WarningAt,
                {where, diagnostic.message}},
        language);
}

// False for an empty list and for one with warnings alone.
bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

} // namespace quillmark::text
