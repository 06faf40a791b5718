/*
 * Shows the contract's money summary and a short recap beside the form, and holds the discount and
 * down payment fields. A change in either field raises changed; the figures come back ready-made
 * through showTotals, which formats them with the caller's function. Each call rebuilds the rows
 * of both cards but keeps the same two field widgets, so their text survives. The replaced labels
 * are deleted later by the event loop, so showTotals marks them stale first and value skips them.
 */
#include "features/real_estate/presentation/contracts/contract_form_side_panel.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zantiro {

namespace {

// One label/value row of a card; a field stands in the value's place.
struct ContractSummaryRow {
    QString label;
    QString value;
    // When set, it takes the place of value and the row gets no tinted band, even if highlighted.
    QWidget* field = nullptr;
    bool bold = false;
    bool highlight = false;
    // Makes the row a separating line; its other members are then ignored.
    bool rule = false;
};

// Rebuilds a card's rows, keeping the given fields in their rows.
void fillContractSummary(QGridLayout* grid, const QList<ContractSummaryRow>& rows)
{
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately:
    // the item at once, the widget through the event loop.
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // These two widgets are members of the panel and come back in the new rows. They are
            // recognised by object name, so another field placed in a row must be named here too,
            // or the next rebuild would delete it while the panel still points to it.
            if (w->objectName() == u"contract_form_discount"
                || w->objectName() == u"contract_form_down_payment")
                w->setParent(w->parentWidget()); // kept, placed again below
            else
                w->deleteLater();
        }
        delete item;
    }
    // Counts grid rows from 0 on each rebuild, as the number of rows varies: the summary has 7
    // without VAT and 9 with it.
    int at = 0;
    for (const ContractSummaryRow& row : rows) {
        if (row.rule) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            setInk(rule, AppTheme::colors().rule);
            grid->addWidget(rule, at++, 0, 1, 2);
            continue;
        }
        // A highlighted row stands on the success tint across both columns, in its colour.
        QFrame* band = nullptr;
        // "Reste à payer" takes this path: its band spans both columns, and its two labels go into
        // the band's own layout instead of the grid cells.
        if (row.highlight && !row.field) {
            band = new QFrame;
            setRole(band, Role::notice);
            setTone(band, Tone::success);
            auto* line = new QHBoxLayout(band);
            line->setContentsMargins(6, 6, 6, 6);
            grid->addWidget(band, at, 0, 1, 2);
        }
        // With no band the label has no parent at first; adding it to the grid gives it to the
        // card.
        auto* name = new QLabel(row.label, band);
        name->setObjectName(QStringLiteral("summary_label"));
        keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
        name->setWordWrap(true); // a long label takes two lines rather than being cut
        const auto look = [&row](QLabel* label) {
            if (row.bold)
                setRole(label, Role::strong);
            if (row.highlight)
                setTone(label, Tone::success);
        };
        look(name);
        if (band)
            band->layout()->addWidget(name);
        else
            grid->addWidget(name, at, 0);
        if (row.field) {
            grid->addWidget(row.field, at, 1, Qt::AlignRight);
        } else {
            auto* value = new QLabel(row.value, band);
            value->setObjectName(QStringLiteral("summary_value"));
            // Keeps the row's words with the figure so that value can find it by label.
            value->setProperty("summaryLabel", row.label);
            look(value);
            keepAlignedToLayout(value, Qt::AlignRight | Qt::AlignVCenter);
            if (band)
                band->layout()->addWidget(value);
            else
                grid->addWidget(value, at, 1);
        }
        ++at;
    }
}

} // namespace

ContractFormSidePanel::ContractFormSidePanel(QWidget* parent)
    : QWidget(parent)
{
    using namespace contract_form;
    setObjectName(QStringLiteral("contract_form_side"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_summary = sectionCard(QStringLiteral("contract_form_summary"), QStringLiteral("account_balance_wallet"),
        QStringLiteral("Résumé financier"));
    m_summaryGrid = new QGridLayout;
    m_summaryGrid->setColumnStretch(0, 1);
    m_summaryGrid->setHorizontalSpacing(8);
    cardColumn(m_summary)->addLayout(m_summaryGrid);
    // Created once and without a place; the first showTotals puts both fields into the summary's
    // rows.
    m_discount = amountField(QStringLiteral("contract_form_discount"), QStringLiteral("0"));
    m_downPayment = amountField(QStringLiteral("contract_form_down_payment"), QStringLiteral("0"));
    for (QLineEdit* field : { m_discount, m_downPayment }) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(118);
        connect(field, &QLineEdit::textChanged, this, &ContractFormSidePanel::changed);
    }
    column->addWidget(m_summary);

    QFrame* attachments = sectionCard(QStringLiteral("contract_form_attachments"),
        QStringLiteral("attach_file"), QStringLiteral("Pièces jointes"));
    cardColumn(attachments)
        ->addWidget(
            mutedLabel(QStringLiteral("Disponibles après l'enregistrement du brouillon."), attachments));
    column->addWidget(attachments);

    m_recap = sectionCard(
        QStringLiteral("contract_form_recap"), QStringLiteral("info"), QStringLiteral("Récapitulatif"));
    m_recapGrid = new QGridLayout;
    m_recapGrid->setObjectName(QStringLiteral("recap_grid"));
    m_recapGrid->setColumnStretch(0, 1);
    cardColumn(m_recap)->addLayout(m_recapGrid);
    column->addWidget(m_recap);
    column->addStretch(1);
}

// Searches the summary first, then the recap, and returns an empty text when no current row has
// the label. "Acompte" is found in the recap, because in the summary that row holds a field and no
// value label.
QString ContractFormSidePanel::value(const QString& label) const
{
    for (QWidget* card : { static_cast<QWidget*>(m_summary), static_cast<QWidget*>(m_recap) })
        for (QLabel* value : card->findChildren<QLabel*>(QStringLiteral("summary_value")))
            if (value->property("summaryLabel").toString() == label && !value->property("stale").toBool())
                return value->text();
    return {};
}

// The marking has to come before the two rebuilds: done afterwards, it would mark the new labels
// as well.
void ContractFormSidePanel::showTotals(
    const ContractTotals& t, qsizetype unitCount, double surface, const std::function<QString(double)>& money)
{
    // The rows replaced go later: until then they are marked, and never read.
    for (QLabel* value : findChildren<QLabel*>(QStringLiteral("summary_value")))
        value->setProperty("stale", true);
    QList<ContractSummaryRow> rows { { QStringLiteral("Total unités"), money(t.totalUnits) },
        { QStringLiteral("Remise commerciale"), {}, m_discount },
        { QStringLiteral("Acompte"), {}, m_downPayment }, { .label = {}, .value = {}, .rule = true },
        { QStringLiteral("Montant net (HT)"), money(t.netAmount), nullptr, true } };
    // Both VAT rows appear only for a rate above 0. The rate is written with one decimal, so 19
    // gives "TVA (19.0%)".
    if (t.vatRate > 0) {
        rows.append({ QStringLiteral("TVA (") + QString::number(t.vatRate, 'f', 1) + QStringLiteral("%)"),
            money(t.vatAmount) });
        rows.append({ QStringLiteral("Total TTC"), money(t.totalWithVat), nullptr, true });
    }
    rows.append(ContractSummaryRow { .label = {}, .value = {}, .rule = true });
    // The two flags after the null field are bold and highlight.
    rows.append({ QStringLiteral("Reste à payer"), money(t.remaining), nullptr, true, true });
    fillContractSummary(m_summaryGrid, rows);
    // The down payment is plain text here: a widget can stand in one place only, and the field
    // itself belongs to the summary.
    fillContractSummary(m_recapGrid,
        { { QStringLiteral("Nombre d'unités"), QString::number(unitCount) },
            { QStringLiteral("Surface totale"), contract_form::surfaceText(surface) },
            { QStringLiteral("Acompte"), money(t.downPayment) } });
}

} // namespace zantiro
