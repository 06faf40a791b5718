/*
 * Builds an editor header whose widgets write into a values object shared with the page and whose
 * signals report what the user chose. The constructor makes the fields, then the title row, lays
 * them out and finally applies the inputs, which decide what is enabled, visible and marked as on.
 * From then on the page pushes state down through setInputs or refresh, and picks travel up as
 * signals. Moves of the focus and the completion signal are queued, so they run after the pick has
 * been handled. Crossing the width limit rebuilds the layout around the same fields.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"

#include "common/widgets/day_field.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/motion.h"
#include "core/theme/theme_roles.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card_rules.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVariantAnimation>

#include <utility>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcPurchaseHeader, "zantiro.purchase")

constexpr int kTitleRowHeight = 28;
constexpr int kChipHeight = 24;
constexpr std::chrono::milliseconds kChipTransition { 160 };
const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2100, 1, 1);

constexpr int kChipPadding = 10;
constexpr int kChipIconGap = 4;

// A switch of the title row: "<label> OFF" with a cross while off, the label and a check mark
// while on; tinted with its own colour when on, red when off, the tint changing in 160 ms. Painted:
// the tint of the moment lies between the two ends of its change.
class SwitchChip final : public QPushButton {
public:
    SwitchChip(QString label, QColor onColor, QWidget* parent)
        : QPushButton(parent)
        , m_label(std::move(label))
        , m_onColor(std::move(onColor))
        , m_tint(AppTheme::colors().error)
    {
        setFixedHeight(kChipHeight);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the mouse enters or leaves, which paintEvent needs because its
        // fill depends on underMouse().
        setAttribute(Qt::WA_Hover);
        setFlat(true); // its face is its own: the theme's fill and the icon fitted to it are a button's
        setLayoutDirection(Qt::LeftToRight); // "Retenue OFF" and its mark read the same in every language
        m_animation.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.value<QColor>();
            update();
        });
        // The call below finds its target equal to m_tint and returns before touching the
        // animation, so the first colour to paint has to be set here.
        m_shown = m_tint;
        showState(false);
    }

    // The chip never switches itself: a click is only reported, and the face changes when
    // applyInputs() calls this with the page's answer.
    void showState(bool on)
    {
        setText(on ? m_label : m_label + QStringLiteral(" OFF"));
        setIcon(
            AppIcons::icon(on ? AppIcon::check : AppIcon::close, on ? m_onColor : AppTheme::colors().error));
        setToolTip(m_label + (on ? QStringLiteral(" activé") : QStringLiteral(" désactivé")));
        setProperty("switchedOn", on);
        // The " OFF" suffix changes the width sizeHint() returns, so the layout has to ask for it
        // again.
        updateGeometry();
        const QColor target = on ? m_onColor : AppTheme::colors().error;
        // m_tint is the colour being headed for, not the one on screen. Repeating the same state,
        // as applyInputs() often does, therefore leaves a running change undisturbed.
        if (target == m_tint)
            return;
        m_animation.stop();
        m_animation.setDuration(int(transitionDuration(kChipTransition).count()));
        // m_tint still holds the previous target here, so it has to be read before it takes the
        // new one below.
        m_animation.setStartValue(m_tint);
        m_animation.setEndValue(target);
        m_tint = target;
        // With a duration of 0 the animation is not started: the chip takes its final colour and
        // repaints at once.
        if (m_animation.duration() == 0) {
            m_shown = target;
            update();
        } else {
            m_animation.start();
        }
    }

    QSize sizeHint() const override
    {
        // The style's font must be in place before the text is measured. With an icon 16 wide and
        // a text of 60, the content is 16 + 4 + 60 = 80 and the chip 80 + 20 + 2 = 102 wide.
        ensurePolished();
        const int content = iconSize().width() + kChipIconGap + fontMetrics().horizontalAdvance(text());
        return { content + 2 * kChipPadding + 2, kChipHeight };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_shown;
        // Alpha runs to 255, so the fill is at 20 % under the mouse or with the focus, and at
        // about 10 % otherwise.
        fill.setAlpha(underMouse() || hasFocus() ? 51 : 26);
        QColor edge = m_shown;
        edge.setAlpha(110);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // A pen one pixel wide is centred on its path; the inset of half a pixel keeps the whole
        // edge inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
        const QSize iconSide = iconSize();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        int x = (width() - (iconSide.width() + kChipIconGap + textWidth)) / 2;
        icon().paint(&painter, QRect(QPoint(x, (height() - iconSide.height()) / 2), iconSide));
        x += iconSide.width() + kChipIconGap;
        painter.setPen(m_shown.darker(130));
        painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QString m_label;
    QColor m_onColor;
    QColor m_tint; // where the tint goes
    QColor m_shown; // the tint of the moment
    QVariantAnimation m_animation;
};

// The label over a field, then the field.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent, QWidget* below = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, box);
    setRole(caption, Role::fieldLabel);
    caption->setBuddy(field);
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(caption);
    // Adding the field to this layout makes the box its parent, so moving the box later carries
    // caption, field and hint along.
    column->addWidget(field);
    if (below)
        column->addWidget(below);
    return box;
}

void leadingIcon(QLineEdit* field, const QString& glyph)
{
    field->addAction(
        MaterialIcons::icon(glyph, AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
}

// The picker's own arrow is for the mouse: the keyboard opens the picker from its field.
void keyboardThroughField(QWidget* picker)
{
    // Tab then stops once per picker, on its field, instead of a second time on the arrow.
    for (QToolButton* arrow : picker->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
}

SearchablePickerBase::Options pickerOptions(Scheduler* scheduler, std::chrono::milliseconds delay, bool local)
{
    // Callers vary only the delay and where the filtering happens: suppliers wait 400 ms and are
    // searched through the controller, while warehouses and withholding types wait 1000 ms and are
    // filtered locally.
    return { .placeholder = {},
        .searchHint = QStringLiteral("Rechercher…"),
        .debounce = delay,
        .maxPopupHeight = 320,
        .scheduler = scheduler,
        .filterLocally = local };
}

} // namespace

// `values` must not be null, since refresh() reads through it before the constructor ends. The
// container is kept by reference in the pickers' load functions, so it has to outlive their use.
HeaderCard::HeaderCard(ProviderContainer& container, std::shared_ptr<HeaderCardValues> values,
    const HeaderCardInputs& inputs, QWidget* parent)
    : QFrame(parent)
    , m_values(std::move(values))
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("purchaseHeaderCard"));
    setRole(this, Role::card);

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("headerNumber"));
    leadingIcon(m_number, QStringLiteral("receipt_long"));
    keepAlignedToLayout(m_number, Qt::AlignLeft | Qt::AlignVCenter);
    // textEdited fires for the user's typing but not for setText(), so refresh() does not write
    // back what it has just read. No signal of the card reports the number; the page finds it in
    // the shared values.
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& text) { m_values->number = text; });

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("headerDate"));
    makeDatePickerField(m_date, [this] { openDatePicker(); });

    // The pickers must exist before the heights, the boxes and the layout below, which all use
    // them.
    buildPickers(container);
    m_withholdingHint = new QLabel(QStringLiteral("Retenue désactivée"), this);
    m_withholdingHint->setObjectName(QStringLiteral("headerWithholdingHint"));
    setRole(m_withholdingHint, Role::caption);
    setTone(m_withholdingHint, Tone::danger);
    keepAlignedToLayout(m_withholdingHint, Qt::AlignLeft | Qt::AlignVCenter);

    // The withholding picker is left out because place() sets its height, which differs between
    // the wide and the narrow layout.
    for (QWidget* field : std::initializer_list<QWidget*> {
             m_number, m_date, m_supplier, m_supplier->display(), m_depot, m_depot->display() })
        field->setFixedHeight(kFieldHeight);
    // place() picks these boxes by index, 0 to 4, so a change of order here has to be made there
    // too.
    m_boxes = { labelled(QStringLiteral("N° Bon"), m_number, this),
        labelled(QStringLiteral("Date"), m_date, this),
        labelled(QStringLiteral("Fournisseur"), m_supplier, this),
        labelled(QStringLiteral("Dépôt"), m_depot, this),
        labelled(QStringLiteral("Retenue à la source"), m_withholding, this, m_withholdingHint) };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    column->addWidget(buildTitleRow());
    m_fieldsArea = new QWidget(this);
    column->addWidget(m_fieldsArea);
    // The width is not known yet, so the wide layout is only a start; resizeEvent() corrects it.
    place(true);

    // The title row's switches are made after the fields, yet read before them.
    tabInReadingOrder(this);

    // Dense fields; a picker whose list is open, or that has the keyboard, wears the primary colour.
    setFieldCard(this, FieldCard::compact);
    // Comes last because it reaches into the fields, the hint and both chips, which must all have
    // been made.
    applyInputs();
}

HeaderCard::~HeaderCard() = default;

QWidget* HeaderCard::buildTitleRow()
{
    auto* row = new QWidget(this);
    row->setFixedHeight(kTitleRowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel(row);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("receipt_long"), AppTheme::colors().primary).pixmap(20, 20));
    line->addWidget(icon);
    auto* title = new ElidedLabel(QStringLiteral("Informations de la commande"), row);
    title->setObjectName(QStringLiteral("headerTitle"));
    title->setTextStyle(16, QFont::Bold);
    // The title takes the spare width, which keeps the chips at the end of the row, and shrinks
    // first when room is short.
    line->addWidget(title, 1);
    const AppColors& c = AppTheme::colors();
    auto* withholding = new SwitchChip(QStringLiteral("Retenue"), c.warning, row);
    withholding->setObjectName(QStringLiteral("withholdingChip"));
    m_withholdingChip = withholding;
    connect(m_withholdingChip, &QPushButton::clicked, this, &HeaderCard::toggleWithholding);
    auto* stamp = new SwitchChip(QStringLiteral("Timbre"), c.primary, row);
    stamp->setObjectName(QStringLiteral("stampChip"));
    m_stampChip = stamp;
    // Sends the wished state, the opposite of the current input. m_inputs stays as it is until the
    // page answers through setInputs().
    connect(m_stampChip, &QPushButton::clicked, this, [this] { emit stampChanged(!m_inputs.stampApplied); });
    line->addWidget(m_withholdingChip);
    line->addWidget(m_stampChip);
    return row;
}

void HeaderCard::buildPickers(ProviderContainer& container)
{
    Scheduler* scheduler = container.read(schedulerProvider);

    SearchablePicker<Fournisseur>::Params suppliers;
    // Typed text is searched by the controller, not among the rows already fetched. After
    // trimming, a query of blanks is empty and gets the plain first page of 50.
    suppliers.load = [&container](QString query) -> QCoro::Task<QList<Fournisseur>> {
        const QString text = query.trimmed();
        qCDebug(lcPurchaseHeader).noquote()
            << QStringLiteral("API recherche fournisseur appelée avec: ") + text;
        FournisseurController* controller = container.notifier(fournisseurControllerProvider);
        QCoro::Task<PaginatedResponse<Fournisseur>> pending = text.isEmpty()
            ? controller->fetchPage(0, kPickerPageSize)
            : controller->fetchPageWithQuery(0, kPickerPageSize, text);
        co_return (co_await pending).content;
    };
    suppliers.label = &HeaderCardRules::supplierLabel;
    // Suppliers without an id all get 0 here, so the picker cannot tell them apart by id.
    suppliers.idOf = [](const Fournisseur& s) { return QVariant::fromValue(s.id.value_or(0)); };
    suppliers.options = pickerOptions(scheduler, kSupplierSearchDelay, false);
    m_supplier = new SearchablePicker<Fournisseur>(std::move(suppliers), this);
    m_supplier->setObjectName(QStringLiteral("headerSupplierPicker"));

    SearchablePicker<Depot>::Params depots;
    // The first page, once per opening; what is typed then filters it here.
    depots.load = [&container](QString) -> QCoro::Task<QList<Depot>> {
        DepotController* controller = container.notifier(depotControllerProvider);
        QCoro::Task<PaginatedResponse<Depot>> pending = controller->fetchPage(0, kPickerPageSize);
        co_return (co_await pending).content;
    };
    depots.label = [](const Depot& d) { return d.name; };
    depots.idOf = [](const Depot& d) { return QVariant::fromValue(d.id); };
    depots.options = pickerOptions(scheduler, kLocalFilterDelay, true);
    m_depot = new SearchablePicker<Depot>(std::move(depots), this);
    m_depot->setObjectName(QStringLiteral("headerDepotPicker"));

    SearchablePicker<WithholdingTaxType>::Params types;
    types.load = [&container](QString query) -> QCoro::Task<QList<WithholdingTaxType>> {
        const std::shared_ptr<WithholdingTaxTypeRepository> repository
            = container.read(withholdingTaxTypeRepositoryProvider);
        QCoro::Task<QList<WithholdingTaxType>> pending = repository->findActive();
        // `query` is a by-value parameter, so the coroutine keeps its own copy and can still use
        // it after the wait.
        co_return HeaderCardRules::matchingTypes(co_await pending, query);
    };
    types.label = [](const WithholdingTaxType& t) { return t.displayLabel(); };
    types.idOf = [](const WithholdingTaxType& t) { return QVariant::fromValue(t.id); };
    types.options = pickerOptions(scheduler, kLocalFilterDelay, true);
    m_withholding = new SearchablePicker<WithholdingTaxType>(std::move(types), this);
    m_withholding->setObjectName(QStringLiteral("headerWithholdingPicker"));

    leadingIcon(m_supplier->display(), QStringLiteral("local_shipping"));
    leadingIcon(m_depot->display(), QStringLiteral("store_mall_directory"));
    leadingIcon(m_withholding->display(), QStringLiteral("request_quote"));
    new PickerKeys(m_supplier, PickerKeys::Typing::opensPopup);
    new PickerKeys(m_depot, PickerKeys::Typing::opensPopup);
    new PickerKeys(m_withholding, PickerKeys::Typing::opensPopup);
    for (SearchablePickerBase* picker :
        std::initializer_list<SearchablePickerBase*> { m_supplier, m_depot, m_withholding }) {
        keyboardThroughField(picker);
        keepAlignedToLayout(picker->display(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    // eventFilter() follows the focus of these two fields for their keyboard marks; the
    // withholding field is not watched.
    m_supplier->display()->installEventFilter(this);
    m_depot->display()->installEventFilter(this);

    connect(m_supplier, &SearchablePickerBase::picked, this, &HeaderCard::supplierPicked);
    connect(m_depot, &SearchablePickerBase::picked, this, &HeaderCard::depotPicked);
    // Unlike the supplier and warehouse handlers, this one passes an empty selection on, as a
    // cleared type.
    connect(m_withholding, &SearchablePickerBase::picked, this, [this] {
        m_values->withholdingTaxType = m_withholding->selected();
        emit withholdingTaxTypeChanged(m_values->withholdingTaxType);
    });
}

void HeaderCard::setInputs(const HeaderCardInputs& inputs)
{
    m_inputs = inputs;
    applyInputs();
}

void HeaderCard::refresh()
{
    // setText() would move the cursor to the end and drop the undo history, so an unchanged number
    // is left alone when the page sends new inputs while the user types.
    if (m_number->text() != m_values->number)
        m_number->setText(m_values->number);
    m_date->setText(m_values->date);
    // Puts the start of the date in view if the field is too narrow for all of it.
    m_date->setCursorPosition(0);
    m_supplier->setSelected(m_values->fournisseur);
    m_depot->setSelected(m_values->depot);
    m_withholding->setSelected(m_values->withholdingTaxType);
}

void HeaderCard::applyInputs()
{
    const HeaderCardInputs& in = m_inputs;
    // An existing document keeps its number and its warehouse, while its date and supplier stay
    // open unless the card is read-only or the supplier is locked.
    m_number->setReadOnly(in.isEdit || in.readOnly);
    m_number->setEnabled(!in.isEdit && !in.readOnly);
    m_date->setEnabled(!in.readOnly);
    m_supplier->setEnabled(!in.readOnly && !in.fournisseurLocked);
    m_depot->setEnabled(!in.readOnly && !in.depotLocked && !in.isEdit);
    m_withholding->setEnabled(!in.readOnly && in.withholdingEnabled);
    QLineEdit* withholdingField = m_withholding->display();
    // The field looks off when withholding is switched off; being read-only disables the picker
    // above but does not give it this look.
    setFieldState(withholdingField, in.withholdingEnabled ? FieldState::normal : FieldState::off);
    m_withholdingHint->setVisible(!in.withholdingEnabled);
    // The casts hold because buildTitleRow() makes both chips as SwitchChip. The members are plain
    // QPushButton pointers since that class is known only inside this source file.
    static_cast<SwitchChip*>(m_withholdingChip)->showState(in.withholdingEnabled);
    static_cast<SwitchChip*>(m_stampChip)->showState(in.stampApplied);
    m_withholdingChip->setVisible(!in.readOnly);
    m_stampChip->setVisible(!in.readOnly && in.stampAvailable);
    refresh();
}

void HeaderCard::toggleWithholding()
{
    // Worked out before the signal, because a slot may call setInputs() at once and m_inputs would
    // then already hold the new state.
    const bool enabled = !m_inputs.withholdingEnabled;
    emit withholdingEnabledChanged(enabled);
    if (enabled)
        return;
    // Switching off also drops the chosen type and reports it as empty. Switching on returns above
    // and leaves the type as it is.
    m_values->withholdingTaxType.reset();
    m_withholding->setSelected(std::nullopt);
    emit withholdingTaxTypeChanged(std::nullopt);
}

void HeaderCard::supplierPicked()
{
    // A copy of the selection, so the signals below still carry the picked supplier if a slot
    // refreshes the card and changes what the picker shows.
    const std::optional<Fournisseur> chosen = m_supplier->selected();
    if (!chosen)
        return;
    m_values->fournisseur = chosen;
    // The supplier's default replaces whatever type was chosen, with the switch on or off.
    m_values->withholdingTaxType = HeaderCardRules::defaultWithholdingOf(*chosen);
    m_withholding->setSelected(m_values->withholdingTaxType);
    // Supplier and type are both stored before the first signal, so a slot that reads the shared
    // values finds the new pair together. The type is reported first, then the supplier.
    emit withholdingTaxTypeChanged(m_values->withholdingTaxType);
    emit fournisseurChanged(*chosen);
    afterThisEvent(&HeaderCard::completeOrVisitDepot);
}

void HeaderCard::completeOrVisitDepot()
{
    // Tested when the queued step runs, not at the pick. If the page fills in a warehouse while
    // handling fournisseurChanged, the header counts as complete; on a new document with none
    // chosen or locked, the focus goes to the warehouse field.
    if (m_inputs.depotLocked || m_values->depot || m_inputs.isEdit)
        emit headerCompleted();
    else
        m_depot->display()->setFocus(Qt::OtherFocusReason);
}

void HeaderCard::depotPicked()
{
    const std::optional<Depot> chosen = m_depot->selected();
    if (!chosen)
        return;
    // Stored before the signal, so that a slot reading the shared values sees the new warehouse.
    m_values->depot = chosen;
    emit depotChanged(*chosen);
    afterThisEvent(&HeaderCard::headerCompleted);
}

void HeaderCard::afterThisEvent(void (HeaderCard::*step)())
{
    // The step is queued, so the card may be gone or read-only by the time it runs, and both are
    // checked then. A signal is a member function too, which is why depotPicked() can pass
    // headerCompleted itself.
    QPointer<HeaderCard> self = this;
    QMetaObject::invokeMethod(
        this,
        [self, step] {
            if (self && !self->m_inputs.readOnly)
                (self.data()->*step)();
        },
        Qt::QueuedConnection);
}

void HeaderCard::openDatePicker()
{
    if (m_inputs.readOnly)
        return;
    const DayPickerOptions options { .initial
        = HeaderCardRules::dateOf(m_values->date).value_or(QDate::currentDate()),
        .first = kFirstDay,
        .last = kLastDay,
        .helpText = QStringLiteral("Date du document") };
    // The chosen day is stored as text in the shared values and then copied to the field. No
    // signal of the card reports it, unlike the picks.
    pickDay(this, options, [this](QDate day) {
        m_values->date = HeaderCardRules::dateText(day);
        m_date->setText(m_values->date);
    });
}

void HeaderCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Goes by the card's own width, not the window's: 600 gives the paired rows, 599 the single
    // column. place() returns at once when the side of the limit has not changed, so this is cheap
    // during a drag.
    place(event->size().width() >= kWideFrom);
}

void HeaderCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Only the first showing moves the focus; when the card is hidden and shown again, the focus
    // is left where it is.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Once the first frame is up, typing starts on the supplier.
    QPointer<HeaderCard> self = this;
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && !self->m_inputs.readOnly && !self->m_inputs.fournisseurLocked)
                self->m_supplier->display()->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool HeaderCard::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes: the flags and marks are updated, then the event goes on through
    // the base class so the field still handles it.
    const bool focusIn = event->type() == QEvent::FocusIn;
    if (focusIn || event->type() == QEvent::FocusOut) {
        if (watched == m_supplier->display()) {
            m_supplierFocused = focusIn;
            markFocus(m_supplier->display(), m_supplierMark, focusIn);
        } else if (watched == m_depot->display()) {
            m_depotFocused = focusIn;
            markFocus(m_depot->display(), m_depotMark, focusIn);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void HeaderCard::markFocus(QLineEdit* field, QAction*& mark, bool focused)
{
    // The keyboard mark at the field's end while it has the focus.
    if (focused && !mark) {
        // `mark` refers to the member of the field concerned, and null means no mark is shown.
        // Testing it keeps a repeated focus event from adding a second icon.
        mark = field->addAction(MaterialIcons::icon(QStringLiteral("keyboard"), AppTheme::colors().primary),
            QLineEdit::TrailingPosition);
    } else if (!focused && mark) {
        field->removeAction(mark);
        // removeAction() only detaches the action, which would otherwise live on as a child of the
        // field, one more for each visit. Setting the member to null lets the next focus add a new
        // one.
        delete std::exchange(mark, nullptr);
    }
}

void HeaderCard::place(bool wide)
{
    // m_wide starts empty, and an empty optional equals neither true nor false, so the first call
    // always builds the layout.
    if (m_wide == wide)
        return;
    m_wide = wide;
    // The layout goes, the fields stay: they change hands.
    delete m_fieldsArea->layout();
    // Qt refuses a second layout on a widget, so the old one has to be deleted before this line.
    // Deleting it also deletes its nested rows, but not the boxes placed in them.
    auto* column = new QVBoxLayout(m_fieldsArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    // The picker and its inner field get the same fixed height, 46 when wide and 42 when stacked,
    // so that both change together.
    for (QWidget* field : std::initializer_list<QWidget*> { m_withholding, m_withholding->display() })
        field->setFixedHeight(wide ? kWideWithholdingHeight : kFieldHeight);
    if (!wide) {
        for (QWidget* box : std::as_const(m_boxes))
            column->addWidget(box);
        return;
    }
    // Number and date side by side in equal widths, supplier and warehouse as three to two.
    const struct {
        // The first two numbers are indexes into m_boxes, the others their stretch. In an area 605
        // wide the gap of 5 leaves 600, so a stretch of 3 to 2 gives the supplier 360 and the
        // warehouse 240, if their minimum widths allow.
        int first, second, firstStretch, secondStretch;
    } rows[] = { { 0, 1, 1, 1 }, { 2, 3, 3, 2 } };
    for (const auto& r : rows) {
        // Made without a parent; addLayout() below hands it to the column, which then owns it.
        auto* row = new QHBoxLayout;
        row->setSpacing(kGap);
        row->addWidget(m_boxes.at(r.first), r.firstStretch);
        row->addWidget(m_boxes.at(r.second), r.secondStretch);
        column->addLayout(row);
    }
    // The withholding box, with its hint below the field, takes a full row of its own in the wide
    // layout.
    column->addWidget(m_boxes.at(4));
}

} // namespace zantiro
