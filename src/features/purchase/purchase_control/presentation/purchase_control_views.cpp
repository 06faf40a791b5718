#include "features/purchase/purchase_control/presentation/purchase_control_views.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/kit/fitted_columns.h"
#include "common/widgets/kit/status_badge.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::purchase_control {

namespace {

constexpr int kColumnGap = 20;
constexpr int kProductMost = 220;
constexpr int kProductLeast = 110;
constexpr int kWarehouseLeast = 80;
// "Coût unitaire nul" on two lines.
constexpr int kTypeLeast = 90;
constexpr double kGridRatio = 1.08;
constexpr int kInfoSideBySideFrom = 260;

// The caption beside the value from 260 wide, above it below.
class InfoLine final : public QWidget {
public:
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
        place(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place(width() >= kInfoSideBySideFrom);
    }

private:
    void place(bool sideBySide)
    {
        if (sideBySide == m_sideBySide && m_grid->count() == 2)
            return;
        m_sideBySide = sideBySide;
        m_grid->removeWidget(m_caption);
        m_grid->removeWidget(m_value);
        m_grid->setColumnStretch(0, 0);
        m_grid->setColumnStretch(1, 0);
        if (sideBySide) {
            m_grid->addWidget(m_caption, 0, 0);
            m_grid->addWidget(m_value, 0, 1);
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
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int wanted = int(width / kGridRatio);
        return layout() ? std::max(wanted, layout()->minimumSize().height()) : wanted;
    }
};

} // namespace

extern const QColor kHighRed = AppTheme::colors().gravityHigh;
extern const QColor kMediumOrange = AppTheme::colors().gravityMedium;
extern const QColor kLowBlue = AppTheme::colors().gravityLow;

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
    return a.productReference + QStringLiteral(" - ") + a.productName;
}

QString anomalyTypeLabel(const QString& type)
{
    for (const TypeEntry& entry : anomalyTypes())
        if (entry.value && type == QLatin1StringView(entry.value))
            return entry.label;
    return anomalyTypes().front().label;
}

QString fmtDate(const std::optional<QDateTime>& date)
{
    return date && date->isValid() ? DayText::slashed(date->date()) : QStringLiteral("-");
}

QString three(double value) { return fixedDecimals(value, 3); }

QColor severityColor(const QString& severity)
{
    const QString upper = severity.toUpper();
    if (upper == u"HIGH")
        return kHighRed;
    if (upper == u"MEDIUM")
        return kMediumOrange;
    if (upper == u"LOW")
        return kLowBlue;
    return AppTheme::colors().outline;
}

QLabel* severityChip(const QString& severity, QWidget* parent)
{
    const QColor color = severityColor(severity);
    auto* chip = new StatusBadge(severity, color, parent, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("control_severity"));
    chip->setProperty("severityColor", color.name());
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QWidget* anomalyCard(const PurchaseAnomaly& a, QWidget* parent, const OpenReceipt& onOpen)
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("control_anomaly_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* number = new QLabel(a.receiptNumber, card);
    number->setObjectName(QStringLiteral("control_card_number"));
    setRole(number, Role::strong);
    number->setMaximumWidth(220);
    number->ensurePolished(); // elided in the role's bold font
    number->setText(number->fontMetrics().elidedText(a.receiptNumber, Qt::ElideRight, 220));
    top->addWidget(number);
    top->addStretch(1);
    top->addWidget(severityChip(a.severity, card));
    column->addLayout(top);
    const QList<std::pair<QString, QString>> lines {
        { QStringLiteral("Date"), fmtDate(a.receiptDate) },
        { QStringLiteral("Produit"), productOf(a) },
        { QStringLiteral("Dépôt"), a.warehouseName },
        { QStringLiteral("Qté"), three(a.quantity) },
        { QStringLiteral("Coût HT"), three(a.unitCostHt) },
        { QStringLiteral("Total HT"), three(a.lineTotalHt) },
        { QStringLiteral("Attendu"), three(a.expectedLineTotalHt) },
        { QStringLiteral("Écart"), three(a.gapAmount) },
        { QStringLiteral("Type"), anomalyTypeLabel(a.anomalyType) },
    };
    for (const auto& [caption, value] : lines)
        column->addWidget(new InfoLine(caption, value, caption == u"Produit", card));
    column->addStretch(1);
    auto* open
        = new QPushButton(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary),
            QStringLiteral("Ouvrir le BE"), card);
    open->setObjectName(QStringLiteral("control_open_receipt"));
    open->setFlat(true);
    QObject::connect(open, &QPushButton::clicked, open, [onOpen, a] { onOpen(a); });
    column->addWidget(open, 0, Qt::AlignRight);
    return card;
}

QWidget* anomalyTable(const QList<PurchaseAnomaly>& anomalies, QWidget* parent, const OpenReceipt& onOpen)
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("control_table_card"));
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(1, 1, 1, 1);
    const QStringList headers { QStringLiteral("Date"), QStringLiteral("BE"), QStringLiteral("Produit"),
        QStringLiteral("Dépôt"), QStringLiteral("Qté"), QStringLiteral("Coût HT"), QStringLiteral("Total HT"),
        QStringLiteral("Attendu"), QStringLiteral("Écart"), QStringLiteral("Type"), QStringLiteral("Gravité"),
        QStringLiteral("Action") };
    auto* table = new QTableWidget(int(anomalies.size()), int(headers.size()), card);
    table->setObjectName(QStringLiteral("control_table"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setTextElideMode(Qt::ElideRight);
    setRole(table->horizontalHeader(), Role::tableHeader);
    table->horizontalHeader()->ensurePolished(); // its titles measured in the role's look
    for (int row = 0; row < anomalies.size(); ++row) {
        const PurchaseAnomaly& a = anomalies.at(row);
        const QStringList cells { fmtDate(a.receiptDate), a.receiptNumber, productOf(a), a.warehouseName,
            three(a.quantity), three(a.unitCostHt), three(a.lineTotalHt), three(a.expectedLineTotalHt),
            three(a.gapAmount), anomalyTypeLabel(a.anomalyType) };
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells.at(col));
            if (col == 2)
                item->setToolTip(cells.at(col));
            table->setItem(row, col, item);
        }
        auto* holder = new QWidget(table);
        auto* chipRow = new QHBoxLayout(holder);
        chipRow->setContentsMargins(2, 2, 2, 2);
        chipRow->addWidget(severityChip(a.severity, holder));
        chipRow->addStretch(1);
        table->setCellWidget(row, 10, holder);
        auto* open = new QToolButton(table);
        open->setObjectName(QStringLiteral("control_open_receipt"));
        open->setIcon(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary));
        open->setAutoRaise(true);
        open->setToolTip(QStringLiteral("Ouvrir le BE"));
        open->setAccessibleName(QStringLiteral("Ouvrir le BE"));
        QObject::connect(open, &QToolButton::clicked, open, [onOpen, a] { onOpen(a); });
        table->setCellWidget(row, 11, open);
    }
    // 20 between columns, the product at most 220. Short of room the gaps narrow, then the product, the
    // warehouse and the anomaly's type, on more lines: the row's action stays in view instead of the
    // table scrolling, also once a month's lines need a vertical scroll bar.
    table->resizeColumnsToContents();
    table->setColumnWidth(2, std::min(table->columnWidth(2), kProductMost - kColumnGap));
    table->setWordWrap(true);
    FittedColumns::install(table,
        { .dropFirst = {},
            .narrowFirst = { { 2, kProductLeast }, { 3, kWarehouseLeast }, { 9, kTypeLeast } },
            .gap = kColumnGap,
            .leastGap = 4,
            .fitted = [table] { table->resizeRowsToContents(); } });
    inCard->addWidget(table);
    return card;
}

QWidget* anomalyCards(
    const QList<PurchaseAnomaly>& anomalies, bool grid, QWidget* parent, const OpenReceipt& onOpen)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(grid ? QStringLiteral("control_grid") : QStringLiteral("control_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    if (!grid) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kSectionGap);
        for (const PurchaseAnomaly& anomaly : anomalies)
            column->addWidget(anomalyCard(anomaly, content, onOpen));
        column->addStretch(1);
    } else {
        auto* cells = new QGridLayout(content);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(kSectionGap);
        cells->setColumnStretch(0, 1);
        cells->setColumnStretch(1, 1);
        for (qsizetype i = 0; i < anomalies.size(); ++i) {
            auto* cell = new RatioCell(content);
            auto* inCell = new QVBoxLayout(cell);
            inCell->setContentsMargins(0, 0, 0, 0);
            inCell->addWidget(anomalyCard(anomalies.at(i), cell, onOpen));
            cells->addWidget(cell, int(i) / 2, int(i) % 2);
        }
        cells->setRowStretch(int((anomalies.size() + 1) / 2), 1);
    }
    scroll->setWidget(content);
    return scroll;
}

} // namespace zantiro::purchase_control
