/*
 * Assembles the label page and turns its panels' state into a print request. A mode chip decides
 * whether the ticked articles or a chosen family feed the request, and shows the matching card.
 * Changes in the selection, the family, the mode or the controller's state all lead to
 * updateGenerate(), which alone sets the button and the hint. A click runs generate(), which
 * builds the request and starts a coroutine that waits for the PDF and then prints it.
 */
#include "features/printing/labels/presentation/label_print_page.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/section_card.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/printing/labels/controllers/label_controller.h"
#include "features/printing/labels/label_providers.h"
#include "features/printing/labels/presentation/label_article_grid.h"
#include "features/printing/labels/presentation/label_articles_panel.h"
#include "features/printing/labels/presentation/label_family_panel.h"
#include "features/printing/labels/presentation/label_layout_panel.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

namespace zantiro {

namespace {

// The sheet, then the print dialog over the page, unless the page has gone meanwhile.
QCoro::Task<> generateAndPrint(LabelController* controller, PdfPrintService* printer,
    LabelPrintRequestDto request, QPointer<QWidget> page)
{
    QCoro::Task<QByteArray> generating = controller->generatePdf(std::move(request));
    const QByteArray bytes = co_await generating;
    // The page may have been destroyed during the wait. The QPointer is null in that case, and the
    // dialog would have no parent, so the bytes are dropped.
    if (!page)
        co_return;
    QCoro::Task<> printing = printer->printPdf(bytes, QStringLiteral("Document"), page.data());
    co_await printing;
}

} // namespace

// The panels, the button and the hint must all exist before the connections at the end, since
// updateGenerate() uses them without testing for null.
LabelPrintPage::LabelPrintPage(ProviderContainer& container, bool canGoBack, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(labelControllerProvider))
{
    setObjectName(QStringLiteral("labelPrintPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar
        = new PageAppBar(QStringLiteral("Étiquettes (A4)"), {}, canGoBack, this, PageAppBar::Look::filled);
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("labelPrintScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(16);
    const QColor accent = AppTheme::colors().primary;

    content->addWidget(new SectionCard(
        QStringLiteral("tune"), accent, QStringLiteral("Mode"), QString(), buildModeSelector(), body));
    m_articles = new LabelArticlesPanel(container, body);
    m_articlesCard = new SectionCard(QStringLiteral("inventory_2"), accent,
        QStringLiteral("Articles (cocher pour sélectionner)"), QString(), m_articles, body);
    content->addWidget(m_articlesCard);
    m_family = new LabelFamilyPanel(container, body);
    m_familyCard = new SectionCard(
        QStringLiteral("category"), accent, QStringLiteral("Par famille"), QString(), m_family, body);
    // Matches the articles chip, which buildModeSelector() checks at the start. Later switches go
    // through setArticlesMode().
    m_familyCard->hide();
    content->addWidget(m_familyCard);
    m_layout = new LabelLayoutPanel(body);
    content->addWidget(new SectionCard(
        QStringLiteral("segment"), accent, QStringLiteral("Mise en page"), QString(), m_layout, body));

    m_generate = new QPushButton(body);
    m_generate->setObjectName(QStringLiteral("labelGenerate"));
    m_generate->setIcon(MaterialIcons::icon(QStringLiteral("picture_as_pdf"), AppTheme::colors().onPrimary));
    m_generate->setMinimumHeight(44);
    connect(m_generate, &QPushButton::clicked, this, &LabelPrintPage::generate);
    content->addWidget(m_generate);
    m_hint = new QLabel(
        QStringLiteral(
            "Astuce : coche des articles (mode sélection) ou choisis une famille (mode critères)."),
        body);
    m_hint->setObjectName(QStringLiteral("labelHint"));
    m_hint->setWordWrap(true);
    setRole(m_hint, Role::caption);
    content->addWidget(m_hint);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // The connection below reports only later edits, so the starting currency is handed over once
    // by hand.
    m_articles->setCurrency(m_layout->form().currency);
    connect(m_layout, &LabelLayoutPanel::currencyChanged, m_articles, &LabelArticlesPanel::setCurrency);
    connect(m_articles, &LabelArticlesPanel::selectionChanged, this, &LabelPrintPage::updateGenerate);
    connect(m_family, &LabelFamilyPanel::familyChanged, this, &LabelPrintPage::updateGenerate);
    // Generation starts and ends in the controller, so the button follows its state through this
    // subscription, which is kept in a member of the page.
    m_generating
        = m_container.listen(labelControllerProvider, [this](const LabelState&) { updateGenerate(); });
    // Gives the button its first text, as it was created without one, and sets the first state of
    // the hint.
    updateGenerate();
}

LabelPrintPage::~LabelPrintPage() = default;

QWidget* LabelPrintPage::buildModeSelector()
{
    auto* selector = new QWidget(this);
    auto* row = new QHBoxLayout(selector);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A button group is exclusive by default, so checking one chip unchecks the other.
    auto* group = new QButtonGroup(selector);
    m_articlesChip = new ChoiceChip(QStringLiteral("Sélection articles"), selector);
    m_articlesChip->setObjectName(QStringLiteral("labelModeArticles"));
    m_articlesChip->setChecked(true);
    m_familyChip = new ChoiceChip(QStringLiteral("Par famille"), selector);
    m_familyChip->setObjectName(QStringLiteral("labelModeFamily"));
    for (ChoiceChip* chip : { m_articlesChip, m_familyChip }) {
        group->addButton(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    // clicked answers to the user and not to setChecked(), so the initial check triggers nothing.
    // This matters because the cards don't exist yet when the selector is built.
    connect(m_articlesChip, &QAbstractButton::clicked, this, [this] { setArticlesMode(true); });
    connect(m_familyChip, &QAbstractButton::clicked, this, [this] { setArticlesMode(false); });
    return selector;
}

// Only shows and hides the cards. Both panels live on, so ticks and the chosen family are still
// there after switching away and back.
void LabelPrintPage::setArticlesMode(bool articles)
{
    m_articlesMode = articles;
    m_articlesCard->setVisible(articles);
    m_familyCard->setVisible(!articles);
    updateGenerate();
}

// The number of columns follows the width of the whole page, not that of the grid inside its card.
// A page 1000 pixels wide gives 1000 / 332, so 3 columns.
void LabelPrintPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_articles->setColumns(LabelArticleGrid::columnsFor(event->size().width()));
}

// Only the current mode counts: articles ticked earlier don't enable the button in family mode,
// nor does a chosen family in article mode.
bool LabelPrintPage::canGenerate() const
{
    return m_articlesMode ? m_articles->selection().anyTicked() : m_family->family().has_value();
}

// Works everything out afresh from the controller and the panels, so it can be called at any time
// and in any order.
void LabelPrintPage::updateGenerate()
{
    const bool generating = m_controller->state().isGenerating;
    m_generate->setText(generating ? QStringLiteral("Génération...") : QStringLiteral("Générer le PDF"));
    // The button is also off while a sheet is being generated, so a second click can't start
    // another. The hint depends on the choice alone and doesn't reappear during generation.
    m_generate->setEnabled(!generating && canGenerate());
    m_hint->setVisible(!canGenerate());
}

// Builds the request from the fields as they are at the click; edits made while the PDF is being
// generated don't affect it.
void LabelPrintPage::generate()
{
    LabelPrintRequestDto request;
    request.spec = m_layout->form().toSpec();
    if (m_articlesMode) {
        // Takes the ticks of all pages visited, not only those of the page on show. Each ticked id
        // becomes one item.
        for (qint64 id : m_articles->selection().ticked())
            request.items.append(LabelItemDto { id, 1 });
    } else {
        // The button is normally disabled without a family, but the value is optional, so it is
        // tested before its id is read. Returning here means no request is started.
        const std::optional<Famille> family = m_family->family();
        if (!family) {
            SnackbarUtil::showError(this, QStringLiteral("Choisis une famille avant de générer."));
            return;
        }
        request.categoryId = family->id;
        const QString search = m_family->searchField()->text().trimmed();
        // A blank field leaves the search unset, so the request doesn't carry an empty text.
        if (!search.isEmpty())
            request.search = search;
        request.maxItems = readLabelInteger(m_family->maxField()->text());
    }
    PdfPrintService* printer = m_container.read(pdfPrintServiceProvider);
    // There is nothing to do on success. An exception from generating or from printing ends the
    // same coroutine, so both are reported by this one handler.
    startTask(
        this, generateAndPrint(m_controller, printer, std::move(request), this), [] {},
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, QStringLiteral("Erreur: ") + failureWords(error));
        });
}

} // namespace zantiro
