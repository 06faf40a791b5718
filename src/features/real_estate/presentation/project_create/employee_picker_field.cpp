/*
 * Shows the chosen name in a read-only box and opens a popup list to change it. Each opening
 * builds a new popup and starts the loader; the answer goes into m_names, and showNames fills the
 * list from there according to the typed text. A pick from the list and the clear button both end
 * in choose, which closes the popup, stores the name and emits picked. The popup's widgets are
 * reached through members, so code that runs later checks them before use.
 */
#include "features/real_estate/presentation/project_create/employee_picker_field.h"

#include "common/widgets/picker/search_results_keys.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace zantiro {

namespace {

constexpr int kMenuMaxHeight = 320;
// Pause after the last keystroke before the list is filtered.
constexpr std::chrono::milliseconds kFilterDelay { 1000 };

} // namespace

// The open list is a child: it goes after this field has stopped being one, so its farewell must
// not reach it.
EmployeePickerField::~EmployeePickerField()
{
    // Without this, the destroyed handler set in openMenu would run while the base class deletes
    // its children, and would touch members that no longer exist.
    if (m_menu)
        m_menu->disconnect(this);
}

// The scheduler is held by reference and must outlive the field.
EmployeePickerField::EmployeePickerField(Scheduler& scheduler, Loader loader, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
    , m_loader(std::move(loader))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    m_display->setObjectName(QStringLiteral("employeePickerDisplay"));
    // The box is read-only, so its clicks and keys are caught in eventFilter and used to open the
    // menu.
    m_display->installEventFilter(this);
    row->addWidget(m_display, 1);
    m_clear = new QToolButton(this);
    m_clear->setText(QStringLiteral("✕"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setObjectName(QStringLiteral("employeePickerClear"));
    m_clear->setVisible(false);
    // Clearing is a choice of the empty name, so listeners get picked("") as for any other pick.
    connect(m_clear, &QToolButton::clicked, this, [this] { choose(QString()); });
    row->addWidget(m_clear);
    auto* open = new QToolButton(this);
    open->setArrowType(Qt::DownArrow);
    open->setToolTip(QStringLiteral("Choisir"));
    connect(open, &QToolButton::clicked, this, &EmployeePickerField::openMenu);
    row->addWidget(open);
    setFocusProxy(m_display);
}

// Sets the value without emitting picked, so a caller can fill the field without being notified of
// its own change. A name of spaces only is stored as given, but the box stays empty and the clear
// button hidden.
void EmployeePickerField::setValue(const QString& name)
{
    m_value = name;
    const bool chosen = !name.trimmed().isEmpty();
    m_display->setText(chosen ? name : QString());
    m_clear->setVisible(chosen);
}

bool EmployeePickerField::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse, Space or Down opens the menu. Returning true keeps the event from the
    // line edit.
    if (watched == m_display
        && (event->type() == QEvent::MouseButtonRelease
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)))) {
        openMenu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EmployeePickerField::openMenu()
{
    if (m_menu)
        m_menu->close();
    auto* menu = new QFrame(this, Qt::Popup);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("employeePickerMenu"));
    menu->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(6, 6, 6, 6);
    m_search = new QLineEdit(menu);
    m_search->setPlaceholderText(QStringLiteral("Rechercher"));
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);
    m_list = new QListWidget(menu);
    column->addWidget(m_list, 1);
    m_names.clear();
    m_list->addItem(QStringLiteral("Chargement…"));
    // A row without flags is not enabled, and the handlers below ignore such rows; otherwise the
    // loading text could be picked as a name.
    m_list->item(0)->setFlags(Qt::NoItemFlags);
    SearchResultsKeys::attach(m_search, m_list, [this](int row) {
        if (QListWidgetItem* item = m_list ? m_list->item(row) : nullptr;
            item && item->flags() & Qt::ItemIsEnabled)
            choose(item->text());
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            choose(item->text());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            choose(item->text());
    });
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        // Each keystroke replaces the pending call. Letters typed at 0 and 400 ms lead to one
        // filtering, at 1400 ms.
        if (m_filterCall)
            m_filterCall->cancel();
        m_filterCall = m_scheduler.schedule(kFilterDelay, m_menu, [this] { showNames(); });
    });
    connect(menu, &QObject::destroyed, this, [this] {
        m_search = nullptr;
        m_list = nullptr;
        if (m_filterCall)
            m_filterCall->cancel();
    });
    m_menu = menu;
    // As wide as the field but at least 240: a field of 180 gets 240, one of 400 gets 400.
    menu->setFixedWidth(std::max(width(), 240));
    menu->setMaximumHeight(kMenuMaxHeight);
    menu->resize(menu->width(), kMenuMaxHeight);
    // A popup is a window of its own, placed in screen coordinates, hence the mapping of the
    // field's lower left corner.
    menu->move(mapToGlobal(QPoint(0, height())));
    menu->show();
    m_search->setFocus();

    // Each opening asks anew; only the latest opening's answer fills the menu.
    const int opening = ++m_opening;
    startTask(
        menu, m_loader(),
        [this, opening](QStringList names) {
            // If the menu is opened twice, the first answer carries 1 while m_opening is 2, so it
            // is dropped even when it arrives last.
            if (opening != m_opening || !m_list)
                return;
            m_names = std::move(names);
            // Goes through the filter, so text typed while the names were loading already counts.
            showNames();
        },
        [this, opening](const std::exception_ptr&) {
            if (opening != m_opening || !m_list)
                return;
            m_list->clear();
            m_list->addItem(QStringLiteral("Les employés n'ont pas pu être chargés."));
            m_list->item(0)->setFlags(Qt::NoItemFlags);
        });
}

// Rebuilds the list with the names that contain the typed text, ignoring case and outer spaces: "
// mar" keeps both "Marie" and "Omar". Empty text keeps every name.
void EmployeePickerField::showNames()
{
    if (!m_list)
        return;
    const QString typed = m_search ? m_search->text().trimmed().toLower() : QString();
    m_list->clear();
    for (const QString& name : std::as_const(m_names))
        if (name.toLower().contains(typed))
            m_list->addItem(name);
    // Selects the first match, so the keyboard has a row to start from.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// Emits last, so a listener that reads value() already gets the new name.
void EmployeePickerField::choose(const QString& name)
{
    if (m_menu)
        m_menu->close();
    setValue(name);
    emit picked(name);
}

} // namespace zantiro
