/*
 * Draws the till's context as a row of chips and fills it from two sources. PosContextBar::load
 * reads the preferences and draws them at once, then starts the server request, whose answer fills
 * m_server and causes a second draw. draw merges both sources through posContextTexts and passes
 * the texts to PosContextBarView, which does not know where they came from. The layout mode
 * decides in the view's constructor which optional widgets exist; setTexts then tests their
 * pointers, not the mode.
 */
#include "features/pos/presentation/context/pos_context_bar.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/cash/public/me_context_remote_datasource.h"
#include "features/pos/presentation/cart/cart_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace zantiro {

namespace {

constexpr int kMediumHeight = 48;
constexpr int kExpandedHeight = 44;
constexpr int kSourceMaxWidth = 180;

// Being a coroutine, it keeps the datasource alive in its own frame until the answer is in; a
// plain function returning the inner task would destroy the datasource while its request was still
// running. The client is dereferenced at once, so it must not be null, and it is held only by
// pointer.
QCoro::Task<MeContextModel> fetchContext(DioClient* client)
{
    MeContextRemoteDatasource datasource(*client);
    QCoro::Task<MeContextModel> pending = datasource.fetchContext();
    co_return co_await pending;
}

} // namespace

PosContextBarView::PosContextBarView(const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
{
    setObjectName(QStringLiteral("pos-context-bar"));
    cart_style::ruleAbove(this);
    // Only the medium mode gets 48 pixels and any other gets 44, whereas the branch below gives
    // the device and source to the expanded mode and the details button to any other.
    setFixedHeight(spec.mode == PosLayoutMode::medium ? kMediumHeight : kExpandedHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    m_store = chip(QStringLiteral("pos-context-store"), QStringLiteral("storefront"));
    m_register = chip(QStringLiteral("pos-context-register"), QStringLiteral("point_of_sale"));
    m_session = chip(QStringLiteral("pos-context-session"), QStringLiteral("receipt_long"));
    row->addWidget(m_store);
    row->addWidget(m_register);
    row->addWidget(m_session);
    if (spec.mode == PosLayoutMode::expanded) {
        m_device = chip(QStringLiteral("pos-context-device"), QStringLiteral("devices"));
        row->addWidget(m_device);
        row->addStretch();
        m_source = new QLabel(this);
        m_source->setObjectName(QStringLiteral("pos-context-source"));
        m_source->setMaximumWidth(kSourceMaxWidth);
        setRole(m_source, Role::caption);
        row->addWidget(m_source);
    } else {
        row->addStretch();
        m_details = new QToolButton(this);
        m_details->setObjectName(QStringLiteral("pos-context-details"));
        m_details->setToolTip(QStringLiteral("Contexte du point de vente"));
        m_details->setIcon(MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().textSecondary));
        m_details->setPopupMode(QToolButton::InstantPopup);
        // The menu belongs to the button and stays empty until setTexts fills it.
        m_details->setMenu(new QMenu(m_details));
        row->addWidget(m_details);
    }
    // Has to come last, since setTexts writes to the three chips without testing them. Until real
    // values arrive the chips show their prefixes alone.
    setTexts({});
}

// A chip shows; it is a button only for its icon beside the text, and takes no focus.
QToolButton* PosContextBarView::chip(const QString& key, const QString& icon)
{
    auto* chip = new QToolButton(this);
    chip->setObjectName(key);
    chip->setIcon(MaterialIcons::icon(icon, AppTheme::colors().textSecondary));
    chip->setIconSize(QSize(16, 16));
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setFocusPolicy(Qt::NoFocus);
    // A pill that is a tool button (an icon beside its text), drawn by the theme.
    chip->setProperty("contextChip", true);
    // As wide as its text while there is room; down to the least width when there is not.
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    chip->setMinimumWidth(40);
    return chip;
}

void PosContextBarView::setTexts(const PosContextTexts& texts)
{
    m_texts = texts;
    m_store->setText(QStringLiteral("Store: ") + texts.store);
    m_register->setText(QStringLiteral("Caisse: ") + texts.cashRegister);
    m_session->setText(QStringLiteral("Session: ") + texts.session);
    // An open session reads green, a closed one red.
    if (m_session->property("sessionOpen") != QVariant(texts.sessionOpen)) {
        // The first call gets here even for a closed session, because a property never set is an
        // invalid QVariant and so differs from false. Later calls get here only when the flag
        // flips.
        m_session->setProperty("sessionOpen", texts.sessionOpen);
        // Qt does not apply style rules again by itself when a property changes, so without this
        // the chip would keep its old colour.
        AppTheme::repolish(m_session);
    }
    if (m_device)
        m_device->setText(QStringLiteral("Device: ") + texts.device);
    if (m_source)
        m_source->setText(QStringLiteral("source: ") + texts.source);
    if (m_details) {
        QMenu* menu = m_details->menu();
        // The entries are rebuilt on each call; without clearing, every refresh would add five
        // more. They are disabled because they only show values.
        menu->clear();
        const std::pair<const char*, QString> rows[] = { { "Store : ", texts.store },
            { "Caisse : ", texts.cashRegister }, { "Session : ", texts.session },
            { "Device : ", texts.device }, { "Source : ", texts.source } };
        for (const auto& [label, value] : rows)
            menu->addAction(QString::fromUtf8(label) + value)->setEnabled(false);
    }
}

PosContextBar::PosContextBar(
    ProviderContainer& container, qint64 cashRegisterId, const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_cashRegisterId(cashRegisterId)
    , m_view(new PosContextBarView(spec, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The view fixed its height in its constructor, so the value is already valid here, before any
    // layout pass. The spec is taken only once, so another mode needs a new bar.
    setFixedHeight(m_view->height());
    load();
}

void PosContextBar::setCashRegisterId(qint64 cashRegisterId)
{
    // The same register keeps the shown values and any pending request; reload is the way to read
    // the same register again.
    if (cashRegisterId == m_cashRegisterId)
        return;
    m_cashRegisterId = cashRegisterId;
    load();
}

void PosContextBar::load()
{
    // The server's answer is emptied too, otherwise the first draw would mix the former register's
    // session with the new local values.
    m_local.reset();
    m_server.reset();
    m_local = PosLocalContext::read(*m_container.read(preferencesProvider), m_cashRegisterId);
    draw();
    // Started after the first draw, so the local values never wait for the network. The request
    // carries no register number; the register shown stays the local one.
    m_serverAnswer.start(
        this, fetchContext(m_container.read(dioClientProvider)),
        [this](const MeContextModel& context) {
            m_server = context;
            draw();
        },
        [](const std::exception_ptr&) {}); // silent: the bar stays on the local values
}

void PosContextBar::draw() { m_view->setTexts(posContextTexts(m_local, m_server)); }

} // namespace zantiro
