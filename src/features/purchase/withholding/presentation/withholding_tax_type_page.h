#pragma once

#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"
#include "features/purchase/withholding/presentation/withholding_tax_type_form_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace zantiro {

class WithholdingTaxTypeController;

// The withholding tax types, one card each, fetched afresh at each opening. Adding, editing and
// deleting need "PURCHASE_CREATE"; while one of them runs, the others wait.
class WithholdingTaxTypePage : public QWidget {
    Q_OBJECT

public:
    explicit WithholdingTaxTypePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~WithholdingTaxTypePage() override;

    bool canEdit() const { return m_canEdit; }
    bool isBusy() const { return m_busy; }
    // The text shown in place of the list (error, empty), or empty while the list shows.
    QString messageText() const;
    QList<QWidget*> cards() const;
    QPushButton* addButton() const { return m_add; }
    WithholdingTaxTypeFormDialog* openDialog() const { return m_dialog; }

    void openForm(std::optional<WithholdingTaxType> item = std::nullopt);
    void askDelete(const WithholdingTaxType& item);

private:
    void showState();
    void rebuildCards(const QList<WithholdingTaxType>& types);
    QWidget* card(const WithholdingTaxType& type, QWidget* parent);
    void setCanEdit(bool canEdit);
    void setBusy(bool busy);
    // Creates (id 0) or changes a type, or removes it, once whatever the network loses (see
    // withholding_writes); the list follows what the server holds.
    QCoro::Task<WriteEnd> save(qint64 id, WithholdingTaxType type);
    QCoro::Task<WriteEnd> remove(qint64 id);

    ProviderContainer& m_container;
    QPointer<WithholdingTaxTypeController> m_controller;
    bool m_canEdit = false;
    bool m_busy = false;

    QStackedLayout* m_views = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_listView = nullptr;
    QWidget* m_cardsHolder = nullptr;
    QVBoxLayout* m_cardsColumn = nullptr;
    QList<QWidget*> m_cards;
    QPushButton* m_add = nullptr;
    QPointer<WithholdingTaxTypeFormDialog> m_dialog;

    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
