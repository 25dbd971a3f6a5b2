#pragma once

// The main options "Impostazioni principali": four bits of the global options word,
// "Framerate" and "Security".

#include "script/ScriptDocument.h"
#include "ui/Prompter.h"

#include <QDialog>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;

namespace Ui {
class frmOptions;
}

namespace quillmark::dialogs {

// The bit of each check box chkFlags_0 .. chkFlags_3, top to bottom.
inline constexpr std::array<std::uint16_t, 4> kOptionBits = {
    GlobalFlag::PlayAnyLevel, GlobalFlag::Credits, GlobalFlag::LoadSave, GlobalFlag::Dozy};

// What the dialog holds when "OK" is pressed.
struct OptionsInput {
    std::array<bool, 4> checked{}; // chkFlags_0 .. chkFlags_3
    QString frameRate;
    QString security;
};

enum class OptionsOutcome {
    Stored,              // every field stored
    FrameRateNotNumber,  // nothing changed
    FrameRateOutOfRange, // a number beyond 32 bits: nothing changed
    SecurityRefused,     // the frame rate is stored, nothing else
};

// Stores the dialog's fields into the header in the order the dialog checks them: the
// frame rate first (a number in the locale's syntax, rounded to nearest, halves to
// even), then the security byte, then the options word, which becomes the checked bits
// alone. A refusal stops there; what was stored before it stays.
OptionsOutcome applyOptions(ScriptHeader& header, const OptionsInput& input,
                            const QLocale& locale = QLocale());

// The message the user sees for a refusal; empty for Stored.
QString optionsMessage(OptionsOutcome outcome);

class frmOptions final : public QDialog {
    Q_OBJECT
public:
    frmOptions(ScriptHeader& header, ui::Prompter& prompter, QWidget* parent = nullptr);
    ~frmOptions() override;

private:
    void okCommand();

    std::unique_ptr<Ui::frmOptions> ui_;
    std::array<QCheckBox*, 4> chkFlags_{};
    ScriptHeader& header_;
    ui::Prompter& prompter_;
};

} // namespace quillmark::dialogs
