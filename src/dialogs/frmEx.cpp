#include "dialogs/frmEx.h"

#include "ui/Cp1252.h"
#include "ui_frmEx.h"

#include <QValidator>

namespace quillmark::dialogs {
namespace {

// The file holds one byte per character: a character the code page has no byte for
// cannot be typed or pasted into a box.
class OneByteValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override {
        return ui::toCp1252(input) ? Acceptable : Invalid;
    }
};

} // namespace

std::string shownExtension(const Extension& stored) {
    std::string shown;
    for (std::size_t i = 1; i < 4 && stored[i] != 0; ++i)
        shown.push_back(static_cast<char>(stored[i]));
    return shown;
}

Extension storedExtension(std::string_view typed) {
    // "." + typed + zero, cut or blank-padded to five bytes. Filled byte by byte: GCC 12
    // at -O3 mistakes the string concatenation and std::transform for overflows.
    Extension stored;
    stored.fill(' ');
    stored[0] = '.';
    std::size_t at = 1;
    for (const char c : typed) {
        if (at == stored.size())
            break;
        stored[at++] = static_cast<std::uint8_t>(c);
    }
    if (at < stored.size())
        stored[at] = 0;
    return stored;
}

void storeExtensions(ExtensionSet& extensions, const std::array<std::string, 6>& typed) {
    for (std::size_t i = 0; i < kExtensionMembers.size(); ++i)
        extensions.*kExtensionMembers[i] = storedExtension(typed[i]);
}

frmEx::frmEx(ExtensionSet& extensions, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmEx>()), extensions_(extensions) {
    ui_->setupUi(this);
    // Not centred: the window opens where the window system puts a new window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(185, 301);
    txtExtensions_ = {ui_->txtExtensions_0, ui_->txtExtensions_1, ui_->txtExtensions_2,
                      ui_->txtExtensions_3, ui_->txtExtensions_4, ui_->txtExtensions_5};

    auto* validator = new OneByteValidator(this);
    for (std::size_t i = 0; i < txtExtensions_.size(); ++i) {
        txtExtensions_[i]->setValidator(validator);
        txtExtensions_[i]->setText(
            ui::fromCp1252(shownExtension(extensions_.*kExtensionMembers[i])));
    }

    connect(ui_->Command1, &QPushButton::clicked, this, &frmEx::okCommand);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

frmEx::~frmEx() = default;

void frmEx::okCommand() {
    std::array<std::string, 6> typed;
    for (std::size_t i = 0; i < txtExtensions_.size(); ++i) {
        const auto bytes = ui::toCp1252(txtExtensions_[i]->text());
        Q_ASSERT(bytes); // the validator lets nothing else in
        typed[i] = bytes.value_or(std::string());
    }
    storeExtensions(extensions_, typed);
    accept();
}

} // namespace quillmark::dialogs
