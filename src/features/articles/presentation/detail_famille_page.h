#pragma once

#include "common/widgets/generic_edit/generic_edit_page.h"
#include "core/network/write_intent.h"
#include "features/articles/public/famille.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QToolButton;

namespace zantiro {

class CircularProgressIndicator;
class CustomFormTextFieldForm;
class FamilleController;
class FamilleImagePreview;
class FileUploadService;
class ProviderContainer;

// Creates a family (none given; its code is proposed by the server) or edits one. The picture is
// uploaded at once but stored with the family only when the form is saved. onSaved starts after a
// successful save, before the form closes, and is not awaited.
class DetailFamillePage : public QWidget {
    Q_OBJECT

public:
    DetailFamillePage(ProviderContainer& container, std::optional<Famille> famille,
        std::function<void()> onSaved, QWidget* parent = nullptr);
    ~DetailFamillePage() override;

    GenericEditPage<Famille>* editPage() const { return m_edit; }
    CustomFormTextFieldForm* codeField() const { return m_code; }
    CustomFormTextFieldForm* nameField() const { return m_name; }
    CustomFormTextFieldForm* imageUrlField() const { return m_imageUrl; }
    // Null when editing: only a new family asks for a code.
    QToolButton* generateCodeButton() const { return m_generate; }
    QToolButton* uploadButton() const { return m_upload; }
    FamilleImagePreview* preview() const { return m_preview; }
    QCheckBox* activeSwitch() const { return m_active; }
    bool isGeneratingCode() const { return m_generatingCode; }
    bool isUploadingImage() const { return m_uploadingImage; }

    // The family the form values give.
    Famille buildFamille(const QVariantMap& values) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    using SetFieldValue = GenericEditPage<Famille>::SetFieldValue;

    QList<QWidget*> buildFields(QWidget* context, const SetFieldValue& set);
    CustomFormTextFieldForm* addTextField(
        const QString& key, const QString& label, const QString& text, QWidget* parent);
    // The server's next code: into the field when forced or when the field is blank; then(code)
    // follows while the form is shown. A request already running makes this do nothing.
    void prefillNextCode(bool force, std::function<void(const QString&)> then = {});
    void generateCode();
    void showCodeFailure(const std::exception_ptr& error);
    void pickAndUploadImage();
    void uploadImage(const QString& fileName, const QByteArray& bytes);
    QCoro::Task<> sendImage(QString fileName, QByteArray bytes);
    void setGeneratingCode(bool generating);
    void setUploadingImage(bool uploading);
    // The four values as the fields hold them now.
    void handOver();

    ProviderContainer& m_container;
    FamilleController* m_controller = nullptr;
    std::shared_ptr<FileUploadService> m_uploadService;
    std::optional<Famille> m_famille;
    qint64 m_initialId = 0;
    bool m_activeValue = true;
    bool m_focusedOnce = false;
    bool m_generatingCode = false;
    bool m_uploadingImage = false;
    // The file whose upload stayed unconfirmed, with its intent.
    struct UnconfirmedImage {
        QString name;
        QByteArray bytes;
        WriteIntent intent;
    };
    std::optional<UnconfirmedImage> m_unconfirmedImage;
    SetFieldValue m_set;

    GenericEditPage<Famille>* m_edit = nullptr;
    CustomFormTextFieldForm* m_code = nullptr;
    CustomFormTextFieldForm* m_name = nullptr;
    CustomFormTextFieldForm* m_imageUrl = nullptr;
    QToolButton* m_generate = nullptr;
    CircularProgressIndicator* m_codeProgress = nullptr;
    QToolButton* m_upload = nullptr;
    CircularProgressIndicator* m_uploadProgress = nullptr;
    FamilleImagePreview* m_preview = nullptr;
    QCheckBox* m_active = nullptr;
};

} // namespace zantiro
