/*
 * Edits the two filters of the debts list, customer id and statuses, which live in the container
 * and not in this widget. The controls start from the stored values and write changes back;
 * m_refresh, given by the owner, is then called to act on them. A filter is stored before the
 * refresh, so that the callback can read the new value.
 */
#include "features/debts/presentation/pages/debt_filters_bar.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "features/debts/presentation/pages/debt_by_client_page.h"
#include "features/debts/presentation/pages/debt_page_parts.h"
#include "features/debts/public/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace zantiro {

namespace {

// The trimmed text as a whole number; nothing when it is empty or not one ("12a").
std::optional<qint64> customerIdOf(const QString& text)
{
    // The conversion returns 0 on failure, so only the flag tells a typed "0" from "12a".
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

DebtFiltersBar::DebtFiltersBar(ProviderContainer& container, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("debtFiltersBar"));
    auto* card = new QHBoxLayout(this);
    card->setContentsMargins(12, 8, 12, 8);
    auto* holder = new QWidget;
    auto* row = new FlowLayout(holder);
    card->addWidget(holder, 1);

    auto* field = new QWidget;
    auto* fieldColumn = new QHBoxLayout(field);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->addWidget(new QLabel(QStringLiteral("Client ID")));
    m_customer = new QLineEdit;
    m_customer->setObjectName(QStringLiteral("customerIdField"));
    m_customer->setPlaceholderText(QStringLiteral("ex: 12"));
    // This is a hint for on-screen keyboards and does not stop other characters, so customerIdOf
    // still has to check the text.
    m_customer->setInputMethodHints(Qt::ImhDigitsOnly);
    m_customer->setFixedWidth(110);
    const std::optional<qint64> current = container.read(debtFilterCustomerIdProvider);
    m_customer->setText(current ? QString::number(*current) : QString());
    fieldColumn->addWidget(m_customer);
    row->addWidget(field);
    // Typing stores the filter at once but refreshes nothing; that waits for Enter or the refresh
    // button. The signal is connected after the first setText, so filling the field writes nothing
    // back.
    connect(m_customer, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_container.setState(debtFilterCustomerIdProvider, customerIdOf(text));
    });
    connect(m_customer, &QLineEdit::returnPressed, this, [this] { m_refresh(); });

    const QList<DebtStatus> selected = container.read(debtFilterStatusesProvider);
    for (const DebtStatus status : kDebtStatuses) {
        auto* chip = new ChoiceChip(debtStatusName(status));
        chip->setObjectName(QStringLiteral("statusChip_") + debtStatusName(status));
        chip->setChecked(selected.contains(status));
        // Connected after setChecked, so that building the bar starts no refresh.
        connect(chip, &QPushButton::toggled, this, [this, status](bool on) {
            // Read again at each toggle, since other chips may have changed the list. Removing
            // before adding keeps a status from appearing twice: from OPEN and PARTIAL, OPEN off
            // leaves PARTIAL, and on again gives PARTIAL, OPEN.
            QList<DebtStatus> statuses = m_container.read(debtFilterStatusesProvider);
            statuses.removeAll(status);
            if (on)
                statuses.append(status);
            m_container.setState(debtFilterStatusesProvider, statuses);
            m_refresh();
        });
        row->addWidget(chip);
    }

    QToolButton* reload
        = debtIconButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), "debtsRefresh", this);
    connect(reload, &QToolButton::clicked, this, [this] { m_refresh(); });
    row->addWidget(reload);
    QToolButton* byClient
        = debtIconButton(AppIcon::inbox, QStringLiteral("Par client"), "debtsByClient", this);
    connect(byClient, &QToolButton::clicked, this, [this] {
        // With no navigator above the bar the click does nothing; true asks for the page with a
        // way back.
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(std::make_unique<DebtByClientPage>(m_container, true));
    });
    row->addWidget(byClient);
}

} // namespace zantiro
