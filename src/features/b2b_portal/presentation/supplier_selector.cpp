/*
 * Shows and switches the supplier the portal works with, and holds back pages that need one until
 * it is known. SupplierSelector draws its row from the session and the selected supplier; a choice
 * is written to selectedSupplierProvider and comes back through the listener, which redraws the
 * row. RequireSupplier follows the same provider: with a supplier it shows the page made by its
 * builder, and without one it watches meProvider and shows loading, an error or an explanation.
 */
#include "features/b2b_portal/presentation/supplier_selector.h"

#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

SupplierSelector::SupplierSelector(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("portalSupplierSelector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row depends on both sources, the session for the list and the selection for the current
    // entry, so a change of either redraws it.
    m_session = container.listen(b2bSessionProvider, [this](const B2BSession&) { rebuild(); });
    m_selected
        = container.listen(selectedSupplierProvider, [this](const std::optional<Membership>&) { rebuild(); });
    rebuild();
}

void SupplierSelector::rebuild()
{
    // Deleted at once, and the combo box with it, so both pointers are reset here. For that reason
    // rebuild() must not run inside a signal of the combo box.
    delete m_content;
    m_content = nullptr;
    m_choice = nullptr;
    const QList<Membership> active = m_container.read(b2bSessionProvider).activeMemberships();
    const std::optional<Membership> selected = m_container.read(selectedSupplierProvider);
    // With no active membership the whole widget hides, but its listeners stay, so it comes back
    // when the session gains one.
    setVisible(!active.isEmpty());
    if (active.isEmpty())
        return;
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    // A single supplier leaves nothing to choose: its name is shown as plain text and m_choice
    // stays null.
    if (active.size() == 1) {
        row->addWidget(portalMaterialIcon(
            QStringLiteral("store_mall_directory"), 18, PortalColors::onSurfaceVariant, m_content));
        auto* name = new QLabel(active.first().supplierName, m_content);
        name->setObjectName(QStringLiteral("portalSupplierName"));
        setRole(name, Role::emphasis);
        row->addWidget(name, 1);
    } else {
        row->addWidget(portalMaterialIcon(
            QStringLiteral("store_mall_directory"), 18, PortalColors::onSurfaceVariant, m_content));
        auto* label = new QLabel(QStringLiteral("Fournisseur"), m_content);
        label->setObjectName(QStringLiteral("portalMuted"));
        row->addWidget(label);
        m_choice = new QComboBox(m_content);
        m_choice->setObjectName(QStringLiteral("portalSupplierChoice"));
        m_choice->setAccessibleName(QStringLiteral("Fournisseur"));
        // The width follows a length of 12 characters instead of the longest name, so a long one
        // cannot stretch the row; the tooltip carries the name in full.
        m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_choice->setMinimumContentsLength(12);
        for (const Membership& membership : active) {
            // The tenant id travels as the item's data, so two suppliers with the same name remain
            // distinct choices.
            m_choice->addItem(shownField(membership.supplierName), membership.supplierTenantId);
            m_choice->setItemData(
                m_choice->count() - 1, shownField(membership.supplierName), Qt::ToolTipRole);
            // The entry just added is the last, at count - 1: if the second of three is selected,
            // the count is 2 at that point and index 1 becomes current. When none matches, the
            // combo box stays on its first entry.
            if (selected && selected->supplierTenantId == membership.supplierTenantId)
                m_choice->setCurrentIndex(m_choice->count() - 1);
        }
        label->setBuddy(m_choice);
        // activated is emitted for the user's choice only, so the setCurrentIndex() above does not
        // write the selection back.
        connect(m_choice, &QComboBox::activated, this, [this](int index) {
            // Read now, because the combo box may have been replaced by the time the queued call
            // runs.
            const QString tenant = m_choice->itemData(index).toString();
            // The choice replaces this widget's content: leave the signal first.
            QMetaObject::invokeMethod(
                this, [this, tenant] { m_container.notifier(selectedSupplierProvider)->select(tenant); },
                Qt::QueuedConnection);
        });
        m_choice->setMaximumWidth(480);
        row->addWidget(m_choice, 1);
        row->addStretch(0);
    }
    layout()->addWidget(m_content);
}

// The builder is kept and called again whenever another supplier is selected, so what it captures
// must live as long as this widget, as must the container.
RequireSupplier::RequireSupplier(ProviderContainer& container, Builder build, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_build(std::move(build))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("portalRequireSupplier"));
    // The queued update() reads the provider when it runs, not the value that was announced. After
    // two quick changes, to A then B, both calls may see B: the first builds its page and the
    // second finds it already built.
    m_selected = container.listen(selectedSupplierProvider, [this](const std::optional<Membership>&) {
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
    });
    update();
}

// Takes over a newly made view and drops the former one. The old view is deleted later, not at
// once, because the change may start from one of its own buttons.
void RequireSupplier::setView(QWidget* view)
{
    while (m_stack->count() > 0) {
        QWidget* old = m_stack->widget(0);
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

void RequireSupplier::update()
{
    const std::optional<Membership> selected = m_container.read(selectedSupplierProvider);
    if (selected) {
        // No one watches the account any more: its provider goes.
        m_me.close();
        // Compared by tenant id alone: a change in the other fields of the same membership keeps
        // the page, along with what the user has entered there.
        if (m_builtFor != selected->supplierTenantId) {
            m_builtFor = selected->supplierTenantId;
            setView(m_build(*selected));
        }
        return;
    }
    // The page is about to be replaced, so it no longer counts as built. Without this, going from
    // A to none and back to A would find A unchanged and leave the state view standing.
    m_builtFor.reset();
    // Opened once for a spell without a supplier; a further update() in that time keeps the same
    // subscription.
    if (!m_me.isActive()) {
        m_me = m_container.listen(meProvider, [this](const AsyncValue<QList<Membership>>&) {
            QMetaObject::invokeMethod(
                this, [this] { showState(); }, Qt::QueuedConnection);
        });
    }
    // Draws what is known now, without waiting for the account's next change.
    showState();
}

void RequireSupplier::showState()
{
    // A queued call may arrive after a supplier was selected or the watch closed; going on would
    // cover the supplier's page with a state view.
    if (m_container.read(selectedSupplierProvider) || !m_me.isActive())
        return;
    const AsyncValue<QList<Membership>> me = m_container.read(meProvider);
    auto reload = [this] { m_container.invalidate(meProvider); };
    // An error with a load under way means a retry, which falls through to the loading view. A
    // settled error is tested first, since it may come without a value and would otherwise look
    // like a load that never ends.
    if (me.hasError() && !me.isLoading()) {
        setView(new ErrorView(me.error(), reload));
        return;
    }
    if (me.isLoading() || !me.hasValue()) {
        setView(new LoadingView);
        return;
    }
    // Only a list without a single active link, an empty one included, gets past this loop to the
    // explanation.
    for (const Membership& membership : *me.value()) {
        if (membership.linkStatus == LinkStatus::active) {
            setView(new LoadingView); // the refreshed session selects it at once
            return;
        }
    }
    // Made without a parent: adding it to the stack in setView() gives it one.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("portalNoSupplier"));
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addWidget(
        portalMaterialIcon(QStringLiteral("store_mall_directory"), 40, PortalColors::outline, view));
    outer->addSpacing(12);
    auto* text = new QLabel(
        QStringLiteral("Aucun fournisseur actif rattaché à votre compte.\nDemandez un "
                       "rattachement (onglet Compte) puis faites-le valider par le fournisseur."),
        view);
    text->setObjectName(QStringLiteral("portalNoSupplierText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    outer->addWidget(text);
    outer->addSpacing(16);
    auto* refresh = new QPushButton(
        AppIcons::icon(AppIcon::refresh, PortalColors::primary), QStringLiteral("Rafraîchir"), view);
    refresh->setObjectName(QStringLiteral("portalOutlinedButton"));
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QPushButton::clicked, this, reload);
    outer->addWidget(refresh, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    setView(view);
}

} // namespace zantiro::b2b
