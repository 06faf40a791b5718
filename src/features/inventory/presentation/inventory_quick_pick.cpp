#include "features/inventory/presentation/inventory_quick_pick.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/tap_area.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <utility>

#include <algorithm>

namespace zantiro {

namespace {

// Tall enough for the field, ten rows and the handle; the list scrolls past 360 pixels.
constexpr double kHeightFactor = 0.9;

TapArea* resultRow(int index, const CountableProduct& product, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new TapArea(std::move(onTap), parent);
    row->setObjectName(QStringLiteral("inventoryQuickPickRow"));
    row->setFixedHeight(InventoryQuickPick::kRowHeight);
    row->setFocusPolicy(Qt::StrongFocus);
    row->setAccessibleName(product.name);
    auto* position = new QLabel(InventoryQuickPick::positionText(index), row);
    position->setFixedWidth(28);
    auto* name = new ElidedLabel(product.name, row);
    name->setObjectName(QStringLiteral("inventoryQuickPickName"));
    name->setToolTip(product.name);
    auto* price = new QLabel(InventoryQuickPick::priceText(product.sellingPriceTtc), row);
    price->setObjectName(QStringLiteral("inventoryQuickPickPrice"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(12);
    line->addWidget(position);
    line->addWidget(name, 1);
    line->addWidget(price);
    return row;
}

} // namespace

InventoryQuickPick::InventoryQuickPick(
    QString initialQuery, Search onSearch, OnPick onPick, Scheduler& scheduler, QWidget* host)
    : BottomSheet(host, kHeightFactor)
    , m_onSearch(std::move(onSearch))
    , m_onPick(std::move(onPick))
    , m_scheduler(scheduler)
    , m_field(new QLineEdit(this))
    , m_close(iconToolButton(
          AppIcon::close, QStringLiteral("Fermer"), QStringLiteral("inventoryQuickPickClose"), this))
    , m_empty(new QLabel(QStringLiteral("Aucun résultat"), this))
    , m_list(new QScrollArea(this))
    , m_rowsLayout(nullptr)
{
    setObjectName(QStringLiteral("inventoryQuickPick"));
    auto* search = new QLabel(this);
    search->setPixmap(AppIcons::icon(AppIcon::search, AppTheme::colors().textSecondary).pixmap(20, 20));
    m_field->setObjectName(QStringLiteral("inventoryQuickPickField"));
    m_field->setPlaceholderText(QStringLiteral("Référence / Nom / Code-barres (Entrée=ajout)"));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setText(initialQuery);
    connect(m_field, &QLineEdit::textEdited, this, &InventoryQuickPick::run);
    connect(m_field, &QLineEdit::returnPressed, this, &InventoryQuickPick::enter);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    m_field->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 12, 8);
    searchRow->setSpacing(8);
    searchRow->addWidget(search);
    searchRow->addWidget(m_field, 1);
    searchRow->addWidget(m_close);

    m_empty->setObjectName(QStringLiteral("inventoryQuickPickEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    setRole(m_empty, Role::muted);
    m_empty->setFixedHeight(kRowHeight);
    m_empty->hide();
    auto* content = new QWidget;
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_list->setObjectName(QStringLiteral("inventoryQuickPickList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidget(content);
    setRole(m_list, Role::plainScroll);
    m_list->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(dragHandle(this));
    column->addLayout(searchRow);
    column->addWidget(m_empty);
    column->addWidget(m_list);
    setFocusProxy(m_field);
    run(initialQuery);
}

InventoryQuickPick::~InventoryQuickPick()
{
    if (m_debounce)
        m_debounce->cancel();
}

QString InventoryQuickPick::positionText(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString InventoryQuickPick::priceText(const std::optional<double>& price)
{
    return fixedDecimals(price.value_or(0), 3);
}

void InventoryQuickPick::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
    // Once more after the first frame, when the window system has made the sheet active.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

bool InventoryQuickPick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return BottomSheet::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return BottomSheet::eventFilter(watched, event);
    const int at = watched == m_field ? -1 : int(m_rows.indexOf(static_cast<TapArea*>(watched)));
    const int next = at + (key == Qt::Key_Down ? 1 : -1);
    if (next < 0) {
        m_field->setFocus(Qt::OtherFocusReason);
    } else if (next < m_rows.size()) {
        m_rows[next]->setFocus(Qt::OtherFocusReason);
        m_list->ensureWidgetVisible(m_rows[next], 0, 0);
    }
    // One row highlighted, the one Enter takes: the row the keyboard is on, the first from the field.
    const int taken = next < 0 ? 0 : std::min(next, int(m_rows.size()) - 1);
    for (int i = 0; i < m_rows.size(); ++i)
        setRowState(m_rows[i], i == taken ? RowState::current : RowState::normal);
    return true;
}

void InventoryQuickPick::run(const QString& text)
{
    if (m_debounce)
        m_debounce->cancel();
    // What was on its way is for a text no longer typed.
    m_answer.cancel();
    m_searching.reset();
    m_enterWaits = false;
    m_debounce = m_scheduler.schedule(kDebounce, this, [this, text] { searchNow(text); });
}

void InventoryQuickPick::searchNow(const QString& text)
{
    const QString query = text.trimmed();
    m_searching = query;
    // A failed search keeps the rows shown; the failure is reported like any uncaught one.
    m_answer.start(
        this, m_onSearch(query),
        [this, query](QList<CountableProduct> answer) { showResults(query, std::move(answer)); },
        [this](const std::exception_ptr& error) {
            m_searching.reset();
            m_enterWaits = false;
            reportUncaughtAsyncError(error);
        });
}

void InventoryQuickPick::enter()
{
    const QString now = m_field->text().trimmed();
    if (m_resultsFor == now && !m_searching) {
        confirm(m_results.isEmpty() ? std::nullopt : std::optional<CountableProduct>(m_results.first()));
        return;
    }
    // The rows shown are the previous text's: the one typed now is searched at once.
    m_enterWaits = true;
    if (m_searching == now)
        return;
    if (m_debounce)
        m_debounce->cancel();
    searchNow(now);
}

void InventoryQuickPick::showResults(const QString& query, QList<CountableProduct> answer)
{
    m_searching.reset();
    m_resultsFor = query;
    m_results = std::move(answer);
    for (TapArea* row : std::exchange(m_rows, {}))
        delete row;
    for (int i = 0; i < m_results.size(); ++i) {
        TapArea* row = resultRow(
            i, m_results[i],
            [this, i] { confirm(i < m_results.size() ? m_results[i] : std::optional<CountableProduct>()); },
            m_list->widget());
        setRole(row, Role::listRow);
        // The first result is the one Enter takes.
        setRowState(row, i == 0 ? RowState::current : RowState::normal);
        row->installEventFilter(this);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    m_empty->setVisible(m_results.isEmpty());
    m_list->setVisible(!m_results.isEmpty());
    m_list->setFixedHeight(std::min<int>(kMaxListHeight, kRowHeight * int(m_results.size())));
    if (isVisible())
        place();
    if (std::exchange(m_enterWaits, false))
        enter();
}

void InventoryQuickPick::confirm(const std::optional<CountableProduct>& product)
{
    if (m_picking || !product)
        return;
    m_picking = true;
    startTask(this, m_onPick(*product), [this] { accept(); });
}

} // namespace zantiro
