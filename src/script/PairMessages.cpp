/*
 * Each overload lets the record's own enum pick the MessageId and packs the record's numbers
 * behind it as arguments, in a fixed order that the wording of that id relies on.
 */
#include "script/PairMessages.h"

namespace quillmark {

Message messageOf(const LoadNotice& notice, std::string file) {
    MessageId id = MessageId::NoticeUnknownTrailingBytes;
    switch (notice.Kind) {
    case LoadNoticeKind::CutExtensionBlock:
        id = MessageId::NoticeCutExtensionBlock;
        break;
    case LoadNoticeKind::EarlierExtensionBlocks:
        // Returns early because this kind alone carries a fourth argument: two blocks of 300 bytes
        // in all at offset 5000 give file, 300, 5000, 2.
        return {MessageId::NoticeEarlierExtensionBlocks,
                {std::move(file), notice.Size, notice.Offset, notice.Blocks}};
    case LoadNoticeKind::UnknownTrailingBytes:
        id = MessageId::NoticeUnknownTrailingBytes;
        break;
    case LoadNoticeKind::CutLanguageFileName:
        id = MessageId::NoticeCutLanguageFileName;
        break;
    }
    return {id, {std::move(file), notice.Size, notice.Offset}};
}

Message messageOf(const ReplacementLoss& loss, std::string file) {
    // Moves `file` out through the reference capture, so it may run only once per call; each case
    // that uses it returns at once. Counts of 12 and 9 give file, 12, 9, 3.
    const auto counted = [&](MessageId id) {
        return Message{id, {std::move(file), loss.OldCount, loss.NewCount, loss.Lost}};
    };
    switch (loss.Kind) {
    case LossKind::ExtensionBlock:
        // Leaves for the final return, where Lost is a size in bytes; for Levels it is a number of
        // levels.
        break;
    case LossKind::Levels:
        return {MessageId::LossLevels, {std::move(file), loss.Lost}};
    case LossKind::FewerLevels:
        return counted(MessageId::LossFewerLevels);
    case LossKind::FewerExtensionCommands:
        return counted(MessageId::LossFewerExtensionCommands);
    case LossKind::FewerStrings:
        return counted(MessageId::LossFewerStrings);
    }
    return {MessageId::LossExtensionBlock, {std::move(file), loss.Lost}};
}

Message messageOf(const MissingString& missing) {
    MessageId id = MessageId::MissingStringName;
    switch (missing.Use) {
    case StringUse::Name:
        id = MessageId::MissingStringName;
        break;
    case StringUse::Legend:
        id = MessageId::MissingStringLegend;
        break;
    case StringUse::Item:
        id = MessageId::MissingStringItem;
        break;
    }
    // Level and Index go out as stored, with no shift to counting from one.
    return {id, {missing.Level, missing.Index}};
}

} // namespace quillmark
