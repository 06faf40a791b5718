#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace zantiro {

using namespace real_estate_ui;
using budget::Line;

namespace {

constexpr int kFirstStretch = 22;
constexpr int kAmountStretch = 11;
constexpr int kActionStretch = 7;
constexpr int kMinimumWidth = 560;
constexpr int kCardMargin = 16;
constexpr int kRowMargin = 8;
constexpr int kCellSpacing = 8;
const QColor kSlateLight { 0x94, 0xA3, 0xB8 };
const QColor kRowGrey { 0xF8, 0xFA, 0xFC };

// The icons of one build, tinted once: a table of 300 lines would otherwise tint 1,200.
struct Icons {
    QIcon subLine = kit::icon(QStringLiteral("account_tree"), kGrey);
    QIcon edit = kit::icon(QStringLiteral("edit"), kGrey);
    QIcon remove = kit::icon(QStringLiteral("delete_outline"), kRed);
    QIcon menu = kit::icon(QStringLiteral("more_vert"), kGrey);
    QIcon over = kit::icon(QStringLiteral("error_outline"), kRed);
    QIcon warning = kit::icon(QStringLiteral("warning_amber"), kAmber);
};

QLabel* cell(const QString& text, QWidget* parent, bool bold = false, std::optional<QColor> color = {},
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = label->font();
    f.setPixelSize(12);
    if (bold)
        f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color.value_or(kInk));
    label->setPalette(p);
    return label;
}

QLabel* emptyCell(QWidget* parent) { return cell(QString(), parent); }

QWidget* row(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1StringView(name));
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(kRowMargin, 6, kRowMargin, 6);
    box->setSpacing(kCellSpacing);
    return w;
}

QHBoxLayout* boxOf(QWidget* w) { return static_cast<QHBoxLayout*>(w->layout()); }

// The cells of each column of one table, so every column gets the width its widest text needs,
// archived lines' too, shown or not (the columns stay where they are when the switch changes):
// amounts are never cut. On a card too narrow for them all, the detail amounts ("Engagé", "Réel",
// "Prévision") give way in that order, so the line's name, its variance, its bar and its buttons
// stay in sight; narrower still, the table scrolls sideways.
struct ColumnCells {
    QList<QList<QWidget*>> columns;
    QList<int> minimum;
    int dropped = 0;

    void fit()
    {
        minimum.fill(0, columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // The first column's line labels are cut with an ellipsis, past a readable start; its
            // category labels, chips and badges are not.
            int widest = c == 0 ? kFirstMinimum : c == kBarColumn ? kBarMinimum : 0;
            for (QWidget* w : std::as_const(columns.at(c))) {
                // Measured in the theme's fonts, as they are drawn.
                w->ensurePolished();
                if (qobject_cast<const QLabel*>(w) || (c != 0 && c != kBarColumn))
                    widest = std::max(widest, w->sizeHint().width());
                else if (c == 0 && w->layout())
                    widest = std::max(widest, w->layout()->minimumSize().width() + kNameMinimum);
            }
            minimum[c] = widest;
            for (QWidget* w : std::as_const(columns.at(c)))
                w->setMinimumWidth(widest);
        }
    }

    static bool among(int drop, qsizetype column)
    {
        return std::find(kDropOrder.begin(), kDropOrder.begin() + drop, int(column))
            != kDropOrder.begin() + drop;
    }

    // The width a row needs with the first `drop` columns of kDropOrder left out.
    int needed(int drop) const
    {
        int total = 2 * kRowMargin;
        int shown = 0;
        for (qsizetype c = 0; c < minimum.size(); ++c) {
            if (among(drop, c))
                continue;
            total += minimum.at(c);
            ++shown;
        }
        return total + std::max(0, shown - 1) * kCellSpacing;
    }

    // Leaves out as few columns as the room asks; the width the table then needs.
    int fitInto(int room)
    {
        int drop = 0;
        while (drop < int(kDropOrder.size()) && needed(drop) > room)
            ++drop;
        if (drop != dropped) {
            dropped = drop;
            for (qsizetype c = 0; c < columns.size(); ++c)
                for (QWidget* w : std::as_const(columns.at(c)))
                    w->setHidden(among(drop, c));
        }
        return needed(drop);
    }

    static constexpr int kFirstMinimum = 150;
    static constexpr int kNameMinimum = 90;
    static constexpr int kBarColumn = 6;
    static constexpr int kBarMinimum = 60;
    static constexpr std::array<int, 3> kDropOrder { 3, 2, 4 };
};

void addCells(QWidget* r, const QList<QWidget*>& cells, bool withActions, ColumnCells& columns)
{
    QHBoxLayout* box = boxOf(r);
    if (columns.columns.size() < cells.size())
        columns.columns.resize(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        columns.columns[i].append(cells.at(i));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        int stretch = i == 0 ? kFirstStretch : kAmountStretch;
        if (withActions && i == cells.size() - 1)
            stretch = kActionStretch;
        QSizePolicy policy = cells.at(i)->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cells.at(i)->setSizePolicy(policy);
        box->addWidget(cells.at(i), stretch);
    }
}

QFrame* rule(QWidget* parent, int height)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(height);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, kPaleGrey);
    line->setPalette(p);
    return line;
}

QColor chipColor(const QString& status)
{
    if (status == u"LOCKED")
        return kGrey;
    if (status == u"ARCHIVED")
        return kSlateLight;
    return kBlue;
}

QLabel* lineStatusChip(const Line& line, QWidget* parent)
{
    const QColor color = chipColor(*line.lifecycleStatus);
    auto* chip = new QLabel(line.lifecycleStatusLabel(), parent);
    chip->setObjectName(QStringLiteral("budget_status_chip"));
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px "
                                       "6px; font-size: 11px; font-weight: 700; }")
                            .arg(color.name(), kit::tint(color, 0.12).name(QColor::HexArgb)));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QLabel* hierarchyBadge(const QString& level, const Icons& icons, QWidget* parent)
{
    const bool over = level == u"OVER";
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("budget_hierarchy_badge"));
    badge->setProperty("level", level);
    badge->setPixmap((over ? icons.over : icons.warning).pixmap(16, 16));
    badge->setToolTip(over ? QStringLiteral("Les sous-postes dépassent le budget de ce poste.")
                           : QStringLiteral("Les sous-postes atteignent 80% ou plus du budget de ce poste."));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

QToolButton* actionButton(const QIcon& icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* actionCell(const Line& line, const BudgetPanelActions& actions, const Icons& icons, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("budget_line_actions"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    const QString readOnlyTip = QStringLiteral("Poste ") + line.lifecycleStatusLabel().toLower()
        + QStringLiteral(" (lecture seule)");
    if (!line.parentLineId && !line.isReadOnly()) {
        QToolButton* sub = actionButton(
            icons.subLine, QStringLiteral("Ajouter un sous-poste"), "budget_add_sub_line", box);
        QObject::connect(sub, &QToolButton::clicked, box, [line, f = actions.onAddSubLine] {
            if (f)
                f(line);
        });
        layout->addWidget(sub);
    }
    QToolButton* edit = actionButton(icons.edit, QStringLiteral("Modifier"), "budget_edit_line", box);
    QToolButton* remove = actionButton(icons.remove, QStringLiteral("Supprimer"), "budget_delete_line", box);
    for (QToolButton* b : { edit, remove }) {
        if (line.isReadOnly()) {
            b->setEnabled(false);
            b->setToolTip(readOnlyTip);
        }
        layout->addWidget(b);
    }
    QObject::connect(edit, &QToolButton::clicked, box, [line, f = actions.onEditLine] {
        if (f)
            f(line);
    });
    QObject::connect(remove, &QToolButton::clicked, box, [line, f = actions.onDeleteLine] {
        if (f)
            f(line);
    });
    const QStringList targets = budget::allowedTransitions(line);
    if (!targets.isEmpty()) {
        QToolButton* more
            = actionButton(icons.menu, QStringLiteral("Statut du poste"), "budget_status_menu", box);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
        auto* menu = new QMenu(more);
        for (const QString& target : targets) {
            QAction* entry = menu->addAction(budget::transitionLabel(line, target));
            entry->setData(target);
            QObject::connect(entry, &QAction::triggered, box, [line, target, f = actions.onTransition] {
                if (f)
                    f(line, target);
            });
        }
        more->setMenu(menu);
        layout->addWidget(more);
    }
    return box;
}

// A line's row, and what a change of the archived switch touches in it.
struct LineRow {
    Line line;
    QWidget* row = nullptr;
    QHBoxLayout* first = nullptr;
    QLabel* badge = nullptr;
    std::optional<QString> level;
};

void showHierarchyBadge(LineRow& shown, const QList<Line>& visible, const Icons& icons)
{
    std::optional<QString> level;
    if (!shown.line.parentLineId)
        level = RealEstateProjectBudgetLine::hierarchyAlertLevel(shown.line, visible);
    if (level == shown.level && (shown.badge != nullptr) == level.has_value())
        return;
    delete shown.badge;
    shown.badge = nullptr;
    shown.level = level;
    if (level) {
        shown.badge = hierarchyBadge(*level, icons, shown.first->parentWidget());
        shown.first->addWidget(shown.badge);
    }
}

LineRow lineRow(const Line& line, const BudgetTableInput& input, const Icons& icons, ColumnCells& columns,
    QWidget* parent)
{
    QWidget* r = row(parent, "budget_line_row");
    r->setProperty("lineId", line.id ? QVariant(*line.id) : QVariant());
    const budget::Health health = budget::healthOf(line);
    const QColor color = budget::healthColor(health);
    r->setProperty("health", int(health));

    auto* first = new QWidget(r);
    auto* firstBox = new QHBoxLayout(first);
    firstBox->setContentsMargins(16, 0, 0, 0);
    firstBox->setSpacing(6);
    auto* name = new ElidedLabel(line.displayLabel(), first);
    name->setObjectName(QStringLiteral("budget_line_label"));
    name->setTextStyle(13, QFont::Normal);
    name->setColor(kInk);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    firstBox->addWidget(name, 1);
    if (line.lifecycleStatus && *line.lifecycleStatus != u"ACTIVE")
        firstBox->addWidget(lineStatusChip(line, first));
    LineRow shown { .line = line, .row = r, .first = firstBox, .badge = nullptr, .level = std::nullopt };
    showHierarchyBadge(shown, input.visible, icons);

    const auto moneyOr
        = [](const std::optional<double>& v) { return v ? realEstateMoney(*v) : QStringLiteral("—"); };
    QLabel* variance = cell(realEstateMoney(budget::varianceAtCompletion(line)), r, true, color);
    variance->setObjectName(QStringLiteral("budget_line_variance"));
    auto* barBox = new QWidget(r);
    auto* barLayout = new QVBoxLayout(barBox);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(new BudgetBar(budget::progressOf(line), color, 6, barBox), 0, Qt::AlignVCenter);
    QList<QWidget*> cells { first, cell(realEstateMoney(line.plannedAmount), r),
        cell(moneyOr(line.actualAmount), r), cell(moneyOr(line.committedAmount), r),
        cell(realEstateMoney(budget::forecastAtCompletion(line)), r), variance, barBox };
    if (input.actions)
        cells.append(actionCell(line, *input.actions, icons, r));
    addCells(r, cells, input.actions, columns);
    return shown;
}

// A category's row, with the sums it shows over the category's lines in sight.
struct CategoryRow {
    QString code;
    QWidget* row = nullptr;
    QLabel* planned = nullptr;
    QLabel* forecast = nullptr;
    QLabel* gap = nullptr;

    void showSums(const QList<Line>& lines) const
    {
        const double plannedSum = budget::plannedSum(lines);
        const double forecastSum = budget::forecastSum(lines);
        const double gapSum = plannedSum - forecastSum;
        planned->setText(realEstateMoney(plannedSum));
        forecast->setText(realEstateMoney(forecastSum));
        gap->setText(realEstateMoney(gapSum));
        QPalette p = gap->palette();
        p.setColor(QPalette::WindowText, budget::signColor(gapSum));
        gap->setPalette(p);
    }
};

CategoryRow categoryRow(
    const QString& code, const QList<Line>& lines, bool withActions, ColumnCells& columns, QWidget* parent)
{
    QWidget* r = row(parent, "budget_category_row");
    r->setProperty("category", code);
    r->setAutoFillBackground(true);
    QPalette p = r->palette();
    p.setColor(QPalette::Window, kRowGrey);
    r->setPalette(p);
    const CategoryRow shown { code, r, cell(QString(), r), cell(QString(), r), cell(QString(), r, true) };
    shown.showSums(lines);
    QList<QWidget*> cells { cell(budget::categoryLabel(code), r, true, {}, Qt::AlignLeft | Qt::AlignVCenter),
        shown.planned, emptyCell(r), emptyCell(r), shown.forecast, shown.gap, emptyCell(r) };
    if (withActions)
        cells.append(emptyCell(r));
    addCells(r, cells, withActions, columns);
    return shown;
}

} // namespace

BudgetBar::BudgetBar(double value, const QColor& color, int height, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_color(color)
{
    setObjectName(QStringLiteral("budget_bar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void BudgetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(kPaleGrey);
    painter.drawRoundedRect(rect(), radius, radius);
    const double fill = std::clamp(m_value, 0.0, 1.0);
    if (fill <= 0)
        return;
    QRectF filled = rect();
    filled.setWidth(filled.width() * fill);
    if (layoutDirection() == Qt::RightToLeft)
        filled.moveRight(rect().right() + 1);
    painter.setBrush(m_color);
    painter.drawRoundedRect(filled, radius, radius);
}

struct BudgetLineTableCard::Parts {
    Icons icons;
    ColumnCells columns;
    QList<LineRow> lines;
    QList<CategoryRow> categories;
    QList<QLabel*> totals; // budget, actual, committed, forecast, variance
    QWidget* table = nullptr;
    QVBoxLayout* rows = nullptr;
    QScrollArea* sideways = nullptr;

    // The columns the card's width leaves room for, and the table's width with them.
    void fitWidth(int room) { table->setMinimumWidth(std::max(kMinimumWidth, columns.fitInto(room))); }

    // The table's full height in the card.
    void fitHeight() const
    {
        sideways->setFixedHeight(
            table->sizeHint().height() + sideways->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    }
};

BudgetLineTableCard::BudgetLineTableCard(QWidget* parent)
    : QFrame(parent)
    , m_parts(std::make_unique<Parts>())
{
    styleOverviewCard(this, QStringLiteral("budget_table_card"));
}

BudgetLineTableCard::~BudgetLineTableCard() = default;

void BudgetLineTableCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_parts->table)
        m_parts->fitWidth(contentsRect().width() - kCardMargin * 2);
}

void BudgetLineTableCard::showArchived(
    bool showArchived, const QList<Line>& visible, const budget::Totals& totals)
{
    Parts& parts = *m_parts;
    // Laid out once for all the rows shown or hidden: each row shown would lay out the whole table.
    parts.rows->setEnabled(false);
    for (LineRow& shown : parts.lines) {
        shown.row->setHidden(!showArchived && shown.line.isArchived());
        showHierarchyBadge(shown, visible, parts.icons);
    }
    for (const CategoryRow& category : std::as_const(parts.categories)) {
        const QList<Line> lines = budget::byCategory(visible, category.code);
        category.row->setHidden(lines.isEmpty());
        if (!lines.isEmpty())
            category.showSums(lines);
    }
    parts.rows->setEnabled(true);
    parts.rows->invalidate();
    const double figures[] { totals.budget, totals.actual, totals.committed, totals.forecast,
        totals.variance };
    for (qsizetype i = 0; i < parts.totals.size(); ++i)
        parts.totals[i]->setText(realEstateMoney(figures[i]));
    QPalette p = parts.totals.last()->palette();
    p.setColor(QPalette::WindowText, budget::signColor(totals.variance));
    parts.totals.last()->setPalette(p);
    // The card takes its new height before the table lays its rows out, once, at that height.
    parts.fitHeight();
}

BudgetLineTableCard* buildBudgetLineTableCard(const BudgetTableInput& input, QWidget* parent)
{
    const bool withActions = input.actions != nullptr;
    auto* card = new BudgetLineTableCard(parent);
    BudgetLineTableCard::Parts& parts = *card->m_parts;
    card->setProperty("readOnly", !withActions);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardMargin, 14, kCardMargin, 14);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(overviewTitle(QStringLiteral("Budget par poste"), card), 1);
    const bool anyArchived = std::ranges::any_of(input.lines, [](const Line& l) { return l.isArchived(); });
    if (anyArchived) {
        auto* box = new QCheckBox(QStringLiteral("Afficher les postes archivés"), card);
        box->setObjectName(QStringLiteral("budget_show_archived"));
        box->setChecked(input.showArchived);
        QObject::connect(box, &QCheckBox::toggled, card, [f = input.setShowArchived](bool on) {
            if (f)
                f(on);
        });
        header->addWidget(box);
    }
    if (withActions) {
        const QColor primary = AppTheme::colors().primary;
        auto* add = new QPushButton(
            kit::icon(QStringLiteral("add"), primary), QStringLiteral("Ajouter un poste"), card);
        add->setObjectName(QStringLiteral("budget_add_line"));
        add->setFlat(true);
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 8px; }").arg(primary.name()));
        QObject::connect(add, &QPushButton::clicked, card, [f = input.actions->onAddLine] {
            if (f)
                f();
        });
        header->addWidget(add);
    }
    column->addLayout(header);
    column->addSpacing(10);

    auto* table = new QWidget(card);
    table->setObjectName(QStringLiteral("budget_table"));
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    parts.table = table;
    parts.rows = rows;

    QWidget* head = row(table, "budget_header_row");
    const auto headCell
        = [head](const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
              return cell(text, head, true, kGrey, align);
          };
    QList<QWidget*> heads { headCell(QStringLiteral("Catégorie / poste"), Qt::AlignLeft | Qt::AlignVCenter),
        headCell(QStringLiteral("Budget prévu")), headCell(QStringLiteral("Réel")),
        headCell(QStringLiteral("Engagé")), headCell(QStringLiteral("Prévision")),
        headCell(QStringLiteral("Écart")),
        headCell(QStringLiteral("Avancement"), Qt::AlignLeft | Qt::AlignVCenter) };
    if (withActions)
        heads.append(emptyCell(head));
    ColumnCells& columns = parts.columns;
    addCells(head, heads, withActions, columns);
    rows->addWidget(head);
    rows->addWidget(rule(table, 1));

    // Every line has its row, archived ones hidden while the switch is off.
    for (const QString& code : budget::categoryCodes()) {
        const QList<Line> lines = budget::byCategory(input.lines, code);
        if (lines.isEmpty())
            continue;
        const QList<Line> shown = budget::byCategory(input.visible, code);
        CategoryRow category = categoryRow(code, shown, withActions, columns, table);
        category.row->setHidden(shown.isEmpty());
        rows->addWidget(category.row);
        parts.categories.append(category);
        for (const Line& line : lines) {
            LineRow lineShown = lineRow(line, input, parts.icons, columns, table);
            lineShown.row->setHidden(!input.showArchived && line.isArchived());
            rows->addWidget(lineShown.row);
            parts.lines.append(lineShown);
        }
    }

    rows->addWidget(rule(table, 2));
    QWidget* total = row(table, "budget_total_row");
    const budget::Totals& t = input.totals;
    QList<QWidget*> totals { cell(QStringLiteral("Total général"), total, true, {},
                                 Qt::AlignLeft | Qt::AlignVCenter),
        cell(realEstateMoney(t.budget), total, true), cell(realEstateMoney(t.actual), total, true),
        cell(realEstateMoney(t.committed), total, true), cell(realEstateMoney(t.forecast), total, true),
        cell(realEstateMoney(t.variance), total, true, budget::signColor(t.variance)), emptyCell(total) };
    for (qsizetype i = 1; i <= 5; ++i)
        parts.totals.append(static_cast<QLabel*>(totals.at(i)));
    if (withActions)
        totals.append(emptyCell(total));
    addCells(total, totals, withActions, columns);
    rows->addWidget(total);
    // At least 560 px, and as wide as its columns need; narrower, the card scrolls it sideways.
    auto* sideways = new QScrollArea(card);
    sideways->setObjectName(QStringLiteral("budget_table_scroll"));
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sideways->setWidget(table);
    sideways->viewport()->setAutoFillBackground(false);
    table->setAutoFillBackground(false);
    parts.sideways = sideways;
    columns.fit();
    parts.fitWidth(QWIDGETSIZE_MAX);
    parts.fitHeight();
    column->addWidget(sideways);
    return card;
}

} // namespace zantiro
