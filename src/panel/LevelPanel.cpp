#include "panel/LevelPanel.h"

#include "script/LevelAttributes.h"
#include "ui/Cp1252.h"
#include "ui/NumberBox.h"
#include "ui/NumberText.h"
#include "ui/NumberValidator.h"
#include "ui_LevelPanel.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <limits>

namespace quillmark::panel {
namespace {

using ui::leadingNumber;
using ui::numericValue;
using ui::wholeNumber;

constexpr int kMaxResidentCutsShown = 4;
constexpr int kMaxByte = 255;

const QString kOver255 = QStringLiteral("Impossibile impostare un numero maggiore di 255");
const QString kNotNumeric = QStringLiteral("Devi inserire un valore numerico");
const QString kRoomOver255 = QStringLiteral("Il numero massimo di stanze in Tomb Raider è 255");
const QString kUVRotateZero = QStringLiteral(
    "Inserisci nella casella un valore da 1 a 255: UVRotate 0 non viene scritto nel file");

// What each control's edit is called in "Annulla ..." and "Ripeti ...", by the name of
// the control or of its array (txtCamera for txtCamera_0 ... txtCamera_6). The tick and
// the boxes of one attribute make the same edit.
struct ActionName {
    const char* control;
    const char* action;
};
constexpr ActionName kActionNames[] = {
    {"cmbFN", "modifica del file del livello"},
    {"txtTrack", "modifica della traccia audio"},
    {"cmbName", "modifica del nome del livello"},
    {"txtCamera", "modifica della telecamera di caricamento"},
    {"chkHorizon", "modifica dell'opzione Orizzonte"},
    {"chkCol", "modifica dell'opzione Alone biancastro sull'orizzonte"},
    {"chkTrain", "modifica dell'opzione Treno"},
    {"chkTimer", "modifica dell'opzione Timer"},
    {"chkY", "modifica dell'opzione Lara giovane"},
    {"chkLight", "modifica dell'opzione Temporale"},
    {"chkHorus", "modifica dell'opzione Rimuovi amuleto di Horus dall'inventario"},
    {"chkPulse", "modifica dell'opzione Pulse"},
    {"check1", "modifica di ResetHUB"},
    {"txtResetHUB", "modifica di ResetHUB"},
    {"chkMirror", "modifica dello specchio"},
    {"txtMirrorRoom", "modifica dello specchio"},
    {"txtMirrorValue", "modifica dello specchio"},
    {"Command10", "modifica dello specchio"},
    {"chkUV", "modifica di UVRotate"},
    {"txtUV", "modifica di UVRotate"},
    {"cmbLegend", "modifica della legenda"},
    {"chkFog", "modifica della nebbia"},
    {"txtFog", "modifica della nebbia"},
    {"chkLayer1", "modifica di Layer1"},
    {"txtLayer1", "modifica di Layer1"},
    {"chkLayer2", "modifica di Layer2"},
    {"txtLayer2", "modifica di Layer2"},
    {"chkLens", "modifica di LensFlare"},
    {"txtL", "modifica di LensFlare"},
    {"cmbCut", "modifica della cutscene all'inizio del livello"},
    {"cmbFMV", "modifica dell'FMV"},
    {"Command3", "aggiunta di una cutscene"},
    {"Command4", "rimozione di una cutscene"},
};

// The name of the edit a control makes. A control the table does not name still makes
// an edit (the history records whatever changed the level), under a plain name.
QString actionOf(const QString& name) {
    const QString array = name.section(u'_', 0, 0);
    for (const ActionName& entry : kActionNames)
        if (array == QLatin1String(entry.control))
            return QString::fromUtf8(entry.action);
    return QStringLiteral("modifica del livello");
}

// The text a byte box with a message goes on with: a number above 255 is taken as
// "255", the number the message says it becomes.
QString asAtMost255(const QString& text) {
    return leadingNumber(text) > kMaxByte ? QStringLiteral("255") : text;
}

// The small film frame shown beside each resident cutscene.
QIcon cutsceneIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x38));
    painter.drawRoundedRect(QRectF(1, 2, 14, 12), 2, 2);
    painter.setBrush(QColor(0xF0, 0xE6, 0xC8));
    for (int x = 3; x < 14; x += 3) {
        painter.drawRect(QRectF(x, 3, 1.5, 1.5));
        painter.drawRect(QRectF(x, 11.5, 1.5, 1.5));
    }
    painter.setBrush(QColor(0x6C, 0xA8, 0xD8));
    painter.drawRect(QRectF(3, 5.5, 10, 5));
    return QIcon(picture);
}

// The value a box of a field of width [min, max] stores. A box whose number lies
// outside the width is clamped, and then shows the clamped value: nothing wraps.
std::int64_t storedValue(QLineEdit* box, std::int64_t min, std::int64_t max) {
    const double typed = leadingNumber(box->text());
    const std::int64_t value = wholeNumber(typed, min, max);
    if (static_cast<double>(value) != std::nearbyint(typed))
        box->setText(QString::number(value));
    return value;
}

template <class T> T storedValueOf(QLineEdit* box) {
    return static_cast<T>(
        storedValue(box, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

void showNumber(QLineEdit* box, std::int64_t value) {
    box->setText(QString::number(value));
}

// Selects `entry`, or nothing when the list has no such entry: the stored index is
// kept as it is and shown as an empty selection.
void selectEntry(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry < combo->count() ? entry : -1);
}

// ResetHUB, the sky layers and the lens flare are each two things in the file: an opcode
// with its values and a bit of the options word, which makes the game act on it. A tick
// shows both: checked, unchecked, or half when a file (one made by an older editor, say)
// has one without the other.
Qt::CheckState tickState(const LevelRecord& lvl, CoupledSetting setting) {
    switch (couplingOf(lvl, setting)) {
    case Coupling::On:
        return Qt::Checked;
    case Coupling::Off:
        return Qt::Unchecked;
    case Coupling::OneWithoutTheOther:
        break;
    }
    return Qt::PartiallyChecked;
}

// Gives the level ResetHUB with `value`, opcode and bit together, or neither.
void setResetHub(LevelRecord& lvl, bool on, std::uint8_t value) {
    setCoupled(lvl, CoupledSetting::ResetHUB, on);
    lvl.ResetHUB = on ? value : std::uint8_t{0};
}

// UVRotate is in the file exactly when its number is not 0: the writer, like the game's
// own compilers, writes no UVRotate 0. So the number alone decides, and the present
// flag is kept equal to it.
void setUVRotate(LevelRecord& lvl, std::uint8_t value) {
    lvl.UVRotate = value;
    lvl.UVRotateEx = value != 0;
}

} // namespace

LevelPanel::LevelPanel(ui::Prompter& prompter, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::LevelPanel>()), prompter_(prompter) {
    ui_->setupUi(this);
    camera_ = {ui_->txtCamera_0, ui_->txtCamera_1, ui_->txtCamera_2, ui_->txtCamera_3,
               ui_->txtCamera_4, ui_->txtCamera_5, ui_->txtCamera_6};
    layer1_ = {ui_->txtLayer1_0, ui_->txtLayer1_1, ui_->txtLayer1_2, ui_->txtLayer1_3};
    layer2_ = {ui_->txtLayer2_0, ui_->txtLayer2_1, ui_->txtLayer2_2, ui_->txtLayer2_3};
    lensFlare_ = {ui_->txtL_0, ui_->txtL_1, ui_->txtL_2, ui_->txtL_3, ui_->txtL_4, ui_->txtL_5};
    fog_ = {ui_->txtFog_0, ui_->txtFog_1, ui_->txtFog_2};

    // Long strings must not widen the panel beyond its frame.
    for (QComboBox* list : {ui_->cmbFN, ui_->cmbName, ui_->cmbLegend}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(8);
    }
    for (int fmv = 31; fmv <= 127; ++fmv)
        ui_->cmbFMV->addItem(QString::number(fmv));

    // Boxes that share one label are told apart by their position.
    const auto name = [](const auto& boxes, const QString& label) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setAccessibleName(label + QStringLiteral(": ") + QString::number(i + 1));
    };
    name(camera_, QStringLiteral("Telecamera di caricamento"));
    name(layer1_, QStringLiteral("Layer1"));
    name(layer2_, QStringLiteral("Layer2"));
    name(lensFlare_, QStringLiteral("LensFlare"));
    name(fog_, QStringLiteral("Nebbia"));
    ui_->txtResetHUB->setAccessibleName(QStringLiteral("ResetHUB"));
    ui_->txtUV->setAccessibleName(QStringLiteral("UVRotate"));
    ui_->txtMirrorRoom->setAccessibleName(QStringLiteral("Specchio: stanza"));
    ui_->txtMirrorValue->setAccessibleName(QStringLiteral("Specchio: valore"));

    // Every number shows whole, whatever the font.
    for (std::size_t i = 0; i < 6; ++i)
        ui::makeRoomFor(*camera_[i], ui::kWidestInt32);
    for (std::size_t i = 0; i < 3; ++i)
        ui::makeRoomFor(*lensFlare_[i], ui::kWidestInt16);
    ui::makeRoomFor(*ui_->txtMirrorValue, ui::kWidestHex32);
    for (QLineEdit* box :
         {ui_->txtTrack, camera_[6], ui_->txtResetHUB, ui_->txtUV, ui_->txtMirrorRoom, fog_[0],
          fog_[1], fog_[2], layer1_[0], layer1_[1], layer1_[2], layer1_[3], layer2_[0], layer2_[1],
          layer2_[2], layer2_[3], lensFlare_[3], lensFlare_[4], lensFlare_[5]})
        ui::makeRoomFor(*box, ui::kWidestByte);

    ui_->lstCuts->header()->setStretchLastSection(true);
    ui_->lstCuts->setColumnWidth(0, 50);
    connectHandlers();
    setUpNumberBoxes();
    reportEdits();
}

void LevelPanel::setUpNumberBoxes() {
    using Field = std::function<std::int64_t(const LevelRecord&)>;
    const auto add = [this](QLineEdit* box, const ui::NumberField& field, Field value) {
        numberBoxes_.push_back({box, field, std::move(value)});
    };
    add(ui_->txtTrack, ui::kByteField, [](const LevelRecord& l) { return l.Info.AudioTrack; });
    const std::array<std::int32_t LoadCameraInfo::*, 6> camera = {
        &LoadCameraInfo::SrcX,  &LoadCameraInfo::SrcY,  &LoadCameraInfo::SrcZ,
        &LoadCameraInfo::DestX, &LoadCameraInfo::DestY, &LoadCameraInfo::DestZ};
    for (std::size_t i = 0; i < camera.size(); ++i)
        add(camera_[i], ui::kInt32Field,
            [member = camera[i]](const LevelRecord& l) { return l.LoadCamera.*member; });
    add(camera_[6], ui::kByteField, [](const LevelRecord& l) { return l.LoadCamera.Room; });
    const std::array<std::uint8_t SkyLayer::*, 4> sky = {&SkyLayer::Red, &SkyLayer::Green,
                                                         &SkyLayer::Blue, &SkyLayer::CloudsSpeed};
    for (std::size_t i = 0; i < sky.size(); ++i) {
        add(layer1_[i], ui::kByteField,
            [member = sky[i]](const LevelRecord& l) { return l.Layer1.*member; });
        add(layer2_[i], ui::kByteField,
            [member = sky[i]](const LevelRecord& l) { return l.Layer2.*member; });
    }
    const std::array<std::int16_t LensFlareInfo::*, 3> place = {
        &LensFlareInfo::X, &LensFlareInfo::Y, &LensFlareInfo::Z};
    const std::array<std::uint8_t LensFlareInfo::*, 3> colour = {
        &LensFlareInfo::Red, &LensFlareInfo::Green, &LensFlareInfo::Blue};
    const std::array<std::uint8_t FogColour::*, 3> fog = {&FogColour::Red, &FogColour::Green,
                                                          &FogColour::Blue};
    for (std::size_t i = 0; i < 3; ++i) {
        add(lensFlare_[i], ui::kInt16Field,
            [member = place[i]](const LevelRecord& l) { return l.LensFlare.*member; });
        add(lensFlare_[i + 3], ui::kByteField,
            [member = colour[i]](const LevelRecord& l) { return l.LensFlare.*member; });
        add(fog_[i], ui::kByteField,
            [member = fog[i]](const LevelRecord& l) { return l.Fog.*member; });
    }
    add(ui_->txtResetHUB, ui::kByteField, [](const LevelRecord& l) { return l.ResetHUB; });
    add(ui_->txtUV, ui::kByteField, [](const LevelRecord& l) { return l.UVRotate; });
    add(ui_->txtMirrorRoom, ui::kByteField, [](const LevelRecord& l) { return l.Mirror.Room; });
    add(ui_->txtMirrorValue, ui::kHex32Field, [](const LevelRecord& l) { return l.Mirror.Value; });

    for (std::size_t i = 0; i < numberBoxes_.size(); ++i) {
        QLineEdit* box = numberBoxes_[i].box;
        box->setValidator(new ui::NumberValidator(numberBoxes_[i].field, box));
        ui::onCommit(*box, [this, i] { commitNumber(numberBoxes_[i]); });
    }
}

// Once the user is done with a box: what was wrong with the typed text is said now,
// not at the keystroke that made it wrong (a message box would take the keys that
// follow), and the box shows what the level holds.
void LevelPanel::commitNumber(const NumberBoxField& number) {
    const LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    const QString typed = number.box->text();
    if (number.box == ui_->txtResetHUB || number.box == ui_->txtUV) {
        if (leadingNumber(typed) > kMaxByte)
            refuse(kOver255);
        else if (!typed.isEmpty() && !numericValue(typed))
            refuse(kNotNumeric);
    } else if (number.box == ui_->txtMirrorRoom && leadingNumber(typed) > kMaxByte) {
        refuse(kRoomOver255);
    }
    const std::int64_t value = number.value(*lvl);
    number.box->setText(number.field.rule == ui::NumberField::Rule::Hex32
                            ? ui::formatHex32(static_cast<std::int32_t>(value))
                            : QString::number(value));
    emit typingDone();
}

// After each control's own handler (connected before), the panel says what the user did:
// every input, whether or not it changed the level (the history keeps only an action that
// changed it).
void LevelPanel::reportEdits() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString action = actionOf(control->objectName());
        if (auto* box = qobject_cast<QLineEdit*>(control))
            connect(box, &QLineEdit::textEdited, this,
                    [this, action, box] { emit typed(action, box); });
        else if (auto* list = qobject_cast<QComboBox*>(control))
            connect(list, &QComboBox::activated, this, [this, action] { emit edited(action); });
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::clicked, this,
                    [this, action] { emit edited(action); });
    }
}

LevelPanel::~LevelPanel() = default;

QList<QWidget*> LevelPanel::readingOrder() const {
    QList<QWidget*> order = {ui_->cmbFN, ui_->txtTrack, ui_->cmbName};
    order.append({camera_.begin(), camera_.end()});
    order.append({ui_->chkNo, ui_->chkHorizon, ui_->chkCol, ui_->chkTrain, ui_->chkTimer, ui_->chkY,
                  ui_->chkLight, ui_->chkHorus, ui_->chkPulse});
    order.append({ui_->check1, ui_->txtResetHUB, ui_->chkMirror, ui_->txtMirrorRoom,
                  ui_->txtMirrorValue, ui_->Command10, ui_->chkUV, ui_->txtUV, ui_->cmbLegend,
                  ui_->chkFog});
    order.append({fog_.begin(), fog_.end()});
    order.append(ui_->chkLayer1);
    order.append({layer1_.begin(), layer1_.end()});
    order.append(ui_->chkLayer2);
    order.append({layer2_.begin(), layer2_.end()});
    order.append(ui_->chkLens);
    order.append({lensFlare_.begin(), lensFlare_.end()});
    order.append({ui_->cmbCut, ui_->cmbFMV, ui_->lstCuts, ui_->Command3, ui_->Command4});
    return order;
}

QGroupBox* LevelPanel::objectFrame() const {
    return ui_->Frame6;
}

void LevelPanel::setDocument(ScriptDocument* document) {
    document_ = document;
    levelIndex_ = 0;
}

LevelRecord* LevelPanel::level() {
    if (document_ == nullptr || levelIndex_ >= document_->Levels.size())
        return nullptr;
    return &document_->Levels[levelIndex_];
}

void LevelPanel::enableCommands() {
    ui_->Command10->setEnabled(true);
    ui_->Command3->setEnabled(true);
    ui_->Command4->setEnabled(true);
}

void LevelPanel::fillFileNames() {
    ui_->cmbFN->clear();
    if (document_ != nullptr)
        ui_->cmbFN->addItems(ui::shownFileNames(document_->FileNames));
}

void LevelPanel::fillStrings() {
    ui_->cmbName->clear();
    ui_->cmbLegend->clear();
    ui_->cmbLegend->addItem(QStringLiteral("Nessuna"));
    if (document_ == nullptr)
        return;
    const QStringList strings = ui::shownTexts(document_->Texts.Strings);
    ui_->cmbName->addItems(strings);
    ui_->cmbLegend->addItems(strings);
}

void LevelPanel::showLevel(std::size_t levelIndex) {
    levelIndex_ = levelIndex;
    const LevelRecord* record = level();
    if (record == nullptr)
        return;
    const LevelRecord& lvl = *record;
    const auto flag = [&](std::uint16_t bit) {
        return (lvl.Info.Flags & bit) != 0;
    };

    showNumber(ui_->txtTrack, lvl.Info.AudioTrack);
    selectEntry(ui_->cmbFN, lvl.Info.FileNameID);
    // The title's Title opcode holds its options word, file name and audio track but no
    // name, so the title shows none and takes no choice of one.
    const bool title = levelIndex == 0;
    ui_->cmbName->setEnabled(!title);
    selectEntry(ui_->cmbName, title ? -1 : lvl.Info.StringID);
    const LoadCameraInfo& camera = lvl.LoadCamera;
    const std::int64_t cameraValues[7] = {camera.SrcX,  camera.SrcY,  camera.SrcZ, camera.DestX,
                                          camera.DestY, camera.DestZ, camera.Room};
    for (std::size_t i = 0; i < camera_.size(); ++i)
        showNumber(camera_[i], cameraValues[i]);
    selectEntry(ui_->cmbCut, lvl.Cut);
    ui_->chkY->setChecked(flag(LevelFlag::YoungLara));
    ui_->chkLight->setChecked(flag(LevelFlag::Lightning));
    ui_->chkHorizon->setChecked(flag(LevelFlag::Horizon));
    ui_->chkTrain->setChecked(flag(LevelFlag::Train));
    ui_->chkPulse->setChecked(flag(LevelFlag::Pulse));
    ui_->chkCol->setChecked(flag(LevelFlag::ColAddHorizon));
    ui_->chkHorus->setChecked(flag(LevelFlag::RemoveAmulet));
    ui_->chkTimer->setChecked(flag(LevelFlag::Timer));
    ui_->chkNo->setChecked(flag(LevelFlag::NoLevel));
    // The top bit of the FMV byte is kept but shown nowhere.
    ui_->cmbFMV->setCurrentIndex(lvl.FMV & 0x7F);
    ui_->lstCuts->clear();

    showResetHub(lvl);
    showNumber(ui_->txtResetHUB, lvl.ResetHUB);
    showUVRotate(lvl);
    showNumber(ui_->txtUV, lvl.UVRotate);
    // The mirror value box carries Mirror.Value: setting its text stores it, so a
    // level without a mirror gets the 0 it shows.
    ui_->chkMirror->setChecked(lvl.MirrorEx);
    showNumber(ui_->txtMirrorRoom, lvl.MirrorEx ? lvl.Mirror.Room : 0);
    ui_->txtMirrorValue->setText(lvl.MirrorEx ? ui::formatHex32(lvl.Mirror.Value)
                                              : QStringLiteral("0"));
    selectEntry(ui_->cmbLegend, lvl.LegendEx ? lvl.Legend + 1 : 0);

    const auto showLayer = [&](QCheckBox* box, const std::array<QLineEdit*, 4>& boxes,
                               CoupledSetting setting, bool present, const SkyLayer& layer) {
        showTick(box, tickState(lvl, setting));
        const int values[4] = {layer.Red, layer.Green, layer.Blue, layer.CloudsSpeed};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            showNumber(boxes[i], present ? values[i] : 0);
    };
    showLayer(ui_->chkLayer1, layer1_, CoupledSetting::Layer1, lvl.Layer1Ex, lvl.Layer1);
    showLayer(ui_->chkLayer2, layer2_, CoupledSetting::Layer2, lvl.Layer2Ex, lvl.Layer2);
    showTick(ui_->chkLens, tickState(lvl, CoupledSetting::LensFlare));
    const LensFlareInfo& lens = lvl.LensFlare;
    const int lensValues[6] = {lens.X, lens.Y, lens.Z, lens.Red, lens.Green, lens.Blue};
    for (std::size_t i = 0; i < lensFlare_.size(); ++i)
        showNumber(lensFlare_[i], lvl.LensFlareEx ? lensValues[i] : 0);
    ui_->chkFog->setChecked(lvl.FogEx);
    showNumber(fog_[0], lvl.Fog.Red);
    showNumber(fog_[1], lvl.Fog.Green);
    showNumber(fog_[2], lvl.Fog.Blue);
    showResidentCuts();
}

void LevelPanel::showResetHub(const LevelRecord& lvl) {
    showTick(ui_->check1, tickState(lvl, CoupledSetting::ResetHUB));
}

// Only a file can make the half state; a press never leads to it.
void LevelPanel::showTick(QCheckBox* box, Qt::CheckState state) {
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

void LevelPanel::showUVRotate(const LevelRecord& lvl) {
    ui_->chkUV->setChecked(lvl.UVRotate != 0);
}

void LevelPanel::showResidentCuts() {
    ui_->lstCuts->clear();
    const LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    static const QIcon icon = cutsceneIcon();
    for (const ResidentCut& cut : lvl->ResidentCuts) {
        auto* row = new QTreeWidgetItem(ui_->lstCuts);
        row->setText(0, QString::number(cut.ID));
        row->setIcon(0, icon);
        row->setText(1, QString::number(cut.Cutscene));
    }
}

void LevelPanel::connectHandlers() {
    // A press inverts the bit whatever the box shows; a present flag takes the state
    // the box is going to (`checked` is that state).
    const auto flagBox = [this](QCheckBox* box, std::uint16_t bit) {
        connect(box, &QCheckBox::clicked, this, [this, bit] { invertFlag(bit); });
    };
    flagBox(ui_->chkY, LevelFlag::YoungLara);
    flagBox(ui_->chkHorizon, LevelFlag::Horizon);
    flagBox(ui_->chkLight, LevelFlag::Lightning);
    flagBox(ui_->chkTrain, LevelFlag::Train);
    flagBox(ui_->chkPulse, LevelFlag::Pulse);
    flagBox(ui_->chkCol, LevelFlag::ColAddHorizon);
    flagBox(ui_->chkTimer, LevelFlag::Timer);
    flagBox(ui_->chkHorus, LevelFlag::RemoveAmulet);
    const auto presentBox = [this](QCheckBox* box, bool LevelRecord::*present) {
        connect(box, &QCheckBox::clicked, this, [this, present](bool checked) {
            if (LevelRecord* lvl = level())
                lvl->*present = checked;
        });
    };
    // A press turns opcode and bit on together (from the half state too), or both off.
    const auto coupledBox = [this](QCheckBox* box, CoupledSetting setting) {
        connect(box, &QCheckBox::clicked, this, [this, box, setting] {
            LevelRecord* lvl = level();
            if (lvl == nullptr)
                return;
            setCoupled(*lvl, setting, tickState(*lvl, setting) != Qt::Checked);
            showTick(box, tickState(*lvl, setting));
        });
    };
    coupledBox(ui_->chkLayer1, CoupledSetting::Layer1);
    coupledBox(ui_->chkLayer2, CoupledSetting::Layer2);
    coupledBox(ui_->chkLens, CoupledSetting::LensFlare);
    connect(ui_->check1, &QCheckBox::clicked, this, [this] { pressResetHub(); });
    connect(ui_->chkUV, &QCheckBox::clicked, this,
            [this](bool checked) { pressUVRotate(checked); });
    presentBox(ui_->chkMirror, &LevelRecord::MirrorEx);
    presentBox(ui_->chkFog, &LevelRecord::FogEx);

    connect(ui_->txtTrack, &QLineEdit::textEdited, this, [this] { storeTrack(); });
    for (QLineEdit* box : camera_)
        connect(box, &QLineEdit::textEdited, this, [this] { storeCamera(); });
    for (QLineEdit* box : layer1_)
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (LevelRecord* lvl = level())
                storeLayer(layer1_, lvl->Layer1);
        });
    for (QLineEdit* box : layer2_)
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (LevelRecord* lvl = level())
                storeLayer(layer2_, lvl->Layer2);
        });
    for (QLineEdit* box : lensFlare_)
        connect(box, &QLineEdit::textEdited, this, [this] { storeLensFlare(); });
    for (std::size_t i = 0; i < fog_.size(); ++i)
        connect(fog_[i], &QLineEdit::textEdited, this, [this, i] { storeFog(i); });
    connect(ui_->txtResetHUB, &QLineEdit::textEdited, this, [this] { storeResetHub(); });
    connect(ui_->txtUV, &QLineEdit::textEdited, this, [this] { storeUVRotate(); });
    connect(ui_->txtMirrorRoom, &QLineEdit::textEdited, this, [this] { storeMirrorRoom(); });
    connect(ui_->txtMirrorValue, &QLineEdit::textChanged, this, [this] { storeMirrorValue(); });
    // Qt tells of an edit before the change of text it makes: stored for the edit too, so
    // that the edit's report (reportEdits) comes after the store.
    connect(ui_->txtMirrorValue, &QLineEdit::textEdited, this, [this] { storeMirrorValue(); });

    connect(ui_->cmbFN, &QComboBox::activated, this, [this](int entry) {
        if (LevelRecord* lvl = level())
            lvl->Info.FileNameID = static_cast<std::uint8_t>(entry);
    });
    connect(ui_->cmbName, &QComboBox::activated, this, [this](int entry) { chooseName(entry); });
    connect(ui_->cmbLegend, &QComboBox::activated, this,
            [this](int entry) { chooseLegend(entry); });
    connect(ui_->cmbCut, &QComboBox::activated, this, [this](int entry) {
        if (LevelRecord* lvl = level())
            lvl->Cut = static_cast<std::uint8_t>(entry);
    });
    // A choice stores the number alone: the FMV byte's top bit is cleared.
    connect(ui_->cmbFMV, &QComboBox::activated, this, [this](int entry) {
        if (LevelRecord* lvl = level())
            lvl->FMV = static_cast<std::uint8_t>(entry);
    });

    connect(ui_->Command10, &QPushButton::clicked, this, [this] { askMirror(); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { addResidentCut(); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { removeResidentCut(); });
}

void LevelPanel::refuse(const QString& text) {
    prompter_.message(ui::MessageIcon::Error, QStringLiteral("Errore"), text);
}

void LevelPanel::invertFlag(std::uint16_t bit) {
    if (LevelRecord* lvl = level())
        lvl->Info.Flags = static_cast<std::int16_t>(lvl->Info.Flags ^ bit);
}

void LevelPanel::storeTrack() {
    if (LevelRecord* lvl = level())
        lvl->Info.AudioTrack = storedValueOf<std::uint8_t>(ui_->txtTrack);
}

void LevelPanel::storeCamera() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    LoadCameraInfo& camera = lvl->LoadCamera;
    std::int32_t* const fields[6] = {&camera.SrcX,  &camera.SrcY,  &camera.SrcZ,
                                     &camera.DestX, &camera.DestY, &camera.DestZ};
    for (std::size_t i = 0; i < 6; ++i)
        *fields[i] = storedValueOf<std::int32_t>(camera_[i]);
    camera.Room = storedValueOf<std::uint8_t>(camera_[6]);
}

void LevelPanel::storeLayer(const std::array<QLineEdit*, 4>& boxes, SkyLayer& layer) {
    layer.Red = storedValueOf<std::uint8_t>(boxes[0]);
    layer.Green = storedValueOf<std::uint8_t>(boxes[1]);
    layer.Blue = storedValueOf<std::uint8_t>(boxes[2]);
    layer.CloudsSpeed = storedValueOf<std::uint8_t>(boxes[3]);
}

void LevelPanel::storeLensFlare() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    LensFlareInfo& lens = lvl->LensFlare;
    lens.X = storedValueOf<std::int16_t>(lensFlare_[0]);
    lens.Y = storedValueOf<std::int16_t>(lensFlare_[1]);
    lens.Z = storedValueOf<std::int16_t>(lensFlare_[2]);
    lens.Red = storedValueOf<std::uint8_t>(lensFlare_[3]);
    lens.Green = storedValueOf<std::uint8_t>(lensFlare_[4]);
    lens.Blue = storedValueOf<std::uint8_t>(lensFlare_[5]);
}

void LevelPanel::storeFog(std::size_t editedBox) {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    if (leadingNumber(fog_[editedBox]->text()) > kMaxByte)
        fog_[editedBox]->setText(QStringLiteral("255"));
    lvl->Fog.Red = storedValueOf<std::uint8_t>(fog_[0]);
    lvl->Fog.Green = storedValueOf<std::uint8_t>(fog_[1]);
    lvl->Fog.Blue = storedValueOf<std::uint8_t>(fog_[2]);
}

// The ResetHUB and UVRotate boxes and ticks keep the level as the file will hold it:
// after each of their edits the panel shows what a save writes.

void LevelPanel::pressResetHub() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    // Off when the level has all of ResetHUB, on otherwise (from the half state too),
    // with the number it has.
    const bool on = tickState(*lvl, CoupledSetting::ResetHUB) != Qt::Checked;
    setResetHub(*lvl, on, lvl->ResetHUB);
    showResetHub(*lvl);
    showNumber(ui_->txtResetHUB, lvl->ResetHUB);
}

// Stored at each keystroke without a word: what is wrong is said when the box is left
// (commitNumber), and a number above 255 counts as the 255 it is stored as.
void LevelPanel::storeResetHub() {
    LevelRecord* lvl = level();
    const QString text = asAtMost255(ui_->txtResetHUB->text());
    if (lvl == nullptr || text.isEmpty())
        return;
    // A number turns ResetHUB on with it; 0 turns it off. The typed number decides,
    // not its rounded value: "0.4" turns it on with 0. Text that is no number changes
    // nothing.
    if (numericValue(text)) {
        const double number = leadingNumber(text);
        setResetHub(*lvl, number != 0,
                    number != 0 ? ui::wholeNumberOf<std::uint8_t>(number) : std::uint8_t{0});
    }
    showResetHub(*lvl);
}

void LevelPanel::pressUVRotate(bool checked) {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    if (!checked) {
        setUVRotate(*lvl, 0);
        showNumber(ui_->txtUV, 0);
        return;
    }
    // The tick is off only while the number is 0, which the file cannot hold: the
    // number has to be typed first, and typing it ticks the box.
    showUVRotate(*lvl);
    refuse(kUVRotateZero);
    ui_->txtUV->setFocus();
    ui_->txtUV->selectAll();
}

void LevelPanel::storeUVRotate() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    setUVRotate(*lvl,
                ui::wholeNumberOf<std::uint8_t>(leadingNumber(asAtMost255(ui_->txtUV->text()))));
    showUVRotate(*lvl);
}

// A room above 255 leaves Mirror.Room as it was (said when the box is left).
void LevelPanel::storeMirrorRoom() {
    LevelRecord* lvl = level();
    const double room = leadingNumber(ui_->txtMirrorRoom->text());
    if (lvl == nullptr || room > kMaxByte)
        return;
    lvl->Mirror.Room = ui::wholeNumberOf<std::uint8_t>(room);
}

void LevelPanel::storeMirrorValue() {
    LevelRecord* lvl = level();
    QLineEdit* box = ui_->txtMirrorValue;
    if (lvl == nullptr)
        return;
    bool clamped = false;
    lvl->Mirror.Value = ui::leadingHex32(box->text(), &clamped);
    // More digits than 32 bits hold: the box shows the value kept.
    if (clamped)
        box->setText(ui::formatHex32(lvl->Mirror.Value));
}

void LevelPanel::chooseName(int entry) {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    if (entry > kMaxByte) {
        refuse(
            QStringLiteral("Il nome di un livello può essere solo una delle prime 256 stringhe"));
        selectEntry(ui_->cmbName, lvl->Info.StringID);
        return;
    }
    lvl->Info.StringID = static_cast<std::uint8_t>(entry);
    emit levelNameChanged();
}

void LevelPanel::chooseLegend(int entry) {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    if (entry == 0) {
        lvl->LegendEx = false;
        return;
    }
    if (entry - 1 > kMaxByte) {
        refuse(QStringLiteral("La legenda può essere solo una delle prime 256 stringhe"));
        selectEntry(ui_->cmbLegend, lvl->LegendEx ? lvl->Legend + 1 : 0);
        return;
    }
    lvl->LegendEx = true;
    lvl->Legend = static_cast<std::uint8_t>(entry - 1);
}

void LevelPanel::askMirror() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    const QString title = QStringLiteral("Effetto specchio");
    const QString xText =
        prompter_.askText(title, QStringLiteral("Coordinata X:"), QStringLiteral("0"));
    if (xText.isEmpty())
        return;
    const auto x = numericValue(xText);
    if (!x) {
        refuse(QStringLiteral("La coordinata X deve essere un valore numerico"));
        return;
    }
    const QString roomText =
        prompter_.askText(title, QStringLiteral("Stanza:"), QStringLiteral("0"));
    if (roomText.isEmpty())
        return;
    if (!numericValue(roomText)) {
        refuse(QStringLiteral("La stanza deve essere un valore numerico"));
        return;
    }
    // Numeric in the user's locale, but the room is read as every room box reads it:
    // "7,6" is room 7 whatever the locale's decimal sign.
    const double room = leadingNumber(roomText);
    if (room > kMaxByte) {
        refuse(kRoomOver255);
        ui_->txtMirrorRoom->setText(QStringLiteral("255"));
        return;
    }
    // The mirror plane lies 1024 units past the given X; the value is clamped to the
    // 32-bit field. The box carries it into the record.
    const auto plane = static_cast<std::int32_t>(
        wholeNumber((*x + 1) * 1024, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()));
    ui_->txtMirrorValue->setText(ui::formatHex32(plane));
    lvl->MirrorEx = true;
    lvl->Mirror.Room = ui::wholeNumberOf<std::uint8_t>(room);
    emit refreshRequested();
}

void LevelPanel::addResidentCut() {
    LevelRecord* lvl = level();
    if (lvl == nullptr)
        return;
    if (lvl->ResidentCuts.size() >= kMaxResidentCutsShown) {
        refuse(QStringLiteral("Impossibile aggiungere più di 4 cutscene per livello"));
        return;
    }
    const QString answer =
        prompter_.askText(QStringLiteral("Aggiungi cutscene all'interno del livello"),
                          QStringLiteral("ID cutscene:"), QStringLiteral("0"));
    if (!numericValue(answer)) {
        refuse(QStringLiteral("Devi inserire un numero come ID cutscene"));
        return;
    }
    // Numeric in the user's locale, stored by the leading-number rule: "7,6" is 7.
    lvl->ResidentCuts.push_back({static_cast<std::uint8_t>(ui_->lstCuts->topLevelItemCount() + 1),
                                 ui::wholeNumberOf<std::uint8_t>(leadingNumber(answer))});
    showResidentCuts();
}

void LevelPanel::removeResidentCut() {
    LevelRecord* lvl = level();
    QTreeWidgetItem* row = ui_->lstCuts->currentItem();
    if (lvl == nullptr || row == nullptr || !row->isSelected())
        return;
    const auto position = static_cast<std::size_t>(ui_->lstCuts->indexOfTopLevelItem(row));
    if (position >= lvl->ResidentCuts.size())
        return;
    if (!prompter_.askYesNo(QStringLiteral("Conferma"),
                            QStringLiteral("Sei sicuro di rimuovere Cutscene #") + row->text(0) +
                                QStringLiteral("?")))
        return;
    // The cutscenes behind the removed one move up a place, their numbers one lower.
    auto& cuts = lvl->ResidentCuts;
    cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < cuts.size(); ++i)
        if (cuts[i].ID != 0)
            --cuts[i].ID;
    showResidentCuts();
}

} // namespace quillmark::panel
