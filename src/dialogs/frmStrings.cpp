#include "dialogs/frmStrings.h"

#include "script/LanguageFile.h"
#include "ui/CenterForm.h"
#include "ui/Cp1252.h"
#include "ui/ListEntrySizes.h"
#include "ui_frmStrings.h"

#include <QTextCursor>
#include <QTextDocument>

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

frmStrings::frmStrings(StringTable& texts, ui::Prompter& prompter, QWidget* parent,
                       std::shared_ptr<ui::EntrySizes> entrySizes)
    : QDialog(parent), ui_(std::make_unique<Ui::frmStrings>()), texts_(texts), prompter_(prompter) {
    ui_->setupUi(this);
    // "Applica" refills the list for one changed text: the others keep their sizes.
    ui::measureEntriesOnce(*ui_->lstStrings,
                           entrySizes ? std::move(entrySizes) : std::make_shared<ui::EntrySizes>());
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
    connect(ui_->Command2, &QPushButton::clicked, this, &frmStrings::okCommand);
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);

    fillList();
    // Shows the first string in the edit box; an empty table leaves both empty.
    if (ui_->lstStrings->count() > 0)
        ui_->lstStrings->setCurrentRow(0);
}

frmStrings::~frmStrings() = default;

void frmStrings::fillList() {
    ui_->lstStrings->clear();
    ui_->lstStrings->addItems(ui::shownTexts(texts_.Strings));
}

void frmStrings::showSelectedString(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= texts_.Strings.size())
        return;
    ui_->txtString->setPlainText(editBoxText(texts_.Strings[static_cast<std::size_t>(row)]));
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
