/*
 * Asks what to do with a validated document and hands the answer to a callback, since the dialog
 * is opened without blocking the caller. The answer lives in a value shared by the handlers: it
 * starts as cancel, a click on an option replaces it, and the dialog's finished signal passes it
 * on, however the dialog was closed. Two helpers build the option tiles and their tinted icons.
 */
#include "features/selling/presentation/list/validated_sale_dialog.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace zantiro {

namespace {

// The icon on the tinted tile of its tone, 32 square.
QLabel* toneTile(QWidget* parent, AppIcon glyph, Tone tone)
{
    // A 20 pixel icon centred in a 32 pixel tile leaves 6 on each side. The tone's colour is drawn
    // into the pixmap at this point.
    auto* tile = new QLabel(parent);
    tile->setPixmap(AppIcons::icon(glyph, AppTheme::toneColor(tone)).pixmap(QSize(20, 20)));
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(32, 32);
    setRole(tile, Role::iconTile);
    setTone(tile, tone);
    return tile;
}

// One option of the validated-document dialog: icon on a tinted circle, title, subtitle, chevron.
QPushButton* optionTile(QDialog* dialog, AppIcon glyph, Tone tone, const QString& title,
    const QString& subtitle, const char* name)
{
    auto* tile = new QPushButton(dialog);
    tile->setObjectName(QLatin1StringView(name));
    tile->setFlat(true);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 6, 8, 6);
    QLabel* glyphLabel = toneTile(tile, glyph, tone);
    // Created without a parent; addLayout() below hands it over to the row.
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, tile);
    setRole(titleLabel, Role::strong);
    texts->addWidget(titleLabel);
    auto* description = new QLabel(subtitle, tile);
    setRole(description, Role::caption);
    texts->addWidget(description);
    auto* chevron = new QLabel(tile);
    chevron->setPixmap(AppIcons::icon(AppIcon::chevronRight).pixmap(QSize(16, 16)));
    row->addWidget(glyphLabel);
    // The stretch of 1 gives the texts the spare width and keeps the chevron at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(chevron);
    // A button sizes itself by its own text, here none: the row it holds sets its least size, so
    // the dialog is as wide as the longest description.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    return tile;
}

} // namespace

void askValidatedSaleAction(QWidget* parent, bool canCancel, std::function<void(ValidatedSaleAction)> done)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("sellingValidatedDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Document VALIDÉ"));
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QHBoxLayout;
    QLabel* verified = toneTile(dialog, AppIcon::check, Tone::info);
    auto* title = new QLabel(QStringLiteral("Document VALIDÉ"), dialog);
    setRole(title, Role::dialogTitle);
    heading->addWidget(verified);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* text = new QLabel(
        QStringLiteral("Un document validé ne se modifie pas directement. Choisissez une action :"), dialog);
    text->setWordWrap(true);
    column->addWidget(text);
    // Shared because this function returns before the user answers. Starting as cancel, it needs
    // no handling for "Fermer", Escape or the window's close button.
    auto choice = std::make_shared<ValidatedSaleAction>(ValidatedSaleAction::cancel);
    const auto option = [&](AppIcon glyph, Tone tone, const QString& t, const QString& subtitle,
                            const char* name, ValidatedSaleAction action) {
        QPushButton* tile = optionTile(dialog, glyph, tone, t, subtitle, name);
        // The choice must be stored before accept(), which emits finished and so has the value
        // read.
        QObject::connect(tile, &QPushButton::clicked, dialog, [dialog, choice, action] {
            *choice = action;
            dialog->accept();
        });
        column->addWidget(tile);
    };
    // Offered to everyone; the two options below depend on the right to cancel.
    option(AppIcon::visibility, Tone::info, QStringLiteral("Lecture seule"),
        QStringLiteral("Ouvrir le document sans le modifier"), "validated_readonly",
        ValidatedSaleAction::readonly);
    // A correction cancels the document it corrects: it takes the right to cancel.
    if (canCancel)
        option(AppIcon::edit, Tone::success, QStringLiteral("Corriger"),
            QStringLiteral("Annule l'ancien et crée un nouveau document"), "validated_correct",
            ValidatedSaleAction::correctSale);
    if (canCancel)
        option(AppIcon::close, Tone::danger, QStringLiteral("Annuler le document"),
            QStringLiteral("Marque ce document comme annulé"), "validated_cancel",
            ValidatedSaleAction::cancelSale);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("validated_close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    // Runs after both accept and reject, so the caller also hears of a dialog closed without a
    // choice. The parent is the connection's context: once it is destroyed, the callback is not
    // called.
    QObject::connect(dialog, &QDialog::finished, parent, [choice, done = std::move(done)] { done(*choice); });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

} // namespace zantiro
