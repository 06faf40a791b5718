/*
 * Builds the till's title row once, for the mode given at construction, and keeps the cash state,
 * cashier and time as fields. Each setter stores its value and runs refresh, which writes all of
 * them again into the widgets that the mode created. The expanded mode shows cashier and time as
 * labels; the other modes put them in the menu of an information button.
 */
#include "features/pos/presentation/shell/pos_shell_header.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Shared by the terminal label, the cloud's tooltip and the menu rows, so the modes show the same
// text.
const QString kTerminal = QStringLiteral("Terminal POS-02");
const QString kNetwork = QStringLiteral("Réseau : Online");
constexpr int kLogoSize = 32;

QLabel* logo(QWidget* parent)
{
    auto* square = new QLabel(QStringLiteral("Z"), parent);
    square->setObjectName(QStringLiteral("pos-header-logo"));
    square->setAlignment(Qt::AlignCenter);
    square->setFixedSize(kLogoSize, kLogoSize);
    return square;
}

// The ignored width policy keeps a long text from widening the row: the title may shrink to 32 and
// is then cut. The expanded mode sets the policy back after the call.
QLabel* boldTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("pos-header-title"));
    setRole(title, Role::sectionTitle);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setMinimumWidth(32);
    return title;
}

// Drawn once, with a constant tooltip; refresh does not touch it.
QLabel* cloud(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("pos-header-network"));
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("cloud_done"), AppTheme::toneColor(Tone::info)).pixmap(18, 18));
    icon->setToolTip(kNetwork);
    return icon;
}

} // namespace

PosShellHeader::PosShellHeader(const PosLayoutSpec& spec, bool cashOpen, const QString& cashierName,
    const QString& timeText, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_open(cashOpen)
    , m_cashier(cashierName)
    , m_time(timeText)
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("pos-header"));
    m_status->setObjectName(QStringLiteral("pos-header-status"));
    setRole(m_status, Role::badge);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(logo(this));
    if (spec.mode == PosLayoutMode::expanded) {
        auto* names = new QVBoxLayout();
        names->setSpacing(0);
        QLabel* title = boldTitle(QStringLiteral("Zantiro POS"), this);
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // the row has room for it
        names->addWidget(title);
        auto* terminal = new QLabel(kTerminal, this);
        setRole(terminal, Role::caption);
        names->addWidget(terminal);
        row->addLayout(names);
        row->addStretch();
        row->addWidget(m_status);
        row->addWidget(cloud(this));
        row->addWidget(new QLabel(QStringLiteral("Online"), this));
        // Left empty here for refresh to fill. In the other modes this pointer and m_timeLabel
        // stay null, and refresh tests for that.
        m_cashierLabel = new QLabel(this);
        m_cashierLabel->setObjectName(QStringLiteral("pos-header-cashier"));
        row->addWidget(m_cashierLabel);
        m_timeLabel = new QLabel(this);
        m_timeLabel->setObjectName(QStringLiteral("pos-header-time"));
        row->addWidget(m_timeLabel);
    } else {
        const bool compact = spec.mode == PosLayoutMode::compact;
        row->addWidget(boldTitle(compact ? QStringLiteral("POS") : QStringLiteral("Zantiro POS"), this), 1);
        row->addWidget(m_status);
        if (!compact)
            row->addWidget(cloud(this));
        m_info = new QToolButton(this);
        m_info->setObjectName(QStringLiteral("pos-header-info"));
        m_info->setToolTip(QStringLiteral("Informations du terminal"));
        m_info->setIcon(MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().textSecondary));
        // The menu opens on the press itself; the button has no action of its own.
        m_info->setPopupMode(QToolButton::InstantPopup);
        // The button is made the menu's parent because setMenu does not take ownership.
        m_info->setMenu(new QMenu(m_info));
        row->addWidget(m_info);
    }
    // Comes last, as it writes into the labels and the menu created above.
    refresh();
}

void PosShellHeader::setCashOpen(bool open)
{
    m_open = open;
    refresh();
}

void PosShellHeader::setCashierName(const QString& name)
{
    m_cashier = name;
    refresh();
}

void PosShellHeader::setTimeText(const QString& text)
{
    m_time = text;
    refresh();
}

// Rewrites everything from the fields, whichever one changed, so the setters may come in any
// order. The pill joins a sign and a wording by mode: an open cash reads "✓ Caisse ouverte" in the
// expanded mode and "✓ Ouverte" in the others, a closed one "⚠ Fermée" there.
void PosShellHeader::refresh()
{
    const bool expanded = m_spec.mode == PosLayoutMode::expanded;
    const QString status = expanded
        ? (m_open ? QStringLiteral("Caisse ouverte") : QStringLiteral("Caisse fermée"))
        : (m_open ? QStringLiteral("Ouverte") : QStringLiteral("Fermée"));
    m_status->setText((m_open ? QStringLiteral("✓ ") : QStringLiteral("⚠ ")) + status);
    m_status->setProperty("cashOpen", m_open);
    setTone(m_status, m_open ? Tone::success : Tone::danger);
    if (m_cashierLabel)
        m_cashierLabel->setText(shownField(m_cashier));
    if (m_timeLabel)
        m_timeLabel->setText(m_time);
    if (m_info) {
        QMenu* menu = m_info->menu();
        // The old rows go first, or each refresh would add four more. clear also deletes the
        // actions the menu owns, so no pointer to a row may be kept across a refresh.
        menu->clear();
        const QStringList rows { kTerminal, kNetwork, QStringLiteral("Caissier : ") + m_cashier,
            QStringLiteral("Heure : ") + m_time };
        // Disabled, since the rows only inform and have nothing to trigger.
        for (const QString& text : rows)
            menu->addAction(text)->setEnabled(false);
    }
}

} // namespace zantiro
