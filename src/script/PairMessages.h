#pragma once

// What the program tells about a pair that is no fault: the bytes a load kept without
// reading them, and what replacing a file would lose. As messages, for each interface to
// word in its language; `file` is the file's name as that interface shows it.

#include "messages/Message.h"
#include "script/ReplacementLoss.h"
#include "script/ScriptDocument.h"
#include "script/StringReferences.h"

#include <string>

namespace quillmark {

Message messageOf(const LoadNotice& notice, std::string file);
Message messageOf(const ReplacementLoss& loss, std::string file);
Message messageOf(const MissingString& missing);

} // namespace quillmark
