/*
 * Shows one reference product for review and lets the user correct, approve or reject it while it
 * is pending. The page subscribes to the product's detail controller, and render() replaces the
 * scroll area's whole content on a state change. What must outlive a rebuild is kept on the page:
 * the three text fields, the picked category and the saving and deciding flags. Corrections and
 * decisions run as tasks on the controller, which end in a snackbar, and failures pass through
 * handleError().
 */
#include "features/reference_catalog/presentation/reference_product_detail_page.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/reference_catalog/presentation/reference_category_picker_dialog.h"
#include "features/reference_catalog/presentation/reference_price_section.h"
#include "features/reference_catalog/presentation/reference_reject_dialog.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"
#include "features/reference_catalog/presentation/reference_status_chip.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace zantiro {

namespace {

using State = ReferenceProductDetailController::State;

const QString kDateTime = QStringLiteral("dd/MM/yyyy HH:mm");

// A read-only field that opens a picker on a click, Space or Enter.
class TapField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // May be left unset; clicks and keys then act as in a plain line edit.
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class handles the release first. The picker opens only if the left button is
        // let go inside the field, so dragging out before releasing cancels it.
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Returns without calling the base class, so the key opens the picker and is not also
        // handled as input to the field.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && onTap) {
            onTap();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// Missing, empty and whitespace-only texts all give "-". Other text is returned as it is,
// untrimmed.
QString blankAsDash(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("-");
}

void addTitle(QVBoxLayout* column, const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("reference_section_title"));
    setRole(title, Role::sectionTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    column->addWidget(title);
    column->addSpacing(8);
}

// A label 200 px wide in small grey type, then the value, both top-aligned.
void addRow(QVBoxLayout* column, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("reference_row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* caption = new QLabel(label, row);
    caption->setFixedWidth(200);
    caption->setWordWrap(true);
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignTop);
    setRole(caption, Role::caption);
    auto* text = new QLabel(value, row);
    text->setObjectName(QStringLiteral("reference_row_value"));
    text->setAccessibleName(label);
    text->setWordWrap(true);
    keepAlignedToLayout(text, Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(caption, 0, Qt::AlignTop);
    line->addWidget(text, 1, Qt::AlignTop);
    column->addWidget(row);
}

// The value must be present, as it is dereferenced without a test here; callers check first.
QString dateTime(const std::optional<QDateTime>& value) { return value->toString(kDateTime); }

// The equal stretches above and below centre the content vertically. The holder has no parent, and
// the scroll area takes ownership when render() sets it.
QWidget* padded(QWidget* content, int margin)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return holder;
}

} // namespace

ReferenceProductDetailPage::ReferenceProductDetailPage(
    ProviderContainer& container, qint64 productId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(productId)
{
    setObjectName(QStringLiteral("referenceProductDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Référence produit"), {}, true, this);
    column->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reference_detail_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    column->addWidget(m_scroll, 1);

    // Kept for the page's life: a refresh or an action leaves what the user typed.
    const std::pair<QLineEdit**, const char*> fields[] = { { &m_name, "reference_name_field" },
        { &m_brand, "reference_brand_field" }, { &m_country, "reference_country_field" } };
    // The table holds the addresses of the member pointers, so the loop fills the members
    // themselves. The fields start hidden as children of the page, because a product that is not
    // pending never shows them.
    for (const auto& [field, name] : fields) {
        *field = new QLineEdit(this);
        (*field)->setObjectName(QString::fromLatin1(name));
        (*field)->hide();
        keepAlignedToLayout(*field, Qt::AlignLeft | Qt::AlignVCenter);
    }

    m_state = container.listen(
        referenceProductDetailControllerProvider(productId), [this](const State&) { render(); });
    m_controller = container.notifier(referenceProductDetailControllerProvider(productId));
    // Draws the state already present; the listener covers later changes. m_controller must be set
    // by now, as render() reads from it.
    render();
}

ReferenceProductDetailPage::~ReferenceProductDetailPage() = default;

// Brings the fields back to the page before the old view is deleted. Inside a form they are
// descendants of that view and would be destroyed with it, leaving m_name, m_brand and m_country
// dangling.
void ReferenceProductDetailPage::keepFields()
{
    for (QLineEdit* field : { m_name, m_brand, m_country }) {
        // A field still directly under the page was not used by the last view, so there is nothing
        // to move.
        if (field->parentWidget() == this)
            continue;
        field->hide();
        field->setParent(this);
    }
}

void ReferenceProductDetailPage::render()
{
    // Read before the old view is taken out, since the scroll bar's range follows the widget
    // inside.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    keepFields();
    // takeWidget() gives up ownership, so the old view has to be deleted here. On the first render
    // it returns null, which is harmless to delete.
    delete m_scroll->takeWidget();
    const State& state = m_controller->state();
    QWidget* view
        = state.when([this](const ReferenceProductAdminDetailModel& product) { return dataView(product); },
            [] {
                auto* spinner = new CircularProgressIndicator;
                spinner->setObjectName(QStringLiteral("reference_detail_loading"));
                return padded(spinner, 0);
            },
            [](const std::exception_ptr& error, const QString&) {
                auto* text = new QLabel(failureWords(error));
                text->setObjectName(QStringLiteral("reference_detail_error"));
                text->setWordWrap(true);
                text->setAlignment(Qt::AlignCenter);
                return padded(text, 24);
            });
    m_scroll->setWidget(view);
    // The former offset is applied only when there is a value and no error, so a reviewer's place
    // is not applied to a failure text or a first loading view.
    if (state.hasValue() && !state.hasError())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* ReferenceProductDetailPage::dataView(const ReferenceProductAdminDetailModel& product)
{
    // Only the first product loaded fills the fields. If the user has changed "Lait" to "Lait 1L"
    // and a refresh brings "Lait" again, the field keeps "Lait 1L".
    if (!m_filled) {
        m_name->setText(product.name);
        m_brand->setText(product.brandName.value_or(QString()));
        m_country->setText(product.country.value_or(QString()));
        m_filled = true;
    }
    // Unlike the text fields, this follows each product received. A category the user picked still
    // takes precedence in categoryText().
    m_currentCategory = product.category;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reference_detail_view"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* barcode = new QLabel(product.barcode, view);
    barcode->setObjectName(QStringLiteral("reference_detail_barcode"));
    // The record's own name, as large as a dialog's title.
    setRole(barcode, Role::dialogTitle);
    barcode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepAlignedToLayout(barcode, Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(barcode, 1);
    header->addWidget(new ReferenceStatusChip(product.status, view));
    column->addLayout(header);
    if (product.barcodeType) {
        auto* type = new QLabel(QStringLiteral("Type : ") + *product.barcodeType, view);
        type->setObjectName(QStringLiteral("reference_detail_barcode_type"));
        AppTheme::applyTextStyle(type, TextStyle::subtitle);
        keepAlignedToLayout(type, Qt::AlignLeft);
        column->addWidget(type);
    }
    column->addSpacing(20);

    // The status decides the sections. Pending gives the form, the contributions and the two
    // decision buttons; any other status gives read-only rows, the contributions and the recorded
    // decision, and approved adds the prices.
    const bool pending = product.status == ReferenceStatus::pending;
    addTitle(column, QStringLiteral("Informations produit"), view);
    if (pending)
        addForm(column, product);
    else
        addReadOnly(column, product);
    column->addSpacing(20);
    addContributions(column, product);
    if (!pending) {
        column->addSpacing(20);
        addDecision(column, product);
    } else {
        column->addSpacing(20);
        addDecisionButtons(column);
    }
    if (product.status == ReferenceStatus::approved) {
        column->addSpacing(24);
        // A new section is made on each render and is owned by the view, so m_prices refers to the
        // latest one only.
        m_prices = new ReferencePriceSection(m_container, m_productId, view);
        column->addWidget(m_prices);
    }
    column->addStretch(1);
    return view;
}

// The product is not needed here: dataView() has already filled the fields and stored the
// category. The view is found through the column, which must therefore already be installed on it.
void ReferenceProductDetailPage::addForm(QVBoxLayout* column, const ReferenceProductAdminDetailModel&)
{
    QWidget* view = column->parentWidget();
    auto* form = new QVBoxLayout;
    form->setSpacing(10);
    auto* category = new TapField(view);
    category->setObjectName(QStringLiteral("reference_category_field"));
    category->setReadOnly(true);
    keepAlignedToLayout(category, Qt::AlignLeft | Qt::AlignVCenter);
    category->setCursor(Qt::PointingHandCursor);
    // This field is new on every render, so its text is worked out again from the page's stored
    // category and not carried over.
    category->setText(categoryText());
    category->addAction(
        MaterialIcons::icon(QStringLiteral("arrow_drop_down"), AppTheme::colors().textSecondary),
        QLineEdit::TrailingPosition);
    category->onTap = [this] { pickCategory(); };
    m_categoryField = category;
    form->addWidget(labelledField(QStringLiteral("Nom"), m_name, view));
    form->addWidget(labelledField(QStringLiteral("Marque"), m_brand, view));
    form->addWidget(labelledField(QStringLiteral("Catégorie"), category, view));
    form->addWidget(labelledField(QStringLiteral("Pays"), m_country, view));
    // The fields were hidden explicitly, by the constructor or keepFields(), and putting them in a
    // layout does not undo that.
    for (QLineEdit* field : { m_name, m_brand, m_country })
        field->show();
    m_save = new BusyButton(QStringLiteral("Enregistrer les corrections"), view);
    m_save->setObjectName(QStringLiteral("reference_save"));
    connect(m_save, &QPushButton::clicked, this, &ReferenceProductDetailPage::saveCorrection);
    // The button is new, but a save may still be running if a render came in between; this puts
    // the busy look back.
    showSaving();
    form->addSpacing(4);
    form->addWidget(m_save, 0, Qt::AlignLeading);
    column->addLayout(form);
}

void ReferenceProductDetailPage::addReadOnly(
    QVBoxLayout* column, const ReferenceProductAdminDetailModel& product)
{
    QWidget* view = column->parentWidget();
    addRow(column, QStringLiteral("Nom"),
        product.name.trimmed().isEmpty() ? QStringLiteral("-") : product.name, view);
    addRow(column, QStringLiteral("Marque"), blankAsDash(product.brandName), view);
    addRow(column, QStringLiteral("Catégorie"),
        product.category ? blankAsDash(product.category->name) : QStringLiteral("-"), view);
    addRow(column, QStringLiteral("Pays"), blankAsDash(product.country), view);
}

void ReferenceProductDetailPage::addContributions(
    QVBoxLayout* column, const ReferenceProductAdminDetailModel& product)
{
    QWidget* view = column->parentWidget();
    // Without a summary a default one stands in, so both count rows are shown either way. The two
    // date rows appear only when their dates exist.
    const ContributionSummaryModel contribution = product.contribution.value_or(ContributionSummaryModel {});
    addTitle(column, QStringLiteral("Contributions"), view);
    addRow(column, QStringLiteral("Magasins ayant proposé ce produit"),
        QString::number(contribution.distinctTenantCount), view);
    addRow(column, QStringLiteral("Nombre de soumissions"),
        QString::number(contribution.totalSubmissionCount), view);
    if (contribution.firstSubmittedAt)
        addRow(column, QStringLiteral("Première détection"), dateTime(contribution.firstSubmittedAt), view);
    if (contribution.lastSubmittedAt)
        addRow(column, QStringLiteral("Dernière détection"), dateTime(contribution.lastSubmittedAt), view);
}

// The reviewer's row is always shown, with "-" when unknown. The date, the reason and a non-blank
// comment get a row only if present.
void ReferenceProductDetailPage::addDecision(
    QVBoxLayout* column, const ReferenceProductAdminDetailModel& product)
{
    QWidget* view = column->parentWidget();
    addTitle(column, QStringLiteral("Décision"), view);
    addRow(column, QStringLiteral("Décidé par"), blankAsDash(product.reviewedBy), view);
    if (product.reviewedAt)
        addRow(column, QStringLiteral("Décidé le"), dateTime(product.reviewedAt), view);
    if (product.rejectionReason)
        addRow(column, QStringLiteral("Motif"), ReferenceRejectDialog::label(*product.rejectionReason), view);
    if (product.rejectionComment && !product.rejectionComment->trimmed().isEmpty())
        addRow(column, QStringLiteral("Commentaire"), *product.rejectionComment, view);
}

void ReferenceProductDetailPage::addDecisionButtons(QVBoxLayout* column)
{
    QWidget* view = column->parentWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_rejectButton = new QPushButton(MaterialIcons::icon(QStringLiteral("close"), AppTheme::colors().primary),
        QStringLiteral("Rejeter"), view);
    m_rejectButton->setObjectName(QStringLiteral("reference_reject"));
    m_rejectButton->setProperty("variant", QStringLiteral("outlined"));
    m_approveButton
        = new QPushButton(MaterialIcons::icon(QStringLiteral("check"), AppTheme::colors().onPrimary),
            QStringLiteral("Approuver"), view);
    m_approveButton->setObjectName(QStringLiteral("reference_approve"));
    connect(m_rejectButton, &QPushButton::clicked, this, &ReferenceProductDetailPage::reject);
    connect(m_approveButton, &QPushButton::clicked, this, &ReferenceProductDetailPage::approve);
    row->addWidget(m_rejectButton, 1);
    row->addWidget(m_approveButton, 1);
    // Applies the stored flag to the new buttons, so a render during a decision does not enable
    // them again.
    setDeciding(m_deciding);
    column->addLayout(row);
    // Tab order follows the focus chain and not the position on screen. The text fields are made
    // in the constructor and the category field later, so the order is set by hand: name, brand,
    // category, country, save, reject, approve.
    if (m_save) {
        setTabOrder(m_name, m_brand);
        setTabOrder(m_brand, m_categoryField);
        setTabOrder(m_categoryField, m_country);
        setTabOrder(m_country, m_save);
        setTabOrder(m_save, m_rejectButton);
        setTabOrder(m_rejectButton, m_approveButton);
    }
}

// The user's pick comes first, then the product's own category, then a prompt. A refresh therefore
// does not hide a pick that has not been saved.
QString ReferenceProductDetailPage::categoryText() const
{
    if (m_picked)
        return m_picked->name;
    if (m_currentCategory)
        return m_currentCategory->name;
    return QStringLiteral("Choisir…");
}

// Copies m_saving to the button, and does nothing when no save button exists. The flag must be
// changed before this is called.
void ReferenceProductDetailPage::showSaving()
{
    if (!m_save)
        return;
    m_save->setBusy(m_saving);
    m_save->setEnabled(!m_saving);
}

// One decision at a time: the buttons wait for the answer.
void ReferenceProductDetailPage::setDeciding(bool deciding)
{
    // Stored as well as applied, because a render may replace the buttons before the answer
    // arrives.
    m_deciding = deciding;
    // Either pointer can be null, for instance once an approval has led to a view without decision
    // buttons.
    for (QPushButton* button : { m_approveButton.data(), m_rejectButton.data() })
        if (button)
            button->setEnabled(!deciding);
}

// A conflict means the product was already dealt with, so trying again would not help; the
// snackbar offers a refresh in place of the plain failure text.
void ReferenceProductDetailPage::handleError(const std::exception_ptr& error)
{
    if (!SnackbarUtil::isConflict(error)) {
        SnackbarUtil::showError(this, writeFailureWords(error));
        return;
    }
    // The action runs when the user chooses it, by which time the page may be gone, hence the
    // guarded pointer.
    QPointer<ReferenceProductDetailPage> self = this;
    SnackbarUtil::showConflict(
        this, QStringLiteral("Cette référence a déjà été traitée. Actualisez la fiche."), [self] {
            if (self)
                fireAndForget(self->m_controller->refresh());
        });
}

void ReferenceProductDetailPage::saveCorrection()
{
    if (m_saving)
        return;
    m_saving = true;
    showSaving();
    // A field that is blank after trimming is passed as no value, so "  " for the brand counts as
    // none. The name does not go through this and is passed trimmed even when empty.
    const auto orNone = [](const QLineEdit* field) -> std::optional<QString> {
        const QString text = field->text().trimmed();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    // The category argument is the user's pick alone. If nothing was picked it is empty, even when
    // the product has a category on display.
    startTask(
        this, m_controller->correct(m_name->text().trimmed(), orNone(m_brand), m_picked, orNone(m_country)),
        [this] {
            m_saving = false;
            showSaving();
            SnackbarUtil::showSuccess(this, QStringLiteral("Corrections enregistrées."));
        },
        [this](const std::exception_ptr& error) {
            // The flag is cleared on failure as well as on success; otherwise the guard at the top
            // would block every later save. The typed text stays in the fields for another try.
            m_saving = false;
            showSaving();
            handleError(error);
        });
}

void ReferenceProductDetailPage::approve()
{
    Confirmation question;
    question.title = QStringLiteral("Approuver cette référence ?");
    question.text
        = QStringLiteral("Elle deviendra visible pour tous les magasins alimentaires (recherche/import).");
    question.confirmLabel = QStringLiteral("Approuver");
    question.objectName = QStringLiteral("reference_approve_question");
    // The work starts in the confirmation's callback, so the buttons are not disabled while the
    // question is merely open.
    askConfirmation(this, question, [this] {
        setDeciding(true);
        startTask(
            this, m_controller->approve(),
            [this] {
                setDeciding(false);
                SnackbarUtil::showSuccess(this, QStringLiteral("Référence approuvée."));
            },
            [this](const std::exception_ptr& error) {
                // Enabled again before the message, so the user can retry after a failure.
                setDeciding(false);
                handleError(error);
            });
    });
}

// Opens the reject dialog and sends the choice it returns. A rejection whose outcome is still
// unconfirmed is handed to the dialog as the earlier choice, with its reason and comment.
void ReferenceProductDetailPage::reject()
{
    std::optional<ReferenceRejectDialog::Choice> sent;
    if (const std::optional<ReferenceProductRejectRequestModel> unconfirmed
        = m_controller ? m_controller->unconfirmedRejection() : std::nullopt)
        sent = ReferenceRejectDialog::Choice { unconfirmed->rejectionReason,
            unconfirmed->rejectionComment.value_or(QString()) };
    ReferenceRejectDialog::ask(
        this,
        [this](ReferenceRejectDialog::Choice choice) {
            // The reverse conversion: an empty comment is passed on as no comment, so it comes
            // back as it was sent.
            const std::optional<QString> comment
                = choice.second.isEmpty() ? std::nullopt : std::optional<QString>(choice.second);
            setDeciding(true);
            startTask(
                this, m_controller->reject(choice.first, comment),
                [this] {
                    setDeciding(false);
                    SnackbarUtil::showSuccess(this, QStringLiteral("Référence rejetée."));
                },
                [this](const std::exception_ptr& error) {
                    setDeciding(false);
                    handleError(error);
                });
        },
        sent);
}

void ReferenceProductDetailPage::pickCategory()
{
    // The chosen category arrives in the callback and goes through setPickedCategory(), which
    // stores it; nothing is sent to the server until the corrections are saved.
    ReferenceCategoryPickerDialog::ask(
        m_container, this, [this](ReferenceCategoryAdminModel category) { setPickedCategory(category); });
}

void ReferenceProductDetailPage::setPickedCategory(const ReferenceCategoryAdminModel& category)
{
    m_picked = category;
    // Without a form there may be no category field. The pick is stored all the same, and the next
    // form reads it through categoryText().
    if (m_categoryField)
        m_categoryField->setText(categoryText());
}

} // namespace zantiro
