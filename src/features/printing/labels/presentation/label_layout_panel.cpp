/*
 * Builds the form for the label sheet's layout and reads it back as a LabelSheetForm. The
 * constructor fills each widget from a default LabelSheetForm, and form() later collects the
 * current values into a new one. Number fields stay text throughout, so nothing is converted or
 * checked here. Only the currency is reported as it changes; the other values are seen when form()
 * is called.
 */
#include "features/printing/labels/presentation/label_layout_panel.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zantiro {

namespace {

QFrame* divider(QWidget* parent) { return kit::divider(parent); }

} // namespace

LabelLayoutPanel::LabelLayoutPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("labelLayoutPanel"));
    // The starting values come from the form type itself, so an untouched panel gives back those
    // same defaults.
    const LabelSheetForm defaults;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(12);
    auto* sizeColumn = new QVBoxLayout;
    sizeColumn->setSpacing(4);
    auto* sizeLabel = new QLabel(QStringLiteral("Taille étiquette"), this);
    setRole(sizeLabel, Role::fieldLabel);
    sizeColumn->addWidget(sizeLabel);
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("labelSize"));
    // The entries are added in the order of kLabelSizes, so an index in the box is also an index
    // in that list. form() relies on this; sorting the box or putting an extra entry in front
    // would make it return the wrong size.
    for (LabelSize size : kLabelSizes)
        m_size->addItem(labelSizeText(size), int(size));
    // Uses the enum's value as a position, so the values of LabelSize must follow the order of
    // kLabelSizes.
    m_size->setCurrentIndex(int(defaults.size));
    sizeLabel->setBuddy(m_size);
    sizeColumn->addWidget(m_size);
    sizeColumn->addStretch();
    sizeRow->addLayout(sizeColumn, 1);
    m_margin = field(QStringLiteral("Marge (mm)"), "labelMargin", defaults.margin, true);
    m_margin->setFixedWidth(110);
    sizeRow->addWidget(m_margin);
    m_gutter = field(QStringLiteral("Gouttière (mm)"), "labelGutter", defaults.gutter, true);
    m_gutter->setFixedWidth(130);
    sizeRow->addWidget(m_gutter);
    column->addLayout(sizeRow);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(12);
    m_columns = field(QStringLiteral("Colonnes"), "labelColumns", defaults.columns, true);
    m_columns->setFixedWidth(120);
    gridRow->addWidget(m_columns);
    m_rows = field(QStringLiteral("Lignes"), "labelRows", defaults.rows, true);
    m_rows->setFixedWidth(120);
    gridRow->addWidget(m_rows);
    gridRow->addStretch();
    column->addLayout(gridRow);

    column->addWidget(divider(this));
    m_border
        = switchBox(QStringLiteral("Cadre autour de chaque étiquette"), "labelBorder", defaults.drawBorder);
    column->addWidget(m_border);
    m_cutGuides = switchBox(
        QStringLiteral("Pointillés / repères de coupe"), "labelCutGuides", defaults.showCutGuides);
    column->addWidget(m_cutGuides);

    column->addWidget(divider(this));
    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(12);
    m_currency = field(QStringLiteral("Devise"), "labelCurrency", defaults.currency, false);
    // Connected after field() has set the default text, so that first text sends no signal. An
    // owner that needs the starting currency has to read it from form().
    connect(m_currency->lineEdit(), &QLineEdit::textChanged, this, &LabelLayoutPanel::currencyChanged);
    priceRow->addWidget(m_currency, 1);
    m_decimals = field(QStringLiteral("Décimales"), "labelDecimals", defaults.decimals, true);
    m_decimals->setFixedWidth(120);
    priceRow->addWidget(m_decimals);
    column->addLayout(priceRow);

    m_priceTtc = switchBox(QStringLiteral("Afficher prix TTC"), "labelPriceTtc", defaults.priceTtc);
    column->addWidget(m_priceTtc);
    m_codeText = switchBox(
        QStringLiteral("Afficher le code article (texte)"), "labelCodeText", defaults.showCodeText);
    column->addWidget(m_codeText);
    m_barcode = switchBox(QStringLiteral("Afficher code-barres"), "labelBarcode", defaults.showBarcode);
    column->addWidget(m_barcode);
}

// Makes a field owned by the panel, with its starting text. The numeric flag only selects the
// keyboard type; whatever the field holds is still handed on as text.
CustomFormTextFieldForm* LabelLayoutPanel::field(
    const QString& label, const char* name, const QString& text, bool numeric)
{
    auto* edit = new CustomFormTextFieldForm(
        { .label = label, .keyboardType = numeric ? FieldKeyboard::decimal : FieldKeyboard::text }, this);
    edit->setObjectName(QLatin1StringView(name));
    edit->setText(text);
    return edit;
}

// The starting state is set here, before the caller can connect anything to the box.
QCheckBox* LabelLayoutPanel::switchBox(const QString& text, const char* name, bool on)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1StringView(name));
    box->setChecked(on);
    return box;
}

// Takes a snapshot of the widgets: later edits don't reach a form already returned. Texts are
// copied as typed, so a cleared field gives an empty string and not its default.
LabelSheetForm LabelLayoutPanel::form() const
{
    LabelSheetForm form;
    // A cleared choice counts as the usual 60 × 30.
    const int index = m_size->currentIndex();
    // The index is -1 when the box has no choice. Cast to std::size_t that would become a huge
    // number, so it must be tested before the lookup.
    form.size = index >= 0 ? kLabelSizes.at(std::size_t(index)) : LabelSize::mm60x30;
    form.margin = m_margin->text();
    form.gutter = m_gutter->text();
    form.columns = m_columns->text();
    form.rows = m_rows->text();
    form.drawBorder = m_border->isChecked();
    form.showCutGuides = m_cutGuides->isChecked();
    form.currency = m_currency->text();
    form.decimals = m_decimals->text();
    form.priceTtc = m_priceTtc->isChecked();
    form.showCodeText = m_codeText->isChecked();
    form.showBarcode = m_barcode->isChecked();
    return form;
}

} // namespace zantiro
