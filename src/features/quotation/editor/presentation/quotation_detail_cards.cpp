// The quotation editor's three cards above the header: the workflow's steps, the documents that
// followed and the PDF, made again when the quotation or its orders change.
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <initializer_list>

namespace zantiro {

namespace {

// The parent may be null: buildPrintBar() passes none, and the frame gets its parent when
// rebuildCards() adds it to the cards' column.
QFrame* card(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1StringView(name));
    setRole(frame, Role::card);
    return frame;
}

} // namespace

// An empty number counts as none. Number "D12" gives "Devis D12"; without a number, id 7 gives
// "Devis #7", and a missing id falls back to 0.
QString QuotationDetailPage::pdfTitle(const Quotation& quotation)
{
    if (quotation.number && !quotation.number->isEmpty())
        return QStringLiteral("Devis ") + *quotation.number;
    return QStringLiteral("Devis #") + QString::number(quotation.id.value_or(0));
}

// Picks number or id by the same rule as pdfTitle(), but without the "#": id 7 gives
// "devis-7.pdf".
QString QuotationDetailPage::pdfFileName(const Quotation& quotation)
{
    const QString key = quotation.number && !quotation.number->isEmpty()
        ? *quotation.number
        : QString::number(quotation.id.value_or(0));
    return QStringLiteral("devis-") + key + QStringLiteral(".pdf");
}

// Replaces all cards at once, but only when the quotation or the number of orders differs from
// what was last shown. Calls with nothing new return early, so refresh() can call this freely
// without losing the cards' state.
void QuotationDetailPage::rebuildCards()
{
    if (m_cardsShownFor == m_quotation && m_cardsOrders == m_orders.size())
        return;
    m_cardsShownFor = m_quotation;
    m_cardsOrders = m_orders.size();
    // Old cards are hidden at once because deleteLater() waits for the event loop, which also
    // keeps a card alive while one of its own handlers is still running.
    for (QWidget* old : std::initializer_list<QWidget*> { m_banner, m_linkedDocs, m_printCard }) {
        if (!old)
            continue;
        m_cardsColumn->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Cleared before building, since a builder may return null and leave its pointer unset; the
    // next rebuild would otherwise touch a deleted card. The print actions are a child of the
    // print card and go with it.
    m_banner = nullptr;
    m_linkedDocs = nullptr;
    m_printCard = nullptr;
    m_printActions = nullptr;
    // The builders dereference m_quotation unchecked, so this test must come first. The braced
    // list runs them left to right, which fixes the order on screen.
    if (m_params.id && m_quotation) {
        for (QWidget* built : { buildWorkflowBanner(), buildLinkedDocs(), buildPrintBar() })
            if (built)
                m_cardsColumn->addWidget(built);
    }
    m_cardsBox->setVisible(m_cardsColumn->count() > 0);
    tabInReadingOrder(m_cardsBox);
}

QWidget* QuotationDetailPage::buildWorkflowBanner()
{
    // The step's callback is kept by the banner, so it checks that the page still exists before
    // using it.
    QPointer<QuotationDetailPage> self = this;
    QList<WorkflowStep> steps;
    // Prepared manufacturing is tested first, as it alone makes the step open the orders;
    // manufacturing that is required but not prepared shows the same steps without a tap.
    if (m_quotation->manufacturingPrepared)
        steps = WorkflowProgressBanner::manufacturing(0, [self] {
            if (self)
                self->viewOrders();
        });
    else if (m_quotation->requiresManufacturing)
        steps = WorkflowProgressBanner::manufacturing(0);
    else
        steps = WorkflowProgressBanner::direct(0);
    m_banner = new WorkflowProgressBanner(std::move(steps));
    m_banner->setObjectName(QStringLiteral("quotationWorkflowBanner"));
    return m_banner;
}

QWidget* QuotationDetailPage::buildLinkedDocs()
{
    if (!m_quotation->manufacturingPrepared)
        return nullptr;
    LinkedDoc orders { QStringLiteral("OF"), std::nullopt, QStringLiteral("factory"), {} };
    // Without orders the entry keeps no number and no tap. With them it shows the first order's
    // id, so orders 41 and 42 read "#41", and a tap opens the orders view.
    if (!m_orders.isEmpty()) {
        QPointer<QuotationDetailPage> self = this;
        orders.number = QStringLiteral("#") + QString::number(m_orders.first().id.value_or(0));
        orders.onTap = [self] {
            if (self)
                self->viewOrders();
        };
    }
    auto* docs = new LinkedDocumentsCard({ orders });
    docs->setObjectName(QStringLiteral("quotationLinkedDocs"));
    // Deleted directly, as it has no parent and was never shown; m_linkedDocs stays null.
    if (docs->isEmpty()) {
        delete docs;
        return nullptr;
    }
    m_linkedDocs = docs;
    return docs;
}

QWidget* QuotationDetailPage::buildPrintBar()
{
    if (!m_quotation->id)
        return nullptr;
    QFrame* frame = card(nullptr, "quotationPrintCard");
    auto* column = new QVBoxLayout(frame);
    auto* heading = new QHBoxLayout;
    auto* glyph = new QLabel(frame);
    glyph->setPixmap(AppIcons::icon(AppIcon::print).pixmap(QSize(18, 18)));
    auto* title = new QLabel(QStringLiteral("Document PDF"), frame);
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(glyph);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    std::shared_ptr<GenerateQuotationPdfUseCase> generate
        = m_container.read(generateQuotationPdfUseCaseProvider);
    const qint64 id = *m_quotation->id;
    PrintActionsWidget::Options options;
    // Captures the shared use case and a copy of the id, so making the PDF does not depend on the
    // page or on m_quotation, which may be replaced meanwhile.
    options.loadBytes = [generate, id] { return generate->call(id); };
    options.fileName = pdfFileName(*m_quotation);
    options.title = pdfTitle(*m_quotation);
    options.showPreview = true;
    options.documentKey = id;
    m_printActions = new PrintActionsWidget(m_container, std::move(options), frame);
    m_printActions->setObjectName(QStringLiteral("quotationPrintActions"));
    column->addWidget(m_printActions);
    m_printCard = frame;
    return frame;
}

} // namespace zantiro
