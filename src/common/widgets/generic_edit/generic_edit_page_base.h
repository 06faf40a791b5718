#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace zantiro {

class CustomButton;

// The form screen without its record type: fields in a scrolling form over the save button, an
// optional second tab, validation, the busy flag and the outcome messages. GenericEditPage<T>
// turns the collected values into the record and saves it.
class GenericEditPageBase : public QWidget {
    Q_OBJECT

public:
    ~GenericEditPageBase() override;

    bool isSaving() const { return m_saving; }
    QVariantMap fieldValues() const { return m_fieldValues; }
    CustomButton* saveButton() const { return m_saveButton; }
    // Null without a second tab.
    QTabWidget* tabs() const { return m_tabs; }
    // The form: the fields and the save button.
    QWidget* form() const { return m_form; }

protected:
    GenericEditPageBase(const QString& title, QWidget* parent);

    // Lays out the fields; with a second tab, the form and that view become two tabs.
    void build(const QList<QWidget*>& fields, QWidget* secondTab, const QString& secondTabLabel,
        int initialTabIndex);
    // What the fields call to hand their values over.
    void _setFieldValue(const QString& key, const QVariant& value);
    // The save of one record: its write under a key, and what the server holds of it.
    struct PreparedSave {
        std::function<QCoro::Task<>(IdempotencyKey)> send;
        std::function<QCoro::Task<bool>()> readBack; // none: a lost answer stays unconfirmed
        bool replaces = false; // an edited body goes under a new key
        // A new record's creation instead of send: it gives the id the server gave the record, and
        // its read-back the id of the record found as sent (none: not there). Both are kept in the
        // user's unconfirmed writes while the outcome is unknown and may run after the page is
        // gone: they hold only what outlives it (a controller, the record's values).
        std::function<QCoro::Task<qint64>(IdempotencyKey)> create;
        std::function<QCoro::Task<std::optional<qint64>>()> findCreated;
        // What the save sends, compared with what the last attempt sent to tell an edit since.
        QVariant sent;
    };
    // Builds the record from the values (it may throw) and gives the save of that record.
    virtual PreparedSave prepareSave(const QVariantMap& values) = 0;
    // The editor edits the stored record of that id from now on: its saves are its updates.
    virtual void adopt(qint64 id) = 0;
    // The record the page's own creation made, once confirmed.
    std::optional<qint64> createdId() const { return m_createdId; }
    // The creation made (or found made) from this page: the caller told, before the page closes.
    virtual void created(qint64 id) = 0;
    // A save not made, or not confirmed, after its words were shown: what the caller does besides.
    virtual void unsaved(const WriteEnd& result) = 0;
    // Where a creation whose outcome is unknown waits: the user's holder under the feature's
    // target, so that the editor left and opened again sends it under its key. By default the
    // page's own holder.
    void holdCreationIn(UnconfirmedWrites writes, QString target);

private:
    QCoro::Task<> _submit();
    // The creation of a new record; true once it is on the server and `save` is the update of what
    // was typed since it was first sent (else the page is done, saved or not).
    QCoro::Task<bool> create(PreparedSave& save);
    // One attempt of a stored record's update under the page's intent.
    QCoro::Task<WriteResult<void>> update(const PreparedSave& save);
    void showUnsaved(const WriteEnd& result);
    void setSaving(bool saving);
    void closePage();

    QVariantMap m_fieldValues;
    // One press of the save button, kept while its outcome is unknown.
    WriteIntent m_intent;
    // What the intent sent (PreparedSave::sent), while its outcome is unknown.
    QVariant m_sent;
    // Where a creation whose outcome is unknown waits, as it was first sent (a PreparedSave).
    UnconfirmedWrites m_writes;
    QString m_creationTarget = QStringLiteral("create");
    std::optional<qint64> m_createdId;
    bool m_saving = false;
    QLabel* m_title = nullptr;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_fields = nullptr;
    CustomButton* m_saveButton = nullptr;
    QTabWidget* m_tabs = nullptr;
};

} // namespace zantiro
