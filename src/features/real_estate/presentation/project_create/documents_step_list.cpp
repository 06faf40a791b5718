// The documents step's list: a table from its table width, cards below it, each file with its
// menu of operations.
#include "features/real_estate/presentation/project_create/documents_step.h"

#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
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
#include "features/real_estate/presentation/project_create/document_dialogs.h"
#include "features/real_estate/presentation/project_create/documents_step_parts.h"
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

// Minimum width of the table. In a narrower viewport the table keeps this width and scrolls
// sideways instead of squeezing its columns.
constexpr int kTableWidth = 900;
// Upper limit of a file name label in the table; a longer name is elided, and its tooltip still
// gives it in full.
constexpr int kNameWidth = 220;

} // namespace

// Swaps the widget held by m_listSlot for a new one and records the kind in m_mode: "loading",
// "empty", "table" or "cards". Nothing is updated in place, so widget pointers taken from an
// earlier rendering must not be kept. The choice between table and cards rests on m_wide, which
// has to be current before the call.
void DocumentsStep::renderList(const QList<Attachment>& items)
{
    // Hidden at once, so that the old and new lists never show together, but deleted only later: a
    // rebuild may start from a menu action that belongs to this very list, and its signal must
    // finish first.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    // Cleared before the early returns below, so the lookups find nothing while the spinner or the
    // empty box is shown, and no button of the old list can be handed out.
    m_rowActions.clear();
    m_rowNames.clear();
    // A reload that still holds an earlier value does not count as loading, so the documents stay
    // on screen during it. Without a holder the code goes straight on to the items.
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
        QFrame* box = documentsFrame(QStringLiteral("documentsEmpty"), m_content);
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
    // Table and cards answer to the same object name, so a lookup by name works in both layouts.
    // The spinner and the empty box have returned earlier and keep their own names.
    m_list->setObjectName(QStringLiteral("documentsList"));
    m_listSlot->addWidget(m_list);
}

// Builds the wide layout: a grid with headings in row 0 and one row per document, inside an area
// that scrolls sideways only. Each row also enters m_rowNames and, through actionsMenu,
// m_rowActions.
QWidget* DocumentsStep::tableOf(const QList<Attachment>& items)
{
    auto* scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    // The table follows the viewport when there is room; below its minimum width the horizontal
    // bar takes over.
    scroll->setWidgetResizable(true);
    // No vertical bar is needed, because the area's height is fixed at the end to fit every row.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget below gives it to the scroll area, which then owns it.
    auto* table = new QFrame;
    table->setObjectName(QStringLiteral("documentsTable"));
    setRole(table, Role::panel);
    table->setMinimumWidth(kTableWidth);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int column = 0;
    // The order of the titles sets the columns, 0 to 7. The rows below use these numbers
    // literally, so adding or moving a title means changing them too.
    for (const char16_t* title :
        { u"Nom", u"Catégorie", u"Type", u"Version", u"Taille", u"Date", u"Ajouté par", u"Actions" }) {
        auto* head = new QLabel(QString::fromUtf16(title), table);
        setRole(head, Role::emphasis);
        setInk(head, AppTheme::colors().slate);
        grid->addWidget(head, 0, column++);
    }
    // Read once, so the status of every row is judged at the same moment.
    const QDateTime now = m_clock->now();
    int row = 1;
    for (const Attachment& document : items) {
        auto* name = new ElidedLabel(document.fileName, table);
        name->setObjectName(QStringLiteral("documentName"));
        name->setMaximumWidth(kNameWidth);
        name->setMinimumWidth(120);
        name->setToolTip(document.fileName);
        grid->addWidget(name, row, 0);
        grid->addWidget(documentCategoryChip(document, table), row, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(document.fileTypeLabel(), table), row, 2);
        auto* version = new QWidget(table);
        auto* versionLine = new QHBoxLayout(version);
        versionLine->setContentsMargins(0, 0, 0, 0);
        versionLine->setSpacing(6);
        versionLine->addWidget(new QLabel(documentVersionText(document), version));
        versionLine->addWidget(documentStatusChip(documentStatus(document, now), version));
        versionLine->addStretch(1);
        grid->addWidget(version, row, 3);
        grid->addWidget(new QLabel(document.sizeLabel(), table), row, 4);
        grid->addWidget(new QLabel(documentDay(document.addedAt), table), row, 5);
        grid->addWidget(new QLabel(documentTextOr(document.addedBy), table), row, 6);
        grid->addWidget(actionsMenu(document, table), row, 7, Qt::AlignLeft);
        m_rowNames.append(document.fileName);
        ++row;
    }
    // Only the name column has a stretch factor, so spare width goes to it rather than to the
    // short columns.
    grid->setColumnStretch(0, 1);
    scroll->setWidget(table);
    // Height of all rows, plus room for the horizontal bar whether or not it is showing, plus 2
    // pixels. A table hint of 300 and a bar of 15 give 317.
    scroll->setFixedHeight(
        table->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 2);
    return scroll;
}

// Builds the narrow layout's counterpart of a table row: name and menu, then chips and file facts,
// then date and author. It fills m_rowNames and m_rowActions just as the table does, so shownNames
// and actionsButton work in either layout.
QWidget* DocumentsStep::cardOf(const Attachment& document)
{
    QFrame* card = documentsFrame(QStringLiteral("documentCard"), m_content);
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
    second->addWidget(documentCategoryChip(document, card));
    second->addWidget(documentStatusChip(documentStatus(document, m_clock->now()), card));
    // The "v" belongs to this line only; the table shows the bare number. Version 3 reads "v3.0"
    // between the type and the size.
    second->addWidget(wrapped(document.fileTypeLabel() + QStringLiteral(" · v")
            + documentVersionText(document) + QStringLiteral(" · ") + document.sizeLabel(),
        card));
    second->addStretch(1);
    column->addLayout(second);
    column->addWidget(
        wrapped(documentDay(document.addedAt) + QStringLiteral(" · ") + documentTextOr(document.addedBy),
            card, Role::caption));
    m_rowNames.append(document.fileName);
    return card;
}

// Makes the menu button of one document and registers it under its file name. Every entry ends in
// onDocumentAction, which receives the entry's code and the document.
QToolButton* DocumentsStep::actionsMenu(const Attachment& document, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("documentActions"));
    button->setIcon(kit::icon(QStringLiteral("more_vert"), kit::kSlate));
    button->setToolTip(QStringLiteral("Actions"));
    button->setAccessibleName(QStringLiteral("Actions"));
    button->setAutoRaise(true);
    // A press opens the menu directly; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is made the parent and the menu goes with it.
    auto* menu = new QMenu(button);
    // The code identifies the operation and the label is only shown, so a label can be reworded
    // freely while a code must stay in step with onDocumentAction. Only the first entry spells out
    // std::pair; the others take their type from it.
    for (const auto& [code, label] : { std::pair { u"view", u"Voir" }, { u"download", u"Télécharger" },
             { u"edit", u"Modifier" }, { u"version", u"Nouvelle version" }, { u"history", u"Historique" },
             { u"delete", u"Supprimer" } }) {
        QAction* action = menu->addAction(QString::fromUtf16(label));
        const QString actionCode = QString::fromUtf16(code);
        action->setObjectName(actionCode);
        // The document is captured by value, because the list it came from may be gone by the time
        // the entry is chosen.
        connect(action, &QAction::triggered, this,
            [this, actionCode, document] { onDocumentAction(actionCode, document); });
    }
    button->setMenu(menu);
    m_rowActions.append({ document.fileName, button });
    return button;
}

// File names in the order shown, from top to bottom; empty while loading or when there are no
// documents.
QStringList DocumentsStep::shownNames() const { return m_rowNames; }

// Returns the first match, so of two documents with the same file name only the upper one's button
// can be reached. Gives null for a name not shown. The button lives only until the next
// renderList.
QToolButton* DocumentsStep::actionsButton(const QString& fileName) const
{
    for (const auto& [name, button] : m_rowActions)
        if (name == fileName)
            return button;
    return nullptr;
}

} // namespace zantiro
