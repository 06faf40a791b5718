/*
 * Edits one withholding type in a window and hands the result to a callback; it sends nothing to
 * the server itself. The constructor builds the fields, then fills them from the unconfirmed type
 * if there is one, else from the item, and keeps the rate's starting text. submit() runs the
 * validators, assembles a type and calls the callback, while setBusy() lets the caller block a
 * second submit during its write. Typed percent text becomes a fraction in
 * withholdingRateFromPercent(), under the same rule as the validator, so what passes the check
 * also converts.
 */
#include "features/purchase/withholding/presentation/withholding_tax_type_form_dialog.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zantiro {

namespace {

// A minus and values past 100 get in, so the range message can say what is wrong.
constexpr AmountRule kPercentRule { .decimals = 6, .allowNegative = true, .kind = AmountKind::rate };

// Gives the message for a rate that can't be accepted, or nothing when it can. Both bounds pass: 0
// and 100 are accepted, while -1 and 100.5 get the range message.
std::optional<QString> rateProblem(const QString& text)
{
    const AmountReading reading = readAmount(text, kPercentRule);
    if (!reading.ok())
        return QStringLiteral("Taux invalide");
    if (*reading.value < 0 || *reading.value > 100)
        return QStringLiteral("Le taux doit être entre 0 et 100");
    return std::nullopt;
}

// Judges the trimmed text, so spaces alone count as empty; submit() trims the same way before it
// keeps the value.
std::optional<QString> required(const QString& text, const QString& message)
{
    return text.trimmed().isEmpty() ? std::optional(message) : std::nullopt;
}

} // namespace

std::optional<double> withholdingRateFromPercent(const QString& text)
{
    // The check comes first because it proves that the second reading holds a value: "2.5" passes
    // and gives 0.025, while "120" stops here.
    if (rateProblem(text))
        return std::nullopt;
    return *readAmount(text, kPercentRule).value / 100;
}

// m_shown is set after m_item, in the order the class declares them, and so can copy it when no
// unconfirmed type is given.
WithholdingTaxTypeFormDialog::WithholdingTaxTypeFormDialog(std::optional<WithholdingTaxType> item,
    std::function<void(const WithholdingTaxType&)> onSubmit, QWidget* parent,
    std::optional<WithholdingTaxType> shown)
    : QDialog(parent)
    , m_item(std::move(item))
    , m_shown(shown ? std::move(shown) : m_item)
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("withholding_form"));
    // isEdit() looks at the item, not at what is shown: a form filled from an unconfirmed creation
    // still says "Ajouter" and "Créer".
    setWindowTitle(isEdit() ? QStringLiteral("Modifier la retenue") : QStringLiteral("Ajouter une retenue"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);

    auto* fields = new QWidget(this);
    fields->setFixedWidth(460);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(8);
    m_code = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Code"),
            .validator = [](const QString& t) { return required(t, QStringLiteral("Code obligatoire")); } },
        fields);
    m_code->setObjectName(QStringLiteral("withholding_code"));
    m_code->lineEdit()->setPlaceholderText(QStringLiteral("Ex: RS_1_5"));
    m_code->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    m_label = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Libellé"),
            .validator
            = [](const QString& t) { return required(t, QStringLiteral("Libellé obligatoire")); } },
        fields);
    m_label->setObjectName(QStringLiteral("withholding_label"));
    m_label->lineEdit()->setPlaceholderText(QStringLiteral("Ex: Retenue 1.5%"));
    m_rate = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Taux (%)"),
            .keyboardType = FieldKeyboard::decimal,
            // The stored rate as shown passes untouched.
            .validator =
                [this](const QString& t) {
                    // Without m_shown the starting text is empty and an empty rate would match it;
                    // the first test sends that case to rateProblem().
                    return m_shown && t == m_initialRateText ? std::nullopt : rateProblem(t);
                },
            .amount = kPercentRule },
        fields);
    m_rate->setObjectName(QStringLiteral("withholding_rate"));
    m_rate->lineEdit()->setPlaceholderText(QStringLiteral("Ex: 1.5"));
    m_active = new QCheckBox(QStringLiteral("Actif"), fields);
    m_active->setObjectName(QStringLiteral("withholding_active"));
    fieldColumn->addWidget(m_code);
    fieldColumn->addWidget(m_label);
    fieldColumn->addWidget(m_rate);
    fieldColumn->addWidget(m_active);
    column->addWidget(fields);

    if (m_shown) {
        m_code->setText(m_shown->code);
        m_label->setText(m_shown->label);
        // A stored 0.015 is shown as 1.5. The text is kept so that the validator and submit() can
        // tell an untouched rate from a typed one.
        m_initialRateText = shortestDecimal(m_shown->rate * 100);
        m_rate->setText(m_initialRateText);
        m_active->setChecked(m_shown->active);
    } else {
        m_active->setChecked(true);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("withholding_form_cancel"));
    // Otherwise this button would become the default when it takes the focus, and Enter would
    // cancel instead of submitting.
    m_cancel->setAutoDefault(false);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new QPushButton(AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary),
        isEdit() ? QStringLiteral("Modifier") : QStringLiteral("Créer"), this);
    m_submit->setObjectName(QStringLiteral("withholding_form_submit"));
    m_submit->setDefault(true);
    connect(m_submit, &QPushButton::clicked, this, &WithholdingTaxTypeFormDialog::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    column->addLayout(buttons);

    m_code->lineEdit()->setFocus();
}

void WithholdingTaxTypeFormDialog::setBusy(bool busy)
{
    m_submit->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void WithholdingTaxTypeFormDialog::submit()
{
    // This method is public, so the disabled button also stands for a running write here. A failed
    // check returns before the callback and leaves the dialog open.
    if (!m_submit->isEnabled() || !CustomFormTextFieldForm::validateForm(this))
        return;
    WithholdingTaxType type;
    // Id 0 means a type not yet created. It comes from the item, so a form showing an unconfirmed
    // creation still sends a creation.
    type.id = m_item ? m_item->id : 0;
    type.code = m_code->text().trimmed();
    type.label = m_label->text().trimmed();
    // An untouched rate keeps its stored value: its shortest text may hold more digits than a
    // typed one may (0.07 shows as 7.000000000000001).
    type.rate = m_shown && m_rate->text() == m_initialRateText
        ? m_shown->rate
        : withholdingRateFromPercent(m_rate->text()).value_or(0);
    type.active = m_active->isChecked();
    if (m_onSubmit)
        m_onSubmit(type);
}

} // namespace zantiro
