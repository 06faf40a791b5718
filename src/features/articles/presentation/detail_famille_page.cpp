/*
 * Builds the form that creates or edits one family and ties it to the controller, the upload
 * service and the generic edit page. The constructor picks the callbacks: an edit gives a save and
 * a read-back, while a new family adds the creation callbacks and queues a request for a code.
 * Typed values go through m_set to the edit page, and buildFamille turns a map of such values back
 * into a record. Code generation and picture upload run as tasks beside the form, each with its
 * own busy flag, and finish by writing into the fields and calling handOver.
 */
#include "features/articles/presentation/detail_famille_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/ui/platform/file_picker.h"
#include "core/upload/file_upload_service.h"
#include "features/articles/presentation/famille_image_preview.h"
#include "features/articles/presentation/field_required.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

// Button and progress have the same side, so swapping one for the other does not move the field
// beside them.
constexpr int kBusySide = 40;
const QString kImageFilter = QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)");

// Returning nullopt accepts the text. Blanks alone are refused like an empty field, since the text
// is trimmed first.
std::optional<QString> required(const QString& text)
{
    return text.trimmed().isEmpty() ? std::optional<QString>(kFieldRequired) : std::nullopt;
}

// The field buttons share their square with the progress that replaces them.
QToolButton* iconButton(AppIcon glyph, const QString& tooltip, const char* name, QWidget* parent)
{
    QToolButton* button = iconToolButton(glyph, tooltip, QString::fromLatin1(name), parent, 22);
    button->setFixedSize(kBusySide, kBusySide);
    return button;
}

CircularProgressIndicator* busyIndicator(QWidget* parent)
{
    auto* progress = new CircularProgressIndicator(parent);
    // The ring is 40 - 8 = 32 across, inside a widget that keeps the full 40 of the button.
    progress->setDiameter(kBusySide - 8);
    progress->setFixedSize(kBusySide, kBusySide);
    // Starts hidden; setGeneratingCode and setUploadingImage show it in place of the button.
    progress->hide();
    return progress;
}

// A field beside its 40 by 40 button (or the progress that replaces it).
QWidget* rowOf(QWidget* field, QWidget* button, QWidget* progress, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the field all the spare width, while the button and the progress keep
    // their fixed size.
    layout->addWidget(field, 1);
    // The code row of an edited family has neither button nor progress. Both are null then, so
    // testing the button covers the pair.
    if (button) {
        layout->addWidget(button, 0, Qt::AlignBottom);
        layout->addWidget(progress, 0, Qt::AlignBottom);
    }
    return row;
}

// A key present in the map wins even when its value is empty: with "code" mapped to "", the result
// is "" and not the field's text. The field is read only when the key is absent.
QString textOf(const QVariantMap& values, const QString& key, const CustomFormTextFieldForm* fallback)
{
    return (values.contains(key) ? values.value(key).toString() : fallback->text()).trimmed();
}

// The parameters are taken by value so that they live in the coroutine's frame across the await.
// The controller is a bare pointer and has to outlive the task. If addFamille throws, the
// exception leaves from the await and onSaved is not called.
QCoro::Task<qint64> createFamille(
    FamilleController* controller, Famille famille, IdempotencyKey key, std::function<void()> onSaved)
{
    QCoro::Task<Famille> adding = controller->addFamille(std::move(famille), std::move(key));
    const Famille made = co_await adding;
    if (onSaved)
        onSaved();
    co_return made.id;
}

// As in createFamille, onSaved runs only when the await returns normally; a failure goes straight
// to the caller.
QCoro::Task<> updateFamille(
    FamilleController* controller, Famille famille, IdempotencyKey key, std::function<void()> onSaved)
{
    QCoro::Task<> pending = controller->updateFamille(std::move(famille), std::move(key));
    co_await pending;
    if (onSaved)
        onSaved();
}

// After a lost answer: the family found as written is saved, and the opener told as after a save.
QCoro::Task<std::optional<qint64>> familleFound(
    FamilleController* controller, Famille famille, std::function<void()> onSaved)
{
    QCoro::Task<std::optional<qint64>> reading = controller->findAsWritten(std::move(famille));
    const std::optional<qint64> found = co_await reading;
    if (found && onSaved)
        onSaved();
    co_return found;
}

// Reduces familleFound to a yes or no, because the id of an edited family is already known. The
// opener is told inside familleFound, so calling onSaved here as well would tell it twice.
QCoro::Task<bool> familleHeld(FamilleController* controller, Famille famille, std::function<void()> onSaved)
{
    QCoro::Task<std::optional<qint64>> reading
        = familleFound(controller, std::move(famille), std::move(onSaved));
    co_return (co_await reading).has_value();
}

} // namespace

DetailFamillePage::DetailFamillePage(ProviderContainer& container, std::optional<Famille> famille,
    std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(familleControllerProvider))
    , m_uploadService(container.read(fileUploadServiceProvider))
    , m_famille(std::move(famille))
{
    setObjectName(QStringLiteral("detailFamillePage"));
    // Set before the edit page is built, since buildFields reads m_activeValue for the switch and
    // buildFamille reads m_initialId. A new family keeps the defaults, id 0 and active.
    if (m_famille) {
        m_initialId = m_famille->id;
        m_activeValue = m_famille->active;
    }
    GenericEditPage<Famille>::Params params;
    params.title = m_famille ? QStringLiteral("Modifier la famille") : QStringLiteral("Ajouter une famille");
    params.fieldsBuilder = [this](QWidget* context, SetFieldValue set) { return buildFields(context, set); };
    params.toEntity = [this](const QVariantMap& values) { return buildFamille(values); };
    // A stored family's save is its update; a new one's, its creation until the server made it.
    params.onSave = [controller = m_controller, onSaved](Famille record, IdempotencyKey key) {
        // The lambda is not itself a coroutine: it passes its captures on by value, so the running
        // update depends neither on the lambda nor on the page.
        return updateFamille(controller, std::move(record), std::move(key), onSaved);
    };
    params.readBack = [controller = m_controller, onSaved](
                          Famille record) { return familleHeld(controller, std::move(record), onSaved); };
    if (!m_famille) {
        // Kept in the user's unconfirmed writes, so they may run after the page is gone: the
        // holder and the record only; the opener is told from the page.
        params.create = [controller = m_controller](Famille record, IdempotencyKey key) {
            // The callback is left empty because params.created tells the opener; giving it here
            // too would announce one creation twice.
            return createFamille(controller, std::move(record), std::move(key), {});
        };
        params.findCreated = [controller = m_controller](
                                 Famille record) { return familleFound(controller, std::move(record), {}); };
        params.created = [onSaved](qint64) {
            if (onSaved)
                onSaved();
        };
        params.writes = m_container.read(unconfirmedWritesProvider);
        // The target holds no id, as the family has none yet, so each new-family form names the
        // same one.
        params.creationTarget = QStringLiteral("families/create");
        // From here buildFamille puts the server's id in the record instead of 0, so a later save
        // of this form refers to the family just made.
        params.adopt = [this](qint64 id) { m_initialId = id; };
    }
    m_edit = new GenericEditPage<Famille>(std::move(params), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edit);

    // Once the form is up, so a code typed meanwhile is kept.
    if (!m_famille)
        QMetaObject::invokeMethod(
            this, [this] { prefillNextCode(false); }, Qt::QueuedConnection);
}

DetailFamillePage::~DetailFamillePage() = default;

// Typing starts with the label: a new family's code is proposed by the server.
void DetailFamillePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange returns the old value: false on the first show, which goes on to set the focus, and
    // true afterwards. Showing the page again therefore leaves the focus where the user had it.
    if (std::exchange(m_focusedOnce, true))
        return;
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QList<QWidget*> DetailFamillePage::buildFields(QWidget* context, const SetFieldValue& set)
{
    // Kept before anything else, because the callbacks made by addTextField, the switch and
    // handOver all go through this member.
    m_set = set;
    const Famille shown = m_famille.value_or(Famille {});

    m_code = addTextField(QStringLiteral("code"), QStringLiteral("Code"), shown.code, context);
    // When editing, m_generate and m_codeProgress stay null; rowOf and setGeneratingCode both
    // allow for that.
    if (!m_famille) {
        m_generate = iconButton(
            AppIcon::refresh, QStringLiteral("Générer un code"), "famille_generate_code", context);
        connect(m_generate, &QToolButton::clicked, this, &DetailFamillePage::generateCode);
        m_codeProgress = busyIndicator(context);
    }
    m_name = addTextField(QStringLiteral("name"), QStringLiteral("Libellé"), shown.name, context);

    // Read-only and without onChanged, so a new address does not reach the edit page by itself.
    // Code that sets this text must call handOver afterwards, as sendImage does.
    m_imageUrl = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Image URL"), .prefixIcon = AppIcon::image, .readOnly = true }, context);
    m_imageUrl->setObjectName(QStringLiteral("famille_field_imageUrl"));
    m_imageUrl->setText(shown.imageUrl.value_or(QString()));
    m_upload
        = iconButton(AppIcon::upload, QStringLiteral("Choisir une image"), "famille_upload_image", context);
    connect(m_upload, &QToolButton::clicked, this, &DetailFamillePage::pickAndUploadImage);
    m_uploadProgress = busyIndicator(context);

    // The loader holds its own share of the service, so a load does not need the page to keep it
    // alive.
    const std::shared_ptr<FileUploadService> uploads = m_uploadService;
    m_preview = new FamilleImagePreview(
        [uploads](QString url) { return uploads->loadImage(std::move(url)); }, context);
    connect(m_imageUrl->lineEdit(), &QLineEdit::textChanged, m_preview,
        [this](const QString& text) { m_preview->setUrl(m_uploadService->fullImageUrl(text)); });
    // The starting text was set before the connection above existed, so the preview has to be
    // given its first address by hand.
    m_preview->setUrl(m_uploadService->fullImageUrl(m_imageUrl->text()));

    m_active = new QCheckBox(context);
    m_active->setObjectName(QStringLiteral("famille_switch_active"));
    // Checked before toggled is connected, so setting the starting state does not count as a
    // change by the user.
    m_active->setChecked(m_activeValue);
    bindTranslations(m_active, [this](const AppLocalizations& texts) { m_active->setText(texts.active()); });
    connect(m_active, &QCheckBox::toggled, this, [this](bool checked) {
        m_activeValue = checked;
        m_set(QStringLiteral("active"), checked);
    });

    // Hands over the starting values, so the fields the user never touches have been given to the
    // edit page too. It has to come after all the widgets it reads are made.
    handOver();
    return { rowOf(m_code, m_generate, m_codeProgress, context), m_name,
        rowOf(m_imageUrl, m_upload, m_uploadProgress, context), m_preview, m_active };
}

CustomFormTextFieldForm* DetailFamillePage::addTextField(
    const QString& key, const QString& label, const QString& text, QWidget* parent)
{
    // The key is copied into the callback, while m_set is looked up at each call. The stored value
    // is trimmed but the field is not: typing " A1 " stores "A1" and leaves the spaces on screen.
    const auto store = [this, key](const QString& value) { m_set(key, value.trimmed()); };
    auto* field = new CustomFormTextFieldForm(
        { .label = label, .validator = &required, .onSaved = store, .onChanged = store }, parent);
    field->setObjectName(QStringLiteral("famille_field_") + key);
    field->setText(text);
    return field;
}

// Needed after code has filled a field, so that the edit page does not keep an older value than
// the one on screen.
void DetailFamillePage::handOver()
{
    m_set(QStringLiteral("code"), m_code->text().trimmed());
    m_set(QStringLiteral("name"), m_name->text().trimmed());
    m_set(QStringLiteral("active"), m_activeValue);
    m_set(QStringLiteral("imageUrl"), m_imageUrl->text().trimmed());
}

// The map comes first for the code, the name and the switch, with the widgets as fallback. The
// picture's address is read from its field alone, whatever the map holds.
Famille DetailFamillePage::buildFamille(const QVariantMap& values) const
{
    Famille famille;
    famille.id = m_initialId;
    famille.code = textOf(values, QStringLiteral("code"), m_code);
    famille.name = textOf(values, QStringLiteral("name"), m_name);
    famille.active = values.contains(QStringLiteral("active"))
        ? values.value(QStringLiteral("active")).toBool()
        : m_activeValue;
    // A blank address leaves the optional as it is instead of storing an empty string in it.
    const QString imageUrl = m_imageUrl->text().trimmed();
    if (!imageUrl.isEmpty())
        famille.imageUrl = imageUrl;
    return famille;
}

void DetailFamillePage::prefillNextCode(bool force, std::function<void(const QString&)> then)
{
    // A call made during a request is dropped whole, its then included, so two answers cannot
    // compete for the field.
    if (m_generatingCode)
        return;
    setGeneratingCode(true);
    startTask(
        this, m_controller->getNextCode(),
        [this, force, then = std::move(then)](const QString& answer) {
            // Cleared first on success and on failure alike, so the button comes back and another
            // request can start even when the answer is unusable.
            setGeneratingCode(false);
            const QString code = answer.trimmed();
            // An answer of blanks alone is treated as a failure: the field is left alone and then
            // is not called.
            if (code.isEmpty()) {
                showCodeFailure(
                    std::make_exception_ptr(std::runtime_error("Le code retourné par l’API est vide.")));
                return;
            }
            // The field is tested when the answer arrives, not when the request starts. If the
            // user typed "F12" in between, an unforced answer "F07" is discarded and "F12" stays.
            if (force || m_code->text().trimmed().isEmpty()) {
                m_code->setText(code);
                handOver();
            }
            if (then)
                then(code);
        },
        [this](const std::exception_ptr& error) {
            setGeneratingCode(false);
            showCodeFailure(error);
        });
}

void DetailFamillePage::generateCode()
{
    // Forced, so the answer replaces even a code already typed. The callback runs only after a
    // usable code, so neither the message nor the move to the label follows a failure.
    prefillNextCode(true, [this](const QString& code) {
        m_set(QStringLiteral("code"), m_code->text().trimmed());
        SnackbarUtil::showInfo(this, QStringLiteral("Code généré : ") + code);
        m_name->lineEdit()->setFocus();
    });
}

void DetailFamillePage::showCodeFailure(const std::exception_ptr& error)
{
    QString message;
    // Rethrown to sort the failure by type: an ApiError can give the server's own detail, while
    // other standard exceptions are put into words by failureWords.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        const std::optional<QString>& detail = apiError.detail();
        // A detail that is present but empty counts as none, so the user never gets a blank
        // message.
        message = detail && !detail->isEmpty() ? *detail
                                               : QStringLiteral("Erreur lors de la génération du code.");
    } catch (const std::exception&) {
        message = QStringLiteral("Erreur lors de la génération du code: ")
            + failureWords(std::current_exception());
    }
    qWarning().noquote() << "getNextCode:" << exceptionMessage(error);
    SnackbarUtil::showError(this, message);
}

void DetailFamillePage::pickAndUploadImage()
{
    // No new picture is asked for while one is being sent.
    if (m_uploadingImage)
        return;
    FilePicker* picker = m_container.read(filePickerProvider);
    startTask(
        this, picker->pickFile(this, QStringLiteral("Choisir une image"), kImageFilter),
        [this](const std::optional<PickedFile>& file) {
            // No file, or one without bytes, ends here with no message and leaves the current
            // picture in place.
            if (file && !file->bytes.isEmpty())
                uploadImage(file->name, file->bytes);
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, QStringLiteral("Erreur upload image: ") + failureWords(error));
        });
}

void DetailFamillePage::uploadImage(const QString& fileName, const QByteArray& bytes)
{
    // Nothing is left to do on success, since sendImage updates the field and reports the outcome
    // itself.
    startTask(this, sendImage(fileName, bytes), [] {});
}

// One intent for the picture while its upload is unconfirmed, kept with the file it sent: the same
// file chosen again goes under its key, so the server keeps one copy and gives back its address;
// another file settles the first before it goes, and the user says which one the family takes.
QCoro::Task<> DetailFamillePage::sendImage(QString fileName, QByteArray bytes)
{
    // The page may be destroyed while an await is pending. This pointer then turns null, and it
    // has to be tested after each await before a member is touched.
    QPointer<DetailFamillePage> self = this;
    // A copy, because the member may be reset below while the first file's name is still needed
    // for the messages.
    const std::optional<UnconfirmedImage> earlier = m_unconfirmedImage;
    const WriteIntent intent = earlier ? earlier->intent : WriteIntent();
    setUploadingImage(true);
    const std::shared_ptr<FileUploadService> uploads = m_uploadService;
    // The sender captures the service and the file by value and not the page, so it can still run
    // once the page is gone.
    QCoro::Task<WriteResult<QString>> sending
        = writeOnce(intent, [uploads, fileName, bytes](IdempotencyKey key) {
              return uploads->uploadImage(fileName, bytes, std::move(key));
          });
    const WriteResult<QString> result = co_await sending;
    if (!self)
        co_return;
    // Done before the outcomes are told apart, so each return below leaves the upload button
    // visible again.
    setUploadingImage(false);
    // A settled intent is forgotten. A pending one is kept with the file it concerns: if A.png is
    // unconfirmed and B.png is chosen while A.png stays in doubt, result.earlier is set and the
    // member goes on holding A.png.
    if (!intent.isPending())
        m_unconfirmedImage.reset();
    else if (!result.earlier)
        m_unconfirmedImage = UnconfirmedImage { fileName, bytes, intent };
    if (result.isSaved() && result.record) {
        m_imageUrl->setText(*result.record);
        handOver();
        SnackbarUtil::showSuccess(this, QStringLiteral("Image enregistrée."));
        co_return;
    }
    if (result.earlierIsSaved() && result.record && earlier) {
        // The first picture is stored: the field takes it, and the one chosen since only if asked.
        m_imageUrl->setText(*result.record);
        handOver();
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("L'image « %1 » est enregistrée. La remplacer par « %2 » ?")
                .arg(earlier->name, fileName),
            QStringLiteral("Remplacer"));
        // The question can outlast the page, so the page is tested again after the answer. A
        // refusal keeps the first picture in the field.
        if (!co_await asking || !self)
            co_return;
        // Goes through the whole method again for the second file. If the first intent has
        // settled, the member is empty by now and this round starts with a new intent.
        QCoro::Task<> again = sendImage(std::move(fileName), std::move(bytes));
        co_await again;
        co_return;
    }
    qWarning().noquote() << "Erreur upload image:" << exceptionMessage(result.failure);
    // When the doubt is about the first file, the message names it, as the user has just chosen
    // another one.
    const QString unconfirmed = result.earlier && earlier
        ? QStringLiteral("L'image « %1 » n'est pas confirmée").arg(earlier->name)
        : QStringLiteral("L'image n'est pas confirmée");
    // Only an unknown outcome is worded as unconfirmed; any other failure is shown as a plain
    // upload error.
    SnackbarUtil::showError(this,
        result.status == WriteStatus::unknown
            ? writeFailureWords(result, unconfirmed)
            : QStringLiteral("Erreur upload image: ") + failureWords(result.failure));
}

void DetailFamillePage::setGeneratingCode(bool generating)
{
    // The flag is set before the null test, so it stays right even for a form without the button.
    m_generatingCode = generating;
    if (!m_generate)
        return;
    m_generate->setVisible(!generating);
    m_codeProgress->setVisible(generating);
}

void DetailFamillePage::setUploadingImage(bool uploading)
{
    // Unlike the code button, these two widgets are made for new and edited families alike, so no
    // null test is needed once buildFields has run.
    m_uploadingImage = uploading;
    m_upload->setVisible(!uploading);
    m_uploadProgress->setVisible(uploading);
}

} // namespace zantiro
