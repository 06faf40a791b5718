/*
 * Builds the shared frame of the catalogue's bulk dialogs and the parts its subclasses put in it.
 * A subclass's render() starts with clear(), then adds parts in display order; the helpers append
 * to one content column and addButton() to one action row. The base listens to the current user,
 * keeps the trimmed company name and queues a redraw when it changes. Widgets handed back by the
 * helpers live only until the next clear(), so a subclass must not keep them across redraws.
 */
#include "features/reference_catalog/presentation/reference_flow_dialog.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/color_bar.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/current_user.h"
#include "features/app_context/public/providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

namespace {

// Nothing in the content starts a redraw, so it goes at once.
void clearLayout(QLayout* layout)
{
    // takeAt() hands over the item, so each round shortens the layout until it returns null.
    // Nested layouts are emptied first by recursion, since deleting a layout does not delete the
    // widgets it arranged.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // For a nested layout the item is the layout itself, so this frees it; for a widget it
        // frees only the wrapper, the widget having been deleted above.
        delete item;
    }
}

} // namespace

ReferenceFlowDialog::ReferenceFlowDialog(
    ProviderContainer& container, const QString& title, int contentWidth, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
{
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("reference_dialog_title"));
    heading->setWordWrap(true);
    setRole(heading, Role::dialogTitle);
    column->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setFixedWidth(contentWidth);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    // The body's size limits follow its layout's, so they are recomputed as clear() and the add
    // helpers change the content.
    m_content->setSizeConstraint(QLayout::SetMinAndMaxSize);
    scroll->setWidget(body);
    // The 16 extra pixels leave room for a vertical scroll bar beside the content: a content width
    // of 440 gives an area of 456.
    scroll->setFixedWidth(contentWidth + 16);
    scroll->setMaximumHeight(520);
    column->addWidget(scroll, 1);

    m_actions = new QHBoxLayout;
    // This stretch stays at index 0 for the dialog's whole life and pushes the buttons to the far
    // end; clear() counts on it being there.
    m_actions->addStretch(1);
    column->addLayout(m_actions);

    m_user = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // An error, a missing value or a blank name all end as an empty string, which
            // companyLine() replaces with a generic wording.
            m_companyName
                = !user.hasError() && user.value() ? user.value()->companyName.trimmed() : QString();
            // Queued: the first call comes from this constructor, before the dialog is whole.
            QMetaObject::invokeMethod(
                this, [this] { render(); }, Qt::QueuedConnection);
        },
        true);
}

// Only closings that go through reject() are held back. The subclass's buttons call done()
// directly, which does not pass here, so a held state must not offer such a button.
void ReferenceFlowDialog::reject()
{
    if (!m_holding)
        QDialog::reject();
}

void ReferenceFlowDialog::clear()
{
    clearLayout(m_content);
    // Index 0 is the stretch added by the constructor, so removal starts at 1 and stops when only
    // the stretch is left.
    while (m_actions->count() > 1) {
        QLayoutItem* item = m_actions->takeAt(1);
        // A button may be the one whose click led here: it goes once its signal is over.
        if (QWidget* widget = item->widget()) {
            // The button outlives this call, so it is hidden at once and loses its name; otherwise
            // it would show beside its replacement, and a lookup by object name could find the old
            // one.
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        delete item;
    }
}

// Gives the scrolled body that carries the content layout. Parts are created with it as parent, so
// it owns them if the dialog closes before the next clear().
QWidget* ReferenceFlowDialog::contentParent() const { return m_content->parentWidget(); }

// Appends a button after the stretch, so buttons stand in the order of the calls. onClick must
// hold a function, since it is connected without a check.
QPushButton* ReferenceFlowDialog::addButton(
    const QString& text, const QString& name, bool filled, std::function<void()> onClick)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it; here Enter triggers an action only if the button itself handles the key.
    button->setAutoDefault(false);
    if (!filled)
        button->setProperty("variant", QStringLiteral("text"));
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    m_actions->addWidget(button);
    return button;
}

QWidget* ReferenceFlowDialog::loadingView(const QString& text)
{
    auto* view = new QWidget(contentParent());
    view->setObjectName(QStringLiteral("reference_dialog_loading"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 20, 0, 20);
    column->addWidget(new CircularProgressIndicator(view), 0, Qt::AlignCenter);
    auto* label = new QLabel(text, view);
    label->setObjectName(QStringLiteral("reference_dialog_loading_text"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    m_content->addWidget(view);
    return view;
}

// The prefix must bring its own separator, as the name is appended directly: "Importer dans : "
// followed by the company. Until the user is known the fallback wording appears, and the redraw
// queued by the listener then puts the name in.
QWidget* ReferenceFlowDialog::companyLine(const QString& prefix)
{
    auto* line = new QWidget(contentParent());
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(line);
    icon->setPixmap(AppIcons::icon(AppIcon::store).pixmap(20, 20));
    row->addWidget(icon);
    const QString company = m_companyName.isEmpty() ? QStringLiteral("la société courante") : m_companyName;
    auto* text = new QLabel(prefix + company, line);
    text->setObjectName(QStringLiteral("reference_dialog_company"));
    text->setWordWrap(true);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    row->addWidget(text, 1);
    m_content->addWidget(line);
    return line;
}

QLabel* ReferenceFlowDialog::addText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text, contentParent());
    label->setObjectName(name);
    label->setWordWrap(true);
    m_content->addWidget(label);
    return label;
}

void ReferenceFlowDialog::addNote(const QString& text)
{
    auto* box = new QFrame(contentParent());
    box->setObjectName(QStringLiteral("reference_dialog_note"));
    setRole(box, Role::notice);
    setTone(box, Tone::neutral);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("reference_dialog_note_text"));
    label->setWordWrap(true);
    AppTheme::applyTextStyle(label, TextStyle::subtitle);
    column->addWidget(label);
    m_content->addWidget(box);
}

// Joins label and count with " : ", so "Créés" and 12 read "Créés : 12". A zero is written like
// any other count; leaving the line out is up to the caller.
void ReferenceFlowDialog::addResultLine(const QString& label, qint64 count, Tone tone)
{
    auto* line = new QWidget(contentParent());
    line->setObjectName(QStringLiteral("reference_result_line"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* mark = new ColorBar(AppTheme::toneColor(tone), 4, line);
    mark->setFixedSize(8, 8);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* text = new QLabel(label + QStringLiteral(" : ") + QString::number(count), line);
    text->setObjectName(QStringLiteral("reference_result_text"));
    row->addWidget(text, 1);
    m_content->addWidget(line);
}

void ReferenceFlowDialog::addDivider()
{
    auto* line = new QFrame(contentParent());
    line->setObjectName(QStringLiteral("reference_dialog_divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_content->addWidget(line);
}

} // namespace zantiro
