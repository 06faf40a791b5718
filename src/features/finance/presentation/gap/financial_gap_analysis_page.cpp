/*
 * Shows how the expected wealth of a company compares with the assets found, and which documents
 * explain the difference. reload() asks the repository for the report, and render() picks one of
 * four stacked views from m_loading, m_failed and m_report. The report view is built anew by
 * showReport() on each render, while m_expanded remembers the groups the user opened. A tap on an
 * explanation goes through openLine(), which pushes the document's page or opens a sheet with the
 * details.
 */
#include "features/finance/presentation/gap/financial_gap_analysis_page.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/finance/domain/finance_repository.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/providers/finance_providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <array>

namespace zantiro {

namespace {

// The values are page indexes of m_stack, so they must follow the order in which the constructor
// adds the pages: spinner 0, failure 1, empty 2, report 3.
enum GapView { spinner, failure, empty, report };

// Case matters to Qt here: MM is the month and mm the minutes.
const QString kDateTime = QStringLiteral("dd/MM/yyyy HH:mm");

using Title = QString (AppLocalizations::*)() const;
// Pairs an explanation code with the method that words its title; the order here is the order of
// the cards. Holding the method and not its text lets the title be taken in the current language
// each time the report is built. A code without an entry gets no card, so a new code needs its
// line here.
constexpr std::array<std::pair<const char*, Title>, 4> kGroups { {
    { "UNPAID_CUSTOMER_RECEIVABLE", &AppLocalizations::unpaidCustomerReceivables },
    { "UNPAID_SUPPLIER_DEBT", &AppLocalizations::unpaidSupplierDebts },
    { "CASH_COUNT_ADJUSTMENT", &AppLocalizations::cashCountAdjustments },
    { "MANUAL_CASH_ADJUSTMENT", &AppLocalizations::manualCashAdjustments },
} };

// "+" before an amount of 0 or more; a negative one carries its own minus.
QString signedMoney(double amount)
{
    return amount >= 0 ? QStringLiteral("+") + moneyTnd(amount) : moneyTnd(amount);
}

// Amounts are made with wrap off, so that a figure stays on one line when space is short.
QLabel* label(
    const QString& text, const QString& name, QWidget* parent, Role role = Role::none, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(wrap);
    if (role != Role::none)
        setRole(l, role);
    return l;
}

QFrame* card(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, Role::card);
    return frame;
}

QWidget* metricCard(
    const QString& title, double amount, bool highlighted, const QString& name, QWidget* parent)
{
    QFrame* frame = card(name, parent);
    if (highlighted) {
        // What is left unexplained is what the owner must look into: its card takes a warning edge.
        setTone(frame, Tone::warning);
    }
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->addWidget(label(title, name + QStringLiteral("_label"), frame, Role::caption));
    column->addWidget(
        label(moneyTnd(amount), name + QStringLiteral("_amount"), frame, Role::keyFigure, false));
    return frame;
}

// The total is printed as given and not summed from the rows, so the caller must pass the figure
// that belongs to them. The rows share one object name, as do the amounts, the total's included:
// name + "_row" and name + "_amount".
QWidget* detailSection(const QString& title, const QList<std::pair<QString, double>>& rows,
    const std::pair<QString, double>& total, const QString& name, QWidget* parent)
{
    QFrame* frame = card(name, parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    column->addWidget(label(title, name + QStringLiteral("_title"), frame, Role::sectionTitle));
    const auto addRow = [&](const std::pair<QString, double>& row, bool bold) {
        auto* line = new QHBoxLayout;
        // The stretch of 1 gives the caption the spare width, which pushes the amounts to the far
        // edge in one column.
        line->addWidget(
            label(row.first, name + QStringLiteral("_row"), frame, bold ? Role::strong : Role::none), 1);
        QLabel* amount = label(moneyTnd(row.second), name + QStringLiteral("_amount"), frame,
            bold ? Role::figure : Role::none, false);
        amount->setAlignment(alignedToLayout(frame, Qt::AlignRight) | Qt::AlignVCenter);
        line->addWidget(amount);
        column->addLayout(line);
    };
    for (const auto& row : rows)
        addRow(row, false);
    column->addWidget(kit::divider(frame));
    addRow(total, true);
    return frame;
}

} // namespace

FinancialGapAnalysisPage::FinancialGapAnalysisPage(
    ProviderContainer& container, qint64 companyId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_companyId(companyId)
    , m_repository(container.read(financeRepositoryProvider))
{
    setObjectName(QStringLiteral("financialGapAnalysisPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title and the button's tooltip start empty; bindTranslations() below gives them their
    // words.
    m_appBar = new PageAppBar(QString(), {}, true, this);
    QToolButton* refresh = m_appBar->addAction(AppIcon::refresh, QString(), [this] { reload(); });
    refresh->setObjectName(QStringLiteral("gapRefresh"));
    column->addWidget(m_appBar);
    // F5 stands for the pull to refresh; the bar already has its button.
    installRefreshAction(this, [this] { reload(); })->hide();

    m_stack = new QStackedWidget(this);
    m_spinner = centred(new CircularProgressIndicator);
    m_stack->addWidget(m_spinner);

    m_error = new QWidget(m_stack);
    m_error->setObjectName(QStringLiteral("gapError"));
    auto* errorColumn = new QVBoxLayout(m_error);
    errorColumn->addStretch(1);
    auto* errorIcon = new QLabel(m_error);
    errorIcon->setPixmap(kit::icon(QStringLiteral("error_outline"), AppTheme::colors().error).pixmap(40, 40));
    errorColumn->addWidget(errorIcon, 0, Qt::AlignHCenter);
    m_errorText = label(QString(), QStringLiteral("gapErrorText"), m_error);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(m_errorText);
    m_errorButton = new QPushButton(m_error);
    m_errorButton->setObjectName(QStringLiteral("gapErrorRefresh"));
    m_errorButton->setProperty("variant", QStringLiteral("outlined"));
    connect(m_errorButton, &QPushButton::clicked, this, [this] { reload(); });
    errorColumn->addWidget(m_errorButton, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_stack->addWidget(m_error);

    // m_empty is held as a plain widget, but it is made by label(), which is what makes the casts
    // to QLabel here and in the translations valid.
    m_empty = label(QString(), QStringLiteral("gapEmpty"), m_stack);
    static_cast<QLabel*>(m_empty)->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("gapScroll"));
    // The holder takes the width of the viewport, so long texts wrap and the page scrolls
    // downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_reportHolder = new QWidget(scroll);
    m_reportLayout = new QVBoxLayout(m_reportHolder);
    m_reportLayout->setContentsMargins(16, 16, 16, 16);
    m_reportLayout->setSpacing(12);
    scroll->setWidget(m_reportHolder);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    // The fixed widgets only need a new text. The report's labels took their words when they were
    // built, so render() has to build them again in the new language.
    bindTranslations(this, [this, refresh](const AppLocalizations& texts) {
        m_appBar->setTitle(texts.whereDidMyMoneyGo());
        refresh->setToolTip(texts.refresh());
        m_errorText->setText(texts.unableToLoadGapAnalysis());
        m_errorButton->setText(texts.refresh());
        static_cast<QLabel*>(m_empty)->setText(texts.noAnalysisDataAvailable());
        render();
    });
    reload();
}

FinancialGapAnalysisPage::~FinancialGapAnalysisPage() = default;

void FinancialGapAnalysisPage::reload()
{
    // Numbers each request so that only the latest one may change the page. Press refresh twice
    // and requests 1 and 2 are under way; when answer 1 lands, m_request is 2 and the answer is
    // dropped, whichever order they arrive in.
    const int request = ++m_request;
    m_loading = true;
    m_failed = false;
    // Puts the spinner up before the request starts. The former report stays in m_report
    // meanwhile, but render() looks at m_loading first.
    render();
    startTask(
        this, m_repository->getFinancialGapAnalysis(m_companyId),
        [this, request](FinancialGapAnalysisReportModel report) {
            if (request != m_request)
                return;
            m_report = std::move(report);
            m_loading = false;
            render();
        },
        [this, request](const std::exception_ptr&) {
            if (request != m_request)
                return;
            // A failed refresh also drops the former report, so old figures are not kept behind
            // the error.
            m_report.reset();
            m_loading = false;
            m_failed = true;
            render();
        });
}

// The order of the tests is the rule: loading hides a former report, a failure comes before the
// empty view, and the report is read only once it is known to be there.
void FinancialGapAnalysisPage::render()
{
    if (m_loading) {
        m_stack->setCurrentIndex(spinner);
    } else if (m_failed) {
        m_stack->setCurrentIndex(failure);
    } else if (!m_report) {
        m_stack->setCurrentIndex(empty);
    } else {
        // Filled before the page is turned, so the stack doesn't show the former content first.
        showReport(*m_report);
        m_stack->setCurrentIndex(report);
    }
}

// Empties the report column and builds it again from r. The cards come in a fixed order: the
// metrics, the two breakdowns, the explanations by group, the scope, then the message on what is
// unexplained.
void FinancialGapAnalysisPage::showReport(const FinancialGapAnalysisReportModel& r)
{
    // A layout doesn't own its widgets: deleting the item alone would leave the old card on the
    // holder. The final stretch has no widget, hence the test. deleteLater() waits for the event
    // loop, in case the rebuild was started from within one of these widgets.
    while (QLayoutItem* item = m_reportLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // These layouts belong to the rows just given up for deletion. Left in the list, followWidth()
    // would later reach them through dangling pointers.
    m_cardRows.clear();
    const AppLocalizations& t = loc(this);
    QWidget* holder = m_reportHolder;
    m_reportLayout->addWidget(
        label(t.whereDidMyMoneyGo(), QStringLiteral("gapHeading"), holder, Role::pageTitle));
    m_reportLayout->addWidget(label(t.gapAnalysisDescription(), QStringLiteral("gapDescription"), holder));
    if (r.calculatedAt)
        m_reportLayout->addWidget(label(t.calculatedOn(r.calculatedAt->toString(kDateTime)),
            QStringLiteral("gapCalculatedAt"), holder, Role::muted));

    // Puts the cards in a row of their own and records its layout in m_cardRows, which is how
    // followWidth() finds it. The direction set here is only a start.
    const auto cardRow = [&](const QList<QWidget*>& cards, const QString& name) {
        auto* row = new QWidget(holder);
        row->setObjectName(name);
        auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        for (QWidget* c : cards) {
            c->setParent(row);
            // The same stretch for each card shares the width evenly when they stand side by side.
            layout->addWidget(c, 1);
        }
        m_cardRows.append(layout);
        m_reportLayout->addWidget(row);
    };
    cardRow(
        { metricCard(t.expectedWealth(), r.expectedWealth, false, QStringLiteral("gapExpected"), holder),
            metricCard(t.actualAssetsFound(), r.actualAssetsFound, false, QStringLiteral("gapFound"), holder),
            metricCard(t.rawGap(), r.rawGap, false, QStringLiteral("gapRaw"), holder) },
        QStringLiteral("gapMetrics"));
    cardRow({ metricCard(t.totalExplained(), r.totalExplained, false, QStringLiteral("gapExplained"), holder),
                metricCard(t.remainingUnexplained(), r.unexplained, true, QStringLiteral("gapUnexplained"),
                    holder) },
        QStringLiteral("gapTotals"));
    // Called once both rows are recorded: building the report need not bring a resize event, and
    // without this call a wide page would keep its cards stacked.
    followWidth();

    // The total of each breakdown is the same figure as the metric card of that title above, so
    // the two always agree.
    m_reportLayout->addWidget(detailSection(t.expectedWealth(),
        { { t.partnerContributions(), r.contributions },
            { t.cumulativeEstimatedResult(), r.cumulativeEstimatedResult },
            { t.validatedDistributions(), r.validatedDistributions } },
        { t.expectedWealth(), r.expectedWealth }, QStringLiteral("gapExpectedDetail"), holder));
    m_reportLayout->addWidget(detailSection(t.actualAssetsFound(),
        { { t.certifiedCash(), r.certifiedCash }, { t.stockValuation(), r.stockValuation } },
        { t.actualAssetsFound(), r.actualAssetsFound }, QStringLiteral("gapFoundDetail"), holder));

    if (r.explanations.isEmpty()) {
        m_reportLayout->addWidget(
            label(t.noExplanationAvailable(), QStringLiteral("gapNoExplanation"), holder));
    } else {
        // Goes through the list once per group, so the lines keep the report's order within their
        // card. With lines A1, B1, A2, the card of A shows A1 then A2. A group without lines gets
        // no card.
        for (const auto& [code, title] : kGroups) {
            QList<FinancialGapExplanationModel> lines;
            for (const FinancialGapExplanationModel& e : r.explanations)
                if (e.code == QLatin1StringView(code))
                    lines.append(e);
            if (!lines.isEmpty())
                m_reportLayout->addWidget(groupCard(QString::fromLatin1(code), (t.*title)(), lines, holder));
        }
    }

    QFrame* scope = card(QStringLiteral("gapCoverage"), holder);
    auto* scopeColumn = new QVBoxLayout(scope);
    scopeColumn->setContentsMargins(14, 12, 14, 12);
    scopeColumn->setSpacing(6);
    scopeColumn->addWidget(
        label(t.analysisScope(), QStringLiteral("gapCoverageTitle"), scope, Role::sectionTitle));
    scopeColumn->addWidget(label(r.coverageMessage, QStringLiteral("gapCoverageMessage"), scope));
    scopeColumn->addWidget(label(t.itemsNotCovered(), QStringLiteral("gapNotCovered"), scope));
    for (const QString& item : { t.physicalInventoryDiscrepancies(), t.manufacturingValuation(),
             t.fixedAssets(), t.depreciation(), t.lossesNotRecorded(), t.theftNotRecorded() })
        scopeColumn->addWidget(
            label(QStringLiteral("• ") + item, QStringLiteral("gapNotCoveredItem"), scope));
    m_reportLayout->addWidget(scope);

    // Stands outside the test on explanations, so it is shown even when the report has none.
    QLabel* unexplained
        = label(r.unexplainedMessage, QStringLiteral("gapUnexplainedMessage"), holder, Role::notice);
    m_reportLayout->addWidget(unexplained);
    // Takes up the spare height, so a short report stays at the top with its cards at their
    // natural height.
    m_reportLayout->addStretch(1);
}

// Builds the card of one group, cut to kShownPerGroup lines unless its code is in m_expanded. That
// set outlives the cards, so an opened group is still open after a refresh or a change of
// language.
QWidget* FinancialGapAnalysisPage::groupCard(const QString& code, const QString& title,
    const QList<FinancialGapExplanationModel>& lines, QWidget* parent)
{
    QFrame* frame = card(QStringLiteral("gapGroup_") + code, parent);
    frame->setProperty("groupCode", code);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(2);
    column->addWidget(label(title, QStringLiteral("gapGroupTitle"), frame, Role::sectionTitle));
    // The lines have a layout of their own above the button, so those added later follow the first
    // ones and don't land below it.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    const bool all = m_expanded.contains(code);
    const qsizetype shown = all ? lines.size() : std::min<qsizetype>(lines.size(), kShownPerGroup);
    for (qsizetype i = 0; i < shown; ++i)
        rows->addWidget(explanationLine(lines.at(i), frame));
    // At exactly kShownPerGroup lines nothing is left out, so there is no button.
    if (!all && lines.size() > kShownPerGroup) {
        auto* seeAll = new QPushButton(loc(this).seeAll(), frame);
        seeAll->setObjectName(QStringLiteral("gapSeeAll"));
        seeAll->setProperty("variant", QStringLiteral("text"));
        // Only this card grows: the rest of the page and its scroll position stay.
        connect(seeAll, &QPushButton::clicked, this, [this, code, lines, rows, frame, seeAll] {
            m_expanded.insert(code);
            // Starts at the first line left out; the ones already shown are kept as they are.
            for (qsizetype i = kShownPerGroup; i < lines.size(); ++i)
                rows->addWidget(explanationLine(lines.at(i), frame));
            // Hidden at once, but deleted later: this runs inside the button's own clicked signal,
            // and destroying it here would pull the sender away in mid-call.
            seeAll->hide();
            seeAll->deleteLater();
        });
        column->addWidget(seeAll, 0, alignedToLayout(frame, Qt::AlignLeft));
    }
    return frame;
}

QWidget* FinancialGapAnalysisPage::explanationLine(const FinancialGapExplanationModel& line, QWidget* parent)
{
    // The tap keeps its own copy of the line, so it doesn't depend on a report that a refresh may
    // replace.
    auto* tile = new TapArea([this, line] { openLine(line); }, parent);
    tile->setObjectName(QStringLiteral("gapLine"));
    tile->setFocusPolicy(Qt::StrongFocus);
    // Zero counts as plus, as in signedMoney(), so the sign, the icon and the colour agree: an
    // amount of 0 shows "+", the add icon and the success tone.
    const bool plus = line.amount >= 0;
    tile->setProperty("plus", plus);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(10);
    auto* icon = new QLabel(tile);
    icon->setObjectName(plus ? QStringLiteral("gapLinePlus") : QStringLiteral("gapLineMinus"));
    icon->setPixmap(
        kit::icon(plus ? QStringLiteral("add_circle_outline") : QStringLiteral("remove_circle_outline"),
            AppTheme::toneColor(plus ? Tone::success : Tone::danger))
            .pixmap(22, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Without a business reference the document type serves as title, so the line is never left
    // without a name by a missing reference.
    texts->addWidget(label(line.businessReference.value_or(line.documentType), QStringLiteral("gapLineTitle"),
        tile, Role::emphasis, false));
    QStringList subtitle;
    if (line.documentDate)
        subtitle << line.documentDate->toString(kDateTime);
    // The explanation is added with or without a date; the bullet appears only between two parts.
    subtitle << line.explanation;
    QLabel* under
        = label(subtitle.join(QStringLiteral(" • ")), QStringLiteral("gapLineSubtitle"), tile, Role::muted);
    // Leaves room for two lines of text and 2 pixels: with a line spacing of 16 the limit is 34.
    // Longer text is cut here, and openLine() shows it whole in the sheet for the types that have
    // no page.
    under->setMaximumHeight(under->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    QLabel* amount
        = label(signedMoney(line.amount), QStringLiteral("gapLineAmount"), tile, Role::figure, false);
    setTone(amount, plus ? Tone::success : Tone::danger);
    row->addWidget(amount, 0, Qt::AlignVCenter);
    return tile;
}

// The document type decides where a tap leads: a sale or a receipt order has a page of its own,
// and any other type is told in full in a bottom sheet. The type is compared letter for letter,
// case included.
void FinancialGapAnalysisPage::openLine(const FinancialGapExplanationModel& line)
{
    NavService* navigation = m_container.read(navServiceProvider);
    if (line.documentType == QLatin1StringView("Sale")) {
        // Both the document's id and a navigation service are needed to push the page. The return
        // below stands outside this test, so a sale lacking either opens nothing, rather than
        // falling through to the sheet.
        if (line.documentId && navigation)
            navigation->pushRoute(
                QStringLiteral("sellingDetail"), { { QStringLiteral("saleId"), *line.documentId } });
        return;
    }
    if (line.documentType == QLatin1StringView("ReceiptOrder")) {
        if (line.documentId && navigation)
            navigation->pushRoute(QStringLiteral("receiptOrderDetail"),
                { { QStringLiteral("receiptOrderId"), *line.documentId } });
        return;
    }
    auto* sheet = new BottomSheet(this, 0.8);
    sheet->setObjectName(QStringLiteral("gapDetailSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    column->addWidget(BottomSheet::dragHandle(sheet));
    column->addWidget(label(line.businessReference.value_or(line.documentType),
        QStringLiteral("gapDetailTitle"), sheet, Role::sectionTitle));
    if (line.documentDate)
        column->addWidget(
            label(line.documentDate->toString(kDateTime), QStringLiteral("gapDetailDate"), sheet));
    column->addWidget(
        label(signedMoney(line.amount), QStringLiteral("gapDetailAmount"), sheet, Role::keyFigure, false));
    column->addWidget(label(line.explanation, QStringLiteral("gapDetailExplanation"), sheet));
    auto* close = new QPushButton(QStringLiteral("Fermer"), sheet);
    close->setObjectName(QStringLiteral("gapDetailClose"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
    column->addWidget(close, 0, alignedToLayout(sheet, Qt::AlignRight));
    // Gives the keyboard a starting point in the sheet: the button that closes it.
    close->setFocus(Qt::OtherFocusReason);
    // Nothing here depends on how the sheet ends, so this method returns without waiting for it to
    // close.
    fireAndForget(BottomSheet::openUntilClosed(sheet));
}

// Turns the card rows without building them again: the same cards stand side by side from
// kSideBySideWidth on, that width included, and one above the other below it.
void FinancialGapAnalysisPage::followWidth()
{
    // LeftToRight follows the page's direction: mirrored in Arabic.
    const QBoxLayout::Direction direction
        = width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    for (QBoxLayout* row : m_cardRows)
        row->setDirection(direction);
}

void FinancialGapAnalysisPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize may come before there is a report; m_cardRows is then empty and nothing is done.
    // showReport() calls followWidth() itself for the rows it makes later.
    followWidth();
}

} // namespace zantiro
