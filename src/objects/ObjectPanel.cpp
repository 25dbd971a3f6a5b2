#include "objects/ObjectPanel.h"

#include "script/ObjectList.h"
#include "script/ScriptError.h"
#include "ui/Cp1252.h"
#include "ui/Failure.h"
#include "ui/NumberBox.h"
#include "ui/NumberText.h"
#include "ui/NumberValidator.h"
#include "ui_ObjectPanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmark::objects {
namespace {

// Sizes of the rows' columns: "Tipo", "ID", "Nome", "Pezzo", "Indice".
constexpr std::array<int, 5> kColumnWidths = {100, 27, 400, 53, 53};
enum Column { TypeColumn, IdColumn, NameColumn, PieceColumn, IndexColumn };

// How a row names each kind; the kind selector writes them without the blank.
constexpr std::array<const char*, kObjectKindCount> kRowTexts = {
    "Puzzle", "Key", "Pickup", "Puzzle Combo", "Key Combo", "Pickup Combo", "Examine",
};
constexpr std::array<int, kObjectKindCount> kKindIcons = {1, 2, 3, 1, 2, 3, 3};

const QString kListFull = QStringLiteral("Impossibile aggiungere più di 145 oggetti per livello");

QPixmap blankPicture() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    return picture;
}

// A cogwheel of `teeth` teeth around `centre`, with a hole through its middle.
QPainterPath cogwheel(QPointF centre, double radius, int teeth) {
    QPainterPath wheel;
    const double toothDepth = radius * 0.35;
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = 2 * std::numbers::pi * i / (teeth * 4.0);
        const double r = (i % 4 == 1 || i % 4 == 2) ? radius : radius - toothDepth;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            wheel.moveTo(point);
        else
            wheel.lineTo(point);
    }
    wheel.closeSubpath();
    const double hole = radius * 0.3;
    wheel.addEllipse(centre, hole, hole);
    return wheel;
}

QIcon cogwheelsIcon() {
    QPixmap picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
    painter.setBrush(QColor(0xA0, 0xA0, 0xA0));
    painter.drawPath(cogwheel({5.8, 5.8}, 5.2, 8));
    painter.setBrush(QColor(0xC8, 0xC8, 0xC8));
    painter.drawPath(cogwheel({11.6, 11.4}, 4.0, 6));
    return QIcon(picture);
}

QIcon keyIcon() {
    QPixmap picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x6B, 0x4A, 0x10), 0.8));
    painter.setBrush(QColor(0xD4, 0xA5, 0x30));
    QPainterPath key;
    key.addEllipse(QPointF(4.5, 7.5), 3.8, 3.8);
    key.addRect(QRectF(7.5, 6.2, 8.0, 2.6));  // the shaft
    key.addRect(QRectF(11.0, 8.8, 1.6, 3.0)); // the bit
    key.addRect(QRectF(13.5, 8.8, 1.6, 2.2));
    key.setFillRule(Qt::WindingFill);
    painter.drawPath(key.simplified());
    painter.setBrush(Qt::transparent);
    painter.setPen(QPen(QColor(0x6B, 0x4A, 0x10), 0.9));
    painter.drawEllipse(QPointF(4.0, 7.5), 1.4, 1.4);
    return QIcon(picture);
}

QIcon pickAndBallIcon() {
    QPixmap picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pick: a wooden handle and an iron head across its top.
    painter.setPen(QPen(QColor(0x8B, 0x5A, 0x2B), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.0, 14.5), QPointF(7.5, 2.5));
    QPainterPath head;
    head.moveTo(1.0, 3.5);
    head.quadTo(7.0, -0.5, 12.0, 4.5);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x58), 1.7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(head);
    // The ball, lit from the top left.
    QRadialGradient shade(QPointF(10.8, 9.6), 4.5);
    shade.setColorAt(0, QColor(0xFF, 0x90, 0x90));
    shade.setColorAt(1, QColor(0xC0, 0x10, 0x10));
    painter.setPen(QPen(QColor(0x70, 0x00, 0x00), 0.7));
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(12.0, 11.5), 3.6, 3.6);
    return QIcon(picture);
}

bool isValidKind(int kind) {
    return kind >= 0 && kind < kObjectKindCount;
}

// Selects `entry`, or nothing when the list has no such entry.
void selectEntry(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry >= 0 && entry < combo->count() ? entry : -1);
}

// Whether the entry can be saved: a kind, an ID and (for the combos) a piece that
// the level block has an opcode for. What the clipboard holds before any "Copia" (an
// all-zero Puzzle, ID 0) is not.
bool isComplete(const ObjectEntry& entry) {
    if (!isValidObjectKind(entry.Kind) || entry.ID < 1 || entry.ID > objectKindIdCount(entry.Kind))
        return false;
    return objectKindHasPieces(entry.Kind) ? entry.Piece == 1 || entry.Piece == 2
                                           : entry.Piece == 0;
}

} // namespace

QIcon objectIcon(int number) {
    static const std::array<QIcon, 3> icons = {cogwheelsIcon(), keyIcon(), pickAndBallIcon()};
    Q_ASSERT(number >= 1 && number <= 3);
    return icons[static_cast<std::size_t>(number - 1)];
}

ObjectPanel::ObjectPanel(ui::Prompter& prompter, ObjectClipboard& clipboard, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ObjectPanel>()), prompter_(prompter),
      clipboard_(clipboard) {
    ui_->setupUi(this);
    values_ = {ui_->txtObj_0, ui_->txtObj_1, ui_->txtObj_2,
               ui_->txtObj_3, ui_->txtObj_4, ui_->txtObj_5};
    // Four hexadecimal digits at most; once left, a box shows the value it gives.
    for (QLineEdit* box : values_) {
        ui::makeRoomFor(*box, QStringLiteral("DDDD"));
        box->setValidator(new ui::NumberValidator(ui::kHexWordField, box));
        ui::onCommit(*box,
                     [box] { box->setText(ui::FormatHexWord(ui::ParseHexWord(box->text()))); });
    }
    // Qt's drop-down arrow takes more room than the old toolkit's: at the 81 pixels
    // laid out for it the kind list would show "PuzzleComb". It is as wide as its
    // longest kind.
    ui_->cmbType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui_->cmbType->setFixedWidth(
        std::max(ui_->cmbType->minimumWidth(), ui_->cmbType->sizeHint().width()));

    QHeaderView* header = ui_->lstObj->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    for (std::size_t i = 0; i < kColumnWidths.size(); ++i)
        ui_->lstObj->setColumnWidth(static_cast<int>(i), kColumnWidths[i]);
    ui_->lstObj->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_->lstObj->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The edit row has no labels: each input is named for a screen reader.
    ui_->lstObj->setAccessibleName(QStringLiteral("Oggetti"));
    ui_->cmbType->setAccessibleName(QStringLiteral("Tipo"));
    ui_->cmbID->setAccessibleName(QStringLiteral("ID"));
    ui_->cmbCombo->setAccessibleName(QStringLiteral("Pezzo"));
    ui_->cmbString->setAccessibleName(QStringLiteral("Nome"));
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i]->setAccessibleName(QStringLiteral("Valore: ") + QString::number(i + 1));

    chooseKind(0);
    connectHandlers();
}

ObjectPanel::~ObjectPanel() = default;

QList<QWidget*> ObjectPanel::readingOrder() const {
    QList<QWidget*> order = {ui_->lstObj, ui_->cmbType, ui_->cmbID, ui_->cmbCombo, ui_->cmbString};
    order.append({values_.begin(), values_.end()});
    order.append({ui_->Command5, ui_->Command12, ui_->Command14, ui_->Command17, ui_->Command18});
    return order;
}

// A new pair starts with the edit row as the form first shows it: nothing of the last
// pair's object stays to be added to this one unseen.
void ObjectPanel::setDocument(ScriptDocument* document) {
    document_ = document;
    levelIndex_.reset();
    ui_->lstObj->clear();
    for (QLineEdit* box : values_)
        box->setText(QStringLiteral("0000")); // as the form shows them first
    ui_->cmbString->setCurrentIndex(ui_->cmbString->count() > 0 ? 0 : -1);
    showPasteState();
}

// "Incolla" follows the clipboard, not the level: it is enabled while a level is shown
// and something was copied, in this pair or another (a name index the pair's strings
// lack shows as an empty name and is kept).
void ObjectPanel::showPasteState() {
    ui_->Command18->setEnabled(level() != nullptr && isComplete(clipboard_.Entry));
}

LevelRecord* ObjectPanel::level() {
    if (document_ == nullptr || !levelIndex_ || *levelIndex_ >= document_->Levels.size())
        return nullptr;
    return &document_->Levels[*levelIndex_];
}

// "Modifica" and "Rimuovi" only where the level has an object to change or remove.
void ObjectPanel::enableCommands() {
    ui_->lstObj->setEnabled(true);
    ui_->Command5->setEnabled(true);
    const bool any = level() != nullptr && !level()->Objects.empty();
    ui_->Command12->setEnabled(any);
    ui_->Command14->setEnabled(any);
}

void ObjectPanel::fillStrings() {
    ui_->cmbString->clear();
    if (document_ != nullptr)
        ui_->cmbString->addItems(ui::shownTexts(document_->Texts.Strings));
}

QString ObjectPanel::nameOf(std::int16_t stringIndex) const {
    // The selector holds every string: an index it lacks (-1, or one beyond a
    // language file shorter than the script expects) has no name.
    return stringIndex >= 0 && stringIndex < ui_->cmbString->count()
               ? ui_->cmbString->itemText(stringIndex)
               : QString();
}

void ObjectPanel::showRow(QTreeWidgetItem& row, const ObjectEntry& entry, std::size_t index) const {
    const auto kind = static_cast<int>(entry.Kind);
    if (isValidKind(kind)) {
        row.setText(TypeColumn, QString::fromLatin1(kRowTexts[static_cast<std::size_t>(kind)]));
        row.setIcon(TypeColumn, objectIcon(kKindIcons[static_cast<std::size_t>(kind)]));
    } else {
        row.setText(TypeColumn, QString());
        row.setIcon(TypeColumn, QIcon());
    }
    row.setText(IdColumn, QString::number(entry.ID));
    row.setText(NameColumn, nameOf(entry.StringIndex));
    row.setText(PieceColumn, objectKindHasPieces(entry.Kind)
                                 ? QStringLiteral("Pezzo ") + QString::number(entry.Piece)
                                 : QString());
    row.setText(IndexColumn, QString::number(index));
}

void ObjectPanel::FillObjectList(std::size_t levelIndex) {
    levelIndex_ = levelIndex;
    refilling_ = true;
    ui_->lstObj->clear();
    const LevelRecord* lvl = level();
    const bool any = lvl != nullptr && !lvl->Objects.empty();
    if (lvl != nullptr) {
        QList<QTreeWidgetItem*> rows;
        rows.reserve(static_cast<qsizetype>(lvl->Objects.size()));
        for (std::size_t i = 0; i < lvl->Objects.size(); ++i) {
            auto* row = new QTreeWidgetItem;
            showRow(*row, lvl->Objects[i], i);
            rows.push_back(row);
        }
        ui_->lstObj->addTopLevelItems(rows);
        // The name selector is left on the last listed object's name.
        if (any)
            selectEntry(ui_->cmbString, lvl->Objects.back().StringIndex);
    }
    refilling_ = false;

    ui_->Command17->setEnabled(any);
    showPasteState();
    ui_->Command12->setEnabled(any);
    ui_->Command14->setEnabled(any);

    ui_->cmbType->setCurrentIndex(0);
    chooseKind(0);
    ui_->cmbID->setCurrentIndex(0);
    ui_->cmbCombo->setCurrentIndex(0);
}

void ObjectPanel::connectHandlers() {
    connect(ui_->cmbType, &QComboBox::activated, this, [this](int kind) { chooseKind(kind); });
    // A click fills the edit row even from the row already selected; the keyboard
    // moves the selection.
    connect(ui_->lstObj, &QTreeWidget::itemClicked, this, [this] { showSelectedRow(); });
    connect(ui_->lstObj, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!refilling_)
            showSelectedRow();
    });
    ui_->lstObj->viewport()->installEventFilter(this);
    ui_->lstObj->header()->installEventFilter(this);

    // Each command that changes the level's objects is told after it ran, by its name.
    const auto command = [this](QPushButton* button, void (ObjectPanel::*run)(),
                                const char* action) {
        connect(button, &QPushButton::clicked, this, [this, run, action] {
            (this->*run)();
            if (action != nullptr)
                emit edited(QString::fromUtf8(action));
        });
    };
    command(ui_->Command5, &ObjectPanel::add, "aggiunta di un oggetto");
    command(ui_->Command12, &ObjectPanel::change, "modifica di un oggetto");
    command(ui_->Command14, &ObjectPanel::remove, "rimozione di un oggetto");
    command(ui_->Command17, &ObjectPanel::copy, nullptr); // the clipboard is not the pair's
    command(ui_->Command18, &ObjectPanel::paste, "incolla di un oggetto");
}

bool ObjectPanel::eventFilter(QObject* watched, QEvent* event) {
    // Any press on the list, on a row or not, enables "Modifica" while there is an
    // object to change.
    if (event->type() == QEvent::MouseButtonPress && ui_->lstObj->isEnabled() &&
        level() != nullptr && !level()->Objects.empty())
        ui_->Command12->setEnabled(true);
    return QWidget::eventFilter(watched, event);
}

void ObjectPanel::chooseKind(int kind) {
    if (!isValidKind(kind))
        return;
    // The ID selector always keeps a selection, so that no entry without an ID (which
    // the level block has no opcode for) can be made.
    const int ids = objectKindIdCount(static_cast<ObjectKind>(kind));
    ui_->cmbID->clear();
    for (int id = 1; id <= ids; ++id)
        ui_->cmbID->addItem(QString::number(id));
    ui_->cmbID->setCurrentIndex(0);
    ui_->cmbCombo->setEnabled(objectKindHasPieces(static_cast<ObjectKind>(kind)));
}

std::optional<std::size_t> ObjectPanel::selectedIndex() const {
    const QList<QTreeWidgetItem*> selected = ui_->lstObj->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int row = ui_->lstObj->indexOfTopLevelItem(selected.front());
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void ObjectPanel::showSelectedRow() {
    const LevelRecord* lvl = level();
    const auto index = selectedIndex();
    if (lvl == nullptr || !index || *index >= lvl->Objects.size())
        return;
    const ObjectEntry& entry = lvl->Objects[*index];
    const auto kind = static_cast<int>(entry.Kind);
    if (!isValidKind(kind))
        return;
    // The kind first: choosing it rebuilds the ID list.
    ui_->cmbType->setCurrentIndex(kind);
    chooseKind(kind);
    if (entry.ID >= 1 && entry.ID <= ui_->cmbID->count())
        ui_->cmbID->setCurrentIndex(entry.ID - 1);
    selectEntry(ui_->cmbString, entry.StringIndex);
    if (objectKindHasPieces(entry.Kind) && (entry.Piece == 1 || entry.Piece == 2))
        ui_->cmbCombo->setCurrentIndex(entry.Piece - 1);
    for (std::size_t k = 0; k < values_.size(); ++k)
        values_[k]->setText(ui::FormatHexWord(entry.Values[k]));
}

ObjectEntry ObjectPanel::editedEntry() const {
    ObjectEntry entry;
    entry.Kind = static_cast<ObjectKind>(ui_->cmbType->currentIndex());
    entry.ID = static_cast<std::uint8_t>(ui_->cmbID->currentIndex() + 1);
    entry.StringIndex = static_cast<std::int16_t>(ui_->cmbString->currentIndex());
    entry.Piece = objectKindHasPieces(entry.Kind)
                      ? static_cast<std::uint8_t>(ui_->cmbCombo->currentIndex() + 1)
                      : std::uint8_t{0};
    for (std::size_t k = 0; k < values_.size(); ++k)
        entry.Values[k] = ui::ParseHexWord(values_[k]->text());
    Q_ASSERT(isComplete(entry));
    return entry;
}

bool ObjectPanel::refuseWhenFull(const LevelRecord& lvl, const ObjectEntry& entry) {
    if (lvl.Objects.size() >= kMaxObjects) {
        prompter_.message(ui::MessageIcon::Error, QStringLiteral("Errore"), kListFull);
        return true;
    }
    // A kind holds no more objects than its item table, which the save builds from the
    // list: the save's own check, with its message, on the objects of the new one's
    // kind. (Other kinds are left to the save: "Modifica" may have overfilled one.)
    std::vector<ObjectEntry> sameKind;
    for (const ObjectEntry& listed : lvl.Objects)
        if (listed.Kind == entry.Kind)
            sameKind.push_back(listed);
    sameKind.push_back(entry);
    try {
        rebuildItemTables(sameKind, *levelIndex_);
    } catch (const ScriptError& error) {
        ui::showFailure(prompter_, ui::failureOf(error));
        return true;
    }
    return false;
}

void ObjectPanel::add() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    const ObjectEntry entry = editedEntry();
    if (refuseWhenFull(*lvl, entry))
        return;
    lvl->Objects.push_back(entry);
    ui_->Command17->setEnabled(true);
    showPasteState();
    emit refreshRequested();
}

void ObjectPanel::change() {
    LevelRecord* lvl = level();
    const auto index = selectedIndex();
    if (lvl == nullptr || !index || *index >= lvl->Objects.size())
        return;
    ObjectEntry& entry = lvl->Objects[*index];
    entry = editedEntry();
    showRow(*ui_->lstObj->topLevelItem(static_cast<int>(*index)), entry, *index);
}

void ObjectPanel::remove() {
    LevelRecord* lvl = level();
    const auto index = selectedIndex();
    if (lvl == nullptr || !index || *index >= lvl->Objects.size())
        return;
    const QTreeWidgetItem* row = ui_->lstObj->topLevelItem(static_cast<int>(*index));
    const QString question =
        QStringLiteral("Sei sicuro di rimuovere ") + row->text(TypeColumn) + QStringLiteral(" #") +
        row->text(IdColumn) + QStringLiteral(" ''") + row->text(NameColumn) +
        QStringLiteral("''?\n\nAttenzione: l'eliminazione di un oggetto è irreversibile.");
    if (!prompter_.askYesNo(QStringLiteral("Conferma"), question))
        return;
    lvl->Objects.erase(lvl->Objects.begin() + static_cast<std::ptrdiff_t>(*index));
    emit refreshRequested();
}

void ObjectPanel::copy() {
    clipboard_.Entry = editedEntry();
    clipboard_.Filled = true;
    showPasteState();
}

void ObjectPanel::paste() {
    LevelRecord* lvl = level();
    // Before any "Copia" the clipboard holds an object without an ID: nothing to paste.
    // A load clears Filled but keeps the entry, which still pastes.
    if (lvl == nullptr || !isComplete(clipboard_.Entry) || refuseWhenFull(*lvl, clipboard_.Entry))
        return;
    lvl->Objects.push_back(clipboard_.Entry);
    emit refreshRequested();
}

} // namespace quillmark::objects
