/*
 * Builds one window-modal question and hands its answer back in four ways. confirmationDialog
 * makes the dialog with its title, text and two buttons; each public function then connects the
 * result it needs and opens the dialog last, without blocking. Three of them deliver to a callback
 * tied to the context widget, and the fourth is a coroutine that waits until the dialog finishes
 * or is destroyed. The dialog deletes itself once closed, so a pointer to it must not be kept past
 * that.
 */
#include "common/widgets/confirm_dialog.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/ui_locale.h"
#include "core/network/completion.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace zantiro {

namespace {

// A confirm button filled with a colour its caller chose, which no tone names: the theme draws its
// label on it and leaves the fill to it.
class FilledButton : public QPushButton {
public:
    FilledButton(const QString& label, const QColor& fill, QWidget* parent)
        : QPushButton(label, parent)
        , m_fill(fill)
    {
        setProperty("pageColour", true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        kit::paintTintedPill(painter, rect(), m_fill, 1.0, 0.0, AppTheme::sizes().buttonRadius);
        // A widget takes one active painter at a time, and the base class opens its own to draw
        // the label over the pill.
        painter.end();
        QPushButton::paintEvent(event);
    }

private:
    QColor m_fill;
};

// Returns the dialog built but not yet shown, so a caller can still add widgets and connections.
// Its parent is the window, not the context: it dies with the window, but a context deleted alone
// leaves it open. The context must not be null.
QDialog* confirmationDialog(QWidget* context, const Confirmation& confirmation)
{
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(confirmation.objectName);
    dialog->setWindowTitle(confirmation.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    if (!confirmation.titleIcon.isNull()) {
        auto* icon = new QLabel(dialog);
        icon->setObjectName(confirmation.objectName + QStringLiteral("_icon"));
        icon->setPixmap(confirmation.titleIcon.pixmap(QSize(24, 24)));
        heading->addWidget(icon);
    }
    auto* title = new QLabel(confirmation.title, dialog);
    title->setObjectName(confirmation.objectName + QStringLiteral("_title"));
    // QLabel guesses the format by default and would render a title that looks like HTML.
    title->setTextFormat(Qt::PlainText);
    setRole(title, Role::dialogTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* text = new QLabel(confirmation.text, dialog);
    text->setObjectName(confirmation.objectName + QStringLiteral("_text"));
    // A question may quote what the server holds: never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // A question that its title says whole has no line under it.
    text->setVisible(!confirmation.text.isEmpty());
    column->addWidget(text);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(confirmation.cancelLabel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(confirmation.objectName + QStringLiteral("_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // A default QColor is invalid, so a caller that leaves it alone gets the plain button, where
    // destructive wins over confirmTone.
    const bool filled = confirmation.confirmColor.isValid();
    QPushButton* confirm = filled
        ? new FilledButton(confirmation.confirmLabel, confirmation.confirmColor, buttons)
        : new QPushButton(confirmation.confirmLabel, buttons);
    confirm->setObjectName(confirmation.objectName + QStringLiteral("_confirm"));
    // A colour the caller chose is the button's whole look, destructive or not.
    if (!filled && confirmation.destructive)
        confirm->setProperty("variant", QStringLiteral("destructive"));
    else if (!filled && confirmation.confirmTone != Tone::neutral)
        setTone(confirm, confirmation.confirmTone);
    buttons->addButton(confirm, QDialogButtonBox::AcceptRole);
    if (!confirmation.confirmIcon.isNull())
        confirm->setIcon(confirmation.confirmIcon);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // A question that deletes or undoes something answers no to Enter, as to Escape; left alone,
    // the box would make the confirm button the default when shown.
    if (confirmation.destructive || confirmation.cancelIsDefault) {
        // The focus matters as well as the default: an auto-default button that has the focus
        // takes Enter itself.
        cancel->setDefault(true);
        cancel->setFocus();
    }
    return dialog;
}

} // namespace

void askConfirmationWithText(QWidget* context, const Confirmation& confirmation, const QString& fieldLabel,
    std::function<void(const QString& text)> onConfirmed)
{
    QDialog* dialog = confirmationDialog(context, confirmation);
    // The cast holds because confirmationDialog installs a QVBoxLayout whose last item is the
    // button box.
    auto* column = static_cast<QVBoxLayout*>(dialog->layout());
    auto* label = new QLabel(fieldLabel, dialog);
    setRole(label, Role::fieldLabel);
    auto* field = new QLineEdit(dialog);
    field->setObjectName(confirmation.objectName + QStringLiteral("_field"));
    field->setAccessibleName(fieldLabel);
    label->setBuddy(field);
    // Under the text, above the buttons.
    column->insertWidget(column->count() - 1, label);
    // The label went in at 2 of three items (heading, text, buttons) and pushed the buttons to 3;
    // count() is now 4, so the field takes 3, between the two.
    column->insertWidget(column->count() - 1, field);
    // The deletion on close comes after this signal, so the field can still be read here.
    QObject::connect(dialog, &QDialog::accepted, context,
        [field, confirmed = std::move(onConfirmed)] { confirmed(field->text()); });
    dialog->open();
    // Done after opening, so the field takes the focus that a destructive question gave to cancel;
    // Enter in the field then still presses cancel, the default.
    field->setFocus();
}

void askConfirmation(QWidget* context, const Confirmation& confirmation, std::function<void()> onConfirmed)
{
    QDialog* dialog = confirmationDialog(context, confirmation);
    QObject::connect(dialog, &QDialog::accepted, context, std::move(onConfirmed));
    dialog->open();
}

void askConfirmationAnswer(
    QWidget* context, const Confirmation& confirmation, std::function<void(bool confirmed)> onAnswer)
{
    QDialog* dialog = confirmationDialog(context, confirmation);
    // finished comes with either result, while accepted alone would leave a no unheard.
    QObject::connect(dialog, &QDialog::finished, context,
        [answer = std::move(onAnswer)](int result) { answer(result == QDialog::Accepted); });
    dialog->open();
}

QCoro::Task<bool> confirmationAnswer(QWidget* context, Confirmation confirmation)
{
    // The context may be deleted during the wait; this pointer then turns null where the raw one
    // would dangle.
    const QPointer<QWidget> caller = context;
    QDialog* dialog = confirmationDialog(context, confirmation);
    // Shared with the handlers, because the destroyed handler also runs after a normal close, when
    // the coroutine may already have ended.
    const auto done = std::make_shared<Completion>();
    const auto confirmed = std::make_shared<bool>(false);
    // The receiver is the dialog, not the context, so the wait ends even when the context has
    // gone.
    QObject::connect(dialog, &QDialog::finished, dialog, [done, confirmed](int result) {
        *confirmed = result == QDialog::Accepted;
        done->complete();
    });
    // A dialog deleted while open, as with its window, never emits finished; without this the
    // coroutine would wait forever. The answer then stays false.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    dialog->open();
    co_await done->wait();
    co_return *confirmed&& caller;
}

} // namespace zantiro
