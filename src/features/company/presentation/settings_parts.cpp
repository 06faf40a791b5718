/*
 * Supplies the pieces that settings pages are assembled from: stacked state views, a centred
 * scrolling column, labels, a read-only look, a saving state for buttons, an email check and a
 * clickable link card. The helpers keep no state of their own between calls; showSaving stores
 * what it must remember on the button itself. Widgets are created under the parent passed in, so
 * Qt's parent-child ownership frees them. A page calls stateViews first and then adds its own
 * views to the layout it returns.
 */
#include "features/company/presentation/settings_parts.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>

namespace zantiro {

namespace SettingsParts {

QLabel* sectionTitle(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    setRole(label, Role::sectionTitle);
    label->setWordWrap(true);
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

// Returns the scroll area to place in the page and hands back, through the two pointers, the
// widget that parents the fields and the layout that orders them. Both pointers are written
// without a check and must not be null.
QScrollArea* scrollingColumn(QWidget* parent, int maxWidth, QWidget** content, QVBoxLayout** column)
{
    auto* scroll = new QScrollArea(parent);
    // Without this the holder would keep its own size hint instead of following the viewport, and
    // the centring below would have no spare width to share.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(16, 16, 16, 16);
    *content = new QWidget(holder);
    (*content)->setMaximumWidth(maxWidth);
    // The column takes the width up to its maximum; what is left goes to both sides alike.
    centring->addStretch(1);
    // The 1:1000:1 stretch gives the content nearly all the width until its maximum stops it. With
    // a maximum of 640 and 1000 pixels inside the margins, the remaining 360 split into 180 on
    // each side.
    centring->addWidget(*content, 1000);
    centring->addStretch(1);
    scroll->setWidget(holder);
    *column = new QVBoxLayout(*content);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(6);
    return scroll;
}

// Disabling the block disables its children too. The effect belongs to the block: passing nullptr
// deletes it, and the check for an existing one keeps repeated read-only calls from building
// another.
void setReadOnlyLook(QWidget* block, bool readOnly)
{
    block->setEnabled(!readOnly);
    if (!readOnly) {
        block->setGraphicsEffect(nullptr);
    } else if (!block->graphicsEffect()) {
        auto* dim = new QGraphicsOpacityEffect(block);
        dim->setOpacity(0.6);
        block->setGraphicsEffect(dim);
    }
}

// Call with true when the save starts and with false when it ends. Disabling a focused button
// takes the focus away, so whether it had it is noted first and the focus is given back
// afterwards.
void showSaving(BusyButton* button, bool saving)
{
    static const char* const kRefocus = "refocusAfterSaving";
    if (saving)
        button->setProperty(kRefocus, button->hasFocus());
    button->setBusy(saving);
    button->setEnabled(!saving);
    // Comes after setEnabled, as a disabled widget cannot take the focus. The mark is cleared so
    // that a further call with false does not pull the focus back; if it was never set, it reads
    // as false.
    if (!saving && button->property(kRefocus).toBool()) {
        button->setProperty(kRefocus, false);
        button->setFocus(Qt::OtherFocusReason);
    }
}

std::optional<QString> emailProblem(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    const QString email = text.trimmed();
    if (email.isEmpty() || pattern.match(email).hasMatch())
        return std::nullopt;
    return QStringLiteral("Email invalide");
}

QLabel* centredText(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The loading view is added first and so holds index 0, which callers use to show it. The layout
// sits on its own body widget, reachable as parentWidget(), and that should parent the views added
// later.
QStackedLayout* stateViews(QWidget* page, QVBoxLayout* pageColumn)
{
    auto* body = new QWidget(page);
    auto* views = new QStackedLayout(body);
    pageColumn->addWidget(body, 1);
    auto* loading = new QWidget(body);
    auto* centred = new QVBoxLayout(loading);
    centred->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    views->addWidget(loading);
    return views;
}

// Adds the view to the stack itself and returns it so the caller can make it current; the label
// comes back through text, still empty. A name of "x" yields the object names "x_error" and
// "x_retry".
QWidget* failureWithRetry(
    QStackedLayout* views, const QString& name, QLabel** text, std::function<void()> retry)
{
    auto* view = new QWidget(views->parentWidget());
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    *text = centredText(name + QStringLiteral("_error"), view);
    column->addWidget(*text);
    auto* button = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réessayer"), view);
    button->setObjectName(name + QStringLiteral("_retry"));
    QObject::connect(button, &QPushButton::clicked, view, std::move(retry));
    column->addWidget(button, 0, Qt::AlignCenter);
    column->addStretch(1);
    views->addWidget(view);
    return view;
}

} // namespace SettingsParts

namespace {

// Lets presses on the label fall through to the card beneath, so the card reacts over its whole
// surface.
QLabel* passThrough(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

} // namespace

SettingsLinkCard::SettingsLinkCard(const QString& title, const QString& subtitle, QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, only child labels, so assistive tools need the title and
    // subtitle given here.
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    // The theme's panel, its edge in the primary colour once it has the focus; flat, it tints as
    // the mouse passes.
    setFlat(true);
    setRole(this, Role::panel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = passThrough(new QLabel(title, this));
    heading->setObjectName(QStringLiteral("settingsLinkCardTitle"));
    setRole(heading, Role::strong);
    texts->addWidget(heading);
    QLabel* line = passThrough(new QLabel(subtitle, this));
    line->setObjectName(QStringLiteral("settingsLinkCardSubtitle"));
    setRole(line, Role::muted);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    auto* chevron = new QLabel(this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Chooses the glyph at each call, so the arrow points left in a right-to-left layout; it is
    // handed to followLayoutDirection instead of being drawn just once.
    const auto drawChevron = [chevron] {
        const AppIcon glyph
            = chevron->layoutDirection() == Qt::RightToLeft ? AppIcon::chevronLeft : AppIcon::chevronRight;
        chevron->setPixmap(AppIcons::icon(glyph, AppTheme::colors().textSecondary).pixmap(20, 20));
    };
    followLayoutDirection(chevron, drawChevron);
    row->addWidget(chevron);
}

// QPushButton works out its size from its own text and icon, which are unset here, so both hints
// come from the layout that holds the labels.
QSize SettingsLinkCard::sizeHint() const { return layout()->sizeHint(); }

QSize SettingsLinkCard::minimumSizeHint() const { return layout()->minimumSize(); }

} // namespace zantiro
