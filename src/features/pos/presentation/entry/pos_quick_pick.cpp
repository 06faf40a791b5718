#include "features/pos/presentation/entry/pos_quick_pick.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/tap_area.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Style sheets name a class by its namespace too ("zantiro--TapArea"); a bare "TapArea" matches
// nothing.
} // namespace

PosQuickPick::PosQuickPick(
    QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host)
    : BottomSheet(host, kHeightFactor)
    , m_search(std::move(search))
    , m_onPick(std::move(onPick))
    , m_scheduler(scheduler)
    , m_query(new QLineEdit(this))
    , m_empty(new QLabel(QStringLiteral("Aucun résultat"), this))
    , m_list(new QScrollArea(this))
    , m_rows(nullptr)
{
    setObjectName(QStringLiteral("pos-quick-pick"));

    m_query->setObjectName(QStringLiteral("pos-quick-pick-query"));
    m_query->setPlaceholderText(QStringLiteral("Rechercher (Entrée=ajout · ↑/↓ · Alt+1..9)"));
    m_query->installEventFilter(this);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("pos-quick-pick-close"));
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* searchRow = new QWidget(this);
    searchRow->setFixedHeight(kSearchRowHeight);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 12, 12, 12);
    searchLayout->addWidget(m_query, 1);
    searchLayout->addWidget(close);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);

    m_empty->setObjectName(QStringLiteral("pos-quick-pick-empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    setRole(m_empty, Role::muted);
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list->setObjectName(QStringLiteral("pos-quick-pick-list"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidget(content);
    m_list->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchRow);
    layout->addWidget(divider);
    layout->addWidget(m_empty);
    layout->addWidget(m_list);
    layout->addSpacing(kBottomGap);

    connect(m_query, &QLineEdit::textEdited, this, &PosQuickPick::run);
    connect(m_query, &QLineEdit::returnPressed, this, [this] { pickAt(m_selected); });
    m_query->setText(initialQuery);
    showResults();
    run(initialQuery);
}

PosQuickPick::~PosQuickPick()
{
    if (m_debounce)
        m_debounce->cancel();
}

QString PosQuickPick::positionText(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString PosQuickPick::priceText(const std::optional<double>& price)
{
    return fixedDecimals(price.value_or(0), 2);
}

void PosQuickPick::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    QTimer::singleShot(0, m_query, [query = m_query] { query->setFocus(Qt::OtherFocusReason); });
}

bool PosQuickPick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return BottomSheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down) {
        moveDown();
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        moveUp();
        return true;
    }
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
            const int n = key->key() - Qt::Key_0;
            if (n >= 1 && n <= m_results.size())
                pickAt(n - 1);
            return true;
        }
    }
    return BottomSheet::eventFilter(watched, event);
}

void PosQuickPick::run(const QString& text)
{
    if (m_debounce)
        m_debounce->cancel();
    // An answer still on its way is for a query no longer typed.
    m_latest.cancel();
    m_debounce = m_scheduler.schedule(kDebounce, this, [this, text] {
        m_latest.start(
            this, m_search(text), [this, text](const QList<Article>& answer) { onAnswer(text, answer); },
            [](const std::exception_ptr&) {});
    });
}

void PosQuickPick::onAnswer(const QString& text, const QList<Article>& answer)
{
    m_results = answer;
    m_selected = 0;
    showResults();
    if (PosStateNotifier::_looksLikeBarcode(text) && m_results.size() == 1 && !m_busy)
        pick(m_results.first());
}

void PosQuickPick::moveDown()
{
    if (m_results.isEmpty())
        return;
    m_selected = std::min(m_selected + 1, int(m_results.size()) - 1);
    markSelected();
}

void PosQuickPick::moveUp()
{
    if (m_results.isEmpty())
        return;
    m_selected = std::max(m_selected - 1, 0);
    markSelected();
}

void PosQuickPick::pickAt(int index)
{
    if (index >= 0 && index < m_results.size())
        pick(m_results[index]);
}

void PosQuickPick::pick(const Article& article)
{
    if (m_busy)
        return;
    m_busy = true;
    startTask(this, m_onPick(article), [this] { accept(); });
}

void PosQuickPick::showResults()
{
    for (QWidget* row : std::exchange(m_rowWidgets, {}))
        delete row;
    QWidget* content = m_list->widget();
    for (int i = 0; i < m_results.size(); ++i) {
        const Article& article = m_results[i];
        auto* row = new TapArea([this, i] { pickAt(i); }, content);
        row->setObjectName(QStringLiteral("pos-quick-pick-row-%1").arg(article.id.value_or(0)));
        row->setFixedHeight(kRowHeight);
        row->setCursor(Qt::PointingHandCursor);
        auto* position = new QLabel(positionText(i), row);
        position->setFixedWidth(28);
        auto* name = new QLabel(row);
        name->setObjectName(QStringLiteral("pos-quick-pick-row-name"));
        name->setText(name->fontMetrics().elidedText(article.name, Qt::ElideRight, 480));
        name->setToolTip(article.name);
        auto* price = new QLabel(priceText(article.sellingPriceTtc), row);
        price->setObjectName(QStringLiteral("pos-quick-pick-row-price"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->addWidget(position);
        layout->addWidget(name, 1);
        layout->addWidget(price);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    const int room = std::max(0, maxSheetHeight() - kSearchRowHeight - 1 - kBottomGap);
    m_empty->setVisible(m_results.isEmpty());
    m_list->setVisible(!m_results.isEmpty());
    m_empty->setFixedHeight(std::min(room, kEmptyHeight));
    m_list->setFixedHeight(std::min(room, kRowHeight * int(m_results.size())));
    markSelected();
    if (isVisible())
        place();
}

void PosQuickPick::markSelected()
{
    // The row Enter takes is the theme's current row.
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        setRole(m_rowWidgets[i], Role::listRow);
        setRowState(m_rowWidgets[i], i == m_selected ? RowState::current : RowState::normal);
    }
    if (m_selected < m_rowWidgets.size())
        m_list->ensureWidgetVisible(m_rowWidgets[m_selected], 0, 0);
}

} // namespace zantiro
