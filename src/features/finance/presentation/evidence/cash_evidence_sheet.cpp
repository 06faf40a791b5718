/*
 * Shows the certified cash value of a company and the chain of operations behind it, in a
 * draggable bottom sheet. The claim is loaded first, because each page of the chain is asked with
 * the claim's snapshot id. Requests only change the state fields and the list model, then call
 * render, which picks the visible pages and fills the labels. One stack chooses between loading,
 * claim error and claim, and a second one inside the claim chooses between chain error, empty and
 * list. Answers that arrive after the sheet is closed are dropped.
 */
#include "features/finance/presentation/evidence/cash_evidence_sheet.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/finance/domain/finance_repository.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/providers/finance_providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace zantiro {

namespace {

// These values are indexes into m_content, so their order must match the order in which the
// constructor adds its pages.
enum ContentPage { loadingPage, claimErrorPage, claimPage };
// Indexes into m_chain, bound in the same way to the order of its addWidget calls.
enum ChainPage { chainErrorPage, emptyPage, listPage };

// Money coming in: the palette's green.
QColor incoming() { return AppTheme::colors().toneSuccess; }

// The order is a contract: buildHeader makes one value label for each entry, and render fills them
// by position, 0 to 3. A label added or moved here needs the same change in render.
const QStringList& valueLabels()
{
    static const QStringList labels { QStringLiteral("Valeur certifiée"),
        QStringLiteral("Total de la chaîne"), QStringLiteral("Nombre d'opérations"),
        QStringLiteral("Confiance") };
    return labels;
}

// One operation drawn in place: its sign icon, its one-line title cut with an ellipsis, up to two
// lines of subtitle, and its amount at the end. Only the rows in view are painted.
class OperationDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // One fixed height for every row, which the list's uniform item sizes rely on.
    static constexpr int kHeight = 64;

    // As wide as the view gives: the list never scrolls sideways.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { 1, kHeight }; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view uses the same painter for the other rows, so the pen and fonts set below must
        // be undone by the restore at the end.
        painter->save();
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool outgoing = index.data(CashEvidenceChainModel::outgoingRole).toBool();
        const QColor tone = outgoing ? AppTheme::colors().error : incoming();
        // A row 400 wide starting at 0 gives a box from 16 to 383. From here on, right-to-left
        // only swaps the ends: the icon goes to the right and the amount to the left.
        const QRect box = option.rect.adjusted(16, 0, -16, 0);
        const QRect iconBox(rtl ? box.right() - 24 : box.left(), box.center().y() - 12, 24, 24);
        kit::icon(outgoing ? QStringLiteral("remove") : QStringLiteral("add"), tone).paint(painter, iconBox);
        painter->setPen(tone);
        painter->drawEllipse(iconBox.adjusted(1, 1, -1, -1));

        QFont bold = option.font;
        bold.setBold(true);
        const QString amount = index.data(CashEvidenceChainModel::amountRole).toString();
        // The amount is measured in the bold font it is drawn with and takes its full width first;
        // the title and subtitle get what is left.
        const int amountWidth = QFontMetrics(bold).horizontalAdvance(amount) + 4;
        const QRect amountBox(
            rtl ? box.left() : box.right() - amountWidth, box.top(), amountWidth, box.height());
        painter->setFont(bold);
        painter->drawText(amountBox, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight), amount);

        // The text lies between icon and amount, 16 from the icon and 12 from the amount. In the
        // 400 wide row with an amount 80 wide, the icon ends at 39 and the amount starts at 303,
        // so the text runs from 55 to 291, 236 wide. In a very narrow row the width stops at 0
        // instead of going negative.
        const int textLeft = rtl ? amountBox.right() + 12 : iconBox.right() + 16;
        const int textRight = rtl ? iconBox.left() - 16 : amountBox.left() - 12;
        const QRect text(textLeft, box.top() + 8, std::max(0, textRight - textLeft), box.height() - 16);
        const Qt::Alignment side = rtl ? Qt::AlignRight : Qt::AlignLeft;
        painter->setFont(option.font);
        painter->setPen(AppTheme::colors().textPrimary);
        const QFontMetrics metrics(option.font);
        painter->drawText(QRect(text.left(), text.top(), text.width(), metrics.height()),
            side | Qt::AlignVCenter,
            metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        // A QFont is sized in points or in pixels, and pointSizeF is -1 when pixels were used,
        // hence the two branches. In pixels the result is a whole number and at least 9: 14 gives
        // 12, and 9 stays 9.
        QFont small = option.font;
        if (option.font.pointSizeF() > 0)
            small.setPointSizeF(option.font.pointSizeF() * 0.9);
        else
            small.setPixelSize(std::max(9, option.font.pixelSize() * 9 / 10));
        painter->setFont(small);
        painter->setPen(AppTheme::colors().subtitleText);
        // The subtitle gets what remains under the title: of the 64 high row, 48 are left after
        // the margins, so a title line of 18 and the gap of 2 leave 28. Longer text wraps and is
        // clipped there.
        painter->drawText(QRect(text.left(), text.top() + metrics.height() + 2, text.width(),
                              text.height() - metrics.height() - 2),
            side | Qt::AlignTop | Qt::TextWordWrap,
            index.data(CashEvidenceChainModel::subtitleRole).toString());
        // The divider uses the whole row, not the inset box, so it runs from edge to edge.
        painter->setPen(AppTheme::colors().divider);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

QLabel* labelled(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// The label depends on the type alone; whether a row shows as incoming or outgoing comes from the
// sign of its amount.
QString cashMovementTypeLabel(CashMovementType type)
{
    switch (type) {
    case CashMovementType::SALE_IN:
        return QStringLiteral("Encaissement vente");
    case CashMovementType::SALE_REFUND_OUT:
        return QStringLiteral("Remboursement vente");
    case CashMovementType::EXPENSE_OUT:
        return QStringLiteral("Dépense");
    case CashMovementType::STOCK_PURCHASE_OUT:
        return QStringLiteral("Sortie caisse — règlement fournisseur");
    case CashMovementType::PARTNER_CONTRIBUTION_IN:
        return QStringLiteral("Apport associé");
    case CashMovementType::PARTNER_WITHDRAWAL_OUT:
        return QStringLiteral("Retrait associé");
    case CashMovementType::PROFIT_PAYMENT_OUT:
        return QStringLiteral("Versement de bénéfices");
    case CashMovementType::CASH_ADJUSTMENT_IN:
        return QStringLiteral("Ajustement de caisse (entrée)");
    case CashMovementType::CASH_ADJUSTMENT_OUT:
        return QStringLiteral("Ajustement de caisse (sortie)");
    }
    // Reached only by a value outside the listed ones. With no default in the switch, compilers
    // can warn when a new type has no label.
    return {};
}

QString referenceTypeLabel(ReferenceType type)
{
    switch (type) {
    case ReferenceType::NONE:
        return QStringLiteral("Écriture");
    case ReferenceType::SALE:
        return QStringLiteral("Vente");
    case ReferenceType::RECEIPT_ORDER:
        return QStringLiteral("Bon d'entrée");
    case ReferenceType::PROFIT_DISTRIBUTION:
        return QStringLiteral("Répartition de bénéfices");
    case ReferenceType::PARTNER_CONTRIBUTION:
        return QStringLiteral("Apport associé");
    case ReferenceType::PARTNER_FUND_MOVEMENT:
        return QStringLiteral("Mouvement fonds associé");
    case ReferenceType::MANUAL:
        return QStringLiteral("Écriture manuelle");
    case ReferenceType::SUPPLIER_PAYMENT_LINE:
        return QStringLiteral("Ligne de règlement fournisseur");
    }
    return {};
}

// Joins only the parts that exist. A sale with id 42 and no date gives "Vente #42", a date without
// an id gives the date alone, and neither gives an empty text. The reference type is not shown
// without an id.
QString evidenceOperationSubtitle(const CashEvidenceOperationModel& operation)
{
    QStringList parts;
    if (operation.movementDate)
        parts << DayText::slashedWithTime(*operation.movementDate);
    if (operation.referenceId)
        parts << referenceTypeLabel(operation.referenceType) + QStringLiteral(" #")
                + QString::number(*operation.referenceId);
    return parts.join(QStringLiteral(" • "));
}

int CashEvidenceChainModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_operations.size());
}

QVariant CashEvidenceChainModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_operations.size())
        return {};
    const CashEvidenceOperationModel& operation = m_operations.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cashMovementTypeLabel(operation.movementType);
    case subtitleRole:
        return evidenceOperationSubtitle(operation);
    case amountRole:
        return moneyTnd(operation.signedContribution);
    case outgoingRole:
        // Strictly below 0, so a contribution of 0 is drawn as incoming.
        return operation.signedContribution < 0;
    case Qt::ToolTipRole:
        // The tooltip carries the title and subtitle in full, since the row may cut both. The
        // explicit QString makes the joined text a plain string before it becomes a QVariant, even
        // where Qt's string builder is enabled.
        return QString(cashMovementTypeLabel(operation.movementType) + QLatin1Char('\n')
            + evidenceOperationSubtitle(operation));
    default:
        return {};
    }
}

void CashEvidenceChainModel::clear()
{
    // An empty model is left alone, so attached views are not reset for nothing.
    if (m_operations.isEmpty())
        return;
    beginResetModel();
    m_operations.clear();
    endResetModel();
}

void CashEvidenceChainModel::append(const QList<CashEvidenceOperationModel>& operations)
{
    if (operations.isEmpty())
        return;
    const int first = int(m_operations.size());
    // The last row is inclusive: with 20 rows held and 10 added, the range is 20 to 29. An empty
    // batch would end before it starts, hence the early return.
    beginInsertRows({}, first, first + int(operations.size()) - 1);
    m_operations.append(operations);
    endInsertRows();
}

// Builds all the pages once, then starts loading. Later changes only switch pages and texts; no
// widget is rebuilt.
CashEvidenceSheet::CashEvidenceSheet(ProviderContainer& container, qint64 companyId, QWidget* host)
    : BottomSheet(host, kMaxHeight)
    , m_repository(container.read(financeRepositoryProvider))
    , m_companyId(companyId)
{
    setObjectName(QStringLiteral("cash_evidence_sheet"));
    setAccessibleName(QStringLiteral("Preuve de trésorerie"));
    // The sheet can be closed while a request is still running, and the callbacks read this flag
    // before they touch anything.
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* handle = BottomSheet::dragHandle(this);
    column->addWidget(handle);
    setDraggable(handle, kMinHeight, kInitialHeight);

    m_content = new QStackedWidget(this);
    // Pages go in as loading, claim error, claim: the order of ContentPage.
    m_content->addWidget(centred(new CircularProgressIndicator));
    m_content->addWidget(errorView(&m_claimErrorText, &m_claimRetry));
    auto* claim = new QWidget(m_content);
    auto* claimColumn = new QVBoxLayout(claim);
    claimColumn->setContentsMargins(0, 0, 0, 0);
    claimColumn->setSpacing(0);
    claimColumn->addWidget(buildHeader());
    claimColumn->addWidget(kit::divider(claim));

    m_chain = new QStackedWidget(claim);
    // Here the order is that of ChainPage: error, empty, list.
    m_chain->addWidget(errorView(&m_chainErrorText, &m_chainRetry));
    auto* empty = labelled(QStringLiteral("Aucune opération."), QStringLiteral("evidence_empty"), m_chain);
    empty->setAlignment(Qt::AlignCenter);
    m_chain->addWidget(empty);
    auto* listArea = new QWidget(m_chain);
    auto* listColumn = new QVBoxLayout(listArea);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(listArea);
    m_list->setObjectName(QStringLiteral("evidence_chain"));
    // The view does not take ownership of its model; the sheet keeps it as a member.
    m_list->setModel(&m_model);
    // A view does not own its delegate either, so the list is made its parent to have it deleted
    // with the list.
    m_list->setItemDelegate(new OperationDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for three rows, 3 * 64 = 192. This minimum is what makes the outer area scroll when the
    // sheet is low, instead of squeezing the list to nothing.
    m_list->setMinimumHeight(3 * OperationDelegate::kHeight);
    listColumn->addWidget(m_list, 1);
    // The footer sits under the list rather than in it, so the spinner or the button stays in view
    // while the rows scroll.
    m_footer = new QWidget(listArea);
    auto* footerRow = new QHBoxLayout(m_footer);
    m_footerSpinner = new CircularProgressIndicator(m_footer);
    m_footerSpinner->setFixedSize(24, 24);
    footerRow->addWidget(m_footerSpinner, 0, Qt::AlignCenter);
    m_loadMore = new QPushButton(QStringLiteral("Charger plus"), m_footer);
    m_loadMore->setObjectName(QStringLiteral("evidence_load_more"));
    m_loadMore->setProperty("variant", QStringLiteral("outlined"));
    connect(m_loadMore, &QPushButton::clicked, this, &CashEvidenceSheet::loadMore);
    footerRow->addWidget(m_loadMore, 0, Qt::AlignCenter);
    listColumn->addWidget(m_footer);
    m_chain->addWidget(listArea);
    claimColumn->addWidget(m_chain, 1);
    m_content->addWidget(claim);
    // Dragged low, the whole content scrolls so the chain keeps room of its own.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("evidence_scroll"));
    // The content is stretched to the viewport when there is room and scrolls only once the
    // viewport is smaller than its minimum height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);

    // Must come last: it calls render at once, which uses the stacks built above.
    loadClaimThenFirstPage();
}

CashEvidenceSheet::~CashEvidenceSheet() = default;

// Completes when the sheet is closed, so a caller can await the whole visit.
QCoro::Task<> CashEvidenceSheet::show(QWidget* context, ProviderContainer& container, qint64 companyId)
{
    auto* sheet = new CashEvidenceSheet(container, companyId, context);
    co_await BottomSheet::openUntilClosed(sheet);
}

// Does not wait for the closing: the sheet is returned at once while its opening task runs on its
// own.
CashEvidenceSheet* CashEvidenceSheet::open(QWidget* context, ProviderContainer& container, qint64 companyId)
{
    auto* sheet = new CashEvidenceSheet(container, companyId, context);
    fireAndForget(BottomSheet::openUntilClosed(sheet));
    return sheet;
}

// Lays out the title, the four values and the note. The title and values are left blank here, and
// render fills them once a claim is there.
QWidget* CashEvidenceSheet::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 8, 20, 12);
    column->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    auto* verified = new QLabel(header);
    verified->setPixmap(kit::icon(QStringLiteral("check_circle_outline"), incoming()).pixmap(24, 24));
    titleRow->addWidget(verified);
    m_title = labelled({}, QStringLiteral("evidence_title"), header);
    setRole(m_title, Role::sectionTitle);
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    for (const QString& label : valueLabels()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label, header), 1);
        auto* value = labelled({}, QStringLiteral("evidence_value"), header);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setRole(value, Role::emphasis);
        row->addWidget(value);
        // Appended in the order of valueLabels, so an index means the same row in both lists.
        m_values.append(value);
        column->addLayout(row);
    }
    m_note = labelled(loc(this).cashEvidenceDisclaimer(), QStringLiteral("evidence_note"), header);
    m_note->setWordWrap(true);
    setRole(m_note, Role::notice);
    setTone(m_note, Tone::neutral);
    column->addWidget(m_note);
    return header;
}

// Called once for the claim and once for the chain. Each call stores its own label and button in
// the caller's fields through the two pointers, so that render can set the right text. The box has
// no parent until a stack takes it.
QWidget* CashEvidenceSheet::errorView(QLabel** text, QPushButton** retry)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setPixmap(kit::icon(QStringLiteral("error_outline"), AppTheme::colors().error).pixmap(36, 36));
    column->addWidget(icon, 0, Qt::AlignCenter);
    auto* headline = new QLabel(QStringLiteral("Impossible de charger la preuve de trésorerie."), box);
    headline->setWordWrap(true);
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);
    *text = labelled({}, QStringLiteral("evidence_error"), box);
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignCenter);
    setRole(*text, Role::muted);
    column->addWidget(*text);
    *retry = new QPushButton(QStringLiteral("Réessayer"), box);
    (*retry)->setObjectName(QStringLiteral("evidence_retry"));
    (*retry)->setProperty("variant", QStringLiteral("outlined"));
    connect(*retry, &QPushButton::clicked, this, &CashEvidenceSheet::retry);
    column->addWidget(*retry, 0, Qt::AlignCenter);
    // The column goes between two equal stretches, which keeps the message in the middle of
    // whatever height the sheet has.
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(24, 16, 24, 16);
    outer->addStretch(1);
    outer->addLayout(column);
    outer->addStretch(1);
    return box;
}

// Both retry buttons start again from the claim, even when only the chain failed, so the new pages
// belong to a freshly read snapshot.
void CashEvidenceSheet::retry() { loadClaimThenFirstPage(); }

// Puts the sheet back to its first state before asking: no claim, no rows, no error, page 0 of 1.
// With those values loadMore refuses to run, so no page can be asked before a claim is there.
void CashEvidenceSheet::loadClaimThenFirstPage()
{
    m_loading = true;
    m_loadingMore = false;
    m_error = nullptr;
    m_claim.reset();
    m_model.clear();
    m_currentPage = 0;
    m_totalPages = 1;
    render();
    m_latest.start(
        this, m_repository->getCashEvidenceClaim(m_companyId),
        [this](const CashEvidenceClaimModel& claim) {
            if (m_closed)
                return;
            m_claim = claim;
            m_loading = false;
            // The first page is asked only now because it needs the claim's snapshot id. loadPage
            // also renders, so the certified values appear at once, above an empty list with the
            // spinner in its footer.
            loadPage(0);
        },
        [this](const std::exception_ptr& error) {
            if (m_closed)
                return;
            m_error = error;
            m_loading = false;
            render();
        });
}

void CashEvidenceSheet::loadMore()
{
    // Stops without a claim, while a page is on its way, or on the last page. Page numbers start
    // at 0: with 3 pages, page 0 leads to page 1, and at page 2 the test 2 + 1 >= 3 ends it.
    if (!m_claim || m_loadingMore || m_currentPage + 1 >= m_totalPages)
        return;
    loadPage(m_currentPage + 1);
}

// Loads one page of the chain and adds it to the rows. The claim's snapshotMaxMovementId goes with
// every page, tying them all to the state the claim was made from.
void CashEvidenceSheet::loadPage(int page)
{
    // The claim is dereferenced below, so it must be there.
    if (!m_claim)
        return;
    m_loadingMore = true;
    render();
    m_latest.start(
        this, m_repository->getCashEvidenceChain(m_companyId, page, m_claim->snapshotMaxMovementId),
        [this](const PageResponse<CashEvidenceOperationModel>& answer) {
            if (m_closed)
                return;
            // Page 0 begins the chain anew and replaces the rows; later pages are added after
            // those already shown.
            if (answer.number == 0)
                m_model.clear();
            m_model.append(answer.content);
            // The position is taken from the answer, not from the page asked for, so the next
            // request continues from what was received.
            m_currentPage = int(answer.number);
            // An empty chain may report 0 pages; it counts as 1 so that the fields keep the same
            // meaning as after a reset.
            m_totalPages = answer.totalPages == 0 ? 1 : int(answer.totalPages);
            m_loadingMore = false;
            render();
        },
        [this](const std::exception_ptr& error) {
            if (m_closed)
                return;
            // Rows already loaded stay. When a later page fails, render keeps the list and shows
            // the load button again; the error page appears only if there are no rows.
            m_error = error;
            m_loadingMore = false;
            render();
        });
}

// Derives what is visible from the state fields alone and starts no request, so it can be called
// after any change. The tests run in order of priority: loading, missing claim, then the state of
// the chain.
void CashEvidenceSheet::render()
{
    if (m_loading) {
        m_content->setCurrentIndex(loadingPage);
        return;
    }
    // Neither loading nor a claim means the claim request failed, so m_error holds its reason.
    if (!m_claim) {
        m_claimErrorText->setText(failureWords(m_error));
        m_content->setCurrentIndex(claimErrorPage);
        return;
    }
    m_content->setCurrentIndex(claimPage);
    const CashEvidenceClaimModel& claim = *m_claim;
    // A value of exactly 0 takes the first title; only a value below 0 is called negative.
    m_title->setText(claim.certifiedValue >= 0 ? QStringLiteral("Preuve certifiée — Trésorerie disponible")
                                               : QStringLiteral("Preuve certifiée — Trésorerie négative"));
    m_values.at(0)->setText(moneyTnd(claim.certifiedValue));
    m_values.at(1)->setText(moneyTnd(claim.chainTotal));
    m_values.at(2)->setText(QString::number(claim.operationsCount));
    // The confidence is rounded to no decimals and is not multiplied by 100: 98 gives "98 %".
    m_values.at(3)->setText(fixedDecimals(claim.confidence, 0) + QStringLiteral(" %"));

    const bool none = m_model.rowCount() == 0;
    // While a page is loading, an empty list is shown with its spinner, not as an error or as an
    // empty chain.
    if (m_error && none && !m_loadingMore) {
        m_chainErrorText->setText(failureWords(m_error));
        m_chain->setCurrentIndex(chainErrorPage);
        return;
    }
    if (none && !m_loadingMore) {
        m_chain->setCurrentIndex(emptyPage);
        return;
    }
    m_chain->setCurrentIndex(listPage);
    const bool further = m_currentPage + 1 < m_totalPages;
    // The footer shows the spinner or the button, never both. At page 0 of 3 the button is there,
    // during a load only the spinner, and at page 2 the whole footer is hidden.
    m_footer->setVisible(further || m_loadingMore);
    m_footerSpinner->setVisible(m_loadingMore);
    m_loadMore->setVisible(!m_loadingMore && further);
}

// Names the visible state from the two stacks, not from the loading flags. The inner stack counts
// only when the claim page is up, and "chain" also covers the wait for the first page.
QString CashEvidenceSheet::view() const
{
    switch (m_content->currentIndex()) {
    case loadingPage:
        return QStringLiteral("loading");
    case claimErrorPage:
        return QStringLiteral("claimError");
    default:
        break;
    }
    switch (m_chain->currentIndex()) {
    case chainErrorPage:
        return QStringLiteral("chainError");
    case emptyPage:
        return QStringLiteral("empty");
    default:
        return QStringLiteral("chain");
    }
}

QString CashEvidenceSheet::title() const { return m_title->text(); }

QList<std::pair<QString, QString>> CashEvidenceSheet::valueRows() const
{
    QList<std::pair<QString, QString>> rows;
    // Pairs each label with its value by index; the values are blank until a claim has been
    // rendered.
    for (int i = 0; i < m_values.size(); ++i)
        rows.append({ valueLabels().at(i), m_values.at(i)->text() });
    return rows;
}

QString CashEvidenceSheet::note() const { return m_note->text(); }

// Gives the text of the error page now showing, or an empty string in the other views, even if a
// label still holds an earlier message.
QString CashEvidenceSheet::errorText() const
{
    const QString shown = view();
    if (shown == QLatin1String("claimError"))
        return m_claimErrorText->text();
    if (shown == QLatin1String("chainError"))
        return m_chainErrorText->text();
    return {};
}

// Outside the claim error this is the chain's button, even in views where it is hidden.
QPushButton* CashEvidenceSheet::retryButton() const
{
    return view() == QLatin1String("claimError") ? m_claimRetry : m_chainRetry;
}

} // namespace zantiro
