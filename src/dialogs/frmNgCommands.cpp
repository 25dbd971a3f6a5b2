/*
 * Shows the NG extension's commands of a script section by section and turns each edit into a new
 * version of the document's block. ngCommandsView decodes the whole document into text lines and
 * editable flags, and the widgets are filled from that snapshot. An edit does not touch the
 * snapshot: apply decodes the section again from the block, changes the command list, has the
 * block rebuilt, and stores it only if nothing was refused. refresh then builds a new snapshot, so
 * list rows and stored commands keep the same numbering.
 */
#include "dialogs/frmNgCommands.h"

#include "ng/BlockText.h"
#include "ng/CommandChunk.h"
#include "ng/CommandLine.h"
#include "ng/CommandTable.h"
#include "ng/CommandText.h"
#include "ng/Dialect.h"
#include "ng/ExtraStrings.h"
#include "ng/SectionEdit.h"
#include "script/ExtensionBlock.h"
#include "ui/Cp1252.h"
#include "ui/Report.h"
#include "ui_frmNgCommands.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillmark::dialogs {
namespace {

// These texts fill a section's list when it has no commands to show. They are ordinary rows, so it
// is the section's Editable flag that keeps them from being treated as commands.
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

// A chunk that did not decode gives one line with its size. Otherwise row i of the result is
// Commands[i], and apply relies on this when it uses the list's row as an index.
QStringList chunkLines(const ng::CommandChunk& decoded, const ng::DialectContext& context) {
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

// What the lines of a document may use: its strings, extension strings and plugins.
struct DocumentContext {
    std::vector<ng::ExtraString> Extra;
    ng::DialectContext Context;
};

// Strings that do not decode count as an empty list, so commands can still be written and read.
// Context.ExtraStrings is left unset here: each caller assigns it from Extra once it holds the
// returned struct.
DocumentContext contextOf(const ScriptDocument& document, std::span<const ng::PluginNames> plugins,
                          const std::vector<ExtensionChunk>& chunks) {
    DocumentContext out;
    out.Extra = ng::extraStringsOfBlock(document.Texts.ExtensionBlock)
                    .value_or(std::vector<ng::ExtraString>{});
    out.Context.BlockLayout = ng::blockLayout(chunks);
    out.Context.Strings = document.Texts.Strings;
    out.Context.Plugins = plugins;
    return out;
}

// A command that belongs in [Options], typed for a level: said before its arguments are
// read (a Plugin= line's would not read there, for another reason).
std::optional<Message> optionsOnlyRefusal(std::string_view line, int section) {
    // Section 0 is the options section, where these commands belong, so it is never refused here.
    // The table is searched by the word with its equals sign: "Plugin = 1" is cut to "Plugin" and
    // looked up as "Plugin=".
    const std::size_t equals = line.find('=');
    if (section <= 0 || equals == std::string_view::npos)
        return std::nullopt;
    const ng::CommandRow* named =
        ng::rowForWord(std::string(ng::trimmed(line.substr(0, equals))) + "=", ng::Layout::Newer);
    if (named == nullptr || !named->OptionsOnly)
        return std::nullopt;
    // The command is passed without arguments, since only its row is known at this point. Section
    // 1 is the title and every later one a level, and the rules are given that name.
    return ng::SectionRules(false, section == 1 ? "Title" : "Level", ng::Layout::Newer)
        .refusal(ng::Command{named, {}});
}

} // namespace

NgCommandsView ngCommandsView(const ScriptDocument& document,
                              std::span<const ng::PluginNames> plugins) {
    NgCommandsView view;
    // Strings and commands are decoded independently: a failure here puts a notice in the strings
    // list and leaves the sections unaffected.
    const auto strings = ng::extraStringsOfBlock(document.Texts.ExtensionBlock);
    if (strings) {
        for (const ng::ExtraString& s : *strings)
            view.ExtraStrings << QString::number(s.Index) + QStringLiteral(": ") +
                                     ui::fromCp1252(s.Text);
    } else {
        view.ExtraStrings << kStringsNotDecoded;
    }

    // One entry for the options plus one per level, so 3 levels give 4. With no block, or one that
    // does not split, each entry gets the same notice and none is editable.
    const auto sections = document.Levels.size() + 1;
    if (document.ExtensionBlock.empty()) {
        view.Sections.assign(sections, {kNoBlock});
        view.Editable.assign(sections, false);
        return view;
    }
    const auto chunks = splitExtensionBlock(document.ExtensionBlock);
    if (!chunks) {
        view.Sections.assign(sections, {kBlockNotSplit});
        view.Editable.assign(sections, false);
        return view;
    }
    DocumentContext context = contextOf(document, plugins, *chunks);
    context.Context.ExtraStrings = context.Extra;

    // Pushes to Sections and Editable together, because both are read with the same index.
    const auto add = [&](const ExtensionChunk* chunk, const QString& none) {
        if (!chunk) {
            view.Sections.push_back({none});
            view.Editable.push_back(false);
            return;
        }
        const ng::CommandChunk decoded =
            ng::decodeCommandChunk(*chunk, context.Context.BlockLayout);
        view.Sections.push_back(chunkLines(decoded, context.Context));
        view.Editable.push_back(!decoded.isRaw());
    };
    // The options entry is pushed even when the chunk is absent. Without it the first level would
    // land at index 0 and every level would show under the wrong name.
    const auto options = std::ranges::find(*chunks, ExtensionTag::Options, &ExtensionChunk::Tag);
    add(options == chunks->end() ? nullptr : &*options, kNoOptionsChunk);
    for (const ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Level)
            add(&chunk, kNoLevelChunk);
    return view;
}

// The selector lists the levels by name and may offer more of them than the block has chunks, so
// an index past the end is expected here.
QStringList sectionLines(const NgCommandsView& view, std::size_t index) {
    if (index < view.Sections.size())
        return view.Sections[index];
    return {index == 0 ? kNoOptionsChunk : kNoLevelChunk};
}

// The document is held by reference and must outlive the dialog. view_ is built from the members
// document_ and plugins_, so it has to stay declared after them.
frmNgCommands::frmNgCommands(ScriptDocument& document, const QStringList& levelNames,
                             int selectedLevel, std::vector<ng::PluginNames> plugins,
                             PluginChooser choosePlugins, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmNgCommands>()), document_(document),
      plugins_(std::move(plugins)), view_(ngCommandsView(document_, plugins_)) {
    ui_->setupUi(this);
    ui_->lstExtraStrings->addItems(view_.ExtraStrings);
    ui_->cmbSection->addItem(QStringLiteral("Opzioni"));
    ui_->cmbSection->addItems(levelNames);
    // Level k is item k + 1: level 2 selects item 3, and -1 selects the options. "Opzioni" is
    // already in the box, so the upper bound is at least 0, as std::clamp needs.
    ui_->cmbSection->setCurrentIndex(
        std::clamp(selectedLevel + 1, 0, ui_->cmbSection->count() - 1));
    // Called directly because the selector's signal is not connected yet.
    showSection(ui_->cmbSection->currentIndex());
    connect(ui_->cmbSection, &QComboBox::currentIndexChanged, this, &frmNgCommands::showSection);
    connect(ui_->lstCommands, &QListWidget::currentRowChanged, this, &frmNgCommands::showLine);
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] { apply(Edit::Add); });
    connect(ui_->cmdChange, &QPushButton::clicked, this, [this] { apply(Edit::Change); });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] { apply(Edit::Remove); });
    connect(ui_->cmdUp, &QPushButton::clicked, this, [this] { apply(Edit::Up); });
    connect(ui_->cmdDown, &QPushButton::clicked, this, [this] { apply(Edit::Down); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Tested before the connection below moves the function away.
    ui_->cmdPluginFolder->setVisible(static_cast<bool>(choosePlugins));
    connect(ui_->cmdPluginFolder, &QPushButton::clicked, this,
            [this, choose = std::move(choosePlugins)] {
                auto chosen = choose();
                // A cancelled choice keeps the current names, while an empty list replaces them.
                // New names change only how lines are written and read, so the view is rebuilt but
                // edited is not emitted.
                if (!chosen)
                    return;
                plugins_ = std::move(*chosen);
                refresh(ui_->cmbSection->currentIndex(), ui_->lstCommands->currentRow());
            });
}

frmNgCommands::~frmNgCommands() = default;

void frmNgCommands::showSection(int index) {
    // Clearing can report row -1 to showLine while the widgets still have the previous section's
    // state. The row buttons are therefore worked out again at the end, after cmdAdd is set, since
    // enableRowCommands reads it.
    ui_->lstCommands->clear();
    if (index < 0)
        return;
    const auto section = static_cast<std::size_t>(index);
    ui_->lstCommands->addItems(sectionLines(view_, section));
    const bool editable = section < view_.Editable.size() && view_.Editable[section];
    ui_->txtCommand->setEnabled(editable);
    ui_->cmdAdd->setEnabled(editable);
    ui_->lblError->clear();
    enableRowCommands();
}

void frmNgCommands::showLine(int row) {
    // With no row selected the typed text stays, so emptying the list does not wipe it.
    if (row >= 0 && ui_->txtCommand->isEnabled())
        ui_->txtCommand->setText(ui_->lstCommands->item(row)->text());
    enableRowCommands();
}

// "Modifica" and "Rimuovi" need a command selected; "Su" and "Giù" a stored command with
// a stored neighbour that way (an on/off command has the table's place, not one of its
// own).
void frmNgCommands::enableRowCommands() {
    const int section = ui_->cmbSection->currentIndex();
    const int row = ui_->lstCommands->currentRow();
    // cmdAdd's enabled state stands for "this section is editable". The commands come from the
    // block because the view keeps only their text.
    const auto chunk =
        section >= 0 && ui_->cmdAdd->isEnabled()
            ? ng::sectionChunkOf(document_.ExtensionBlock, static_cast<std::size_t>(section))
            : std::nullopt;
    // Out-of-range positions give false, so the first and last rows need no special case. With two
    // stored commands followed by an on/off one, row 1 can move up but not down.
    const auto storedAt = [&](int at) {
        return chunk && at >= 0 && static_cast<std::size_t>(at) < chunk->Commands.size() &&
               !chunk->Commands[static_cast<std::size_t>(at)].Row->isSwitch();
    };
    const bool onACommand =
        chunk && row >= 0 && static_cast<std::size_t>(row) < chunk->Commands.size();
    ui_->cmdChange->setEnabled(onACommand);
    ui_->cmdRemove->setEnabled(onACommand);
    ui_->cmdUp->setEnabled(storedAt(row) && storedAt(row - 1));
    ui_->cmdDown->setEnabled(storedAt(row) && storedAt(row + 1));
}

// One edit of the section shown: the line read as the compiler reads a source's, the
// section's list changed, the block written back; or the reason under the line.
void frmNgCommands::apply(Edit edit) {
    const int section = ui_->cmbSection->currentIndex();
    auto chunk = ng::sectionChunkOf(document_.ExtensionBlock, static_cast<std::size_t>(section));
    if (section < 0 || !chunk)
        return;
    std::vector<ng::Command>& commands = chunk->Commands;
    const int row = ui_->lstCommands->currentRow();
    const bool onACommand = row >= 0 && static_cast<std::size_t>(row) < commands.size();
    const auto at = [&](int index) {
        return commands.begin() + index;
    };

    int selected = row;
    QString action;
    if (edit == Edit::Add || edit == Edit::Change) {
        if (edit == Edit::Change && !onACommand)
            return;
        const auto chunks = splitExtensionBlock(document_.ExtensionBlock);
        DocumentContext context = contextOf(document_, plugins_, *chunks);
        context.Context.ExtraStrings = context.Extra;
        char32_t refused = 0;
        const auto line = ui::toCp1252(ui_->txtCommand->text(), &refused);
        if (!line) {
            // U+03A9 shows as "03A9": the hex digits are upper-cased and padded to four with
            // zeros. The character is built from UCS-4 because it may need two UTF-16 units.
            ui_->lblError->setText(
                QStringLiteral("Il carattere '%1' (U+%2) non può essere scritto nel file.")
                    .arg(QString::fromUcs4(&refused, 1))
                    .arg(QString::number(static_cast<uint>(refused), 16).toUpper(), 4, u'0'));
            return;
        }
        if (const auto why = optionsOnlyRefusal(*line, section)) {
            ui_->lblError->setText(ui::italianText(*why));
            return;
        }
        const ng::ParsedLine parsed = ng::parseCommandLine(*line, context.Context);
        if (!parsed.Parsed) {
            ui_->lblError->setText(ui::italianText(parsed.Error));
            return;
        }
        // The old command goes first, so the new one takes its slot instead of standing beside it.
        if (edit == Edit::Change)
            commands.erase(at(row));
        // With 5 commands and row 2 selected, a change asks for position 2 and an addition for 3;
        // an addition with no command selected asks for 5. insertCommand returns the position
        // actually used, and that row is selected afterwards.
        const std::size_t wanted = edit == Edit::Change ? static_cast<std::size_t>(row)
                                   : onACommand         ? static_cast<std::size_t>(row) + 1
                                                        : commands.size();
        selected = static_cast<int>(ng::insertCommand(commands, wanted, *parsed.Parsed));
        action = edit == Edit::Add ? QStringLiteral("aggiunta di un comando NG")
                                   : QStringLiteral("modifica di un comando NG");
    } else {
        if (!onACommand)
            return;
        if (edit == Edit::Remove) {
            commands.erase(at(row));
            // The next command moves into the freed row and is selected. Removing row 4 of 5
            // selects row 3, and removing the only command gives -1, no selection.
            selected = std::min(row, static_cast<int>(commands.size()) - 1);
            action = QStringLiteral("rimozione di un comando NG");
        } else {
            // Only the stored commands have an order; on/off commands keep the table's.
            const int other = edit == Edit::Up ? row - 1 : row + 1;
            if (other < 0 || static_cast<std::size_t>(other) >= commands.size() ||
                commands[static_cast<std::size_t>(row)].Row->isSwitch() ||
                commands[static_cast<std::size_t>(other)].Row->isSwitch())
                return;
            std::iter_swap(at(row), at(other));
            selected = other;
            action = QStringLiteral("spostamento di un comando NG");
        }
    }
    // The document is still unchanged here, so a refusal only has to show its reason. The commands
    // are moved out and must not be used after this call.
    ng::SectionChange change = ng::withSectionCommands(
        document_.ExtensionBlock, static_cast<std::size_t>(section), std::move(commands));
    if (change.Refusal) {
        ui_->lblError->setText(ui::italianText(*change.Refusal));
        return;
    }
    // An edit that yields the same bytes, such as a change to an identical line, redraws the list
    // but is not announced as an edit.
    if (change.Block == document_.ExtensionBlock)
        return refresh(section, selected);
    document_.ExtensionBlock = std::move(change.Block);
    // Redrawn before the signal, so whoever receives it finds the dialog already matching the
    // document.
    refresh(section, selected);
    emit edited(action);
}

void frmNgCommands::refresh(int section, int row) {
    view_ = ngCommandsView(document_, plugins_);
    // Filling the list drops the selection, so the row is set afterwards. Selecting it also copies
    // the line, as decoded from the block, into the text box.
    showSection(section);
    ui_->lstCommands->setCurrentRow(row);
}

} // namespace quillmark::dialogs
