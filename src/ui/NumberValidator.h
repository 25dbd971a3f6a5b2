#pragma once

// What a number box lets the user type. Each box reads its text by one of the rules of
// NumberText.h into a field of a given range; its validator refuses a keystroke (or a
// paste) that leaves a text from which no typing can make a number by that rule, and
// lets through what is a number, or can still become one. A number outside the field's
// range is let through: the rules clamp it, and the box then shows what is stored.

#include <QLocale>
#include <QString>
#include <QValidator>
#include <cstdint>

namespace quillmark::ui {

struct NumberField {
    enum class Rule {
        Leading, // the leading-number rule: "12", "-3.5", "1e2", "&H1F"
        Numeric, // the numeric-text rule, in the user's locale: "2,5" in Italian
        Hex32,   // up to 32 bits of hexadecimal digits, blanks ignored
        HexWord, // one to four hexadecimal digits
    };
    Rule rule = Rule::Leading;
    // The range of the field: a field without negative numbers takes no minus sign.
    std::int64_t min = 0;
    std::int64_t max = 0;
};

inline constexpr NumberField kByteField{NumberField::Rule::Leading, 0, 255};
inline constexpr NumberField kInt16Field{NumberField::Rule::Leading, INT16_MIN, INT16_MAX};
inline constexpr NumberField kInt32Field{NumberField::Rule::Leading, INT32_MIN, INT32_MAX};
inline constexpr NumberField kHex32Field{NumberField::Rule::Hex32, INT32_MIN, INT32_MAX};
inline constexpr NumberField kHexWordField{NumberField::Rule::HexWord, INT16_MIN, INT16_MAX};
// The main options: read as numbers in the user's locale when "OK" is pressed.
inline constexpr NumberField kNumericInt32Field{NumberField::Rule::Numeric, INT32_MIN, INT32_MAX};
inline constexpr NumberField kNumericByteField{NumberField::Rule::Numeric, 0, 255};

// Acceptable: a number by the field's rule. Intermediate: not yet one, but typing more
// can make one (the empty text, "-", "1e", "&H"). Invalid: no typing can.
QValidator::State numberTextState(const QString& text, const NumberField& field,
                                  const QLocale& locale = QLocale());

class NumberValidator final : public QValidator {
public:
    NumberValidator(const NumberField& field, QObject* parent);

    State validate(QString& input, int& position) const override;

private:
    NumberField field_;
};

} // namespace quillmark::ui
