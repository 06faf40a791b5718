#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/state/provider_base.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class PortalImageLoader;

// The suppliers the account may ask to be linked to, one row each with its logo (or the store
// glyph); a tapped row closes the sheet with its supplier.
class LinkRequestSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kHeightFactor = 0.7;

    LinkRequestSheet(QWidget* host, const QList<SupplierDirectoryEntry>& entries,
        const std::optional<QString>& companyName, PortalImageLoader* images);

    // Opens a sheet over the host's window and waits: the supplier chosen, or none when closed
    // otherwise (or when the host is gone).
    static QCoro::Task<std::optional<SupplierDirectoryEntry>> pick(QWidget* host,
        QList<SupplierDirectoryEntry> entries, std::optional<QString> companyName, PortalImageLoader* images);

    QList<PortalCard*> rows() const { return m_rows; }
    QStringList rowNames() const;
    // "logo" once a row's picture is shown, "store" for the glyph.
    QString avatarOf(int row) const;
    void choose(int row);
    const std::optional<SupplierDirectoryEntry>& chosen() const { return m_chosen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<SupplierDirectoryEntry> m_entries;
    QList<PortalCard*> m_rows;
    QList<QLabel*> m_avatars;
    std::optional<SupplierDirectoryEntry> m_chosen;
};

// The "Compte" tab: who is signed in, the ways to the suppliers, the balance and the invoices,
// the account's links, a link request to a new supplier and the sign-out.
class AccountScreen : public QWidget {
    Q_OBJECT
public:
    // The host's company name when set, else the account's title, else "Compte".
    static QString titleFor(const std::optional<QString>& companyName, const std::optional<Account>& account);

    AccountScreen(
        ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent = nullptr);

    QString identityTitle() const;
    // The lines under the title: the e-mail, then the phone number.
    QStringList identityLines() const;
    QList<PortalCard*> quickAccess() const { return m_quick; }
    // The linked suppliers' cards, or the card telling there is none.
    QList<QWidget*> linkCards() const { return m_linkCards; }
    QPushButton* requestButton() const { return m_request; }
    QPushButton* signOutButton() const { return m_signOut; }
    bool isRequesting() const { return m_requesting; }

private:
    void showSession();
    void requestLink();
    void askToSignOut();
    // The request of one press, to its end even when the screen goes.
    static QCoro::Task<> runLinkRequest(AccountScreen* screen);

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_session;
    QLabel* m_title;
    QVBoxLayout* m_identityLines;
    QList<QLabel*> m_lines;
    QVBoxLayout* m_links;
    QList<QWidget*> m_linkCards;
    QList<PortalCard*> m_quick;
    QPushButton* m_request;
    QPushButton* m_signOut;
    bool m_requesting = false;
};

} // namespace zantiro::b2b
