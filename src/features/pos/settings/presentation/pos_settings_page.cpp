#include "features/pos/settings/presentation/pos_settings_page.h"

#include "common/money/text_input_formatters.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/formatter_validator.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/pairing/domain/pos_device_binding.h"
#include "features/pos/pairing/pairing_providers.h"
#include "features/pos/pairing/pos_device_binding_controller.h"
#include "features/pos/public/pos_line.h"
#include "features/pos/public/pos_prefs.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QLabel* sectionTitle(const QString& text)
{
    auto* label = new QLabel(text);
    AppTheme::applyTextStyle(label, TextStyle::titleMedium);
    return label;
}

// A field with its label above and, when given, a hint line under it.
QWidget* labelled(const QString& label, QWidget* field, const QString& hint = {})
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(label));
    column->addWidget(field);
    if (!hint.isEmpty()) {
        auto* line = new QLabel(hint);
        AppTheme::applyTextStyle(line, TextStyle::subtitle);
        column->addWidget(line);
    }
    return box;
}

QLineEdit* lineEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

QLineEdit* digitsField(const char* name)
{
    QLineEdit* edit = lineEdit(name);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    FormatterValidator::attach(
        edit, { std::make_shared<CharacterFilterFormatter>(QStringLiteral("0123456789")) });
    return edit;
}

QPushButton* button(const QString& text, const QIcon& icon, const char* name)
{
    auto* b = new QPushButton(icon, text);
    b->setObjectName(QLatin1StringView(name));
    return b;
}

QIcon material(const char* name)
{
    return MaterialIcons::icon(QLatin1StringView(name), AppTheme::colors().primary);
}

// The stored (or cached) configuration of the scope, printed on a one-line ticket: the editors'
// unsaved text is not what a receipt would show.
QCoro::Task<> printTestTicket(ReceiptController& receipt, PrinterServiceContext printerContext, QDateTime now,
    qint64 companyId, std::optional<qint64> storeId)
{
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
    column->addWidget(buildScope());
    column->addWidget(buildPairing());
    column->addWidget(buildReceipt());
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

    m_storeId->installEventFilter(this);
    connect(m_refresh, &QToolButton::clicked, this, &PosSettingsPage::reloadBinding);
    connect(m_saveScope, &QPushButton::clicked, this, &PosSettingsPage::saveScope);
    connect(m_viewConfig, &QPushButton::clicked, this, &PosSettingsPage::fetchConfigPreview);
    connect(m_pair, &QPushButton::clicked, this, &PosSettingsPage::doPair);
    connect(m_clearLocal, &QPushButton::clicked, this, &PosSettingsPage::clearLocal);
    connect(m_saveConfig, &QPushButton::clicked, this, &PosSettingsPage::saveConfig);
    connect(m_testPrint, &QPushButton::clicked, this, &PosSettingsPage::testPrint);
    m_receiptSubscription = std::make_unique<ProviderSubscription>(
        container.listen(receiptControllerProvider, [this](const ReceiptState&) { updateLock(); }));
    m_bindingSubscription
        = std::make_unique<ProviderSubscription>(container.listen(posDeviceBindingControllerProvider,
            [this](const PosDeviceBindingController::State&) { showBinding(); }));
    showBinding();
    updateLock();
    bootstrap();
}

PosSettingsPage::~PosSettingsPage() = default;

QWidget* PosSettingsPage::buildScope()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionTitle(QStringLiteral("Scope")));
    auto* fields = new QHBoxLayout;
    m_companyId = digitsField("companyId");
    m_companyId->setText(QStringLiteral("1"));
    fields->addWidget(labelled(QStringLiteral("Company ID"), m_companyId), 1);
    m_storeId = digitsField("storeId");
    fields->addWidget(labelled(QStringLiteral("Store ID (requis pour pairing)"), m_storeId,
                          QStringLiteral("⚠️ Auto-enregistré quand tu quittes le champ")),
        1);
    column->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    m_saveScope = button(QStringLiteral("Enregistrer scope"), AppIcons::icon(AppIcon::save), "saveScope");
    m_viewConfig
        = button(QStringLiteral("Voir la config"), AppIcons::icon(AppIcon::visibility), "viewConfig");
    buttons->addWidget(m_saveScope);
    buttons->addWidget(m_viewConfig);
    buttons->addStretch();
    column->addLayout(buttons);
    return box;
}

QWidget* PosSettingsPage::buildPairing()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionTitle(QStringLiteral("Enrôlement caisse (Pairing)")));
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("pairingCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(card);
    inner->addWidget(new QLabel(QStringLiteral("Device UUID")));
    m_deviceUuid = new QLabel(QStringLiteral("..."));
    m_deviceUuid->setObjectName(QStringLiteral("deviceUuid"));
    m_deviceUuid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_deviceUuid);
    m_pairingCode = lineEdit("pairingCode");
    m_pairingCode->setPlaceholderText(QStringLiteral("Pairing code (ex: A8K2-91)"));
    inner->addWidget(m_pairingCode);
    auto* buttons = new QHBoxLayout;
    m_pair = button(QStringLiteral("Associer"), material("qr_code_scanner"), "pair");
    m_clearLocal = button(QStringLiteral("Clear local"), AppIcons::icon(AppIcon::close), "clearLocal");
    buttons->addWidget(m_pair);
    buttons->addWidget(m_clearLocal);
    buttons->addStretch();
    inner->addLayout(buttons);
    m_pairMessage = new QLabel;
    m_pairMessage->setObjectName(QStringLiteral("pairMessage"));
    m_pairMessage->setWordWrap(true);
    m_pairMessage->hide();
    inner->addWidget(m_pairMessage);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    inner->addWidget(divider);
    inner->addWidget(new QLabel(QStringLiteral("Caisse actuelle")));
    m_currentRegister = new QLabel;
    m_currentRegister->setObjectName(QStringLiteral("currentRegister"));
    inner->addWidget(m_currentRegister);
    m_pairedAt = new QLabel;
    m_pairedAt->setObjectName(QStringLiteral("pairedAt"));
    m_pairedAt->hide();
    inner->addWidget(m_pairedAt);
    column->addWidget(card);
    return box;
}

QWidget* PosSettingsPage::buildReceipt()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionTitle(QStringLiteral("Configuration du ticket")));
    m_shopName = lineEdit("shopName");
    column->addWidget(labelled(QStringLiteral("Nom boutique *"), m_shopName));
    m_shopAddress = lineEdit("shopAddress");
    column->addWidget(labelled(QStringLiteral("Adresse"), m_shopAddress));
    m_shopPhone = lineEdit("shopPhone");
    column->addWidget(labelled(QStringLiteral("Téléphone"), m_shopPhone));
    m_taxId = lineEdit("taxId");
    column->addWidget(labelled(QStringLiteral("TVA / Matricule fiscal"), m_taxId));
    m_footer = new QPlainTextEdit;
    m_footer->setObjectName(QStringLiteral("footer"));
    // Tab goes on to the next field: a receipt's footer has no use for a tab character, and the
    // keyboard would be caught here.
    m_footer->setTabChangesFocus(true);
    m_footer->setFixedHeight(m_footer->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(labelled(QStringLiteral("Footer"), m_footer));

    auto* paperRow = new QHBoxLayout;
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paperWidth"));
    m_paper->addItem(QStringLiteral("80 mm (~42 colonnes)"), true);
    m_paper->addItem(QStringLiteral("58 mm (~32 colonnes)"), false);
    paperRow->addWidget(labelled(QStringLiteral("Largeur papier"), m_paper), 1);
    m_charsPerLine = digitsField("charsPerLine");
    paperRow->addWidget(labelled(QStringLiteral("Colonnes (override, optionnel)"), m_charsPerLine,
                            QStringLiteral("Laisse vide pour auto")),
        1);
    column->addLayout(paperRow);

    auto* buttons = new QHBoxLayout;
    m_saveConfig
        = button(QStringLiteral("Sauvegarder la config"), AppIcons::icon(AppIcon::save), "saveConfig");
    m_testPrint = button(QStringLiteral("Test impression"), AppIcons::icon(AppIcon::print), "testPrint");
    buttons->addWidget(m_saveConfig);
    buttons->addWidget(m_testPrint);
    buttons->addStretch();
    column->addLayout(buttons);
    return box;
}

qint64 PosSettingsPage::parseCompanyId(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 1;
}

std::optional<qint64> PosSettingsPage::parseStoreId(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1 ? std::optional(value) : std::nullopt;
}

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

bool PosSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_storeId && event->type() == QEvent::FocusOut)
        autoSaveStoreIfValid();
    return QWidget::eventFilter(watched, event);
}

void PosSettingsPage::bootstrap()
{
    try {
        const std::optional<qint64> company = PosPrefs::getCompanyId(m_preferences);
        const std::optional<qint64> store = PosPrefs::getStoreId(m_preferences);
        m_companyId->setText(company ? QString::number(*company) : QStringLiteral("1"));
        m_storeId->setText(store ? QString::number(*store) : QString());
    } catch (const std::exception& e) {
        qWarning().noquote() << "PosSettingsPage: scope not read:" << e.what();
    }
    reloadBinding();
    // Start-up failures leave the fields as they are, without a message.
    const auto ignore = [](const std::exception_ptr&) {};
    if (m_receipt->isScopeMissing()) {
        startTask(
            this, m_receipt->warmup(),
            [this](const TicketConfig& config) {
                showConfig(config);
                m_companyId->setText(QStringLiteral("1"));
            },
            ignore);
        return;
    }
    startTask(
        this, m_receipt->loadConfig(parseCompanyId(m_companyId->text()), parseStoreId(m_storeId->text())),
        [this](const TicketConfig& config) { showConfig(config); }, ignore);
}

void PosSettingsPage::reloadBinding() { m_binding->load(parseStoreId(m_storeId->text()).value_or(1)); }

// The scope saved, the receipt cache dropped and the binding reloaded; the caller tells the user.
void PosSettingsPage::saveScopeAndReload(qint64 companyId, std::optional<qint64> storeId)
{
    const auto stored = [this] {
        const std::optional<qint64> store = PosPrefs::getStoreId(m_preferences);
        return store ? QString::number(*store) : QStringLiteral("null");
    };
    qDebug().noquote() << QStringLiteral("STORE_FIELD=") + m_storeId->text()
            + QStringLiteral("  STORE_PARSED=")
            + (storeId ? QString::number(*storeId) : QStringLiteral("null"));
    qDebug().noquote() << QStringLiteral("PREF_BEFORE=") + stored();
    PosPrefs::saveCompanyStore(m_preferences, companyId, storeId);
    qDebug().noquote() << QStringLiteral("PREF_AFTER=") + stored();
    m_receipt->invalidateCache();
    m_binding->load(storeId.value_or(1));
}

void PosSettingsPage::saveScope()
{
    try {
        saveScopeAndReload(parseCompanyId(m_companyId->text()), parseStoreId(m_storeId->text()));
    } catch (const std::exception&) {
        SnackbarUtil::showError(this, QStringLiteral("Erreur: ") + errorText(std::current_exception()));
        return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Paramètres POS enregistrés."));
}

void PosSettingsPage::autoSaveStoreIfValid()
{
    const std::optional<qint64> store = parseStoreId(m_storeId->text());
    if (!store)
        return;
    try {
        saveScopeAndReload(parseCompanyId(m_companyId->text()), store);
    } catch (const std::exception& e) {
        qWarning().noquote() << "PosSettingsPage: scope not saved:" << e.what();
    }
}

void PosSettingsPage::doPair()
{
    setBusy(true);
    setPairMessage(std::nullopt);
    const QString code = m_pairingCode->text().trimmed();
    bool storeOk = false;
    const qint64 store = m_storeId->text().trimmed().toLongLong(&storeOk);
    try {
        if (code.isEmpty())
            throw PosCheckError(QStringLiteral("Pairing code requis."));
        if (!storeOk || store <= 0)
            throw PosCheckError(QStringLiteral("Store ID requis pour l’enrôlement (valeur invalide)."));
        saveScopeAndReload(parseCompanyId(m_companyId->text()), store);
    } catch (const std::exception&) {
        pairFailed(errorText(std::current_exception()));
        return;
    }
    startTask(
        this, m_binding->pair(QStringLiteral("POS-") + QString::number(store), code, store),
        [this] {
            setPairMessage(QStringLiteral("Caisse associée avec succès ✅"));
            SnackbarUtil::showSuccess(this, QStringLiteral("Caisse associée."));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) { pairFailed(errorText(error)); });
}

void PosSettingsPage::pairFailed(const QString& error)
{
    setPairMessage(QStringLiteral("Erreur: ") + error);
    SnackbarUtil::showError(this, QStringLiteral("Erreur pairing: ") + error);
    setBusy(false);
}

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
    setPreview(std::nullopt);
    // The controller's cache keeps one scope: another company or store asks the server again.
    startTask(
        this, m_receipt->loadConfig(parseCompanyId(m_companyId->text()), parseStoreId(m_storeId->text())),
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
    startTask(
        this,
        m_receipt->updateConfig(
            parseCompanyId(m_companyId->text()), configFromEditors(), parseStoreId(m_storeId->text())),
        [this](const TicketConfig& config) {
            showConfig(config);
            SnackbarUtil::showSuccess(this, QStringLiteral("Configuration ticket sauvegardée."));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, QStringLiteral("Erreur sauvegarde config : ") + errorText(error));
            setBusy(false);
        });
}

void PosSettingsPage::testPrint()
{
    setBusy(true);
    startTask(
        this,
        printTestTicket(*m_receipt, m_container.read(printerServiceContextProvider), m_clock.now(),
            parseCompanyId(m_companyId->text()), parseStoreId(m_storeId->text())),
        [this] {
            SnackbarUtil::showSuccess(this, QStringLiteral("Ticket de test envoyé."));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, QStringLiteral("Erreur impression : ") + errorText(error));
            setBusy(false);
        });
}

void PosSettingsPage::showConfig(const TicketConfig& config)
{
    fillEditorsFromConfig(config);
    setPreview(formatPreview(config));
}

void PosSettingsPage::fillEditorsFromConfig(const TicketConfig& config)
{
    m_shopName->setText(config.shopName);
    m_shopAddress->setText(nullable(config.shopAddress));
    m_shopPhone->setText(nullable(config.shopPhone));
    m_taxId->setText(nullable(config.taxId));
    m_footer->setPlainText(nullable(config.footer));
    m_paper->setCurrentIndex(config.is80mm ? 0 : 1);
    m_charsPerLine->setText(
        config.charsPerLineOverride ? QString::number(*config.charsPerLineOverride) : QString());
}

TicketConfig PosSettingsPage::configFromEditors() const
{
    TicketConfig config;
    config.shopName = m_shopName->text().trimmed();
    config.shopAddress = nonEmpty(m_shopAddress->text());
    config.shopPhone = nonEmpty(m_shopPhone->text());
    config.taxId = nonEmpty(m_taxId->text());
    config.footer = nonEmpty(m_footer->toPlainText());
    config.is80mm = m_paper->currentData().toBool();
    bool ok = false;
    const int columns = m_charsPerLine->text().trimmed().toInt(&ok);
    config.charsPerLineOverride = ok ? std::optional(columns) : std::nullopt;
    return config;
}

void PosSettingsPage::setPreview(const std::optional<QString>& text)
{
    m_preview->setText(text.value_or(QString()));
    m_preview->setVisible(text.has_value());
}

void PosSettingsPage::setPairMessage(const std::optional<QString>& text)
{
    m_pairMessage->setText(text.value_or(QString()));
    m_pairMessage->setVisible(text.has_value());
}

void PosSettingsPage::setBusy(bool busy)
{
    m_busy = busy;
    updateLock();
}

void PosSettingsPage::updateLock()
{
    const bool locked = m_busy || m_receipt->state().loading;
    const std::initializer_list<QWidget*> buttons { m_refresh, m_saveScope, m_viewConfig, m_pair,
        m_clearLocal, m_saveConfig, m_testPrint };
    QWidget* focused = QApplication::focusWidget();
    const bool focusOnButton = std::find(buttons.begin(), buttons.end(), focused) != buttons.end();
    if (locked && focusOnButton && focused->isEnabled()) {
        // A disabled button hands the focus to the next field, which would select its text (the
        // next key then replaced the shop name): the page holds it until the button is back.
        m_focusBeforeLock = focused;
        setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* b : buttons)
        b->setEnabled(!locked);
    if (!locked && m_focusBeforeLock) {
        if (hasFocus())
            m_focusBeforeLock->setFocus(Qt::OtherFocusReason);
        m_focusBeforeLock = nullptr;
    }
}

void PosSettingsPage::showBinding()
{
    const PosDeviceBindingController::State& state = m_binding->state();
    const PosDeviceBinding* binding = state.isLoading() ? nullptr : state.value();
    m_deviceUuid->setText(binding ? binding->deviceUuid : QStringLiteral("..."));
    if (!binding || !binding->cashRegisterId) {
        m_currentRegister->setText(QStringLiteral("Aucune caisse associée"));
    } else {
        const QString dash = QStringLiteral("-");
        m_currentRegister->setText(QStringLiteral("#") + QString::number(*binding->cashRegisterId)
            + QStringLiteral(" • ") + binding->cashRegisterCode.value_or(dash) + QStringLiteral(" • ")
            + binding->cashRegisterName.value_or(dash));
    }
    const bool paired = binding && binding->pairedAtIso;
    m_pairedAt->setText(paired ? QStringLiteral("PairedAt: ") + *binding->pairedAtIso : QString());
    m_pairedAt->setVisible(paired);
}

} // namespace zantiro
