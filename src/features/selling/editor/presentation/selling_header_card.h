#pragma once

#include "core/models/doc_type.h"
#include "features/clients/public/client.h"
#include "features/depots/public/depot.h"

#include <QFrame>
#include <QString>

#include <memory>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace zantiro {

class ProviderContainer;
class Scheduler;
template <class T> class SearchablePicker;

// The editor's header, built for the keyboard: number and date, client and warehouse pickers that
// open with the letter typed on them, and the document type that the arrow keys cycle. Choosing a
// client moves on to the warehouse, choosing a warehouse asks for the article field. It holds what
// is chosen; the editor reads it when it saves.
class SellingHeaderCard : public QFrame {
    Q_OBJECT

public:
    SellingHeaderCard(
        ProviderContainer& container, Scheduler& scheduler, bool isEdit, QWidget* parent = nullptr);
    ~SellingHeaderCard() override;

    // Every field disabled; the type selector stays enabled when asked, so that a type that made
    // the document read-only can be changed back.
    void setReadOnly(bool readOnly, bool typeStaysEnabled = false);
    bool isReadOnly() const { return m_readOnly; }
    // Focus on the client, unless read-only.
    void takeStartFocus();

    QString code() const;
    void setCode(const QString& code);
    QString dateText() const;
    void setDateText(const QString& text);
    std::optional<Client> client() const;
    void setClient(std::optional<Client> client);
    std::optional<Depot> depot() const;
    void setDepot(std::optional<Depot> depot);
    DocType docType() const { return m_docType; }
    void setDocType(DocType type);

    QLineEdit* codeField() const { return m_code; }
    QLineEdit* dateField() const { return m_date; }
    SearchablePicker<Client>* clientPicker() const { return m_clientPicker; }
    SearchablePicker<Depot>* depotPicker() const { return m_depotPicker; }
    QPushButton* docTypeSelector() const { return m_docTypeButton; }

    // "Ticket", "Bon de livraison (BL)", "Facture" in that order, wrapping at both ends.
    static DocType nextDocType(DocType type);
    static DocType previousDocType(DocType type);

signals:
    void clientChanged(const Client& client);
    void depotChanged(const Depot& depot);
    void docTypeChanged(DocType type);
    void focusArticleRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool docTypeKey(QKeyEvent* key);
    void chooseDocType(DocType type);
    void openDocTypeMenu();
    void openDatePicker();
    void applyEnabled();

    ProviderContainer& m_container;
    bool m_isEdit;
    bool m_readOnly = false;
    bool m_typeStaysEnabled = false;
    DocType m_docType = DocType::deliveryNote;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_date = nullptr;
    SearchablePicker<Client>* m_clientPicker = nullptr;
    SearchablePicker<Depot>* m_depotPicker = nullptr;
    QPushButton* m_docTypeButton = nullptr;
    QList<QBoxLayout*> m_rows;
};

} // namespace zantiro
