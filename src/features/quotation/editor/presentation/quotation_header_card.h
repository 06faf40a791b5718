#pragma once

#include "features/clients/public/client.h"
#include "features/depots/public/depot.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;

namespace zantiro {

class ProviderContainer;
class Scheduler;
template <class T> class SearchablePicker;

// The quotation editor's heading: number and date (the server's), validity, client and warehouse
// pickers, project, deposit rate, site address and note. Built for the keyboard: a letter typed on
// the client opens its search with that letter; a client or a warehouse chosen by Enter keeps the
// keyboard on its picker, so the Tab that follows goes to the next field and skips none. The
// editor reads and sets what it holds; below 600 pixels its rows stack.
class QuotationHeaderCard : public QFrame {
    Q_OBJECT

public:
    static constexpr int kNarrow = 600;

    QuotationHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);

    // Every field but the number and the date becomes read-only and greyed; the pickers disabled.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The client takes the focus, unless read-only.
    void takeStartFocus();

    std::optional<Client> client() const;
    void setClient(std::optional<Client> client);
    std::optional<Depot> depot() const;
    void setDepot(std::optional<Depot> depot);

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* dateField() const { return m_date; }
    QLineEdit* validUntilField() const { return m_validUntil; }
    QLineEdit* projectField() const { return m_project; }
    QLineEdit* depositField() const { return m_deposit; }
    QLineEdit* siteAddressField() const { return m_siteAddress; }
    QPlainTextEdit* noteField() const { return m_note; }
    SearchablePicker<Client>* clientPicker() const { return m_clientPicker; }
    SearchablePicker<Depot>* depotPicker() const { return m_depotPicker; }
    bool isStacked() const { return m_stacked; }

signals:
    void clientChosen(const Client& client);
    void depotChosen(const Depot& depot);
    void depositEdited(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPickers(ProviderContainer& container, Scheduler& scheduler);
    void layOut();
    void applyReadOnly();

    bool m_readOnly = false;
    bool m_stacked = false;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_validUntil = nullptr;
    QLineEdit* m_project = nullptr;
    QLineEdit* m_deposit = nullptr;
    QLineEdit* m_siteAddress = nullptr;
    QPlainTextEdit* m_note = nullptr;
    SearchablePicker<Client>* m_clientPicker = nullptr;
    SearchablePicker<Depot>* m_depotPicker = nullptr;
    QList<QBoxLayout*> m_rows;
};

} // namespace zantiro
