#include "dialogs/frmStrings.h"

#include "script/LanguageFile.h"
#include "ui/CenterForm.h"
#include "ui/Cp1252.h"
#include "ui/ListEntrySizes.h"
#include "ui_frmStrings.h"

#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace quillmark::dialogs {
namespace {

// What a multi-line box holds for a line break between two paragraphs, and for a
// line break inside one (Shift+Enter); both are stored as a line feed.
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kCarriageReturnSymbol = 0x240D;

} // namespace

QString editBoxText(const Text& string) {
    QString text = ui::shownText(string);
    text.replace(QChar(u'\r'), QChar(kCarriageReturnSymbol));
    return text;
}

QString stringOfEditBox(const QString& boxText) {
    QString text = boxText;
    text.replace(QChar(kParagraphSeparator), QChar(u'\n'));
    text.replace(QChar(kLineSeparator), QChar(u'\n'));
    text.replace(QChar(kCarriageReturnSymbol), QChar(u'\r'));
    return text;
}

ApplyResult applyString(std::vector<Text>& strings, int index, const QString& text) {
    if (index < 0 || static_cast<std::size_t>(index) >= strings.size())
        return {ApplyResult::NoTarget};
    char32_t refused = 0;
    auto bytes = ui::toCp1252(text, &refused);
    if (!bytes)
        return {ApplyResult::Refused, refused};
    // A character of the code page that the language file still cannot hold.
    if (const auto at = bytes->find(kUnstorableStringByte); at != std::string::npos)
        return {ApplyResult::Refused,
                ui::fromCp1252(std::string_view(*bytes).substr(at, 1)).at(0).unicode()};
    bytes->push_back('\0');
    strings[static_cast<std::size_t>(index)] = std::move(*bytes);
    return {ApplyResult::Applied};
}

QString refusedCharacterMessage(char32_t character) {
    return QStringLiteral("Stringa non valida\n\nIl carattere '") +
           QString::fromUcs4(&character, 1) + QStringLiteral("' (U+") +
           QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, u'0') +
           QStringLiteral(") non può essere scritto nel file della lingua");
}

int findString(const QStringList& texts, const QString& needle, int after,
               FindDirection direction) {
    const auto count = static_cast<int>(texts.size());
    if (needle.isEmpty() || count == 0)
        return -1;
    const int step = direction == FindDirection::Forward ? 1 : -1;
    // Nothing selected: from either end of the list.
    int row =
        after < 0 || after >= count ? (direction == FindDirection::Forward ? -1 : count) : after;
    for (int tried = 0; tried < count; ++tried) {
        row = (row + step + count) % count;
        if (texts[row].contains(needle, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

StringGroup groupOf(const StringTable& texts, std::size_t index) {
    const std::array<std::pair<std::int16_t, StringGroup>, 3> groups = {
        std::pair{texts.NumGeneric, StringGroup::Generic},
        std::pair{texts.NumPSX, StringGroup::PSX}, std::pair{texts.NumPC, StringGroup::PC}};
    std::size_t end = 0;
    for (const auto& [size, group] : groups) {
        end += static_cast<std::size_t>(std::max<std::int16_t>(size, 0));
        if (index < end)
            return group;
    }
    return StringGroup::None;
}

QString stringLabel(const StringTable& texts, std::size_t index) {
    static const std::array<const char*, 4> groupNames = {" – gruppo generico", " – gruppo PSX",
                                                          " – gruppo PC", ""};
    return QStringLiteral("Indice ") + QString::number(index) +
           QString::fromUtf8(groupNames[static_cast<std::size_t>(groupOf(texts, index))]);
}

frmStrings::frmStrings(StringTable& texts, ui::Prompter& prompter, QWidget* parent,
                       std::shared_ptr<ui::EntrySizes> entrySizes)
    : QDialog(parent), ui_(std::make_unique<Ui::frmStrings>()), texts_(texts), prompter_(prompter) {
    ui_->setupUi(this);
    // "Applica" refills the list for one changed text: the others keep their sizes.
    // Each entry shows its index, the number SCRIPT.DAT refers to it by, beside it.
    ui::measureEntriesOnce(*ui_->lstStrings,
                           entrySizes ? std::move(entrySizes) : std::make_shared<ui::EntrySizes>(),
                           ui::EntryNumbers::Shown);
    // A fixed-size tool window: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(480, 500);
    ui::CenterForm(*this);

    const std::array<QPushButton*, 5> accents = {ui_->Command4, ui_->Command5, ui_->Command6,
                                                 ui_->Command7, ui_->Command8};
    for (std::size_t i = 0; i < accents.size(); ++i) {
        const char code = kAccentCodes[i];
        connect(accents[i], &QPushButton::clicked, this, [this, code] { appendAccent(code); });
    }
    connect(ui_->lstStrings, &QListWidget::currentRowChanged, this,
            &frmStrings::showSelectedString);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmStrings::applyCommand);

    // Found as it is typed, from the shown string on; Enter and the buttons go on to the
    // next or back to the previous one. Ctrl+F goes to the search box.
    connect(ui_->txtFind, &QLineEdit::textChanged, this,
            [this] { find(ui_->lstStrings->currentRow() - 1, FindDirection::Forward); });
    connect(ui_->txtFind, &QLineEdit::returnPressed, this,
            [this] { find(ui_->lstStrings->currentRow(), FindDirection::Forward); });
    connect(ui_->cmdFindNext, &QPushButton::clicked, this,
            [this] { find(ui_->lstStrings->currentRow(), FindDirection::Forward); });
    connect(ui_->cmdFindPrevious, &QPushButton::clicked, this,
            [this] { find(ui_->lstStrings->currentRow(), FindDirection::Backward); });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        ui_->txtFind->setFocus(Qt::ShortcutFocusReason);
        ui_->txtFind->selectAll();
    });

    connect(ui_->Command2, &QPushButton::clicked, this, &frmStrings::okCommand);
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);

    fillList();
    // Shows the first string in the edit box; an empty table leaves both empty.
    if (ui_->lstStrings->count() > 0)
        ui_->lstStrings->setCurrentRow(0);
}

frmStrings::~frmStrings() = default;

void frmStrings::fillList() {
    shown_ = ui::shownTexts(texts_.Strings);
    ui_->lstStrings->clear();
    ui_->lstStrings->addItems(shown_);
}

void frmStrings::showSelectedString(int row) {
    showFound();
    if (row < 0 || static_cast<std::size_t>(row) >= texts_.Strings.size()) {
        ui_->lblString->clear();
        return;
    }
    ui_->lblString->setText(stringLabel(texts_, static_cast<std::size_t>(row)));
    ui_->txtString->setPlainText(editBoxText(texts_.Strings[static_cast<std::size_t>(row)]));
}

void frmStrings::find(int after, FindDirection direction) {
    const int row = findString(shown_, ui_->txtFind->text(), after, direction);
    if (row >= 0 && row != ui_->lstStrings->currentRow()) {
        ui_->lstStrings->setCurrentRow(row);
        ui_->lstStrings->scrollToItem(ui_->lstStrings->item(row));
    }
    showFound();
}

// How many strings hold the searched text, and which of them is shown: "3 di 12".
void frmStrings::showFound() {
    const QString needle = ui_->txtFind->text();
    if (needle.isEmpty()) {
        ui_->lblFound->clear();
        return;
    }
    const int current = ui_->lstStrings->currentRow();
    int matches = 0;
    int rank = 0;
    for (int row = 0; row < static_cast<int>(shown_.size()); ++row) {
        if (!shown_[row].contains(needle, Qt::CaseInsensitive))
            continue;
        ++matches;
        if (row == current)
            rank = matches;
    }
    if (matches == 0)
        ui_->lblFound->setText(QStringLiteral("Nessuna stringa contiene il testo cercato"));
    else if (rank == 0)
        ui_->lblFound->setText(QStringLiteral("Stringhe trovate: %1").arg(matches));
    else
        ui_->lblFound->setText(QStringLiteral("%1 di %2").arg(rank).arg(matches));
}

// At the end of the text, wherever the caret is; the caret stays where it was.
void frmStrings::appendAccent(char code) {
    QTextCursor end(ui_->txtString->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ui::fromCp1252(std::string_view(&code, 1)));
}

// The selected string, or -1. After "Applica" refills the list nothing is selected
// until the user chooses a string again; "Applica" then has no target and does nothing.
int frmStrings::selectedRow() const {
    const auto selected = ui_->lstStrings->selectedItems();
    return selected.isEmpty() ? -1 : ui_->lstStrings->row(selected.front());
}

void frmStrings::applyCommand() {
    const ApplyResult result = applyString(
        texts_.Strings, selectedRow(), stringOfEditBox(ui_->txtString->document()->toRawText()));
    switch (result.status) {
    case ApplyResult::Refused:
        prompter_.message(ui::MessageIcon::Error, QStringLiteral("Errore"),
                          refusedCharacterMessage(result.refused));
        return;
    case ApplyResult::NoTarget:
        return;
    case ApplyResult::Applied:
        emit stringApplied(selectedRow());
        fillList();
        return;
    }
}

// What the box holds and was not applied is dropped.
void frmStrings::okCommand() {
    emit stringsConfirmed();
    accept();
}

} // namespace quillmark::dialogs
