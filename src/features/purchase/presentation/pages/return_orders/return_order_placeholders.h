#pragma once

#include "common/widgets/plain_title_page.h"

#include <functional>
#include <optional>

namespace zantiro {

// The result a return page closes with: true once it saved or created a return.
using ReturnPageClosed = std::function<void(bool saved)>;

// A place of a return page not built yet: its title and a way back; it closes with a result its
// opener hears when it goes, whichever way it is closed.
class ReturnPlaceholderPage : public PlainTitlePage {
    Q_OBJECT

public:
    ReturnPlaceholderPage(const QString& title, ReturnPageClosed onClosed, QWidget* parent = nullptr);
    ~ReturnPlaceholderPage() override;

    // Closes the page with this result.
    void finish(bool saved);

private:
    ReturnPageClosed m_onClosed;
    bool m_saved = false;
};

struct ReturnOrderDetailPageParams {
    std::optional<qint64> returnOrderId; // none: a new free return
    ReturnPageClosed onClosed;
};

// The return-order editor's place.
class ReturnOrderDetailPage : public ReturnPlaceholderPage {
    Q_OBJECT

public:
    explicit ReturnOrderDetailPage(ReturnOrderDetailPageParams params, QWidget* parent = nullptr);
    std::optional<qint64> returnOrderId() const { return m_returnOrderId; }

private:
    std::optional<qint64> m_returnOrderId;
};

struct ReturnFromReceiptPageParams {
    std::optional<qint64> receiptOrderId; // none: the operator picks it
    ReturnPageClosed onClosed;
};

// The place of the return built from a validated receipt order.
class ReturnFromReceiptPage : public ReturnPlaceholderPage {
    Q_OBJECT

public:
    explicit ReturnFromReceiptPage(ReturnFromReceiptPageParams params, QWidget* parent = nullptr);
    std::optional<qint64> receiptOrderId() const { return m_receiptOrderId; }

private:
    std::optional<qint64> m_receiptOrderId;
};

} // namespace zantiro
