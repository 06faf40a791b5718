/*
 * Runs the drop-down apart from its records: opening shows the pop-up and calls startLoad(), and
 * the answer returns through showRows() or showFailure(). The search text being loaded and the one
 * the rows answer are both remembered, so Enter can tell outdated rows and wait for the right
 * ones. Edits in the search box are gathered into one delayed search. A chosen row is passed on by
 * number, so the subclass must keep its records in the order of the rows.
 */
#include "common/widgets/picker/searchable_picker_base.h"

#include "common/widgets/loading_words.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/picker/search_results_keys.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/util/reading_order.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace zantiro {

namespace {

const QString kNoResult = QStringLiteral("Aucun résultat");
const QString kFailed = QStringLiteral("Erreur de chargement : ");

// A row with a note draws its label on the first line and the note, in the note's colour, under it.
// Every row keeps its label's reading order: the theme's row rules draw past the app's style, so
// without it the highlighted row alone would read "name - code" in a right-to-left list.
class NoteDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = keepReadingOrder(option->text, option->direction);
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString note = index.data(SearchablePickerBase::kNoteRole).toString();
        if (note.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The option passed in has no text or state from the index yet, so a copy is filled in, as
        // the default paint() does for itself.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Read again from the model, because opt.text has already been through keepReadingOrder();
        // below, the label is shortened first and ordered afterwards.
        const QString label = index.data(Qt::DisplayRole).toString();
        // With the text empty the style draws the background and the selection but no label, which
        // would otherwise lie under the two lines drawn by hand.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const int line = opt.fontMetrics.lineSpacing();
        // The two lines meet at the middle of the text area. With top 0, height 40 and a line of
        // 16 the centre is 19: the label takes 3 to 18 and the note 19 to 34.
        const QRect top(text.left(), text.center().y() - line, text.width(), line);
        const QRect bottom(text.left(), text.center().y(), text.width(), line);
        const Qt::Alignment align = QStyle::visualAlignment(opt.direction, Qt::AlignLeft) | Qt::AlignVCenter;
        painter->save();
        // Only the label changes colour with the selection; the note keeps its own on a
        // highlighted row.
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(top, int(align),
            keepReadingOrder(opt.fontMetrics.elidedText(label, Qt::ElideRight, top.width()), opt.direction));
        painter->setPen(index.data(SearchablePickerBase::kNoteColorRole).value<QColor>());
        painter->drawText(bottom, int(align),
            keepReadingOrder(
                opt.fontMetrics.elidedText(note, Qt::ElideRight, bottom.width()), opt.direction));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Room for the second line: a row of 20 with a line spacing of 16 becomes 38. Rows without
        // a note keep their height, so heights can differ within one list.
        if (!index.data(SearchablePickerBase::kNoteRole).toString().isEmpty())
            size.rheight() += option.fontMetrics.lineSpacing() + 2;
        return size;
    }
};

} // namespace

SearchablePickerBase::SearchablePickerBase(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    // A scheduler passed in is only borrowed and must stay alive as long as searches can be
    // scheduled; otherwise the picker owns one.
    if (!m_options.scheduler) {
        m_ownTimers = std::make_unique<TimerScheduler>();
        m_options.scheduler = m_ownTimers.get();
    }
    setObjectName(QStringLiteral("searchable_picker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("searchable_picker_display"));
    m_display->setReadOnly(true);
    m_display->setPlaceholderText(m_options.placeholder);
    m_display->installEventFilter(this);
    // The chevron inside the field's box, at its trailing end whatever the direction.
    QAction* open = m_display->addAction(AppIcons::icon(AppIcon::chevronDown), QLineEdit::TrailingPosition);
    connect(open, &QAction::triggered, this, &SearchablePickerBase::openPopup);
    // The action is associated with the line edit as well as with the button made for it, so the
    // cast picks out the button.
    for (QObject* shown : open->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown))
            m_arrow = button;
    }
    if (m_arrow)
        m_arrow->setObjectName(QStringLiteral("searchable_picker_open"));
    row->addWidget(m_display, 1);
    if (m_options.clearable) {
        m_clear = new QToolButton(this);
        m_clear->setObjectName(QStringLiteral("searchable_picker_clear"));
        m_clear->setAutoRaise(true);
        m_clear->setIcon(AppIcons::icon(AppIcon::close));
        m_clear->setToolTip(QStringLiteral("Effacer"));
        m_clear->hide();
        connect(m_clear, &QToolButton::clicked, this, [this] {
            // The selection is emptied before the signal, so a slot of cleared() already finds
            // none.
            takeNone();
            emit cleared();
        });
        row->addWidget(m_clear);
    }

    // As a Qt::Popup this is a window of its own, which Qt also closes on a click outside it,
    // without closePopup() being called.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("searchable_picker_popup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_popup->setMaximumHeight(m_options.maxPopupHeight);
    auto* column = new QVBoxLayout(m_popup);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    m_search = new QLineEdit(m_popup);
    m_search->setObjectName(QStringLiteral("searchable_picker_search"));
    m_search->setPlaceholderText(m_options.searchHint);
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    // textEdited comes only from the user's edits, so setText() and clear() in code start no
    // delayed search. PickerKeys relies on this.
    connect(m_search, &QLineEdit::textEdited, this, &SearchablePickerBase::searchLater);
    m_status = new QLabel(m_popup);
    m_status->setObjectName(QStringLiteral("searchable_picker_status"));
    m_status->setWordWrap(true);
    m_status->hide();
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("searchable_picker_list"));
    m_list->installEventFilter(this);
    m_list->setItemDelegate(new NoteDelegate(m_list));
    SearchResultsKeys::showHighlightPlainly(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { chooseRow(m_list->row(item)); });
    column->addWidget(m_search);
    column->addWidget(m_status);
    column->addWidget(m_list, 1);
}

SearchablePickerBase::~SearchablePickerBase()
{
    if (m_pending)
        m_pending->cancel();
    // The key handlers watch this picker's fields: they go before the fields' own destruction
    // sends them focus and hide events on a picker that is no longer one.
    qDeleteAll(findChildren<PickerKeys*>(Qt::FindDirectChildrenOnly));
}

void SearchablePickerBase::openPopup()
{
    if (!isEnabled())
        return;
    // At least 280 pixels wide: a picker of 200 gets 280, one of 400 gets 400.
    m_popup->setFixedWidth(qMax(width(), 280));
    // A pop-up window is placed in screen coordinates, hence the mapping of the picker's lower
    // left corner.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_search->setFocus();
    // Each opening loads again, for whatever text the search box already holds.
    loadNow();
}

void SearchablePickerBase::closePopup()
{
    if (m_pending)
        m_pending->cancel();
    // The delayed search, the running load and a waiting Enter are all dropped, so that none of
    // them chooses a row after closing.
    m_answer.cancel();
    m_enterWaits = false;
    m_popup->hide();
}

bool SearchablePickerBase::isPopupOpen() const { return m_popup->isVisible(); }

QString SearchablePickerBase::statusText() const
{
    // isHidden() tells whether the label itself was hidden, so the text can be read even while the
    // pop-up is closed; isVisible() would be false then.
    return m_status->isHidden() ? QString() : m_status->text();
}

QStringList SearchablePickerBase::rowLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_list->count(); ++i)
        labels.append(m_list->item(i)->text());
    return labels;
}

QStringList SearchablePickerBase::rowNotes() const
{
    QStringList notes;
    for (int i = 0; i < m_list->count(); ++i)
        notes.append(m_list->item(i)->data(kNoteRole).toString());
    return notes;
}

QString SearchablePickerBase::searchText() const { return m_search->text().trimmed(); }

void SearchablePickerBase::chooseRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    // The order matters to slots of picked(): by then the selection is the new one and the pop-up
    // is closed.
    takeRow(row);
    closePopup();
    emit picked();
}

// m_rowsFor is empty during a load and after a failure, so no rows count as current then. Both
// texts are trimmed, so a space added at the end does not make the rows outdated.
bool SearchablePickerBase::rowsAreCurrent() const { return m_rowsFor && *m_rowsFor == searchText(); }

void SearchablePickerBase::enter()
{
    if (rowsAreCurrent()) {
        enterOnCurrentRows();
        return;
    }
    // A text typed since the rows came (a scanner's next code and Enter before the pause).
    m_enterWaits = true;
    // The search runs at once below, so the delayed one would only repeat it.
    if (m_pending)
        m_pending->cancel();
    // With filterLocally, showLocalMatches() does nothing until the opening's answer is there. The
    // waiting flag stays set meanwhile, and showRows() acts on it when the rows arrive.
    if (!m_options.filterLocally)
        loadNow();
    else
        showLocalMatches(searchText());
}

void SearchablePickerBase::enterOnCurrentRows()
{
    // The current row wins, then a lone row. With no current row, one row gives 0, while three
    // rows give -1 and nothing is chosen.
    const int row = qMax(m_list->currentRow(), m_list->count() == 1 ? 0 : -1);
    if (row >= 0) {
        chooseRow(row);
        return;
    }
    // Answered after the key: its rows are shown, the first one ready for the next Enter.
    if (m_list->count() > 0 && m_enterWaits) {
        m_list->setFocus(Qt::TabFocusReason);
        m_list->setCurrentRow(0);
    }
}

void SearchablePickerBase::showRows(
    const QStringList& labels, const QList<std::optional<PickerRowNote>>& notes)
{
    // Local rows are filtered by the text of this moment, loaded ones by the text at the start of
    // the load. If "ab" was loading and the box now holds "abc", the rows are marked "ab" and are
    // not current.
    m_rowsFor = m_options.filterLocally ? searchText() : m_loadingFor;
    m_list->clear();
    m_list->addItems(labels);
    for (int i = 0; i < notes.size() && i < m_list->count(); ++i) {
        if (!notes.at(i))
            continue;
        QListWidgetItem* item = m_list->item(i);
        item->setData(kNoteRole, notes.at(i)->text);
        item->setData(kNoteColorRole, notes.at(i)->color);
        // The note lives in a role of this class that assistive tools do not read, so label and
        // note are joined for them, as in "Label, Note".
        item->setData(
            Qt::AccessibleTextRole, QString(labels.at(i) + QStringLiteral(", ") + notes.at(i)->text));
    }
    if (labels.isEmpty())
        showStatus(kNoResult);
    else
        m_status->hide();
    // This comes last because it may choose a row, which needs the list filled. If the text has
    // changed again, the flag stays set for a later answer.
    if (m_enterWaits && rowsAreCurrent()) {
        enterOnCurrentRows();
        // Cleared after the call, because enterOnCurrentRows() reads the flag to decide whether to
        // move into the list.
        m_enterWaits = false;
    }
}

void SearchablePickerBase::showSelectionText(const QString& text)
{
    m_display->setText(text);
    // A text longer than the field then shows its beginning instead of its end.
    m_display->setCursorPosition(0);
    if (m_clear)
        m_clear->setVisible(!text.isEmpty());
}

bool SearchablePickerBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_display && event->type() == QEvent::MouseButtonPress) {
        openPopup();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Where a PickerKeys is installed it sees these keys first; what it consumes does not arrive
    // here.
    if (watched == m_display && (enter || key == Qt::Key_Down || key == Qt::Key_Space)) {
        openPopup();
        return true;
    }
    if (watched == m_search && key == Qt::Key_Down && m_list->count() > 0) {
        m_list->setFocus();
        m_list->setCurrentRow(0);
        return true;
    }
    if ((watched == m_search || watched == m_list) && enter) {
        // The local variable hides the method of the same name, hence "this->".
        this->enter();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchablePickerBase::searchLater()
{
    // Each edit restarts the wait. At 300 ms, edits at 0, 100 and 200 ms give one search, at 500
    // ms.
    if (m_pending)
        m_pending->cancel();
    // The search text is read when the call runs, not when it is scheduled.
    m_pending = m_options.scheduler->schedule(m_options.debounce, this, [this] {
        if (m_options.filterLocally)
            showLocalMatches(searchText());
        else
            loadNow();
    });
}

void SearchablePickerBase::loadNow()
{
    if (m_pending)
        m_pending->cancel();
    m_list->clear();
    // Without rows to answer for, an Enter pressed during the load does not count them as current
    // and waits for the answer.
    m_rowsFor.reset();
    showStatus(kLoadingWords);
    // Set before startLoad(), because showRows() marks the answer's rows with it.
    m_loadingFor = searchText();
    // With filterLocally the whole list is asked for, and the search text is applied to the answer
    // once it arrives.
    startLoad(m_options.filterLocally ? QString() : searchText());
}

void SearchablePickerBase::showFailure(const std::exception_ptr& error)
{
    // A waiting Enter ends with the failure; otherwise a later answer could choose a row that
    // nobody asked for any more.
    m_enterWaits = false;
    m_rowsFor.reset();
    m_list->clear();
    showStatus(kFailed + SnackbarUtil::extractMessage(error));
}

void SearchablePickerBase::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->show();
}

} // namespace zantiro
