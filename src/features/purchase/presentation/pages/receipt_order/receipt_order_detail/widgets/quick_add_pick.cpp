#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_math.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kPickMargin = 12;

// Style sheets name a class with its namespace ("zantiro--TapArea").
QString rowStyle(bool highlighted)
{
    const QColor tint = AppTheme::colors().secondary;
    return highlighted
        ? QStringLiteral("zantiro--TapArea { background: rgba(%1, %2, %3, 89); border-radius: 8px; }")
              .arg(tint.red())
              .arg(tint.green())
              .arg(tint.blue())
        : QStringLiteral("zantiro--TapArea { background: transparent; }");
}

// A digit key, from the main row or the keypad.
int digitOf(const QKeyEvent* key)
{
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return key->key() - Qt::Key_0;
    return -1;
}

} // namespace

QuickAddPick::QuickAddPick(
    const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host)
    : BottomSheet(host, kHeightFactor)
    , m_search(std::move(search))
    , m_onPick(std::move(onPick))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("quickAddPick"));

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("quickAddPickSearch"));
    m_query->setPlaceholderText(QStringLiteral("Rechercher un article (Entrée · ↑/↓ · Alt+1..9)…"));
    m_query->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    m_query->setStyleSheet(
        QStringLiteral("QLineEdit { padding: 6px 10px; } QLineEdit:focus { padding: 5px 9px; }"));
    keepAlignedToLayout(m_query, Qt::AlignLeft | Qt::AlignVCenter);
    m_query->installEventFilter(this);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("quickAddPickClose"));
    close->setIcon(AppIcons::icon(AppIcon::close, AppTheme::colors().textSecondary));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    searchRow->addWidget(m_query, 1);
    searchRow->addWidget(close);

    m_empty = new QLabel(QStringLiteral("Aucun résultat"), this);
    m_empty->setObjectName(QStringLiteral("quickAddPickEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().mutedText.name()));
    m_empty->hide();

    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("quickAddPickList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setWidget(content);
    // The rows lie on the sheet itself.
    m_list->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPickMargin, kPickMargin, kPickMargin, kPickMargin);
    column->setSpacing(8);
    column->addLayout(searchRow);
    column->addWidget(m_empty);
    column->addWidget(m_list);

    connect(m_query, &QLineEdit::textEdited, this, &QuickAddPick::run);
    m_query->setText(initialQuery);
    run(initialQuery);
}

QuickAddPick::~QuickAddPick()
{
    if (m_debounce)
        m_debounce->cancel();
}

QString QuickAddPick::positionText(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

void QuickAddPick::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    QTimer::singleShot(0, m_query, [query = m_query] { query->setFocus(Qt::OtherFocusReason); });
}

void QuickAddPick::run(const QString& text)
{
    if (m_debounce)
        m_debounce->cancel();
    // An answer still on its way is for a text no longer typed: it is neither shown nor picked.
    m_latest.cancel();
    m_debounce = m_scheduler.schedule(kDebounce, this, [this, text] {
        // A failed search leaves the list as it was.
        m_latest.start(
            this, m_search(text), [this, text](QList<Article> answer) { answered(text, std::move(answer)); },
            [](const std::exception_ptr&) {});
    });
}

void QuickAddPick::answered(const QString& text, QList<Article> answer)
{
    m_answered = true;
    m_results = std::move(answer);
    m_highlight = 0;
    showResults();
    if (QuickAddMath::pickLooksLikeCode(text) && m_results.size() == 1 && !m_confirming)
        confirm(m_results.first());
}

void QuickAddPick::moveHighlight(int delta)
{
    if (m_results.isEmpty())
        return;
    m_highlight = std::clamp(m_highlight + delta, 0, int(m_results.size()) - 1);
    markHighlight();
}

void QuickAddPick::pickRow(int row)
{
    if (row >= 0 && row < m_results.size())
        confirm(m_results.at(row));
}

void QuickAddPick::confirm(const Article& article)
{
    if (m_confirming)
        return;
    m_confirming = true;
    // A pick that failed keeps the sheet open and takes no other: the cross still closes it.
    startTask(
        this, m_onPick(article), [this] { accept(); }, [](const std::exception_ptr&) {});
}

bool QuickAddPick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return BottomSheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickRow(m_highlight);
        return true;
    default:
        break;
    }
    const int digit = digitOf(key);
    if (digit >= 1 && (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        pickRow(digit - 1);
        return true;
    }
    return BottomSheet::eventFilter(watched, event);
}

void QuickAddPick::showResults()
{
    for (QWidget* row : std::exchange(m_rowWidgets, {}))
        delete row;
    QWidget* content = m_list->widget();
    const QString muted = AppTheme::colors().textSecondary.name();
    for (int i = 0; i < m_results.size(); ++i) {
        const Article& article = m_results.at(i);
        auto* row = new TapArea([this, i] { pickRow(i); }, content);
        row->setObjectName(QStringLiteral("quickAddPickRow"));
        row->setFixedHeight(kRowHeight);
        row->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 0, 10, 0);
        line->setSpacing(12);
        auto* position = new QLabel(positionText(i), row);
        position->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(muted));
        line->addWidget(position);
        auto* name = new ElidedLabel(QuickAddRules::articleLabel(article), row);
        name->setObjectName(QStringLiteral("quickAddPickRowName"));
        name->setToolTip(name->text());
        line->addWidget(name, 1);
        auto* price = new QLabel(fixedDecimals(article.sellingPriceTtc.value_or(0), 3), row);
        price->setObjectName(QStringLiteral("quickAddPickRowPrice"));
        price->setLayoutDirection(Qt::LeftToRight);
        line->addWidget(price);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    m_empty->setVisible(m_answered && m_results.isEmpty());
    m_list->setVisible(!m_results.isEmpty());
    m_list->setFixedHeight(std::min(kMaxListHeight, kRowHeight * int(m_results.size())));
    markHighlight();
    if (isVisible())
        place();
}

void QuickAddPick::markHighlight()
{
    for (int i = 0; i < m_rowWidgets.size(); ++i)
        m_rowWidgets.at(i)->setStyleSheet(rowStyle(i == m_highlight));
    if (m_highlight < m_rowWidgets.size())
        m_list->ensureWidgetVisible(m_rowWidgets.at(m_highlight), 0, 0);
}

} // namespace zantiro
