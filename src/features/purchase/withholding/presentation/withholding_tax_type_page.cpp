/*
 * Shows a controller's list as cards and runs the writes on it. Changes of the controller's state
 * lead to showState(), which picks among spinner, message and cards; a change of the user's right
 * goes through setCanEdit(), so that cards are built with or without their buttons. openForm() and
 * askDelete() start the coroutines save() and remove() and hold m_busy until the result comes, so
 * one write runs at a time. Cards are not patched after a write: they follow the controller's
 * reloads. Page, dialog and controller can end during a wait, hence the guarded pointers.
 */
#include "features/purchase/withholding/presentation/withholding_tax_type_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/floating_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/withholding/presentation/withholding_tax_type_form_dialog.h"
#include "features/purchase/withholding/withholding_providers.h"
#include "features/purchase/withholding/withholding_tax_type_controller.h"
#include "features/purchase/withholding/withholding_tax_type_writes.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

const QString kEditPermission = QStringLiteral("PURCHASE_CREATE");
constexpr int kBadgeSize = 58;

// The tip doubles as the accessible name, since the button has an icon and no text.
QToolButton* cardAction(AppIcon icon, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

WithholdingTaxTypePage::WithholdingTaxTypePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(withholdingTaxTypeControllerProvider))
{
    setObjectName(QStringLiteral("withholdingTaxTypePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Retenues à la source"), {}, false, this);
    bar->addAction(AppIcon::refresh, QStringLiteral("Recharger"),
           [this] {
               // The controller belongs to the user scope and may go before the page does; the
               // guarded pointer is null then.
               if (m_controller)
                   fireAndForget(m_controller->load());
           })
        ->setObjectName(QStringLiteral("withholding_reload"));
    column->addWidget(bar);

    auto* body = new QWidget(this);
    // Holds the spinner, the message and the cards, of which one shows at a time; messageText()
    // asks it which.
    m_views = new QStackedLayout(body);
    column->addWidget(body, 1);

    m_loading = new QWidget(body);
    auto* centred = new QVBoxLayout(m_loading);
    centred->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_views->addWidget(m_loading);

    m_message = new QLabel(body);
    m_message->setObjectName(QStringLiteral("withholding_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    m_views->addWidget(m_message);

    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Its cards' buttons are the stops; taking the keyboard to one scrolls it into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_cardsHolder = new QWidget(scroll);
    m_cardsColumn = new QVBoxLayout(m_cardsHolder);
    m_cardsColumn->setSpacing(10);
    // This stretch stays the last item and keeps a short list at the top; rebuildCards() counts on
    // its place.
    m_cardsColumn->addStretch(1);
    scroll->setWidget(m_cardsHolder);
    m_listView = scroll;
    m_views->addWidget(m_listView);

    m_add = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Ajouter"), this);
    m_add->setObjectName(QStringLiteral("withholding_add"));
    m_add->setProperty("variant", QStringLiteral("fab"));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(); });
    // Matches m_canEdit, which starts false: setCanEdit(false) would return early and leave the
    // button in view of a user without the right.
    m_add->hide();
    FloatingButton::install(m_add);
    // The bottom margin leaves room for the floating button, so the last card can be scrolled
    // clear of it.
    m_cardsColumn->setContentsMargins(16, 16, 16, FloatingButton::room(m_add));

    // Listening starts once the widgets exist, as the callbacks work on them: setCanEdit() on
    // m_add, showState() on m_views.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // An error, or a user not there yet, counts as having no right to edit.
            setCanEdit(!user.hasError() && user.value() && user.value()->hasPermission(kEditPermission));
        },
        true);
    m_stateSubscription = m_container.listen(
        withholdingTaxTypeControllerProvider,
        [this](const AsyncValue<QList<WithholdingTaxType>>&) { showState(); }, true);
    // Afresh at each opening.
    fireAndForget(m_controller->load());
}

WithholdingTaxTypePage::~WithholdingTaxTypePage() = default;

// The label keeps its last text while hidden, so the current view decides. The result is empty
// during loading too.
QString WithholdingTaxTypePage::messageText() const
{
    return m_views->currentWidget() == m_message ? m_message->text() : QString();
}

QList<QWidget*> WithholdingTaxTypePage::cards() const { return m_cards; }

// Reads the state from the container instead of taking it from the listener, so setCanEdit() can
// call it as well.
void WithholdingTaxTypePage::showState()
{
    const AsyncValue<QList<WithholdingTaxType>> state
        = m_container.read(withholdingTaxTypeControllerProvider);
    // An error or a wait leaves the old cards in place but out of sight; they are replaced when
    // the next list comes.
    if (state.hasError()) {
        m_message->setText(failureWords(state.error()));
        m_views->setCurrentWidget(m_message);
        return;
    }
    if (state.isLoading() || !state.hasValue()) {
        m_views->setCurrentWidget(m_loading);
        return;
    }
    const QList<WithholdingTaxType>& types = *state.value();
    // Done before the test for an empty list, so that the cards of types now gone are dropped in
    // that case too.
    rebuildCards(types);
    if (types.isEmpty()) {
        m_message->setText(QStringLiteral("Aucune retenue trouvée"));
        m_views->setCurrentWidget(m_message);
        return;
    }
    m_views->setCurrentWidget(m_listView);
}

void WithholdingTaxTypePage::rebuildCards(const QList<WithholdingTaxType>& types)
{
    // Losing its parent also takes a card out of the layout, which is left with the stretch alone
    // before the new cards go in.
    for (QWidget* old : std::as_const(m_cards)) {
        old->hide();
        old->setParent(nullptr); // out of the page at once; freed once its events are done
        old->deleteLater();
    }
    m_cards.clear();
    for (const WithholdingTaxType& type : types) {
        QWidget* c = card(type, m_cardsHolder);
        // Goes just before the closing stretch: with the stretch alone the count is 1 and the
        // first card goes to index 0, the second to 1, which keeps the list's order.
        m_cardsColumn->insertWidget(m_cardsColumn->count() - 1, c);
        m_cards.append(c);
    }
    // Made after "Ajouter", which floats over their end: Tab reads them before it.
    tabInReadingOrder(m_cardsHolder);
}

// Builds the card from the type as it is now. Later on setBusy() changes its buttons' enabled
// state; new values arrive as a new card.
QWidget* WithholdingTaxTypePage::card(const WithholdingTaxType& type, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("withholding_card_%1").arg(type.id));
    frame->setFrameShape(QFrame::StyledPanel);
    setRole(frame, Role::panel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(14);

    auto* badge = new QLabel(type.rateLabel(), frame);
    badge->setObjectName(QStringLiteral("withholding_badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(kBadgeSize, kBadgeSize);
    QFont small = badge->font();
    small.setPixelSize(11);
    small.setBold(true);
    badge->setFont(small);
    setRole(badge, Role::iconTile);
    setTone(badge, Tone::info);
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(type.label, frame);
    title->setObjectName(QStringLiteral("withholding_title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    keepAlignedToLayout(title, Qt::AlignLeft);
    auto* subtitle = new QLabel(type.code + QStringLiteral(" • Taux: ") + type.rateLabel(), frame);
    subtitle->setObjectName(QStringLiteral("withholding_subtitle"));
    subtitle->setWordWrap(true);
    keepAlignedToLayout(subtitle, Qt::AlignLeft);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    auto* status = new StatusBadge(type.active ? QStringLiteral("Actif") : QStringLiteral("Inactif"),
        type.active ? Tone::success : Tone::danger, frame);
    status->setObjectName(QStringLiteral("withholding_status"));
    row->addWidget(status, 0, Qt::AlignVCenter);

    // Without the right the buttons are not made at all, which is why a change of the right needs
    // the cards rebuilt.
    if (m_canEdit) {
        QToolButton* edit = cardAction(
            AppIcon::edit, QStringLiteral("Modifier"), QStringLiteral("withholding_edit"), frame);
        // The type is captured by value: the list this reference points into may be gone by the
        // time of the click.
        connect(edit, &QToolButton::clicked, this, [this, type] { openForm(type); });
        QToolButton* remove = cardAction(
            AppIcon::remove, QStringLiteral("Supprimer"), QStringLiteral("withholding_delete"), frame);
        connect(remove, &QToolButton::clicked, this, [this, type] { askDelete(type); });
        // Cards can be made in the middle of a write, since the controller reloads the list before
        // save() or remove() ends. They start disabled then, and setBusy(false) enables them.
        edit->setEnabled(!m_busy);
        remove->setEnabled(!m_busy);
        row->addWidget(edit);
        row->addWidget(remove);
    }
    return frame;
}

// Opens the form for a new type when no item is given, else for a change. Does nothing without the
// right, during a write, with a form already open or once the controller is gone.
void WithholdingTaxTypePage::openForm(std::optional<WithholdingTaxType> item)
{
    if (!m_canEdit || m_busy || m_dialog || !m_controller)
        return;
    const bool isNew = !item;
    // 0 stands for a new type from here down to withholding_writes, where it selects a creation
    // over a change.
    const qint64 id = item ? item->id : 0;
    // The dialog stays open while the server answers, so a refusal keeps what was typed.
    auto onSubmit = [this, isNew, id](const WithholdingTaxType& type) {
        // A write may have started since the form opened. Returning here leaves the form open with
        // its texts.
        if (m_busy)
            return;
        setBusy(true);
        if (m_dialog)
            m_dialog->setBusy(true);
        startTask(this, save(id, type), [this, isNew](const WriteEnd& result) {
            setBusy(false);
            if (result.isSaved()) {
                // The form may have been closed while the server answered; the list and the
                // message do not depend on it.
                if (m_dialog)
                    m_dialog->accept();
                SnackbarUtil::showSuccess(this,
                    isNew ? QStringLiteral("Retenue créée avec succès.")
                          : QStringLiteral("Retenue modifiée avec succès."));
                return;
            }
            // Gives the buttons back, so that the same form can be corrected and sent again.
            if (m_dialog)
                m_dialog->setBusy(false);
            // An unknown end is worded as not confirmed and without "Erreur", since it does not
            // say that the type was refused.
            SnackbarUtil::showError(this,
                result.status == WriteStatus::unknown
                    ? writeFailureWords(result, QStringLiteral("La retenue n'est pas confirmée"))
                    : QStringLiteral("Erreur : ") + failureWords(result.failure));
        });
    };
    // Over a write still unconfirmed, the form shows the type that write sent.
    const std::optional<WithholdingTaxType> unconfirmed
        = m_container.read(unconfirmedWritesProvider)
              .first<WithholdingTaxType>(withholding_writes::saveTarget(id));
    // The dialog is a child of the page, so the page pointer held by its callback stays valid for
    // it. The unconfirmed type fills the fields, while item still decides between change and
    // creation.
    auto* dialog = new WithholdingTaxTypeFormDialog(item, onSubmit, this, unconfirmed);
    // Closing deletes the dialog, which clears m_dialog and lets openForm() open another.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // Returns at once, unlike exec(); the rest happens in onSubmit.
    dialog->open();
}

void WithholdingTaxTypePage::askDelete(const WithholdingTaxType& item)
{
    if (!m_canEdit || m_busy)
        return;
    Confirmation confirmation;
    confirmation.title = QStringLiteral("Supprimer la retenue");
    confirmation.text = QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(item.label);
    confirmation.confirmLabel = QStringLiteral("Supprimer");
    confirmation.objectName = QStringLiteral("withholding_delete_confirm");
    confirmation.destructive = true;
    confirmation.confirmIcon = AppIcons::icon(AppIcon::remove, AppTheme::colors().onPrimary);
    // Copied because item may be gone when the user confirms: it can live in the click handler of
    // a card's button, and a reload replaces the cards.
    const qint64 id = item.id;
    askConfirmation(this, confirmation, [this, id] {
        // Tested again, as a write may have started while the question was open.
        if (m_busy)
            return;
        setBusy(true);
        startTask(this, remove(id), [this](const WriteEnd& result) {
            setBusy(false);
            if (result.isSaved())
                SnackbarUtil::showSuccess(this, QStringLiteral("Retenue supprimée."));
            else
                SnackbarUtil::showError(this,
                    result.status == WriteStatus::unknown
                        ? writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée"))
                        : QStringLiteral("Erreur suppression : ") + failureWords(result.failure));
        });
    });
}

// Sends through withholding_writes::save() and reloads the list for the ends that did not bring a
// reload with them. A plain save needs none here, since the controller's create() and update()
// finish with load().
QCoro::Task<WriteEnd> WithholdingTaxTypePage::save(qint64 id, WithholdingTaxType type)
{
    // Both pointers are locals of the coroutine because the page, and its members with it, may be
    // deleted during the wait. After the wait the code uses these locals and no member.
    QPointer<WithholdingTaxTypePage> self = this;
    const QPointer<WithholdingTaxTypeController> controller = m_controller;
    QCoro::Task<WriteResult<WithholdingTaxType>> writing = withholding_writes::save(
        m_container.read(unconfirmedWritesProvider), controller, id, std::move(type));
    const WriteResult<WithholdingTaxType> result = co_await writing;
    // Found, or refused as done: the list as the server holds it.
    if (self && controller
        && (result.status == WriteStatus::found || result.status == WriteStatus::alreadyDone))
        fireAndForget(controller->load());
    co_return result;
}

// Takes the same course as save(): a delete that went through the controller has reloaded the list
// already, and the reload here serves the other ends.
QCoro::Task<WriteEnd> WithholdingTaxTypePage::remove(qint64 id)
{
    QPointer<WithholdingTaxTypePage> self = this;
    const QPointer<WithholdingTaxTypeController> controller = m_controller;
    QCoro::Task<WriteResult<void>> removing
        = withholding_writes::remove(m_container.read(unconfirmedWritesProvider), controller, id);
    const WriteResult<void> result = co_await removing;
    // Found, refused as done, or a retried delete the server had done already (its 404 skipped
    // the controller's reload): the list as the server holds it.
    const bool goneBefore = result.status == WriteStatus::saved && result.retried;
    if (self && controller
        && (result.status == WriteStatus::found || result.status == WriteStatus::alreadyDone || goneBefore))
        fireAndForget(controller->load());
    co_return result;
}

// An unchanged right returns early, so other news about the user does not rebuild the cards.
void WithholdingTaxTypePage::setCanEdit(bool canEdit)
{
    if (canEdit == m_canEdit)
        return;
    m_canEdit = canEdit;
    m_add->setVisible(canEdit);
    // Called for its rebuild of the cards. When the state is loading or failed nothing is rebuilt
    // now, and the next list is built with the new m_canEdit.
    showState();
}

// Covers the page's own buttons; an open form is told apart, through its own setBusy(). Cards made
// later read m_busy for themselves.
void WithholdingTaxTypePage::setBusy(bool busy)
{
    m_busy = busy;
    m_add->setEnabled(!busy);
    for (QWidget* c : std::as_const(m_cards))
        for (QToolButton* action : c->findChildren<QToolButton*>())
            action->setEnabled(!busy);
}

} // namespace zantiro
