/*
 * Runs a debounced, asynchronous search and picks from its rows by key or click. An edit goes to
 * run, which drops what is pending and schedules startSearch; the answer reaches answered, which
 * replaces m_rows, rebuilds the model in showRows and then serves a key that was waiting. Enter
 * and Alt+digit go through take, which picks at once when m_rowsFor matches the field and no
 * search is running, and otherwise parks the row in m_waitingTake. m_rows and the model hold the
 * same rows in the same order, so a view row indexes both.
 */
#include "common/widgets/picker/pick_sheet.h"

#include "common/widgets/picker/search_results_keys.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

// showRows fills these roles and the delegate reads them, for measuring as well as painting; an
// empty string means the row lacks that part and leaves no room for it.
constexpr int kDetailRole = Qt::UserRole + 1;
constexpr int kFigureRole = Qt::UserRole + 2;
constexpr int kPositionRole = Qt::UserRole + 3;
constexpr int kRowPadding = 10;
constexpr int kGap = 12;

// A row as the sheet reads it: its position, its label over its detail, its figure at the end;
// the background is the theme's row in its state (hovered, highlighted).
class PickRowDelegate : public QStyledItemDelegate {
public:
    PickRowDelegate(bool wrap, int rowHeight, QListView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
        , m_wrap(wrap)
        , m_rowHeight(rowHeight)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString label = opt.text;
        // The label is drawn by hand further down; left in the option, the style would draw it a
        // second time along with the background.
        opt.text.clear();
        // The highlight is the keyboard's place already: no dotted frame inside it.
        opt.state &= ~QStyle::State_HasFocus;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool highlighted = opt.state & QStyle::State_Selected;
        const QColor ink = opt.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
        // On the highlight the position and the detail give up their grey for the highlight's own
        // text colour.
        const QColor dim = highlighted ? ink : AppTheme::colors().textSecondary;
        const Parts parts = layout(opt, index);
        painter->save();
        const QString position = index.data(kPositionRole).toString();
        if (!position.isEmpty()) {
            QFont bold = opt.font;
            bold.setWeight(QFont::DemiBold);
            painter->setFont(bold);
            painter->setPen(dim);
            drawLine(painter, parts.position, position, opt.direction, Qt::AlignLeading | Qt::AlignVCenter);
        }
        const QString figure = index.data(kFigureRole).toString();
        if (!figure.isEmpty()) {
            painter->setFont(opt.font);
            painter->setPen(ink);
            drawLine(painter, parts.figure, figure, opt.direction, Qt::AlignTrailing | Qt::AlignVCenter);
        }
        painter->setFont(opt.font);
        painter->setPen(ink);
        const QFontMetrics metrics(opt.font);
        if (m_wrap)
            drawLine(painter, parts.label, label, opt.direction, Qt::AlignLeading | Qt::AlignTop, true);
        else
            drawLine(painter, parts.label, metrics.elidedText(label, Qt::ElideRight, parts.label.width()),
                opt.direction, Qt::AlignLeading | Qt::AlignVCenter);
        const QString detail = index.data(kDetailRole).toString();
        if (!detail.isEmpty()) {
            const QFont small = detailFont(opt.font);
            painter->setFont(small);
            painter->setPen(dim);
            drawLine(painter, parts.detail,
                QFontMetrics(small).elidedText(detail, Qt::ElideRight, parts.detail.width()), opt.direction,
                Qt::AlignLeading | Qt::AlignTop);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The row has no place yet when it is measured, so the width comes from the viewport: a
        // wrapped label's height depends on it. With a least height of 44, texts of 17 + 14 give
        // 31 + 20 = 51, while a label of 17 alone gives 37 and the row stays at 44.
        opt.rect = QRect(0, 0, rowWidth(opt), m_rowHeight);
        const Parts parts = layout(opt, index);
        const int texts = labelHeight(opt, parts.label.width()) + detailHeight(opt, index);
        return { opt.rect.width(), std::max(m_rowHeight, texts + 2 * kRowPadding) };
    }

    // Where the label of a row lies, in the view's coordinates.
    QRect labelRect(const QModelIndex& index) const
    {
        // Outside painting the view hands over no option, so one is filled from the view's font,
        // direction and the row's rectangle.
        QStyleOptionViewItem opt;
        opt.initFrom(m_view);
        opt.font = m_view->font();
        opt.rect = m_view->visualRect(index);
        opt.direction = m_view->layoutDirection();
        initStyleOption(&opt, index);
        return layout(opt, index).label;
    }

private:
    // Placed at the start or the end of the list's line, read in the text's own direction: a
    // French name keeps its order in an Arabic list.
    static void drawLine(QPainter* painter, const QRect& rect, const QString& text,
        Qt::LayoutDirection direction, Qt::Alignment alignment, bool wrap = false)
    {
        // visualAlignment turns leading or trailing into a fixed side from the list's direction
        // and marks it absolute, so the text direction set next cannot flip it.
        QTextOption option(QStyle::visualAlignment(direction, alignment));
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        painter->drawText(QRectF(rect), text, option);
    }

    struct Parts {
        QRect position;
        QRect label;
        QRect detail;
        QRect figure;
    };

    static QFont detailFont(const QFont& base)
    {
        QFont small = base;
        // The size follows the base font's line height in whole pixels: a line of 17 gives 17 * 11
        // / 14 = 13, and 9 is the floor.
        small.setPixelSize(std::max(9, QFontMetrics(base).height() * 11 / 14));
        return small;
    }

    int rowWidth(const QStyleOptionViewItem& opt) const
    {
        if (m_view)
            return m_view->viewport()->width();
        return opt.rect.width();
    }

    int labelHeight(const QStyleOptionViewItem& opt, int width) const
    {
        const QFontMetrics metrics(opt.font);
        if (!m_wrap)
            return metrics.height();
        // The rectangle is far taller than a label needs, so the width alone decides how the words
        // wrap; a width below 1 is raised to 1.
        return metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, opt.text)
            .height();
    }

    static int detailHeight(const QStyleOptionViewItem& opt, const QModelIndex& index)
    {
        return index.data(kDetailRole).toString().isEmpty() ? 0 : QFontMetrics(detailFont(opt.font)).height();
    }

    // Laid out from the start of the line, then mirrored in a right-to-left list.
    Parts layout(const QStyleOptionViewItem& opt, const QModelIndex& index) const
    {
        const QFontMetrics metrics(opt.font);
        const QRect inner = opt.rect.adjusted(kRowPadding, 0, -kRowPadding, 0);
        // QRect::right() is the last pixel inside, hence the + 1 terms below. In a row 300 wide at
        // x 0, inner runs from 10 to 289. A position 27 wide moves start to 10 + 27 + 6 = 43; a
        // figure 40 wide lies at 250 to 289 and moves end to 237. The texts get 237 - 43 + 1 =
        // 195, with 12 free before the figure.
        int start = inner.left();
        int end = inner.right();
        Parts parts;
        if (!index.data(kPositionRole).toString().isEmpty()) {
            // Room for three digits whatever the number, so that labels line up from row to row.
            const int width = metrics.horizontalAdvance(QStringLiteral("000"));
            parts.position = QRect(start, inner.top(), width, inner.height());
            start += width + kGap / 2;
        }
        const QString figure = index.data(kFigureRole).toString();
        if (!figure.isEmpty()) {
            const int width = metrics.horizontalAdvance(figure) + 2;
            parts.figure = QRect(end - width + 1, inner.top(), width, inner.height());
            end -= width + kGap;
        }
        const int textWidth = std::max(1, end - start + 1);
        const int label = labelHeight(opt, textWidth);
        const int detail = detailHeight(opt, index);
        // Label and detail are centred as one block; the max keeps a block taller than the row
        // from starting above it.
        const int top = inner.top() + std::max(0, (inner.height() - label - detail) / 2);
        parts.label = QRect(start, top, textWidth, label);
        parts.detail = QRect(start, top + label, textWidth, detail);
        // Mirrors within the whole row: in a right-to-left row 300 wide, a position at 10 to 36
        // lands at 263 to 289.
        const auto mirrored = [&opt](QRect r) { return QStyle::visualRect(opt.direction, opt.rect, r); };
        return { mirrored(parts.position), mirrored(parts.label), mirrored(parts.detail),
            mirrored(parts.figure) };
    }

    QPointer<QListView> m_view;
    bool m_wrap;
    int m_rowHeight;
};

bool isPickEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// A digit key, from the main row or the keypad; -1 for another key.
int pickDigitOf(const QKeyEvent* key)
{
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return key->key() - Qt::Key_0;
    return -1;
}

} // namespace

// The base is built first, so heightFactor is read before options is moved into m_options.
PickSheet::PickSheet(const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler,
    Options options, QWidget* host)
    : BottomSheet(host, options.heightFactor)
    , m_search(std::move(search))
    , m_onPick(std::move(onPick))
    , m_scheduler(scheduler)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("pickSheet"));
    auto* column = new QVBoxLayout(this);
    const int margin = m_options.margin;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(8);
    if (!m_options.title.isEmpty()) {
        setWindowTitle(m_options.title);
        auto* title = new QLabel(m_options.title, this);
        title->setObjectName(QStringLiteral("pickTitle"));
        setRole(title, Role::dialogTitle);
        column->addWidget(title);
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("pickSearch"));
    m_query->setPlaceholderText(m_options.hint);
    m_query->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    // The field and the list share one filter, which sees their keys before they do; commonKey
    // relies on this to answer the same way in both.
    m_query->installEventFilter(this);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("pickClose"));
    close->setIcon(AppIcons::icon(AppIcon::close, AppTheme::colors().textSecondary));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    // A click on the cross leaves the keyboard focus where it was.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    searchRow->addWidget(m_query, 1);
    searchRow->addWidget(close);
    column->addLayout(searchRow);

    if (m_options.progress) {
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("pickProgress"));
        // An empty range makes the bar a busy one, with no percentage to report.
        m_progress->setRange(0, 0);
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(3);
        m_progress->hide();
        column->addWidget(m_progress);
    }

    m_empty = new QLabel(QStringLiteral("Aucun résultat"), this);
    m_empty->setObjectName(QStringLiteral("pickEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    setRole(m_empty, Role::muted);
    m_empty->setVisible(m_options.noneBeforeAnswer);
    column->addWidget(m_empty);

    m_model = new QStandardItemModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("pickResults"));
    setRole(m_list, Role::itemList);
    m_list->setModel(m_model);
    // A view does not own its delegate; giving it the list as parent is what frees it.
    m_list->setItemDelegate(new PickRowDelegate(m_options.wrapLabels, m_options.rowHeight, m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are laid out again when the list's width changes.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    SearchResultsKeys::showHighlightPlainly(m_list);
    m_list->installEventFilter(this);
    m_list->setVisible(m_options.fixedListHeight);
    if (m_options.fixedListHeight)
        m_list->setFixedHeight(m_options.listHeight);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    column->addWidget(m_list);

    // textEdited answers to typing and not to setText, so filling in the opening text starts
    // nothing by itself; the explicit call after it does, with or without the pause.
    connect(m_query, &QLineEdit::textEdited, this, &PickSheet::run);
    m_query->setText(initialQuery);
    if (m_options.searchAtOnce)
        startSearch(initialQuery);
    else
        run(initialQuery);
}

PickSheet::~PickSheet()
{
    // The scheduler outlives the sheet and the pending call captures this, so it must not be left
    // to fire.
    if (m_debounce)
        m_debounce->cancel();
}

QString PickSheet::positionText(int index)
{
    // Two digits are a least width: index 0 gives "01" and index 99 gives "100".
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

int PickSheet::highlight() const
{
    // Qt keeps the current index apart from the selection, so a row counts when it is both;
    // setHighlight sets the two together.
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
}

QRect PickSheet::labelRect(int row) const
{
    // The cast holds because the constructor installs a PickRowDelegate; another delegate set on
    // the view would break it.
    return static_cast<const PickRowDelegate*>(m_list->itemDelegate())->labelRect(m_model->index(row, 0));
}

void PickSheet::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    // The focus is given once the event loop turns again, after this show event is over; with the
    // field as context, the call lapses if the field is destroyed first.
    QTimer::singleShot(0, m_query, [query = m_query] { query->setFocus(Qt::OtherFocusReason); });
}

// m_rowsFor is unset until the first answer, so nothing is current before it. Both sides are
// compared as searched: when trimmed is on, rows found for "abc" still answer "abc ".
bool PickSheet::rowsAreCurrent() const { return m_rowsFor && *m_rowsFor == asked(m_query->text()); }

QString PickSheet::asked(const QString& text) const { return m_options.trimmed ? text.trimmed() : text; }

void PickSheet::run(const QString& text)
{
    if (m_debounce)
        m_debounce->cancel();
    // An answer still on its way is for a text no longer typed: it is neither shown nor picked,
    // and a key waiting for it waits no more.
    m_latest.cancel();
    m_searching.reset();
    m_waitingTake.reset();
    // The text is captured by copy, since the call outlasts the reference passed in.
    m_debounce = m_scheduler.schedule(m_options.debounce, this, [this, text] { startSearch(text); });
}

void PickSheet::startSearch(const QString& text)
{
    const QString query = asked(text);
    if (m_progress)
        m_progress->show();
    // Set before the search starts, so that take can tell this text is already on its way. The
    // same form of the text later becomes m_rowsFor.
    m_searching = query;
    m_latest.start(
        this, m_search(query), [this, query](QList<Row> answer) { answered(query, std::move(answer)); },
        [this](const std::exception_ptr&) {
            // After a failure m_rows and m_rowsFor stay as they were and the waiting key is
            // forgotten; another Enter on a text without rows of its own searches it again.
            m_searching.reset();
            m_waitingTake.reset();
            if (m_progress)
                m_progress->hide();
        });
}

void PickSheet::take(int row)
{
    // Matching rows are not enough: the same text may be under search again, and then the key
    // waits for the newer answer. For Enter the choice is the highlighted row, else a lone row,
    // else -1, which pickRow ignores.
    if (rowsAreCurrent() && !m_searching) {
        pickRow(row == kEnterRow ? (highlight() >= 0 ? highlight() : (m_rows.size() == 1 ? 0 : -1)) : row);
        return;
    }
    // The rows shown are an earlier text's (a scanner's next code and Enter come before the
    // pause): the text now typed is searched at once, and its answer is the one taken from.
    m_waitingTake = row;
    const QString now = m_query->text();
    // The answer under way is the one wanted, so the key just waits for it; starting again would
    // only delay it.
    if (m_searching && *m_searching == asked(now))
        return;
    // A scanner's Enter lands here with the pause still running: the scheduled call is dropped, or
    // the same text would be searched a second time after this one.
    if (m_debounce)
        m_debounce->cancel();
    m_latest.cancel();
    startSearch(now);
}

void PickSheet::answered(const QString& text, QList<Row> answer)
{
    if (m_progress)
        m_progress->hide();
    m_answered = true;
    // This and m_rowsFor must be settled before take runs below; otherwise it would see the rows
    // as stale and put the key back to waiting instead of picking.
    m_searching.reset();
    m_rowsFor = text;
    m_rows = std::move(answer);
    showRows();
    // Done before the waiting key is served, so that a waiting Enter finds the first row
    // highlighted.
    if (m_options.firstHighlighted && !m_rows.isEmpty())
        setHighlight(0);
    if (m_options.picksAlone && m_rows.size() == 1 && m_options.picksAlone(text)) {
        // The lone row is picked here already; a key still waiting must not pick it again.
        m_waitingTake.reset();
        pickRow(0);
        return;
    }
    // No row for the key that waited: "Aucun résultat" says so.
    if (const std::optional<int> waiting = std::exchange(m_waitingTake, std::nullopt))
        take(*waiting);
}

void PickSheet::showRows()
{
    // Resetting the model also drops the current index and the selection, so highlight() is -1
    // until a row is highlighted anew.
    m_model->clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows.at(i);
        auto* item = new QStandardItem(row.label);
        item->setToolTip(row.label);
        item->setData(row.detail, kDetailRole);
        item->setData(row.figure, kFigureRole);
        if (m_options.numbered)
            item->setData(positionText(i), kPositionRole);
        m_model->appendRow(item);
    }
    m_empty->setVisible((m_answered || m_options.noneBeforeAnswer) && m_rows.isEmpty());
    if (!m_options.fixedListHeight)
        m_list->setVisible(!m_rows.isEmpty());
    // The list's height is settled first, because a sheet already on screen is then placed again
    // with its new content.
    fitList();
    if (isVisible())
        place();
}

void PickSheet::fitList()
{
    if (m_options.fixedListHeight)
        return;
    int room = m_options.listHeight;
    if (room <= 0) {
        // What the sheet's greatest height leaves under the field.
        const QMargins margins = layout()->contentsMargins();
        room = std::max(0,
            maxSheetHeight() - margins.top() - margins.bottom() - m_query->sizeHint().height()
                - layout()->spacing());
    }
    // Measuring stops once the room is filled, so a long answer is not measured whole. With rows
    // of 44 and room for 360 it ends at the ninth (396) and the height is 360; three rows give 132
    // plus the frame on both sides.
    int rows = 0;
    for (int i = 0; i < m_model->rowCount() && rows < room; ++i)
        rows += m_list->sizeHintForRow(i);
    m_list->setFixedHeight(std::min(room, rows + 2 * m_list->frameWidth()));
    m_empty->setFixedHeight(std::min(room, m_empty->sizeHint().height() + 16));
}

void PickSheet::setHighlight(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void PickSheet::step(int delta)
{
    if (m_rows.isEmpty())
        return;
    const int from = highlight();
    // With nothing highlighted either direction starts at the first row; otherwise the ends hold
    // and do not wrap: in five rows, a step down from row 4 stays on 4.
    setHighlight(from < 0 ? 0 : std::clamp(from + delta, 0, int(m_rows.size()) - 1));
}

void PickSheet::pickRow(int row)
{
    // Callers pass rows unchecked: take may give -1, and Alt+9 may point past a short list. Both
    // end here without a pick.
    if (row < 0 || row >= m_rows.size() || (m_options.picksOnce && m_picking))
        return;
    // Raised before onPick starts, so a second click or key while it runs is refused. Nothing
    // lowers it again; without picksOnce it stays false.
    m_picking = m_options.picksOnce;
    // A pick that failed keeps the sheet open and, picking once, takes no other: the cross closes it.
    startTask(this, m_onPick(m_rows.at(row).item), [this] {
        if (m_options.closesAfterPick)
            accept();
    });
}

bool PickSheet::commonKey(QKeyEvent* key)
{
    // Enter is consumed whether or not a row is taken, so it does not go on to the dialog's own
    // handling of the key.
    if (isPickEnter(key)) {
        // No row highlighted: a lone result is the one meant.
        take(kEnterRow);
        return true;
    }
    const int digit = pickDigitOf(key);
    if (digit >= 0 && (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        // Alt+3 takes index 2. Alt+0 names no row, yet it is consumed like the other digits.
        if (digit > 0)
            take(digit - 1);
        return true;
    }
    return false;
}

bool PickSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_query && watched != m_list))
        return BottomSheet::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (commonKey(key))
        return true;
    if (watched == m_query) {
        if (key->key() == Qt::Key_Down) {
            // With no rows the focus stays in the field. Otherwise the step follows from the
            // present highlight, so Down with the first row highlighted lands on the second.
            if (!m_rows.isEmpty())
                m_list->setFocus(Qt::TabFocusReason);
            step(1);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            step(-1);
            return true;
        }
        return BottomSheet::eventFilter(watched, event);
    }
    if (key->key() == Qt::Key_Down) {
        step(1);
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        // Covers the first row and no highlight at all (-1).
        if (highlight() <= 0)
            m_query->setFocus(Qt::BacktabFocusReason);
        else
            step(-1);
        return true;
    }
    // Typing on the results goes on in the search.
    const QString text = key->text();
    // Backspace and other control characters are not printable and go to the base, as do Ctrl and
    // Alt combinations.
    if (!text.isEmpty() && text.at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_query->setFocus(Qt::OtherFocusReason);
        // The copy goes back through this filter as a key of the field and then reaches the field
        // itself, whose edit starts run. sendEvent delivers at once and does not take ownership,
        // so a local event will do.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(m_query, &copy);
        return true;
    }
    return BottomSheet::eventFilter(watched, event);
}

} // namespace zantiro
