/*
 * Holds the rules the finance dialogs share for amounts, notes and rights. The field's validator
 * and the conversion to a number both go through readAmount() with the one amountRule(), so a text
 * the field accepts is also one that amountOf() can read.
 */
#include "features/finance/presentation/finance_ui.h"

#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/providers.h"

#include <QColor>
#include <QLabel>

namespace zantiro::finance_ui {

const AmountRule& amountRule()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const AmountRule rule { .decimals = 3, .allowNegative = false, .kind = AmountKind::amount };
    return rule;
}

std::optional<QString> amountProblem(const QString& text)
{
    const AmountReading reading = readAmount(text, amountRule());
    if (reading.ok())
        return std::nullopt;
    return amountProblemMessage(reading.problem, amountRule());
}

std::optional<double> amountOf(const QString& text) { return readAmount(text, amountRule()).value; }

CustomFormTextFieldForm* amountField(const QString& label, const QString& name, QWidget* parent)
{
    // The rule is handed over beside the validator, so the field and its check work from the same
    // decimals and sign.
    auto* field = new CustomFormTextFieldForm({ .label = label,
                                                  .keyboardType = FieldKeyboard::decimal,
                                                  .validator = amountProblem,
                                                  .textAlign = Qt::AlignRight,
                                                  .amount = amountRule() },
        parent);
    field->setObjectName(name);
    return field;
}

std::optional<QString> noteOf(const QString& text)
{
    // "  payé " gives "payé"; a text of spaces alone gives none, not an empty note.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QLabel* centredSentence(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(16);
    return label;
}

bool userHas(ProviderContainer& container, const QString& permission)
{
    // Answers from what the provider holds at this moment: without a value the empty user stands
    // in, and the right is refused without waiting.
    return container.read(currentUserProvider).valueOr(CurrentUser::empty()).hasPermission(permission);
}

} // namespace zantiro::finance_ui
