/*
 * Lets the user pick a category or create one, in a dialog of two stacked pages. The choices are
 * redrawn whenever the category controller's state changes; the creation form sends its code and
 * name through that controller as a write with an intent. Both ways end in choose(), which stores
 * the category and accepts the dialog, and ask() then hands it to the caller. A creation whose
 * earlier attempt turns out to be stored under other values asks the user whether to create the
 * second one too.
 */
#include "features/reference_catalog/presentation/reference_category_picker_dialog.h"

#include "common/money/upper_case_text_formatter.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/formatter_validator.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace zantiro {

namespace {

// Builds the widget laid over a list item: the name above, the code below in the subtitle style.
QWidget* categoryRow(const ReferenceCategoryAdminModel& category, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(8, 4, 8, 4);
    lines->setSpacing(0);
    auto* name = new QLabel(category.name, row);
    name->setObjectName(QStringLiteral("reference_category_name"));
    auto* code = new QLabel(category.code, row);
    code->setObjectName(QStringLiteral("reference_category_code"));
    AppTheme::applyTextStyle(code, TextStyle::subtitle);
    keepAlignedToLayout(name, Qt::AlignLeft);
    keepAlignedToLayout(code, Qt::AlignLeft);
    lines->addWidget(name);
    lines->addWidget(code);
    return row;
}

QPushButton* textButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them. Here Enter in the name field goes to submitCreate alone.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ReferenceCategoryPickerDialog::ReferenceCategoryPickerDialog(ProviderContainer& container, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("reference_category_picker"));
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("reference_category_title"));
    setRole(m_title, Role::dialogTitle);
    keepAlignedToLayout(m_title, Qt::AlignLeft);
    column->addWidget(m_title);

    // Page 0 holds the choices and page 1 the form, in the order they are added; setCreating
    // relies on these indexes.
    m_pages = new QStackedWidget(this);
    m_choicesContent = new QWidget(m_pages);
    m_choices = new QVBoxLayout(m_choicesContent);
    m_choices->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_choicesContent);

    auto* creating = new QWidget(m_pages);
    auto* fields = new QVBoxLayout(creating);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    m_code = new QLineEdit(creating);
    m_code->setObjectName(QStringLiteral("reference_category_new_code"));
    m_code->setPlaceholderText(QStringLiteral("SOFT_DRINKS"));
    keepAlignedToLayout(m_code, Qt::AlignLeft | Qt::AlignVCenter);
    FormatterValidator::attach(m_code, { std::make_shared<UpperCaseTextFormatter>() });
    m_name = new QLineEdit(creating);
    m_name->setObjectName(QStringLiteral("reference_category_new_name"));
    m_name->setPlaceholderText(QStringLiteral("Boissons gazeuses"));
    keepAlignedToLayout(m_name, Qt::AlignLeft | Qt::AlignVCenter);
    fields->addWidget(labelledField(QStringLiteral("Code"), m_code, creating));
    fields->addWidget(labelledField(QStringLiteral("Nom"), m_name, creating));
    fields->addStretch(1);
    m_pages->addWidget(creating);
    column->addWidget(m_pages, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // The four buttons are made once and share a row. setCreating shows two at a time: cancel and
    // new with the choices, back and create with the form.
    m_cancel = textButton(QStringLiteral("Annuler"), QStringLiteral("reference_category_cancel"), this);
    m_newCategory
        = textButton(QStringLiteral("Nouvelle catégorie"), QStringLiteral("reference_category_new"), this);
    m_back = textButton(QStringLiteral("Retour"), QStringLiteral("reference_category_back"), this);
    m_create = new BusyButton(QStringLiteral("Créer"), this);
    m_create->setObjectName(QStringLiteral("reference_category_create"));
    m_create->setAutoDefault(false);
    for (QPushButton* button : { m_cancel, m_newCategory, m_back, static_cast<QPushButton*>(m_create) })
        actions->addWidget(button);
    column->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newCategory, &QPushButton::clicked, this, [this] { setCreating(true); });
    connect(m_back, &QPushButton::clicked, this, [this] { setCreating(false); });
    connect(m_create, &QPushButton::clicked, this, &ReferenceCategoryPickerDialog::submitCreate);
    connect(m_name, &QLineEdit::returnPressed, this, &ReferenceCategoryPickerDialog::submitCreate);

    m_state = container.listen(referenceCategoryControllerProvider,
        [this](const ReferenceCategoryController::State&) { renderChoices(); });
    m_controller = container.notifier(referenceCategoryControllerProvider);
    m_writes = container.read(unconfirmedWritesProvider);
    // The first drawing is asked for by hand, and only here, because renderChoices reads
    // m_controller and that is set just above. Later ones come from the listener.
    renderChoices();
    setCreating(false);
}

// Switches between the choices and the form. The text fields are not cleared, so going back and
// returning to the form finds what was typed.
void ReferenceCategoryPickerDialog::setCreating(bool creating)
{
    m_creating = creating;
    m_title->setText(
        creating ? QStringLiteral("Nouvelle catégorie") : QStringLiteral("Choisir une catégorie"));
    setWindowTitle(m_title->text());
    m_pages->setCurrentIndex(creating ? 1 : 0);
    m_cancel->setVisible(!creating);
    m_newCategory->setVisible(!creating);
    m_back->setVisible(creating);
    m_create->setVisible(creating);
    if (creating)
        m_code->setFocus();
    showBusy();
}

// Empties the choices page and builds it again from the controller's current state: a list or a
// notice when loaded, a spinner while loading, the failure's words on error.
void ReferenceCategoryPickerDialog::renderChoices()
{
    while (QLayoutItem* item = m_choices->takeAt(0)) {
        // takeAt hands over the layout item but does not delete its widget, so both are deleted
        // here. The spacings around the spinner have no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    const ReferenceCategoryController::State& state = m_controller->state();
    state.when(
        [this](const QList<ReferenceCategoryAdminModel>& categories) {
            if (categories.isEmpty()) {
                auto* none
                    = new QLabel(QStringLiteral("Aucune catégorie FOOD pour le moment."), m_choicesContent);
                none->setObjectName(QStringLiteral("reference_category_empty"));
                none->setWordWrap(true);
                keepAlignedToLayout(none, Qt::AlignLeft);
                m_choices->addWidget(none);
                return 0;
            }
            auto* list = new QListWidget(m_choicesContent);
            list->setObjectName(QStringLiteral("reference_category_list"));
            list->setMaximumHeight(320);
            for (const ReferenceCategoryAdminModel& category : categories) {
                auto* item = new QListWidgetItem(list);
                // The item has no text of its own, as its content is a widget, so a screen reader
                // gets the name from this role.
                item->setData(Qt::AccessibleTextRole, category.name);
                QWidget* row = categoryRow(category, list);
                // An item does not measure the widget set on it; without this hint the row would
                // have the height of an empty text line and cut off the two labels.
                item->setSizeHint(row->sizeHint());
                list->setItemWidget(item, row);
            }
            // Keeps its own copy of the categories, filled in the same order as the list rows, so
            // row 2 is categories.at(2) even if the controller's state has moved on since.
            const auto pick = [this, categories, list](QListWidgetItem* item) {
                const int index = list->row(item);
                if (index >= 0 && index < categories.size())
                    choose(categories.at(index));
            };
            // Clicked answers the mouse, activated the Enter key on the current row.
            connect(list, &QListWidget::itemClicked, this, pick);
            connect(list, &QListWidget::itemActivated, this, pick);
            m_choices->addWidget(list);
            // The choices can be redrawn while the form is showing, and taking the focus then
            // would interrupt typing.
            if (!m_creating)
                list->setFocus();
            return 0;
        },
        [this] {
            auto* spinner = new CircularProgressIndicator(m_choicesContent);
            spinner->setObjectName(QStringLiteral("reference_category_loading"));
            m_choices->addSpacing(24);
            m_choices->addWidget(spinner, 0, Qt::AlignHCenter);
            m_choices->addSpacing(24);
            return 0;
        },
        [this](const std::exception_ptr& error, const QString&) {
            auto* text = new QLabel(failureWords(error), m_choicesContent);
            text->setObjectName(QStringLiteral("reference_category_error"));
            text->setWordWrap(true);
            m_choices->addWidget(text);
            return 0;
        });
}

// The category is stored before accept(), because the finished handler set up in ask() reads it as
// the dialog closes.
void ReferenceCategoryPickerDialog::choose(const ReferenceCategoryAdminModel& category)
{
    m_chosen = category;
    accept();
}

// Spaces around the values are dropped before the test, so a field of blanks counts as empty. The
// busy test is needed although the button is disabled meanwhile, as Enter in the name field also
// arrives here.
void ReferenceCategoryPickerDialog::submitCreate()
{
    const QString code = m_code->text().trimmed();
    const QString name = m_name->text().trimmed();
    if (m_busy || code.isEmpty() || name.isEmpty())
        return;
    startTask(this, create(code, name), [] {});
}

// Sends one creation and deals with its outcome: choose the category, ask about a second one, or
// show the failure. The texts are taken by value because they must last through the waits.
QCoro::Task<> ReferenceCategoryPickerDialog::create(QString code, QString name)
{
    QPointer<ReferenceCategoryPickerDialog> self = this;
    m_busy = true;
    showBusy();
    const QString target = QStringLiteral("reference/category-create");
    // A local copy, so the intent can still be settled below if the dialog is closed while the
    // request runs.
    UnconfirmedWrites writes = m_writes;
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ReferenceCategoryAdminModel>> creating = m_controller->create(intent, code, name);
    const WriteResult<ReferenceCategoryAdminModel> result = co_await creating;
    // Comes before the check on self: closing the dialog must not leave a settled intent behind,
    // while a pending one is kept for the next attempt.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    m_busy = false;
    showBusy();
    // Refused as done after a lost answer, and found: the first attempt made it.
    if ((result.isSaved() || result.found) && result.record && !result.earlier) {
        choose(*result.record);
        co_return;
    }
    // For example, "SODA — Sodas" was sent and its answer lost, then the user changed the form to
    // "SOFT_DRINKS — Boissons gazeuses". The record in the result is the SODA one, so it must not
    // be returned as the new category without asking.
    if (result.earlierIsSaved() && result.record) {
        // The category first sent is stored; this one is created only if asked, else that one is
        // the product's.
        const ReferenceCategoryAdminModel stored = *result.record;
        // The four texts go into one arg() call, which fills the places in a single pass; a name
        // that itself contains "%3" is left as typed.
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("La catégorie « %1 — %2 » est enregistrée. Créer aussi « %3 — %4 » ?")
                .arg(stored.code, stored.name, code, name));
        const bool again = co_await asking;
        // The dialog may also have been closed while the question was open, so self is checked a
        // second time before a member is used.
        if (!self)
            co_return;
        if (!again) {
            choose(stored);
            co_return;
        }
        // Goes through the whole of create again with the new values, taking an intent afresh and
        // marking the dialog busy. It may end in any of the same outcomes, the question included.
        QCoro::Task<> creatingAgain = create(std::move(code), std::move(name));
        co_await creatingAgain;
        co_return;
    }
    // The dialog stays open on the form with the values still in it, so the user can correct them
    // or send them again.
    SnackbarUtil::showError(this, writeFailureWords(result));
}

// Back is disabled too, so the form stays in view until the answer comes. Cancel needs nothing
// here because it is hidden while the form shows.
void ReferenceCategoryPickerDialog::showBusy()
{
    m_create->setBusy(m_busy);
    m_create->setEnabled(!m_busy);
    m_back->setEnabled(!m_busy);
}

// Opens the picker without blocking and returns at once; the answer comes later through onChosen.
// The callback is not called on a cancel, nor when the context widget is gone by then.
void ReferenceCategoryPickerDialog::ask(
    ProviderContainer& container, QWidget* context, std::function<void(ReferenceCategoryAdminModel)> onChosen)
{
    auto* dialog = new ReferenceCategoryPickerDialog(container, context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWidget> guard = context;
    // The dialog can still be read here although it deletes itself on close, because Qt defers
    // that deletion to the event loop.
    connect(dialog, &QDialog::finished, dialog, [dialog, guard, onChosen = std::move(onChosen)] {
        if (guard && dialog->chosen())
            onChosen(*dialog->chosen());
    });
    dialog->open();
}

} // namespace zantiro
