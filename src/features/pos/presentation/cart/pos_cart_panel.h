#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/public/pos_line.h"
#include "features/pos/state/sector_config.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class CartRowStack;
class PosCartFooter;
class PosCartLineRow;
class PosCompactCartFooter;
struct PosCartFooterValues;
struct PosState;

// Which till layout shows the panel: only the scan layout selects lines and shows return mode.
enum class PosCartHost { catalogue, scan };

// What the panel shows, as its layout takes it from the till state.
struct PosCartValues {
    SectorConfig config = SectorConfig::retail;
    QList<PosLine> lines; // in cart order; shown newest first
    double subTotal = 0;
    double cartDiscount = 0;
    double total = 0;
    bool isSubmitting = false;
    bool isSavingCart = false; // a cart write waits for its answer
    bool cartUnread = false; // PosState::cartUnread
    bool isReturnMode = false;
    std::optional<QString> originalSaleCode;
    bool canEditCartDiscount = false; // jewelry
    std::optional<qint64> selectedProductId;

    // subTotal and total: the till state holder's getters of the same names.
    static PosCartValues fromState(const PosState& state, double subTotal, double total, PosCartHost host);
};

// What the panel's controls ask for; the owner ties them to the till state holder. The optional
// ones may stay empty (the catalogue and kiosk layouts give none of them).
struct PosCartActions {
    std::function<void(const PosLine&)> onDecrement {};
    std::function<void(const PosLine&)> onIncrement {};
    std::function<void(const PosLine&)> onEditLine {};
    std::function<void(const PosLine&)> onDeleteLine {};
    std::function<void()> onEmptyCart {};
    std::function<void()> onPay {};
    std::function<void()> onEditCartDiscount {};
    std::function<void(const PosLine&)> onSelectLine {}; // optional: a tap on a line
    std::function<void(const PosLine&)> onQuickEditLine {}; // optional: a double tap on a line
    std::function<void()> onCancelReturnMode {}; // optional: "Retour mode normal"
};

// The till's view of the cart: the title with the line count, the return banner, the lines newest
// first and the footer with the totals, "Vider le panier" and the pay button, arranged by the
// layout mode. It changes nothing itself: every control calls its action. The till redraws it on
// every scan, so a line still in the cart keeps its row, refilled in place.
class PosCartPanel final : public QWidget {
    Q_OBJECT

public:
    PosCartPanel(
        const PosLayoutSpec& spec, PosCartHost host, PosCartActions actions, QWidget* parent = nullptr);
    ~PosCartPanel() override;

    const PosLayoutSpec& spec() const { return m_spec; }
    // A new mode rebuilds the rows and the footer.
    void setSpec(const PosLayoutSpec& spec);
    void setValues(const PosCartValues& values);
    // The till state with the holder's subTotal() and total().
    void setState(const PosState& state, double subTotal, double total);
    const PosCartValues& values() const { return m_values; }

    // The rows top to bottom.
    QList<PosCartLineRow*> rows() const;

signals:
    // The panel shows the values last given (rows, title and footer), ready to paint.
    void linesShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
public:
    // A row stands for the n-th line of a product and kind.
    struct RowKey {
        qint64 productId = 0;
        int lineType = 0;
        int ordinal = 0;
        friend bool operator==(const RowKey&, const RowKey&) = default;
        friend size_t qHash(const RowKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.productId, key.lineType, key.ordinal);
        }
    };

private:
    struct Row {
        RowKey key;
        PosCartLineRow* widget = nullptr;
        QList<QWidget*> stops; // its Tab stops in reading order, read once when it is made
    };
    struct TextsFor {
        int qtyDecimals = -1;
        bool showsDiscounts = false;
        bool isReturnMode = false;
        friend bool operator==(const TextsFor&, const TextsFor&) = default;
    };

    // Whether the rows now put the name above the figures; true when that changed.
    bool arrangeForWidth();
    void buildFooter();
    void showLines();
    // The rows' Tab stops in the order shown.
    void placeRowStops();
    PosCartLineRow* makeRow(qint64 productId);
    void clearRows();
    PosCartFooterValues footerValues() const;

    PosLayoutSpec m_spec;
    PosCartHost m_host;
    PosCartActions m_actions;
    PosCartValues m_values;
    QLabel* m_title;
    QWidget* m_banner;
    QLabel* m_bannerText;
    QPushButton* m_cancelReturn;
    QWidget* m_headings;
    QLabel* m_quantityHeading;
    QLabel* m_priceHeading = nullptr;
    QLabel* m_totalHeading = nullptr;
    bool m_namesAbove = false; // the rows of a narrow expanded panel
    QStackedWidget* m_body;
    QLabel* m_empty;
    QScrollArea* m_list;
    CartRowStack* m_rowStack;
    QList<Row> m_rows; // top to bottom
    TextsFor m_textsFor; // what the rows' texts were made with
    bool m_stopsToPlace = false; // rows changed while the panel was hidden
    QVBoxLayout* m_layout;
    PosCartFooter* m_footer = nullptr;
    PosCompactCartFooter* m_compactFooter = nullptr;
};

} // namespace zantiro
