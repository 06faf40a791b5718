#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>

namespace zantiro {

// A failure of the preferences store (unreadable or unwritable file, or a test's injected failure).
class PreferencesError : public std::runtime_error {
public:
    // message: in French, for the user; detail: the system's reason, for the logs.
    explicit PreferencesError(const QString& message, const QString& detail = {});
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One stored value; the type is kept, so an integer and the same digits as text stay different.
using PreferenceValue = std::variant<bool, qint64, double, QString, QStringList>;

// The local key-value preferences of this computer. Read at every use, never cached by callers.
// Writes and removals throw PreferencesError when the store fails.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const PreferenceValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;

    bool contains(const QString& key) const { return value(key).has_value(); }

    // Writes made after holdWrites() are read back at once but reach the disk only at writeHeld(),
    // which then throws as the write would have: the app's first frame is drawn before its first
    // save. A store that keeps nothing on disk has nothing to hold.
    virtual void holdWrites() { }
    virtual void writeHeld() { }

    // Typed readers: nothing when the key is absent or holds another type.
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    void setBool(const QString& key, bool v) { setValue(key, PreferenceValue(v)); }
    void setInt(const QString& key, qint64 v) { setValue(key, PreferenceValue(v)); }
    void setDouble(const QString& key, double v) { setValue(key, PreferenceValue(v)); }
    void setString(const QString& key, const QString& v) { setValue(key, PreferenceValue(v)); }
    void setStringList(const QString& key, const QStringList& v) { setValue(key, PreferenceValue(v)); }
};

// Kept in memory; a test can make every write fail.
class InMemoryPreferences : public Preferences {
public:
    std::optional<PreferenceValue> value(const QString& key) const override;
    void setValue(const QString& key, const PreferenceValue& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;

    void setFailWrites(bool fail) { m_failWrites = fail; }
    // Its writes are never held back, but a test can see whether they would be.
    void holdWrites() override { m_holding = true; }
    void writeHeld() override { m_holding = false; }
    bool holding() const { return m_holding; }

private:
    void checkWritable() const;

    QHash<QString, PreferenceValue> m_values;
    bool m_failWrites = false;
    bool m_holding = false;
};

// One JSON file in the per-user app-data folder, written atomically. It is read again only when
// it changed on disk, so another instance's changes are seen and a large file is not parsed at
// every read. A damaged file is copied aside under a name of its own before it is first replaced;
// its entries that are still whole are kept.
class JsonFilePreferences : public Preferences {
public:
    explicit JsonFilePreferences(QString filePath);

    // The default file: <app data>/preferences.json.
    static QString defaultFilePath();

    std::optional<PreferenceValue> value(const QString& key) const override;
    void setValue(const QString& key, const PreferenceValue& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;
    // What is held when the save fails is dropped: the values read are the file's again.
    void holdWrites() override;
    void writeHeld() override;

    const QString& filePath() const { return m_filePath; }
    // How many times the file's contents were parsed: reads of an unchanged file cost a stat.
    int parseCount() const { return m_parseCount; }

private:
    // What a stat tells of the file; equal stamps may still hide a change made within the
    // file system's timestamp resolution, see Snapshot::verifiedAt.
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const FileStamp&) const = default;
    };
    struct Snapshot {
        FileStamp stamp;
        // When the bytes were last known to be the file's; while the stamp is too recent for its
        // timestamps to tell a later change apart, the bytes are compared again at each read.
        QDateTime verifiedAt;
        QByteArray bytes;
        QHash<QString, PreferenceValue> values;
        bool damaged = false;
        bool damagedCopyKept = false;
    };

    FileStamp stampNow() const;
    QByteArray readBytes() const;
    const Snapshot& current() const;
    void save(QHash<QString, PreferenceValue> values);
    void keepDamagedCopy() const;

    QString m_filePath;
    bool m_holding = false;
    // The changes held, laid over the file's values when read or written: none for a removal.
    QHash<QString, std::optional<PreferenceValue>> m_held;
    mutable std::optional<Snapshot> m_snapshot;
    mutable int m_parseCount = 0;
};

} // namespace zantiro
