/*
 * Shows the registers as cards and lets the user switch, pair, copy and create them. The body is
 * rebuilt from the controller's state at each change, while the title bar and the floating button
 * stay. User actions start controller tasks whose success and failure callbacks show a message or
 * a dialog; the cards themselves change only when a new list arrives. Creating is the longest
 * path: the dialog keeps one write intent across its attempts, and submitCreate() decides from the
 * result whether to close, explain or ask again.
 */
#include "features/pos/registers/presentation/cash_registers_admin_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/floating_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/pos/registers/cash_registers_controller.h"
#include "features/pos/registers/registers_providers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zantiro {

namespace {

QString errorMessage(const std::exception_ptr& error) { return failureWords(error); }

// The label has no parent yet; the layout it is added to gives it one.
QLabel* centredText(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1StringView(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void copyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

} // namespace

CashRegistersAdminPage::CashRegistersAdminPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_controller(container.notifier(cashRegistersControllerProvider))
{
    setObjectName(QStringLiteral("cashRegistersAdminPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Caisses"));
    title->setObjectName(QStringLiteral("pageTitle"));
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    bar->addWidget(title, 1);
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refreshRegisters"));
    refresh->setIcon(AppIcons::icon(AppIcon::refresh));
    refresh->setToolTip(QStringLiteral("Rafraîchir"));
    bar->addWidget(refresh);
    column->addLayout(bar);

    m_bodyLayout = new QVBoxLayout;
    column->addLayout(m_bodyLayout, 1);

    // Parented to the page and left out of the column, since it floats over the list. It must
    // exist before the first redraw(), because buildBody() measures the room it needs.
    m_add = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Nouvelle caisse"), this);
    m_add->setObjectName(QStringLiteral("newRegister"));
    m_add->setProperty("variant", QStringLiteral("primary"));
    m_add->setMinimumHeight(48);

    connect(refresh, &QToolButton::clicked, this, &CashRegistersAdminPage::load);
    connect(m_add, &QPushButton::clicked, this, &CashRegistersAdminPage::openCreateDialog);
    FloatingButton::install(m_add);
    // The callback uses this page, so the subscription is a member and ends with it.
    m_subscription = std::make_unique<ProviderSubscription>(container.listen(
        cashRegistersControllerProvider, [this](const CashRegistersController::State&) { redraw(); }));
    // Draws the state already held, such as a list kept from an earlier visit, without waiting for
    // the next change.
    redraw();
}

CashRegistersAdminPage::~CashRegistersAdminPage() = default;

// Converts to the machine's local time: an expiry of 10:00 UTC reads 12:00 where the clock is two
// hours ahead.
QString CashRegistersAdminPage::expiryText(const QDateTime& expiresAt)
{
    return QStringLiteral("Expire le: ")
        + expiresAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The task can be let go because load() reports its failures through the state, which redraw()
// then shows.
void CashRegistersAdminPage::load() { fireAndForget(m_controller->load()); }

void CashRegistersAdminPage::redraw()
{
    // Null on the first call, made by the constructor, when there is nothing to remove.
    if (m_body) {
        // It may be the sender of the click that changed the state: deleted once that returns.
        m_bodyLayout->removeWidget(m_body);
        // Deletion waits for the event loop, so without hiding it the old body would stay visible
        // over or beside the new one until then.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildBody();
    m_bodyLayout->addWidget(m_body);
    // The list is made after the floating "Nouvelle caisse", which stands over its end: Tab reaches
    // the list first.
    tabInReadingOrder(this);
}

// Picks one of four bodies, tested in this order: error, loading, empty list, cards. The order
// matters because the value is read only once the first two are ruled out. The widget returned has
// no parent; redraw() adds it to the layout, which takes it in.
QWidget* CashRegistersAdminPage::buildBody()
{
    const CashRegistersController::State& state = m_controller->state();
    if (state.hasError()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("registersError"));
        auto* layout = new QVBoxLayout(box);
        layout->addStretch();
        layout->addWidget(centredText(QStringLiteral("Erreur: ") + errorMessage(state.error()), "errorText"));
        auto* retry = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réessayer"));
        retry->setObjectName(QStringLiteral("retryRegisters"));
        connect(retry, &QPushButton::clicked, this, &CashRegistersAdminPage::load);
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addStretch();
        return box;
    }
    // The second test covers a state that is not loading and yet has no value, so the dereference
    // below is valid.
    if (state.isLoading() || !state.value()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("registersLoading"));
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
        return box;
    }
    const QList<CashRegister>& registers = *state.value();
    if (registers.isEmpty())
        return centredText(QStringLiteral("Aucune caisse."), "emptyText");
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("registersList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setSpacing(10);
    // The bottom margin leaves as much room as the floating button takes, so the last card can be
    // scrolled clear of it.
    layout->setContentsMargins(0, 0, 0, FloatingButton::room(m_add));
    for (const CashRegister& cashRegister : registers)
        layout->addWidget(buildCard(cashRegister));
    // Takes up the spare height, so a few cards stay at the top instead of spreading over the
    // page.
    layout->addStretch();
    scroll->setWidget(list);
    return scroll;
}

// Builds the card of one register. Its handlers keep copies of the register or of the fields they
// need, because the list it came from is replaced at the next load while a click may come at any
// time before that.
QWidget* CashRegistersAdminPage::buildCard(const CashRegister& cashRegister)
{
    const QString id = QString::number(cashRegister.id);
    auto* card = new QFrame;
    // The id makes the name unique among the cards, for example "registerCard-7"; the widgets
    // inside use the same names in every card.
    card->setObjectName(QStringLiteral("registerCard-") + id);
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);

    auto* first = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("registerIcon"));
    const QColor tint = cashRegister.active ? AppTheme::colors().primary : AppTheme::colors().disabled;
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("point_of_sale"), tint).pixmap(24, 24));
    first->addWidget(icon);
    auto* title = new QLabel(cashRegister.code + QStringLiteral(" — ") + cashRegister.name);
    title->setObjectName(QStringLiteral("registerTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    first->addWidget(title, 1);
    auto* toggle = new QCheckBox;
    toggle->setObjectName(QStringLiteral("registerSwitch"));
    toggle->setChecked(cashRegister.active);
    first->addWidget(toggle);
    column->addLayout(first);

    // A register with no paired device shows "-" in place of the device.
    auto* second = new QLabel(QStringLiteral("Store: ") + QString::number(cashRegister.storeId)
        + QStringLiteral("  •  Device: ") + cashRegister.deviceUuid.value_or(QStringLiteral("-")));
    second->setObjectName(QStringLiteral("registerDetails"));
    second->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(second);

    auto* third = new QHBoxLayout;
    auto* pairing
        = new QPushButton(MaterialIcons::icon(QStringLiteral("qr_code_scanner"), AppTheme::colors().primary),
            QStringLiteral("Pairing code"));
    pairing->setObjectName(QStringLiteral("pairingCode"));
    // Only an active register can be paired from here; the button comes back when a reloaded list
    // shows the register as active.
    pairing->setEnabled(cashRegister.active);
    third->addWidget(pairing);
    auto* copy = new QPushButton(QStringLiteral("Copier code"));
    copy->setObjectName(QStringLiteral("copyCode"));
    third->addWidget(copy);
    third->addStretch();
    column->addLayout(third);

    // The switch shows what the server holds: its value changes with the reloaded list only.
    connect(toggle, &QCheckBox::clicked, this, [this, toggle, cashRegister](bool checked) {
        // The box has already flipped when clicked arrives, so this puts it back. setChecked()
        // does not emit clicked, so the handler is not entered again. If the box showed active,
        // checked is false here: the box returns to active and a deactivation is requested.
        toggle->setChecked(!checked);
        // The local check box hides the method of the same name, hence the explicit this.
        this->toggle(cashRegister, checked);
    });
    connect(pairing, &QPushButton::clicked, this, [this, id = cashRegister.id] { showPairingDialog(id); });
    // Copies the register's own code, such as "POS1", and not a pairing code.
    connect(copy, &QPushButton::clicked, this, [this, code = cashRegister.code] {
        copyToClipboard(code);
        SnackbarUtil::showSuccess(this, QStringLiteral("Code caisse copié."));
    });
    return card;
}

// Asks for the change and reports how it ended. The card is not touched here: setActive() reloads
// the list after a success or an unknown outcome, and that redraws it.
void CashRegistersAdminPage::toggle(const CashRegister& cashRegister, bool active)
{
    startTask(
        this, m_controller->setActive(cashRegister.id, active),
        [this, active] {
            SnackbarUtil::showSuccess(
                this, active ? QStringLiteral("Caisse activée") : QStringLiteral("Caisse désactivée"));
        },
        [this](const std::exception_ptr& error) {
            // An unknown outcome may still have taken effect, so the words say it is not confirmed
            // rather than that it failed. Other failures, such as the refusal of a register with
            // an open session, go to showError().
            if (classifyWriteFailure(error) == WriteFailure::unknown)
                SnackbarUtil::showError(
                    this, writeFailureWords(error, QStringLiteral("Le changement n'est pas confirmé")));
            else
                showError(error);
        });
}

// Requests the code first and opens the dialog only once it has arrived, so a failure shows a
// message and no empty dialog.
void CashRegistersAdminPage::showPairingDialog(qint64 id)
{
    startTask(
        this, m_controller->generatePairing(id),
        [this](const PairingCode& code) {
            auto* dialog = new QDialog(this);
            dialog->setObjectName(QStringLiteral("pairingDialog"));
            // The dialog is created anew for each code and deleted when it closes; without this,
            // each one would stay alive as a child of the page.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(QStringLiteral("Pairing code"));
            auto* layout = new QVBoxLayout(dialog);
            auto* heading = new QLabel(QStringLiteral("Pairing code"));
            setRole(heading, Role::dialogTitle);
            layout->addWidget(heading);
            auto* value = new QLabel(code.pairingCode);
            value->setObjectName(QStringLiteral("pairingCodeValue"));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont large = value->font();
            large.setBold(true);
            // Doubles the label's own size, so 10 points become 20 and the code still follows the
            // application's font.
            large.setPointSizeF(large.pointSizeF() * 2);
            value->setFont(large);
            layout->addWidget(value);
            auto* expiry = new QLabel(expiryText(code.expiresAt));
            expiry->setObjectName(QStringLiteral("pairingExpiry"));
            layout->addWidget(expiry);
            auto* buttons = new QDialogButtonBox;
            // The action role does not close the dialog, so the code stays readable after copying.
            QPushButton* copy = buttons->addButton(QStringLiteral("Copier"), QDialogButtonBox::ActionRole);
            copy->setObjectName(QStringLiteral("copyPairingCode"));
            QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
            ok->setObjectName(QStringLiteral("closePairingDialog"));
            layout->addWidget(buttons);
            // The click comes after this callback has returned, so the handler needs its own copy
            // of the text and not the reference it was given.
            connect(copy, &QPushButton::clicked, this, [this, text = code.pairingCode] {
                copyToClipboard(text);
                SnackbarUtil::showSuccess(this, QStringLiteral("Pairing code copié."));
            });
            connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
            // open() returns at once and blocks only the window behind, so no nested event loop
            // runs inside the task's callback.
            dialog->open();
        },
        [this](const std::exception_ptr& error) { showError(error); });
}

// Builds the form for a new register. The dialog closes on "Annuler" or when a creation is
// settled; a rejected entry or a failed attempt leaves it open with the text still in the fields.
void CashRegistersAdminPage::openCreateDialog()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("createRegisterDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Créer une caisse"));
    // Room for the fields' examples whole.
    dialog->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(dialog);
    auto* heading = new QLabel(QStringLiteral("Créer une caisse"));
    heading->setObjectName(QStringLiteral("createRegisterTitle"));
    setRole(heading, Role::dialogTitle);
    layout->addWidget(heading);
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("registerCode"));
    code->setPlaceholderText(QStringLiteral("Code (ex: POS1)"));
    layout->addWidget(code);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("registerName"));
    name->setPlaceholderText(QStringLiteral("Nom (ex: Caisse principale)"));
    layout->addWidget(name);
    // "Annuler" then "Créer", in the reading direction: a button box would order them by the
    // desktop's habits instead.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("cancelCreate"));
    cancel->setProperty("variant", QStringLiteral("text"));
    buttons->addWidget(cancel);
    auto* create = new QPushButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Créer"), dialog);
    create->setObjectName(QStringLiteral("confirmCreate"));
    // Makes Enter in either field submit the form.
    create->setDefault(true);
    buttons->addWidget(create);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // One dialog is one register: its key is kept while the outcome of "Créer" is unknown.
    auto intent = std::make_shared<WriteIntent>();
    // The dialog and the two fields are captured as plain pointers: the button that sends the
    // signal is a child of the same dialog, so they exist whenever it is clicked.
    connect(create, &QPushButton::clicked, this, [this, dialog, code, name, intent] {
        // Trimming comes before the test, so a field holding only spaces is refused and " POS1 "
        // is sent as "POS1".
        const QString codeText = code->text().trimmed();
        const QString nameText = name->text().trimmed();
        if (codeText.isEmpty() || nameText.isEmpty()) {
            SnackbarUtil::showError(this, QStringLiteral("Code et nom obligatoires."));
            return;
        }
        // Every click in this dialog passes the same intent, which is how a second try is
        // recognised as following the first.
        submitCreate(dialog, codeText, nameText, intent);
    });
    dialog->open();
}

// Sends the creation under the dialog's intent and acts on the outcome. The arguments are taken by
// value because the callbacks run later, when the caller's variables are gone; the dialog is a
// QPointer because the user may close it while the request is under way. The method calls itself
// when the user wants a second register after an earlier one turned out to be stored.
void CashRegistersAdminPage::submitCreate(
    QPointer<QDialog> dialog, QString code, QString name, std::shared_ptr<WriteIntent> intent)
{
    // The controller belongs to the provider container and not to this page, so it may disappear
    // before the lambdas run; each of them tests it first.
    QPointer<CashRegistersController> controller = m_controller;
    startTask(this,
        writeOnce(
            *intent,
            [controller, code, name](IdempotencyKey key) {
                // Throwing ends the attempt as a failure before anything is sent.
                if (!controller)
                    throw std::runtime_error("Session terminée");
                return controller->create(code, name, std::move(key));
            },
            [controller, code, name]() -> QCoro::Task<std::optional<CashRegister>> {
                // With no controller there is nobody to ask, and the answer is the same as for a
                // register that was not found.
                if (!controller)
                    co_return std::nullopt;
                QCoro::Task<std::optional<CashRegister>> reading = controller->findCreated(code, name);
                co_return co_await reading;
            }),
        [this, dialog, code, name, intent](const WriteResult<CashRegister>& result) {
            // Here the register just submitted is on the server. The next branch is for an entry
            // changed after a lost answer, where the server turns out to hold the earlier one.
            if (result.isSaved()) {
                created(dialog);
            } else if (result.earlierIsSaved() && result.record) {
                // Copied because the question below is answered later, after the result has gone.
                const CashRegister stored = *result.record;
                // Suppose POS1 "Bar" was sent, its answer lost, and the form sent again. As POS1
                // "Terrasse" it has the same code, so the dialog closes and a message says the
                // first name stands. As POS2 "Terrasse" it is another register, and the user is
                // asked whether to create it too.
                if (stored.code == code) {
                    // A code names one register, which has no update here: the one stored stays.
                    if (dialog)
                        dialog->accept();
                    SnackbarUtil::showInfo(this,
                        QStringLiteral("La caisse ") + stored.code + QStringLiteral(" — ") + stored.name
                            + QStringLiteral(" est créée telle qu'envoyée la première fois : le nom saisi "
                                             "ensuite n'a pas été appliqué."));
                    return;
                }
                // Nothing more is sent until the user answers. Declining still ends in created(),
                // since the first register does exist.
                startTask(this,
                    askSecondWrite(this,
                        QStringLiteral("La caisse ") + stored.code + QStringLiteral(" — ") + stored.name
                            + QStringLiteral(" est enregistrée. Enregistrer aussi ") + code
                            + QStringLiteral(" — ") + name + QStringLiteral(" ?")),
                    [this, dialog, code, name, intent, stored](bool again) {
                        if (again)
                            submitCreate(dialog, code, name, intent); // the first is settled: a new key
                        else
                            created(dialog);
                    });
            } else if (result.status == WriteStatus::unknown) {
                // The dialog stays open with its intent, so pressing "Créer" again goes on with
                // the same request instead of starting a separate one.
                SnackbarUtil::showError(this, writeFailureWords(result));
            } else {
                // The failure is a definite one, and the dialog stays open so that the entry can
                // be corrected.
                showError(result.failure);
            }
        });
}

// Ends a creation that is known to be stored. The message is shown on the page, so it still
// appears when the dialog is already closed and the pointer is null.
void CashRegistersAdminPage::created(QPointer<QDialog> dialog)
{
    if (dialog)
        dialog->accept();
    SnackbarUtil::showSuccess(this, QStringLiteral("Caisse créée."));
}

// Rethrows the stored exception to find its type again, so the pointer must hold one. The ApiError
// handler stands first: handlers are tried in order, and a server error has a display of its own,
// while other exceptions are put into words by failureWords().
void CashRegistersAdminPage::showError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        SnackbarUtil::showApiError(this, apiError);
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, failureWords(std::current_exception()));
    }
}

} // namespace zantiro
