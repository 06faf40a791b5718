// The wizard's documents step and its side cards.
#include "features/real_estate/presentation/project_create/documents_step.h"

#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/category_picker_dialog.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"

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

const QColor kUpdatedAmber { 0xF5, 0x9E, 0x0B };
constexpr int kTableWidth = 900;
constexpr int kNameWidth = 220;

QColor documentCategoryColor(const DocumentCategory& category) { return QColor::fromRgba(category.argb); }

QColor documentStatusColor(const QString& status)
{
    if (status == QStringLiteral("Nouveau"))
        return kAccent;
    if (status == QStringLiteral("Mis à jour"))
        return kUpdatedAmber;
    return kWizardGrey;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = wrapped(text, parent, QStringLiteral("font-weight: 700; font-size: 15px;"));
    label->setObjectName(QStringLiteral("documentsHeading"));
    return label;
}

StatusBadge* categoryChip(const Attachment& document, QWidget* parent)
{
    const DocumentCategory& category = documentCategoryOf(document.category);
    auto* chip = new StatusBadge(category.label, documentCategoryColor(category), parent);
    chip->setObjectName(QStringLiteral("documentCategoryChip"));
    return chip;
}

StatusBadge* documentStatusChip(const QString& status, QWidget* parent)
{
    auto* chip = new StatusBadge(status, documentStatusColor(status), parent);
    chip->setObjectName(QStringLiteral("documentStatusChip"));
    return chip;
}

QString orDash(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("—");
}

QString versionText(const Attachment& document)
{
    return QString::number(document.version) + QStringLiteral(".0");
}

// A framed box of the step: the empty list, the guard.
QFrame* framedBox(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
            .arg(name, kit::kRule.name()));
    return frame;
}

// The rename dialog: it stays open on an empty name.
class EditDocumentDialog final : public QDialog {
public:
    EditDocumentDialog(const Attachment& document, QWidget* messages, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("editDocumentDialog"));
        setWindowTitle(QStringLiteral("Modifier le document"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(12);
        auto* title = new QLabel(QStringLiteral("Modifier le document"), this);
        AppTheme::applyTextStyle(title, TextStyle::titleMedium);
        column->addWidget(title);
        name = new QLineEdit(document.fileName, this);
        name->setObjectName(QStringLiteral("documentNameField"));
        column->addWidget(labelledField(QStringLiteral("Nom du document *"), name, this));
        category = new QComboBox(this);
        category->setObjectName(QStringLiteral("documentCategoryField"));
        for (const DocumentCategory& entry : documentCategories())
            category->addItem(entry.label, entry.code);
        category->setCurrentIndex(category->findData(documentCategoryCode(document)));
        column->addWidget(labelledField(QStringLiteral("Catégorie"), category, this));
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("editDocumentCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
        save->setObjectName(QStringLiteral("editDocumentSave"));
        save->setDefault(true);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        QPointer<QWidget> host = messages;
        connect(buttons, &QDialogButtonBox::accepted, this, [this, host] {
            if (name->text().trimmed().isEmpty()) {
                SnackbarUtil::showError(
                    host ? host.data() : this, QStringLiteral("Le nom du document ne peut pas être vide."));
                return;
            }
            accept();
        });
        column->addWidget(buttons);
        setMinimumWidth(400);
        name->setFocus();
        name->selectAll();
    }

    QLineEdit* name = nullptr;
    QComboBox* category = nullptr;
    QPushButton* save = nullptr;
};

void openVersionHistory(const QList<Attachment>& versions, QWidget* context)
{
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("versionHistoryDialog"));
    dialog->setWindowTitle(QStringLiteral("Historique des versions"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedWidth(400);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Historique des versions"), dialog);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    column->addWidget(title);
    for (const Attachment& version : versions) {
        auto* line = new QWidget(dialog);
        line->setObjectName(QStringLiteral("versionLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* number = new QLabel(QStringLiteral("v") + versionText(version), line);
        number->setStyleSheet(QStringLiteral("font-weight: 700;"));
        row->addWidget(number, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(version.fileName, line);
        name->setObjectName(QStringLiteral("versionName"));
        texts->addWidget(name);
        const QString at = version.addedAt
            ? version.addedAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
            : QStringLiteral("—");
        auto* meta = wrapped(orDash(version.addedBy) + QStringLiteral(" · ") + at + QStringLiteral(" · ")
                + version.sizeLabel(),
            line, QStringLiteral("color: %1; font-size: 12px;").arg(kit::kSlate.name()));
        meta->setObjectName(QStringLiteral("versionMeta"));
        texts->addWidget(meta);
        row->addLayout(texts, 1);
        if (version.latest) {
            QLabel* check = iconLabel(QStringLiteral("check_circle"), kWizardGreen, 18, line);
            check->setObjectName(QStringLiteral("versionLatest"));
            row->addWidget(check, 0, Qt::AlignVCenter);
        }
        column->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("versionHistoryClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->open();
    close->setFocus();
}

} // namespace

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
    m_saveFirst = buildSaveFirst();
    box->addWidget(m_saveFirst, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_content = buildContent();
    box->addWidget(m_content);
    box->addStretch(1);
    buildSideCards();
    m_subscription
        = container.listen(realEstateProjectDocumentsControllerProvider, [this](const auto&) { render(); });
    setProject(std::nullopt);
}

QWidget* DocumentsStep::buildSaveFirst()
{
    QFrame* frame = framedBox(QStringLiteral("documentsSaveFirst"), this);
    frame->setMaximumWidth(480);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(iconLabel(QStringLiteral("folder"), kAccent, 40, frame), 0, Qt::AlignHCenter);
    auto* title = wrapped(QStringLiteral("Enregistrez d'abord le projet"), frame,
        QStringLiteral("font-weight: 700; font-size: 16px;"));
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
        if (m_saveDraft)
            m_saveDraft();
    });
    column->addWidget(save, 0, Qt::AlignHCenter);
    return frame;
}

QWidget* DocumentsStep::buildContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("documentsBanner"));
    banner->setStyleSheet(QStringLiteral(
        "#documentsBanner { background: #E3F2FD; border: 1px solid #BBDEFB; border-radius: 12px; }"));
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
    minutes->setStyleSheet(QStringLiteral("color: #1565C0; font-weight: 600;"));
    bannerLine->addWidget(minutes, 0, Qt::AlignVCenter);
    column->addWidget(banner);

    column->addWidget(heading(QStringLiteral("1. Catégories de documents"), content));
    QList<QWidget*> cards;
    for (const DocumentCategory& category : documentCategories()) {
        const QString code = category.code;
        auto* card = new TapArea(
            [this, code] {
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
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        texts->addWidget(label);
        auto* count = new QLabel(documentCountText(0), card);
        count->setObjectName(QStringLiteral("documentCategoryCount"));
        count->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kit::kSlate.name()));
        texts->addWidget(count);
        line->addLayout(texts, 1);
        m_categoryCards.append({ code, card });
        m_categoryCounts.append({ code, count });
        cards.append(card);
    }
    column->addWidget(new ColumnsGrid(cards, 4, content));

    column->addWidget(heading(QStringLiteral("2. Ajouter des documents"), content));
    m_dropzone = new UploadDropzone(*m_picker,
        { .allowedExtensions = acceptedDocumentExtensions(),
            .maxBytes = kMaxDocumentBytes,
            // The list as it stands now, as the dropzone was offered with it.
            .onFilesSelected = [this](QList<PickedFile> files) { handleFilesPicked(documents(), files); },
            .onError = [this](QString message) { SnackbarUtil::showError(this, message); } },
        content);
    column->addWidget(m_dropzone);

    column->addWidget(heading(QStringLiteral("3. Liste des documents"), content));
    column->addWidget(buildFilterRow());
    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listSlot);
    column->addWidget(buildPagination());
    return content;
}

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
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_filters.search = text;
        filtersChanged();
    });
    flow->addWidget(m_search);

    auto combo = [row](const QString& name, const QString& none) {
        auto* box = new QComboBox(row);
        box->setObjectName(name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->addItem(none, QVariant());
        return box;
    };
    m_categoryCombo = combo(QStringLiteral("documentsCategoryFilter"), QStringLiteral("Toutes catégories"));
    for (const DocumentCategory& category : documentCategories())
        m_categoryCombo->addItem(category.label, category.code);
    m_typeCombo = combo(QStringLiteral("documentsTypeFilter"), QStringLiteral("Tous types"));
    for (const QString& extension : acceptedDocumentExtensions())
        m_typeCombo->addItem(extension.toUpper(), extension.toUpper());
    m_statusCombo = combo(QStringLiteral("documentsStatusFilter"), QStringLiteral("Tous statuts"));
    for (const char16_t* status : { u"Nouveau", u"Mis à jour", u"Actif" })
        m_statusCombo->addItem(QString::fromUtf16(status), QString::fromUtf16(status));
    auto chosen = [](QComboBox* box, int index) {
        const QVariant data = box->itemData(index);
        return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    };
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
    m_previous = arrow(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"),
        QStringLiteral("documentsPrevious"), QStringLiteral("Page précédente"));
    m_next = arrow(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
        QStringLiteral("documentsNext"), QStringLiteral("Page suivante"));
    m_pageLabel = new QLabel(m_pagination);
    m_pageLabel->setObjectName(QStringLiteral("documentsPageLabel"));
    connect(m_previous, &QToolButton::clicked, this, [this] { setPage(m_shown.page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_shown.page + 1); });
    line->addWidget(m_previous);
    line->addWidget(m_pageLabel);
    line->addWidget(m_next);
    return m_pagination;
}

void DocumentsStep::buildSideCards()
{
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

    auto* next = new QFrame(m_sideColumn);
    next->setObjectName(QStringLiteral("documentsNextStepCard"));
    next->setStyleSheet(QStringLiteral(
        "#documentsNextStepCard { background: #E3F2FD; border: 1px solid #BBDEFB; border-radius: 12px; }"));
    auto* nextLine = new QHBoxLayout(next);
    nextLine->setContentsMargins(16, 14, 16, 14);
    nextLine->setSpacing(12);
    nextLine->addWidget(iconLabel(QStringLiteral("checklist"), kAccent, 28, next), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        wrapped(QStringLiteral("Prochaine étape"), next, QStringLiteral("color: #1565C0; font-size: 12px;")));
    texts->addWidget(
        wrapped(QStringLiteral("Tout est-il cohérent ?"), next, QStringLiteral("font-weight: 700;")));
    texts->addWidget(
        wrapped(QStringLiteral("Le système analysera automatiquement les informations, le budget, le "
                               "planning et les documents avant la création définitive du projet."),
            next));
    nextLine->addLayout(texts, 1);

    m_sideCards = { m_summary, m_required, why, next };
    for (QWidget* card : std::as_const(m_sideCards))
        box->addWidget(card);
}

void DocumentsStep::setProject(std::optional<qint64> projectId)
{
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

QList<Attachment> DocumentsStep::documents() const
{
    if (!m_holder)
        return {};
    const QList<Attachment>* held = m_holder->state().value();
    return held ? *held : QList<Attachment>();
}

TapArea* DocumentsStep::categoryCard(const QString& code) const
{
    for (const auto& [cardCode, card] : m_categoryCards)
        if (cardCode == code)
            return card;
    return nullptr;
}

void DocumentsStep::setCategoryFilter(std::optional<QString> code)
{
    m_filters.category = std::move(code);
    filtersChanged();
}

void DocumentsStep::setPage(int page)
{
    m_page = page;
    render();
}

void DocumentsStep::filtersChanged()
{
    m_page = 0;
    render();
}

void DocumentsStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kTableFrom;
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

void DocumentsStep::render()
{
    m_rendered = true;
    const QList<Attachment> all = documents();
    for (const auto& [code, label] : std::as_const(m_categoryCounts)) {
        const int count = int(std::ranges::count_if(
            all, [&code](const Attachment& document) { return documentCategoryCode(document) == code; }));
        label->setText(documentCountText(count));
    }
    for (const auto& [code, card] : std::as_const(m_categoryCards)) {
        const QColor color = documentCategoryColor(documentCategoryOf(code));
        const bool selected = m_filters.category == code;
        card->setProperty("selected", selected);
        card->setStyleSheet(
            QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                .arg(card->objectName(),
                    selected ? kit::tint(color, 0.10).name(QColor::HexArgb) : QStringLiteral("white"),
                    selected ? QStringLiteral("2") : QStringLiteral("1"),
                    selected ? color.name() : kit::kRule.name()));
    }
    // The drop-downs show the filters, whichever way they were set.
    auto show = [](QComboBox* box, const std::optional<QString>& value) {
        const int index = value ? box->findData(*value) : 0;
        if (box->currentIndex() != index)
            box->setCurrentIndex(index);
    };
    show(m_categoryCombo, m_filters.category);
    show(m_typeCombo, m_filters.type);
    show(m_statusCombo, m_filters.status);

    const QList<Attachment> filtered = filteredDocuments(all, m_filters, m_clock->now());
    m_shown = documentPage(filtered, m_page);
    renderList(m_shown.items);
    m_pagination->setVisible(!filtered.isEmpty());
    m_range->setText(m_shown.rangeText);
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_shown.page + 1).arg(m_shown.pageCount));
    m_previous->setEnabled(m_shown.page >= 1);
    m_next->setEnabled(m_shown.page < m_shown.pageCount - 1);
    renderSideCards(all);
}

void DocumentsStep::renderList(const QList<Attachment>& items)
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_rowActions.clear();
    m_rowNames.clear();
    const bool loading = m_holder && m_holder->state().isLoading() && !m_holder->state().hasValue();
    if (loading) {
        m_mode = QStringLiteral("loading");
        auto* spinner = new CircularProgressIndicator(m_content);
        spinner->setObjectName(QStringLiteral("documentsLoading"));
        m_list = spinner;
        m_listSlot->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (items.isEmpty()) {
        m_mode = QStringLiteral("empty");
        QFrame* box = framedBox(QStringLiteral("documentsEmpty"), m_content);
        auto* line = new QVBoxLayout(box);
        line->setContentsMargins(16, 24, 16, 24);
        auto* text = wrapped(QStringLiteral("Aucun document — ajoutez-en un ci-dessus."), box);
        text->setAlignment(Qt::AlignCenter);
        line->addWidget(text);
        m_list = box;
        m_listSlot->addWidget(box);
        return;
    }
    if (m_wide) {
        m_mode = QStringLiteral("table");
        m_list = tableOf(items);
    } else {
        m_mode = QStringLiteral("cards");
        auto* column = new QWidget(m_content);
        auto* box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        for (const Attachment& document : items)
            box->addWidget(cardOf(document));
        m_list = column;
    }
    m_list->setObjectName(QStringLiteral("documentsList"));
    m_listSlot->addWidget(m_list);
}

QWidget* DocumentsStep::tableOf(const QList<Attachment>& items)
{
    auto* scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* table = new QFrame;
    table->setObjectName(QStringLiteral("documentsTable"));
    table->setStyleSheet(QStringLiteral("#documentsTable { background: white; border: 1px solid %1; "
                                        "border-radius: 12px; }")
                             .arg(kit::kRule.name()));
    table->setMinimumWidth(kTableWidth);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int column = 0;
    for (const char16_t* title :
        { u"Nom", u"Catégorie", u"Type", u"Version", u"Taille", u"Date", u"Ajouté par", u"Actions" }) {
        auto* head = new QLabel(QString::fromUtf16(title), table);
        head->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kit::kSlate.name()));
        grid->addWidget(head, 0, column++);
    }
    const QDateTime now = m_clock->now();
    int row = 1;
    for (const Attachment& document : items) {
        auto* name = new ElidedLabel(document.fileName, table);
        name->setObjectName(QStringLiteral("documentName"));
        name->setMaximumWidth(kNameWidth);
        name->setMinimumWidth(120);
        name->setToolTip(document.fileName);
        grid->addWidget(name, row, 0);
        grid->addWidget(categoryChip(document, table), row, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(document.fileTypeLabel(), table), row, 2);
        auto* version = new QWidget(table);
        auto* versionLine = new QHBoxLayout(version);
        versionLine->setContentsMargins(0, 0, 0, 0);
        versionLine->setSpacing(6);
        versionLine->addWidget(new QLabel(versionText(document), version));
        versionLine->addWidget(documentStatusChip(documentStatus(document, now), version));
        versionLine->addStretch(1);
        grid->addWidget(version, row, 3);
        grid->addWidget(new QLabel(document.sizeLabel(), table), row, 4);
        grid->addWidget(new QLabel(documentDay(document.addedAt), table), row, 5);
        grid->addWidget(new QLabel(orDash(document.addedBy), table), row, 6);
        grid->addWidget(actionsMenu(document, table), row, 7, Qt::AlignLeft);
        m_rowNames.append(document.fileName);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    scroll->setWidget(table);
    scroll->setFixedHeight(
        table->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 2);
    return scroll;
}

QWidget* DocumentsStep::cardOf(const Attachment& document)
{
    QFrame* card = framedBox(QStringLiteral("documentCard"), m_content);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* first = new QHBoxLayout;
    auto* name = new ElidedLabel(document.fileName, card);
    name->setObjectName(QStringLiteral("documentName"));
    name->setToolTip(document.fileName);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    first->addWidget(name, 1);
    first->addWidget(actionsMenu(document, card));
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(categoryChip(document, card));
    second->addWidget(documentStatusChip(documentStatus(document, m_clock->now()), card));
    second->addWidget(wrapped(document.fileTypeLabel() + QStringLiteral(" · v") + versionText(document)
            + QStringLiteral(" · ") + document.sizeLabel(),
        card));
    second->addStretch(1);
    column->addLayout(second);
    column->addWidget(
        wrapped(documentDay(document.addedAt) + QStringLiteral(" · ") + orDash(document.addedBy), card,
            QStringLiteral("color: %1; font-size: 12px;").arg(kit::kSlate.name())));
    m_rowNames.append(document.fileName);
    return card;
}

QToolButton* DocumentsStep::actionsMenu(const Attachment& document, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("documentActions"));
    button->setIcon(kit::icon(QStringLiteral("more_vert"), kit::kSlate));
    button->setToolTip(QStringLiteral("Actions"));
    button->setAccessibleName(QStringLiteral("Actions"));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    for (const auto& [code, label] : { std::pair { u"view", u"Voir" }, { u"download", u"Télécharger" },
             { u"edit", u"Modifier" }, { u"version", u"Nouvelle version" }, { u"history", u"Historique" },
             { u"delete", u"Supprimer" } }) {
        QAction* action = menu->addAction(QString::fromUtf16(label));
        const QString actionCode = QString::fromUtf16(code);
        action->setObjectName(actionCode);
        connect(action, &QAction::triggered, this,
            [this, actionCode, document] { onDocumentAction(actionCode, document); });
    }
    button->setMenu(menu);
    m_rowActions.append({ document.fileName, button });
    return button;
}

QStringList DocumentsStep::shownNames() const { return m_rowNames; }

QToolButton* DocumentsStep::actionsButton(const QString& fileName) const
{
    for (const auto& [name, button] : m_rowActions)
        if (name == fileName)
            return button;
    return nullptr;
}

void DocumentsStep::renderSideCards(const QList<Attachment>& documents)
{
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
        if (count > 0)
            addRow(category.label, QString::number(count));
    }
    addRow(QStringLiteral("Poids total"), totalWeightText(documents));
    addRow(QStringLiteral("Dernière mise à jour"), lastUpdateText(documents));

    m_requiredState.clear();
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

QStringList DocumentsStep::summaryLines() const { return m_summaryLines; }

QList<std::pair<QString, bool>> DocumentsStep::requiredLines() const { return m_requiredState; }

// ---- actions ----

void DocumentsStep::handleFilesPicked(const QList<Attachment>& displayed, const QList<PickedFile>& files)
{
    if (files.isEmpty())
        return;
    QPointer<DocumentsStep> self = this;
    CategoryPickerDialog::ask(
        this, int(files.size()), [self, displayed, files](std::optional<QString> category) {
            if (self && category)
                fireAndForget(self->uploadAll(displayed, files, *category));
        });
}

QCoro::Task<> DocumentsStep::uploadAll(QList<Attachment> displayed, QList<PickedFile> files, QString category)
{
    QPointer<DocumentsStep> self = this;
    for (const PickedFile& file : files) {
        if (!self)
            co_return;
        // Against the list as it stood: the files of one batch are not compared with each other.
        if (hasDocumentNamed(displayed, file.name)) {
            SnackbarUtil::showError(this, duplicateMessage(file.name));
            continue;
        }
        if (!m_holder)
            co_return;
        std::exception_ptr failure;
        try {
            QCoro::Task<Attachment> sending = m_holder->upload(file, category);
            co_await sending;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // One file refused does not stop the others.
        if (failure)
            SnackbarUtil::showError(this, failureWords(failure));
    }
    if (self)
        SnackbarUtil::showSuccess(this, QStringLiteral("Documents ajoutés."));
}

void DocumentsStep::onDocumentAction(const QString& action, const Attachment& document)
{
    if (action == QStringLiteral("view") || action == QStringLiteral("download"))
        fireAndForget(openAttachment(this, m_container, document));
    else if (action == QStringLiteral("edit"))
        editDocumentMetadata(document);
    else if (action == QStringLiteral("version"))
        fireAndForget(uploadNewVersionFor(document));
    else if (action == QStringLiteral("history"))
        fireAndForget(showVersionHistory(document));
    else if (action == QStringLiteral("delete"))
        deleteDocument(document);
}

QCoro::Task<> DocumentsStep::uploadNewVersionFor(Attachment document)
{
    QPointer<DocumentsStep> self = this;
    QList<PickedFile> picked;
    try {
        QCoro::Task<QList<PickedFile>> picking = m_picker->pickFiles(this, false);
        picked = co_await picking;
    } catch (...) {
        if (self)
            SnackbarUtil::showError(this, failureWords(std::current_exception()));
        co_return;
    }
    if (!self || picked.isEmpty())
        co_return;
    const PickedFile file = picked.first();
    if (const std::optional<QString> refusal = newVersionRefusal(file.name, file.size())) {
        SnackbarUtil::showError(this, *refusal);
        co_return;
    }
    if (const std::optional<QString> question = versionMismatchQuestion(document.fileName, file.name)) {
        askConfirmation(this,
            { .title = QStringLiteral("Version incohérente"),
                .text = *question,
                .confirmLabel = QStringLiteral("Continuer"),
                .objectName = QStringLiteral("versionMismatch") },
            [self, document, file] {
                if (self)
                    fireAndForget(self->sendNewVersion(document, file));
            });
        co_return;
    }
    co_await sendNewVersion(document, file);
}

QCoro::Task<> DocumentsStep::sendNewVersion(Attachment document, PickedFile file)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    std::exception_ptr failure;
    try {
        QCoro::Task<Attachment> sending = m_holder->uploadNewVersion(document.id, file);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackbarUtil::showError(this, failureWords(failure));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Nouvelle version ajoutée."));
}

QCoro::Task<> DocumentsStep::showVersionHistory(Attachment document)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    QList<Attachment> versions;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<Attachment>> fetching = m_holder->fetchVersions(document.id);
        versions = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackbarUtil::showError(this, failureWords(failure));
        co_return;
    }
    openVersionHistory(versions, this);
}

void DocumentsStep::editDocumentMetadata(const Attachment& document)
{
    auto* dialog = new EditDocumentDialog(document, this, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<DocumentsStep> self = this;
    connect(dialog, &QDialog::accepted, this, [self, dialog, document] {
        if (self)
            fireAndForget(self->saveMetadata(
                document, dialog->category->currentData().toString(), dialog->name->text().trimmed()));
    });
    dialog->open();
    dialog->name->setFocus();
}

QCoro::Task<> DocumentsStep::saveMetadata(Attachment document, QString category, QString name)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    std::exception_ptr failure;
    try {
        QCoro::Task<Attachment> sending = m_holder->updateMetadata(document.id, category, name);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackbarUtil::showError(this, failureWords(failure));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Document mis à jour."));
}

void DocumentsStep::deleteDocument(const Attachment& document)
{
    QPointer<DocumentsStep> self = this;
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer le document \"%1\" ?").arg(document.fileName),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("deleteDocument"),
            .destructive = true },
        [self, document] {
            if (self)
                fireAndForget(self->sendDelete(document));
        });
}

QCoro::Task<> DocumentsStep::sendDelete(Attachment document)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = m_holder->deleteItem(document.id);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        SnackbarUtil::showError(this, failureWords(failure));
}

} // namespace zantiro
