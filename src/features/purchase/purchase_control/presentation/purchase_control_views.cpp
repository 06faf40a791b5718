/*
 * Turns purchase anomalies into cards, and supplies the labels, figures and colours that go with
 * them. anomalyCards chooses between a list and a two-column grid, then gives RecycledRows one
 * function that makes a row widget and one that binds it to an index. Binding rewrites the
 * existing labels of a card instead of building a new card, so a card must hold nothing that
 * belongs to an earlier anomaly. A click on a card passes its current anomaly to the callback that
 * anomalyCards was given.
 */
#include "features/purchase/purchase_control/presentation/purchase_control_views.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/recycled_rows.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/kit/status_badge.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zantiro::purchase_control {

namespace {

constexpr double kGridRatio = 1.08;
constexpr int kInfoSideBySideFrom = 260;

// The caption beside the value from 260 wide, above it below.
class InfoLine final : public QWidget {
public:
    // The object name carries the caption, so a renamed caption also renames the value label for
    // anything that looks it up.
    InfoLine(const QString& caption, const QString& value, bool semiBold, QWidget* parent)
        : QWidget(parent)
    {
        m_caption = new QLabel(caption, this);
        setRole(m_caption, Role::emphasis);
        m_value = new QLabel(value, this);
        m_value->setObjectName(QStringLiteral("control_info_") + caption);
        m_value->setWordWrap(true);
        if (semiBold)
            setRole(m_value, Role::emphasis);
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(2);
        // Both labels must exist before this call, because place() puts them in the grid.
        place(true);
    }

    void setValue(const QString& value) { m_value->setText(value); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place(width() >= kInfoSideBySideFrom);
    }

private:
    void place(bool sideBySide)
    {
        // The count test lets the first call through: m_sideBySide already starts true, but the
        // grid is still empty. Later resizes that stay on the same side of the threshold stop here
        // and leave the grid alone.
        if (sideBySide == m_sideBySide && m_grid->count() == 2)
            return;
        m_sideBySide = sideBySide;
        // removeWidget drops the grid items while the labels stay children of this line. The
        // stretches are cleared because an empty second column would otherwise keep its 7 parts of
        // 10 and squeeze the stacked labels.
        m_grid->removeWidget(m_caption);
        m_grid->removeWidget(m_value);
        m_grid->setColumnStretch(0, 0);
        m_grid->setColumnStretch(1, 0);
        if (sideBySide) {
            m_grid->addWidget(m_caption, 0, 0);
            m_grid->addWidget(m_value, 0, 1);
            // With 308 pixels, 8 go to the spacing and the other 300 split into about 90 for the
            // caption and 210 for the value, unless a label needs more.
            m_grid->setColumnStretch(0, 3);
            m_grid->setColumnStretch(1, 7);
        } else {
            m_grid->addWidget(m_caption, 0, 0);
            m_grid->addWidget(m_value, 1, 0);
        }
    }

    QLabel* m_caption;
    QLabel* m_value;
    QGridLayout* m_grid;
    bool m_sideBySide = true;
};

// A grid cell keeps the width-to-height ratio of the grid.
class RatioCell final : public QWidget {
public:
    explicit RatioCell(QWidget* parent)
        : QWidget(parent)
    {
        // The policy flag and the override below both announce that height follows width, so that
        // a parent layout asks heightForWidth().
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A cell 400 wide asks for 370, the fraction being cut off. If the card inside needs at
        // least 420, the cell asks for 420: the content wins over the ratio.
        const int wanted = int(width / kGridRatio);
        return layout() ? std::max(wanted, layout()->minimumSize().height()) : wanted;
    }
};

} // namespace

// These three are set once, during static initialisation, and keep the values the theme gave then.
// Static initialisers in other source files must not read them, since the order between files is
// not fixed.
extern const QColor kHighRed = AppTheme::colors().gravityHigh;
extern const QColor kMediumOrange = AppTheme::colors().gravityMedium;
extern const QColor kLowBlue = AppTheme::colors().gravityLow;

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. Its first entry must stay "Toutes", because anomalyTypeLabel falls back on front(). A new
// type also changes the array size, here and in the header.
const std::array<TypeEntry, 4>& anomalyTypes()
{
    static const std::array<TypeEntry, 4> entries { {
        { nullptr, QStringLiteral("Toutes") },
        { "UNIT_COST_ZERO", QStringLiteral("Coût unitaire nul") },
        { "LINE_TOTAL_ZERO", QStringLiteral("Total ligne nul") },
        { "TOTAL_MISMATCH", QStringLiteral("Écart total") },
    } };
    return entries;
}

QString productOf(const PurchaseAnomaly& a)
{
    return shownField(a.productReference) + QStringLiteral(" - ") + shownField(a.productName);
}

QString anomalyTypeLabel(const QString& type)
{
    // The comparison is case-sensitive, unlike the one for severities: "unit_cost_zero" gets
    // "Toutes".
    for (const TypeEntry& entry : anomalyTypes())
        if (entry.value && type == QLatin1StringView(entry.value))
            return entry.label;
    return anomalyTypes().front().label;
}

// An absent date and a present but invalid one both show "-". The time of day is dropped.
QString fmtDate(const std::optional<QDateTime>& date)
{
    return date && date->isValid() ? DayText::slashed(date->date()) : QStringLiteral("-");
}

QString three(double value) { return fixedDecimals(value, 3); }

QColor severityColor(const QString& severity)
{
    // Upper-casing makes "high" and "HIGH" the same red. An unknown or empty severity gets the
    // outline colour, read from the theme at each call.
    const QString upper = severity.toUpper();
    if (upper == u"HIGH")
        return kHighRed;
    if (upper == u"MEDIUM")
        return kMediumOrange;
    if (upper == u"LOW")
        return kLowBlue;
    return AppTheme::colors().outline;
}

// The badge text stays the severity as received, because AnomalyCard::bind compares the two to
// decide whether the chip can be kept. The colour is also stored as a property, in "#rrggbb" form.
QLabel* severityChip(const QString& severity, QWidget* parent)
{
    const QColor color = severityColor(severity);
    auto* chip = new StatusBadge(severity, color, parent, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("control_severity"));
    chip->setProperty("severityColor", color.name());
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

namespace {

// One anomaly as a card, bound to one anomaly after another as the list scrolls.
class AnomalyCard final : public SurfaceCard {
public:
    // Builds the card without data; bind() must run before it shows anything useful. onOpen must
    // hold a function, since calling an empty std::function throws.
    AnomalyCard(QWidget* parent, OpenReceipt onOpen)
        : SurfaceCard(parent)
        , m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("control_anomaly_card"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 10);
        column->setSpacing(4);
        m_top = new QHBoxLayout;
        m_number = new QLabel(this);
        m_number->setObjectName(QStringLiteral("control_card_number"));
        setRole(m_number, Role::strong);
        m_number->setMaximumWidth(kNumberMost);
        m_number->ensurePolished(); // elided in the role's bold font
        m_top->addWidget(m_number);
        m_top->addStretch(1);
        column->addLayout(m_top);
        // The order of the captions is a contract with bind(), which fills the lines by position.
        // "Produit" is the one value in the emphasis role.
        for (const QString& caption :
            { QStringLiteral("Date"), QStringLiteral("Produit"), QStringLiteral("Dépôt"),
                QStringLiteral("Qté"), QStringLiteral("Coût HT"), QStringLiteral("Total HT"),
                QStringLiteral("Attendu"), QStringLiteral("Écart"), QStringLiteral("Type") }) {
            auto* line = new InfoLine(caption, {}, caption == u"Produit", this);
            m_lines.append(line);
            column->addWidget(line);
        }
        column->addStretch(1);
        auto* open
            = new QPushButton(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary),
                QStringLiteral("Ouvrir le BE"), this);
        open->setObjectName(QStringLiteral("control_open_receipt"));
        open->setFlat(true);
        // m_anomaly is read at the click, so a recycled card opens the receipt it shows now, not
        // the one it was built for. The callback receives a reference to the card's own copy,
        // which the next bind() overwrites.
        QObject::connect(open, &QPushButton::clicked, this, [this] { m_onOpen(m_anomaly); });
        column->addWidget(open, 0, Qt::AlignRight);
    }

    void bind(const PurchaseAnomaly& a)
    {
        m_anomaly = a;
        m_number->setText(m_number->fontMetrics().elidedText(a.receiptNumber, Qt::ElideRight, kNumberMost));
        // Scrolling from one "HIGH" anomaly to another keeps the chip; a different severity, or
        // the first bind, makes a new one. Deleting the old chip also takes it out of the layout.
        if (!m_chip || m_chip->text() != a.severity) {
            delete m_chip;
            m_chip = severityChip(a.severity, this);
            m_top->addWidget(m_chip);
        }
        // Nine values for nine captions, in the same order. A caption added in the constructor
        // needs its value at the same place here, or the loop reads past the end.
        const QStringList values { fmtDate(a.receiptDate), productOf(a), shownField(a.warehouseName),
            three(a.quantity), three(a.unitCostHt), three(a.lineTotalHt), three(a.expectedLineTotalHt),
            three(a.gapAmount), anomalyTypeLabel(a.anomalyType) };
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            m_lines.at(i)->setValue(values.at(i));
    }

private:
    // Serves both as the label's maximum width and as the width the number is elided to, so the
    // two stay equal.
    static constexpr int kNumberMost = 220;

    OpenReceipt m_onOpen;
    PurchaseAnomaly m_anomaly;
    QHBoxLayout* m_top;
    QLabel* m_number;
    QLabel* m_chip = nullptr;
    QList<InfoLine*> m_lines;
};

// A row of the grid: two cells of the grid's ratio; the second keeps its room when a last row
// has one card.
class CardPair final : public QWidget {
public:
    CardPair(QWidget* parent, const OpenReceipt& onOpen)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kSectionGap);
        for (int i = 0; i < 2; ++i) {
            m_cells[i] = new RatioCell(this);
            // Starting from the cell's own policy keeps its height-for-width flag, which a fresh
            // policy would lose.
            QSizePolicy kept = m_cells[i]->sizePolicy();
            kept.setRetainSizeWhenHidden(true);
            m_cells[i]->setSizePolicy(kept);
            auto* inCell = new QVBoxLayout(m_cells[i]);
            inCell->setContentsMargins(0, 0, 0, 0);
            m_cards[i] = new AnomalyCard(m_cells[i], onOpen);
            inCell->addWidget(m_cards[i]);
            row->addWidget(m_cells[i], 1);
        }
    }

    // Row r shows anomalies 2r and 2r + 1. With five anomalies, row 2 binds index 4 and hides its
    // second cell, as index 5 is past the end. The hidden card keeps its previous anomaly until it
    // is bound again.
    void bind(const QList<PurchaseAnomaly>& anomalies, int row)
    {
        for (int i = 0; i < 2; ++i) {
            const qsizetype at = qsizetype(row) * 2 + i;
            if (at < anomalies.size())
                m_cards[i]->bind(anomalies.at(at));
            m_cells[i]->setVisible(at < anomalies.size());
        }
    }

private:
    RatioCell* m_cells[2];
    AnomalyCard* m_cards[2];
};

} // namespace

QWidget* anomalyCards(
    const QList<PurchaseAnomaly>& anomalies, bool grid, QWidget* parent, const OpenReceipt& onOpen)
{
    // The functions capture the callback and the list by value, because rows are made and bound
    // after this call returns. Copying the QList shares its data. Each static_cast relies on the
    // maker beside it, so change both together.
    RecycledRows* rows = nullptr;
    if (grid)
        rows = new RecycledRows([onOpen](QWidget* in) { return new CardPair(in, onOpen); },
            [anomalies](QWidget* row, int index) { static_cast<CardPair*>(row)->bind(anomalies, index); },
            kSectionGap, parent);
    else
        rows = new RecycledRows([onOpen](QWidget* in) { return new AnomalyCard(in, onOpen); },
            [anomalies](
                QWidget* row, int index) { static_cast<AnomalyCard*>(row)->bind(anomalies.at(index)); },
            kSectionGap, parent);
    rows->setObjectName(grid ? QStringLiteral("control_grid") : QStringLiteral("control_list"));
    // The grid counts pairs, rounded up: 5 anomalies give 3 rows, 4 give 2 and none gives 0.
    rows->reset(int(grid ? (anomalies.size() + 1) / 2 : anomalies.size()));
    return rows;
}

} // namespace zantiro::purchase_control
