#pragma once

#include "core/async/widget_task.h"
#include "features/b2b_portal/presentation/supplier/supplier_page_frame.h"

#include "core/network/write_intent.h"

#include "features/b2b_portal/presentation/supplier/link_writes.h"
#include <QCoroTask>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {
class BusyButton;
class DioClient;
class ProviderContainer;
} // namespace zantiro

namespace zantiro::b2b {

// The company as a portal supplier: its identity for its customers, its trade name, the
// publication of its catalogue, and its customers' pending link requests, each approved by
// attaching it to one of its clients. Enabled as a supplier at every load. The links approved
// during the session are listed with "Gérer" (their terms, a suspension, a revocation), so that a
// write on a link whose outcome is unknown can be asked again.
class B2BSupplierRequestsPage : public SupplierPageFrame {
    Q_OBJECT

public:
    explicit B2BSupplierRequestsPage(ProviderContainer& container, QWidget* parent = nullptr);

    void reload() override;
    const std::optional<QString>& supplierTenantId() const { return m_supplierTenantId; }
    QWidget* identityPanel() const { return m_panel; }
    QLineEdit* tradeNameField() const { return m_name; }
    zantiro::BusyButton* saveNameButton() const { return m_save; }
    zantiro::BusyButton* resyncButton() const { return m_resync; }
    // The request cards shown, in order.
    QList<QWidget*> requestCards() const;
    // The rows of the links approved during the session, the latest first (property "linkId").
    QList<QWidget*> linkRows() const { return m_linkRows; }

    void saveName();
    void resyncCatalog();
    void approve(const QString& linkId, const std::optional<QString>& email);
    // What "Gérer" offers for a link just approved.
    void manageLink(const QString& linkId, const QString& clientName);

    // A new client's names proposed from the customer's e-mail (first name, last name).
    static std::pair<QString, QString> prefilledNames(const std::optional<QString>& email);
    static QString capitalize(const QString& text);

private:
    struct Loaded {
        std::optional<QString> supplierTenantId;
        std::optional<QString> tradeName; // as the server holds it
        QList<QJsonObject> requests;
    };
    static QCoro::Task<Loaded> fetch(DioClient& client, WriteIntent enable, QString tenantId);

    void showLoaded(Loaded loaded);
    QWidget* buildPanel();
    QWidget* requestCard(const QJsonObject& request);
    QWidget* buildLinks();
    void showApprovedLinks();

    QCoro::Task<> saveNameRun(QString tenantId, QString name);
    QCoro::Task<> resyncRun(QString tenantId);
    QCoro::Task<> approveRun(QString linkId, std::optional<QString> email);
    QCoro::Task<std::optional<std::pair<qint64, QString>>> createClientDialog(
        QString linkId, std::optional<QString> email);
    // Whether the request has left the pending list: it was activated.
    static QCoro::Task<bool> isHandled(
        DioClient& client, std::optional<QString> supplierTenantId, QString linkId);
    QCoro::Task<> manageRun(QString linkId, QString clientName);
    QCoro::Task<> updateTerms(QString linkId, QString clientName);
    void confirmAndSend(
        const QString& linkId, const QString& clientName, const QString& action, const QString& verb);
    QCoro::Task<> sendLinkAction(QString linkId, QString action);

    ProviderContainer& m_container;
    DioClient& m_client;
    QWidget* m_panel;
    QLabel* m_identity;
    QLineEdit* m_name;
    zantiro::BusyButton* m_save;
    zantiro::BusyButton* m_resync;
    QList<QWidget*> m_cards;
    QWidget* m_links;
    QVBoxLayout* m_linkList = nullptr;
    QList<QWidget*> m_linkRows;
    std::optional<QString> m_tenantId;
    std::optional<QString> m_supplierTenantId;
    bool m_savingName = false;
    bool m_syncing = false;
    LatestAnswer m_load;
    // The client made for a request whose activation has not ended yet: its retry takes it again.
    QHash<QString, std::pair<qint64, QString>> m_madeClients;
    // The links approved, and the intents of their terms, suspension or revocation.
    std::shared_ptr<SupplierLinks> m_approved;
};

} // namespace zantiro::b2b
