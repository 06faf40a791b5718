/*
 * Shows the reminders in a popup and turns presses into calls on the callbacks it was given. The
 * constructor stores the list and draws it through redraw, which drops the old content and builds
 * an error text, a spinner, an empty notice or one rowOf for each reminder. Read state is not kept
 * here: rowOf asks m_actions.isRead while it builds, so a new mark shows only after the next
 * redraw. A tap marks the reminder and, where leadsToFinance agrees, closes the popup and opens
 * finance.
 */
#include "features/dashboard/presentation/notification_dropdown.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// A whole row answers a click, Enter or Space; its own buttons answer first.
class TappableRow : public QFrame {
public:
    // Strong focus lets the row be reached by Tab as well as by a click; without it the key
    // handler below would get no keys. onTap is called unchecked, so it must not be empty.
    TappableRow(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release counts only inside the row, so dragging off it before letting go cancels the
        // tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys go to the base class, which leaves them unhandled for the parents, so Escape
        // still reaches the popup and closes it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_onTap();
        else
            QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

QLabel* plainLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Reminder messages pass through here: plain text keeps anything that looks like markup from
    // being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The popup deletes itself on close, so an owner should hold it through a guarded pointer. The
// outer layout must be in place before redraw, which puts the content into it, and
// m_actions.isRead must be set, since drawing a row calls it.
NotificationDropdown::NotificationDropdown(
    AsyncValue<QList<AppNotification>> list, Actions actions, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_list(std::move(list))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("notificationDropdown"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kWidth); // drawn by the theme's rule for the drop-down
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    redraw();
}

QString NotificationDropdown::dayText(const QDate& day)
{
    // Month and day are padded with zeros to two digits, the year is left as it is: 7 March 2026
    // gives "2026-03-07".
    return QString::number(day.year()) + QLatin1Char('-')
        + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('-')
        + QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString NotificationDropdown::iconNameOf(const QString& type)
{
    // Types are compared exactly, case included; one that matches none of these tests ends at the
    // general "timelapse" icon, so a new type needs no change here to be drawn.
    if (type == QLatin1String("PAYMENT_DUE_TODAY") || type == QLatin1String("PURCHASE_PAYMENT_DUE_TODAY"))
        return QStringLiteral("calendar_today");
    if (type == QLatin1String("PAYMENT_LATE") || type == QLatin1String("PURCHASE_PAYMENT_OVERDUE")
        || type == QLatin1String("PURCHASE_PAYMENT_REJECTED"))
        return QStringLiteral("warning_amber");
    if (type == QLatin1String("CHECK_TO_CASH"))
        return QStringLiteral("payments");
    return QStringLiteral("timelapse");
}

void NotificationDropdown::redraw()
{
    // The focused widget is remembered by object name, since the widget itself goes with the old
    // content. Names of rows and their buttons end in the reminder's id, so the name finds the
    // same reminder again.
    QWidget* focused = focusWidget();
    const QString focusedName = focused ? focused->objectName() : QString();
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deleted later, not at once: a redraw is often caused by a click or key in this very
        // content, whose handler is still running and still uses its captures.
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    layout()->addWidget(m_content);

    // The order matters: an error wins over a list that may come with it, and the value is only
    // dereferenced below once hasValue has held.
    if (m_list.hasError()) {
        column->addWidget(plainLabel(QStringLiteral("Erreur : ") + failureWords(m_list.error()),
            QStringLiteral("notificationError"), m_content));
    } else if (!m_list.hasValue()) {
        column->addWidget(new CircularProgressIndicator(m_content), 0, Qt::AlignCenter);
    } else if (m_list.value()->isEmpty()) {
        column->addWidget(
            plainLabel(QStringLiteral("Aucun rappel."), QStringLiteral("notificationEmpty"), m_content));
    } else {
        const QList<AppNotification>& reminders = *m_list.value();
        auto* header = new QHBoxLayout;
        auto* title
            = plainLabel(QStringLiteral("Rappels"), QStringLiteral("notificationDropdownTitle"), m_content);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* markAll = new QPushButton(QStringLiteral("Tout marquer lu"), m_content);
        markAll->setObjectName(QStringLiteral("notificationMarkAllReadButton"));
        markAll->setFlat(true);
        markAll->setCursor(Qt::PointingHandCursor);
        // The ids are gathered at the click, not when drawn, so reminders marked one by one in the
        // meantime are left out. The list is read through m_list, not through the local reference,
        // which ends with redraw.
        connect(markAll, &QPushButton::clicked, this, [this] {
            QList<qint64> ids;
            for (const AppNotification& reminder : *m_list.value()) {
                if (!m_actions.isRead(reminder))
                    ids << reminder.id;
            }
            m_actions.markAllRead(ids);
        });
        header->addWidget(title, 1);
        header->addWidget(markAll);
        column->addLayout(header);

        auto* scroll = new QScrollArea(m_content);
        scroll->setObjectName(QStringLiteral("notificationList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* rows = new QWidget(scroll);
        auto* rowColumn = new QVBoxLayout(rows);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(0);
        for (qsizetype i = 0; i < reminders.size(); ++i) {
            if (i > 0) {
                auto* separator = new QFrame(rows);
                separator->setFixedHeight(1);
                setRole(separator, Role::divider);
                rowColumn->addWidget(separator);
            }
            rowColumn->addWidget(rowOf(reminders.at(i)));
        }
        scroll->setWidget(rows);
        scroll->setMaximumHeight(kListMaxHeight);
        // The least height follows the rows up to the cap: rows wanting 120 get at least 120,
        // while rows wanting 500 get 360 as both least and greatest height, and scroll. Without it
        // the scroll area could shrink below a short list.
        scroll->setMinimumHeight(std::min(kListMaxHeight, rows->sizeHint().height()));
        column->addWidget(scroll);
    }
    // The popup is a window of its own, so no parent layout fits it to the new content.
    adjustSize();
    // A name absent from the new content, such as the check button of a reminder now read, leaves
    // the focus unset.
    if (!focusedName.isEmpty()) {
        if (auto* again = m_content->findChild<QWidget*>(focusedName))
            again->setFocus();
    }
}

QWidget* NotificationDropdown::rowOf(const AppNotification& reminder)
{
    const bool read = m_actions.isRead(reminder);
    const QColor disabled = AppTheme::colors().disabled;
    // The row has no parent yet; adding it to the row column in redraw gives it one, and with it
    // an owner. The reminder is captured by value so that the tap does not depend on the list.
    auto* row = new TappableRow([this, reminder] { tap(reminder); }, nullptr);
    row->setObjectName(QStringLiteral("notificationRow_%1").arg(reminder.id));
    row->setProperty("read", read);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(10);

    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("notificationIcon"));
    icon->setProperty("iconName", iconNameOf(reminder.type));
    icon->setPixmap(
        MaterialIcons::icon(iconNameOf(reminder.type), read ? disabled : AppTheme::colors().textPrimary)
            .pixmap(20, 20));
    line->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* message = plainLabel(reminder.message, QStringLiteral("notificationMessage"), row);
    QFont font = message->font();
    font.setPixelSize(13);
    font.setBold(!read);
    message->setFont(font);
    // A reminder already read is greyed, its date with it (the theme's rules for the drop-down).
    message->setProperty("read", read);
    texts->addWidget(message);
    if (reminder.dueDate) {
        auto* due = plainLabel(dayText(*reminder.dueDate), QStringLiteral("notificationDueDate"), row);
        QFont small = due->font();
        small.setPixelSize(12);
        due->setFont(small);
        due->setProperty("read", read);
        texts->addWidget(due);
    }
    line->addLayout(texts, 1);

    // The button does the same as a tap on the row, so it marks the reminder as read too. It is
    // left out, not disabled, when the link is not open to the user.
    if (leadsToFinance(reminder)) {
        QToolButton* finance
            = iconToolButton(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary),
                QStringLiteral("Voir dans Finance"),
                QStringLiteral("notificationOpenFinance_%1").arg(reminder.id), row, 18);
        finance->setAccessibleName(finance->toolTip());
        connect(finance, &QToolButton::clicked, this, [this, reminder] { tap(reminder); });
        line->addWidget(finance, 0, Qt::AlignVCenter);
    }
    // Only an unread reminder gets the check; this button marks it without closing the popup or
    // leading anywhere, unlike a tap on the row.
    if (!read) {
        QToolButton* check
            = iconToolButton(MaterialIcons::icon(QStringLiteral("check"), AppTheme::colors().success),
                QStringLiteral("Marquer comme lu"),
                QStringLiteral("notificationMarkRead_%1").arg(reminder.id), row, 18);
        check->setAccessibleName(check->toolTip());
        const qint64 id = reminder.id;
        connect(check, &QToolButton::clicked, this, [this, id] { m_actions.markRead(id); });
        line->addWidget(check, 0, Qt::AlignVCenter);
    }
    return row;
}

bool NotificationDropdown::leadsToFinance(const AppNotification& reminder) const
{
    // An unset canOpenFinance counts as permission; a set one is asked on each call, so the answer
    // can differ between drawing and tapping.
    return reminder.leadsToFinance() && (!m_actions.canOpenFinance || m_actions.canOpenFinance());
}

void NotificationDropdown::tap(const AppNotification& reminder)
{
    // Marking may redraw the popup and drop the row that holds this reminder. The reference stays
    // good for the rest of the method because redraw deletes the old content later.
    m_actions.markRead(reminder.id);
    if (leadsToFinance(reminder)) {
        // Closing first takes the popup off the page that opens. Its deletion is deferred to the
        // event loop, so m_actions can still be used on the next line.
        close();
        m_actions.openFinance();
    }
}

} // namespace zantiro
