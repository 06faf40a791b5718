#include "features/selling/presentation/list/validated_sale_dialog.h"

#include "core/theme/app_icons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace zantiro {

namespace {

const QColor kReadBlue(0xFF1976D2);
const QColor kCorrectGreen(0xFF2E7D32);
const QColor kCancelRed(0xFFC62828);

// One option of the validated-document dialog: icon on a tinted circle, title, subtitle, chevron.
QPushButton* optionTile(QDialog* dialog, AppIcon glyph, const QColor& color, const QString& title,
    const QString& subtitle, const char* name)
{
    auto* tile = new QPushButton(dialog);
    tile->setObjectName(QLatin1StringView(name));
    tile->setFlat(true);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 6, 8, 6);
    auto* glyphLabel = new QLabel(tile);
    glyphLabel->setPixmap(AppIcons::icon(glyph, color).pixmap(QSize(20, 20)));
    QColor tint = color;
    tint.setAlphaF(0.12);
    glyphLabel->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 16px; padding: 6px;").arg(tint.name(QColor::HexArgb)));
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, tile);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    texts->addWidget(new QLabel(subtitle, tile));
    auto* chevron = new QLabel(tile);
    chevron->setPixmap(AppIcons::icon(AppIcon::chevronRight).pixmap(QSize(16, 16)));
    row->addWidget(glyphLabel);
    row->addLayout(texts, 1);
    row->addWidget(chevron);
    tile->setMinimumHeight(row->sizeHint().height());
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
    auto* verified = new QLabel(dialog);
    verified->setPixmap(AppIcons::icon(AppIcon::check, kReadBlue).pixmap(QSize(20, 20)));
    verified->setStyleSheet(QStringLiteral("background: #E3F2FD; border-radius: 16px; padding: 6px;"));
    auto* title = new QLabel(QStringLiteral("Document VALIDÉ"), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(verified);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* text = new QLabel(
        QStringLiteral("Un document validé ne se modifie pas directement. Choisissez une action :"), dialog);
    text->setWordWrap(true);
    column->addWidget(text);
    auto choice = std::make_shared<ValidatedSaleAction>(ValidatedSaleAction::cancel);
    const auto option = [&](AppIcon glyph, const QColor& color, const QString& t, const QString& subtitle,
                            const char* name, ValidatedSaleAction action) {
        QPushButton* tile = optionTile(dialog, glyph, color, t, subtitle, name);
        QObject::connect(tile, &QPushButton::clicked, dialog, [dialog, choice, action] {
            *choice = action;
            dialog->accept();
        });
        column->addWidget(tile);
    };
    option(AppIcon::visibility, kReadBlue, QStringLiteral("Lecture seule"),
        QStringLiteral("Ouvrir le document sans le modifier"), "validated_readonly",
        ValidatedSaleAction::readonly);
    option(AppIcon::edit, kCorrectGreen, QStringLiteral("Corriger"),
        QStringLiteral("Annule l'ancien et crée un nouveau document"), "validated_correct",
        ValidatedSaleAction::correctSale);
    if (canCancel)
        option(AppIcon::close, kCancelRed, QStringLiteral("Annuler le document"),
            QStringLiteral("Marque ce document comme annulé"), "validated_cancel",
            ValidatedSaleAction::cancelSale);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("validated_close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(dialog, &QDialog::finished, parent, [choice, done = std::move(done)] { done(*choice); });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

} // namespace zantiro
