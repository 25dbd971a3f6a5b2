#pragma once

// The extensions "Estensioni": the six file extensions of SCRIPT.DAT, three for the
// PSX version of the game and three for the PC version.

#include "script/ScriptDocument.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <string_view>

class QLineEdit;

namespace Ui {
class frmEx;
}

namespace quillmark::dialogs {

// The members in the order of the boxes txtExtensions_0 .. txtExtensions_5.
inline constexpr std::array<Extension ExtensionSet::*, 6> kExtensionMembers = {
    &ExtensionSet::PSXLevel, &ExtensionSet::PSXFMV, &ExtensionSet::PSXCut,
    &ExtensionSet::PCLevel,  &ExtensionSet::PCFMV,  &ExtensionSet::PCCut};

// An extension is stored in five bytes: ".", the extension, one zero, and blanks up
// to the fifth byte ("TR" is 2E 54 52 00 20). A box shows bytes 2 to 4, up to a zero.
std::string shownExtension(const Extension& stored);

// "." + `typed` + one zero, cut to five bytes or filled with blanks to five.
Extension storedExtension(std::string_view typed);

// Each member becomes the stored form of its box's bytes.
void storeExtensions(ExtensionSet& extensions, const std::array<std::string, 6>& typed);

class frmEx final : public QDialog {
    Q_OBJECT
public:
    explicit frmEx(ExtensionSet& extensions, QWidget* parent = nullptr);
    ~frmEx() override;

private:
    void okCommand();

    std::unique_ptr<Ui::frmEx> ui_;
    std::array<QLineEdit*, 6> txtExtensions_{};
    ExtensionSet& extensions_;
};

} // namespace quillmark::dialogs
