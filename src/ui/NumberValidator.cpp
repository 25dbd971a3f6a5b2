#include "ui/NumberValidator.h"

#include "ui/NumberText.h"

#include <algorithm>
#include <array>

namespace quillmark::ui {
namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The first character that is not blank, or a null character.
QChar firstMark(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QChar() : trimmed.front();
}

// Whether `text` is a number by the rule, or becomes one when digits follow: "-",
// "1e", "&H", "2," in Italian. Only the ending is tried, since typing goes on there.
template <typename IsNumber> QValidator::State stateOf(const QString& text, IsNumber isNumber) {
    if (isNumber(text))
        return QValidator::Acceptable;
    if (text.trimmed().isEmpty())
        return QValidator::Intermediate;
    // Up to three digits: a locale's group of thousands ("1.0" before "1.000").
    static const std::array<QString, 3> endings = {QStringLiteral("0"), QStringLiteral("00"),
                                                   QStringLiteral("000")};
    const bool completes = std::any_of(endings.begin(), endings.end(), [&](const QString& ending) {
        return isNumber(text + ending);
    });
    // "&" is the first half of the "&H" that starts a hexadecimal number.
    return completes || text.trimmed() == u"&" ? QValidator::Intermediate : QValidator::Invalid;
}

QValidator::State hexState(const QString& text, qsizetype maxDigits, bool blanks) {
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (blanks && c.isSpace())
            continue;
        if (!isHexDigit(c))
            return QValidator::Invalid;
        ++digits;
    }
    if (digits > maxDigits)
        return QValidator::Invalid;
    return digits == 0 ? QValidator::Intermediate : QValidator::Acceptable;
}

} // namespace

QValidator::State numberTextState(const QString& text, const NumberField& field,
                                  const QLocale& locale) {
    switch (field.rule) {
    case NumberField::Rule::Leading:
        if (field.min >= 0 && firstMark(text) == u'-')
            return QValidator::Invalid;
        return stateOf(text,
                       [](const QString& candidate) { return isLeadingNumberText(candidate); });
    case NumberField::Rule::Numeric: {
        const QChar mark = firstMark(text);
        if (field.min >= 0 && (mark == u'-' || mark == locale.negativeSign().front()))
            return QValidator::Invalid;
        return stateOf(text, [&](const QString& candidate) {
            return numericValue(candidate, locale).has_value();
        });
    }
    case NumberField::Rule::Hex32:
        // More than eight digits are let through: the box then shows the FFFFFFFF kept.
        return hexState(text, text.size(), true);
    case NumberField::Rule::HexWord:
        return hexState(text, 4, false);
    }
    return QValidator::Invalid;
}

NumberValidator::NumberValidator(const NumberField& field, QObject* parent)
    : QValidator(parent), field_(field) {}

// The user's locale at the time of typing, as the rules read it.
QValidator::State NumberValidator::validate(QString& input, int& /*position*/) const {
    return numberTextState(input, field_);
}

} // namespace quillmark::ui
