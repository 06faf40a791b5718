#pragma once

#include "core/network/write_intent.h"

#include "common/attachments/attachment.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class CircularProgressIndicator;
class FilePicker;
class ProviderContainer;

// The documents attached to one server record: the list, upload, new version, version history,
// deletion after confirmation and opening. With a header action it takes its compact form (one
// wrapping line with a status text), else the card form.
class AttachmentsSection : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString entityType {};
        qint64 entityId = 0;
        QString title {};
        QString addLabel {};
        QWidget* headerAction = nullptr; // taken over by the section
        std::function<bool(const Attachment&)> filter {}; // none: every attachment
    };

    AttachmentsSection(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    ~AttachmentsSection() override;

    // A new load of the list; the rows shown go until it ends.
    void refresh();

    bool isBusy() const { return m_busy; }
    bool isCompact() const { return m_params.headerAction != nullptr; }
    // The attachments shown, after the filter.
    const QList<Attachment>& shown() const { return m_shown; }

    // "1 pièce jointe", "2 pièces jointes".
    static QString countLabel(qsizetype count);

signals:
    // The files' rows made for an answer, after everything around the section: the page puts
    // them back at its place on Tab.
    void rowsShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildCard(QVBoxLayout* column);
    void buildCompact(QVBoxLayout* column);
    void showStatus(const QString& text);
    void showLoaded(QList<Attachment> attachments);
    void clearRows();
    QWidget* rowFor(const Attachment& attachment);
    void setBusy(bool busy);

    void addDocument();
    void addVersion(const Attachment& attachment);
    // What an upload adds to: a new document or a new version of one.
    struct Upload {
        QString target; // "new", "version:<id>"
        std::function<QCoro::Task<Attachment>(PickedFile, IdempotencyKey)> send;
        // After a lost answer: whether the server holds that file as sent.
        std::function<QCoro::Task<bool>(PickedFile)> held;
        QString successMessage;
        // The question before a second upload, once the first (named) is found stored.
        std::function<QString(const QString& stored, const QString& chosen)> question;
    };
    // Picks one file, then sends it while busy, as one write intent kept with the file while its
    // outcome is unknown: the retry sends those bytes again under its key, and another file chosen
    // meanwhile settles the first before anything more goes.
    void uploadPicked(Upload upload);
    QCoro::Task<> send(Upload upload, PickedFile file);
    void confirmDelete(const Attachment& attachment);
    void showHistory(const Attachment& attachment);
    void open(const Attachment& attachment);

    ProviderContainer& m_container;
    std::shared_ptr<AttachmentRemoteDatasource> m_source;
    FilePicker* m_picker;
    UnconfirmedWrites m_uploads; // the user's, where an upload or a deletion left unknown waits
    Params m_params;
    bool m_started = false;
    bool m_busy = false;
    QList<Attachment> m_shown;
    QSet<qint64> m_known; // every attachment of the last list, filter or not
    LatestAnswer m_load;

    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    CircularProgressIndicator* m_progress = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QToolButton*> m_versionButtons;
};

} // namespace zantiro
