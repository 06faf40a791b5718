/*
 * Lets the user pick a customer, or the counter customer, from a bottom sheet that loads its list
 * page by page. Loaded clients gather in m_clients; showRows() filters them by the search text
 * into m_shown and rebuilds the row widgets, and it runs after a keystroke, a load or a failure.
 * The search covers what has been loaded so far and asks the server nothing. Keyboard focus stays
 * in the search field, whose key events also move the current row. Any choice goes through
 * choose(), which stores the result and closes the sheet for pick() to return.
 */
#include "features/clients/presentation/public/client_picker_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/clients/public/client_controller.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zantiro {

namespace {

constexpr double kHeightFactor = 0.9;

QString lowerName(const std::optional<QString>& name) { return name.value_or(QString()).toLower(); }

QLabel* avatar(QWidget* parent)
{
    auto* label = new QLabel(parent);
    setRole(label, Role::avatar);
    label->setPixmap(
        MaterialIcons::icon(QStringLiteral("person_outline"), AppTheme::colors().onPrimary).pixmap(20, 20));
    return label;
}

QFrame* pickerDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

// Asks for the height of its rows, so the sheet grows with them up to its bound instead of
// opening on one row. New rows count once shown, which happens a turn later: their layout's
// request is passed on then.
class RowsScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // The base hint limits its height whatever the content, so the height is replaced by that of
    // the rows plus the frame's two edges. The width stays as the base gives it.
    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        if (const QWidget* rows = widget())
            hint.setHeight(rows->sizeHint().height() + 2 * frameWidth());
        return hint;
    }

protected:
    // QScrollArea installs itself as an event filter on the widget it is given, so the content's
    // layout requests arrive here without further setup.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

ClientPickerSheet::ClientPickerSheet(ClientController& controller, QWidget* host)
    : BottomSheet(host, kHeightFactor)
    , m_controller(controller)
    , m_search(new QLineEdit(this))
    , m_scroll(new RowsScrollArea(this))
    , m_rows(nullptr)
    , m_more(new QPushButton(QStringLiteral("Charger plus"), this))
{
    setObjectName(QStringLiteral("pos-client-picker"));
    const AppColors& colors = AppTheme::colors();

    auto* handle = new QFrame(this);
    handle->setFixedSize(32, 4);
    setRole(handle, Role::divider);

    auto* icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("group"), colors.textPrimary).pixmap(24, 24));
    auto* title = new QLabel(QStringLiteral("Sélectionner un client"), this);
    setRole(title, Role::dialogTitle);
    auto* counter = new QPushButton(MaterialIcons::icon(QStringLiteral("person_outline"), colors.primary),
        QStringLiteral("Comptoir"), this);
    counter->setObjectName(QStringLiteral("pos-client-picker-counter"));
    counter->setFlat(true);
    counter->setAutoDefault(false); // Enter picks the current row, not the counter customer
    connect(counter, &QPushButton::clicked, this, [this] { choose(ClientPickerResult::counter()); });
    auto* header = new QHBoxLayout;
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(counter);

    m_search->setObjectName(QStringLiteral("pos-client-picker-search"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher par nom/prénom"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    // Filtering needs no request, so the rows are rebuilt at each change of the text.
    connect(m_search, &QLineEdit::textChanged, this, &ClientPickerSheet::showRows);

    // Created without a parent because setWidget() below takes ownership of it.
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_scroll->setObjectName(QStringLiteral("pos-client-picker-list"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ClientPickerSheet::onScrolled);

    m_more->setObjectName(QStringLiteral("pos-client-picker-more"));
    m_more->setIcon(MaterialIcons::icon(QStringLiteral("more_vert"), colors.primary));
    m_more->setFlat(true);
    m_more->setAutoDefault(false);
    connect(m_more, &QPushButton::clicked, this, &ClientPickerSheet::loadPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(m_search);
    layout->addSpacing(8);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);

    // Comes last: loadPage() calls showRows() at once, which needs the row layout, the scroll area
    // and the button in place.
    loadPage();
}

QCoro::Task<std::optional<ClientPickerResult>> ClientPickerSheet::pick(
    ClientController& controller, QWidget* host)
{
    auto* sheet = new ClientPickerSheet(controller, host);
    // Shared by the slot and this coroutine. The choice is copied out when the sheet finishes, so
    // nothing is read from the sheet after the wait.
    const auto chosen = std::make_shared<std::optional<ClientPickerResult>>();
    // Connected before the wait's own, so the choice is read first.
    connect(sheet, &QDialog::finished, sheet, [sheet, chosen] { *chosen = sheet->result(); });
    co_await openUntilClosed(sheet);
    co_return *chosen;
}

void ClientPickerSheet::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    // The arrows and Enter are handled by a filter on this field, so they work from the moment the
    // sheet appears only if it has the focus.
    m_search->setFocus(Qt::OtherFocusReason);
}

// Returning true keeps a key from the search field and from the dialog. Keys not handled here go
// on to the field, so typing works as usual.
bool ClientPickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return BottomSheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        // Moves are given without regard to the ends, as setCurrent() brings them back into range.
        // From no current row (-1), Down gives 0 and Page Down gives 4, the fifth row.
        setCurrent(m_current + 1);
        return true;
    case Qt::Key_Up:
        setCurrent(m_current - 1);
        return true;
    case Qt::Key_PageDown:
        setCurrent(m_current + 5);
        return true;
    case Qt::Key_PageUp:
        setCurrent(m_current - 5);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The bounds are checked because there may be no current row, or none shown at all. The
        // title is built as for a click, so both ways give the same result.
        if (m_current >= 0 && m_current < m_shown.size())
            choose({ m_shown[m_current].id.value_or(0), titleOf(m_shown[m_current]) });
        return true; // nothing to pick: Enter does nothing else either
    default:
        return BottomSheet::eventFilter(watched, event);
    }
}

// Marks one row as current and clears the others. Scrolling to it can reach onScrolled() and start
// a load that rebuilds the rows, so it stays the last step and no row widget is used after it.
void ClientPickerSheet::setCurrent(int row)
{
    if (m_rowWidgets.isEmpty()) {
        m_current = -1;
        return;
    }
    // With 12 rows and row 9 current, Page Down asks for 14 and lands on 11; Page Up from row 3
    // asks for -2 and lands on 0.
    m_current = std::clamp(row, 0, int(m_rowWidgets.size()) - 1);
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        QWidget* widget = m_rowWidgets[i];
        const bool current = i == m_current;
        widget->setProperty("current", current);
        // The theme's current row: tinted and ruled in the brand colour, plain to see.
        setRowState(widget, current ? RowState::current : RowState::normal);
    }
    // Kept in sight; scrolled near the end, the list asks for its next page as ever.
    m_scroll->ensureWidgetVisible(m_rowWidgets[m_current], 0, 8);
}

// Falls back from the full name to the email, then to the id, so a row always has a text: a client
// with neither name nor email and id 12 reads "Client #12". The same text goes into the result.
QString ClientPickerSheet::titleOf(const Client& client)
{
    const QString joined = client.fullName();
    if (!joined.isEmpty())
        return joined;
    if (const QString email = shownField(client.email.value_or(QString())); !email.isEmpty())
        return email;
    return QStringLiteral("Client #%1").arg(client.id.value_or(0));
}

// Matches part of a name whatever the case, so "dup" finds "Dupont". First and last names are
// tested separately, and a missing name counts as empty. A blank query returns the list
// unfiltered.
QList<Client> ClientPickerSheet::filtered(const QList<Client>& clients, const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return clients;
    QList<Client> shown;
    for (const Client& client : clients)
        if (lowerName(client.firstName).contains(q) || lowerName(client.lastName).contains(q))
            shown.append(client);
    return shown;
}

void ClientPickerSheet::loadPage()
{
    // Scrolling and the button can both ask for a page; a second request during a load would fetch
    // the same page and append its clients twice.
    if (m_loading)
        return;
    m_loading = true;
    // Cleared before the rows are rebuilt, so a retry replaces the old error with the progress
    // circle.
    m_error.clear();
    showRows();
    startTask(
        this, m_controller.fetchPage(m_page, kPageSize),
        [this](const PaginatedResponse<Client>& answer) {
            m_clients.append(answer.content);
            // Moved on only after an answer, so a retry after a failure asks for the same page
            // again.
            ++m_page;
            // Compares the server's total with the clients held, not with the filtered rows: with
            // 45 in total, 40 held leaves more to load and 45 ends it.
            m_hasMore = answer.totalElements != m_clients.size();
            m_loading = false;
            showRows();
        },
        [this](const std::exception_ptr& error) { onPageFailed(SnackbarUtil::extractMessage(error)); });
}

// The clients already loaded, the page number and m_hasMore are left alone, so the list stays
// usable and the load can be tried again.
void ClientPickerSheet::onPageFailed(const QString& message)
{
    m_loading = false;
    m_error = message;
    showRows();
}

void ClientPickerSheet::onScrolled(int value)
{
    // Loads ahead of the end, once the position is within kLoadMoreDistance of it. When the rows
    // fit without scrolling this is not reached, and the button remains the way to load more.
    if (!m_loading && m_hasMore && value >= m_scroll->verticalScrollBar()->maximum() - kLoadMoreDistance)
        loadPage();
}

void ClientPickerSheet::showRows()
{
    // takeAt() hands over the layout item but not the widget it holds, so both are deleted. For
    // the stretch the widget is null, which delete accepts.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* content = m_scroll->widget();
    const QList<Client> shown = filtered(m_clients, m_search->text());
    // The current row stays on its client when more are loaded or the filter changes.
    const std::optional<qint64> currentId
        = m_current >= 0 && m_current < m_shown.size() ? m_shown[m_current].id : std::nullopt;
    // Replaced only after currentId has been read, because m_current is still an index into the
    // previous list.
    m_shown = shown;
    m_rowWidgets.clear();
    // None until the arrows move: the first Down lands on the first row, the one Enter then takes.
    int current = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            m_rows->addWidget(pickerDivider(content));
        QWidget* row = rowFor(shown[i]);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
        // The row is found again by id, since its index may have changed. A current client that
        // the filter hides, or that has no id, leaves no current row.
        if (currentId && shown[i].id == currentId)
            current = int(i);
    }
    if (m_loading) {
        auto* progress = new CircularProgressIndicator(content);
        progress->setObjectName(QStringLiteral("pos-client-picker-loading"));
        progress->setDiameter(24);
        m_rows->addWidget(progress, 0, Qt::AlignHCenter);
    } else if (!m_error.isEmpty()) {
        auto* error = new QLabel(m_error, content);
        error->setObjectName(QStringLiteral("pos-client-picker-error"));
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        error->setMargin(8);
        setTone(error, Tone::danger);
        m_rows->addWidget(error);
    }
    m_rows->addStretch(1);
    m_more->setVisible(!m_loading && m_hasMore);
    // The constructor's first load comes through here before the sheet is shown, when there is
    // nothing to place yet.
    if (isVisible())
        place();
    m_current = current;
    if (current >= 0)
        setCurrent(current);
}

QWidget* ClientPickerSheet::rowFor(const Client& client)
{
    const qint64 id = client.id.value_or(0);
    const QString title = titleOf(client);
    // The id and title are copied into the handler, as the client belongs to a list that is
    // replaced at the next rebuild.
    auto* row = new TapArea([this, id, title] { choose({ id, title }); }, m_scroll->widget());
    row->setObjectName(QStringLiteral("pos-client-picker-row-%1").arg(id));
    row->setCursor(Qt::PointingHandCursor);
    setRole(row, Role::listRow);
    auto* name = new QLabel(title, row);
    name->setObjectName(QStringLiteral("pos-client-picker-row-title"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name);
    // The flag is optional: the chip appears when it is explicitly false, and an unset flag shows
    // nothing.
    if (client.active == false) {
        auto* chip = new QLabel(QStringLiteral("Inactif"), row);
        chip->setObjectName(QStringLiteral("pos-client-picker-row-inactive"));
        setRole(chip, Role::chip);
        texts->addWidget(chip, 0, Qt::AlignLeft);
    }
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    layout->addWidget(avatar(row));
    layout->addLayout(texts, 1);
    return row;
}

void ClientPickerSheet::choose(const ClientPickerResult& result)
{
    // Stored before accept(), which emits finished(): pick() reads the result in that signal.
    m_result = result;
    accept();
}

} // namespace zantiro
