#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/kit/fitted_columns.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/purchase/purchase_control/domain/purchase_anomaly.h"
#include "features/purchase/purchase_control/presentation/purchase_control_views.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace zantiro::purchase_control {

namespace {

enum AnomalyColumn {
    dateColumn,
    receiptColumn,
    productColumn,
    warehouseColumn,
    quantityColumn,
    unitCostColumn,
    lineTotalColumn,
    expectedColumn,
    gapColumn,
    typeColumn,
    severityColumn,
    actionColumn,
    anomalyColumns
};
constexpr int kTextColumns = severityColumn;
constexpr int kSeverityRole = Qt::UserRole;

constexpr int kTableColumnGap = 20;
constexpr int kProductMost = 220;
constexpr int kProductLeast = 110;
constexpr int kWarehouseLeast = 80;
// "Coût unitaire nul" on two lines.
constexpr int kTypeLeast = 90;
// The rows whose widths count before the first frame: a screenful and more.
constexpr int kRowsMeasuredFirst = 60;
// The longest a turn of measuring holds the event loop.
constexpr qint64 kMeasureSliceNs = 8'000'000;

QString openWords() { return QStringLiteral("Ouvrir le BE"); }

// The anomalies as rows; a row's texts are written the first time they are asked.
class AnomalyTableModel final : public QAbstractTableModel {
public:
    AnomalyTableModel(QList<PurchaseAnomaly> rows, QObject* parent)
        : QAbstractTableModel(parent)
        , m_rows(std::move(rows))
        , m_texts(std::size_t(m_rows.size()))
    {
    }

    const PurchaseAnomaly& at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : anomalyColumns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int column = index.column();
        if (column < kTextColumns) {
            if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column == productColumn))
                return textOf(index.row(), column);
            return {};
        }
        if (column == severityColumn)
            return role == kSeverityRole || role == Qt::AccessibleTextRole
                ? QVariant(at(index.row()).severity)
                : QVariant();
        return role == Qt::ToolTipRole || role == Qt::AccessibleTextRole ? QVariant(openWords()) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1; // hidden; its height counts in a row's, as a table's numbers do
        static const std::array<QString, anomalyColumns> titles { QStringLiteral("Date"),
            QStringLiteral("BE"), QStringLiteral("Produit"), QStringLiteral("Dépôt"), QStringLiteral("Qté"),
            QStringLiteral("Coût HT"), QStringLiteral("Total HT"), QStringLiteral("Attendu"),
            QStringLiteral("Écart"), QStringLiteral("Type"), QStringLiteral("Gravité"),
            QStringLiteral("Action") };
        return section >= 0 && section < anomalyColumns ? QVariant(titles.at(std::size_t(section)))
                                                        : QVariant();
    }

private:
    const QString& textOf(int row, int column) const
    {
        Texts& texts = m_texts[std::size_t(row)];
        if (!texts.written) {
            const PurchaseAnomaly& a = at(row);
            texts.cells = { fmtDate(a.receiptDate), a.receiptNumber, productOf(a),
                shownField(a.warehouseName), three(a.quantity), three(a.unitCostHt), three(a.lineTotalHt),
                three(a.expectedLineTotalHt), three(a.gapAmount), anomalyTypeLabel(a.anomalyType) };
            texts.written = true;
        }
        return texts.cells.at(std::size_t(column));
    }

    struct Texts {
        std::array<QString, kTextColumns> cells;
        bool written = false;
    };
    QList<PurchaseAnomaly> m_rows;
    mutable std::vector<Texts> m_texts;
};

// The row's action as the tool button it looks like; it takes the theme's rules as one.
class OpenLook final : public QToolButton {
public:
    explicit OpenLook(QWidget* parent)
        : QToolButton(parent)
    {
        setObjectName(QStringLiteral("control_open_receipt_look"));
        setIcon(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary));
        setAutoRaise(true);
        hide();
    }
    void styleOption(QStyleOptionToolButton* option) const { initStyleOption(option); }
};

// Paints the severity chip and the action where their widgets stood, each in the look and size of
// the widget: a chip in a holder of 2 pixels' margins at the start of its cell, the button
// filling its cell.
class AnomalyCellDelegate final : public QStyledItemDelegate {
public:
    explicit AnomalyCellDelegate(QWidget* viewport)
        : QStyledItemDelegate(viewport)
        , m_viewport(viewport)
        , m_open(new OpenLook(viewport))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == severityColumn)
            return base.expandedTo(chip(index.data(kSeverityRole).toString()).deviceIndependentSize().toSize()
                + QSize(2 * kChipMargin, 2 * kChipMargin));
        if (index.column() == actionColumn)
            return base.expandedTo(m_open->sizeHint());
        return base;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() == severityColumn) {
            const QPixmap& shown = chip(index.data(kSeverityRole).toString());
            const QSize size = shown.deviceIndependentSize().toSize();
            const QRect room = option.rect.adjusted(kChipMargin, kChipMargin, -kChipMargin, -kChipMargin);
            const int width = std::min(size.width(), room.width());
            const int x = option.direction == Qt::RightToLeft ? room.right() + 1 - width : room.left();
            const int y = room.top() + (room.height() - size.height()) / 2;
            painter->drawPixmap(QRect(x, y, width, size.height()), shown,
                QRect(QPoint(0, 0), QSize(int(width * shown.devicePixelRatio()), shown.height())));
        } else if (index.column() == actionColumn) {
            QStyleOptionToolButton button;
            m_open->styleOption(&button);
            button.rect = option.rect;
            button.direction = option.direction;
            button.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
            if (option.state & QStyle::State_MouseOver)
                button.state |= QStyle::State_MouseOver;
            m_open->style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, m_open);
        }
    }

private:
    static constexpr int kChipMargin = 2;

    // A severity's chip drawn once, by the chip itself in the table's place.
    const QPixmap& chip(const QString& severity) const
    {
        auto found = m_chips.find(severity);
        if (found == m_chips.end()) {
            QLabel* probe = severityChip(severity, m_viewport);
            probe->hide();
            probe->ensurePolished();
            probe->resize(probe->sizeHint());
            found = m_chips.insert(severity, probe->grab());
            delete probe;
        }
        return *found;
    }

    QPointer<QWidget> m_viewport;
    OpenLook* m_open;
    mutable QHash<QString, QPixmap> m_chips;
};

// The table: Enter or Space opens the current row's receipt, a click its action's. The columns are
// as wide as their widest cell, measured a slice of rows at a time between the events (the
// property "measuring" says it goes on); a row takes its height when it comes on screen.
class AnomalyTableView final : public QTableView {
public:
    AnomalyTableView(const QList<PurchaseAnomaly>& anomalies, QWidget* parent, OpenReceipt onOpen)
        : QTableView(parent)
        , m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("control_table"));
        m_model = new AnomalyTableModel(anomalies, this);
        setItemDelegate(new AnomalyCellDelegate(viewport()));
        setModel(m_model);
        verticalHeader()->hide();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setTextElideMode(Qt::ElideRight);
        viewport()->setAttribute(Qt::WA_Hover);
        setRole(horizontalHeader(), Role::tableHeader);
        horizontalHeader()->ensurePolished(); // its titles measured in the role's look
        connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
            if (index.column() == actionColumn)
                m_onOpen(m_model->at(index.row()));
        });
        m_measuredFor.assign(std::size_t(m_model->rowCount()), -1);
        for (int c = 0; c < anomalyColumns; ++c)
            m_natural[std::size_t(c)] = horizontalHeader()->sectionSizeHint(c);
        measureColumns(std::min(m_model->rowCount(), kRowsMeasuredFirst), false);
        applyWidths();
        // 20 between columns, the product at most 220. Short of room the gaps narrow, then the
        // product, the warehouse and the anomaly's type, on more lines: the row's action stays in
        // view instead of the table scrolling, also once a month's lines need a vertical scroll bar.
        setWordWrap(true);
        if (m_model->rowCount() > 0) {
            // Rows not seen yet count as high as the first.
            resizeRowToContents(0);
            verticalHeader()->setDefaultSectionSize(rowHeight(0));
        }
        m_fitted = FittedColumns::install(this,
            { .dropFirst = {},
                .narrowFirst = { { productColumn, kProductLeast }, { warehouseColumn, kWarehouseLeast },
                    { typeColumn, kTypeLeast } },
                .gap = kTableColumnGap,
                .leastGap = 4,
                .fitted = [this] {
                    ++m_widthsCount;
                    measureShownRows();
                } });
        if (m_nextRow < m_model->rowCount()) {
            setProperty("measuring", true);
            QTimer::singleShot(0, this, [this] { measureMore(); });
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && currentIndex().isValid()) {
            m_onOpen(m_model->at(currentIndex().row()));
            return;
        }
        QTableView::keyPressEvent(event);
    }
    // The rows around the one asked take their heights, which may move it: once more then.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        m_heightsChanged = false;
        QTableView::scrollTo(index, hint);
        for (int pass = 0; pass < 3 && (measureShownRows() || m_heightsChanged); ++pass) {
            m_heightsChanged = false;
            updateGeometries();
            QTableView::scrollTo(index, hint);
        }
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        measureShownRows();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        measureShownRows();
    }
    void showEvent(QShowEvent* event) override
    {
        QTableView::showEvent(event);
        measureShownRows();
    }

private:
    // Each column widened to the widest of the rows up to `end`; within a slice of time when `sliced`.
    void measureColumns(int end, bool sliced)
    {
        QElapsedTimer slice;
        slice.start();
        const int grid = showGrid() ? 1 : 0;
        for (; m_nextRow < end; ++m_nextRow) {
            if (sliced && slice.nsecsElapsed() > kMeasureSliceNs)
                return;
            for (int c = 0; c < anomalyColumns; ++c) {
                const int width = sizeHintForIndex(m_model->index(m_nextRow, c)).width() + grid;
                int& widest = m_natural[std::size_t(c)];
                if (width > widest) {
                    widest = width;
                    m_wider = true;
                }
            }
        }
    }

    void applyWidths()
    {
        for (int c = 0; c < anomalyColumns; ++c) {
            const int natural = m_natural[std::size_t(c)];
            horizontalHeader()->resizeSection(
                c, c == productColumn ? std::min(natural, kProductMost - kTableColumnGap) : natural);
        }
        m_wider = false;
    }

    void measureMore()
    {
        measureColumns(m_model->rowCount(), true);
        if (m_wider) {
            applyWidths();
            m_fitted->measure();
        }
        if (m_nextRow < m_model->rowCount())
            QTimer::singleShot(0, this, [this] { measureMore(); });
        else
            setProperty("measuring", false);
    }

    // The rows on screen take the height of their contents at the present widths; true when one
    // changed.
    bool measureShownRows()
    {
        if (m_placingRows || m_model->rowCount() == 0 || !isVisible() || viewport()->height() <= 0)
            return false;
        m_placingRows = true;
        // A row's new height moves the rows below it: measure again until the screen holds.
        bool changed = false;
        for (int pass = 0; pass < 4; ++pass) {
            const int first = std::max(0, rowAt(0));
            const int height = viewport()->height();
            bool moved = false;
            for (int row = first; row < m_model->rowCount() && rowViewportPosition(row) < height; ++row) {
                int& measured = m_measuredFor[std::size_t(row)];
                if (measured == m_widthsCount)
                    continue;
                measured = m_widthsCount;
                const int before = rowHeight(row);
                resizeRowToContents(row);
                moved = moved || rowHeight(row) != before;
            }
            changed = changed || moved;
            m_heightsChanged = m_heightsChanged || moved;
            if (!moved)
                break;
        }
        m_placingRows = false;
        return changed;
    }

    OpenReceipt m_onOpen;
    AnomalyTableModel* m_model;
    FittedColumns* m_fitted = nullptr;
    std::array<int, anomalyColumns> m_natural {};
    bool m_wider = false;
    int m_nextRow = 0;
    // Each row's heights are those of the column widths of this count.
    int m_widthsCount = 0;
    std::vector<int> m_measuredFor;
    bool m_placingRows = false;
    bool m_heightsChanged = false;
};

} // namespace

QWidget* anomalyTable(const QList<PurchaseAnomaly>& anomalies, QWidget* parent, const OpenReceipt& onOpen)
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("control_table_card"));
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(1, 1, 1, 1);
    inCard->addWidget(new AnomalyTableView(anomalies, card, onOpen));
    return card;
}

} // namespace zantiro::purchase_control
