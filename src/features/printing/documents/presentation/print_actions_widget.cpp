/*
 * Offers buttons for a PDF's actions and runs one at a time on bytes loaded on demand. A press
 * builds its work with workFor(); _run() marks the action as running and starts perform(), which
 * gets the bytes from _ensureBytes() and passes them to the work. Success and failure both end in
 * setRunning(std::nullopt). m_cache keeps the bytes for the next action, and m_document changes
 * with the document so that a late load is not cached for the wrong one. m_buttons has the order
 * of offeredActions(), and lookups by index rely on that.
 */
#include "features/printing/documents/presentation/public/print_actions_widget.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/completion.h"
#include "core/platform/known_folders.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/printing/documents/platform/pdf_platform_io.h"
#include "features/printing/documents/presentation/pdf_preview_page.h"
#include "features/printing/documents/presentation/print_action_button.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>

#include <memory>
#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

// Sets the order of the buttons: offeredActions() filters this list, so the order of an explicit
// list in the options has no effect.
const QList<PrintAction> kAllActions
    = { PrintAction::preview, PrintAction::print, PrintAction::download, PrintAction::share };

struct ActionLook {
    AppIcon icon;
    QString label;
};

ActionLook lookOf(PrintAction action)
{
    switch (action) {
    case PrintAction::preview:
        return { AppIcon::visibility, QStringLiteral("Aperçu") };
    case PrintAction::print:
        return { AppIcon::print, QStringLiteral("Imprimer") };
    case PrintAction::download:
        return { AppIcon::download, QStringLiteral("Télécharger") };
    case PrintAction::share:
        return { AppIcon::share, QStringLiteral("Partager") };
    }
    return {};
}

// The preview stays this control's running action until its page goes.
QCoro::Task<> openPreview(QPointer<QWidget> self, ProviderContainer* container,
    PrintActionsWidget::BytesLoader loader, QString title, QString fileName, QByteArray bytes)
{
    if (!self)
        co_return;
    Navigator* navigator = Navigator::of(self);
    // The exception passes through perform() to the error callback in _run(), which shows it in a
    // snack bar.
    if (!navigator)
        throw std::runtime_error("L'aperçu ne peut pas s'ouvrir depuis cet écran.");
    auto page = std::make_unique<PdfPreviewPage>(*container, std::move(loader), title, fileName, bytes);
    const auto closed = std::make_shared<Completion>();
    // Has to be connected before push() takes the page, as page is null after the move. The lambda
    // shares ownership of the completion, so it stays valid even if this coroutine has gone before
    // the page.
    QObject::connect(page.get(), &QObject::destroyed, [closed] { closed->complete(); });
    navigator->push(std::move(page), QStringLiteral("pdfPreview"));
    co_await closed->wait();
}

QCoro::Task<> download(
    QPointer<QWidget> self, KnownFolders* folders, SystemOpener* opener, QByteArray bytes, QString fileName)
{
    // If this throws, neither the success message nor the opening follows.
    const QString path = savePdf(*folders, bytes, fileName);
    if (self) {
        SnackbarUtil::showSuccess(self, QStringLiteral("PDF enregistré : ") + path);
        openSaved(*opener, path);
    }
    // Nothing is awaited here; this statement makes the function a coroutine, so an exception from
    // savePdf() is held in the task until perform() awaits it.
    co_return;
}

} // namespace

// m_cache reads m_options because the parameter has been moved from by then, so m_options must
// stay declared before m_cache.
PrintActionsWidget::PrintActionsWidget(ProviderContainer& container, Options options, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_options(std::move(options))
    , m_cache(m_options.initialBytes)
    , m_flow(new FlowLayout(this, 8))
{
    setObjectName(QStringLiteral("printActions"));
    rebuildButtons();
}

PrintActionsWidget::~PrintActionsWidget() = default;

void PrintActionsWidget::setOptions(Options options)
{
    // Options without a valid key count as a new document each time, which drops the cached bytes.
    // Both comparisons need the old options, so they come before the move.
    const bool sameDocument = options.documentKey.isValid() && options.documentKey == m_options.documentKey;
    const bool sameButtons = options.actions == m_options.actions
        && options.showPreview == m_options.showPreview && options.compact == m_options.compact;
    m_options = std::move(options);
    if (!sameDocument) {
        // A load still under way sees the changed number in _ensureBytes() and leaves the cache
        // alone.
        ++m_document;
        m_cache = m_options.initialBytes;
    }
    if (!sameButtons)
        rebuildButtons();
}

QString PrintActionsWidget::_safeFileName(const QString& fileName)
{
    // A run of other characters becomes one underscore: "Facture n° 12" gives "Facture_n_12", then
    // "Facture_n_12.pdf". A name made only of such characters gives "_", so just an empty one
    // becomes "document".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    QString safe = fileName;
    safe.replace(unsafe, QStringLiteral("_"));
    // A name with nothing left would be a hidden file called ".pdf".
    if (safe.isEmpty())
        safe = QStringLiteral("document");
    // The ending is compared without regard to case, so "A.PDF" stays as it is.
    if (!safe.toLower().endsWith(QStringLiteral(".pdf")))
        safe += QStringLiteral(".pdf");
    return safe;
}

QList<PrintAction> PrintActionsWidget::offeredActions() const
{
    QList<PrintAction> offered;
    for (PrintAction action : kAllActions) {
        // An explicit list decides alone, and an empty one offers nothing; showPreview counts only
        // when there is no list.
        const bool wanted = m_options.actions ? m_options.actions->contains(action)
                                              : action != PrintAction::preview || m_options.showPreview;
        if (wanted)
            offered.append(action);
    }
    return offered;
}

PrintActionButton* PrintActionsWidget::button(PrintAction action) const
{
    const qsizetype index = offeredActions().indexOf(action);
    return index < 0 ? nullptr : m_buttons.value(index);
}

void PrintActionsWidget::rebuildButtons()
{
    QList<QWidget*> previous(m_buttons.begin(), m_buttons.end());
    m_buttons.clear();
    for (PrintAction action : offeredActions()) {
        const ActionLook look = lookOf(action);
        auto* button = new PrintActionButton(look.icon, look.label, action == PrintAction::preview, this);
        // New buttons take over the running state, so options changed during an action do not
        // bring back a button that can be pressed.
        button->setEnabled(!m_running);
        button->setBusy(m_running == action);
        connect(button, &QPushButton::clicked, this, [this, action] { press(action); });
        m_buttons.append(button);
    }
    m_flow->replaceWidgets(previous, QList<QWidget*>(m_buttons.begin(), m_buttons.end()));
    m_flow->setAlignedToEnd(!m_options.compact);
    setSizePolicy(m_options.compact ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateLabels();
}

void PrintActionsWidget::updateLabels()
{
    const bool labelled = !m_options.compact && width() >= kLabelledMinWidth;
    for (PrintActionButton* button : std::as_const(m_buttons))
        button->setLabelled(labelled);
    m_flow->invalidate();
    updateGeometry();
}

void PrintActionsWidget::resizeEvent(QResizeEvent* event)
{
    // All buttons share one labelled state, so the first speaks for them. Relabelling only when
    // the width crosses the limit matters because updateLabels() changes the geometry, which can
    // lead to another resize.
    QWidget::resizeEvent(event);
    const bool labelled = !m_options.compact && event->size().width() >= kLabelledMinWidth;
    if (!m_buttons.isEmpty() && m_buttons.first()->isLabelled() != labelled)
        updateLabels();
}

void PrintActionsWidget::press(PrintAction action) { _run(action, workFor(action)); }

void PrintActionsWidget::_run(PrintAction action, Work work)
{
    if (m_running)
        return;
    // Set before the task starts, so that a task ending at once cannot clear the state before it
    // is set.
    setRunning(action);
    startTask(
        this, perform(std::move(work)), [this] { setRunning(std::nullopt); },
        [this](const std::exception_ptr& error) {
            setRunning(std::nullopt);
            SnackbarUtil::showException(this, error);
        });
}

void PrintActionsWidget::setRunning(std::optional<PrintAction> action)
{
    m_running = action;
    if (action) {
        // Noted before the loop below, because Qt moves the focus away from a widget that gets
        // disabled.
        QWidget* focused = QApplication::focusWidget();
        m_keyboardOn = focused && isAncestorOf(focused) ? focused : nullptr;
    }
    const QList<PrintAction> offered = offeredActions();
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setEnabled(!action);
        // With no action running the comparison is false for each button, which clears every
        // spinner.
        m_buttons[i]->setBusy(action == offered.value(i));
    }
    if (action) {
        // Where the focus went when the buttons were disabled; the end of the action compares
        // against it to see whether the focus has moved since.
        m_handedTo = m_keyboardOn ? QApplication::focusWidget() : nullptr;
        return;
    }
    // The focus goes back only if it is still where disabling left it, so a user who has moved on
    // is not pulled back. This follows the loop because a disabled widget cannot take the focus.
    if (m_keyboardOn && m_keyboardOn->isVisible() && QApplication::focusWidget() == m_handedTo.data())
        m_keyboardOn->setFocus(Qt::OtherFocusReason);
    m_keyboardOn = nullptr;
    m_handedTo = nullptr;
}

// A control gone by the time the bytes arrive starts no work (no print dialog for a page the user
// left); the work itself is given what it needs and touches the control only through a guard.
QCoro::Task<> PrintActionsWidget::perform(Work work)
{
    const QPointer<PrintActionsWidget> self(this);
    QCoro::Task<QByteArray> loading = _ensureBytes();
    const QByteArray bytes = co_await loading;
    if (!self)
        co_return;
    // work is a by-value parameter and so lives in this coroutine's frame, which keeps its
    // captures alive until the job has ended.
    QCoro::Task<> job = work(bytes);
    co_await job;
}

QCoro::Task<QByteArray> PrintActionsWidget::_ensureBytes()
{
    if (m_cache)
        co_return *m_cache;
    // Read before the wait: if the load starts at 3 and setOptions() moves on to 4, the bytes
    // still go to the action that asked for them but are not cached.
    const quint64 document = m_document;
    QPointer<PrintActionsWidget> self(this);
    QCoro::Task<QByteArray> loading = m_options.loadBytes();
    // If the load throws, the cache stays empty and the next press loads again.
    QByteArray bytes = co_await loading;
    // The control may be gone, or showing another document by now.
    if (self && self->m_document == document)
        self->m_cache = bytes;
    co_return bytes;
}

PrintActionsWidget::Work PrintActionsWidget::workFor(PrintAction action)
{
    // File name and title are copied at the press, so options changed while the bytes load do not
    // rename the running action.
    const QString fileName = _safeFileName(m_options.fileName);
    const QString title = m_options.title;
    const QPointer<QWidget> self(this);
    switch (action) {
    case PrintAction::preview:
        return [self, container = &m_container, loader = m_options.loadBytes, title, fileName](
                   QByteArray bytes) {
            return openPreview(self, container, loader, title, fileName, std::move(bytes));
        };
    case PrintAction::print:
        return [self, service = m_container.read(pdfPrintServiceProvider), fileName](
                   QByteArray bytes) { return service->printPdf(std::move(bytes), fileName, self.data()); };
    case PrintAction::download:
        // The services are read at the press too, so the work does not need m_container once the
        // bytes are there.
        return [self, folders = m_container.read(knownFoldersProvider),
                   opener = m_container.read(systemOpenerProvider), fileName](
                   QByteArray bytes) { return download(self, folders, opener, std::move(bytes), fileName); };
    case PrintAction::share:
        // Takes no guard, as this work does not use the control.
        return [folders = m_container.read(knownFoldersProvider),
                   share = m_container.read(shareServiceProvider), fileName, title](QByteArray bytes) {
            return sharePdf(*folders, *share, std::move(bytes), fileName, title);
        };
    }
    return {};
}

} // namespace zantiro
