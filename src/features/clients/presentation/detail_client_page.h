#pragma once

#include "common/widgets/generic_edit/generic_edit_page.h"
#include "features/clients/public/client.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class ClientCreditStatusBlock;
class CustomFormTextFieldForm;
class ProviderContainer;

// Creates a customer (no client given) or edits one; a counter customer opens read-only. Checks run
// on save; a failed save keeps every value. onSaved starts after a successful save, before the page
// closes, and is not awaited.
class DetailClientPage : public QWidget {
    Q_OBJECT

public:
    DetailClientPage(ProviderContainer& container, std::optional<Client> client,
        std::function<void()> onSaved, QWidget* parent = nullptr);
    ~DetailClientPage() override;

    // Null for the read-only view of a counter customer.
    GenericEditPage<Client>* editPage() const { return m_edit; }
    // The field of a form key ("firstName", "creditLimit"...); null when there is none.
    CustomFormTextFieldForm* field(const QString& key) const { return m_fields.value(key); }
    QCheckBox* switchFor(const QString& key) const { return m_switches.value(key); }
    QPushButton* typeTile(const QString& type) const { return m_tiles.value(type); }
    ClientCreditStatusBlock* creditStatusBlock() const { return m_creditBlock; }

    // The record the form values give (hidden company fields included).
    Client buildRecord(const QVariantMap& values) const;

protected:
    // The form closes itself after a save or on its back button: this page leaves the stack then.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void leave();
    using SetFieldValue = GenericEditPage<Client>::SetFieldValue;

    QList<QWidget*> buildSections(QWidget* context, const SetFieldValue& set);
    QWidget* buildReadOnly(const Client& client);
    CustomFormTextFieldForm* addField(const QString& key, const QString& label, const QString& text,
        std::function<std::optional<QString>(const QString&)> check, const SetFieldValue& set,
        QWidget* parent);
    // The switch under its title with its subtitle, added to the section's body; gives the subtitle.
    QLabel* addSwitch(const QString& key, const QString& title, const QString& subtitle, bool on,
        const SetFieldValue& set, QVBoxLayout* body, QWidget* parent);
    void setType(const QString& type);
    void setCreditAllowed(bool allowed);
    void showType();
    void showCredit();

    ProviderContainer& m_container;
    std::optional<Client> m_client;
    std::function<void()> m_onSaved;
    qint64 m_initialId = 0;
    QString m_type;
    bool m_active = true;
    bool m_creditAllowed = false;
    bool m_invoiceRequired = false;
    bool m_receiptOnly = false;
    bool m_focusedOnce = false;
    SetFieldValue m_set;

    GenericEditPage<Client>* m_edit = nullptr;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    QHash<QString, QCheckBox*> m_switches;
    QHash<QString, QPushButton*> m_tiles;
    QList<QWidget*> m_individualOnly;
    QList<QWidget*> m_companyOnly;
    QLabel* m_creditSubtitle = nullptr;
    QWidget* m_creditCard = nullptr;
    ClientCreditStatusBlock* m_creditBlock = nullptr;
};

} // namespace zantiro
