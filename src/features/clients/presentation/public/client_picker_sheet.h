#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "features/clients/public/client.h"
#include "features/clients/public/client_picker_result.h"

#include <QCoroTask>
#include <QList>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class ClientController;

// The customer of the cart, chosen from the company's customers (counter customers left out),
// loaded 20 at a time and filtered locally by name; or the counter customer.
class ClientPickerSheet : public BottomSheet {
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    // How near the end of the list a scroll asks for the next page.
    static constexpr int kLoadMoreDistance = 100;

    // Asks for the first page at once. The controller outlives the sheet.
    ClientPickerSheet(ClientController& controller, QWidget* host);

    // Opens a sheet over the host's window and waits: the choice, or none when closed without one.
    static QCoro::Task<std::optional<ClientPickerResult>> pick(ClientController& controller, QWidget* host);

    const std::optional<ClientPickerResult>& result() const { return m_result; }
    // The row the arrows moved to and Enter picks: its position among the rows shown, -1 before the
    // arrows moved or when none is shown.
    int currentRow() const { return m_current; }
    int shownRows() const { return int(m_rowWidgets.size()); }
    // First and last names (those not blank), else the e-mail, else "Client #" and the id.
    static QString titleOf(const Client& client);
    // The loaded customers whose first or last name holds the trimmed, lower-cased query.
    static QList<Client> filtered(const QList<Client>& clients, const QString& query);

protected:
    // The search field keeps the caret; its arrows move the current row and Enter picks it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setCurrent(int row);
    void loadPage();
    void onPageFailed(const QString& message);
    void onScrolled(int value);
    void showRows();
    void choose(const ClientPickerResult& result);
    QWidget* rowFor(const Client& client);

    ClientController& m_controller;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    QPushButton* m_more;
    QList<Client> m_clients;
    QList<Client> m_shown; // the clients of the rows, in their order
    QList<QWidget*> m_rowWidgets;
    int m_current = -1;
    int m_page = 0;
    bool m_loading = false;
    bool m_hasMore = true;
    QString m_error; // the last page's failure, until the next request
    std::optional<ClientPickerResult> m_result;
};

} // namespace zantiro
