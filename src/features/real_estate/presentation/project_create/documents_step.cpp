// The wizard's documents step and its side cards.
#include "features/real_estate/presentation/project_create/documents_step.h"

#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/category_picker_dialog.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/documents_step_parts.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

using namespace project_create;

} // namespace

// Builds the lasting widgets once, then refreshes them from one function, render(), which reads
// the controller's list, applies the filters and the page, and passes the result to the list, the
// pager and the side cards. A notification from the controller, a filter or page change, a new
// project or a width crossing kTableFrom leads there. m_filters and m_page hold what was asked
// for, while m_shown holds the page really displayed. Building must be finished before the first
// render(), which uses the built widgets without null checks.
DocumentsStep::DocumentsStep(ProviderContainer& container, std::function<void()> saveDraft, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_holder(container.notifier(realEstateProjectDocumentsControllerProvider))
    , m_picker(container.read(filePickerProvider))
    , m_clock(container.read(clockProvider))
    , m_saveDraft(std::move(saveDraft))
{
    setObjectName(QStringLiteral("documentsStep"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    // Both panels share one column and setProject() shows exactly one of them, so neither is ever
    // taken out of the layout.
    m_saveFirst = buildSaveFirst();
    box->addWidget(m_saveFirst, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_content = buildContent();
    box->addWidget(m_content);
    box->addStretch(1);
    buildSideCards();
    // Subscribed once the widgets exist, because a notification runs render(). The callback
    // captures a plain this, so the subscription is a member and shares the step's lifetime.
    m_subscription
        = container.listen(realEstateProjectDocumentsControllerProvider, [this](const auto&) { render(); });
    // Shows the save panel and, as m_rendered is still false, forces the first render().
    setProject(std::nullopt);
}

// The button here only runs the callback given to the constructor. The panel gives way to the
// content when the owner later calls setProject() with an id.
QWidget* DocumentsStep::buildSaveFirst()
{
    QFrame* frame = documentsFrame(QStringLiteral("documentsSaveFirst"), this);
    frame->setMaximumWidth(480);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(iconLabel(QStringLiteral("folder"), kAccent, 40, frame), 0, Qt::AlignHCenter);
    auto* title = wrapped(QStringLiteral("Enregistrez d'abord le projet"), frame, Role::sectionTitle);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text
        = wrapped(QStringLiteral("Le dossier documentaire est rattaché à un projet existant. Enregistrez un "
                                 "brouillon depuis l'étape 1 pour ajouter des documents."),
            frame);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* save = new QPushButton(QStringLiteral("Enregistrer brouillon maintenant"), frame);
    save->setObjectName(QStringLiteral("documentsSaveDraft"));
    save->setProperty("variant", QStringLiteral("outlined"));
    connect(save, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the button does nothing.
        if (m_saveDraft)
            m_saveDraft();
    });
    column->addWidget(save, 0, Qt::AlignHCenter);
    return frame;
}

// Creates the parts that live as long as the step and keeps in members those render() must reach
// later. Whatever depends on the documents gets only a starting value here.
QWidget* DocumentsStep::buildContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("documentsBanner"));
    setRole(banner, Role::notice);
    setTone(banner, Tone::info);
    auto* bannerLine = new QHBoxLayout(banner);
    bannerLine->setContentsMargins(16, 12, 16, 12);
    bannerLine->setSpacing(12);
    bannerLine->addWidget(iconLabel(QStringLiteral("info"), kAccent, 22, banner), 0, Qt::AlignTop);
    auto* invite
        = wrapped(QStringLiteral("Vous pouvez ajouter les documents maintenant ou compléter votre dossier "
                                 "ultérieurement — ils seront disponibles dans tout l'ERP."),
            banner);
    bannerLine->addWidget(invite, 1);
    bannerLine->addWidget(iconLabel(QStringLiteral("schedule"), kAccent, 18, banner), 0, Qt::AlignVCenter);
    auto* minutes = new QLabel(QStringLiteral("2 min"), banner);
    setRole(minutes, Role::emphasis);
    setInk(minutes, kAccent);
    bannerLine->addWidget(minutes, 0, Qt::AlignVCenter);
    column->addWidget(banner);

    column->addWidget(documentsHeading(QStringLiteral("1. Catégories de documents"), content));
    QList<QWidget*> cards;
    for (const DocumentCategory& category : documentCategories()) {
        // A copy for the tap handler, which runs long after the loop variable is gone.
        const QString code = category.code;
        auto* card = new TapArea(
            [this, code] {
                // A second tap on the selected card lifts the filter: with "A" selected, tapping
                // "A" gives nullopt, while tapping "B" moves the filter to "B".
                setCategoryFilter(m_filters.category == code ? std::nullopt : std::optional(code));
            },
            content);
        card->setObjectName(QStringLiteral("documentCategoryCard_") + code);
        card->setFocusPolicy(Qt::StrongFocus);
        card->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        line->addWidget(
            iconLabel(category.icon, documentCategoryColor(category), 22, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* label = new QLabel(category.label, card);
        setRole(label, Role::strong);
        texts->addWidget(label);
        auto* count = new QLabel(documentCountText(0), card);
        count->setObjectName(QStringLiteral("documentCategoryCount"));
        setRole(count, Role::caption);
        texts->addWidget(count);
        line->addLayout(texts, 1);
        // Keyed by code, so render() can update card and count without searching the child
        // widgets.
        m_categoryCards.append({ code, card });
        m_categoryCounts.append({ code, count });
        cards.append(card);
    }
    column->addWidget(new ColumnsGrid(cards, 4, content));

    column->addWidget(documentsHeading(QStringLiteral("2. Ajouter des documents"), content));
    // The picker is dereferenced here, so filePickerProvider must have given one.
    m_dropzone = new UploadDropzone(*m_picker,
        { .allowedExtensions = acceptedDocumentExtensions(),
            .maxBytes = kMaxDocumentBytes,
            // The list as it stands now, as the dropzone was offered with it.
            .onFilesSelected = [this](QList<PickedFile> files) { handleFilesPicked(documents(), files); },
            .onError = [this](QString message) { SnackbarUtil::showError(this, message); } },
        content);
    column->addWidget(m_dropzone);

    column->addWidget(documentsHeading(QStringLiteral("3. Liste des documents"), content));
    column->addWidget(buildFilterRow());
    // An empty layout that holds the list's place between filters and pager, so the list can be
    // swapped without touching the rest of the column.
    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listSlot);
    column->addWidget(buildPagination());
    return content;
}

// Ties each control to one field of m_filters and ends in filtersChanged(). The handlers listen to
// signals that only the user's own input raises, so render() can set the drop-downs without
// starting another round.
QWidget* DocumentsStep::buildFilterRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("documentsFilters"));
    auto* flow = new FlowLayout(row, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("documentsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un document..."));
    m_search->addAction(kit::icon(QStringLiteral("search"), kit::kSlate), QLineEdit::LeadingPosition);
    m_search->setMinimumWidth(220);
    // Unlike textChanged, textEdited is not emitted by setText(): a text set from code leaves
    // m_filters.search as it was.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_filters.search = text;
        filtersChanged();
    });
    flow->addWidget(m_search);

    auto combo = [row](const QString& name, const QString& none) {
        auto* box = new QComboBox(row);
        box->setObjectName(name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The invalid QVariant stands for no filter. This entry must stay at index 0, which
        // render() selects when a filter is nullopt.
        box->addItem(none, QVariant());
        return box;
    };
    m_categoryCombo = combo(QStringLiteral("documentsCategoryFilter"), QStringLiteral("Toutes catégories"));
    for (const DocumentCategory& category : documentCategories())
        m_categoryCombo->addItem(category.label, category.code);
    // Label and stored value are both upper case: an extension listed as "pdf" sets m_filters.type
    // to "PDF", so whatever compares it must allow for the case.
    m_typeCombo = combo(QStringLiteral("documentsTypeFilter"), QStringLiteral("Tous types"));
    for (const QString& extension : acceptedDocumentExtensions())
        m_typeCombo->addItem(extension.toUpper(), extension.toUpper());
    m_statusCombo = combo(QStringLiteral("documentsStatusFilter"), QStringLiteral("Tous statuts"));
    // These words are both the label and the filter's value, so rewording one also changes what
    // filteredDocuments() is asked to match.
    for (const char16_t* status : { u"Nouveau", u"Mis à jour", u"Actif" })
        m_statusCombo->addItem(QString::fromUtf16(status), QString::fromUtf16(status));
    // Validity, not emptiness, marks the unfiltered entry: an entry holding an empty string would
    // still count as a filter.
    auto chosen = [](QComboBox* box, int index) {
        const QVariant data = box->itemData(index);
        return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    };
    // currentIndexChanged would also fire on render()'s setCurrentIndex(), which would send the
    // user back to the first page and enter render() again.
    connect(m_categoryCombo, &QComboBox::activated, this, [this, chosen](int index) {
        m_filters.category = chosen(m_categoryCombo, index);
        filtersChanged();
    });
    connect(m_typeCombo, &QComboBox::activated, this, [this, chosen](int index) {
        m_filters.type = chosen(m_typeCombo, index);
        filtersChanged();
    });
    connect(m_statusCombo, &QComboBox::activated, this, [this, chosen](int index) {
        m_filters.status = chosen(m_statusCombo, index);
        filtersChanged();
    });
    flow->addWidget(labelledField(QStringLiteral("Catégorie"), m_categoryCombo, row));
    flow->addWidget(labelledField(QStringLiteral("Type"), m_typeCombo, row));
    flow->addWidget(labelledField(QStringLiteral("Statut"), m_statusCombo, row));
    return row;
}

// Leaves the labels blank: render() fills them, enables the arrows and hides the whole row when
// the filters let nothing through.
QWidget* DocumentsStep::buildPagination()
{
    m_pagination = new QWidget(this);
    m_pagination->setObjectName(QStringLiteral("documentsPagination"));
    auto* line = new QHBoxLayout(m_pagination);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_range = new QLabel(m_pagination);
    m_range->setObjectName(QStringLiteral("documentsRange"));
    line->addWidget(m_range, 1);
    auto arrow = [this](const QString& icon, const QString& name, const QString& tip) {
        auto* button = new QToolButton(m_pagination);
        button->setObjectName(name);
        button->setIcon(kit::icon(icon, kit::kInk));
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    // Arrows follow the reading direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Only the icons swap; m_previous still lowers the page number in a right-to-left layout. The
    // direction is read once, while building.
    m_previous = arrow(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"),
        QStringLiteral("documentsPrevious"), QStringLiteral("Page précédente"));
    m_next = arrow(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
        QStringLiteral("documentsNext"), QStringLiteral("Page suivante"));
    m_pageLabel = new QLabel(m_pagination);
    m_pageLabel->setObjectName(QStringLiteral("documentsPageLabel"));
    // Steps from the page on screen, not from m_page, which may lie past the end once the list has
    // shrunk. With m_page at 4 and page 2 shown, this goes to 1 rather than 3.
    connect(m_previous, &QToolButton::clicked, this, [this] { setPage(m_shown.page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_shown.page + 1); });
    line->addWidget(m_previous);
    line->addWidget(m_pageLabel);
    line->addWidget(m_next);
    return m_pagination;
}

// Two of the cards follow the documents and keep handles in members for renderSideCards(); the
// other two hold fixed text.
void DocumentsStep::buildSideCards()
{
    // Created without a parent and left out of the step's own layout: sideColumn() hands it out,
    // and the widget it is placed in becomes its owner.
    m_sideColumn = new QWidget;
    m_sideColumn->setObjectName(QStringLiteral("documentsSideCards"));
    auto* box = new QVBoxLayout(m_sideColumn);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);

    m_summary
        = new SidebarCard(QStringLiteral("summarize"), QStringLiteral("Résumé des documents"), m_sideColumn);
    m_summary->setObjectName(QStringLiteral("documentsSummaryCard"));
    m_summaryHolder = new QWidget(m_summary);
    m_summaryRows = new QVBoxLayout(m_summaryHolder);
    m_summaryRows->setContentsMargins(0, 0, 0, 0);
    m_summaryRows->setSpacing(8);
    m_summary->body()->addWidget(m_summaryHolder);

    m_required = new SidebarCard(
        QStringLiteral("checklist"), QStringLiteral("Documents indispensables"), m_sideColumn);
    m_required->setObjectName(QStringLiteral("requiredDocumentsCard"));
    // One mark per entry, in the order of requiredDocuments(). renderSideCards() pairs the two by
    // index, so skipping an entry here would shift the later marks.
    for (const RequiredDocument& required : requiredDocuments()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* mark = new QLabel(m_required);
        mark->setFixedSize(16, 16);
        line->addWidget(mark, 0, Qt::AlignTop);
        line->addWidget(wrapped(required.label, m_required), 1);
        m_required->body()->addLayout(line);
        m_requiredMarks.append({ required.label, mark });
    }

    auto* why = new SidebarCard(
        QStringLiteral("help_outline"), QStringLiteral("Pourquoi ces documents ?"), m_sideColumn);
    why->setObjectName(QStringLiteral("documentsWhyCard"));
    why->body()->addWidget(wrapped(QStringLiteral("Ces documents sont essentiels pour :"), why));
    for (const char16_t* reason :
        { u"sécuriser votre projet", u"respecter la réglementation", u"justifier les coûts et budgets",
            u"faciliter le suivi du chantier", u"préparer les ventes et contrats" })
        why->body()->addWidget(new WhyLine(QString::fromUtf16(reason), why));

    auto* next = new NextStepCard(QStringLiteral("checklist"), QStringLiteral("Tout est-il cohérent ?"),
        QStringLiteral("Le système analysera automatiquement les informations, le budget, le planning et les "
                       "documents avant la création définitive du projet."),
        m_sideColumn);
    next->setObjectName(QStringLiteral("documentsNextStepCard"));

    // Sets the order on screen and is what sideCards() returns. A card left out would still be a
    // child of the column but have no place in its layout.
    m_sideCards = { m_summary, m_required, why, next };
    for (QWidget* card : std::as_const(m_sideCards))
        box->addWidget(card);
}

// Suited to repeated calls: the holder is told whenever an id is given, but the step redraws
// itself only if the id changed or nothing was rendered yet.
void DocumentsStep::setProject(std::optional<qint64> projectId)
{
    // Worked out before m_projectId is overwritten, or no change would ever be seen. m_rendered
    // covers the constructor's call, where nullopt is compared with the initial nullopt.
    const bool changed = !m_rendered || m_projectId != projectId;
    m_projectId = projectId;
    m_saveFirst->setVisible(!projectId);
    m_content->setVisible(projectId.has_value());
    // The holder lists this project from now on; the same one again reloads nothing.
    if (projectId && m_holder)
        m_holder->setProject(*projectId);
    if (changed)
        render();
}

// Returns a list of its own, which callers can keep across a reload. A missing controller and a
// state without a value both give an empty list, so neither can be told from a project with no
// documents.
QList<Attachment> DocumentsStep::documents() const
{
    if (!m_holder)
        return {};
    const QList<Attachment>* held = m_holder->state().value();
    return held ? *held : QList<Attachment>();
}

// Gives nullptr for a code that has no card.
TapArea* DocumentsStep::categoryCard(const QString& code) const
{
    for (const auto& [cardCode, card] : m_categoryCards)
        if (cardCode == code)
            return card;
    return nullptr;
}

// Leaves search, type and status in force; nullopt lifts the category. Card and drop-down both
// follow in render(), so neither is set here.
void DocumentsStep::setCategoryFilter(std::optional<QString> code)
{
    m_filters.category = std::move(code);
    filtersChanged();
}

// Stores the page as asked, with no range check. documentPage() settles which page is shown, and
// its answer lands in m_shown, so m_page and m_shown.page can differ.
void DocumentsStep::setPage(int page)
{
    m_page = page;
    render();
}

void DocumentsStep::filtersChanged()
{
    // The old page number means nothing in a new result: page 5 may not exist once a search leaves
    // three documents.
    m_page = 0;
    render();
}

void DocumentsStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Compares sides of the limit, so dragging the window does not render at each pixel. m_wide
    // starts true: a first width of 700 triggers nothing, 639 flips it and 640 flips it back.
    const bool wide = width() >= kTableFrom;
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

// Uses the whole list for the counts and side cards, and the filtered one for the list and pager.
// It changes neither the filters nor m_page, so it can be called again at will.
void DocumentsStep::render()
{
    m_rendered = true;
    const QList<Attachment> all = documents();
    // Counted over the whole list, so picking one category does not bring the other cards down to
    // zero.
    for (const auto& [code, label] : std::as_const(m_categoryCounts)) {
        const int count = int(std::ranges::count_if(all,
            [&code = code](const Attachment& document) { return documentCategoryCode(document) == code; }));
        label->setText(documentCountText(count));
    }
    for (const auto& [code, card] : std::as_const(m_categoryCards)) {
        const QColor color = documentCategoryColor(documentCategoryOf(code));
        const bool selected = m_filters.category == code;
        card->setProperty("selected", selected);
        setRole(card, Role::panel);
        // A picked category takes its own colour, which the server sends; the others none.
        AccentEdge::set(card, selected ? color : QColor(), { .fill = 0.10 });
    }
    // The drop-downs show the filters, whichever way they were set.
    auto show = [](QComboBox* box, const std::optional<QString>& value) {
        // nullopt maps to the unfiltered first entry. A value the box lacks gives -1, which leaves
        // it with nothing selected while the filter still applies.
        const int index = value ? box->findData(*value) : 0;
        if (box->currentIndex() != index)
            box->setCurrentIndex(index);
    };
    show(m_categoryCombo, m_filters.category);
    show(m_typeCombo, m_filters.type);
    show(m_statusCombo, m_filters.status);

    // Filtering comes before paging, so the page numbers count matching documents only. The time
    // is read again at each render.
    const QList<Attachment> filtered = filteredDocuments(all, m_filters, m_clock->now());
    m_shown = documentPage(filtered, m_page);
    renderList(m_shown.items);
    m_pagination->setVisible(!filtered.isEmpty());
    m_range->setText(m_shown.rangeText);
    // Pages count from 0 in the code and from 1 on screen. With three pages, page 0 reads "1 / 3"
    // and only Next is enabled; page 2 reads "3 / 3", and 2 < 2 turns Next off.
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_shown.page + 1).arg(m_shown.pageCount));
    m_previous->setEnabled(m_shown.page >= 1);
    m_next->setEnabled(m_shown.page < m_shown.pageCount - 1);
    renderSideCards(all);
}

// Rebuilds the summary rows, whose number varies with the categories in use, but only updates the
// required marks, whose number is fixed. The plain copies behind summaryLines() and
// requiredLines() are refilled in the same pass.
void DocumentsStep::renderSideCards(const QList<Attachment>& documents)
{
    // takeAt(0) hands over one item at a time and returns null once the layout is empty. Deleting
    // an item does not delete its widget, so the row needs its own deleteLater().
    while (QLayoutItem* item = m_summaryRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of sight at once: it would show until deleted.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_summaryLines.clear();
    auto addRow = [this](const QString& label, const QString& value) {
        auto* row = new SidebarInfoRow(QString(), label, m_summaryHolder);
        row->setValue(value);
        m_summaryRows->addWidget(row);
        m_summaryLines.append(label + QStringLiteral(": ") + value);
    };
    addRow(QStringLiteral("Nombre de documents"), QString::number(documents.size()));
    for (const DocumentCategory& category : documentCategories()) {
        const int count = int(std::ranges::count_if(documents, [&category](const Attachment& document) {
            return documentCategoryCode(document) == category.code;
        }));
        // A category without documents gets no row. With two in use, the summary has five rows:
        // the total, those two, the weight and the last update.
        if (count > 0)
            addRow(category.label, QString::number(count));
    }
    addRow(QStringLiteral("Poids total"), totalWeightText(documents));
    addRow(QStringLiteral("Dernière mise à jour"), lastUpdateText(documents));

    m_requiredState.clear();
    // The index also picks the label from m_requiredMarks, so both lists must keep the same length
    // and order.
    for (int i = 0; i < requiredDocuments().size(); ++i) {
        const RequiredDocument& required = requiredDocuments().at(i);
        const bool present = hasRequiredDoc(documents, required.keywords);
        QLabel* mark = m_requiredMarks.at(i).second;
        const QString icon = present ? QStringLiteral("check_circle") : QStringLiteral("warning_amber");
        mark->setPixmap(kit::icon(icon, present ? kWizardGreen : kWizardOrange).pixmap(QSize(16, 16)));
        mark->setProperty("iconName", icon);
        m_requiredState.append({ required.label, present });
    }
}

// The rows as last rendered, each as label, colon and value, such as "Nombre de documents: 3".
QStringList DocumentsStep::summaryLines() const { return m_summaryLines; }

QList<std::pair<QString, bool>> DocumentsStep::requiredLines() const { return m_requiredState; }

} // namespace zantiro
