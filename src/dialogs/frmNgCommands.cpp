#include "dialogs/frmNgCommands.h"

#include "ng/CommandChunk.h"
#include "ng/CommandText.h"
#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"
#include "ui/Cp1252.h"
#include "ui_frmNgCommands.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillmark::dialogs {
namespace {

const QString kNoBlock = QStringLiteral("Nessun blocco dell'estensione NG");
const QString kBlockNotSplit =
    QStringLiteral("Blocco dell'estensione NG non leggibile: conservato com'è, byte per byte");
const QString kNoOptionsChunk = QStringLiteral("Nessun blocco delle opzioni");
const QString kNoLevelChunk = QStringLiteral("Nessun blocco dei comandi per questo livello");
const QString kStringsNotDecoded =
    QStringLiteral("Stringhe NG del file di lingua non decodificate: conservate come sono");

QString rawChunkLine(std::size_t bytes) {
    return QStringLiteral("Blocco non decodificato: %1 byte conservati come sono").arg(bytes);
}

// The language file's strings as the dialect writes them: without their terminating
// zero, so that a String argument shows its text.
std::vector<std::string> plainStrings(const std::vector<Text>& strings) {
    std::vector<std::string> plain;
    plain.reserve(strings.size());
    for (const Text& text : strings) {
        std::string_view bytes = text;
        if (!bytes.empty() && bytes.back() == '\0')
            bytes.remove_suffix(1);
        plain.emplace_back(bytes);
    }
    return plain;
}

// The extension strings of the language file's block: none when it has no block,
// nothing when the block holds strings that do not decode.
std::optional<std::vector<ng::ExtraString>> extraStrings(const std::vector<std::uint8_t>& block) {
    if (block.empty())
        return std::vector<ng::ExtraString>{};
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return std::nullopt;
    const auto chunk = std::ranges::find(*chunks, ng::kExtraStringsTag, &ExtensionChunk::Tag);
    if (chunk == chunks->end())
        return std::vector<ng::ExtraString>{};
    return ng::decodeExtraStrings(*chunk);
}

QStringList chunkLines(const ExtensionChunk& chunk, const ng::DialectContext& context) {
    const ng::CommandChunk decoded = ng::decodeCommandChunk(chunk, context.BlockLayout);
    if (decoded.isRaw())
        return {rawChunkLine(decoded.RawData->size())};
    QStringList lines;
    for (const ng::Command& command : decoded.Commands)
        lines << ui::fromCp1252(ng::commandText(command, context));
    // Bits no on/off command sets have no line of the dialect; they are kept all the same.
    if (decoded.OtherFlags != 0)
        lines << QStringLiteral("Bit dei flag senza comando: $%1")
                     .arg(QString::number(decoded.OtherFlags, 16).toUpper());
    return lines;
}

} // namespace

NgCommandsView ngCommandsView(const ScriptDocument& document) {
    NgCommandsView view;
    const auto strings = extraStrings(document.Texts.ExtensionBlock);
    if (strings) {
        for (const ng::ExtraString& s : *strings)
            view.ExtraStrings << QString::number(s.Index) + QStringLiteral(": ") +
                                     ui::fromCp1252(s.Text);
    } else {
        view.ExtraStrings << kStringsNotDecoded;
    }

    const auto sections = document.Levels.size() + 1;
    if (document.ExtensionBlock.empty()) {
        view.Sections.assign(sections, {kNoBlock});
        return view;
    }
    const auto chunks = splitExtensionBlock(document.ExtensionBlock);
    if (!chunks) {
        view.Sections.assign(sections, {kBlockNotSplit});
        return view;
    }
    const std::vector<std::string> plain = plainStrings(document.Texts.Strings);
    const std::vector<ng::ExtraString> noStrings;
    ng::DialectContext context;
    context.BlockLayout = ng::blockLayout(*chunks);
    context.Strings = plain;
    context.ExtraStrings = strings ? std::span<const ng::ExtraString>(*strings) : noStrings;

    const auto options = std::ranges::find(*chunks, ExtensionTag::Options, &ExtensionChunk::Tag);
    view.Sections.push_back(options == chunks->end() ? QStringList{kNoOptionsChunk}
                                                     : chunkLines(*options, context));
    for (const ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Level)
            view.Sections.push_back(chunkLines(chunk, context));
    return view;
}

QStringList sectionLines(const NgCommandsView& view, std::size_t index) {
    if (index < view.Sections.size())
        return view.Sections[index];
    return {index == 0 ? kNoOptionsChunk : kNoLevelChunk};
}

frmNgCommands::frmNgCommands(const ScriptDocument& document, const QStringList& levelNames,
                             int selectedLevel, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmNgCommands>()), view_(ngCommandsView(document)) {
    ui_->setupUi(this);
    ui_->lstExtraStrings->addItems(view_.ExtraStrings);
    ui_->cmbSection->addItem(QStringLiteral("Opzioni"));
    ui_->cmbSection->addItems(levelNames);
    ui_->cmbSection->setCurrentIndex(
        std::clamp(selectedLevel + 1, 0, ui_->cmbSection->count() - 1));
    showSection(ui_->cmbSection->currentIndex());
    connect(ui_->cmbSection, &QComboBox::currentIndexChanged, this, &frmNgCommands::showSection);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

frmNgCommands::~frmNgCommands() = default;

void frmNgCommands::showSection(int index) {
    ui_->lstCommands->clear();
    if (index >= 0)
        ui_->lstCommands->addItems(sectionLines(view_, static_cast<std::size_t>(index)));
}

} // namespace quillmark::dialogs
