/*
 * Asks which kind of return to start, in a dialog with two large buttons. Each is built by entry()
 * as a button holding a layout of labels, and a click stores its choice and then accepts the
 * dialog. The caller should read the choice only after acceptance.
 */
#include "features/purchase/presentation/pages/return_orders/new_return_sheet.h"

#include "common/widgets/kit/color_bar.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

// A button laid out by its own labels: as tall as they are at its width.
class SheetEntry : public QPushButton {
public:
    using QPushButton::QPushButton;

    // QPushButton works out its size from its own text and icon, which these buttons leave unset.
    // The layout's figures are used instead, and the base class answers only while there is no
    // layout.
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
    }
    // Lets the sheet's column ask for a height at a given width, so a subtitle that wraps onto
    // more lines gets a taller button rather than being cut.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalHeightForWidth(width) : QPushButton::heightForWidth(width);
    }
};

} // namespace

NewReturnSheet::NewReturnSheet(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("new_return_sheet"));
    setWindowTitle(QStringLiteral("Nouveau retour"));
    setMinimumWidth(420);
    setMaximumWidth(620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(8);
    // The sheet's grab handle: a small rounded bar.
    auto* handle = new ColorBar(AppTheme::colors().divider, 2, this);
    handle->setObjectName(QStringLiteral("new_return_sheet_handle"));
    handle->setFixedSize(40, 4);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    m_fromReceipt = entry(QStringLiteral("description"), QStringLiteral("Retour depuis un BE"),
        QStringLiteral("Sélectionner un bon de réception validé, puis les lignes à retourner."),
        QStringLiteral("new_return_from_receipt"), NewReturnChoice::fromReceipt);
    m_free = entry(QStringLiteral("edit"), QStringLiteral("Retour libre"),
        QStringLiteral("Sans bon de réception : fournisseur, entrepôt et produits saisis directement."),
        QStringLiteral("new_return_free"), NewReturnChoice::free);
    column->addWidget(m_fromReceipt);
    column->addWidget(m_free);
    // Takes the spare height, so the entries stay together at the top of a taller sheet.
    column->addStretch(1);
    // The keyboard starts on the first entry, which Space can then choose at once.
    m_fromReceipt->setFocus();
}

QPushButton* NewReturnSheet::entry(const QString& icon, const QString& title, const QString& subtitle,
    const QString& name, NewReturnChoice choice)
{
    const AppColors& c = AppTheme::colors();
    auto* button = new SheetEntry(this);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    // The title is in a child label and the button has no text, so a screen reader needs the name
    // given here.
    button->setAccessibleName(title);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(14);
    auto* glyph = new QLabel(button);
    glyph->setPixmap(MaterialIcons::icon(icon, c.primary).pixmap(QSize(24, 24)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, button);
    heading->setObjectName(QStringLiteral("new_return_entry_title"));
    AppTheme::applyTextStyle(heading, TextStyle::labelLarge);
    auto* detail = new QLabel(subtitle, button);
    detail->setObjectName(QStringLiteral("new_return_entry_subtitle"));
    detail->setWordWrap(true);
    setRole(detail, Role::muted);
    // Labels let the mouse through, so that a press on the icon or the texts reaches the button
    // below them.
    for (QLabel* label : { glyph, heading, detail })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(heading);
    texts->addWidget(detail);
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        // Stored before accept(), whose signals may lead at once to code that reads the choice.
        m_choice = choice;
        accept();
    });
    return button;
}

} // namespace zantiro
