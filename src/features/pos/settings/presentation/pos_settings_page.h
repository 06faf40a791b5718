#pragma once

#include "core/state/provider_container.h"
#include "features/pos/public/ticket_config.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class Clock;
class Preferences;
class PosDeviceBindingController;
class PosPairingCard;
class PosScopeSection;
class ReceiptController;
class TicketConfigForm;

// "Paramètres POS / Ticket": the company and store of this till, its pairing with a register of
// the server, and the receipt header of the scope with a preview and a test print. The seven
// buttons are disabled while a pairing, a configuration read or save, or a test print runs, and
// while the receipt configuration loads anywhere in the app; the fields never are.
class PosSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit PosSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~PosSettingsPage() override;

    // The integer written in the trimmed text, 1 when it is none; 0 stays 0.
    static qint64 parseCompanyId(const QString& text);
    // The integer written in the trimmed text when it is at least 1.
    static std::optional<qint64> parseStoreId(const QString& text);
    // The seven lines of the preview card.
    static QString formatPreview(const TicketConfig& config);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bootstrap();
    void reloadBinding();
    void saveScopeAndReload(qint64 companyId, std::optional<qint64> storeId);
    void saveScope();
    void autoSaveStoreIfValid();
    void doPair();
    void pairFailed(const QString& error);
    void clearLocal();
    void fetchConfigPreview();
    void saveConfig();
    void testPrint();
    void showConfig(const TicketConfig& config);
    void setPreview(const std::optional<QString>& text);
    void setBusy(bool busy);
    void updateLock();
    void showBinding();
    qint64 companyId() const;
    std::optional<qint64> storeId() const;

    Preferences& m_preferences;
    Clock& m_clock;
    ProviderContainer& m_container;
    ReceiptController* m_receipt;
    PosDeviceBindingController* m_binding;
    bool m_busy = false;
    QPointer<QWidget> m_focusBeforeLock; // the button that had the focus when the page locked

    QToolButton* m_refresh;
    PosScopeSection* m_scope;
    PosPairingCard* m_pairing;
    TicketConfigForm* m_ticket;
    QLabel* m_preview;
    std::unique_ptr<ProviderSubscription> m_receiptSubscription;
    std::unique_ptr<ProviderSubscription> m_bindingSubscription;
};

} // namespace zantiro
