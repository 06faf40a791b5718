/*
 * Builds the small widgets shared by the wizard's steps, from plain labels to a whole card with a
 * save button. Each function returns a new widget that belongs to the given parent, and the caller
 * puts it into a layout. Looks come from roles, tones and inks, while object names and properties
 * let other code find a piece.
 */
#include "features/real_estate/presentation/project_create/step_blocks.h"

#include "common/widgets/kit/kit_style.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace zantiro::project_create {

QWidget* saveFirstCard(const QString& name, const QString& icon, const QString& text,
    std::function<void()> onSave, QWidget* parent)
{
    // The holder fills the width of the step and carries the caller's name; the card inside it has
    // a fixed name.
    auto* holder = new QWidget(parent);
    holder->setObjectName(name);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 24, 0, 24);
    auto* card = new QFrame(holder);
    card->setObjectName(QStringLiteral("projectCreateSaveFirstCard"));
    card->setMaximumWidth(480);
    setRole(card, Role::panel);
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(24, 24, 24, 24);
    box->setSpacing(12);
    auto* picture = new QLabel(card);
    picture->setPixmap(kit::icon(icon, kAccent).pixmap(40, 40));
    picture->setAlignment(Qt::AlignCenter);
    box->addWidget(picture);
    auto* title = new QLabel(QStringLiteral("Enregistrez d'abord le projet"), card);
    // font() gives a copy, so the family and size stay and the label changes at setFont().
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    auto* explain = new QLabel(text, card);
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignCenter);
    box->addWidget(explain);
    auto* save = new QPushButton(QStringLiteral("Enregistrer brouillon maintenant"), card);
    save->setObjectName(QStringLiteral("projectCreateSaveNow"));
    // The card is the context object, so the connection ends with it. onSave must hold a function:
    // calling an empty std::function throws std::bad_function_call.
    QObject::connect(save, &QPushButton::clicked, card, [onSave] { onSave(); });
    box->addWidget(save, 0, Qt::AlignCenter);
    centre->addStretch(1);
    // The card takes four parts of six until its maximum: about 400 of 600 pixels, and 480 from
    // about 720 on, where the side stretches take the rest.
    centre->addWidget(card, 4);
    centre->addStretch(1);
    return holder;
}

QLabel* stepHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("projectCreateStepHeading"));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QWidget* stepBanner(const QString& text, QWidget* parent)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("projectCreateStepBanner"));
    setRole(banner, Role::notice);
    setTone(banner, Tone::info);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* info = new QLabel(banner);
    info->setPixmap(kit::icon(QStringLiteral("info"), kAccent).pixmap(18, 18));
    row->addWidget(info, 0, Qt::AlignTop);
    auto* words = new QLabel(text, banner);
    words->setObjectName(QStringLiteral("projectCreateStepBannerText"));
    words->setWordWrap(true);
    // The stretch gives the text the free width and pushes the reading time to the right edge.
    row->addWidget(words, 1);
    auto* clock = new QLabel(banner);
    clock->setPixmap(kit::icon(QStringLiteral("schedule"), kAccent).pixmap(16, 16));
    row->addWidget(clock, 0, Qt::AlignTop);
    row->addWidget(new QLabel(QStringLiteral("3 min"), banner), 0, Qt::AlignTop);
    return banner;
}

QLabel* wrapped(const QString& text, QWidget* parent, Role role)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (role != Role::none)
        setRole(label, role);
    return label;
}

QLabel* inkedLine(const QString& text, const QColor& ink, QWidget* parent, int pixelSize)
{
    QLabel* label = wrapped(text, parent, Role::strong);
    if (pixelSize > 0) {
        // QFont accepts only pixel sizes above zero, so 0 leaves the label's own font size in
        // place.
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    setInk(label, ink);
    return label;
}

QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(kit::icon(icon, color).pixmap(QSize(size, size)));
    // A pixmap does not tell which icon it was drawn from, so the name is kept beside it.
    label->setProperty("iconName", icon);
    return label;
}

} // namespace zantiro::project_create
