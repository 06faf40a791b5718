/*
 * Builds the manufacturing-order sheet and keeps its widgets in step with the order it holds. The
 * constructor lays out the app bar, the form, the component lines and the bottom bar, then starts
 * the load when it has an id. From there m_order reaches the screen by two routes: refresh sets
 * the title, fields, pills, buttons and linked documents, and rebuildLines makes the component
 * rows again. Code that changes m_order, m_deliveryNote or one of the loading, saving and busy
 * flags has to call refresh afterwards, and rebuildLines too when the lines may differ. Both use
 * the widgets without null checks, so they can run only once everything is built.
 */
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/stock_status_filter.h"
#include "features/depots/public/providers.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/manufacturing_order_status.h"
#include "features/manufacturing/presentation/mfg_form_parts.h"
#include "features/manufacturing/presentation/product_bom_lines.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_routes.h"
#include "features/manufacturing/public/manufacturing_writes.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace zantiro {

namespace {

// Width in pixels from which placeFields sets the header's fields side by side; exactly 800
// already counts as wide.
constexpr int kSplitWidth = 800;

// A step's button, filled in its tone (the primary colour when neutral).
BusyButton* workflowButton(
    const QIcon& icon, const QString& text, const char* name, Tone tone, QWidget* parent)
{
    auto* button = new BusyButton(icon, text, parent);
    button->setObjectName(QLatin1StringView(name));
    // The busy label repeats the caption, so the wording does not change while the action runs.
    button->setBusyLabel(text);
    if (tone != Tone::neutral)
        setTone(button, tone);
    // Starts hidden, and refresh shows it when the order's status calls for it. The explicit hide
    // also matters to workflowButtons, which tells the shown buttons by isHidden.
    button->hide();
    return button;
}

// One row of the lines: the component on 4 shares, five figures on 1 each.
QWidget* lineRow(const QStringList& cells, bool header, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(header ? QStringLiteral("mfgLinesHeader") : QStringLiteral("mfgLineRow"));
    setRole(row, header ? Role::band : Role::surface);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    for (int i = 0; i < cells.size(); ++i) {
        // The first cell is the article's name as the server sends it.
        auto* cell = new ElidedLabel(i == 0 && !header ? shownField(cells.at(i)) : cells.at(i), row);
        cell->setObjectName(QStringLiteral("mfgLineCell"));
        cell->setTextStyle(12, header || i == 0 ? QFont::Bold : QFont::Normal);
        // The text's own width is ignored, so only the stretch shares set the columns. Otherwise a
        // long component name would widen its column in one row and push it out of line with the
        // header and the other rows.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // With six cells there are nine shares: in 900 pixels of cell width, spacing aside, the
        // name gets 400 and each figure 100.
        layout->addWidget(cell, i == 0 ? 4 : 1);
    }
    return row;
}

} // namespace

QString ManufacturingOrderDetailPage::productLabel(const ManufacturingOrder& order)
{
    // Both parts are trimmed before they are tested, so a blank one counts as absent: number " "
    // with name "Table" gives "Table", not " - Table".
    const QString number = order.number.value_or(QString()).trimmed();
    const QString name = order.productName.value_or(QString()).trimmed();
    if (!number.isEmpty() && !name.isEmpty())
        return number + QStringLiteral(" - ") + name;
    if (!number.isEmpty())
        return number;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Produit #") + QString::number(order.productId);
}

double ManufacturingOrderDetailPage::parseNumber(const QString& text) { return parseAmount(text.trimmed()); }

// The container, controller and scheduler are held by reference, so they must outlive the page.
// Whether orderId is set decides between the creating sheet and the sheet of an existing order.
ManufacturingOrderDetailPage::ManufacturingOrderDetailPage(ProviderContainer& container,
    std::optional<qint64> orderId, std::function<void(bool)> onClosed, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(*container.notifier(manufacturingOrderControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
    , m_orderId(orderId)
    , m_onClosed(std::move(onClosed))
    , m_steps(container.read(unconfirmedWritesProvider))
{
    setObjectName(QStringLiteral("mfgOrderDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(
        orderId ? QStringLiteral("Détail ordre de fabrication") : QStringLiteral("Nouvel OF"), {}, true,
        this);
    m_appBar->setFixedHeight(50);
    column->addWidget(m_appBar);

    const MfgSheetBody sheet = mfgSheetBody(QStringLiteral("mfgDetail"), this);
    m_body = sheet.stack;
    QWidget* content = sheet.content;
    QVBoxLayout* form = sheet.form;
    // This strip sits above the header and stays in the form for the page's life; rebuildLinks
    // adds the linked documents card at its end, after the banner.
    m_topStrips = new QVBoxLayout;
    m_topStrips->setSpacing(8);
    // A new order has no banner, so m_banner stays null on that sheet.
    if (orderId) {
        m_banner = new WorkflowProgressBanner(WorkflowProgressBanner::manufacturing(1), content);
        m_banner->setObjectName(QStringLiteral("mfgWorkflowBanner"));
        m_topStrips->addWidget(m_banner);
    }
    form->addLayout(m_topStrips);
    buildHeader(form, content);
    form->addWidget(kit::divider(content));
    // The header is made by the same lineRow as the data rows, so that their columns share the
    // same widths. A change to the cells here needs the same change, in the same order, in
    // rebuildLines.
    m_linesHeader
        = lineRow({ QStringLiteral("Composant"), QStringLiteral("Prévu"), QStringLiteral("Consommé"),
                      QStringLiteral("Unité"), QStringLiteral("Coût U."), QStringLiteral("Total") },
            true, content);
    form->addWidget(m_linesHeader);
    // The rows get a widget of their own, which rebuildLines finds again through the layout's
    // parentWidget.
    auto* rows = new QWidget(content);
    m_linesLayout = new QVBoxLayout(rows);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(1);
    form->addWidget(rows);

    auto* empty = new QFrame(content);
    empty->setObjectName(QStringLiteral("mfgEmptyLinesCard"));
    setRole(empty, Role::card);
    empty->setMaximumWidth(700);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(
        MaterialIcons::icon(QStringLiteral("factory"), AppTheme::colors().primary).pixmap(52, 52));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Les composants seront calculés après création"), empty);
    QFont titleFont = emptyTitle->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    emptyTitle->setFont(titleFont);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyText = new QLabel(
        QStringLiteral(
            "Le système utilisera automatiquement la nomenclature active du produit fini sélectionné."),
        empty);
    setRole(emptyText, Role::muted);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    m_emptyLines = empty;
    // As wide as it may be up to 700, centred.
    empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->addStretch(1);
    // The card takes 100 of 102 shares until its maximum width stops it. Spacing aside, a
    // 510-pixel row gives it 500 and each side 5, while a 1000-pixel row gives it 700 and each
    // side 150.
    emptyRow->addWidget(empty, 100);
    emptyRow->addStretch(1);
    form->addLayout(emptyRow);
    form->addSpacing(90);
    // Takes the spare height, so a short form stays at the top instead of being spread out.
    form->addStretch(1);
    // Only the body stretches; the bottom bar is added under it, outside the stack, and so stays
    // in view while the order loads.
    column->addWidget(m_body, 1);
    buildBottomBar(column);

    // The load comes after all the building because a QCoro task starts running at once: if the
    // read is answered without suspending, the fields are filled before this call returns. Without
    // an id there is nothing to wait for, and m_loading, which starts true, has to be cleared
    // here.
    if (m_orderId)
        fireAndForget(load(*m_orderId));
    else
        m_loading = false;
    refresh();
    rebuildLines();
    // Queued because the page is not yet visible inside its own constructor. Passing this as the
    // context drops the call if the page is destroyed first. An order still loading counts as
    // read-only, so its picker takes no focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && !isReadonly())
                m_productPicker->display()->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

ManufacturingOrderDetailPage::~ManufacturingOrderDetailPage() = default;

void ManufacturingOrderDetailPage::buildBottomBar(QVBoxLayout* column)
{
    const QColor onPrimary = AppTheme::colors().onPrimary;
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("mfgBottomBar"));
    setRole(bar, Role::surface);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_componentsPill = mfgFigurePill(
        row, bar, QStringLiteral("Composants"), "mfgComponentsPill", true, QStringLiteral("mfgPill"));
    m_totalPill = mfgFigurePill(
        row, bar, QStringLiteral("Coût total"), "mfgTotalPill", false, QStringLiteral("mfgPill"));
    m_unitPill
        = mfgFigurePill(row, bar, QStringLiteral("Coût U."), "mfgUnitPill", false, QStringLiteral("mfgPill"));
    // The stretch keeps the pills on the left and pushes the buttons to the right edge.
    row->addStretch(1);
    m_close = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Fermer"), bar);
    m_close->setObjectName(QStringLiteral("mfgClose"));
    m_close->setProperty("variant", QStringLiteral("outlined"));
    row->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { closeSheet(); });
    m_create = workflowButton(AppIcons::icon(AppIcon::save, onPrimary), QStringLiteral("Créer l'OF"),
        "mfgCreate", Tone::neutral, bar);
    m_update = workflowButton(AppIcons::icon(AppIcon::edit, onPrimary), QStringLiteral("Mettre à jour"),
        "mfgUpdate", Tone::neutral, bar);
    m_release = workflowButton(MaterialIcons::icon(QStringLiteral("play_arrow"), onPrimary),
        QStringLiteral("Lancer fabrication"), "mfgRelease", Tone::neutral, bar);
    m_start = workflowButton(MaterialIcons::icon(QStringLiteral("timelapse"), onPrimary),
        QStringLiteral("Démarrer"), "mfgStart", Tone::info, bar);
    m_complete = workflowButton(AppIcons::icon(AppIcon::check, onPrimary),
        QStringLiteral("Terminer fabrication"), "mfgComplete", Tone::warning, bar);
    m_deliver = workflowButton(AppIcons::icon(AppIcon::delivery, onPrimary), QStringLiteral("Créer BL"),
        "mfgDeliver", Tone::success, bar);
    // This order is the left-to-right order on screen, and workflowButtons repeats it. A new step
    // button has to join this list, the one in workflowButtons and those in refresh, or it will
    // miss its place, its enabling or its busy state.
    for (BusyButton* button : { m_create, m_update, m_release, m_start, m_complete, m_deliver })
        row->addWidget(button);
    connect(m_create, &QPushButton::clicked, this, [this] { save(); });
    connect(m_update, &QPushButton::clicked, this, [this] { update(); });
    connect(m_release, &QPushButton::clicked, this, [this] { release(); });
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_complete, &QPushButton::clicked, this, [this] { complete(); });
    connect(m_deliver, &QPushButton::clicked, this, [this] { createDeliveryNote(); });
    column->addWidget(bar);
}

bool ManufacturingOrderDetailPage::isReadonly() const
{
    if (!m_orderId)
        return false;
    // An order not loaded yet, or whose load failed, is read-only too, so nothing can be typed
    // that the arriving order would overwrite. The status match is exact: "draft" would be
    // read-only.
    return !m_order || m_order->status != QLatin1StringView("DRAFT");
}

QString ManufacturingOrderDetailPage::productError() const
{
    // The text alone does not tell, since validate sets it even when the check passes and only
    // hides the label. isHidden is used because isVisible would also be false whenever the page
    // itself is not on screen. The two methods below work the same way.
    return m_productError->isHidden() ? QString() : m_productError->text();
}

QString ManufacturingOrderDetailPage::depotError() const
{
    return m_depotError->isHidden() ? QString() : m_depotError->text();
}

QString ManufacturingOrderDetailPage::quantityError() const
{
    return m_quantityError->isHidden() ? QString() : m_quantityError->text();
}

QList<QPushButton*> ManufacturingOrderDetailPage::workflowButtons() const
{
    QList<QPushButton*> shown;
    // Asks for the button's own hidden flag, so the answer holds even before the page is shown.
    for (BusyButton* button : { m_create, m_update, m_release, m_start, m_complete, m_deliver })
        if (!button->isHidden())
            shown.append(button);
    return shown;
}

LinkedDocumentsCard* ManufacturingOrderDetailPage::linkedDocs() const { return m_links; }

int ManufacturingOrderDetailPage::lineRowCount() const { return int(m_lineRows.size()); }

void ManufacturingOrderDetailPage::refresh()
{
    // Page 0 of the stack stands for loading, page 1 for the form.
    m_body->setCurrentIndex(m_loading ? 0 : 1);
    const bool readonly = isReadonly();
    m_headerTitle->setText(m_orderId ? QStringLiteral("Ordre de fabrication ")
                + (m_order ? m_order->number.value_or(QString()) : QString())
                                     : QStringLiteral("Nouvel ordre de fabrication"));
    // Without an order there is no status to show, so a new sheet and a failed load have no chip.
    m_statusChip->setVisible(m_order.has_value());
    if (m_order) {
        m_statusChip->setText(mfgStatusLabel(m_order->status));
        setTone(m_statusChip, mfgStatusTone(m_order->status));
        m_statusChip->updateGeometry();
    }
    m_productPicker->setEnabled(!readonly);
    m_depotPicker->setEnabled(!readonly);
    m_quantity->setEnabled(!readonly);
    m_labor->setEnabled(!readonly);
    m_overhead->setEnabled(!readonly);
    // The note stays enabled, to be scrolled and copied; the theme draws it read-only as the
    // disabled fields beside it.
    m_note->setReadOnly(readonly);
    // A note that takes no change takes no focus either: it never looks like the field to type in.
    m_note->setFocusPolicy(readonly ? Qt::NoFocus : Qt::StrongFocus);
    // Changing the focus policy does not take away focus the note already has, for instance when a
    // draft turns read-only while its note is being edited.
    if (readonly && m_note->hasFocus())
        m_note->clearFocus();

    // Without an order the count and both costs show as zero. The figures come from the stored
    // order, not from what is typed, so they move only when m_order is replaced.
    const int lines = m_order ? int(m_order->lines.size()) : 0;
    m_componentsPill->setText(QString::number(lines));
    m_totalPill->setText(
        fixedDecimals(m_order ? m_order->totalProductionCostHt : 0, 3) + QStringLiteral(" DT"));
    m_unitPill->setText(
        fixedDecimals(m_order ? m_order->unitProductionCostHt : 0, 3) + QStringLiteral(" DT"));

    const QString status = m_order ? m_order->status : QString();
    // Creating depends on the missing id alone; the other buttons need a loaded order with the
    // exact status. A draft shows update and release together, and a status not named here shows
    // no button.
    m_create->setVisible(!m_orderId);
    m_update->setVisible(m_orderId && m_order && status == QLatin1StringView("DRAFT"));
    m_release->setVisible(m_orderId && m_order && status == QLatin1StringView("DRAFT"));
    m_start->setVisible(m_orderId && m_order && status == QLatin1StringView("RELEASED"));
    m_complete->setVisible(m_orderId && m_order && status == QLatin1StringView("IN_PROGRESS"));
    m_deliver->setVisible(m_orderId && m_order && status == QLatin1StringView("DONE"));
    // One running save, workflow action or load disables all six buttons, so no second action can
    // be started from the bar meanwhile.
    const bool idle = !m_saving && !m_busy && !m_loading;
    for (BusyButton* button : { m_create, m_update, m_release, m_start, m_complete, m_deliver })
        button->setEnabled(idle);
    // One flag serves both buttons because they never show together: create needs a missing id,
    // update a present one.
    m_create->setBusy(m_saving);
    m_update->setBusy(m_saving);
    for (BusyButton* button : { m_release, m_start, m_complete, m_deliver })
        button->setBusy(m_busy);
    // The links depend on m_order and m_deliveryNote, so they are made again on each refresh.
    rebuildLinks();
}

void ManufacturingOrderDetailPage::rebuildLines()
{
    // The list is emptied before its widgets are deleted, so it never holds a dangling row.
    // Deleting a row also takes it out of the layout.
    for (QWidget* row : std::exchange(m_lineRows, {}))
        delete row;
    const QList<ManufacturingOrderLine> lines = m_order ? m_order->lines : QList<ManufacturingOrderLine>();
    QWidget* holder = m_linesLayout->parentWidget();
    for (const ManufacturingOrderLine& line : lines) {
        // The cells follow the header's order. A line without a component name shows its product
        // id, such as "Composant #5", and one without a unit shows "-".
        QWidget* row
            = lineRow({ line.componentProductName.value_or(
                            QStringLiteral("Composant #") + QString::number(line.componentProductId)),
                          fixedDecimals(line.plannedQuantity, 3), fixedDecimals(line.consumedQuantity, 3),
                          line.unit.value_or(QStringLiteral("-")), fixedDecimals(line.unitCostHt, 3),
                          fixedDecimals(line.totalCostHt, 3) },
                false, holder);
        m_linesLayout->addWidget(row);
        m_lineRows.append(row);
    }
    // The header and the empty card trade places: exactly one of them is left unhidden, also when
    // no order is loaded.
    m_linesHeader->setVisible(!lines.isEmpty());
    m_emptyLines->setVisible(lines.isEmpty());
}

void ManufacturingOrderDetailPage::rebuildLinks()
{
    if (!m_orderId)
        return;
    // The old card goes first, so an early return below leaves no stale links and m_links is null
    // rather than dangling.
    delete std::exchange(m_links, nullptr);
    if (!m_order)
        return;
    QList<LinkedDoc> docs;
    LinkedDoc quotation;
    quotation.kindLabel = QStringLiteral("Devis");
    // Without a quotation id the entry is still added, but with no number.
    if (m_order->quotationId)
        quotation.number = QStringLiteral("#") + QString::number(*m_order->quotationId);
    quotation.icon = QStringLiteral("request_quote");
    docs.append(quotation);
    LinkedDoc note;
    note.kindLabel = QStringLiteral("BL");
    note.icon = QStringLiteral("local_shipping");
    if (m_deliveryNote) {
        const Sale& sale = *m_deliveryNote;
        // The document number comes first, then the code, then the id, as in "#31". An empty
        // string counts as missing, so it falls through to the next choice.
        if (sale.documentNumber && !sale.documentNumber->isEmpty())
            note.number = *sale.documentNumber;
        else if (sale.code && !sale.code->isEmpty())
            note.number = *sale.code;
        else
            note.number = QStringLiteral("#") + (sale.id ? QString::number(*sale.id) : QString());
        // Only a note with an id can be tapped open; another shows its number without an action.
        if (sale.id) {
            QPointer<ManufacturingOrderDetailPage> self = this;
            // The handler keeps its own pointer, so a tap opens the note this card was built for
            // even if m_deliveryNote has changed since. The order, by contrast, is read from the
            // page at the time of the tap.
            const SalePtr kept = m_deliveryNote;
            note.onTap = [self, kept] {
                if (self && self->m_order)
                    self->openDeliveryNote(*kept, *self->m_order);
            };
        }
    }
    docs.append(note);
    // The strip is a nested layout, so parentWidget gives the widget that owns the form. That
    // works only because the strip was added to the form in the constructor.
    m_links = new LinkedDocumentsCard(docs, m_topStrips->parentWidget());
    m_links->setObjectName(QStringLiteral("mfgLinkedDocs"));
    if (m_links->isEmpty()) {
        delete std::exchange(m_links, nullptr);
        return;
    }
    m_topStrips->addWidget(m_links);
}

void ManufacturingOrderDetailPage::closeSheet()
{
    Navigator* navigator = Navigator::of(this);
    // Pops only while this page is on top; otherwise the call would close whichever page was
    // opened over it. Without a navigator nothing happens.
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
}

void ManufacturingOrderDetailPage::placeFields()
{
    // A card 832 pixels wide inside its frame leaves 800 and puts the fields side by side; at 831
    // they are stacked.
    const int inner = m_headerCard->contentsRect().width() - 32;
    m_fieldsRow->setDirection(inner >= kSplitWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

bool ManufacturingOrderDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    // The layout follows the card's own width rather than the window's. The event is then passed
    // on to the base class and not swallowed, so the card still handles its resize.
    if (watched == m_headerCard && event->type() == QEvent::Resize)
        placeFields();
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
