#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class AppErrorState;
class LinesHeader;
class PageAppBar;
class QuickAddCompactBar;
class QuickAddPinnedHeader;

// The frame of the purchase editors: a title bar, one scrolling body (the header, the line entry
// pinned once it reaches the top, the column titles, the page's sections, room for the last line)
// and the totals bar. From a 1024-wide window the line entry is the page's own panel, 92 high;
// narrower it is a 64-high bar whose button opens a sheet with a panel built for it. The frame
// keeps no document state; the page hands it what to show.
class ReceiptOrderDetailScaffold final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelHeight = 92;
    static constexpr int kCompactBarHeight = 64;
    static constexpr int kBottomRoom = 80;
    static constexpr double kSheetHeight = 0.98;

    // Builds the sheet's line entry, given the sheet and a way to close it.
    using PanelBuilder = std::function<QWidget*(QWidget* sheet, std::function<void()> close)>;

    struct Parts {
        QString title;
        QList<QWidget*> titleBarActions;
        QWidget* header = nullptr;
        QWidget* quickAddPanel = nullptr;
        PanelBuilder quickAddPanelBuilder;
    };

    explicit ReceiptOrderDetailScaffold(Parts parts, QWidget* parent = nullptr);
    ~ReceiptOrderDetailScaffold() override;

    // Only a centred progress indicator as the body.
    void setLoading(bool loading);
    // The load failed: its words and "Réessayer" in place of the body.
    void showLoadFailure(const QString& message, std::function<void()> retry);
    // readOnly, isCanceled, correctionFromValidated and lineCount are read from the totals; the
    // frame works out canValidate.
    void setState(const ReceiptOrderTotals& totals, bool showLinesHeader);
    // The page's sections below the column titles; the previous ones are deleted.
    void setBodySections(const QList<QWidget*>& sections);

    void openQuickAddSheet();

    bool isLoading() const;
    bool isWide() const { return m_wide; }
    PageAppBar* appBar() const { return m_bar; }
    ReceiptOrderTotalsBar* totalsBar() const { return m_totals; }
    QuickAddCompactBar* compactBar() const { return m_compactBar; }
    LinesHeader* linesHeader() const { return m_linesHeader; }
    QScrollArea* scrollArea() const { return m_scroll; }
    AppErrorState* loadFailure() const { return m_error; }
    QWidget* shownBody() const;
    QWidget* pinnedBlock() const { return m_pinned; }
    BottomSheet* quickAddSheet() const { return m_sheet; }

signals:
    void addPaymentRequested();
    void saveDraftRequested();
    void validateRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    void placePinned();

    Parts m_parts;
    bool m_wide = false;
    bool m_readOnly = false;
    bool m_showLinesHeader = false;
    int m_lineCount = 0;
    PageAppBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingView = nullptr;
    AppErrorState* m_error = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_sectionsBox = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QList<QWidget*> m_sectionWidgets;
    QWidget* m_pinned = nullptr;
    QuickAddPinnedHeader* m_panelPin = nullptr;
    QuickAddPinnedHeader* m_barPin = nullptr;
    QuickAddCompactBar* m_compactBar = nullptr;
    LinesHeader* m_linesHeader = nullptr;
    ReceiptOrderTotalsBar* m_totals = nullptr;
    QPointer<BottomSheet> m_sheet;
    std::function<void()> m_retry;
};

} // namespace zantiro
