#include "common/widgets/generic_edit/generic_edit_page_base.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/back_button.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>

#include <exception>
#include <utility>

namespace zantiro {

namespace {

const QString kSaveText = QStringLiteral("Sauvegarder");
const QString kSavingText = QStringLiteral("Enregistrement...");
const QString kSaved = QStringLiteral("Enregistrement effectué avec succès");
const QString kSaveFailed = QStringLiteral("Une erreur est survenue lors de l'enregistrement");

} // namespace

GenericEditPageBase::GenericEditPageBase(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("generic_edit_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("generic_edit_bar"));
    setRole(bar, Role::appBar);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    barRow->setSpacing(8);
    auto* back = new BackButton(AppTheme::colors().onPrimary, bar);
    back->setObjectName(QStringLiteral("generic_edit_back"));
    back->setLeaving([this] { closePage(); });
    m_title = new QLabel(title, bar);
    m_title->setObjectName(QStringLiteral("generic_edit_title"));
    // White on the bar, from the bar's rule: no palette of its own to outweigh it.
    m_title->setFont(AppTheme::font(TextStyle::titleMedium));
    barRow->addWidget(back);
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);
}

GenericEditPageBase::~GenericEditPageBase() = default;

void GenericEditPageBase::build(
    const QList<QWidget*>& fields, QWidget* secondTab, const QString& secondTabLabel, int initialTabIndex)
{
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("generic_edit_form"));
    auto* formColumn = new QVBoxLayout(m_form);
    formColumn->setContentsMargins(0, 0, 0, 16);
    formColumn->setSpacing(0);

    auto* scroll = new QScrollArea(m_form);
    // Its fields are the stops; it scrolls to the one Tab reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    m_fields = new QVBoxLayout(content);
    m_fields->setContentsMargins(16, 16, 16, 0);
    m_fields->setSpacing(12);
    for (QWidget* field : fields) {
        if (field)
            m_fields->addWidget(field);
    }
    m_fields->addSpacing(12);
    m_fields->addStretch(1);
    scroll->setWidget(content);
    formColumn->addWidget(scroll, 1);

    m_saveButton = new CustomButton(
        kSaveText, [this] { _submit(); }, m_form);
    m_saveButton->setObjectName(QStringLiteral("generic_edit_save"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 0, 16, 0);
    buttonRow->addWidget(m_saveButton);
    formColumn->addLayout(buttonRow);

    auto* column = static_cast<QVBoxLayout*>(layout());
    if (!secondTab) {
        column->addWidget(m_form, 1);
        return;
    }
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("generic_edit_tabs"));
    m_tabs->addTab(m_form, QStringLiteral("Informations"));
    // Made in this window before the tabs, it would come before their bar on Tab: out of the
    // window and back in, it follows the bar as the first tab does.
    secondTab->setParent(nullptr);
    m_tabs->addTab(secondTab, secondTabLabel);
    m_tabs->setCurrentIndex(qBound(0, initialTabIndex, 1));
    column->addWidget(m_tabs, 1);
}

void GenericEditPageBase::_setFieldValue(const QString& key, const QVariant& value)
{
    m_fieldValues.insert(key, value);
}

QCoro::Task<> GenericEditPageBase::_submit()
{
    if (m_saving || !CustomFormTextFieldForm::validateForm(m_form))
        co_return;
    CustomFormTextFieldForm::saveForm(m_form);

    // A record that cannot be built is reported like a failed save, and nothing is sent.
    PreparedSave save;
    try {
        save = prepareSave(m_fieldValues);
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, kSaveFailed);
        co_return;
    }

    setSaving(true);
    QPointer<GenericEditPageBase> self = this;
    if (save.create) {
        QCoro::Task<bool> creating = create(save);
        const bool typedSince = co_await creating;
        if (!self || !typedSince)
            co_return;
    }
    if (save.replaces && m_intent.isPending() && m_sent != save.sent)
        m_intent.renew();
    m_sent = save.sent;
    QCoro::Task<WriteResult<void>> writing = update(save);
    WriteResult<void> result = co_await writing;
    if (!self)
        co_return;
    if (result.earlierIsSaved()) {
        // The key's first body was sent again and is stored; what was typed since is the record's
        // next update, under a new key.
        QCoro::Task<WriteResult<void>> again = update(save);
        result = co_await again;
        if (!self)
            co_return;
    }
    // Done already and found as sent: the first attempt saved it.
    if (result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found)) {
        SnackbarUtil::showSuccess(this, kSaved);
        closePage();
        co_return;
    }
    showUnsaved(result);
}

QCoro::Task<WriteResult<void>> GenericEditPageBase::update(const PreparedSave& save)
{
    return save.readBack ? writeOnce(m_intent, save.send, save.readBack) : writeOnce(m_intent, save.send);
}

// A creation left unconfirmed goes again as it was first sent, under its key, so the server makes
// one record, whichever attempt reached it, from this page or one opened again; what was typed
// since follows as that record's update. Sent again as typed, the server would hand back the first
// record over the edit.
QCoro::Task<bool> GenericEditPageBase::create(PreparedSave& save)
{
    QPointer<GenericEditPageBase> self = this;
    UnconfirmedWrites writes = m_writes;
    const QString target = m_creationTarget;
    const WriteIntent intent = writes.take(target);
    const std::optional<PreparedSave> unconfirmed = writes.first<PreparedSave>(target);
    const bool typedSince = unconfirmed && unconfirmed->sent != save.sent;
    const PreparedSave creation = unconfirmed ? *unconfirmed : save;
    const QVariantMap typed = m_fieldValues;
    QCoro::Task<WriteResult<qint64>> creating = writeOnce(intent, creation.create, creation.findCreated);
    const WriteResult<qint64> made = co_await creating;
    // The holder's, whether or not the page is still there.
    if (intent.isPending())
        writes.keep(target, creation);
    else
        writes.forget(target);
    if (!self)
        co_return false;
    // The key's first creation was settled in place of a body that differs from it unseen by the
    // values: it is the one made, and this body is still to go as its update.
    const bool earlier = made.earlierIsSaved();
    const bool done = made.isSaved() || earlier || (made.status == WriteStatus::alreadyDone && made.found);
    if (!done || !made.record) {
        showUnsaved(made);
        co_return false;
    }
    m_createdId = *made.record;
    created(*made.record);
    if (!typedSince && !earlier) {
        SnackbarUtil::showSuccess(this, kSaved);
        closePage();
        co_return false;
    }
    // From here the page edits the record the server made.
    adopt(*made.record);
    try {
        save = prepareSave(typed);
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, kSaveFailed);
        setSaving(false);
        co_return false;
    }
    co_return true;
}

void GenericEditPageBase::holdCreationIn(UnconfirmedWrites writes, QString target)
{
    m_writes = std::move(writes);
    m_creationTarget = std::move(target);
}

void GenericEditPageBase::showUnsaved(const WriteEnd& result)
{
    SnackbarUtil::showError(this, writeFailureWords(result));
    setSaving(false);
    unsaved(result);
}

void GenericEditPageBase::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setText(saving ? kSavingText : kSaveText);
    m_saveButton->setEnabled(!saving);
}

// Off the navigator when it shows this page, or the page of the caller holding it; else closed as
// a window of its own.
void GenericEditPageBase::closePage()
{
    if (Navigator* navigator = Navigator::of(this)) {
        QWidget* shown = navigator->currentPage();
        if (shown && (shown == this || shown->isAncestorOf(this)) && navigator->canPop()) {
            navigator->pop();
            return;
        }
    }
    close();
}

} // namespace zantiro
