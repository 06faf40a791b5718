/*
 * Runs the till's settings page: it reads the scope from the fields, passes it to the receipt and
 * binding controllers, and shows what comes back. The company and store fields, not the stored
 * preferences, are the scope for each action once the page is filled. Longer actions follow one
 * path: setBusy(true), a task, then a callback that shows the result and calls setBusy(false).
 * Changes in either controller's state arrive through subscriptions, which redraw the binding or
 * recompute the button lock.
 */
#include "features/pos/settings/presentation/pos_settings_page.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/pos/pairing/domain/pos_device_binding.h"
#include "features/pos/pairing/pairing_providers.h"
#include "features/pos/pairing/pos_device_binding_controller.h"
#include "features/pos/public/pos_line.h"
#include "features/pos/public/pos_prefs.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
#include "features/pos/settings/presentation/pos_pairing_card.h"
#include "features/pos/settings/presentation/pos_scope_section.h"
#include "features/pos/settings/presentation/ticket_config_form.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// What an error reads as after a message: a check's "Exception: " and its text, the server's
// French message (never an ApiError's dump), a printer's reason.
QString errorText(const std::exception_ptr& error) { return failureWords(error); }

QString nullable(const std::optional<QString>& text) { return text.value_or(QString()); }

// A pairing whose answer was lost, and that the server's registers did not show, says that
// "Associer" again pairs once: the retry goes under the same key.
QString pairingFailureWords(const std::exception_ptr& error)
{
    if (classifyWriteFailure(error) != WriteFailure::unknown)
        return errorText(error);
    // The end is rebuilt by hand as an unknown outcome, so that the words come from the same
    // helper as for other unconfirmed writes.
    WriteEnd end;
    end.status = WriteStatus::unknown;
    end.failure = error;
    return writeFailureWords(end, QStringLiteral("L'association n'est pas confirmée"));
}

// The stored (or cached) configuration of the scope, printed on a one-line ticket: the editors'
// unsaved text is not what a receipt would show.
QCoro::Task<> printTestTicket(ReceiptController& receipt, PrinterServiceContext printerContext, QDateTime now,
    qint64 companyId, std::optional<qint64> storeId)
{
    // Loading comes first, so a failure here ends the test before the printer is touched. The
    // receipt controller is held by reference across this wait and must outlive it; the other
    // arguments are copied into the coroutine.
    const TicketConfig config = co_await receipt.loadConfig(companyId, storeId);
    PosTicket ticket;
    ticket.id = 0;
    ticket.documentNumber = QStringLiteral("TICKET 000");
    ticket.createdAt = now;
    PosLine line;
    line.name = QStringLiteral("TEST IMPRESSION");
    line.productId = 999999;
    line.quantity = 1;
    line.unitPrice = 1;
    line.discount = 0;
    line.lineType = PosLineType::sale;
    ticket.cartItems.append(line);
    const QByteArray bytes = TicketPrinter(config).build(ticket);
    PrinterService printer(std::move(printerContext));
    co_await printer.printBytes(bytes);
}

} // namespace

PosSettingsPage::PosSettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_preferences(*container.read(preferencesProvider))
    , m_clock(*container.read(clockProvider))
    , m_container(container)
    , m_receipt(container.notifier(receiptControllerProvider))
    , m_binding(container.notifier(posDeviceBindingControllerProvider))
{
    setObjectName(QStringLiteral("posSettingsPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 4);
    auto* title = new QLabel(QStringLiteral("Paramètres POS / Ticket"));
    title->setObjectName(QStringLiteral("pageTitle"));
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    bar->addWidget(title, 1);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("refreshBinding"));
    m_refresh->setIcon(AppIcons::icon(AppIcon::refresh));
    m_refresh->setToolTip(QStringLiteral("Rafraîchir binding"));
    bar->addWidget(m_refresh);
    outer->addLayout(bar);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    m_scope = new PosScopeSection;
    column->addWidget(m_scope);
    m_pairing = new PosPairingCard;
    column->addWidget(m_pairing);
    m_ticket = new TicketConfigForm;
    column->addWidget(m_ticket);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("configPreview"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_preview->setMargin(12);
    m_preview->hide();
    column->addWidget(m_preview);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The page watches this field alone; eventFilter saves the scope when the focus leaves it.
    m_scope->storeId()->installEventFilter(this);
    connect(m_refresh, &QToolButton::clicked, this, &PosSettingsPage::reloadBinding);
    connect(m_scope->saveButton(), &QPushButton::clicked, this, &PosSettingsPage::saveScope);
    connect(m_scope->viewConfigButton(), &QPushButton::clicked, this, &PosSettingsPage::fetchConfigPreview);
    connect(m_pairing->pairButton(), &QPushButton::clicked, this, &PosSettingsPage::doPair);
    connect(m_pairing->clearButton(), &QPushButton::clicked, this, &PosSettingsPage::clearLocal);
    connect(m_ticket->saveButton(), &QPushButton::clicked, this, &PosSettingsPage::saveConfig);
    connect(m_ticket->testPrintButton(), &QPushButton::clicked, this, &PosSettingsPage::testPrint);
    // Both callbacks use the page, so the subscriptions are its members and go away with it.
    m_receiptSubscription = std::make_unique<ProviderSubscription>(
        container.listen(receiptControllerProvider, [this](const ReceiptState&) { updateLock(); }));
    m_bindingSubscription
        = std::make_unique<ProviderSubscription>(container.listen(posDeviceBindingControllerProvider,
            [this](const PosDeviceBindingController::State&) { showBinding(); }));
    // The first draw uses the state the controllers already have. bootstrap comes last because it
    // fills the fields and starts loads whose results need every widget in place.
    showBinding();
    updateLock();
    bootstrap();
}

PosSettingsPage::~PosSettingsPage() = default;

// Anything that isn't a whole number, an empty field or one too large for 64 bits gives company 1.
// " 12 " gives 12; the range isn't checked, so "0" stays 0.
qint64 PosSettingsPage::parseCompanyId(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 1;
}

// Unlike the company, a store has no default: "", "abc", "0" and an overflowing number all give
// none, while " 7 " gives 7. Callers that need a number for the binding put 1 in its place.
std::optional<qint64> PosSettingsPage::parseStoreId(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1 ? std::optional(value) : std::nullopt;
}

// Gives one line per setting, with no newline at the end. A missing address, phone, tax id or
// footer leaves its label with nothing after it, while a missing column override reads "auto"; an
// override of 48 reads "48".
QString PosSettingsPage::formatPreview(const TicketConfig& config)
{
    return QStringList {
        QStringLiteral("Nom : ") + config.shopName,
        QStringLiteral("Adresse : ") + nullable(config.shopAddress),
        QStringLiteral("Téléphone : ") + nullable(config.shopPhone),
        QStringLiteral("TVA : ") + nullable(config.taxId),
        QStringLiteral("Footer : ") + nullable(config.footer),
        QStringLiteral("Largeur : ")
            + (config.is80mm ? QStringLiteral("80mm (~42 colonnes)") : QStringLiteral("58mm (~32 colonnes)")),
        QStringLiteral("Colonnes override : ")
            + (config.charsPerLineOverride ? QString::number(*config.charsPerLineOverride)
                                           : QStringLiteral("auto")),
    }
        .join(QLatin1Char('\n'));
}

qint64 PosSettingsPage::companyId() const { return parseCompanyId(m_scope->companyId()->text()); }

std::optional<qint64> PosSettingsPage::storeId() const { return parseStoreId(m_scope->storeId()->text()); }

bool PosSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // FocusOut also comes when the window loses the focus, so switching to another program saves
    // too. The event is only observed: it goes on to the base class and then to the field.
    if (watched == m_scope->storeId() && event->type() == QEvent::FocusOut)
        autoSaveStoreIfValid();
    return QWidget::eventFilter(watched, event);
}

void PosSettingsPage::bootstrap()
{
    try {
        // Both values are read before either field is written, so a read that throws leaves the
        // two fields as they were.
        const std::optional<qint64> company = PosPrefs::getCompanyId(m_preferences);
        const std::optional<qint64> store = PosPrefs::getStoreId(m_preferences);
        m_scope->companyId()->setText(company ? QString::number(*company) : QStringLiteral("1"));
        m_scope->storeId()->setText(store ? QString::number(*store) : QString());
    } catch (const std::exception& e) {
        qWarning().noquote() << "PosSettingsPage: scope not read:" << e.what();
    }
    // Must follow the filling of the fields, as it takes the store from there: a stored 7 loads
    // binding 7, an empty field loads 1.
    reloadBinding();
    // Start-up failures leave the fields as they are, without a message.
    const auto ignore = [](const std::exception_ptr&) {};
    // With no scope known to the receipt controller, warmup picks the configuration instead of the
    // fields, and the company field is then set to 1. The return keeps the second load from
    // running as well.
    if (m_receipt->isScopeMissing()) {
        startTask(
            this, m_receipt->warmup(),
            [this](const TicketConfig& config) {
                showConfig(config);
                m_scope->companyId()->setText(QStringLiteral("1"));
            },
            ignore);
        return;
    }
    startTask(
        this, m_receipt->loadConfig(companyId(), storeId()),
        [this](const TicketConfig& config) { showConfig(config); }, ignore);
}

// The result isn't awaited here; showBinding draws it when the controller's state changes.
void PosSettingsPage::reloadBinding() { m_binding->load(storeId().value_or(1)); }

// The scope saved, the receipt cache dropped and the binding reloaded; the caller tells the user.
void PosSettingsPage::saveScopeAndReload(qint64 companyId, std::optional<qint64> storeId)
{
    // Reads the preferences anew at each call, so the two traces around the save show what was
    // really stored before and after.
    const auto stored = [this] {
        const std::optional<qint64> store = PosPrefs::getStoreId(m_preferences);
        return store ? QString::number(*store) : QStringLiteral("null");
    };
    qDebug().noquote() << QStringLiteral("STORE_FIELD=") + m_scope->storeId()->text()
            + QStringLiteral("  STORE_PARSED=")
            + (storeId ? QString::number(*storeId) : QStringLiteral("null"));
    qDebug().noquote() << QStringLiteral("PREF_BEFORE=") + stored();
    // The save goes first: if it throws, the receipt cache and the binding are left untouched.
    // After it, both must be renewed, or the page would go on showing what belongs to the former
    // store.
    PosPrefs::saveCompanyStore(m_preferences, companyId, storeId);
    qDebug().noquote() << QStringLiteral("PREF_AFTER=") + stored();
    m_receipt->invalidateCache();
    m_binding->load(storeId.value_or(1));
}

// The one way to save a scope without a store, since leaving the field and pairing both insist on
// a valid one. Success means the preferences were written; the binding reload may still be under
// way.
void PosSettingsPage::saveScope()
{
    try {
        saveScopeAndReload(companyId(), storeId());
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, QStringLiteral("Erreur: ") + errorText(std::current_exception()));
        return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Paramètres POS enregistrés."));
}

void PosSettingsPage::autoSaveStoreIfValid()
{
    // An empty or invalid field is left unsaved, so clearing it and moving on keeps the stored
    // store. Nobody pressed a button, so a failure goes to the log without a message.
    const std::optional<qint64> store = storeId();
    if (!store)
        return;
    try {
        saveScopeAndReload(companyId(), store);
    } catch (const std::exception& e) {
        qWarning().noquote() << "PosSettingsPage: scope not saved:" << e.what();
    }
}

// Checks the input, saves the scope, then pairs. The checks throw into the same catch as the save,
// so a bad code, a bad store and a failed save all end in pairFailed before any pairing starts.
void PosSettingsPage::doPair()
{
    setBusy(true);
    m_pairing->setMessage(std::nullopt);
    const QString code = m_pairing->pairingCode();
    bool storeOk = false;
    const qint64 store = m_scope->storeId()->text().trimmed().toLongLong(&storeOk);
    try {
        if (code.isEmpty())
            throw PosCheckError(QStringLiteral("Pairing code requis."));
        if (!storeOk || store <= 0)
            throw PosCheckError(QStringLiteral("Store ID requis pour l’enrôlement (valeur invalide)."));
        // Saved ahead of the pairing, so the typed store stays saved even if the pairing then
        // fails.
        saveScopeAndReload(companyId(), store);
    } catch (const std::exception&) {
        pairFailed(errorText(std::current_exception()));
        return;
    }
    // The device name comes from the store: store 12 pairs as "POS-12". The page stays locked
    // until one of the two callbacks runs.
    startTask(
        this, m_binding->pair(QStringLiteral("POS-") + QString::number(store), code, store),
        [this](bool asked) {
            if (asked) {
                m_pairing->setMessage(QStringLiteral("Caisse associée avec succès ✅"));
                SnackbarUtil::showSuccess(this, QStringLiteral("Caisse associée."));
            } else {
                // The pairing first sent went through: the code typed since was not used.
                const PosDeviceBinding* bound = m_binding->state().value();
                // The space belongs to the name, so the sentence reads well with or without a
                // code: "à la caisse A12 avec" or "à la caisse avec".
                const QString named = bound && bound->cashRegisterCode
                    ? QStringLiteral(" ") + *bound->cashRegisterCode
                    : QString();
                const QString words = QStringLiteral("Cet ordinateur est associé à la caisse") + named
                    + QStringLiteral(" avec le premier code envoyé : le code saisi ensuite n'a pas servi.");
                m_pairing->setMessage(words);
                SnackbarUtil::showInfo(this, words);
            }
            setBusy(false);
        },
        [this](const std::exception_ptr& error) { pairFailed(pairingFailureWords(error)); });
}

// Shared end of a failed check and a failed pairing: the text stays on the card after the passing
// message is gone, and the buttons come back.
void PosSettingsPage::pairFailed(const QString& error)
{
    m_pairing->setMessage(QStringLiteral("Erreur: ") + error);
    SnackbarUtil::showError(this, QStringLiteral("Erreur pairing: ") + error);
    setBusy(false);
}

// Runs to its end within the click, so there is no busy state to set. current_exception must be
// read inside the handler, as it is empty outside one.
void PosSettingsPage::clearLocal()
{
    try {
        m_binding->clearBinding();
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, QStringLiteral("Erreur: ") + errorText(std::current_exception()));
        return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Association locale effacée."));
}

void PosSettingsPage::fetchConfigPreview()
{
    setBusy(true);
    // Hides the former preview, so it can't be taken for that of the scope being loaded. On
    // success the editors are refilled too, and text typed there without saving gives way to the
    // loaded configuration.
    setPreview(std::nullopt);
    // The controller's cache keeps one scope: another company or store asks the server again.
    startTask(
        this, m_receipt->loadConfig(companyId(), storeId()),
        [this](const TicketConfig& config) {
            showConfig(config);
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            setPreview(QStringLiteral("Erreur chargement config : ") + errorText(error));
            setBusy(false);
        });
}

void PosSettingsPage::saveConfig()
{
    setBusy(true);
    // Saves under the scope now in the fields, even if that scope isn't stored yet. What is shown
    // afterwards is the configuration handed back, not the text that was typed.
    startTask(
        this, m_receipt->updateConfig(companyId(), m_ticket->config(), storeId()),
        [this](const TicketConfig& config) {
            showConfig(config);
            SnackbarUtil::showSuccess(this, QStringLiteral("Configuration ticket sauvegardée."));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            // A lost answer doesn't prove that the save failed, so that case says the
            // configuration isn't confirmed; the others are reported as errors.
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error, QStringLiteral("La configuration n'est pas confirmée"))
                    : QStringLiteral("Erreur sauvegarde config : ") + errorText(error));
            setBusy(false);
        });
}

void PosSettingsPage::testPrint()
{
    setBusy(true);
    // The time, the scope and the printer context are taken at the press; a field changed while
    // the task runs doesn't affect this ticket.
    startTask(
        this,
        printTestTicket(*m_receipt, m_container.read(printerServiceContextProvider), m_clock.now(),
            companyId(), storeId()),
        [this] {
            SnackbarUtil::showSuccess(this, QStringLiteral("Ticket de test envoyé."));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, QStringLiteral("Erreur impression : ") + errorText(error));
            setBusy(false);
        });
}

// Editors and preview are filled together from one configuration, so they agree right after each
// load or save.
void PosSettingsPage::showConfig(const TicketConfig& config)
{
    m_ticket->fill(config);
    setPreview(formatPreview(config));
}

// None hides the label. A failed load puts its error text here too, in place of the configuration.
void PosSettingsPage::setPreview(const std::optional<QString>& text)
{
    m_preview->setText(text.value_or(QString()));
    m_preview->setVisible(text.has_value());
}

// A plain flag, not a count: the first setBusy(false) unlocks. That is enough because the buttons
// that set it are disabled while it is on.
void PosSettingsPage::setBusy(bool busy)
{
    m_busy = busy;
    updateLock();
}

void PosSettingsPage::updateLock()
{
    // Two sources hold the lock: the page's own task and a load in the receipt controller, such as
    // the one at start-up. Either keeps the buttons off, so the end of one doesn't free them while
    // the other lasts. The text fields stay editable.
    const bool locked = m_busy || m_receipt->state().loading;
    const std::initializer_list<QWidget*> buttons { m_refresh, m_scope->saveButton(),
        m_scope->viewConfigButton(), m_pairing->pairButton(), m_pairing->clearButton(),
        m_ticket->saveButton(), m_ticket->testPrintButton() };
    QWidget* focused = QApplication::focusWidget();
    const bool focusOnButton = std::find(buttons.begin(), buttons.end(), focused) != buttons.end();
    // Later calls under the same lock find the focus on the page, not on a button, so they don't
    // overwrite the button remembered.
    if (locked && focusOnButton && focused->isEnabled()) {
        // A disabled button hands the focus to the next field, which would select its text (the
        // next key then replaced the shop name): the page holds it until the button is back.
        m_focusBeforeLock = focused;
        setFocus(Qt::OtherFocusReason);
    }
    // Must come before the focus is given back, as a disabled button can't take it.
    for (QWidget* b : buttons)
        b->setEnabled(!locked);
    if (!locked && m_focusBeforeLock) {
        // Only if the page still holds the focus: a user who has moved to a field meanwhile keeps
        // typing there. The remembered button is forgotten either way.
        if (hasFocus())
            m_focusBeforeLock->setFocus(Qt::OtherFocusReason);
        m_focusBeforeLock = nullptr;
    }
}

void PosSettingsPage::showBinding()
{
    const PosDeviceBindingController::State& state = m_binding->state();
    // While loading, the card gets none and shows "...", so the binding of the former store isn't
    // taken for the new one.
    m_pairing->showBinding(state.isLoading() ? nullptr : state.value());
}

} // namespace zantiro
