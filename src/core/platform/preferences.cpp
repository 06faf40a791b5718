/*
 * Keeps key-value preferences behind one interface, either in a map in memory or in a JSON file.
 * The file store works from one snapshot: current() refreshes it when the file has changed, and
 * save() replaces it after a commit. A direct write copies the snapshot's values, changes one key
 * and hands the whole map to save(), so the other entries are carried over. After holdWrites(),
 * changes gather in m_held instead, which value() consults before the snapshot, until writeHeld()
 * merges them into the file's values and saves once.
 */
#include "core/platform/preferences.h"

#include "core/platform/preferences_file_format.h"
#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace zantiro {

namespace {

// Timestamps of file systems are coarse (a few milliseconds on ext4, two seconds on FAT): a change
// made within this span of the last check may keep the same stamp.
constexpr qint64 kTimestampSlackMs = 3000;

QString folderOf(const QString& filePath)
{
    return QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
}

// No conversion is made: an entry stored as the qint64 3 gives nothing through getDouble().
template <typename T> std::optional<T> typed(const std::optional<PreferenceValue>& v)
{
    if (v && std::holds_alternative<T>(*v))
        return std::get<T>(*v);
    return std::nullopt;
}

} // namespace

// what() carries the message followed by the detail in brackets, as UTF-8; message() gives the
// message alone.
PreferencesError::PreferencesError(const QString& message, const QString& detail)
    : std::runtime_error(
        (detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + QLatin1Char(')'))
            .toStdString())
    , m_message(message)
{
}

std::optional<bool> Preferences::getBool(const QString& key) const { return typed<bool>(value(key)); }
std::optional<qint64> Preferences::getInt(const QString& key) const { return typed<qint64>(value(key)); }
std::optional<double> Preferences::getDouble(const QString& key) const { return typed<double>(value(key)); }
std::optional<QString> Preferences::getString(const QString& key) const { return typed<QString>(value(key)); }
std::optional<QStringList> Preferences::getStringList(const QString& key) const
{
    return typed<QStringList>(value(key));
}

std::optional<PreferenceValue> InMemoryPreferences::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryPreferences::checkWritable() const
{
    if (m_failWrites)
        throw PreferencesError(
            QStringLiteral("Les préférences de cet ordinateur n'ont pas pu être enregistrées."));
}

void InMemoryPreferences::setValue(const QString& key, const PreferenceValue& value)
{
    // Checked before the map is touched, so a refused write leaves the old value in place.
    checkWritable();
    m_values.insert(key, value);
}

void InMemoryPreferences::remove(const QString& key)
{
    checkWritable();
    m_values.remove(key);
}

QStringList InMemoryPreferences::keys() const { return m_values.keys(); }

JsonFilePreferences::JsonFilePreferences(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString JsonFilePreferences::defaultFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("preferences.json"));
}

// A missing file gives the default stamp, and two default stamps are equal, so a file that stays
// missing costs a stat and no read.
JsonFilePreferences::FileStamp JsonFilePreferences::stampNow() const
{
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return {};
    return FileStamp { true, info.size(), info.lastModified(), info.metadataChangeTime() };
}

QByteArray JsonFilePreferences::readBytes() const
{
    QFile file(m_filePath);
    const bool isFolder = QFileInfo(m_filePath).isDir();
    // The folder test comes first, so open() is not tried on a folder and the detail names the
    // cause.
    if (isFolder || !file.open(QIODevice::ReadOnly))
        throw PreferencesError(
            QStringLiteral("Les préférences de cet ordinateur n'ont pas pu être lues dans « %1 ».")
                .arg(folderOf(m_filePath)),
            isFolder ? QStringLiteral("the preferences path is a folder") : file.errorString());
    return file.readAll();
}

// The reference points into m_snapshot, which a later current() or save() may replace, so callers
// that change the values copy them first. When readBytes() throws, the earlier snapshot stays, as
// the new one is assigned only once complete.
const JsonFilePreferences::Snapshot& JsonFilePreferences::current() const
{
    // The time is taken before the stat: a change after it gets a later timestamp.
    const QDateTime checkedAt = QDateTime::currentDateTimeUtc();
    const FileStamp stamp = stampNow();
    std::optional<QByteArray> bytes;
    if (m_snapshot && m_snapshot->stamp == stamp) {
        const QDateTime latest = std::max(stamp.modified, stamp.changed);
        // With the latest timestamp at second 10, a check at second 12 is 2000 ms later, so the
        // next read compares the bytes again; a check at second 14 is 4000 ms later, over the
        // 3000, and a stat is then enough. After save() verifiedAt is invalid, so the bytes are
        // compared at least once more.
        const bool settled
            = m_snapshot->verifiedAt.isValid() && latest.msecsTo(m_snapshot->verifiedAt) > kTimestampSlackMs;
        if (!stamp.exists || settled)
            return *m_snapshot;
        // Read after the stat: a change in between shows at the next stat.
        bytes = readBytes();
        if (*bytes == m_snapshot->bytes) {
            m_snapshot->verifiedAt = checkedAt;
            return *m_snapshot;
        }
    }
    // Reached when there is no snapshot yet, or when the stamp or the bytes differ. A missing file
    // yields no values and is not an error.
    Snapshot next;
    next.stamp = stamp;
    next.verifiedAt = checkedAt;
    if (stamp.exists) {
        next.bytes = bytes ? std::move(*bytes) : readBytes();
        preferences_file::Contents contents = preferences_file::parse(next.bytes);
        ++m_parseCount;
        next.values = std::move(contents.values);
        next.damaged = contents.damaged;
    }
    m_snapshot = std::move(next);
    return *m_snapshot;
}

void JsonFilePreferences::keepDamagedCopy() const
{
    const QString base = m_filePath + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString copy = base;
    // Copies made within the same second would share a name: the second gets "-2", the third "-3".
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + QLatin1Char('-') + QString::number(n);
    QFile file(m_filePath);
    if (!file.copy(copy))
        throw PreferencesError(
            QStringLiteral("Le fichier des préférences de cet ordinateur est endommagé et n'a pas pu "
                           "être mis de côté dans « %1 » : il n'a pas été remplacé.")
                .arg(folderOf(m_filePath)),
            file.errorString());
}

// Needs m_snapshot to be filled, which callers ensure by calling current() first. The file is
// replaced whole, so values must hold every entry to keep, not just the changed one.
void JsonFilePreferences::save(QHash<QString, PreferenceValue> values)
{
    // What may still be recovered by hand is copied before the file is first replaced.
    if (m_snapshot->damaged && !m_snapshot->damagedCopyKept) {
        keepDamagedCopy();
        // Set before the write, so that a retry on the same snapshot after a failed write makes no
        // second copy.
        m_snapshot->damagedCopyKept = true;
    }
    QByteArray bytes = preferences_file::serialise(values);
    makePrivateFolder(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and renames it at commit(), so a failure in the steps
    // below leaves the old file in place and m_snapshot still describing it.
    QSaveFile file(m_filePath);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened)
        keepPrivate(file);
    if (!opened || file.write(bytes) != bytes.size() || !file.commit())
        throw PreferencesError(
            QStringLiteral("Les préférences de cet ordinateur n'ont pas pu être enregistrées dans "
                           "« %1 ». Vérifiez que ce dossier est accessible en écriture.")
                .arg(folderOf(m_filePath)),
            file.errorString());
    // Left unverified: another instance may have written between the commit and this stat.
    Snapshot written;
    written.stamp = stampNow();
    written.bytes = std::move(bytes);
    written.values = std::move(values);
    m_snapshot = std::move(written);
}

std::optional<PreferenceValue> JsonFilePreferences::value(const QString& key) const
{
    // A held removal is an entry without a value: returning it reports the key as absent even
    // while the file still has it.
    if (const auto held = m_held.constFind(key); held != m_held.constEnd())
        return *held;
    const QHash<QString, PreferenceValue>& values = current().values;
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void JsonFilePreferences::setValue(const QString& key, const PreferenceValue& value)
{
    if (m_holding) {
        m_held.insert(key, value);
        return;
    }
    QHash<QString, PreferenceValue> values = current().values;
    values.insert(key, value);
    save(std::move(values));
}

void JsonFilePreferences::remove(const QString& key)
{
    if (m_holding) {
        m_held.insert(key, std::nullopt);
        return;
    }
    QHash<QString, PreferenceValue> values = current().values;
    // Removing an absent key does not rewrite the file.
    if (values.remove(key) > 0)
        save(std::move(values));
}

QStringList JsonFilePreferences::keys() const
{
    // With a and b in the file, b held as removed and c held as set, the result is a and c.
    QStringList keys = current().values.keys();
    for (auto it = m_held.constBegin(); it != m_held.constEnd(); ++it) {
        const bool listed = keys.contains(it.key());
        if (it->has_value() && !listed)
            keys.append(it.key());
        else if (!it->has_value() && listed)
            keys.removeAll(it.key());
    }
    return keys;
}

void JsonFilePreferences::holdWrites() { m_holding = true; }

void JsonFilePreferences::writeHeld()
{
    // Reset first, so that later writes go straight to the file even when the save below throws.
    m_holding = false;
    if (m_held.isEmpty())
        return;
    // Laid over the file as it is now, so that only the held keys change.
    QHash<QString, PreferenceValue> values = current().values;
    for (auto it = m_held.constBegin(); it != m_held.constEnd(); ++it) {
        if (it->has_value())
            values.insert(it.key(), **it);
        else
            values.remove(it.key());
    }
    // Already merged into values; left in place, these entries would go on masking the file after
    // a failed save.
    m_held.clear();
    save(std::move(values));
}

} // namespace zantiro
