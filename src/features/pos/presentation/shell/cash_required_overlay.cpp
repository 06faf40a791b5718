/*
 * Lays a scrim with one of two cards over the till's body. The paired and cash-open flags meet in
 * refresh, which alone decides what is shown, so they can be set in either order. Pairing wins: an
 * unpaired till shows its own card and disables the body even with the cash open, while a merely
 * closed cash leaves the body enabled. The scrim is outside the layout that holds the body, so
 * each resize must fit it to the overlay again.
 */
#include "features/pos/presentation/shell/cash_required_overlay.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kCardMaxWidth = 420;

// Builds the card for a paired till whose cash is closed. Both buttons are there whatever the
// callbacks; an empty callback only makes its click do nothing.
QWidget* overlayCard(QWidget* parent, std::function<void()> onPreview, std::function<void()> onOpen)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("pos-cash-required-card"));
    card->setMaximumWidth(kCardMaxWidth);
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    auto* lock = new QLabel(card);
    lock->setPixmap(
        MaterialIcons::icon(QStringLiteral("lock"), AppTheme::colors().textPrimary).pixmap(40, 40));
    lock->setAlignment(Qt::AlignCenter);
    column->addWidget(lock);
    auto* title = new QLabel(QStringLiteral("Caisse fermée"), card);
    title->setAlignment(Qt::AlignCenter);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    column->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Ouvrez la caisse pour commencer à vendre."), card);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* buttons = new QHBoxLayout();
    auto* preview
        = new QPushButton(MaterialIcons::icon(QStringLiteral("visibility"), AppTheme::colors().primary),
            QStringLiteral("Voir les attendus"), card);
    preview->setObjectName(QStringLiteral("pos-cash-required-preview"));
    preview->setProperty("variant", QStringLiteral("outlined"));
    // Neither a click nor Tab moves the keyboard focus to this button, so the widget that had the
    // focus keeps it.
    preview->setFocusPolicy(Qt::NoFocus);
    auto* open
        = new QPushButton(MaterialIcons::icon(QStringLiteral("lock_open"), AppTheme::colors().onPrimary),
            QStringLiteral("Ouvrir la caisse"), card);
    open->setObjectName(QStringLiteral("pos-cash-required-open"));
    open->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(preview, 1);
    buttons->addWidget(open, 1);
    column->addLayout(buttons);
    QObject::connect(preview, &QPushButton::clicked, card, [onPreview = std::move(onPreview)] {
        if (onPreview)
            onPreview();
    });
    QObject::connect(open, &QPushButton::clicked, card, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    return card;
}

// What a computer that was never paired shows in place of the till: the reason and the way out.
QWidget* makeUnpairedCard(QWidget* parent, QPushButton*& settings, std::function<void()> onSettings)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("pos-unpaired-card"));
    card->setMaximumWidth(kCardMaxWidth);
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    auto* icon = new QLabel(card);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("devices"), AppTheme::colors().textPrimary).pixmap(40, 40));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Cette caisse n'est pas appairée"), card);
    title->setObjectName(QStringLiteral("pos-unpaired-title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    column->addWidget(title);
    // No-break spaces keep the French quotation marks with their words.
    auto* hint = new QLabel(QStringLiteral("Associez cet ordinateur à une caisse enregistreuse\u00a0: dans "
                                           "«\u00a0Paramètres POS\u00a0», saisissez le Store ID et le code "
                                           "d'appairage que l'administrateur obtient dans «\u00a0Caisses "
                                           "enregistreuses\u00a0», puis «\u00a0Associer\u00a0»."),
        card);
    hint->setObjectName(QStringLiteral("pos-unpaired-hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    // Set on both paths, so the caller's pointer is null when no callback is given and the button
    // is left out.
    settings = nullptr;
    if (onSettings) {
        settings = new QPushButton(MaterialIcons::icon(QStringLiteral("tune"), AppTheme::colors().onPrimary),
            QStringLiteral("Paramètres POS"), card);
        settings->setObjectName(QStringLiteral("pos-unpaired-settings"));
        // Reached by the keyboard too: it is the one thing to do here, so Enter presses it.
        settings->setAutoDefault(true); // the theme's plain button is the filled one
        column->addWidget(settings);
        QObject::connect(settings, &QPushButton::clicked, card, std::move(onSettings));
    }
    return card;
}

} // namespace

CashRequiredOverlay::CashRequiredOverlay(QWidget* body, std::function<void()> onPreview,
    std::function<void()> onOpen, QWidget* parent, std::function<void()> onSettings)
    : QWidget(parent)
    , m_body(body)
    , m_scrim(new QWidget(this))
{
    setObjectName(QStringLiteral("pos-cash-required-overlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the body to this layout makes the overlay its parent, and so its owner.
    layout->addWidget(body);
    m_scrim->setObjectName(QStringLiteral("pos-cash-required-scrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    auto* centre = new QVBoxLayout(m_scrim);
    // Both cards share one centred column. As refresh keeps exactly one of them visible and a
    // hidden widget takes no room in a layout, the visible one stands in the middle.
    m_cashCard = overlayCard(m_scrim, std::move(onPreview), std::move(onOpen));
    centre->addWidget(m_cashCard, 0, Qt::AlignCenter);
    m_unpairedCard = makeUnpairedCard(m_scrim, m_settings, std::move(onSettings));
    centre->addWidget(m_unpairedCard, 0, Qt::AlignCenter);
    refresh();
}

void CashRequiredOverlay::setCashOpen(bool open)
{
    m_cashOpen = open;
    refresh();
}

void CashRequiredOverlay::setPaired(bool paired)
{
    m_paired = paired;
    refresh();
}

// Applies both flags at once. The constructor's call finds the defaults, paired and closed: the
// cash card shows over an enabled body. Open and paired hides the scrim; open but not paired keeps
// it, with the pairing card and a disabled body.
void CashRequiredOverlay::refresh()
{
    m_cashCard->setVisible(m_paired);
    m_unpairedCard->setVisible(!m_paired);
    m_scrim->setVisible(!m_cashOpen || !m_paired);
    // Not paired, nothing under the scrim can be used: no key, Tab included, reaches it, wherever
    // the keyboard comes from. Enabled again, each widget takes back its own state.
    m_body->setEnabled(m_paired);
    // isVisibleTo tells whether the scrim would show once the overlay does; isVisible would be
    // false as long as the overlay itself is hidden, as during construction. Raising is needed
    // because the scrim is created before the body becomes the overlay's child, which would leave
    // the body stacked above it.
    if (m_scrim->isVisibleTo(this))
        m_scrim->raise();
}

// Covers the body itself and its descendants at any depth; a null widget gives false. While the
// till is paired the answer is false even if the scrim is up for a closed cash.
bool CashRequiredOverlay::hidesForPairing(const QWidget* widget) const
{
    return !m_paired && widget && (widget == m_body || m_body->isAncestorOf(widget));
}

void CashRequiredOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scrim->setGeometry(rect());
}

} // namespace zantiro
