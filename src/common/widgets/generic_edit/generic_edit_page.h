#pragma once

#include "common/widgets/generic_edit/generic_edit_page_base.h"
#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace zantiro {

// The editor of one record: the caller builds the fields (which hand their values over from their
// save hook), turns the collected values into the record and stores it; the page validates, saves
// with a busy flag, reports the outcome and closes itself on success.
//
// A press of the save button is one write intent: onSave sends its key as the request's
// "Idempotency-Key". When the answer is lost, readBack (when given) says whether the server holds
// the record as sent (by its id, or in its list newest first); found, the page closes as saved;
// else it says the save is not confirmed, and the next press retries under the same key.
//
// A new record's editor gives `create` instead: after a creation left unconfirmed, what is typed
// before the next press is not lost. The creation goes again as first sent, under its key (the
// server hands back the record it made, or makes it now), then `adopt(id)` makes the editor that
// record's, and the values typed since go through onSave and readBack as its update.
template <class T> class GenericEditPage final : public GenericEditPageBase {
public:
    using SetFieldValue = std::function<void(const QString& key, const QVariant& value)>;

    struct Params {
        QString title {};
        std::function<T(const QVariantMap& values)> toEntity {};
        std::function<QList<QWidget*>(QWidget* context, SetFieldValue setFieldValue)> fieldsBuilder {};
        std::function<QCoro::Task<>(T record, IdempotencyKey key)> onSave {};
        std::function<QCoro::Task<bool>(T record)> readBack {};
        // The save sets a stored record again (a PUT): an edited body is another intent. A
        // creation keeps its key, so that a lost one is never made twice.
        bool replaces = false;
        // A new record: its creation, giving the id the server gave it; its read-back after a lost
        // answer, the id of the record found as sent; and the editor turned into that record's.
        std::function<QCoro::Task<qint64>(T record, IdempotencyKey key)> create {};
        std::function<QCoro::Task<std::optional<qint64>>(T record)> findCreated {};
        std::function<void(qint64 id)> adopt {};
        // The creation made from this page (the caller's follow-up), called while it is shown.
        std::function<void(qint64 id)> created {};
        // A save not made or not confirmed, its words shown (a field to go back to).
        std::function<void(const WriteEnd& result)> unsaved {};
        // Where a creation whose outcome is unknown waits: the user's unconfirmed writes under the
        // feature's one target ("clients/create"), so that the editor left and opened again for a
        // new record sends it under its key. `create` and `findCreated` then outlive the page:
        // they capture only a controller or a repository and the values, never the page.
        std::optional<UnconfirmedWrites> writes {};
        QString creationTarget {};
        // What a record sends, when the fields hand over no values of their own; by default the
        // values, so that an edit since the last attempt is told apart.
        std::function<QVariant(const T& record)> sent {};
        QString secondTabLabel {};
        std::function<QWidget*(QWidget* context)> secondTabBuilder {}; // two tabs when given
        int initialTabIndex = 0; // brought into 0..1
    };

    explicit GenericEditPage(Params params, QWidget* parent = nullptr)
        : GenericEditPageBase(params.title, parent)
        , m_toEntity(std::move(params.toEntity))
        , m_onSave(std::move(params.onSave))
        , m_readBack(std::move(params.readBack))
        , m_replaces(params.replaces)
        , m_create(std::move(params.create))
        , m_findCreated(std::move(params.findCreated))
        , m_adopt(std::move(params.adopt))
        , m_created(std::move(params.created))
        , m_unsaved(std::move(params.unsaved))
        , m_sent(std::move(params.sent))
    {
        const SetFieldValue set
            = [this](const QString& key, const QVariant& value) { _setFieldValue(key, value); };
        const QList<QWidget*> fields
            = params.fieldsBuilder ? params.fieldsBuilder(this, set) : QList<QWidget*> {};
        QWidget* second = params.secondTabBuilder ? params.secondTabBuilder(this) : nullptr;
        build(fields, second, params.secondTabLabel, params.initialTabIndex);
        if (params.writes)
            holdCreationIn(std::move(*params.writes), std::move(params.creationTarget));
    }

protected:
    PreparedSave prepareSave(const QVariantMap& values) override
    {
        T record = m_toEntity(values);
        PreparedSave save;
        save.sent = m_sent ? m_sent(record) : QVariant(values);
        if (m_create && !createdId()) {
            save.create
                = [create = m_create, record](IdempotencyKey key) { return create(record, std::move(key)); };
            if (m_findCreated)
                save.findCreated = [find = m_findCreated, record]() { return find(record); };
            return save;
        }
        save.send
            = [onSave = m_onSave, record](IdempotencyKey key) { return onSave(record, std::move(key)); };
        if (m_readBack)
            save.readBack = [readBack = m_readBack, record]() { return readBack(record); };
        save.replaces = m_replaces || createdId().has_value();
        return save;
    }
    void adopt(qint64 id) override
    {
        if (m_adopt)
            m_adopt(id);
    }
    void created(qint64 id) override
    {
        if (m_created)
            m_created(id);
    }
    void unsaved(const WriteEnd& result) override
    {
        if (m_unsaved)
            m_unsaved(result);
    }

private:
    std::function<T(const QVariantMap&)> m_toEntity;
    std::function<QCoro::Task<>(T, IdempotencyKey)> m_onSave;
    std::function<QCoro::Task<bool>(T)> m_readBack;
    bool m_replaces = false;
    std::function<QCoro::Task<qint64>(T, IdempotencyKey)> m_create;
    std::function<QCoro::Task<std::optional<qint64>>(T)> m_findCreated;
    std::function<void(qint64)> m_adopt;
    std::function<void(qint64)> m_created;
    std::function<void(const WriteEnd&)> m_unsaved;
    std::function<QVariant(const T&)> m_sent;
};

} // namespace zantiro
