#include "dialogs/frmOptions.h"

#include "ui/CenterForm.h"
#include "ui/NumberBox.h"
#include "ui/NumberText.h"
#include "ui/NumberValidator.h"
#include "ui_frmOptions.h"

#include <cmath>
#include <limits>
#include <optional>

namespace quillmark::dialogs {
namespace {

// The whole number a text stands for when it lies within [min, max]. A text that is
// not a number gives nothing, as does a number outside the range (infinity included).
enum class Reading { Number, NotNumber, OutOfRange };

struct WholeReading {
    Reading reading = Reading::NotNumber;
    std::int64_t value = 0;
};

WholeReading readWhole(const QString& text, const QLocale& locale, std::int64_t min,
                       std::int64_t max) {
    const std::optional<double> number = ui::numericValue(text, locale);
    if (!number || std::isnan(*number))
        return {Reading::NotNumber};
    const double rounded = std::nearbyint(*number);
    if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max)))
        return {Reading::OutOfRange};
    return {Reading::Number, ui::wholeNumber(*number, min, max)};
}

} // namespace

OptionsOutcome applyOptions(ScriptHeader& header, const OptionsInput& input,
                            const QLocale& locale) {
    const WholeReading frameRate =
        readWhole(input.frameRate, locale, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max());
    if (frameRate.reading == Reading::NotNumber)
        return OptionsOutcome::FrameRateNotNumber;
    if (frameRate.reading == Reading::OutOfRange)
        return OptionsOutcome::FrameRateOutOfRange;
    // Stored before the security value is checked, and kept when that is refused.
    header.FrameRate = static_cast<std::int32_t>(frameRate.value);

    const WholeReading security = readWhole(input.security, locale, 0, 255);
    if (security.reading != Reading::Number)
        return OptionsOutcome::SecurityRefused;
    header.Security = static_cast<std::uint8_t>(security.value);

    // Only the bits the dialog shows change. The others stay as loaded: 0x0080, for
    // one, marks a demo disc, and the user never saw it here.
    auto flags = static_cast<std::uint16_t>(header.Flags);
    for (std::size_t i = 0; i < kOptionBits.size(); ++i)
        flags = static_cast<std::uint16_t>(input.checked[i] ? flags | kOptionBits[i]
                                                            : flags & ~kOptionBits[i]);
    header.Flags = static_cast<std::int16_t>(flags);
    return OptionsOutcome::Stored;
}

QString optionsMessage(OptionsOutcome outcome) {
    switch (outcome) {
    case OptionsOutcome::Stored:
        return {};
    case OptionsOutcome::FrameRateNotNumber:
        return QStringLiteral("Il framerate deve essere un numero");
    case OptionsOutcome::FrameRateOutOfRange:
        return QStringLiteral(
            "Il framerate deve essere un numero nell'intervallo -2147483648...2147483647");
    case OptionsOutcome::SecurityRefused:
        return QStringLiteral("Security deve essere un numero nell'intervallo 0...255");
    }
    return {};
}

frmOptions::frmOptions(ScriptHeader& header, ui::Prompter& prompter, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmOptions>()), header_(header),
      prompter_(prompter) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(226, 288);
    ui::CenterForm(*this);
    chkFlags_ = {ui_->chkFlags_0, ui_->chkFlags_1, ui_->chkFlags_2, ui_->chkFlags_3};

    const auto flags = static_cast<std::uint16_t>(header_.Flags);
    for (std::size_t i = 0; i < chkFlags_.size(); ++i)
        chkFlags_[i]->setChecked((flags & kOptionBits[i]) != 0);
    ui::makeRoomFor(*ui_->txtFrameRate, ui::kWidestInt32);
    ui::makeRoomFor(*ui_->txtSec, ui::kWidestByte);
    ui_->txtFrameRate->setText(QString::number(header_.FrameRate));
    ui_->txtSec->setText(QString::number(header_.Security));
    // Each box takes what can become a number of its field and, once left, shows the
    // whole number "OK" would store; a text "OK" would refuse stays as typed.
    const auto numberBox = [](QLineEdit* box, const ui::NumberField& field) {
        box->setValidator(new ui::NumberValidator(field, box));
        ui::onCommit(*box, [box, field] {
            const WholeReading reading = readWhole(box->text(), QLocale(), field.min, field.max);
            if (reading.reading == Reading::Number)
                box->setText(QString::number(reading.value));
        });
    };
    numberBox(ui_->txtFrameRate, ui::kNumericInt32Field);
    numberBox(ui_->txtSec, ui::kNumericByteField);

    connect(ui_->Command2, &QPushButton::clicked, this, &frmOptions::okCommand);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
}

frmOptions::~frmOptions() = default;

void frmOptions::okCommand() {
    OptionsInput input{{}, ui_->txtFrameRate->text(), ui_->txtSec->text()};
    for (std::size_t i = 0; i < chkFlags_.size(); ++i)
        input.checked[i] = chkFlags_[i]->isChecked();
    const OptionsOutcome outcome = applyOptions(header_, input);
    if (outcome != OptionsOutcome::Stored) {
        prompter_.message(ui::MessageIcon::Error, QStringLiteral("Errore"),
                          optionsMessage(outcome));
        return;
    }
    accept();
}

} // namespace quillmark::dialogs
