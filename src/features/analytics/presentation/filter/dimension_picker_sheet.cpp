/*
 * Lets the user pick one entry out of a list that is loaded through a provider and narrowed by a
 * search text. Each provider state goes through render(), which turns the stack to the progress,
 * the placeholder or the rows; showRows() rebuilds the rows whenever the entries or the query
 * change. A click or an activation ends in choose(), which stores the entry and accepts the
 * dialog, so the opener reads chosen() once accepted is emitted. The visible rows and m_shown are
 * filled in step, and a row's number is the only link between them.
 */
#include "features/analytics/presentation/filter/dimension_picker_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// These values are used as indexes into the stacked widget, so their order must match the order in
// which the constructor adds the pages.
enum Page { loading, placeholder, rows };

// Carries the entry's code from showRows() to the delegate; an empty text means that there is
// none.
constexpr int kSubtitleRole = Qt::UserRole + 1;

// A dense row: the label, and under it the code in smaller grey when there is one.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The 12 pixels are the 6 above and 6 below that paint() leaves free, so the two must change
    // together. With a font 16 pixels high, a row takes 28 pixels without a code and 44 with one.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int lines = index.data(kSubtitleRole).toString().isEmpty() ? 1 : 2;
        return { option.rect.width(), 12 + lines * option.fontMetrics.height() };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the row from a copy whose text is emptied, which gives the selection and
        // hover background without the label; the label and code are then drawn by hand on top.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        const QRect area = option.rect.adjusted(12, 6, -12, -6);
        const Qt::Alignment side = Qt::AlignLeading | Qt::AlignTop;
        const int line = option.fontMetrics.height();
        painter->save();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area, int(side),
            option.fontMetrics.elidedText(
                index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
        const QString subtitle = index.data(kSubtitleRole).toString();
        if (!subtitle.isEmpty()) {
            QFont small = option.font;
            small.setPointSizeF(small.pointSizeF() * 0.9);
            painter->setFont(small);
            painter->setPen(AppTheme::colors().slate);
            // The code starts one full line of the normal font lower, the same height that
            // sizeHint() counted for it.
            painter->drawText(area.adjusted(0, line, 0, 0), int(side), subtitle);
        }
        painter->restore();
    }
};

} // namespace

DimensionPickerSheet::DimensionPickerSheet(ProviderContainer& container, const QString& title,
    const FutureProvider<QList<RefItem>>& provider, QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(title, this))
    , m_search(new QLineEdit(this))
    , m_area(new QStackedWidget(this))
    , m_placeholder(new QLabel(m_area))
    , m_list(new QListWidget(m_area))
{
    setObjectName(QStringLiteral("analytics_picker_sheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    m_title->setObjectName(QStringLiteral("analytics_picker_title"));
    setRole(m_title, Role::dialogTitle);
    m_search->setObjectName(QStringLiteral("analytics_picker_search"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher…"));
    m_search->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);

    auto* progress = new CircularProgressIndicator(m_area);
    auto* progressBox = new QWidget(m_area);
    auto* progressLayout = new QVBoxLayout(progressBox);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    m_placeholder->setObjectName(QStringLiteral("analytics_picker_placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("analytics_picker_list"));
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with the list.
    m_list->setItemDelegate(new EntryDelegate(m_list));
    // Rows with a code are taller than rows without, so the view may not take one row's height for
    // all of them.
    m_list->setUniformItemSizes(false);
    m_area->addWidget(progressBox);
    m_area->addWidget(m_placeholder);
    m_area->addWidget(m_list);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(m_title);
    column->addWidget(m_search);
    column->addWidget(m_area, 1);

    // 60 % of the screen's height: the list has room, the page stays in view behind.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Multiplied before dividing, to stay in whole pixels: 1040 available gives 624. Without a
    // screen a fixed height is used.
    const int height = screen ? screen->availableGeometry().height() * 6 / 10 : 460;
    resize(480, height);

    // The query is stored trimmed and in lower case, the form showRows() compares with: " Ab " is
    // searched as "ab".
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text.trimmed().toLower();
        showRows();
    });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    // Covers a row opened from the keyboard, which sends no click.
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    // Subscribed only once the stack has its three pages, because render() switches between them.
    m_subscription = container.listen(
        provider, [this](const AsyncValue<QList<RefItem>>& state) { render(state); }, true);
    m_search->installEventFilter(this);
    m_search->setFocus();
}

bool DimensionPickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    // From the search box, Arrow Down and Enter move on to the first entry shown.
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // With the progress or the placeholder on show there is no row to move to, and the focus stays
    // in the search box.
    if (m_area->currentIndex() == rows) {
        m_list->setFocus();
        m_list->setCurrentRow(0);
    }
    // The key counts as handled even when no row is shown, so it goes on neither to the field nor
    // to the dialog.
    return true;
}

DimensionPickerSheet::~DimensionPickerSheet() = default;

void DimensionPickerSheet::render(const AsyncValue<QList<RefItem>>& state)
{
    state.when(
        [this](const QList<RefItem>& items) {
            // The entries are kept whole and apart from the query, so a newly delivered list is
            // filtered at once by what is already typed.
            m_items = items;
            showRows();
            return 0;
        },
        [this] {
            m_area->setCurrentIndex(loading);
            return 0;
        },
        [this](const std::exception_ptr& error, const QString&) {
            // Failures and empty results share this one label, so the text is set each time before
            // its page is shown.
            m_placeholder->setText(QStringLiteral("Erreur de chargement\n") + failureWords(error));
            m_area->setCurrentIndex(placeholder);
            return 0;
        });
}

// Fills m_shown and the list widget from the same entries in the same order, so that row 3 of the
// widget is m_shown.at(3); choose() relies on it. Sorting or hiding rows in the widget alone would
// make it return the wrong entry.
void DimensionPickerSheet::showRows()
{
    m_shown.clear();
    for (const RefItem& item : m_items)
        if (m_query.isEmpty() || item.label.toLower().contains(m_query))
            m_shown.append(item);
    m_list->clear();
    for (const RefItem& item : m_shown) {
        auto* row = new QListWidgetItem(item.label);
        row->setData(kSubtitleRole, item.code.value_or(QString()));
        row->setToolTip(item.label);
        m_list->addItem(row);
    }
    if (m_shown.isEmpty()) {
        m_placeholder->setText(QStringLiteral("Aucun élément"));
        m_area->setCurrentIndex(placeholder);
    } else {
        m_area->setCurrentIndex(rows);
    }
}

QStringList DimensionPickerSheet::shownLabels() const
{
    QStringList labels;
    // m_shown can still hold entries from before while another page is in front, so the page
    // decides and not the list.
    if (m_area->currentIndex() != rows)
        return labels;
    for (const RefItem& item : m_shown)
        labels.append(item.label);
    return labels;
}

QString DimensionPickerSheet::placeholderText() const
{
    return m_area->currentIndex() == placeholder ? m_placeholder->text() : QString();
}

void DimensionPickerSheet::choose(int row)
{
    // An index outside the shown rows, such as the -1 that QListWidget::row() gives for an item it
    // does not hold, leaves the dialog open and the choice untouched.
    if (row < 0 || row >= m_shown.size())
        return;
    // Stored before accept(), because handlers of accepted read chosen() while that call is still
    // running.
    m_chosen = m_shown.at(row);
    accept();
}

} // namespace zantiro
