#include "script/ByteStream.h"

namespace quillmark::detail {

std::string ByteReader::label() const {
    std::string label = file_;
    if (level_)
        label += ", livello " + std::to_string(*level_);
    return label;
}

void ByteReader::fail(ScriptErrorCode code, const std::string& what, std::size_t back) const {
    throw ScriptError(code,
                      label() + ", offset " + std::to_string(fileOffset() - back) + ": " + what);
}

void ByteReader::failTruncated(std::size_t count) const {
    throw ScriptError(ScriptErrorCode::Truncated,
                      label() + ": all'offset " + std::to_string(fileOffset()) + " servono " +
                          std::to_string(count) + " byte, ma i dati finiscono all'offset " +
                          std::to_string(base_ + bytes_.size()) + ".");
}

std::string cutShort(const char* file, std::size_t size, bool beforeExtensionBlock) {
    if (beforeExtensionBlock)
        return std::string(file) + " incompleto: prima del blocco dell'estensione NG ha " +
               std::to_string(size) + " byte";
    return std::string(file) + " troncato: ha " + std::to_string(size) + " byte";
}

void ByteWriter::grow(std::size_t count) {
    out_.resize(std::max(2 * out_.size(), pos_ + count));
    data_ = out_.data();
    end_ = out_.size();
}

} // namespace quillmark::detail
