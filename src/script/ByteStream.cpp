/*
 * Builds the messages for faults in a file, naming the file, level and offset, and enlarges the
 * writer's buffer when its inline fast path runs out of room.
 */
#include "script/ByteStream.h"

namespace quillmark::detail {

Message ByteReader::label() const {
    if (level_)
        return {MessageId::InLevel, {Message{file_, {}}, *level_}};
    return {file_, {}};
}

void ByteReader::fail(ScriptErrorCode code, Message what, std::size_t back) const {
    throw ScriptError(code, atOffset(label(), fileOffset() - back, std::move(what)));
}

void ByteReader::failTruncated(std::size_t count) const {
    throw ScriptError(
        ScriptErrorCode::Truncated,
        {MessageId::ReadPastEnd, {label(), fileOffset(), count, base_ + bytes_.size()}});
}

Message atOffset(Message where, std::size_t offset, Message what) {
    return {MessageId::AtFileOffset, {std::move(where), offset, std::move(what)}};
}

Message cutShort(MessageId file, std::size_t size, bool beforeExtensionBlock, Message what) {
    return {beforeExtensionBlock ? MessageId::FileIncompleteBeforeExtension
                                 : MessageId::FileTruncated,
            {Message{file, {}}, size, std::move(what)}};
}

// The larger of the two also covers an empty vector and a request beyond double the size: at size
// 100 and position 98, 4 more bytes give 200. Pointer and end are read again since resizing may
// move the bytes.
void ByteWriter::grow(std::size_t count) {
    out_.resize(std::max(2 * out_.size(), pos_ + count));
    data_ = out_.data();
    end_ = out_.size();
}

} // namespace quillmark::detail
